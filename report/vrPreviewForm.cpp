// TvrPreviewForm: the preview window: tool bar, status bar, the commands the report's preview
// options allow, the export menu, the right-click menu, full screen and the keys.
#include "report/vrPreview.h"

#include "classes/MetaBuilder.h"
#include "gui/Buttons.h"
#include "gui/ImgList.h"
#include "report/vrClassBand.h"
#include "report/vrClassReport.h"
#include "report/vrDock.h"
#include "report/vrDsgnIntf.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <cmath>

// Builds the preview window around one TvrPreview and turns its buttons, menus and keys into calls
// on it. The constructor creates the controls before the preview itself, so the click handlers
// look FPreview up only when they run. Init is the second step: it applies the preview options of
// the attached report, fills the export menu and copies buttons into the right-click menu.
// UpdateControls then enables or disables a button and its menu item together through
// FButtonItems. Whether the preview is running decides if Escape and the close button cancel the
// build or close the window.
ORV_META_IMPL(TvrPreviewForm)
void TvrPreviewForm::DeclareMeta(meta::Class<TvrPreviewForm>&) {}

namespace {

// The preview's tool bar lays its buttons and the panels among them (the zoom combo, the page
// edit, the spacer) and the close button out together, left to right in their order.
class TvrPreviewToolBar : public TToolBar {
public:
    using TToolBar::TToolBar;
    // Places each visible control right after the one before it, by its index in Controls. Hidden
    // controls take no room, so this must run again after visibility changes. With visible widths
    // of 23, 8 and 56 the controls start at 0, 23 and 31.
    void LayOut() {
        // This has to come before the loop, so that the positions set below are the ones that
        // stay.
        ArrangeButtons();
        int x = 0;
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!c->Visible()) continue;
            // An aligned control would be moved again by its parent's align pass, so the alignment
            // is dropped before the bounds are set.
            if (c->Align() != alNone) c->SetAlign(alNone);
            // Both kinds end up centred on the same line: with a button height of 23, a tool
            // button covers 2 to 25 and other controls cover 1 to 26.
            const int top = dynamic_cast<TToolButton*>(c) ? 2 : 1;
            const int height = dynamic_cast<TToolButton*>(c) ? ButtonHeight() : ButtonHeight() + 2;
            c->SetBounds(x, top, c->Width(), height);
            x += c->Width();
        }
    }

protected:
    // Lays the controls out again after the base class has done its own resize work.
    void Resize() override {
        TToolBar::Resize();
        LayOut();
    }
};

// Tells whether collapsing and expanding have anything to act on, by the same test CollapseAll
// uses to pick its headers. A null report counts as having none.
bool HasDrillDownGroups(TvrReport* report) {
    if (!report) return false;
    for (TvrComponent* obj : report->AllObjects())
        if (auto* h = dynamic_cast<TvrGroupHeader*>(obj); h && h->DrillDown) return true;
    return false;
}

} // namespace

TvrPreviewForm::TvrPreviewForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrPreviewForm");
    SetCaption("Preview");
    SetClientWidth(803);
    SetClientHeight(584);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);
    // Lets the form see keys before the focused control does; KeyDown and KeyPress depend on it.
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetShowHint(true);
    CreateControls();
    SetCaptions();
    FPreview = new TvrPreview(this);
    FPreview->SetParent(this);
    FPreview->SetAlign(alClient);
    FPreview->SetBorderStyle(bsNone);
    FPreview->OnPageChanged = [this](TvrPreview*, Integer pageNo) { PageChanged(pageNo); };
    // The tool bar is hidden in full screen, so a double click is a way back besides Esc and F11.
    // It does not enter full screen.
    FPreview->OnDblClick = [this](TObject*) {
        if (FFullScreen) SetFullScreen(false);
    };
    PageE->SetNumbersOnly(true);
    if (Screen()->PixelsPerInch() > 96) StatusBar->SetHeight(24);
    vrMirrorForReadingOrder(this);
    DoCreate();
    if (FPreview->Workspace()->CanFocus()) SetActiveControl(FPreview->Workspace());
}

TvrPreviewForm::~TvrPreviewForm() {
    // The report holds a pointer to its preview, which must not outlive this form. It is cleared
    // only while it still points here, so another preview attached to the same report keeps its
    // link.
    if (Report() && Report()->Preview() == FPreview) Report()->SetPreview(nullptr);
}

// Null when there is no preview yet or no report is attached to it, so callers check the result
// before using it.
TvrReport* TvrPreviewForm::Report() const {
    return FPreview ? FPreview->Report : nullptr;
}

// The form owns the button and the tool bar is only its parent. A negative Image leaves the image
// index alone, as the separators do by passing -1.
TToolButton* TvrPreviewForm::AddButton(const String& Name, int Image, TToolButtonStyle Style) {
    auto* b = new TToolButton(this);
    b->SetName(Name);
    b->SetStyle(Style);
    if (Image >= 0) b->SetImageIndex(Image);
    b->SetParent(ToolBar);
    return b;
}

void TvrPreviewForm::CreateControls() {
    ToolBar = new TvrPreviewToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetAlign(alTop);
    ToolBar->SetHeight(27);
    ToolBar->SetButtonHeight(23);
    ToolBar->SetFlat(true);
    ToolBar->SetImages(GetResources().GetPreviewImages());

    // The menus are made before the buttons because ExportB takes ExportPopup as its drop-down
    // menu. ExportPopup stays empty until Init fills it from the registered filters.
    ExportPopup = new TPopupMenu(this);
    ExportPopup->SetName("ExportPopup");
    HiddenMenu = new TPopupMenu(this);
    HiddenMenu->SetName("HiddenMenu");
    Showtemplate1 = new TMenuItem(HiddenMenu);
    Showtemplate1->SetName("Showtemplate1");
    Showtemplate1->SetCaption("Show template");
    Showtemplate1->OnClick = [this](TObject*) { FPreview->DesignTemplate(); };
    HiddenMenu->Items()->Add(Showtemplate1);
    RightMenu = new TPopupMenu(this);
    RightMenu->SetName("RightMenu");
    CollapseMI = new TMenuItem(RightMenu);
    CollapseMI->SetName("CollapseMI");
    CollapseMI->SetCaption("Collapse all");
    CollapseMI->SetImageIndex(13);
    CollapseMI->OnClick = [this](TObject*) { CollapseAll(false); };
    ExpandMI = new TMenuItem(RightMenu);
    ExpandMI->SetName("ExpandMI");
    ExpandMI->SetCaption("Expand all");
    ExpandMI->SetImageIndex(14);
    ExpandMI->OnClick = [this](TObject*) { CollapseAll(true); };
    N1 = new TMenuItem(RightMenu);
    N1->SetName("N1");
    N1->SetCaption("-");
    RightMenu->Items()->Add(CollapseMI);
    RightMenu->Items()->Add(ExpandMI);
    RightMenu->Items()->Add(N1);

    PrintB = AddButton("PrintB", 2);
    PrintB->OnClick = [this](TObject*) {
        FPreview->PrintPages();
        SetEnabled(true);
    };
    OpenB = AddButton("OpenB", 0);
    OpenB->OnClick = [this](TObject*) {
        // The caption follows the report just loaded and falls back to the general preview title
        // if that report has no name.
        FPreview->LoadFromFileDialog();
        const String name = Report() ? Report()->ReportOptions()->Name : String();
        SetCaption(name.empty() ? GetResources().GetString("100") : name);
    };
    SaveB = AddButton("SaveB", 1);
    SaveB->OnClick = [this](TObject*) { FPreview->SaveToFileDialog(); };
    ExportB = AddButton("ExportB", 3, tbsDropDown);
    ExportB->SetDropdownMenu(ExportPopup);
    PdfB = AddButton("PdfB", 24);
    // Stays hidden until Init finds a filter of the matching class, which also sets PdfFilter.
    // EmailB and EmailFilter work the same way.
    PdfB->SetVisible(false);
    PdfB->OnClick = [this](TObject*) {
        if (PdfFilter) FPreview->ExportPages(PdfFilter);
    };
    EmailB = AddButton("EmailB", 23);
    EmailB->SetVisible(false);
    EmailB->OnClick = [this](TObject*) {
        if (EmailFilter) FPreview->ExportPages(EmailFilter);
    };
    FindB = AddButton("FindB", 4);
    FindB->OnClick = [this](TObject*) { FPreview->FindTextDialog(); };
    Sep1 = AddButton("Sep1", -1, tbsSeparator);
    Sep1->SetWidth(8);
    ZoomPlusB = AddButton("ZoomPlusB", 15);
    // Zoom is a factor, not a percentage: one click takes 1.0 to 1.25, that is from 100% to 125%.
    ZoomPlusB->OnClick = [this](TObject*) { FPreview->SetZoom(FPreview->Zoom() + 0.25); };
    Sep3 = new TvrTBPanel(this);
    Sep3->SetName("Sep3");
    Sep3->SetParent(ToolBar);
    Sep3->SetWidth(56);
    Sep3->SetCaption(String());
    ZoomCB = new TvrComboBox(this);
    ZoomCB->SetName("ZoomCB");
    // The combo sits inside Sep3, so the tool bar lays out the panel, and hiding the panel hides
    // the combo too. PageE sits in Sep4 in the same way.
    ZoomCB->SetParent(Sep3);
    ZoomCB->SetBounds(4, 2, 49, 21);
    ZoomCB->SetListWidth(100);
    ZoomCB->SetText("100%");
    ZoomCB->OnClick = [this](TObject*) { ZoomChoice(); };
    ZoomMinusB = AddButton("ZoomMinusB", 16);
    ZoomMinusB->OnClick = [this](TObject*) { FPreview->SetZoom(FPreview->Zoom() - 0.25); };
    FullScreenBtn = AddButton("FullScreenBtn", 22);
    FullScreenBtn->OnClick = [this](TObject*) { SetFullScreen(!FFullScreen); };
    Sep2 = AddButton("Sep2", -1, tbsSeparator);
    OutlineB = AddButton("OutlineB", 12, tbsCheck);
    OutlineB->SetGrouped(true);
    // Grouped neighbours release each other when pressed; allowing all up lets the user switch off
    // the pressed one as well.
    OutlineB->SetAllowAllUp(true);
    OutlineB->OnClick = [this](TObject*) { FPreview->SetOutlineVisible(OutlineB->Down()); };
    ThumbB = AddButton("ThumbB", 5, tbsCheck);
    ThumbB->SetGrouped(true);
    ThumbB->SetAllowAllUp(true);
    ThumbB->OnClick = [this](TObject*) { FPreview->SetThumbnailVisible(ThumbB->Down()); };
    PageSettingsB = AddButton("PageSettingsB", 7);
    PageSettingsB->OnClick = [this](TObject*) { FPreview->PageSettingsDialog(); };
    DesignerB = AddButton("DesignerB", 21);
    DesignerB->OnClick = [this](TObject*) { FPreview->EditCurrentPage(); };
    DesignerB->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int, int) {
        if (button != mbRight) return;
        // The menu opens at the button's top left corner, wherever inside the button the right
        // click fell.
        const TPoint p = DesignerB->ClientToScreen(TPoint(0, 0));
        HiddenMenu->Popup(p.X, p.Y);
    };
    Sep5 = AddButton("Sep5", -1, tbsSeparator);
    FirstB = AddButton("FirstB", 8);
    FirstB->OnClick = [this](TObject*) { FPreview->GoToFirstPage(); };
    PriorB = AddButton("PriorB", 9);
    PriorB->OnClick = [this](TObject*) { FPreview->GoToPriorPage(); };
    Sep4 = new TvrTBPanel(this);
    Sep4->SetName("Sep4");
    Sep4->SetParent(ToolBar);
    Sep4->SetWidth(47);
    Sep4->SetCaption(String());
    PageE = new TEdit(this);
    PageE->SetName("PageE");
    PageE->SetParent(Sep4);
    PageE->SetBounds(2, 2, 43, 19);
    PageE->SetText("1");
    NextB = AddButton("NextB", 10);
    NextB->OnClick = [this](TObject*) { FPreview->GoToNextPage(); };
    LastB = AddButton("LastB", 11);
    LastB->OnClick = [this](TObject*) { FPreview->GoToLastPage(); };
    frTBPanel1 = new TvrTBPanel(this);
    frTBPanel1->SetName("frTBPanel1");
    frTBPanel1->SetParent(ToolBar);
    frTBPanel1->SetWidth(35);
    frTBPanel1->SetCaption(String());
    CancelB = new TSpeedButton(this);
    CancelB->SetName("CancelB");
    CancelB->SetParent(ToolBar);
    CancelB->SetWidth(68);
    CancelB->SetHeight(23);
    CancelB->SetFlat(true);
    CancelB->OnClick = [this](TObject*) { CloseOrCancel(); };
    // The cast holds because this method created ToolBar as a TvrPreviewToolBar; Init relies on
    // the same fact.
    static_cast<TvrPreviewToolBar*>(ToolBar)->LayOut();

    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    // Only the first width lasts, since Resize shares the remaining space between the other two
    // panels.
    for (int w : {200, 50, 50})
        StatusBar->AddPanel()->SetWidth(w);
    SetPopupMenu(RightMenu);
}

void TvrPreviewForm::SetCaptions() {
    const TvrResources& res = GetResources();
    SetCaption(res.GetString("100"));
    ToolBar->SetCaption(res.GetString("100")); // what a screen reader calls the bar
    struct TText {
        TControl* Control;
        const char* Caption;
        const char* Hint;
    } texts[] = {{PrintB, "101", "102"},        {OpenB, "103", "104"},         {SaveB, "105", "106"},
                 {ExportB, "107", "108"},       {FindB, "109", "110"},         {ZoomCB, nullptr, "119"},
                 {PageSettingsB, "120", "121"}, {DesignerB, "132", "133"},     {FirstB, "134", "135"},
                 {PriorB, "136", "137"},        {NextB, "138", "139"},         {LastB, "140", "141"},
                 {CancelB, "clClose", nullptr}, {PageE, nullptr, "142"},       {FullScreenBtn, nullptr, "150"},
                 {PdfB, nullptr, "151"},        {EmailB, nullptr, "152"},      {ZoomPlusB, "124", "125"},
                 {ZoomMinusB, "126", "127"},    {OutlineB, "128", "129"},      {ThumbB, "130", "131"}};
    // A null caption or hint in the table leaves that property of the control as it is.
    for (const TText& t : texts) {
        if (t.Caption) t.Control->SetCaption(res.GetString(t.Caption));
        if (t.Hint) t.Control->SetHint(res.GetString(t.Hint));
    }
    ExpandMI->SetCaption(res.GetString("600"));
    CollapseMI->SetCaption(res.GetString("601"));
    ZoomCB->Items()->Clear();
    // The order of this list is fixed by ZoomChoice, which knows page width and whole page by
    // their indexes 6 and 7. Adding or removing a percentage means changing those indexes too.
    for (const char* z : {"25%", "50%", "75%", "100%", "150%", "200%"})
        ZoomCB->Items()->Add(z);
    ZoomCB->Items()->Add(res.GetString("zmPageWidth"));
    ZoomCB->Items()->Add(res.GetString("zmWholePage"));
    ZoomCB->SetText("100%");
}

// Applies the report's options to the finished window; without a report nothing after InitPreview
// happens. It is meant to run once per form, because BuildRightMenu adds to RightMenu and
// FButtonItems without emptying them.
void TvrPreviewForm::Init() {
    FPreview->InitPreview();
    TvrReport* report = Report();
    if (!report) return;
    TvrPreviewOptions* o = report->PreviewOptions();
    if (o->Maximized) SetWindowState(wsMaximized);
    if (o->MDIChild) SetFormStyle(fsMDIChild);
    // The zoom factor is set first and the mode second, so the mode is applied last.
    FPreview->SetZoom(o->Zoom);
    FPreview->SetZoomMode(o->ZoomMode);
    FPreview->Workspace()->RightToLeftPreview = o->RTLPreview;
    FPreview->Thumbnails()->RightToLeftPreview = o->RTLPreview;

    const TvrPreviewButtons b = o->Buttons;
    PrintB->SetVisible(b.Contains(pbPrint));
    OpenB->SetVisible(b.Contains(pbLoad));
    SaveB->SetVisible(b.Contains(pbSave));
    ExportB->SetVisible(b.Contains(pbExport));
    FindB->SetVisible(b.Contains(pbFind));
    // Both start hidden again; the loop over the filters below shows them if their filter is
    // registered and the options allow it.
    PdfB->SetVisible(false);
    EmailB->SetVisible(false);
    ZoomPlusB->SetVisible(b.Contains(pbZoom));
    ZoomMinusB->SetVisible(b.Contains(pbZoom));
    Sep3->SetVisible(b.Contains(pbZoom));
    // Full screen counts as a zoom command: it needs pbZoom, and pbNoFullScreen can still take it
    // away.
    FullScreenBtn->SetVisible(b.Contains(pbZoom) && !b.Contains(pbNoFullScreen));
    if (!b.Contains(pbZoom)) Sep1->SetVisible(false);
    OutlineB->SetVisible(b.Contains(pbOutline));
    ThumbB->SetVisible(b.Contains(pbOutline));
    PageSettingsB->SetVisible(b.Contains(pbPageSetup));
    DesignerB->SetVisible(b.Contains(pbEdit));
    if (!PageSettingsB->Visible() && !DesignerB->Visible()) Sep2->SetVisible(false);
    for (TControl* c : std::initializer_list<TControl*>{FirstB, PriorB, NextB, LastB, Sep4})
        c->SetVisible(b.Contains(pbNavigator));
    if (!b.Contains(pbNavigator)) Sep5->SetVisible(false);
    CancelB->SetVisible(!b.Contains(pbNoClose));
    ToolBar->SetShowCaptions(o->ShowCaptions);
    static_cast<TvrPreviewToolBar*>(ToolBar)->LayOut();

    // The export menu.
    TvrExportFilterCollection* filters = ExportFilterRegistry();
    TvrCustomExportFilter* dotMatrix = vrDotMatrixExportFilter();
    // The dot matrix filter is left out of the menu below, so if it is the only one registered the
    // button would open an empty list.
    if (filters->Count() == 0 || (filters->Count() == 1 && filters->Items(0)->Filter == dotMatrix))
        ExportB->SetVisible(false);
    ExportPopup->Items()->Clear();
    for (int i = 0; i < filters->Count(); ++i) {
        TvrCustomExportFilter* f = filters->Items(i)->Filter;
        if (!f || f == dotMatrix) continue;
        auto* item = new TMenuItem(ExportPopup);
        item->SetCaption(f->GetDescription() + "...");
        item->SetTag(i);
        // The item keeps the filter's index rather than its pointer; ExportThrough looks the
        // filter up again and checks the range.
        item->OnClick = [this, i](TObject*) { ExportThrough(i); };
        ExportPopup->Items()->Add(item);
        // The filter is recognised by its class name, so this code needs no header of the export
        // itself, and an export that is not registered just leaves its button hidden.
        if (f->ClassName() == "TvrPDFExport") {
            PdfFilter = f;
            PdfB->SetVisible(b.Contains(pbExport));
        }
        if (!b.Contains(pbNoEmail) && f->ClassName() == "TvrMailExport") {
            EmailFilter = f;
            EmailB->SetVisible(b.Contains(pbExport));
        }
    }
    if (!report->ReportOptions()->Name.empty()) SetCaption(report->ReportOptions()->Name);
    // This has to follow the visibility settings and the filling of ExportPopup, because it skips
    // hidden buttons and copies the drop-down items as they are now.
    BuildRightMenu();
    // The filter loop may have hidden ExportB or shown PdfB and EmailB since the last layout, so
    // the positions are worked out again.
    static_cast<TvrPreviewToolBar*>(ToolBar)->LayOut();
    // Runs after BuildRightMenu so that the new menu items get their enabled state along with the
    // buttons.
    UpdateControls();
    SetPopupMenu(RightMenu);
}

// Visible buttons with a hint become items of the right-click menu, up to the second separator.
void TvrPreviewForm::BuildRightMenu() {
    // Sharing the tool bar's image list makes a button's image index valid for its menu item too.
    RightMenu->SetImages(ToolBar->Images());
    bool separatorAdded = false;
    for (int i = 0; i < ToolBar->ButtonCount(); ++i) {
        TToolButton* b = ToolBar->Buttons(i);
        if (b->Style() == tbsSeparator || b->Style() == tbsDivider) {
            // Hidden separators count as well, so the menu ends at the same place whichever
            // buttons the options allow.
            if (separatorAdded) break;
            auto* line = new TMenuItem(RightMenu);
            line->SetCaption("-");
            RightMenu->Items()->Add(line);
            separatorAdded = true;
            continue;
        }
        if (!b->Visible() || b->Style() == tbsCheck || b->Hint().empty()) continue;
        auto* item = new TMenuItem(RightMenu);
        item->SetCaption(b->Hint());
        item->SetImageIndex(b->ImageIndex());
        // The item clicks the button itself, so both run one handler. The button must live as long
        // as the item; the form owns the buttons and the menu alike.
        item->OnClick = [b](TObject*) { b->Click(); };
        // Remembers the pair for MenuItemOf, through which UpdateControls finds the item of a
        // button.
        FButtonItems.emplace_back(b, item);
        RightMenu->Items()->Add(item);
        // The drop-down items are copied with their handlers, so each export works from here too.
        // This is a snapshot: later changes to the drop-down menu do not reach it.
        if (TPopupMenu* drop = b->DropdownMenu()) {
            for (int k = 0; k < drop->Items()->Count(); ++k) {
                TMenuItem* source = drop->Items()->Items(k);
                auto* sub = new TMenuItem(RightMenu);
                sub->SetCaption(source->Caption());
                sub->SetTag(source->Tag());
                sub->OnClick = source->OnClick;
                item->Add(sub);
            }
        }
    }
}

// Works from the preview's state at the moment of the call, so it has to be called again whenever
// a build starts or ends or the page count changes.
void TvrPreviewForm::UpdateControls() {
    const bool running = FPreview->Running();
    const bool pages = FPreview->PageCount() > 0;
    auto apply = [this](TToolButton* b, bool enabled) {
        b->SetEnabled(enabled);
        b->SetDown(false);
        if (TMenuItem* item = MenuItemOf(b)) item->SetEnabled(enabled);
    };
    for (TToolButton* b : {PrintB, OpenB, SaveB, ExportB, PdfB, EmailB, FindB, PageSettingsB})
        apply(b, !running && pages);
    TvrReport* report = Report();
    // Editing does not depend on the page count, only on an idle preview and a report whose
    // options allow it.
    apply(DesignerB, !running && report && report->PreviewOptions()->AllowEdit);
    const bool drill = !running && HasDrillDownGroups(report);
    ExpandMI->SetVisible(drill);
    CollapseMI->SetVisible(drill);
    // The line N1 goes with the two commands, so the menu does not begin with a stray separator.
    N1->SetVisible(drill);
}

// Null is a normal answer: buttons that were hidden, had no hint or came after the second
// separator when the menu was built have no item.
TMenuItem* TvrPreviewForm::MenuItemOf(const TToolButton* Button) const {
    for (const auto& [b, item] : FButtonItems)
        if (b == Button) return item;
    return nullptr;
}

void TvrPreviewForm::ShowZoom() {
    // The factor is rounded to a whole percentage, so 0.333 is shown as 33%.
    if (ZoomCB) ZoomCB->SetText(IntToStr(static_cast<int>(std::nearbyint(FPreview->Zoom() * 100))) + "%");
}

void TvrPreviewForm::PageChanged(Integer PageNo) {
    TvrPreviewPages* pages = FPreview->Pages();
    const Integer count = FPreview->PageCount();
    // During a pass that is not the final one the total is still unknown, so the panel shows the
    // count reached so far instead of "page of".
    if (pages && !pages->FinalPass() && FPreview->Running())
        StatusBar->Panels(0)->SetText(GetResources().GetString("clFirstPass") + " " + IntToStr(count));
    else
        StatusBar->Panels(0)->SetText(Format(GetResources().GetString("clPageOf"), {PageNo, count}));
    PageE->SetText(IntToStr(PageNo));
}

// Ordinary text goes to the second panel and hints go to the third, so neither overwrites the
// other.
void TvrPreviewForm::SetStatusText(const String& Text, bool Hint) {
    if (!Hint)
        StatusBar->Panels(1)->SetText(Text);
    else if (!Text.empty() || !StatusBar->Panels(2)->Text().empty())
        StatusBar->Panels(2)->SetText(Text);
    // Lets the bar repaint during long work. It also lets waiting clicks and keys be handled, so
    // the caller may find the preview's state changed afterwards.
    Application()->ProcessMessages();
}

void TvrPreviewForm::Resize() {
    TForm::Resize();
    // The form can be sized before CreateControls has added the bar and its three panels; the
    // constructor sets the client size first.
    if (!StatusBar || StatusBar->PanelCount() < 3) return;
    // The last two panels share what the first leaves: at a client width of 803 and a first panel
    // of 200, half of 603 is 301.5, rounded to 302 for each.
    const int w = static_cast<int>(std::nearbyint((ClientWidth() - StatusBar->Panels(0)->Width()) / 2.0));
    StatusBar->Panels(1)->SetWidth(w);
    StatusBar->Panels(2)->SetWidth(w);
}

void TvrPreviewForm::SetFullScreen(bool Value) {
    // Entering twice would save the full screen style and state over the user's own, and leaving
    // could then not restore them.
    if (Value == FFullScreen) return;
    FFullScreen = Value;
    if (Value) {
        StatusBar->Hide();
        ToolBar->Hide();
        // Both values must be saved before the lines below change them.
        FSavedBorderStyle = BorderStyle();
        FSavedWindowState = WindowState();
        SetBorderStyle(bsNone);
        SetWindowState(wsMaximized);
    } else {
        SetBorderStyle(FSavedBorderStyle);
        SetWindowState(FSavedWindowState);
        ToolBar->Show();
        StatusBar->Show();
    }
}

// Serves a click in the list as well as Return in the combo, which KeyPress passes here.
void TvrPreviewForm::ZoomChoice() {
    if (FPreview->CanFocus()) FPreview->SetFocus();
    const int index = ZoomCB->ItemIndex();
    const String text = ZoomCB->Text();
    // The text is compared as well as the index, because the index alone could still be that of an
    // earlier pick after the user has typed something else.
    if (index == 6 && text == ZoomCB->Items()->Strings(6)) {
        FPreview->SetZoomMode(zmPageWidth);
    } else if (index == 7 && text == ZoomCB->Items()->Strings(7)) {
        FPreview->SetZoomMode(zmWholePage);
    } else {
        String rest = text;
        const size_t percent = rest.find('%');
        // The percent sign becomes a space and then all spaces go, so "150 %" turns into "150" and
        // sets a factor of 1.5. Text with nothing left keeps the current zoom.
        if (percent != String::npos) rest[percent] = ' ';
        rest = StringReplace(rest, " ", "", TReplaceFlags{rfReplaceAll});
        if (!rest.empty()) FPreview->SetZoom(StrToFloatLoose(rest) / 100);
    }
    // Shows the factor really in use, also after a page width or whole page choice.
    ShowZoom();
}

void TvrPreviewForm::GoToTypedPage() {
    FPreview->SetPageNo(StrToInt(PageE->Text()));
    if (FPreview->Workspace()->CanFocus()) FPreview->Workspace()->SetFocus();
}

// Despite the name it works both ways: true expands every drill-down group, false collapses them.
// The new state shows only after the report has been rebuilt.
void TvrPreviewForm::CollapseAll(bool Expand) {
    TvrReport* report = Report();
    if (!report) return;
    FPreview->LockView();
    for (TvrComponent* obj : report->AllObjects())
        if (auto* h = dynamic_cast<TvrGroupHeader*>(obj); h && h->DrillDown) h->ExpandDrillDown = Expand;
    // The recorded names are dropped before the rebuild, so that it starts from the value just set
    // on the headers.
    report->DrillDownNames()->Clear();
    FPreview->RebuildReport();
    // Collapsing can leave fewer pages than before, so the view goes back to the top of page 1
    // rather than to a place that may be gone.
    if (!Expand) FPreview->ShowPosition(1, 0);
}

void TvrPreviewForm::CloseOrCancel() {
    // During a build the first press only cancels it and leaves the window open; another press
    // after the build has stopped closes it.
    if (FPreview->Running())
        FPreview->CancelBuild();
    else
        Close();
}

void TvrPreviewForm::ExportThrough(Integer Index) {
    TvrExportFilterCollection* filters = ExportFilterRegistry();
    // The index was stored when the menu was built, so it is checked against the registry as it is
    // now.
    if (Index < 0 || Index >= filters->Count()) return;
    FPreview->ExportPages(filters->Items(Index)->Filter);
    SetEnabled(true);
}

bool TvrPreviewForm::CloseQuery() {
    // The window cannot close under a running build, whichever way closing was asked for. The
    // build has to be cancelled first, as CloseOrCancel does.
    if (FPreview->Running()) return false;
    return TForm::CloseQuery();
}

void TvrPreviewForm::DoClose(TCloseAction& Action) {
    TForm::DoClose(Action);
    // Overrides whatever action the base class or its handler chose. The form still exists when
    // OnClosePreview is called below, since the action is carried out only after this method
    // returns.
    if (FreeOnClose) Action = caFree;
    if (TvrReport* report = Report(); report && report->OnClosePreview) report->OnClosePreview(this);
}

void TvrPreviewForm::KeyDown(Word& Key, TShiftState Shift) {
    // The base class runs the OnKeyDown handler first; if that sets Key to 0, no case below
    // matches and the key counts as handled.
    TForm::KeyDown(Key, Shift);
    switch (Key) {
    case VK_ESCAPE:
        // Esc leaves full screen first; the window closes at the next one.
        if (FFullScreen && !FPreview->Running())
            SetFullScreen(false);
        else
            CloseOrCancel();
        // A zero key tells the caller that it is used up, so the focused control does not act on
        // it as well.
        Key = 0;
        break;
    case VK_F11:
        SetFullScreen(!FFullScreen);
        Key = 0;
        break;
    case VK_F1:
        GetResources().ShowHelp(this);
        Key = 0;
        break;
    default: break;
    }
}

void TvrPreviewForm::KeyPress(char16_t& Key) {
    TForm::KeyPress(Key);
    if (Key != u'\r') return;
    // Return applies what was typed in the zoom combo or the page edit and is then used up. In
    // other controls it passes on unchanged.
    if (ActiveControl() == ZoomCB) {
        ZoomChoice();
        Key = 0;
    } else if (ActiveControl() == PageE) {
        GoToTypedPage();
        Key = 0;
    }
}
