// TvrDesignerForm: the object palette, the band menu and the insertion of objects and bands.
#include "report/designer/vrDesgnForm.h"

#include "classes/ClassRegistry.h"
#include "gui/ImgList.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/vrClassBand.h"
#include "report/vrClassBase.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrClassSubreport.h"
#include "report/vrDMPClass.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "report/vrResPictures.h"

#include <cmath>

namespace {
// Fixed palette buttons carry this tag.
constexpr int vrFixedButtonTag = 1000;

// A palette button's hint and a category menu's caption: the resource text of the row's hint key,
// or the display name of the row's class.
String PaletteHint(const TvrObjectItem* row) {
    if (!row->ButtonHint.empty()) return GetResources().GetString(row->ButtonHint);
    if (!row->ClassRef) return String();
    // The description is asked of an instance, so one is made without an owner and freed on
    // return. A class that is no TvrComponent gives an empty hint.
    std::unique_ptr<TComponent> temp(row->ClassRef->CreateComponent(nullptr));
    auto* o = dynamic_cast<TvrComponent*>(temp.get());
    return o ? GetResources().GetString(o->GetDescription()) : String();
}

} // namespace

// Each band item carries its kind as tag and hands the same number to InsertBand. The entries of
// FLocalTexts pair an item with a caption id and a hint id, where 0 stands for none; captions are
// not set here.
void TvrDesignerForm::CreatePalette() {
    BandsPopup = new TPopupMenu(this);
    BandsPopup->SetName("BandsPopup");
    BandsPopup->SetImages(GetResources().GetDesignerImages());
    // A category's menu shows each object's picture (the four lines of 绘制 share one name).
    ObjectsPopup = new TPopupMenu(this);
    ObjectsPopup->SetName("ObjectsPopup");
    ObjectsPopup->SetImages(GetResources().GetObjectImages());
    // The position in this list is the band kind: it becomes the tag, the index into vrBandKinds
    // and the offset of the caption id, so the order must match vrBandKinds. Position 6,
    // MasterDataMI, gets caption id 2435.
    static const char* const names[18] = {"ReportTitleMI", "ReportSummaryMI", "PageHeaderMI",  "PageFooterMI",
                                          "HeaderMI",      "FooterMI",        "MasterDataMI",  "DetailDataMI",
                                          "SubdetailDataMI", "Data4levelMI",  "Data5levelMI",  "Data6levelMI",
                                          "GroupHeaderMI", "GroupFooterMI",   "ChildMI",       "ColumnHeaderMI",
                                          "ColumnFooterMI", "OverlayMI"};
    // The data bands show the data band's picture.
    auto isDataBand = [](int kind) { return kind >= 6 && kind <= 11; };
    for (int i = 0; i < 18; ++i) {
        auto* mi = new TMenuItem(this);
        mi->SetName(names[i]);
        mi->SetTag(i);
        if (isDataBand(i)) mi->SetImageIndex(vrDataBandImage);
        mi->OnClick = [this, i](TObject*) { InsertBand(i); };
        BandsPopup->Items()->Add(mi);
        FLocalTexts.push_back({mi, 2429 + i, 0});
    }
    // The submenu is added after the 18 plain kinds, so that the item at index n stays kind n;
    // BandsPopupPopup finds its items that way.
    auto* vertical = new TMenuItem(this);
    vertical->SetName("VerticalbandsMI");
    BandsPopup->Items()->Add(vertical);
    FLocalTexts.push_back({vertical, 2447, 0});
    // A vertical band's tag is its kind plus 100: 106 is kind 6, the same as MasterDataMI. The two
    // lists run in parallel.
    static const int tags[8] = {104, 105, 106, 107, 108, 112, 113, 114};
    static const char* const vnames[8] = {"HeaderMI1",        "FooterMI1",      "MasterDataMI1",  "DetailDataMI1",
                                          "SubdetailDataMI1", "GroupHeaderMI1", "GroupFooterMI1", "ChildMI1"};
    for (int i = 0; i < 8; ++i) {
        auto* mi = new TMenuItem(this);
        mi->SetName(vnames[i]);
        mi->SetTag(tags[i]);
        if (isDataBand(tags[i] % 100)) mi->SetImageIndex(vrDataBandImage);
        const int tag = tags[i];
        mi->OnClick = [this, tag](TObject*) { InsertBand(tag); };
        vertical->Add(mi);
        FLocalTexts.push_back({mi, 2448 + i, 0});
    }
    BandsPopup->OnPopup = [this](TObject*) { BandsPopupPopup(); };
    BuildObjectPalette();
}

// Fills the toolbar with the fixed tools first, then one button per object or category. The tag of
// an object or category button is its row in the registry, by which UpdatePalette and
// ObjectsButtonClick find it again, so rows must keep their index once the palette is built.
void TvrDesignerForm::BuildObjectPalette() {
    TvrObjectCollection* reg = ReportObjectRegistry();
    // Grouped check buttons release each other, so pressing a tool lets go of an armed object and
    // the other way round.
    auto newButton = [this](const String& name, int image, int tag) {
        auto* b = new TToolButton(this);
        if (!name.empty()) b->SetName(name);
        b->SetStyle(tbsCheck);
        b->SetGrouped(true);
        b->SetWrap(true);
        b->SetImageIndex(image);
        b->SetTag(tag);
        b->SetShowHint(true);
        b->SetParent(ObjectsTB1);
        return b;
    };
    // The table holds the addresses of the form's own button fields, so the loop below both
    // creates the buttons and fills the fields that SelectToolClick reads.
    struct TFixed {
        TToolButton** Button;
        const char* Name;
        int Image, Hint;
    } fixed[] = {{&SelectToolB, "SelectToolB", 0, 2372}, {&HandToolB, "HandToolB", 27, 2373},
                 {&ZoomToolB, "ZoomToolB", 28, 2374},     {&TextToolB, "TextToolB", 29, 2375},
                 {&FormatToolB, "FormatToolB", 30, 2376}, {&ObjectBandB, "ObjectBandB", 1, 2377}};
    for (TFixed& f : fixed) {
        *f.Button = newButton(f.Name, f.Image, vrFixedButtonTag);
        FLocalTexts.push_back({*f.Button, 0, f.Hint});
    }
    SelectToolB->SetDown(true);
    // One handler serves the five tools, as it looks at which button is down and needs no
    // argument.
    for (TToolButton* b : {SelectToolB, HandToolB, ZoomToolB, TextToolB, FormatToolB})
        b->OnClick = [this](TObject*) { SelectToolClick(); };
    // The band button is one of the group, so that it lets go of an object armed before; when its
    // menu closes without a band chosen the select tool is down again.
    ObjectBandB->OnClick = [this](TObject*) {
        // The menu opens at the button's upper right corner. InsertBand puts the select tool down
        // itself, so a band button still down after Popup means that no band has been inserted.
        const TPoint p = ObjectBandB->ClientToScreen(TPoint(ObjectBandB->Width(), 0));
        BandsPopupPopup();
        BandsPopup->Popup(p.X, p.Y);
        if (ObjectBandB->Down()) {
            SelectToolB->SetDown(true);
            SelectToolClick();
        }
    };
    // Objects without a category in registry order, then the categories with members.
    for (int i = 0; i < reg->Count(); ++i) {
        TvrObjectItem* row = reg->Items(i);
        if (!row->ClassRef || !row->CategoryName.empty()) continue;
        TToolButton* b = newButton(String(), row->ButtonImageIndex, i);
        b->SetHint(PaletteHint(row));
        b->OnClick = [this, i](TObject*) { ObjectsButtonClick(i); };
        PaletteButtons.push_back(b);
    }
    for (int i = 0; i < reg->Count(); ++i) {
        TvrObjectItem* row = reg->Items(i);
        // A row without a class is a category heading. It gets a button only if some row with a
        // class names the same category, so an empty category leaves no dead button.
        if (row->ClassRef) continue;
        bool used = false;
        for (int j = 0; j < reg->Count() && !used; ++j)
            used = reg->Items(j)->ClassRef && reg->Items(j)->CategoryName == row->CategoryName;
        if (!used) continue;
        TToolButton* b = newButton(String(), row->ButtonImageIndex, i);
        b->SetHint(PaletteHint(row));
        b->OnClick = [this, i](TObject*) { ObjectsButtonClick(i); };
        PaletteButtons.push_back(b);
    }
    // One button per row, top to bottom.
    ObjectsTB1->ArrangeButtons();
}

// Shows the buttons that fit the current page. The select tool is put down first, since the button
// that was down may be hidden here; SelectToolB itself is not touched by the loops and stays
// available without a page.
void TvrDesignerForm::UpdatePalette() {
    SelectToolB->SetDown(true);
    SelectToolClick();
    TvrPage* p = Page();
    TvrObjectCollection* reg = ReportObjectRegistry();
    // A category heading is judged by the flags of the first class registered in its category.
    auto flagsOf = [reg](int row) -> Byte {
        TvrObjectItem* item = reg->Items(row);
        if (item->ClassRef) return item->CategoryFlags;
        for (int j = 0; j < reg->Count(); ++j)
            if (reg->Items(j)->ClassRef && reg->Items(j)->CategoryName == item->CategoryName)
                return reg->Items(j)->CategoryFlags;
        return 0;
    };
    // The flags are bits for the page kinds: 1 data page, 2 report page, 4 dialog page, 8
    // TvrDMPPage. Flags of 6 show an object on report and dialog pages. TvrDMPPage is tested
    // before TvrReportPage, so a page that is both goes by bit 8. The fixed tools appear on these
    // two kinds alone.
    auto visible = [&](bool fixedButton, Byte flags) {
        if (!p) return false;
        if (dynamic_cast<TvrDMPPage*>(p)) return fixedButton || (flags & 8);
        if (dynamic_cast<TvrReportPage*>(p)) return fixedButton || (flags & 2);
        if (dynamic_cast<TvrDialogPage*>(p)) return (flags & 4) != 0;
        if (dynamic_cast<TvrDataPage*>(p)) return (flags & 1) != 0;
        return false;
    };
    for (TToolButton* b : {HandToolB, ZoomToolB, TextToolB, FormatToolB, ObjectBandB})
        b->SetVisible(visible(true, 0));
    for (TToolButton* b : PaletteButtons)
        b->SetVisible(visible(false, flagsOf(b->Tag())));
    // The buttons shown close up, one per row.
    ObjectsTB1->ArrangeButtons();
}

// Passes the pressed tool to the workspace; with none of the four special tools down, an object
// button included, it is the select tool. It also drops a pending insertion, so a caller that arms
// an object must do so afterwards, as ObjectsButtonClick does.
void TvrDesignerForm::SelectToolClick() {
    Byte tool = vtSelect;
    if (HandToolB->Down()) tool = vtHand;
    else if (ZoomToolB->Down()) tool = vtZoom;
    else if (TextToolB->Down()) tool = vtEditText;
    else if (FormatToolB->Down()) tool = vtCopyFormat;
    Workspace->SetTool(tool);
    Workspace->SetInsertion(nullptr, 0, 0, 0);
}

// Sizes are in pixels at 96 to the inch, whatever the units: 37.7953 is one centimetre, so ruCM
// gives 2.5 cm by 0.5 cm, about 94.5 by 18.9, and ruInches gives 96 by 19.2.
void TvrDesignerForm::DefaultObjectSize(Extended& W, Extended& H) const {
    switch (Units()) {
    case ruCM: W = 2.5 * 37.7953, H = 0.5 * 37.7953; break;
    case ruInches: W = 96, H = 0.2 * 96; break;
    case ruPixels: W = 80, H = 16; break;
    case ruChars: W = 96, H = 17; break;
    }
}

// In the same pixels: ruCM gives 6 mm, about 22.7, and ruInches 0.3 inch, 28.8. InsertBand uses
// the value as the width of a vertical band.
Extended TvrDesignerForm::DefaultBandHeight() const {
    switch (Units()) {
    case ruCM: return 6 * 3.77953;
    case ruInches: return 3 * 9.6;
    case ruPixels: return 20;
    case ruChars: return 17;
    }
    return 20;
}

// Serves two kinds of rows. A row with a class arms the workspace with that class; a category row
// opens a menu whose items call this method again with the row of the chosen class.
void TvrDesignerForm::ObjectsButtonClick(int RowIndex) {
    SelectToolClick();
    TvrPage* p = Page();
    if (!p) return;
    TvrObjectItem* row = ReportObjectRegistry()->Items(RowIndex);
    if (row->ClassRef) {
        Extended w = 0, h = 0;
        {
            // The class's own starting size is read from a temporary instance. The default size
            // steps in only when both sides are zero, so a class that sets just one side keeps it.
            std::unique_ptr<TComponent> temp(row->ClassRef->CreateComponent(nullptr));
            if (auto* o = dynamic_cast<TvrComponent*>(temp.get())) w = o->Width(), h = o->Height();
        }
        if (w == 0 && h == 0) DefaultObjectSize(w, h);
        Workspace->SetInsertion(row->ClassRef, w, h, row->GroupIndex);
        return;
    }
    // The menu is shared by the categories, so it is emptied and filled again for the pressed one.
    ObjectsPopup->Items()->Clear();
    TvrObjectCollection* reg = ReportObjectRegistry();
    for (int j = 0; j < reg->Count(); ++j) {
        TvrObjectItem* item = reg->Items(j);
        if (!item->ClassRef || item->CategoryName != row->CategoryName) continue;
        auto* mi = new TMenuItem(this);
        mi->SetImageIndex(item->ButtonImageIndex);
        mi->SetCaption(PaletteHint(item));
        mi->SetTag(j);
        mi->OnClick = [this, j](TObject*) { ObjectsButtonClick(j); };
        ObjectsPopup->Items()->Add(mi);
    }
    for (TToolButton* b : PaletteButtons)
        if (b->Tag() == RowIndex) {
            const TPoint pt = b->ClientToScreen(TPoint(b->Width(), 0));
            ObjectsPopup->Popup(pt.X, pt.Y);
        }
}

// Turns the insertion finished in the workspace into an object on the page. The insertion is
// copied first, because the SetInsertion calls below overwrite the workspace's own record while
// its class and flags are still needed.
void TvrDesignerForm::ObjectInserted() {
    const TvrInsertion ins = Workspace->Insertion;
    if (!IsAllowed(drDontInsertObject) || ins.Top < 0) {
        Workspace->SetInsertion(nullptr, 0, 0, 0);
        SelectToolB->SetDown(true);
        return;
    }
    // Only a size of zero in both directions creates nothing; one zero side passes, as a level
    // line has no height.
    if (!ins.ObjectClass || (ins.Width == 0 && ins.Height == 0)) return;
    TvrPage* p = Page();
    TvrComponent* o = TvrComponent::DesignCreate(ins.ObjectClass, p, ins.Flags);
    if (!o) return;
    o->InDesigner = true;
    o->SetBounds(ins.Left, ins.Top, ins.Width, ins.Height);
    o->CreateUniqueName();
    // A line leaves its class armed with an empty size, so several can be drawn in a row. Other
    // objects disarm the workspace and return to the select tool, unless the text tool is down.
    if (dynamic_cast<TvrCustomLineView*>(o)) {
        Workspace->SetInsertion(ins.ObjectClass, 0, 0, ins.Flags);
    } else {
        Workspace->SetInsertion(nullptr, 0, 0, 0);
        if (!TextToolB->Down()) SelectToolB->SetDown(true);
    }
    if (auto* m = dynamic_cast<TvrCustomMemoView*>(o)) {
        SampleFormat()->ApplyTo(m);
        if (dynamic_cast<TvrDataPage*>(p)) m->Wysiwyg = false;
    }
    // The first container that encloses the whole object, touching edges included, is asked to
    // take it. If it declines, no further container is tried and the object joins DesignerObjects
    // like one outside.
    bool contained = false;
    for (TvrComponent* c : DesignerObjects) {
        if (c == o || !c->Flags.Contains(ofContainer)) continue;
        if (c->AbsLeft() <= o->AbsLeft() && c->AbsTop() <= o->AbsTop() &&
            c->AbsLeft() + c->Width() >= o->AbsLeft() + o->Width() &&
            c->AbsTop() + c->Height() >= o->AbsTop() + o->Height()) {
            contained = c->ContainerAdd(o);
            break;
        }
    }
    if (!contained) DesignerObjects.push_back(o);
    DesignerSelection = {o};
    if (DesignerComponent && DesignerComponent->OnInsertObject) DesignerComponent->OnInsertObject(o);
    // A subreport needs a page of its own. NewPage hands nothing back here, so the page is taken
    // as the last of the report; this holds as long as NewPage appends.
    if (auto* sub = dynamic_cast<TvrSubreport*>(o)) {
        NewPage();
        sub->SetPage(dynamic_cast<TvrReportPage*>(Report()->GetPage(Report()->GetPagesCount() - 1)));
        ReloadPages(Report()->GetPagesCount() - 1);
        SetModified(true);
    } else {
        SetModified(true);
        SelectionChanged(this);
        // The user's setting opens the new object's editor at once (not for dialog controls).
        if (EditAfterInsert && !dynamic_cast<TvrDialogControl*>(o) && !dynamic_cast<TvrDialogComponent*>(o))
            EditSelectedObject();
    }
    Workspace->BringToFront();
}

// The top for a new band when bands stand freely. Vertical bands are left out, and without a page
// or bands the count starts from 0.
Extended TvrDesignerForm::BottomOfLowestBand() const {
    Extended m = 0;
    if (Page())
        for (TvrComponent* c : Page()->Children())
            if (auto* b = dynamic_cast<TvrBand*>(c); b && !b->Vertical) m = std::max(m, b->Top() + b->Height());
    const Extended y = Workspace->GridY;
    // Room for the caption and 4 pixels is added, then the sum goes to the nearest grid line,
    // which may lie above it: bottom 100, caption 18 and grid 8 make 122, and 122 / 8 = 15.25
    // gives 120. GridY must not be zero.
    const Extended v = std::nearbyint((m + Workspace->BandHeader + 4) / y) * y;
    // Rounding to eight decimals drops the noise that multiplying by a fractional grid leaves.
    return std::nearbyint(v * 1e8) / 1e8;
}

// Greys out the bands a page takes only once when it already has them: title, summary, page header
// and footer, column header and footer. All items are enabled first, because the state is left
// over from the last opening, perhaps on another page.
void TvrDesignerForm::BandsPopupPopup() {
    TvrPage* p = Page();
    for (int i = 0; i < BandsPopup->Items()->Count(); ++i)
        BandsPopup->Items()->Items(i)->SetEnabled(true);
    if (!p) return;
    for (int kind : {0, 1, 2, 3, 15, 16}) {
        bool has = false;
        // The exact class name is compared, so a band of a derived class does not count.
        for (TvrComponent* c : p->Children())
            if (c->ClassInfo()->Name() == vrBandKinds[kind]) has = true;
        BandsPopup->Items()->Items(kind)->SetEnabled(!has);
    }
}

// The tag is a kind from 0 to 17, with 100 added for a vertical band: 112 is kind 12 set upright.
// Without a page or a registered class nothing happens.
void TvrDesignerForm::InsertBand(int Tag) {
    TvrPage* p = Page();
    if (!p) return;
    const meta::TClassInfo* cls = GetClass(vrBandKinds[Tag % 100]);
    if (!cls) return;
    auto* band = dynamic_cast<TvrBand*>(cls->CreateComponent(p));
    if (!band) return;
    band->InDesigner = true;
    band->CreateUniqueName();
    const Extended h = DefaultBandHeight();
    if (Tag >= 100) {
        band->Vertical = true;
        band->SetLeft(h);
        band->SetWidth(h);
    } else {
        // With free bands the new one goes below the lowest; otherwise a top of 10000 puts it
        // after bands that stand higher.
        band->SetTop(Workspace->FreeBands ? BottomOfLowestBand() : 10000);
        band->SetHeight(h);
    }
    DesignerObjects.push_back(band);
    // The new band is left as the sole selection, and AddChildBand fetches it from there.
    DesignerSelection = {band};
    SetModified(true);
    SelectionChanged(this);
    SelectToolB->SetDown(true);
    SelectToolClick();
    if (EditAfterInsert) EditSelectedObject();
}

void TvrDesignerForm::BuildWizardButtons() {
    TvrWizardCollection* reg = WizardRegistry();
    TImageList* images = GetResources().GetDesignerImages();
    for (int i = 0; i < reg->Count(); ++i) {
        TvrWizardItem* row = reg->Items(i);
        if (!row->IsToolsWizard || !row->ClassRef) continue;
        // The picture joins the shared image list once. Its index is written back to the registry
        // row, so a later call finds it and adds no second copy.
        if (row->ButtonBitmap && row->ButtonImageIndex == -1 && images) {
            row->ButtonImageIndex = images->Add(row->ButtonBitmap, nullptr);
        }
        auto* b = new TToolButton(this);
        b->SetParent(ExtraToolsTB);
        b->SetTag(i);
        b->SetImageIndex(row->ButtonImageIndex);
        b->SetHint(TvrCustomWizard::ClassDescription(*row->ClassRef));
        b->SetShowHint(true);
        const meta::TClassInfo* wizardClass = row->ClassRef;
        // A fresh wizard is made for each click and freed when it ends; the report counts as
        // changed only if Execute says so.
        b->OnClick = [this, wizardClass](TObject*) {
            std::unique_ptr<TComponent> made(wizardClass->CreateComponent(this));
            auto* wizard = dynamic_cast<TvrCustomWizard*>(made.get());
            if (wizard && wizard->Execute()) SetModified(true);
        };
    }
    ExtraToolsTB->ArrangeButtons();
}
