// The expression editor and the data tree embedded in it.
#include "report/designer/vrExprEditor.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDataTree.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassReport.h"
#include "report/vrDock.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/IniFiles.h"

#include <memory>

namespace {
// The data tree's tab and top node at the last hiding, for the whole run.
TvrDataTreePosition ExprEditorTreePosition;
const char* const ExprEditorSection = "Form4.TvrExprEditorForm";
} // namespace

// Lets the user edit one expression in a memo while a data tree embedded above it supplies names
// to insert. vrEditExpression creates the form, puts the expression into the memo, runs the form
// modally and reads the memo back. A double click in the tree and a drop on the memo both end in
// InsertFromTree. The window's layout is restored on show and saved on hide through the report's
// settings file, while the tree's position goes through a variable that outlives each form.
ORV_META_IMPL(TvrExprEditorForm)
void TvrExprEditorForm::DeclareMeta(meta::Class<TvrExprEditorForm>&) {}

TvrExprEditorForm::TvrExprEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrExprEditorForm");
    SetBorderStyle(bsSizeable);
    SetKeyPreview(true);
    SetWidth(400);
    SetHeight(380);
    SetPosition(poScreenCenter);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);

    auto* bottom = new TPanel(this);
    bottom->SetParent(this);
    bottom->SetAlign(alBottom);
    bottom->SetHeight(110);
    bottom->SetBevelOuter(bvNone);
    bottom->SetCaption("");
    ExprL = new TLabel(this);
    ExprL->SetName("ExprL");
    ExprL->SetParent(bottom);
    ExprL->SetBounds(6, 4, 200, 13);
    ExprMemo = new TMemo(this);
    ExprMemo->SetName("ExprMemo");
    ExprMemo->SetParent(bottom);
    ExprMemo->SetBounds(6, 20, 386, 54);
    ExprMemo->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    // Enter is left to the default OK button instead of adding a line to the expression.
    ExprMemo->SetWantReturns(false);
    TFont fixed;
    fixed.SetName("Courier New");
    fixed.SetHeight(-13);
    ExprMemo->SetFont(&fixed);
    // FDataTree is read at the time of the drag, so the tree may be created further down.
    ExprMemo->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
        accept = FDataTree->OffersInsertionFrom(source);
    };
    ExprMemo->OnDragDrop = [this](TObject*, TObject*, int, int) { InsertFromTree(); };
    OkB = new TButton(this);
    OkB->SetName("OkB");
    OkB->SetParent(bottom);
    OkB->SetBounds(236, 80, 75, 25);
    OkB->SetAnchors(TAnchors{akRight, akBottom});
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    CancelB = new TButton(this);
    CancelB->SetName("CancelB");
    CancelB->SetParent(bottom);
    CancelB->SetBounds(317, 80, 75, 25);
    CancelB->SetAnchors(TAnchors{akRight, akBottom});
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    Splitter1 = new TSplitter(this);
    Splitter1->SetParent(this);
    Splitter1->SetAlign(alBottom);
    Splitter1->SetHeight(3);
    Panel = new TPanel(this);
    Panel->SetName("Panel");
    Panel->SetParent(this);
    Panel->SetAlign(alClient);
    Panel->SetBevelOuter(bvNone);
    Panel->SetCaption("");

    SetCaption(GetResourceStringById(4400));
    ExprL->SetCaption(GetResourceStringById(4401));
    OkB->SetCaption(GetResourceStringById(1));
    CancelB->SetCaption(GetResourceStringById(2));
    ExprMemo->SetBorderStyle(bsSingle);

    // With any other owner FReport stays null: the tree is given no report, and DoShow and DoHide
    // leave the settings alone.
    if (auto* designer = dynamic_cast<TvrCustomDesigner*>(AOwner)) FReport = designer->Report();
    FDataTree = new TvrDataTreeForm(this);
    FDataTree->SetReport(FReport);
    FDataTree->OnDblClick = [this](TObject*) { InsertFromTree(); };
    FDataTree->EmbedIn(Panel);
    // Dragging the splitter changes the panel but not the form, so the form's own Resize would
    // miss it.
    Panel->OnResize = [this](TObject*) { FDataTree->LayoutPanels(); };
    FDataTree->HintPanel->SetHeight(60);
    FDataTree->UpdateItems();
    SetActiveControl(ExprMemo);
    vrMirrorForReadingOrder(this);
}

// The controls and the tree are owned by the form as components, so nothing is freed here.
TvrExprEditorForm::~TvrExprEditorForm() = default;

// With nothing selected the text goes in at the caret. The focus then returns to the memo so that
// the user can type on.
void TvrExprEditorForm::InsertFromTree() {
    ExprMemo->SetSelText(FDataTree->InsertionText());
    if (ExprMemo->CanFocus()) ExprMemo->SetFocus();
}

void TvrExprEditorForm::DoShow() {
    if (FReport) {
        std::unique_ptr<TCustomIniFile> settings = FReport->GetIniFile();
        settings->WriteBool(ExprEditorSection, "Visible", true);
        RestoreFormState(settings.get(), this);
    }
    // Done without a report too; the first form of a run gets the default position.
    FDataTree->RestorePosition(ExprEditorTreePosition);
    TForm::DoShow();
}

void TvrExprEditorForm::DoHide() {
    if (FReport) {
        std::unique_ptr<TCustomIniFile> settings = FReport->GetIniFile();
        SaveFormState(settings.get(), this);
    }
    // Kept outside the form, because vrEditExpression destroys the form after each use.
    ExprEditorTreePosition = FDataTree->SavePosition();
    TForm::DoHide();
}

void TvrExprEditorForm::Resize() {
    TForm::Resize();
    // Sizes set in the constructor can bring a resize before the tree exists.
    if (FDataTree) FDataTree->LayoutPanels();
}

void TvrExprEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    // Key preview brings the key here before the focused control; zeroing it marks it as handled.
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}

String vrEditExpression(TComponent* designer, const String& expression) {
    // The pointer frees the form on both return paths, although the designer is its owner as a
    // component.
    const std::unique_ptr<TvrExprEditorForm> form(new TvrExprEditorForm(designer));
    form->ExprMemo->SetText(expression);
    if (form->ShowModal() != mrOk) return "";
    return form->ExprMemo->Text();
}
