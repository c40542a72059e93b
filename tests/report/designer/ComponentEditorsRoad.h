// A new user's road through the component editors in the designer window, over the engine tests'
// grouped layout (with a logo added to its title): check items of bands and objects toggled from
// the workspace's popup menu; a double click on a text object, the logo, the master data band,
// the group header and the page, each dialog gone through; the "..." buttons of Memo, Frame and
// DisplayFormat in the window's inspector; then the report prepared with the changes. The dialogs
// and menus are answered through Interaction; Shot is called where a picture is worth looking at.
#pragma once

#include "TempDir.h"
#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/Picture.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditDataBand.h"
#include "report/designer/vrEditFormat.h"
#include "report/designer/vrEditFrame.h"
#include "report/designer/vrEditGroup.h"
#include "report/designer/vrEditMemo.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrEditPicture.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrUnicodeMemo.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPicture.h"
#include "report/vrClassReport.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "report/vrUnicodeUtils.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

extern const char* const GroupedLayout;

// The constructor builds the data, the report and the designer window; Walk() then goes through
// the editors once. Its steps build on each other: later ones check what earlier ones changed, and
// a second walk would switch the toggled items back. Answers for menus and dialogs are queued in
// User before the action that opens them, and the check that none is pending shows that the answer
// was used.
class TComponentEditorsRoad {
public:
    TComponentEditorsRoad() {
        vrDesignerStartUp();
        const std::string file = Dir.File("grouped.di3");
        {
            // The inner block closes the stream, so the whole layout is in the file before
            // LoadFromFile() reads it.
            std::ofstream out(file, std::ios::binary);
            out << GroupedLayout;
        }
        Report = std::make_unique<TvrReport>(nullptr);
        Report->LoadFromFile(file);
        // Nine houses in three groups.
        Data = new TvrUserDataSet(&Module);
        Data->SetName("vrDM");
        for (const char* f : {"F_code", "F_group", "F_money"}) Data->Fields()->Add(f);
        Data->RangeEnd = reCount;
        Data->RangeEndCount = 9;
        // Turns the record number into values: record 0 gives A101, G1 and 100, record 4 gives
        // A105, G2 and 140, and record 8 gives A109, G3 and 180. The handler captures this, so the
        // object has to stay where it was built.
        Data->OnGetValue = [this](const String& name, Variant& value) {
            const int k = Data->RecNo;
            if (name == "F_code") value = Variant(String("A10") + std::to_string(k + 1));
            else if (name == "F_group") value = Variant(String("G") + std::to_string(k / 3 + 1));
            else value = Variant(static_cast<double>(100 + 10 * k));
        };
        Report->Datasets()->Add(Data);
        Page = static_cast<TvrReportPage*>(Report->FindObject("Page1"));
        Title = static_cast<TvrMemoView*>(Report->FindObject("TitleMemo"));
        Money = static_cast<TvrMemoView*>(Report->FindObject("MoneyMemo"));
        Header = static_cast<TvrMemoView*>(Report->FindObject("HeaderMemo"));
        Code = static_cast<TvrMemoView*>(Report->FindObject("CodeMemo"));
        Master = static_cast<TvrDataBand*>(Report->FindObject("MasterData1"));
        Group = static_cast<TvrGroupHeader*>(Report->FindObject("GroupHeader1"));
        Master->SetDataSet(Data);
        Logo = new TvrPictureView(Report->FindObject("ReportTitle1"));
        Logo->SetBounds(500, 0, 60, 40);
        Logo->SetName("Logo");
        Form.reset(new TvrDesignerForm(nullptr, Report.get(), false));
        Form->SetBounds(20, 20, 1240, 780);
        Form->Show();
        Form->SelectPage(Page);
    }

    TvrDesignerWorkspace* Ws() const { return Form->Workspace; }
    // Turns report units into workspace pixels at the current zoom; a half goes to the even
    // neighbour in the default rounding mode. At a Scale of 1.5, 650 units are 975 pixels.
    int Px(Extended units) const { return static_cast<int>(std::nearbyint(units * Ws()->Scale)); }
    void ClickAt(int x, int y) {
        SimulateMouseMove(Ws(), x, y);
        SimulateMouseDown(Ws(), mbLeft, x, y);
        SimulateMouseUp(Ws(), mbLeft, x, y);
    }
    // Where a band is taken: its title strip above it.
    std::pair<int, int> BandPoint(const TvrBand* band) const {
        // Half a header's height above the band's top is the middle of the strip: a top of 100
        // with a header of 20 gives 90 units.
        return {Px(650), Px(band->Top() - Ws()->BandHeader / 2)};
    }
    std::pair<int, int> ObjectPoint(const TvrComponent* o) const {
        // The absolute position counts from the page, not from the band, and 6 units lead inside
        // the object's corner, so the object must be larger than that.
        return {Px(o->AbsLeft() + 6), Px(o->AbsTop() + 6)};
    }
    // Selects with a click, then chooses the popup item of the designer string.
    void Toggle(std::pair<int, int> at, const char* key) {
        ClickAt(at.first, at.second);
        // The caption is looked up under its resource key, so no menu text is fixed in the tests.
        // The answer has to wait in User before the menu opens.
        User.MenuItem(GetResources().GetString(key));
        SimulateContextMenu(Ws(), at.first, at.second);
        EXPECT_EQ(User.Pending(), 0) << key;
    }
    // A double click with the dialog it opens played by the handler.
    template <class F> void DoubleClick(std::pair<int, int> at, std::function<void(F*)> play, int result = mrOk) {
        ClickAt(at.first, at.second);
        // The dialog is answered while the double click is still running, so the handler must be
        // queued first. A form of another class fails the expectation and is not played, but the
        // result is still returned, so that the dialog ends and the walk goes on.
        User.Form([play, result](TCustomForm* f) {
            auto* form = dynamic_cast<F*>(f);
            EXPECT_NE(form, nullptr) << f->ClassName();
            if (form) play(form);
            return result;
        });
        SimulateDblClick(Ws(), at.first, at.second);
        // A handler left over means that no dialog took it; it could otherwise answer a later one.
        EXPECT_EQ(User.Pending(), 0) << F::StaticClassInfo().Name();
    }
    static String Trimmed(const TvrCustomMemoView* m) { return Trim(WideToUtf8(m->Memo()->Text())); }

    void Walk(const std::function<void(const String& name)>& shot) {
        TInteractionScope scope(User);
        ASSERT_EQ(Form->Page(), Page);
        // Click points are computed from the bands' positions, so the bands are put in place
        // before the first click.
        Page->AlignChildren();
        Ws()->Repaint();
        shot("editors_road_opened");

        // Check items of bands and objects from the popup menu.
        Toggle(BandPoint(Group), "bvKeepGroup");
        EXPECT_TRUE(Group->KeepTogether);
        EXPECT_TRUE(Form->Modified());
        Toggle(BandPoint(Group), "bvReprint");
        // The item starts switched on, so one choice switches it off; the header's visibility and
        // the code's word wrap below go the same way.
        EXPECT_FALSE(Group->ReprintOnNewPage);
        Toggle(BandPoint(Master), "bvKeepDetail");
        EXPECT_TRUE(Master->KeepTogether);
        Toggle(ObjectPoint(Header), "mvVisible");
        EXPECT_FALSE(Header->Visible());
        Toggle(ObjectPoint(Code), "mvWWrap");
        EXPECT_FALSE(Code->WordWrap());
        Toggle(ObjectPoint(Logo), "pvCenter");
        EXPECT_TRUE(Logo->Center);
        ClickAt(ObjectPoint(Code).first, ObjectPoint(Code).second);
        User.MenuItem(String());
        SimulateContextMenu(Ws(), ObjectPoint(Code).first, ObjectPoint(Code).second);
        ASSERT_FALSE(User.Requests().empty());
        const std::vector<String> items = User.Requests().back().Items;
        EXPECT_NE(std::find(items.begin(), items.end(), GetResources().GetString("mvHTML")), items.end());
        shot("editors_road_toggled");

        // Double clicks.
        DoubleClick<TvrMemoEditorForm>(ObjectPoint(Title), [&](TvrMemoEditorForm* d) {
            // The house sign lies outside the 16-bit range: a surrogate pair in the dialog, four
            // bytes F0 9F 8F A0 in the UTF-8 text compared below.
            SetWideText(d->M, u"物业收费清单 2026 \U0001F3E0");
            shot("editors_road_memo");
        });
        EXPECT_EQ(Trimmed(Title), "物业收费清单 2026 \xF0\x9F\x8F\xA0");
        DoubleClick<TvrPictureEditorForm>(ObjectPoint(Logo), [&](TvrPictureEditorForm* d) {
            TBitmap bmp;
            bmp.SetSize(60, 40);
            bmp.Canvas()->Brush()->SetColor(TColor(0x00C08040));
            bmp.Canvas()->FillRect(Rect(0, 0, 60, 40));
            bmp.Canvas()->Brush()->SetColor(clYellow);
            bmp.Canvas()->Ellipse(10, 5, 50, 35);
            d->Image1->Picture()->SetGraphic(&bmp);
            d->UpdateStatus();
            shot("editors_road_picture");
        });
        EXPECT_EQ(Logo->Picture()->Width(), 60);
        EXPECT_GT(Logo->ImageIndex, 0);
        DoubleClick<TvrDataBandEditorForm>(BandPoint(Master), [&](TvrDataBandEditorForm* d) {
            EXPECT_EQ(d->Band, Master);
            EXPECT_EQ(d->DataSetsLB->ItemIndex(), d->DataSetsLB->Items()->IndexOf("vrDM"));
            shot("editors_road_data_band");
        });
        EXPECT_EQ(Master->DataSet(), Data);
        DoubleClick<TvrGroupEditorForm>(BandPoint(Group), [&](TvrGroupEditorForm* d) {
            EXPECT_EQ(d->Band, Group);
            d->OutlineCB->SetChecked(true);
            shot("editors_road_group");
        });
        EXPECT_EQ(Group->OutlineText, Group->Condition);
        // This point lies on the bare page, clear of bands and objects, so the page's own dialog
        // is what the double click opens.
        DoubleClick<TvrPageEditorForm>({Px(650), Px(600)}, [&](TvrPageEditorForm* d) {
            for (TEdit* margin : {d->E3, d->E5}) margin->SetText("2");
            shot("editors_road_page");
        });
        EXPECT_NEAR(Page->LeftMargin, Form->UnitsToMm(true, 2), 1e-6);
        EXPECT_NEAR(Page->RightMargin, Form->UnitsToMm(true, 2), 1e-6);

        // The designer window's inspector and its dialog rows.
        TvrObjectInspector* insp = Form->ObjectInspector;
        ASSERT_NE(insp, nullptr);
        ClickAt(ObjectPoint(Code).first, ObjectPoint(Code).second);
        // The inspector rows used next are those of the selected object, so a wrong selection must
        // end the walk here.
        ASSERT_EQ(Form->DesignerSelection, TvrObjectList{Code});
        EXPECT_EQ(insp->RowValue(insp->RowOf("Name")), "CodeMemo");
        // Opens the dialog of a row by its button, so the answer must be queued before the call.
        // An assertion that fails in here leaves only the lambda; the answer then stays pending,
        // and the check at the end of the inspector part finds it.
        auto dialogRow = [&](const char* row) {
            insp->SelectRow(insp->RowOf(row));
            ASSERT_TRUE(insp->EditBtn->Visible()) << row;
            insp->EditBtn->Click();
        };
        User.Form([&](TCustomForm* f) {
            auto* d = static_cast<TvrMemoEditorForm*>(f);
            SetWideText(d->M, u"No. [vrDM.\"F_code\"]");
            return mrOk;
        });
        dialogRow("Memo");
        EXPECT_EQ(Trimmed(Code), "No. [vrDM.\"F_code\"]");
        User.Form([&](TCustomForm* f) {
            auto* d = static_cast<TvrFrameEditorForm*>(f);
            d->AllB->Click();
            shot("editors_road_frame");
            return mrOk;
        });
        dialogRow("Frame");
        EXPECT_EQ(Code->Frame()->Typ(), (TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
        ClickAt(ObjectPoint(Money).first, ObjectPoint(Money).second);
        ASSERT_EQ(Form->DesignerSelection, TvrObjectList{Money});
        EXPECT_EQ(insp->RowValue(insp->RowOf("Name")), "MoneyMemo");
        User.Form([&](TCustomForm* f) {
            auto* d = static_cast<TvrFormatEditorForm*>(f);
            // Setting the index is followed by Click() so that the list's handler runs as it would
            // for a user's choice; entry 1 ends as fkNumeric.
            d->CategoryLB->SetItemIndex(1);
            d->CategoryLB->Click();
            // Two decimals and a least width of 2: 100 becomes 100.00, which is looked for in the
            // prepared page.
            d->FormatE->SetText("%2.2f");
            shot("editors_road_format");
            return mrOk;
        });
        dialogRow("DisplayFormat");
        EXPECT_EQ(Money->DisplayFormat()->Kind(), fkNumeric);
        EXPECT_EQ(Money->DisplayFormat()->FormatStr(), "%2.2f");
        EXPECT_EQ(User.Pending(), 0);
        Ws()->Repaint();
        shot("editors_road_inspected");

        // The prepared report shows the changes.
        ASSERT_TRUE(Report->PrepareReport());
        auto* pages = static_cast<TvrPreviewPages*>(Report->PreparedPages());
        TvrComponent* first = pages->GetPreparedPage(0);
        ASSERT_NE(first, nullptr);
        std::vector<String> texts;
        bool logo = false;
        // Looks two levels down, at the bands of the page and the objects directly on them.
        for (TvrComponent* band : first->Children())
            for (TvrComponent* o : band->Children()) {
                if (auto* m = dynamic_cast<TvrCustomMemoView*>(o)) texts.push_back(Trim(WideToUtf8(m->Text())));
                if (auto* p = dynamic_cast<TvrPictureView*>(o)) logo = logo || p->Picture()->Width() == 60;
            }
        auto has = [&](const String& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
        EXPECT_TRUE(has("物业收费清单 2026 \xF0\x9F\x8F\xA0"));
        EXPECT_TRUE(has("No. A101"));
        EXPECT_TRUE(has("100.00"));
        // The header was made invisible from its popup menu, so its text must be missing.
        EXPECT_FALSE(has("编号 金额"));
        EXPECT_TRUE(logo);
    }

    // Members are destroyed from the last to the first: the window goes before the report it
    // edits, the report before Module with the data set, and the folder last.
    TempDir Dir;
    TComponent Module{nullptr};
    TScriptedResponder User;
    std::unique_ptr<TvrReport> Report;
    std::unique_ptr<TvrDesignerForm> Form;
    // These pointers own nothing: the data set belongs to Module, and the others point into the
    // report.
    TvrUserDataSet* Data = nullptr;
    TvrReportPage* Page = nullptr;
    TvrMemoView *Title = nullptr, *Money = nullptr, *Code = nullptr, *Header = nullptr;
    TvrDataBand* Master = nullptr;
    TvrGroupHeader* Group = nullptr;
    TvrPictureView* Logo = nullptr;
};
