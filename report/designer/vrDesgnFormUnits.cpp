// TvrDesignerForm: units, scale, rulers, the status bar and the scroll position of each tab.
#include "report/designer/vrDesgnForm.h"

#include "gui/ImgList.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassBase.h"
#include "report/vrClassPage.h"
#include "report/vrRes.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <cmath>

// The inherited call stores the unit first, so whatever reads Units() from here on, such as
// PositionChanged, already works in the new one.
void TvrDesignerForm::SetUnits(TvrRulerUnits Value) {
    TvrDesignerHost::SetUnits(Value);
    struct TRow {
        const char* Text;
        Byte GridType;
        Extended X, Y;
    };
    // The grid steps of the settings (centimetres, inches, pixels) in pixels.
    const TRow rows[4] = {{"dsCm", 1, GridSize1 * 37.7953, GridSize1 * 37.7953},
                          {"dsInch", 2, GridSize2 * 96, GridSize2 * 96},
                          {"dsPix", 0, GridSize3, GridSize3},
                          {"dsChars", 4, 9.6, 17}};
    const TRow& row = rows[Value];
    StatusBar->Panels(0)->SetText(GetResources().GetString(row.Text));
    TopRuler->SetUnits(Value);
    LeftRuler->SetUnits(Value);
    Workspace->SetGridType(row.GridType);
    Workspace->GridX = row.X;
    Workspace->GridY = row.Y;
    if (Page()) Workspace->AdjustBands(true);
    if (!DesignerSelection.empty()) SelectionChanged(this);
}

// Zero becomes 1 and more than 20 becomes 20, but a negative scale passes through; ApplyScaleBox
// and WheelZoom stop one before they call. On a report page the last call also puts both scroll
// bars to 0, so a caller that wants to keep its view takes the position first.
void TvrDesignerForm::SetScale(Extended Value) {
    if (Value == 0) Value = 1;
    if (Value > 20) Value = 20;
    FScale = Value;
    TopRuler->SetScale(Value);
    LeftRuler->SetScale(Value);
    Workspace->SetScale(Value);
    ScaleCB->SetText(IntToStr(static_cast<int>(std::nearbyint(Value * 100))) + "%");
    UpdateWorkspaceBounds();
}

void TvrDesignerForm::ApplyScaleBox() {
    auto* page = dynamic_cast<TvrReportPage*>(Page());
    String text;
    const int item = ScaleCB->ItemIndex();
    // Fit to width: with a scroll box 834 wide, a 210 mm page is 793.7 pixels, and (834 - 40) /
    // 793.7 gives 100%.
    if (item == 6 && page) {
        const Extended pw = page->PaperWidth() * 96 / 25.4;
        text = IntToStr(static_cast<int>(std::nearbyint((ScrollBox->Width() - 40) / pw * 100)));
    } else if (item == 7 && page) {
        const Extended pw = std::nearbyint(page->PaperWidth() * 96 / 25.4),
                       ph = std::nearbyint(page->PaperHeight() * 96 / 25.4);
        const Extended w = ScrollBox->Width() - 20, h = ScrollBox->Height() - 20;
        // The tighter of the two ratios wins, so the whole page fits: 780 by 600 free pixels and a
        // page of 794 by 1123 give 98% and 53%, and 53 is taken.
        text = IntToStr(static_cast<int>(h / ph > w / pw ? std::nearbyint(w / pw * 100) : std::nearbyint(h / ph * 100)));
    } else {
        text = ScaleCB->Text();
    }
    const size_t percent = text.find('%');
    if (percent != String::npos) text[percent] = ' ';
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.empty()) return;
    std::replace(text.begin(), text.end(), ',', '.');
    // A text that is no number raises the conversion error and changes nothing.
    const Extended value = StrToFloat(text, TFormatSettings());
    if (value < 0) {
        // The workspace needs a positive scale: the box shows the current one again.
        ScaleCB->SetText(IntToStr(static_cast<int>(std::nearbyint(FScale * 100))) + "%");
        return;
    }
    SetScale(value / 100);
    // Written again after SetScale, which shows a rounded figure: a typed 12.5 would otherwise
    // read 12%.
    ScaleCB->SetText(text + "%");
    if (ScrollBox->CanFocus() && Visible()) ScrollBox->SetFocus();
}

void TvrDesignerForm::WheelZoom(int Notches) {
    // A notch is five points of percentage. From 0.32 one notch down gives 0.27, which the lower
    // limit lifts to 0.3; the upper limit of 20 is left to SetScale.
    Extended s = FScale + 0.05 * Notches;
    if (s < 0.3) s = 0.3;
    SetScale(s);
    ScaleCB->SetText(IntToStr(static_cast<int>(std::nearbyint(FScale * 100))) + "%");
}

bool TvrDesignerForm::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (Shift.Contains(ssCtrl)) {
        // Whole notches are 120 apart: 240 zooms by two, while a finer wheel's 40 or -40, which
        // divides to 0, still counts as one notch in its direction.
        WheelZoom(WheelDelta / 120 != 0 ? WheelDelta / 120 : (WheelDelta > 0 ? 1 : -1));
        return true;
    }
    return TvrDesignerHost::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TvrDesignerForm::UnitsPanelDoubleClick() {
    if (Workspace->GridType == 3 || Workspace->GridType == 4 || !dynamic_cast<TvrReportPage*>(Page())) return;
    TvrRulerUnits next = Units() == ruCM ? ruInches : Units() == ruInches ? ruPixels : ruCM;
    PageUnits = next;
    SetUnits(next);
}

void TvrDesignerForm::UpdateWorkspaceBounds() {
    TvrPage* p = Page();
    if (auto* rp = dynamic_cast<TvrReportPage*>(p)) {
        ScrollBox->HorzScrollBar()->SetPosition(0);
        ScrollBox->VertScrollBar()->SetPosition(0);
        Workspace->SetOrigin(TPoint(10, 10));
        // Paper sizes are in millimetres and the workspace takes unscaled pixels at 96 per inch:
        // 297 mm become 1123.
        auto px = [](Extended mm) { return static_cast<Integer>(std::nearbyint(mm * 96 / 25.4)); };
        const Integer h = px(rp->PaperHeight()) * (rp->LargeDesignHeight ? 5 : 1);
        Workspace->SetPageDimensions(px(rp->PaperWidth()), h,
                                     TRect(px(rp->LeftMargin), px(rp->TopMargin), px(rp->RightMargin),
                                           px(rp->BottomMargin)));
    } else if (dynamic_cast<TvrDataPage*>(p)) {
        Workspace->SetOrigin(TPoint(0, 0));
        Workspace->SetPageDimensions(static_cast<Integer>(std::nearbyint(p->Width())),
                                     static_cast<Integer>(std::nearbyint(p->Height())), TRect());
    }
}

void TvrDesignerForm::PositionChanged(const TvrFloatRect& R) {
    Extended fx = 1, fy = 1;
    switch (Units()) {
    case ruCM: fx = fy = 2.54 / 96; break;
    case ruInches: fx = fy = 1.0 / 96; break;
    case ruPixels: break;
    case ruChars: fx = 1 / 9.6, fy = 1.0 / 17; break;
    }
    const bool groupResize = Workspace->Mode == wmGroupResize;
    // Right and Bottom hold a width and a height here, not edges. While a group is resized they
    // are factors, so they stay unconverted and 1.25 shows as 125 percent.
    Extended l = R.Left * fx, t = R.Top * fy, w = groupResize ? R.Right : R.Right * fx,
             h = groupResize ? R.Bottom : R.Bottom * fy;
    if (Units() == ruChars) {
        l = std::trunc(l), t = std::trunc(t), w = std::trunc(w), h = std::trunc(h);
    }
    PositionText.clear();
    SizeText.clear();
    ScaleText.clear();
    const String pos = Format("%f; %f", {l, t});
    if (Workspace->MouseIsDown || Workspace->Mode == wmInsert) {
        switch (Workspace->Mode) {
        case wmMove:
        case wmResize:
        case wmBandEdge:
        case wmInsert:
        case wmInsertLine:
            PositionText = pos;
            SizeText = Format("%f; %f", {w, h});
            break;
        case wmGroupResize:
            PositionText = pos;
            ScaleText = Format("%s%f; %s%f", {String("%"), w * 100, String("%"), h * 100});
            break;
        default: break;
        }
    } else {
        PositionText = pos;
        if (DesignerSelection.empty() || DesignerSelection.front() != Page()) SizeText = Format("%f; %f", {w, h});
    }
    TopRuler->SetPosition(l);
    LeftRuler->SetPosition(t);
    if (!Page()) {
        // Without a page the code editor shows, so the panel gives its caret, counted from 1 and
        // line first: X 4, Y 9 reads "10; 5".
        PositionText = Format("%d; %d", {CodeMemo->CaretPos().Y + 1, CodeMemo->CaretPos().X + 1});
        SizeText.clear();
        ScaleText.clear();
    }
    StatusBar->Invalidate();
}

void TvrDesignerForm::DrawPositionPanel(const TRect& r) {
    TCanvas* c = StatusBar->Canvas();
    c->Brush()->SetColor(StatusBar->Color());
    c->FillRect(r);
    TImageList* images = GetResources().GetDesignerImages();
    if (!PositionText.empty()) {
        if (images) images->Draw(c, r.Left + 2, r.Top - 1, 62);
        c->TextOut(r.Left + 20, r.Top + 1, PositionText);
    }
    if (!SizeText.empty()) {
        if (images) images->Draw(c, r.Left + 110, r.Top - 1, 63);
        c->TextOut(r.Left + 130, r.Top + 1, SizeText);
    }
    // Shares the place of the size, which works because PositionChanged fills at most one of the
    // two texts.
    if (!ScaleText.empty()) c->TextOut(r.Left + 110, r.Top + 1, ScaleText);
}

void TvrDesignerForm::SaveTabScroll() {
    // FCurrentTab still has to name the tab whose scroll bars are showing, so on a tab change this
    // runs before that field moves on. RestoreTabScroll goes by the tab strip instead.
    const int tab = FCurrentTab;
    if (tab < 1 || tab > 254) return;
    FTabScroll[tab] = IntToStr(ScrollBox->HorzScrollBar()->Position()) + ":" +
                      IntToStr(ScrollBox->VertScrollBar()->Position());
}

void TvrDesignerForm::RestoreTabScroll() {
    const int tab = PageTabs->TabIndex();
    if (tab < 1 || tab > 254) return;
    const String& s = FTabScroll[tab];
    // A tab that has no saved position has no colon in its text and starts at 0, 0; "120:45" gives
    // 120 across and 45 down, and a half that is no number counts as 0.
    const size_t colon = s.find(':');
    const int x = colon == String::npos ? 0 : StrToIntDef(s.substr(0, colon), 0);
    const int y = colon == String::npos ? 0 : StrToIntDef(s.substr(colon + 1), 0);
    ScrollBox->HorzScrollBar()->SetPosition(x);
    ScrollBox->VertScrollBar()->SetPosition(y);
}

void TvrDesignerForm::RememberScroll(int& X, int& Y) const {
    X = ScrollBox->HorzScrollBar()->Position();
    Y = ScrollBox->VertScrollBar()->Position();
}

void TvrDesignerForm::PutScroll(int X, int Y) {
    ScrollBox->HorzScrollBar()->SetPosition(X);
    ScrollBox->VertScrollBar()->SetPosition(Y);
}
