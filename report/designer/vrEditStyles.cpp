// The style editor.
#include "report/designer/vrEditStyles.h"
#include "report/designer/vrEditCommon.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnCtrls.h"
#include "report/designer/vrEditFrame.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassMemo.h"
#include "report/vrClassOptions.h"
#include "report/vrClassReport.h"
#include "report/vrClassView.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "report/vrXML.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

#include <cmath>

namespace {
// Edits a set of styles held by the form and shows the selected one as a sample. Showing the form
// copies the report's styles in, and hiding it copies them back if the result is OK. In between,
// the tree nodes carry raw pointers to the styles in that set, so whatever adds, deletes or
// replaces styles must call FillList before the selection is used again. Changes to the colour,
// font or frame keep the same style object and only repaint the preview.
const TColor StylePreviewFrameColor = static_cast<TColor>(8421504);
} // namespace

ORV_META_IMPL(TvrStyleEditorForm)
void TvrStyleEditorForm::DeclareMeta(meta::Class<TvrStyleEditorForm>&) {}

TvrStyleEditorForm::TvrStyleEditorForm(TComponent* AOwner)
    : TForm(AOwner), FStyles(std::make_unique<TvrStyles>(nullptr)) {
    SetName("vrStyleEditorForm");
    SetBorderStyle(bsDialog);
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetClientWidth(400);
    SetClientHeight(250);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);

    ToolBar = new TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetAlign(alTop);
    ToolBar->SetFlat(true);
    ToolBar->SetImages(GetResources().GetDesignerImages());
    AddB = vrAddToolButton(this, ToolBar, 66, 5104);
    DeleteB = vrAddToolButton(this, ToolBar, 51, 5105);
    EditB = vrAddToolButton(this, ToolBar, 68, 5106);
    LoadB = vrAddToolButton(this, ToolBar, 1, 5107);
    SaveB = vrAddToolButton(this, ToolBar, 2, 5108);
    CancelB = vrAddToolButton(this, ToolBar, 55, 2);
    OkB = vrAddToolButton(this, ToolBar, 56, 1);
    ToolBar->ArrangeButtons();
    AddB->OnClick = [this](TObject*) { AddStyle(); };
    DeleteB->OnClick = [this](TObject*) { DeleteStyle(); };
    EditB->OnClick = [this](TObject*) { EditStyle(); };
    LoadB->OnClick = [this](TObject*) { LoadStyles(); };
    SaveB->OnClick = [this](TObject*) { SaveStyles(); };
    CancelB->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OkB->OnClick = [this](TObject*) { SetModalResult(mrOk); };

    StylesTV = new TTreeView(this);
    StylesTV->SetName("StylesTV");
    StylesTV->SetParent(this);
    StylesTV->SetBounds(8, 34, 150, 208);
    StylesTV->SetShowRoot(false);
    StylesTV->SetShowLines(false);
    // Keeps the selected style marked while the focus is on one of the buttons, which act on that
    // selection.
    StylesTV->SetHideSelection(false);
    // Refilling the tree can change the selection several times; the flag holds those events back,
    // and FillList calls SelectionChanged once itself at the end.
    StylesTV->OnChange = [this](TObject*, TTreeNode*) {
        if (!FFilling) SelectionChanged();
    };
    StylesTV->OnEdited = [this](TObject*, TTreeNode* node, String& text) { NodeEdited(node, text); };

    // The three buttons share PropertyClick and differ there only by tag, so a tag given here must
    // match a case in its switch.
    auto button = [this](const char* name, int tag, int top, int caption) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetBounds(166, top, 90, 25);
        b->SetTag(tag);
        b->SetCaption(GetResourceStringById(caption));
        b->OnClick = [this](TObject* sender) { PropertyClick(sender); };
        return b;
    };
    ColorB = button("ColorB", 2, 34, 5101);
    FontB = button("FontB", 3, 64, 5102);
    FrameB = button("FrameB", 4, 94, 5103);

    PaintBox = new TPaintBox(this);
    PaintBox->SetName("PaintBox");
    PaintBox->SetParent(this);
    PaintBox->SetBounds(166, 128, 226, 114);
    PaintBox->OnPaint = [this](TObject*) { PaintPreview(PaintBox->Canvas(), PaintBox->Width(), PaintBox->Height()); };

    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetDefaultExt("ds3");
    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetDefaultExt("ds3");

    SetCaption(GetResourceStringById(5100));
    // With an owner that is not a designer FReport stays null; DoShow and DoHide then copy
    // nothing, and the form works on its own set alone.
    if (auto* designer = dynamic_cast<TvrCustomDesigner*>(AOwner)) FReport = designer->Report();
    vrMirrorForReadingOrder(this);
}

// The tree belongs to the form and is destroyed by the base class, after FStyles is gone. Clearing
// the handlers keeps late tree events from reaching members that no longer exist.
TvrStyleEditorForm::~TvrStyleEditorForm() {
    StylesTV->OnChange = nullptr;
    StylesTV->OnEdited = nullptr;
}

TvrStyleItem* TvrStyleEditorForm::SelectedStyle() const {
    TTreeNode* node = StylesTV->Selected();
    return node ? static_cast<TvrStyleItem*>(node->Data()) : nullptr;
}

// Rebuilds every node, since old nodes may point to styles that have been deleted or replaced. The
// index is a wish: with three styles, deleting the last asks for 2, finds two nodes and selects 1.
// In an empty tree 0 becomes -1 and nothing is selected.
void TvrStyleEditorForm::FillList(int index) {
    FFilling = true;
    TTreeNodes* nodes = StylesTV->Items();
    nodes->BeginUpdate();
    nodes->Clear();
    for (int i = 0; i < FStyles->Count(); ++i)
        nodes->AddObject(nullptr, FStyles->Items(i)->Name(), FStyles->Items(i));
    nodes->EndUpdate();
    if (index >= nodes->Count()) index = nodes->Count() - 1;
    if (index != -1) StylesTV->SetSelected(nodes->Item(index));
    FFilling = false;
    // Called even when nothing is selected, so that an empty list disables the property buttons
    // and clears the sample.
    SelectionChanged();
}

void TvrStyleEditorForm::SelectionChanged() {
    const bool any = SelectedStyle() != nullptr;
    for (TButton* b : {ColorB, FontB, FrameB})
        b->SetEnabled(any);
    PaintBox->Invalidate();
}

void TvrStyleEditorForm::PaintPreview(TCanvas* canvas, int width, int height) {
    canvas->Brush()->SetColor(clWindow);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetColor(StylePreviewFrameColor);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Rectangle(0, 0, width, height);
    TvrStyleItem* style = SelectedStyle();
    // Without a selection the preview is just the empty frame drawn above.
    if (!style) return;
    // A temporary memo object draws the sample, so the preview uses the same drawing code as a
    // memo. Style, text and gaps are set before the size is calculated from them.
    TvrMemoView sample(nullptr);
    sample.ApplyStyle(style);
    sample.SetText(Utf8ToWide(GetResources().GetString("dsStyleSample")));
    sample.SetGapX(20);
    sample.SetGapY(10);
    sample.SetWidth(sample.CalcWidth());
    sample.SetHeight(sample.CalcHeight());
    // Centres the sample on whole pixels: in a box 226 wide, a sample 101 wide gives 62.5 and
    // starts at 62. A sample larger than the box gets a negative offset and is cut at both sides.
    sample.SetLeft(std::trunc((width - sample.Width()) / 2));
    sample.SetTop(std::trunc((height - sample.Height()) / 2));
    sample.Draw(canvas, 1, 1, 0, 0);
}

void TvrStyleEditorForm::AddStyle() {
    TvrStyleItem* style = FStyles->Add();
    // The style gets its name before FillList copies that name into a node. The new style is the
    // last in the set, so its index is the count less one, and its name is opened for editing at
    // once.
    style->CreateUniqueName();
    FillList(FStyles->Count() - 1);
    EditStyle();
}

void TvrStyleEditorForm::DeleteStyle() {
    TTreeNode* node = StylesTV->Selected();
    if (!node) return;
    // Read before the refill destroys the node. Passing the same index back selects the style that
    // followed the deleted one.
    const int index = node->Index();
    FStyles->Delete(SelectedStyle()->Index());
    FillList(index);
}

void TvrStyleEditorForm::EditStyle() {
    if (TTreeNode* node = StylesTV->Selected()) node->EditText();
}

void TvrStyleEditorForm::NodeEdited(TTreeNode* node, String& text) {
    auto* style = static_cast<TvrStyleItem*>(node->Data());
    // An unchanged name is left alone, so it is not set again on the style that already bears it.
    if (!style || text == style->Name()) return;
    try {
        style->SetName(text);
    } catch (const Exception& e) {
        // A name that SetName refuses with an exception is replaced by the style's current one;
        // the text is passed by reference, so the tree shows the old name again.
        text = style->Name();
        ShowErrorMessage(e.Message());
    }
}

// Choosing a colour takes two calls: tag 2 opens the drop-down and returns, and the drop-down,
// tagged 20, calls back here once a colour is picked. The font and frame cases finish in one call,
// as their dialogs are modal.
void TvrStyleEditorForm::PropertyClick(TObject* sender) {
    TvrStyleItem* style = SelectedStyle();
    auto* component = dynamic_cast<TComponent*>(sender);
    if (!style || !component) return;
    switch (component->Tag()) {
    case 2: {
        auto* selector = new TvrColorSelector(ColorB);
        selector->SetTag(20);
        selector->OnSelected = [this](TObject* s) { PropertyClick(s); };
        Selector = selector;
        // Nothing has changed yet, so the repaint is left to the call with tag 20.
        return;
    }
    case 20:
        if (auto* selector = dynamic_cast<TvrColorSelector*>(sender)) style->Color = selector->SelectedColor;
        break;
    case 3: {
        TFontDialog dialog(nullptr);
        dialog.SetFont(style->Font());
        TFontDialogOptions options = dialog.Options();
        options.Include(fdForceFontExist);
        dialog.SetOptions(options);
        if (dialog.Execute()) style->SetFont(dialog.Font());
        break;
    }
    case 4: {
        const std::unique_ptr<TvrFrameEditorForm> editor(new TvrFrameEditorForm(Owner()));
        // The frame editor works on its own frame, so cancelling it leaves the style untouched.
        editor->Frame()->Assign(style->Frame());
        if (editor->ShowModal() == mrOk) style->SetFrame(editor->Frame());
        break;
    }
    default:
        return;
    }
    PaintBox->Invalidate();
}

void TvrStyleEditorForm::LoadFromFile(const String& fileName) {
    // The file is read into a separate set, and FStyles is replaced only after the whole read has
    // succeeded. An exception at any step, including a root element not named "style" (in any
    // letter case), shows its message and returns before that.
    TvrStyles loaded(nullptr);
    try {
        TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
        TvrXMLDocument document;
        document.LoadFromStream(stream);
        if (!SameText(document.Root()->Name, "style")) throw TvrInvalidXMLException();
        loaded.LoadFromXMLItem(*document.Root(), document.LegacyFormat);
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
        return;
    }
    FStyles->Assign(&loaded);
    // Assign replaces the styles the nodes point to, so the tree is rebuilt and the first style
    // selected.
    FillList(0);
}

void TvrStyleEditorForm::LoadStyles() {
    OpenDialog->SetFilter(GetResources().GetString("dsStyleFile") + " (*.ds3)|*.ds3");
    if (DesignerComponent) OpenDialog->SetInitialDir(DesignerComponent->OpenDir);
    if (!OpenDialog->Execute()) return;
    LoadFromFile(OpenDialog->FileName());
}

void TvrStyleEditorForm::SaveStyles() {
    SaveDialog->SetFilter(GetResources().GetString("dsStyleFile") + " (*.ds3)|*.ds3");
    if (DesignerComponent) SaveDialog->SetInitialDir(DesignerComponent->SaveDir);
    if (!SaveDialog->Execute()) return;
    // The extension is forced whatever was typed: "house.txt" is saved as "house.ds3".
    FStyles->SaveToFile(ChangeFileExt(SaveDialog->FileName(), ".ds3"));
}

void TvrStyleEditorForm::DoShow() {
    // Each showing starts afresh from the report, so styles put into the working copy before the
    // form is shown are overwritten when there is a report.
    if (FReport) FStyles->Assign(FReport->Styles());
    FillList(0);
    TForm::DoShow();
}

void TvrStyleEditorForm::DoHide() {
    if (ModalResult() == mrOk && FReport) FReport->Styles()->Assign(FStyles.get());
    TForm::DoHide();
}

void TvrStyleEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    // While a name is being edited the keys belong to the edit box: Esc there must end the
    // renaming, not close the whole dialog and lose the other changes.
    if (StylesTV->IsEditing()) return;
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    } else if (Key == VK_F2) {
        EditStyle();
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        SetModalResult(mrCancel);
        Key = 0;
    }
}

bool vrEditStyles(TComponent* designer) {
    const std::unique_ptr<TvrStyleEditorForm> form(new TvrStyleEditorForm(designer));
    // DoHide has already written the styles back when ShowModal returns, so the form can be
    // destroyed here.
    return form->ShowModal() == mrOk;
}
