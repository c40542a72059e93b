// The standard report wizards and the wizard window's steps.
#include "report/designer/vrStdWizard.h"

#include "classes/MetaBuilder.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrClassBase.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassMemo.h"
#include "report/vrClassOptions.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrDMPClass.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "report/vrResPictures.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <utility>

// --- the wizards -----------------------------------------------------------------------------------

ORV_META_IMPL(TvrStdWizard)
void TvrStdWizard::DeclareMeta(meta::Class<TvrStdWizard>&) {}
ORV_META_IMPL(TvrStdEmptyWizard)
void TvrStdEmptyWizard::DeclareMeta(meta::Class<TvrStdEmptyWizard>&) {}
ORV_META_IMPL(TvrDotMatrixWizard)
void TvrDotMatrixWizard::DeclareMeta(meta::Class<TvrDotMatrixWizard>&) {}
ORV_META_IMPL(TvrDMPEmptyWizard)
void TvrDMPEmptyWizard::DeclareMeta(meta::Class<TvrDMPEmptyWizard>&) {}

namespace {

// The wizard window on the wizard's report; false (and the report as it was) unless Finish.
bool RunWizardWindow(TvrCustomWizard* Wizard, bool DotMatrix) {
    // The pointer frees the window on every way out, although the window also has the wizard's
    // owner as its owner.
    std::unique_ptr<TvrStdWizardForm> form(new TvrStdWizardForm(Wizard->Owner()));
    form->Designer = Wizard->Designer();
    form->Report = Wizard->Report();
    form->DotMatrix = DotMatrix;
    bool ok = false;
    try {
        ok = form->ShowModal() == mrOk;
    } catch (...) {
        // A failure while the window showed (the report may be reset already) gives it back too.
        form->RestoreReport();
        throw;
    }
    // Any result but mrOk counts as giving up. RestoreReport does nothing when the window never
    // got as far as taking its snapshot.
    if (!ok) form->RestoreReport();
    return ok;
}

// An empty report of the two pages "Data" and "Page1".
bool MakeEmptyReport(TvrCustomWizard* Wizard, bool DotMatrix) {
    TvrCustomDesigner* designer = Wizard->Designer();
    TvrReport* report = Wizard->Report();
    // Checked before the lock, so a wizard without a designer or a report changes nothing.
    if (!designer || !report) return false;
    designer->LockDesigner();
    // The guard is made right after the lock, so the designer is reloaded on every way out, also
    // when building the pages throws.
    TScopeExit reload([designer] { designer->ReloadReport(); });
    report->Clear();
    report->LayoutFileName.clear();
    // The flag and the class of the page made below both follow DotMatrix and have to agree.
    report->DotMatrixReport = DotMatrix;
    // Both pages get the report as their owner, so they are not deleted here.
    auto* data = new TvrDataPage(report);
    data->SetName("Data");
    TvrReportPage* page = DotMatrix ? new TvrDMPPage(report) : new TvrReportPage(report);
    page->SetName("Page1");
    page->SetDefaults();
    return true;
}

} // namespace

String TvrStdWizard::GetDescription() const {
    return GetResources().GetString("wzStd");
}

// The four wizards differ in two choices: with the window or straight to an empty report, and
// ordinary or dot matrix pages. The shared work is in RunWizardWindow and MakeEmptyReport, which
// take the second choice as a parameter.
bool TvrStdWizard::Execute() {
    return RunWizardWindow(this, false);
}

String TvrStdEmptyWizard::GetDescription() const {
    return GetResources().GetString("wzStdEmpty");
}

// Clears the report at once, with no window and no snapshot, so RestoreReport has no part in this
// and the old report cannot be had back from here.
bool TvrStdEmptyWizard::Execute() {
    MakeEmptyReport(this, false);
    return true;
}

String TvrDotMatrixWizard::GetDescription() const {
    return GetResources().GetString("wzDMP");
}

bool TvrDotMatrixWizard::Execute() {
    return RunWizardWindow(this, true);
}

String TvrDMPEmptyWizard::GetDescription() const {
    return GetResources().GetString("wzDMPEmpty");
}

bool TvrDMPEmptyWizard::Execute() {
    MakeEmptyReport(this, true);
    return true;
}

void vrRegisterStdWizards() {
    TvrWizardCollection* r = WizardRegistry();
    // Made after the registry, so it goes first when the program ends and takes the four out.
    static const struct TUnregisterAtEnd {
        ~TUnregisterAtEnd() { vrUnregisterStdWizards(); }
    } unregisterAtEnd;
    r->Register(&TvrStdWizard::StaticClassInfo(), 1);
    r->Register(&TvrStdEmptyWizard::StaticClassInfo(), 0);
    r->Register(&TvrDotMatrixWizard::StaticClassInfo(), 1);
    r->Register(&TvrDMPEmptyWizard::StaticClassInfo(), 0);
}

// Also runs by itself at program end once vrRegisterStdWizards was called. After an explicit call
// it therefore runs a second time, and Unregister has to accept classes that are already gone.
void vrUnregisterStdWizards() {
    TvrWizardCollection* r = WizardRegistry();
    r->Unregister(&TvrStdWizard::StaticClassInfo());
    r->Unregister(&TvrStdEmptyWizard::StaticClassInfo());
    r->Unregister(&TvrDotMatrixWizard::StaticClassInfo());
    r->Unregister(&TvrDMPEmptyWizard::StaticClassInfo());
}

// --- the window -------------------------------------------------------------------------------------

namespace {

// The owner frees the control and the parent shows it. The window is the owner throughout, while
// the parent may be a tab sheet or a group box, whose corner the position is measured from.
template <class T> T* MakeWizardControl(TWinControl* parent, TComponent* owner, int l, int t, int w, int h) {
    auto* c = new T(owner);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

// A sheet of paper, upright or turned, with a few lines of text on it.
void DrawWizardSheet(TImage* image, bool landscape) {
    TCanvas* c = image->Canvas();
    const int w = image->Width(), h = image->Height();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, w, h));
    // In the 52 by 52 images an upright sheet covers 10 to 42 across and 4 to 48 down; a turned
    // one covers 4 to 48 across and 10 to 42 down.
    const int pw = landscape ? 44 : 32, ph = landscape ? 32 : 44;
    const int x = (w - pw) / 2, y = (h - ph) / 2;
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(x, y, x + pw, y + ph);
    c->Pen()->SetColor(clGray);
    // The text lines are 4 apart and stay clear of the lower edge: the upright sheet, with y = 4,
    // gets nine of them from 10 to 42, the turned one, with y = 10, gets six from 16 to 36.
    for (int line = y + 6; line < y + ph - 4; line += 4) {
        c->MoveTo(x + 4, line);
        c->LineTo(x + pw - 4, line);
    }
}

void LoadSample(TvrReport& report, const char* layout) {
    TMemoryStream stream;
    const String text = layout;
    stream.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
    // Writing leaves the position at the end of the stream, so without this the load would find
    // nothing to read.
    stream.SetPosition(0);
    report.LoadFromStream(stream);
}

void ExchangeItems(TListBox* list, int a, int b) {
    list->Items()->Exchange(a, b);
}

} // namespace

ORV_META_IMPL(TvrStdWizardForm)
void TvrStdWizardForm::DeclareMeta(meta::Class<TvrStdWizardForm>&) {}

// The two sample reports have no owner component; the smart pointers alone free them. They serve
// the previews only and are apart from Report, the one the wizard works on.
TvrStdWizardForm::TvrStdWizardForm(TComponent* AOwner)
    : TForm(AOwner), FStyleSample(std::make_unique<TvrReport>(nullptr)),
      FLayoutSample(std::make_unique<TvrReport>(nullptr)), FStyleSheet(std::make_unique<TvrStyleSheet>()) {
    SetName("vrStdWizardForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(380);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    // Lets the window's KeyDown see F1 and Esc before the focused list or button does.
    SetKeyPreview(true);
    // The controls must exist before Localize, which writes to them without a check, and before
    // the mirroring at the end, which has to find the finished layout.
    CreateControls();
    Localize();

    LoadSample(*FStyleSample, vrWizardStyleSample());
    // A style sheet file in the module's folder takes the place of the built-in one as a whole;
    // the two are not merged.
    const String styleFile = GetModulePath() + "wizstyle.xml";
    if (FileExists(styleFile)) {
        FStyleSheet->LoadFromFile(styleFile);
    } else {
        TMemoryStream stream;
        const String text = vrWizardBuiltInStyleSheet();
        stream.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
        stream.SetPosition(0);
        FStyleSheet->LoadFromStream(stream);
    }
    vrMirrorForReadingOrder(this);
}

TvrStdWizardForm::~TvrStdWizardForm() = default;

void TvrStdWizardForm::CreateControls() {
    Pages = MakeWizardControl<TPageControl>(this, this, 4, 4, 552, 336);
    // The window owns the sheets, so one that is taken off the page control later, as Reset does
    // with StyleTab, is still freed with the window. The order of the calls below is the order of
    // the steps that NextPage and PreviousPage walk through.
    auto sheet = [this](const char* name) {
        auto* t = new TTabSheet(this);
        t->SetName(name);
        t->SetPageControl(Pages);
        return t;
    };
    DataTab = sheet("DataTab");
    FieldsTab = sheet("FieldsTab");
    GroupsTab = sheet("GroupsTab");
    LayoutTab = sheet("LayoutTab");
    StyleTab = sheet("StyleTab");
    Pages->SetActivePage(DataTab);
    // Keeps the buttons right when the user goes to a step by clicking its tab instead of using
    // Back and Next.
    Pages->OnChange = [this](TObject*) { UpdateNavigation(); };

    Step1L = MakeWizardControl<TLabel>(DataTab, this, 8, 8, 530, 13);
    DatasetsCB = MakeWizardControl<TComboBox>(DataTab, this, 8, 32, 240, 21);
    DatasetsCB->SetStyle(csDropDownList);
    DatasetsCB->SetDropDownCount(16);
    // Another data set makes all chosen fields and groups void, so everything that depends on it
    // is emptied and filled again.
    DatasetsCB->OnSelect = [this](TObject*) { RefillFields(); };
    NewTableB = MakeWizardControl<TButton>(DataTab, this, 8, 64, 110, 25);
    NewQueryB = MakeWizardControl<TButton>(DataTab, this, 124, 64, 110, 25);
    // The data wizards are named by class name and looked up in the registry at the click, so this
    // code needs no link to their classes.
    NewTableB->OnClick = [this](TObject*) { RunDataWizard("TvrDBTableWizard"); };
    NewQueryB->OnClick = [this](TObject*) { RunDataWizard("TvrDBQueryWizard"); };

    Step2L = MakeWizardControl<TLabel>(FieldsTab, this, 8, 8, 530, 13);
    AvailableFieldsL = MakeWizardControl<TLabel>(FieldsTab, this, 8, 30, 200, 13);
    SelectedFieldsL = MakeWizardControl<TLabel>(FieldsTab, this, 300, 30, 200, 13);
    FieldsLB = MakeWizardControl<TListBox>(FieldsTab, this, 8, 46, 200, 250);
    FieldsLB->SetMultiSelect(true);
    SelectedFieldsLB = MakeWizardControl<TListBox>(FieldsTab, this, 300, 46, 200, 250);
    SelectedFieldsLB->SetMultiSelect(true);
    AddFieldB = MakeWizardControl<TButton>(FieldsTab, this, 214, 60, 76, 25);
    AddAllFieldsB = MakeWizardControl<TButton>(FieldsTab, this, 214, 90, 76, 25);
    RemoveFieldB = MakeWizardControl<TButton>(FieldsTab, this, 214, 130, 76, 25);
    RemoveAllFieldsB = MakeWizardControl<TButton>(FieldsTab, this, 214, 160, 76, 25);
    FieldUpB = MakeWizardControl<TBitBtn>(FieldsTab, this, 506, 100, 28, 25);
    FieldDownB = MakeWizardControl<TBitBtn>(FieldsTab, this, 506, 130, 28, 25);
    FieldsLB->OnDblClick = [this](TObject*) { AddFields(); };
    SelectedFieldsLB->OnDblClick = [this](TObject*) { RemoveFields(); };
    AddFieldB->OnClick = [this](TObject*) { AddFields(); };
    AddAllFieldsB->OnClick = [this](TObject*) { AddAllFields(); };
    RemoveFieldB->OnClick = [this](TObject*) { RemoveFields(); };
    RemoveAllFieldsB->OnClick = [this](TObject*) { RemoveAllFields(); };
    FieldUpB->OnClick = [this](TObject*) { FieldUp(); };
    FieldDownB->OnClick = [this](TObject*) { FieldDown(); };

    Step3L = MakeWizardControl<TLabel>(GroupsTab, this, 8, 8, 530, 13);
    AvailableFieldsL1 = MakeWizardControl<TLabel>(GroupsTab, this, 8, 30, 200, 13);
    GroupsL = MakeWizardControl<TLabel>(GroupsTab, this, 300, 30, 200, 13);
    AvailableFieldsLB = MakeWizardControl<TListBox>(GroupsTab, this, 8, 46, 200, 250);
    GroupsLB = MakeWizardControl<TListBox>(GroupsTab, this, 300, 46, 200, 250);
    AddGroupB = MakeWizardControl<TButton>(GroupsTab, this, 214, 60, 76, 25);
    RemoveGroupB = MakeWizardControl<TButton>(GroupsTab, this, 214, 90, 76, 25);
    GroupUpB = MakeWizardControl<TBitBtn>(GroupsTab, this, 506, 100, 28, 25);
    GroupDownB = MakeWizardControl<TBitBtn>(GroupsTab, this, 506, 130, 28, 25);
    // The arrows of the designer's pictures, with the hints 上移 and 下移.
    for (TBitBtn* b : {FieldUpB, FieldDownB, GroupUpB, GroupDownB}) {
        const bool up = b == FieldUpB || b == GroupUpB;
        vrSetButtonPicture(b, GetResources().GetDesignerImages(), up ? vrMoveUpImage : vrMoveDownImage);
        b->SetShowHint(true);
    }
    // SyncGroups fills this list without picking an item, and AddGroup does nothing while none is
    // picked. Picking the first one here makes the add button work as soon as the step opens.
    GroupsTab->OnShow = [this](TObject*) {
        if (AvailableFieldsLB->Count() > 0) AvailableFieldsLB->SetItemIndex(0);
    };
    AvailableFieldsLB->OnDblClick = [this](TObject*) { AddGroup(); };
    GroupsLB->OnDblClick = [this](TObject*) { RemoveGroup(); };
    AddGroupB->OnClick = [this](TObject*) { AddGroup(); };
    RemoveGroupB->OnClick = [this](TObject*) { RemoveGroup(); };
    GroupUpB->OnClick = [this](TObject*) { GroupUp(); };
    GroupDownB->OnClick = [this](TObject*) { GroupDown(); };

    Step4L = MakeWizardControl<TLabel>(LayoutTab, this, 8, 8, 530, 13);
    OrientationL = MakeWizardControl<TGroupBox>(LayoutTab, this, 8, 28, 150, 110);
    PortraitRB = MakeWizardControl<TRadioButton>(OrientationL, this, 10, 20, 80, 17);
    LandscapeRB = MakeWizardControl<TRadioButton>(OrientationL, this, 10, 44, 80, 17);
    PortraitImg = MakeWizardControl<TImage>(OrientationL, this, 90, 22, 52, 52);
    // Both pictures lie on the same spot. Just one is visible at a time, and OrientationChosen
    // swaps them.
    LandscapeImg = MakeWizardControl<TImage>(OrientationL, this, 90, 22, 52, 52);
    DrawWizardSheet(PortraitImg, false);
    DrawWizardSheet(LandscapeImg, true);
    LandscapeImg->SetVisible(false);
    LayoutL = MakeWizardControl<TGroupBox>(LayoutTab, this, 8, 144, 150, 70);
    TabularRB = MakeWizardControl<TRadioButton>(LayoutL, this, 10, 20, 130, 17);
    ColumnarRB = MakeWizardControl<TRadioButton>(LayoutL, this, 10, 44, 130, 17);
    FitWidthCB = MakeWizardControl<TCheckBox>(LayoutTab, this, 8, 222, 150, 30);
    FitWidthCB->SetWordWrap(true);
    LayoutPB = MakeWizardControl<TPaintBox>(LayoutTab, this, 166, 28, 370, 270);
    LayoutPB->OnPaint = [this](TObject*) { PaintPreview(LayoutPB, FLayoutSample.get()); };
    // The defaults are set before the OnClick handlers are attached, so they cannot start
    // LayoutChosen while the style sheet is not loaded yet. Reset calls LayoutChosen itself later.
    PortraitRB->SetChecked(true);
    TabularRB->SetChecked(true);
    FitWidthCB->SetChecked(true);
    PortraitRB->OnClick = [this](TObject*) { OrientationChosen(); };
    LandscapeRB->OnClick = [this](TObject*) { OrientationChosen(); };
    TabularRB->OnClick = [this](TObject*) { LayoutChosen(); };
    ColumnarRB->OnClick = [this](TObject*) { LayoutChosen(); };

    Step5L = MakeWizardControl<TLabel>(StyleTab, this, 8, 8, 530, 13);
    StyleLB = MakeWizardControl<TListBox>(StyleTab, this, 8, 28, 140, 270);
    StyleLB->OnClick = [this](TObject*) { StyleChosen(); };
    StylePB = MakeWizardControl<TPaintBox>(StyleTab, this, 156, 28, 380, 270);
    StylePB->OnPaint = [this](TObject*) { PaintPreview(StylePB, FStyleSample.get()); };

    BackB = MakeWizardControl<TButton>(this, this, 240, 348, 100, 25);
    NextB = MakeWizardControl<TButton>(this, this, 346, 348, 100, 25);
    FinishB = MakeWizardControl<TButton>(this, this, 456, 348, 100, 25);
    BackB->SetEnabled(false);
    // mrOk is the one result with which RunWizardWindow leaves the report as it stands, so no
    // other button here may carry it.
    FinishB->SetModalResult(mrOk);
    BackB->OnClick = [this](TObject*) { PreviousPage(); };
    NextB->OnClick = [this](TObject*) { NextPage(); };
    FinishB->OnClick = [this](TObject*) { BuildReport(); };
}

void TvrStdWizardForm::Localize() {
    SetCaption(GetResourceStringById(5600));
    // Pairs each control with the number of its caption. The two labels above the lists of
    // available fields share 5618. A new control with a caption needs a row here, or it stays
    // without its text.
    const std::pair<TControl*, int> texts[] = {
        {DataTab, 5601},          {FieldsTab, 5602},        {GroupsTab, 5603},        {LayoutTab, 5604},
        {StyleTab, 5605},         {Step1L, 5606},           {Step2L, 5607},           {Step3L, 5608},
        {Step4L, 5609},           {Step5L, 5610},           {AddFieldB, 5611},        {AddAllFieldsB, 5612},
        {RemoveFieldB, 5613},     {RemoveAllFieldsB, 5614}, {AddGroupB, 5615},        {RemoveGroupB, 5616},
        {SelectedFieldsL, 5617},  {AvailableFieldsL, 5618}, {AvailableFieldsL1, 5618}, {GroupsL, 5619},
        {OrientationL, 5620},     {LayoutL, 5621},          {PortraitRB, 5622},       {LandscapeRB, 5623},
        {TabularRB, 5624},        {ColumnarRB, 5625},       {FitWidthCB, 5626},       {BackB, 5627},
        {NextB, 5628},            {FinishB, 5629},          {NewTableB, 5630},        {NewQueryB, 5631},
    };
    for (const auto& [control, id] : texts)
        control->SetCaption(GetResourceStringById(id));
    // The arrow buttons show pictures and have no caption, so their texts go into the hints that
    // CreateControls switched on.
    for (TControl* b : std::initializer_list<TControl*>{FieldUpB, GroupUpB})
        b->SetHint(GetResourceStringById(5633));
    for (TControl* b : std::initializer_list<TControl*>{FieldDownB, GroupDownB})
        b->SetHint(GetResourceStringById(5634));
}

void TvrStdWizardForm::DoShow() {
    TForm::DoShow();
    // The window may be shown more than once; only the first time may clear the report and take
    // the snapshot. A second Reset would save the already emptied report over the user's own.
    if (!FReset) Reset();
}

// The window has no cancel button: Esc closes it as Cancel, and the report is given back as it was.
void TvrStdWizardForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    // Setting Key to 0 marks the key as used, so it goes no further. F1 works with any shift keys
    // held, Esc only without them. A key that the base class has already set to 0 matches neither
    // branch.
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    } else if (Key == VK_ESCAPE && Shift.Empty()) {
        SetModalResult(mrCancel);
        Key = 0;
    }
}

void TvrStdWizardForm::Reset() {
    FReset = true;
    // Without a report or a designer the window still opens: no snapshot is taken, and the list of
    // data sets stays empty.
    if (Report && Designer) {
        // Kept so that closing without Finish gives the report back.
        FSnapshot = std::make_unique<TMemoryStream>();
        // Has to come before Clear, while there is still something to save. The file name and the
        // modified flag are kept beside the stream, because RestoreReport sets them again by hand
        // after loading.
        Report->SaveToStream(*FSnapshot);
        FSnapshotFileName = Report->LayoutFileName;
        FSnapshotModified = Designer->Modified();

        Designer->LockDesigner();
        Report->Clear();
        auto* data = new TvrDataPage(Report);
        data->SetName("Data");
        TvrReportPage* page = DotMatrix ? new TvrDMPPage(Report) : new TvrReportPage(Report);
        page->SetName("Page1");
        page->SetDefaults();
        // Runs after SetDefaults, so the designer's own defaults for new reports have the last
        // word. Other kinds of designer keep what SetDefaults gave.
        if (auto* form = dynamic_cast<TvrDesignerForm*>(Designer)) form->ApplyNewReportDefaults();
        Designer->ReloadReport();
    }
    // The data wizards are not part of this system: their buttons show only while one is registered.
    auto registered = [](const char* name) {
        TvrWizardCollection* registry = WizardRegistry();
        for (int i = 0; i < registry->Count(); ++i)
            if (registry->Items(i)->ClassRef && registry->Items(i)->ClassRef->Name() == name) return true;
        return false;
    };
    NewTableB->SetVisible(registered("TvrDBTableWizard"));
    NewQueryB->SetVisible(registered("TvrDBQueryWizard"));
    // From here on the steps are filled in the order they depend on each other: data sets, then
    // the fields of the chosen one. The handlers are called directly, so the first state does not
    // depend on events of the controls.
    FillDataSets();
    if (DatasetsCB->Items()->Count() > 0) DatasetsCB->SetItemIndex(0);
    RefillFields();

    TStringList names;
    FStyleSheet->GetList(names);
    StyleLB->Items()->Assign(names);
    if (StyleLB->Count() > 0) {
        StyleLB->SetItemIndex(0);
        StyleChosen();
    }
    LayoutChosen();
    // Dot matrix reports have no style step. The sheet is taken out of the page control, so
    // NextPage cannot reach it; UpdateNavigation then treats LayoutTab as the last step. StyleLB
    // stays valid, as the sheet itself is not freed.
    if (DotMatrix) {
        StyleTab->SetTabVisible(false);
        StyleTab->SetPageControl(nullptr);
        StyleTab->SetParent(nullptr);
    }
    Pages->SetActivePage(DataTab);
    UpdateNavigation();
}

void TvrStdWizardForm::RestoreReport() {
    // The snapshot doubles as the sign that there is something to undo. It is dropped at the end,
    // so a second call returns here.
    if (!FSnapshot || !Report || !Designer) return;
    Designer->LockDesigner();
    {
        TScopeExit reload([this] {
            Designer->ReloadReport();
            // Comes after the reload, so that nothing the reload does to the flag can hide that
            // the report had unsaved changes.
            if (FSnapshotModified) Designer->SetModified(true);
        });
        const bool oldReload = Report->InternalReload;
        Report->InternalReload = true;
        // Guards run in reverse order: InternalReload gets its old value back first, and only then
        // does the outer guard reload the designer. Both also happen when loading throws.
        TScopeExit reloadFlag([this, oldReload] { Report->InternalReload = oldReload; });
        FSnapshot->SetPosition(0);
        Report->LoadFromStream(*FSnapshot);
        // Set after the load, so the saved name stands whatever the load did to it.
        Report->LayoutFileName = FSnapshotFileName;
    }
    FSnapshot.reset();
}

// --- data set step --------------------------------------------------------------------------------

void TvrStdWizardForm::FillDataSets() {
    DatasetsCB->Items()->Clear();
    if (!Report) return;
    TStringList active;
    Report->GetActiveDataSetList(active);
    std::vector<std::pair<String, TvrDataSet*>> sets;
    // Active data sets that are not TvrCustomDBDataSet are left out, so the combo box may be empty
    // although the report has data sets.
    for (int i = 0; i < active.Count(); ++i)
        if (auto* ds = dynamic_cast<TvrCustomDBDataSet*>(active.Objects(i))) sets.emplace_back(ds->UserName(), ds);
    // The comparison ignores case; sets whose names compare equal keep the order in which the
    // report listed them.
    std::stable_sort(sets.begin(), sets.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    for (const auto& [name, ds] : sets)
        DatasetsCB->Items()->AddObject(name, ds);
}

TvrDataSet* TvrStdWizardForm::ChosenDataSet() const {
    const int i = DatasetsCB->ItemIndex();
    // With nothing picked, or an empty list, the index is -1 and the answer is nullptr, on which
    // RefillFields leaves the field lists empty.
    if (i < 0 || i >= DatasetsCB->Items()->Count()) return nullptr;
    return dynamic_cast<TvrDataSet*>(DatasetsCB->Items()->Objects(i));
}

void TvrStdWizardForm::RunDataWizard(const String& WizardClassName) {
    TvrWizardCollection* registry = WizardRegistry();
    for (int i = 0; i < registry->Count(); ++i) {
        const meta::TClassInfo* cls = registry->Items(i)->ClassRef;
        if (!cls || cls->Name() != WizardClassName) continue;
        if (!Report) return;
        // Freed here in every case (a component leaves its owner when it is freed).
        std::unique_ptr<TComponent> made(cls->CreateComponent(Designer));
        auto* wizard = dynamic_cast<TvrCustomWizard*>(made.get());
        // Emptied before the wizard runs, so that whatever the collection holds afterwards was put
        // there during Execute. That is how the new data set is recognised below.
        Report->Datasets()->Clear();
        if (wizard && wizard->Execute()) {
            FillDataSets();
            // Stays -1 when the wizard left no data set. The combo box then shows no choice and
            // RefillFields empties the lists.
            int index = -1;
            if (Report->Datasets()->Count() > 0)
                if (TvrDataSet* first = Report->Datasets()->GetItem(0)->DataSet())
                    index = DatasetsCB->Items()->IndexOf(first->UserName());
            DatasetsCB->SetItemIndex(index);
            RefillFields();
            Report->Datasets()->Clear();
            if (Designer) Designer->ReloadReport();
        }
        return;
    }
}

// --- fields step ------------------------------------------------------------------------------------

void TvrStdWizardForm::RefillFields() {
    // The lists are emptied before the data set is looked at, so no fields of the former one
    // remain when there is none now. SyncGroups passes the emptiness on to the groups step.
    FieldsLB->Clear();
    SelectedFieldsLB->Clear();
    SyncGroups();
    TvrDataSet* ds = ChosenDataSet();
    if (!ds) return;
    TStringList fields;
    ds->GetFieldList(fields);
    FieldsLB->Items()->Assign(fields);
    if (FieldsLB->Count() > 0) {
        FieldsLB->SetItemIndex(0);
        // In a list with multiple selection the focused item and the selected ones are separate.
        // MoveSelected asks for both, so both are set.
        FieldsLB->SetSelected(0, true);
    }
}

void TvrStdWizardForm::MoveSelected(TListBox* From, TListBox* To) {
    if (From->ItemIndex() < 0) return;
    int first = -1;
    // The index moves on only past items that stay, since after a deletion the next item takes the
    // same place. With B and C selected in A, B, C, D, index 1 is deleted twice, and D, now at 1,
    // stays.
    for (int i = 0; i < From->Count();) {
        if (From->Selected(i)) {
            if (first < 0) first = i;
            To->Items()->Add(From->Items()->Strings(i));
            From->Items()->Delete(i);
        } else {
            ++i;
        }
    }
    From->ClearSelection();
    if (first >= 0 && From->Count() > 0) {
        // The item that moved up to the first gap gets selected, so repeated clicks work down the
        // list. If the gap was at the end, the new last item is taken: removing C and D from A, B,
        // C, D gives first = 2, cut to 1, which is B.
        if (first >= From->Count()) first = From->Count() - 1;
        From->SetItemIndex(first);
        From->SetSelected(first, true);
    }
    SyncGroups();
}

void TvrStdWizardForm::AddFields() {
    MoveSelected(FieldsLB, SelectedFieldsLB);
}

void TvrStdWizardForm::RemoveFields() {
    MoveSelected(SelectedFieldsLB, FieldsLB);
}

void TvrStdWizardForm::AddAllFields() {
    if (FieldsLB->Count() == 0) return;
    // Refilling first brings back the fields chosen earlier and the data set's own order, so the
    // copy below is complete and without duplicates of moved items. With nothing left to add, the
    // early return above keeps the order the user arranged.
    RefillFields();
    SelectedFieldsLB->Items()->Assign(*FieldsLB->Items());
    FieldsLB->Clear();
    SyncGroups();
}

void TvrStdWizardForm::RemoveAllFields() {
    RefillFields();
}

void TvrStdWizardForm::FieldUp() {
    const int i = SelectedFieldsLB->ItemIndex();
    if (i > 0) {
        ExchangeItems(SelectedFieldsLB, i, i - 1);
        SelectedFieldsLB->SetItemIndex(i);
    }
    SyncGroups();
}

void TvrStdWizardForm::FieldDown() {
    const int i = SelectedFieldsLB->ItemIndex();
    // Neither an empty choice nor the last item can move down. Afterwards the index follows the
    // moved field, so the next click moves the same one further.
    if (i >= 0 && i < SelectedFieldsLB->Count() - 1) {
        ExchangeItems(SelectedFieldsLB, i, i + 1);
        SelectedFieldsLB->SetItemIndex(i + 1);
    }
    SyncGroups();
}

// Groups are picked from the chosen fields alone, so a change to those starts the groups step
// afresh: everything available, nothing grouped. The group buttons must not call this, as it would
// throw away their own result.
void TvrStdWizardForm::SyncGroups() {
    AvailableFieldsLB->Items()->Assign(*SelectedFieldsLB->Items());
    GroupsLB->Clear();
}

// --- groups step ------------------------------------------------------------------------------------

void TvrStdWizardForm::AddGroup() {
    const int i = AvailableFieldsLB->ItemIndex();
    if (i < 0) return;
    // The field moves from one list to the other, so each chosen field is in exactly one of the
    // two, and adding it twice is not possible.
    GroupsLB->Items()->Add(AvailableFieldsLB->Items()->Strings(i));
    AvailableFieldsLB->Items()->Delete(i);
    // Picks the item that took the freed place, or the new last one. Removing index 2 of three
    // gives 1; removing the only item gives 0 - 1 = -1, no choice.
    AvailableFieldsLB->SetItemIndex(i < AvailableFieldsLB->Count() ? i : AvailableFieldsLB->Count() - 1);
}

void TvrStdWizardForm::RemoveGroup() {
    const int i = GroupsLB->ItemIndex();
    if (i < 0) return;
    // The field goes to the end of the available list, not back to its former place.
    AvailableFieldsLB->Items()->Add(GroupsLB->Items()->Strings(i));
    GroupsLB->Items()->Delete(i);
    GroupsLB->SetItemIndex(i < GroupsLB->Count() ? i : GroupsLB->Count() - 1);
}

void TvrStdWizardForm::GroupUp() {
    const int i = GroupsLB->ItemIndex();
    if (i <= 0) return;
    ExchangeItems(GroupsLB, i, i - 1);
    GroupsLB->SetItemIndex(i);
}

void TvrStdWizardForm::GroupDown() {
    const int i = GroupsLB->ItemIndex();
    if (i < 0 || i >= GroupsLB->Count() - 1) return;
    ExchangeItems(GroupsLB, i, i + 1);
    GroupsLB->SetItemIndex(i + 1);
}

// --- layout, style and previews ---------------------------------------------------------------------

void TvrStdWizardForm::StyleChosen() {
    const int i = StyleLB->ItemIndex();
    if (i < 0) return;
    // The styles go into the sample report only. A name the sheet does not know leaves the preview
    // with its former styles.
    if (TvrStyles* styles = FStyleSheet->Find(StyleLB->Items()->Strings(i))) FStyleSample->SetStyles(styles);
    StylePB->Invalidate();
}

void TvrStdWizardForm::LayoutChosen() {
    LoadSample(*FLayoutSample, ColumnarRB->Checked() ? vrWizardColumnarSample() : vrWizardTabularSample());
    // The styles are set after the load, onto the freshly read sample. This preview uses the first
    // set of the sheet whichever one is picked in StyleLB, and an empty sheet leaves the sample's
    // own styles.
    if (FStyleSheet->Count() > 0) FLayoutSample->SetStyles(FStyleSheet->Items(0));
    LayoutPB->Invalidate();
}

void TvrStdWizardForm::OrientationChosen() {
    PortraitImg->SetVisible(PortraitRB->Checked());
    LandscapeImg->SetVisible(LandscapeRB->Checked());
}

void TvrStdWizardForm::PaintPreview(TPaintBox* Box, TvrReport* Sample) {
    PaintSample(Box->Canvas(), Box->Width(), Box->Height(), Sample);
}

void TvrStdWizardForm::PaintSample(TCanvas* Canvas, int Width, int Height, TvrReport* Sample) {
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Brush()->SetColor(clWindow);
    Canvas->Rectangle(0, 0, Width, Height);
    // Without a sample the empty frame just drawn is the whole picture.
    if (!Sample) return;
    // Only memos are drawn, in the order of AllObjects, so a later one covers an earlier one where
    // they overlap. Bands and other objects of the sample do not show.
    for (TvrComponent* o : Sample->AllObjects())
        if (auto* memo = dynamic_cast<TvrCustomMemoView*>(o)) memo->Draw(Canvas, 1, 1, 10, 10);
}

// --- navigation -------------------------------------------------------------------------------------

void TvrStdWizardForm::NextPage() {
    const int i = Pages->ActivePageIndex();
    // On the last page the index stays put. PageCount is one lower for dot matrix reports, where
    // Reset took StyleTab out.
    if (i + 1 < Pages->PageCount()) Pages->SetActivePageIndex(i + 1);
    UpdateNavigation();
}

void TvrStdWizardForm::PreviousPage() {
    const int i = Pages->ActivePageIndex();
    if (i > 0) Pages->SetActivePageIndex(i - 1);
    UpdateNavigation();
}

void TvrStdWizardForm::UpdateNavigation() {
    TTabSheet* page = Pages->ActivePage();
    // The last step has to match what Reset left in the page control, or Next would stay enabled
    // with nowhere to go.
    TTabSheet* last = DotMatrix ? LayoutTab : StyleTab;
    NextB->SetEnabled(page != last);
    BackB->SetEnabled(page != DataTab);
    // Finish is open at every step, as Reset has already given the later steps their default
    // choices.
    FinishB->SetEnabled(true);
}
