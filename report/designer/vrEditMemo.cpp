// The text editor of text objects.
#include "report/designer/vrEditMemo.h"

#include "classes/MetaBuilder.h"
#include "gui/ImgList.h"
#include "gui/Colors.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrEditCommon.h"
#include "report/designer/vrEditFormat.h"
#include "report/designer/vrEditHighlight.h"
#include "report/designer/vrEditSysMemo.h"
#include "report/designer/vrUnicodeMemo.h"
#include "report/vrClass.h"
#include "report/vrDock.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"

#include <algorithm>

// Runs the modal editor for one text object: text on the first tab, embedded format and highlight
// editors on the other two. The constructor builds the fixed controls, while DoShow makes the
// editing control and both embedded editors afresh and loads them from MemoView, so MemoView must
// be set before showing. DoHide reverses this: it saves the window state, takes the text into
// ResultText, writes format and highlight back to the object on OK, and deletes what DoShow made.
// The text itself is not written to the object here. The toolbar commands work on M and do nothing
// while it is null.
ORV_META_IMPL(TvrMemoEditorForm)
void TvrMemoEditorForm::DeclareMeta(meta::Class<TvrMemoEditorForm>&) {}

namespace {

const char* const MemoEditorSection = "Form4.TvrMemoEditorForm";
// Used for the page control's height, the button row and the minimum form height, so these stay in
// step when it changes.
constexpr int MemoButtonHeight = 25;

TToolButton* AddMemoToolButton(TComponent* owner, TToolBar* bar, const String& name, int image) {
    auto* b = new TToolButton(owner);
    b->SetName(name);
    b->SetImageIndex(image);
    b->SetParent(bar);
    return b;
}

} // namespace

// M, FFormatEditor and FHighlightEditor stay null here, since they exist only between DoShow and
// DoHide.
TvrMemoEditorForm::TvrMemoEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrMemoEditorForm");
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(320);
    PageControl1 = vrPlaceEditControl<TPageControl>(this, this, "PageControl1", 0, 0, 420, 320 - MemoButtonHeight - 8);
    TextTS = new TTabSheet(this);
    TextTS->SetName("TextTS");
    TextTS->SetPageControl(PageControl1);
    FormatTS = new TTabSheet(this);
    FormatTS->SetName("FormatTS");
    FormatTS->SetPageControl(PageControl1);
    HighlightTS = new TTabSheet(this);
    HighlightTS->SetName("HighlightTS");
    HighlightTS->SetPageControl(PageControl1);
    PageControl1->SetActivePage(TextTS);
    ToolBar = new TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(TextTS);
    ToolBar->SetAlign(alTop);
    ToolBar->SetFlat(true);
    ToolBar->SetImages(GetResources().GetDesignerImages());
    ExprB = AddMemoToolButton(this, ToolBar, "ExprB", 70);
    AggrB = AddMemoToolButton(this, ToolBar, "AggrB", 85);
    FormatB = AddMemoToolButton(this, ToolBar, "FormatB", 86);
    WrapB = AddMemoToolButton(this, ToolBar, "WrapB", 25);
    // A check button stays down after a click, and its Down state is the word wrap setting that
    // ApplyWordWrap reads and DoHide saves.
    WrapB->SetStyle(tbsCheck);
    ToolBar->ArrangeButtons();
    OkB = vrPlaceEditControl<TButton>(this, this, "OkB", 0, 0, 75, MemoButtonHeight);
    // Enter must reach the editing control as a line break, so OK is not the default button;
    // Ctrl+Enter confirms instead, through the key handler set in DoShow.
    OkB->SetDefault(false);
    OkB->SetModalResult(mrOk);
    CancelB = vrPlaceEditControl<TButton>(this, this, "CancelB", 0, 0, 75, MemoButtonHeight);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    // The tab area never gets smaller than 324 x 252.
    Constraints()->SetMinWidth(324 + Width() - ClientWidth());
    // The limits apply to the whole window, so the difference between outer and client size is
    // added: 252 + 25 + 8 = 285 client pixels plus the frame.
    Constraints()->SetMinHeight(252 + MemoButtonHeight + 8 + Height() - ClientHeight());
    PlaceButtons();

    ExprB->OnClick = [this](TObject*) { InsertExpression(); };
    AggrB->OnClick = [this](TObject*) { InsertAggregate(); };
    FormatB->OnClick = [this](TObject*) { InsertFormat(); };
    WrapB->OnClick = [this](TObject*) { ApplyWordWrap(); };

    const TvrResources& res = GetResources();
    SetCaption(res.GetString("3900"));
    ExprB->SetHint(res.GetString("3901"));
    AggrB->SetHint(res.GetString("3902"));
    FormatB->SetHint(res.GetString("3903"));
    WrapB->SetHint(res.GetString("3904"));
    TextTS->SetCaption(res.GetString("3905"));
    FormatTS->SetCaption(res.GetString("3906"));
    HighlightTS->SetCaption(res.GetString("3907"));
    OkB->SetCaption(res.GetString("1"));
    CancelB->SetCaption(res.GetString("2"));
    vrHelpOnF1(this);
    vrMirrorForReadingOrder(this);
    // Called last, so that code run on creation finds every control placed and captioned.
    DoCreate();
}

TvrMemoEditorForm::~TvrMemoEditorForm() = default;

// Keeps a strip of 33 pixels (25 + 8) under the tabs, with the buttons 4 pixels from its edges. At
// a client size of 420 x 320 the tabs are 287 high, Cancel starts at 420 - 75 - 4 = 341 and OK at
// 341 - 75 - 4 = 262.
void TvrMemoEditorForm::PlaceButtons() {
    // Resize can arrive while the constructor is still sizing the form, before these controls are
    // made.
    if (!PageControl1 || !OkB || !CancelB) return;
    PageControl1->SetBounds(0, 0, ClientWidth(), ClientHeight() - MemoButtonHeight - 8);
    CancelB->SetLeft(ClientWidth() - CancelB->Width() - 4);
    CancelB->SetTop(ClientHeight() - MemoButtonHeight - 4);
    OkB->SetLeft(CancelB->Left() - OkB->Width() - 4);
    OkB->SetTop(CancelB->Top());
}

void TvrMemoEditorForm::Resize() {
    TForm::Resize();
    PlaceButtons();
}

void TvrMemoEditorForm::ApplyWordWrap() {
    if (!M) return;
    // The platform's control keeps its text when wrapping changes.
    M->SetWordWrap(WrapB->Down());
    // Wrapped lines never run past the right edge, so the horizontal bar is needed only without
    // wrapping.
    M->SetScrollBars(WrapB->Down() ? ssVertical : ssBoth);
}

// With "[,]", "<Total>" becomes "[Total]", while "<A>+<B>" holds two opening brackets and becomes
// "[<A>+<B>]". Delimiters without a comma are all taken as the opening part, and nothing is put
// after the expression.
String TvrMemoEditorForm::DelimitedExpression(const String& delimiters, const String& expression) {
    const size_t comma = delimiters.find(',');
    const String opening = comma == String::npos ? delimiters : delimiters.substr(0, comma);
    const String closing = comma == String::npos ? String() : delimiters.substr(comma + 1, 255);
    String e = expression;
    // The size test comes first because front and back may not be called on an empty string.
    // Counting '<' tells a lone reference from an expression that merely starts and ends with one.
    if (e.size() >= 2 && e.front() == '<' && e.back() == '>' && std::count(e.begin(), e.end(), '<') == 1)
        e = e.substr(1, e.size() - 2);
    return opening + e + closing;
}

// An empty result means that there is no tag to insert, and InsertFormat relies on it.
String TvrMemoEditorForm::FormatTag(const TvrFormat& format) {
    switch (format.Kind()) {
    case fkNumeric: {
        // The format's own separator wins, and the program's current setting stands in when it is
        // empty. With "," as separator, "%2.2f" gives " #n%2,2f".
        const String separator =
            format.DecimalSeparator().empty() ? String(1, FormatSettings().DecimalSeparator) : format.DecimalSeparator();
        String s;
        for (char ch : format.FormatStr())
            if (ch == ',' || ch == '-' || ch == '.')
                s += separator;
            else
                s += ch;
        return " #n" + s;
    }
    case fkDateTime: return " #d" + format.FormatStr();
    case fkBoolean: return " #b" + format.FormatStr();
    default: return String();
    }
}

// Replaces the selection, or inserts at the caret when nothing is selected. M must not be null,
// which each caller checks first.
void TvrMemoEditorForm::InsertAtCaret(const String& text) {
    M->SetSelText(text);
    if (M->CanFocus()) M->SetFocus();
}

void TvrMemoEditorForm::InsertExpression() {
    TvrDesignerHost* designer = vrOwnerDesigner(this);
    if (!designer || !M || !MemoView) return;
    // An empty string coming back means that there is nothing to insert, and the text and
    // selection stay as they were.
    const String expression = designer->InsertExpression(String());
    if (expression.empty()) return;
    InsertAtCaret(DelimitedExpression(MemoView->ExpressionDelimiters, expression));
}

void TvrMemoEditorForm::InsertAggregate() {
    if (!M) return;
    TvrSysMemoEditorForm dialog(this);
    dialog.AggregateOnly = true;
    if (dialog.ShowModal() == mrOk) InsertAtCaret(WideToUtf8(dialog.ResultText));
}

void TvrMemoEditorForm::InsertFormat() {
    if (!M) return;
    // This is a separate dialog from the one on the Format tab: its result goes only into the text
    // as a tag and leaves the object's display format alone.
    TvrFormatEditorForm dialog(this);
    if (dialog.ShowModal() != mrOk) return;
    const String tag = FormatTag(*dialog.Format());
    if (tag.empty()) return;
    // Just after an expression's closing bracket the tag goes inside it.
    const WideString text = GetWideText(M);
    const int caret = M->SelStart();
    // The selection is dropped first, so the tag is added at its start and overwrites nothing.
    // With "[Total]" and the caret at 7, text[6] is the bracket, so the caret moves to 6 and the
    // result is "[Total #n%2,2f]".
    M->SetSelLength(0);
    if (caret > 0 && caret <= static_cast<int>(text.size()) && text[caret - 1] == u']') M->SetSelStart(caret - 1);
    InsertAtCaret(tag);
}

void TvrMemoEditorForm::DoShow() {
    TvrDesignerHost* designer = vrOwnerDesigner(this);
    // Every text object's text is edited as UTF-16, whatever its font's character set.
    M = new TUnicodeMemo(this);
    M->SetName("M");
    M->SetParent(TextTS);
    M->SetAlign(alClient);
    M->SetScrollBars(ssBoth);
    M->SetTabOrder(1);
    // Setting key to 0 marks it as handled, so Ctrl+Enter closes the dialog without also adding a
    // line break to the text.
    M->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) {
        if (key == VK_RETURN && shift.Contains(ssCtrl)) {
            SetModalResult(mrOk);
            key = 0;
        } else if (key == VK_ESCAPE) {
            SetModalResult(mrCancel);
            key = 0;
        } else if (key == 'A' && shift.Contains(ssCtrl)) {
            M->SelectAll();
            key = 0;
        }
    };

    FFormatEditor = new TvrFormatEditorForm(designer ? static_cast<TComponent*>(designer) : this);
    // Works on a copy, so the object keeps its format unless DoHide runs with mrOk.
    if (MemoView) FFormatEditor->Format()->Assign(MemoView->DisplayFormat());
    FFormatEditor->EmbedInto(FormatTS);
    FHighlightEditor = new TvrHighlightEditorForm(designer ? static_cast<TComponent*>(designer) : this);
    // Must be set before EmbedInto, which fills the boxes from this object's highlight.
    FHighlightEditor->MemoView = MemoView;
    FHighlightEditor->EmbedInto(HighlightTS);

    if (TvrReport* report = designer ? designer->Report() : nullptr) {
        std::unique_ptr<TCustomIniFile> ini = report->GetIniFile();
        ini->WriteBool(MemoEditorSection, "Visible", true);
        // Read before ApplyWordWrap below, which passes the button's state on to the new control.
        // With no report at hand the button keeps its current state.
        WrapB->SetDown(ini->ReadBool(MemoEditorSection, "WordWrap", false));
        RestoreFormState(ini.get(), this);
    }
    ApplyWordWrap();

    const TvrMemoEditorSettings& settings = vrMemoEditorSettings();
    if (settings.UseObjectFont && MemoView) {
        M->Font()->Assign(*MemoView->Font());
        // Assign brings the object's colour along, so black is set after it; text in a very light
        // colour can then still be read while editing.
        M->Font()->SetColor(clBlack);
        M->Font()->SetHeight(MemoView->Font()->Height());
    } else {
        M->Font()->SetName(settings.MemoFontName);
        M->Font()->SetSize(settings.MemoFontSize);
    }
    if (MemoView) SetWideText(M, MemoView->Text());
    PageControl1->SetActivePage(TextTS);
    SetActiveControl(M);
    M->SetSelStart(0);
    M->SetSelLength(0);
    PlaceButtons();
    TForm::DoShow();
}

void TvrMemoEditorForm::DoHide() {
    TvrDesignerHost* designer = vrOwnerDesigner(this);
    if (TvrReport* report = designer ? designer->Report() : nullptr) {
        std::unique_ptr<TCustomIniFile> ini = report->GetIniFile();
        SaveFormState(ini.get(), this);
        ini->WriteBool(MemoEditorSection, "WordWrap", WrapB->Down());
    }
    // Filled on Cancel as well, so the caller has to look at the modal result before using it.
    if (M) ResultText = GetWideText(M);
    if (FFormatEditor) {
        // The editor's controls are read into its format first, and only then is that format
        // copied to the object.
        FFormatEditor->TakeResult();
        if (ModalResult() == mrOk && MemoView) MemoView->DisplayFormat()->Assign(FFormatEditor->Format());
    }
    if (FHighlightEditor) FHighlightEditor->Finish(ModalResult());
    // The embedded editors may belong to the designer, which outlives this form, so they are
    // deleted here rather than left to pile up with each showing. Both have handed over their
    // results by now, and the null pointers mark them as gone.
    delete FFormatEditor;
    FFormatEditor = nullptr;
    delete FHighlightEditor;
    FHighlightEditor = nullptr;
    delete M;
    M = nullptr;
    TForm::DoHide();
}
