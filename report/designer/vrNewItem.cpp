// The New Items dialog.
#include "report/designer/vrNewItem.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrClassReport.h"
#include "report/vrClassDesigner.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <cstdint>
#include <exception>

namespace {

// The picture of template files in the wizard images.
constexpr int TemplateImage = 5;

// The owner frees the control, while the parent shows it and sets the origin of its coordinates.
// The two differ for InheritCB, which the form owns but the panel shows.
template <class T> T* NewItemControl(TWinControl* parent, TComponent* owner, int l, int t, int w, int h) {
    auto* c = new T(owner);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

} // namespace

ORV_META_IMPL(TvrNewItemForm)
void TvrNewItemForm::DeclareMeta(meta::Class<TvrNewItemForm>&) {}

TvrNewItemForm::TvrNewItemForm(TvrDesignerForm* Designer)
    : TForm(Designer), FDesigner(Designer), FTemplates(std::make_unique<TStringList>()) {
    SetName("vrNewItemForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(392);
    SetClientHeight(300);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    // Lets the form's KeyDown see F1 before the focused list or button does.
    SetKeyPreview(true);

    Pages = NewItemControl<TPageControl>(this, this, 8, 8, 376, 252);
    ItemsTab = new TTabSheet(this);
    ItemsTab->SetPageControl(Pages);
    TemplateTab = new TTabSheet(this);
    TemplateTab->SetPageControl(Pages);
    TImageList* images = GetResources().GetWizardImages();
    auto listView = [&](TTabSheet* tab) {
        auto* lv = new TListView(this);
        lv->SetParent(tab);
        lv->SetAlign(alClient);
        lv->SetViewStyle(vsIcon);
        lv->SetReadOnly(true);
        lv->SetSmallImages(images);
        // A double click on empty space selects nothing and leaves the dialog open. On an item it
        // just closes with OK; the work itself is done by CarryOut.
        lv->OnDblClick = [this, lv](TObject*) {
            if (lv->Selected()) SetModalResult(mrOk);
        };
        return lv;
    };
    ItemsLV = listView(ItemsTab);
    auto* templatePanel = NewItemControl<TPanel>(TemplateTab, this, 0, 0, 368, 26);
    // The panel takes a strip at the bottom, and the list made after it with alClient fills the
    // rest of the tab.
    templatePanel->SetAlign(alBottom);
    templatePanel->SetBevelOuter(bvNone);
    InheritCB = NewItemControl<TCheckBox>(templatePanel, this, 6, 5, 300, 17);
    TemplateLV = listView(TemplateTab);
    Pages->SetActivePage(ItemsTab);

    OkB = NewItemControl<TButton>(this, this, 228, 268, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = NewItemControl<TButton>(this, this, 309, 268, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    SetCaption(GetResourceStringById(5300));
    ItemsTab->SetCaption(GetResourceStringById(5301));
    TemplateTab->SetCaption(GetResourceStringById(5302));
    InheritCB->SetCaption(GetResourceStringById(5303));
    OkB->SetCaption(GetResourceStringById(1));
    CancelB->SetCaption(GetResourceStringById(2));
    // Comes last, when the controls have their places and captions.
    vrMirrorForReadingOrder(this);
}

TvrNewItemForm::~TvrNewItemForm() = default;

void TvrNewItemForm::DoShow() {
    TForm::DoShow();
    FillItems();
    FillTemplates();
}

void TvrNewItemForm::FillItems() {
    ItemsLV->ClearItems();
    TImageList* images = GetResources().GetWizardImages();
    TvrWizardCollection* wizards = WizardRegistry();
    for (int i = 0; i < wizards->Count(); ++i) {
        TvrWizardItem* entry = wizards->Items(i);
        // An index of -1 marks a bitmap that is not yet in the image list. The index is kept in
        // the registry's entry, so opening the dialog again does not add the picture twice. With 6
        // images present and one added, it becomes 6.
        if (entry->ButtonBitmap && entry->ButtonImageIndex == -1) {
            SplitBitmapIntoImageLists(entry->ButtonBitmap, 32, 32, images, nullptr);
            entry->ButtonImageIndex = images->Count() - 1;
        }
        TListItem* item = ItemsLV->AddItem();
        item->SetCaption(entry->ClassRef ? TvrCustomWizard::ClassDescription(*entry->ClassRef) : String());
        // A plain pointer to the registry's entry, which RunWizard reads back; the list item does
        // not own it.
        item->SetData(entry);
        item->SetImageIndex(entry->ButtonImageIndex);
    }
}

void TvrNewItemForm::FillTemplates() {
    TemplateLV->ClearItems();
    FTemplates->Clear();
    FTemplates->SetCaseSensitive(false);
    TStringList found;
    FDesigner->GetTemplateList(&found);
    FTemplates->Assign(found);
    // Sorting has to come before the items are added, because their Data holds positions in this
    // list.
    FTemplates->Sort();
    for (int i = 0; i < FTemplates->Count(); ++i) {
        TListItem* item = TemplateLV->AddItem();
        item->SetCaption(ExtractFileName(FTemplates->Strings(i)));
        // The caption holds just the file name, so the full path is found through this index.
        // Index 0 is stored as a null pointer, which means that a null Data here is a valid first
        // template.
        item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
        item->SetImageIndex(TemplateImage);
    }
}

void TvrNewItemForm::CarryOut() {
    // The visible tab decides. A selection left on the other tab is ignored.
    if (Pages->ActivePage() == ItemsTab) {
        if (TListItem* item = ItemsLV->Selected()) RunWizard(item->Index());
    } else if (Pages->ActivePage() == TemplateTab) {
        if (TListItem* item = TemplateLV->Selected()) {
            const auto index = static_cast<int>(reinterpret_cast<std::intptr_t>(item->Data()));
            LoadTemplate(FTemplates->Strings(index));
        }
    }
}

void TvrNewItemForm::RunWizard(int Index) {
    auto* entry = static_cast<TvrWizardItem*>(ItemsLV->Items(Index)->Data());
    if (!entry || !entry->ClassRef) return;
    // The wizard lives for this call: the unique_ptr deletes it on return or on an exception,
    // though the designer is passed as its owner. A class that is not a TvrCustomWizard is created
    // and dropped without being run.
    std::unique_ptr<TComponent> made(entry->ClassRef->CreateComponent(FDesigner));
    auto* wizard = dynamic_cast<TvrCustomWizard*>(made.get());
    if (wizard && wizard->Execute()) FDesigner->SetModified(true);
}

String TvrNewItemForm::ParentReportName(const String& Path, const String& Folder) {
    const String full = ExpandFileName(Path);
    const String base = IncludeTrailingPathDelimiter(ExpandFileName(Folder));
    // For the folder /rep, /rep/a/b.fr3 becomes a/b.fr3. The trailing delimiter keeps /rep2/b.fr3
    // from matching, and the size test keeps the result from being empty.
    if (full.size() > base.size() && StartsStr(base, full)) return full.substr(base.size());
    return full;
}

void TvrNewItemForm::LoadTemplate(const String& Path) {
    TvrReport* r = FDesigner->Report();
    FDesigner->LockDesigner();
    // The exception is held back so that ReloadReport runs after a failed load too; it is raised
    // again at the end.
    std::exception_ptr failure;
    try {
        r->Clear();
        r->ErrorList()->Clear();
        // A relative parent is looked for beside the report's own file first: the new report has none.
        r->LayoutFileName.clear();
        const bool byEvent = static_cast<bool>(r->OnLoadTemplate);
        // A damaged file the report tells about itself, as its silent mode says; a missing one
        // it would take silently.
        if (!byEvent && !FileExists(Path))
            throw Exception(GetResources().GetString("dsCantLoad") + " " + Path);
        // Inheriting is tested first and so wins over the event: with the box checked,
        // OnLoadTemplate is not called from here.
        if (InheritCB->Checked())
            r->SetParentReport(ParentReportName(Path, r->GetApplicationFolder()));
        else if (byEvent)
            r->OnLoadTemplate(r, Path);
        else
            r->LoadFromFile(Path, false);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared again after the load, so the new report does not keep the template's file name as
    // its own.
    r->LayoutFileName.clear();
    FDesigner->ReloadReport();
    if (failure) std::rethrow_exception(failure);
}

void TvrNewItemForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}
