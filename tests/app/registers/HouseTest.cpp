// The house list and the house dialog: the tree and the list it chooses, the search columns and
// state filters, the five modes, sale, move-in and vacate, room codes per building, the dates
// that are not set, the operator's estates, and the guarded deletion.
#include "RegistersFixture.h"
#include "app/PreviewAnswer.h"

#include "app/registers/ListSearchPanel.h"
#include "app/registers/uFrmFCinfoEdit.h"
#include "app/registers/uFrmFCinfoGL.h"

#include "app/core/NotSetDate.h"

#include "controls/kxCurrEdit.h"
#include "grid/DBCtrlsGxNavigator.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "grid/DBGridGx.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"

#include <filesystem>

namespace {

// Drives the house list window and its edit dialog through their own controls, then checks the
// grid, the messages and the stored rows. A test opens the list, runs the query with Choose,
// widens the filter with State where other than unsold houses are needed, and stands on a row with
// GoTo, because the actions work on the current row. A dialog's script has to be given to Play
// before the call that opens the dialog. Room codes repeat between buildings, so a row is
// identified by its id or by estate, building and code together.
class Houses : public Registers {
protected:
    std::unique_ptr<TfrmFCinfoGL> OpenList() { return Open<TfrmFCinfoGL>(); }
    // Items() runs over the nodes of both levels, so the level is tested before the text. The
    // building is looked up among the children of its estate only, because both estates have a
    // 1号楼. Returns null when either name is missing.
    static TTreeNode* Node(TfrmFCinfoGL& list, const String& estate, const String& building = String()) {
        for (int i = 0; i < list.tvTree->Items()->Count(); ++i) {
            TTreeNode* node = list.tvTree->Items()->Item(i);
            if (node->Level() == 0 && node->Text() == estate) {
                if (building.empty()) return node;
                for (int b = 0; b < node->Count(); ++b)
                    if (node->Item(b)->Text() == building) return node->Item(b);
            }
        }
        return nullptr;
    }
    // Chooses the node as the user does: selected, then a double click.
    static void Choose(TfrmFCinfoGL& list, const String& estate, const String& building = String()) {
        TTreeNode* node = Node(list, estate, building);
        // A failed ASSERT leaves only this helper: the test is marked failed but goes on after the
        // call.
        ASSERT_NE(node, nullptr) << estate << building;
        // The selection has to be in place before the handler runs; selecting alone leaves the
        // query closed.
        list.tvTree->SetSelected(node);
        list.tvTree->OnDblClick(list.tvTree);
    }
    static void State(TfrmFCinfoGL& list, int index) {
        // The index is set before the handler is called, so that the handler finds the new filter.
        list.RadioGroup1->SetItemIndex(index);
        list.RadioGroup1->OnClick(list.RadioGroup1);
    }
    // Gives -1 for a closed query, so that a list not yet run is not taken for one with 0 houses.
    static int Count(TfrmFCinfoGL& list) {
        return list.QryTable->Active() ? list.QryTable->RecordCount() : -1;
    }
    // Goes to the house with the room code (in the listed rows).
    static void GoTo(TfrmFCinfoGL& list, const String& code) {
        // Finds only houses that the chosen node and the state filter let through: a sold house is
        // not found under 未销售. The ASSERT ends only this helper, so the test would go on with
        // another current row.
        ASSERT_TRUE(list.QryTable->Locate("F_code", code)) << code;
    }
};

TEST_F(Houses, TheListIsEmptyUntilANodeIsChosen) {
    auto list = OpenList();
    EXPECT_FALSE(list->QryTable->Active());
    EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "");
    ASSERT_EQ(list->tvTree->Items()->Count(), 8); // two estates with three buildings each
    EXPECT_EQ(Node(*list, seed::EstateA)->ImageIndex(), 0);
    EXPECT_EQ(Node(*list, seed::EstateA, "2号楼")->ImageIndex(), 3);
    list->tvTree->SetSelected(Node(*list, seed::EstateA)); // a single click runs nothing
    EXPECT_FALSE(list->QryTable->Active());
    Choose(*list, seed::EstateA);
    // The state filter was not touched, so the list starts on 未销售: 7 houses in each of the three
    // buildings make 21.
    EXPECT_EQ(Count(*list), 21); // the unsold houses of the estate
    EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：21");
    Choose(*list, seed::EstateA, "2号楼");
    EXPECT_EQ(Count(*list), 7);
    EXPECT_TRUE(Messages.empty());
}

// The footer of 合同金额 sums the contract amounts of the listed houses, as the areas' footers do.
TEST_F(Houses, TheFootersSumTheListedHouses) {
    auto list = OpenList();
    Choose(*list, seed::EstateA, "1号楼");
    // All states are listed, so the sum covers houses with a contract and not the unsold ones
    // alone.
    State(*list, 3); // 全  部
    ASSERT_GT(Count(*list), 0);
    Currency contracts;
    for (list->QryTable->First(); !list->QryTable->Eof(); list->QryTable->Next())
        contracts += list->QryTable->FieldByName("F_HTprice")->AsCurrency();
    // A sum of zero would let the footer comparison pass without showing anything.
    ASSERT_GT(contracts, Currency());
    TDBGridGx* grid = list->DBGridGx1;
    EXPECT_EQ(grid->FooterValueText(0, grid->ColumnByFieldName("F_HTprice")),
              FormatCurr(FmtTotal, contracts));
    EXPECT_EQ(grid->FooterValueText(0, grid->ColumnByFieldName("F_XQname")), "合  计");
}

TEST_F(Houses, TheSearchColumnsAndTheStateFilters) {
    // Both rows are added before the list opens. The building's 20 houses become 22: under 未销售 7 +
    // 1 = 8, under the next two filters 7 and 6, together 21, and the Null row makes 22 under 全
    // 部.
    Dm->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_curStatus) values ('" + seed::EstateA +
               "', '1号楼', '901', '未销售 ')");
    Dm->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_curStatus) values ('" + seed::EstateA +
               "', '1号楼', '902', Null)");
    auto list = OpenList();
    ASSERT_EQ(list->ComboBox1->Items()->Count(), 26);
    // Counts the entries with a text: 22 of 26, so four are empty.
    int named = 0;
    for (int i = 0; i < 26; ++i)
        named += !list->ComboBox1->Items()->Strings(i).empty();
    EXPECT_EQ(named, 22);
    Choose(*list, seed::EstateA, "1号楼");
    struct Case {
        int State;
        int Rows;
    } states[] = {{0, 8}, {1, 7}, {2, 6}, {3, 22}}; // "未销售 " under 未销售, Null under 全  部 only
    for (const Case& c : states) {
        State(*list, c.State);
        EXPECT_EQ(Count(*list), c.Rows) << c.State;
    }
    struct Search {
        int Column;
        String Text;
        int Rows;
    } searches[] = {
        {0, "10", 9}, {0, "9", 2},   {0, "0", 0},     {8, "业主", 13}, {8, "业主1", 3},
        {9, "女", 0}, {9, "男", 13}, {16, "住户", 6}, {22, "", 22}, // an empty entry adds nothing
    };
    // The state loop ended on 全  部, so the searches run over all 22 houses. Each search replaces
    // the one before it: 业主 finds 13 right after a search that found none. The code is matched
    // from its start: "0" finds nothing although 101 contains a 0, and "9" finds only 901 and 902.
    for (const Search& s : searches) {
        list->ComboBox1->SetItemIndex(s.Column);
        // Has to follow the new index and precede the text, because the column decides whether
        // ComboBox2 or Edit1 is the visible entry field.
        list->SearchPanel->ColumnChanged();
        (list->ComboBox2->Visible() ? static_cast<TWinControl*>(list->ComboBox2) : list->Edit1)
            ->SetText(s.Text);
        list->SpeedButton1->Click();
        EXPECT_EQ(Count(*list), s.Rows) << s.Column << " " << s.Text;
    }
}

TEST_F(Houses, TheFiveModesShowLockAndWriteTheirState) {
    auto list = OpenList();
    Choose(*list, seed::EstateA, "1号楼");
    State(*list, 3);
    GoTo(*list, seed::RoomCode(0)); // unsold
    struct Case {
        int Mode;
        String Caption;
        // BasicLocked stands for the estate, the room code and the building area, ContractLocked
        // for the contract's code and date. A sale locks the first group only, a move-in both.
        bool Continuous, Navigator, BasicLocked, ContractLocked;
        String State;
        int Page;
    } cases[] = {
        {0, "房产住户档案 - 新增", true, false, false, false, "未销售", 0},
        {1, "房产住户档案 - 修改", false, true, false, false, "未销售", 0},
        {2, "房产住户档案 - 复制", true, false, false, false, "未销售", 0},
        {3, "房产销售 - 编辑", false, false, true, false, "已销售", 0},
        {4, "住户入住 - 编辑", false, false, true, true, "已入住", 1},
    };
    // All five modes start from the same unsold house. Modes 3 and 4 therefore show a state that
    // the dialog proposes and not the stored one.
    for (const Case& c : cases) {
        Play<TfrmFCinfoEdit>([&](TfrmFCinfoEdit* dialog) {
            EXPECT_EQ(dialog->Caption(), c.Caption);
            EXPECT_EQ(dialog->CheckBox1->Visible(), c.Continuous) << c.Mode;
            EXPECT_FALSE(dialog->CheckBox1->Checked());
            EXPECT_EQ(dialog->DBNavigator1->Visible(), c.Navigator) << c.Mode;
            // The combo box and the date picker are locked through Enabled, the edits through
            // ReadOnly, hence the two kinds of check.
            EXPECT_EQ(!dialog->cbbXQname->Enabled(), c.BasicLocked) << c.Mode;
            EXPECT_EQ(dialog->edtcode->ReadOnly(), c.BasicLocked) << c.Mode;
            EXPECT_EQ(dialog->rcebuildarea->ReadOnly(), c.BasicLocked) << c.Mode;
            EXPECT_EQ(dialog->edtHTcode->ReadOnly(), c.ContractLocked) << c.Mode;
            EXPECT_EQ(!dialog->dtpHTDate->Enabled(), c.ContractLocked) << c.Mode;
            EXPECT_FALSE(dialog->edtZHname->ReadOnly()); // the resident page is never locked
            EXPECT_EQ(dialog->cbbCurStatus->Text(), c.State) << c.Mode;
            EXPECT_EQ(dialog->PageControl1->ActivePageIndex(), c.Page) << c.Mode;
            // Only a new house starts without a code; a copy keeps the code of its source until
            // the user changes it.
            EXPECT_EQ(dialog->edtcode->Text(), c.Mode == 0 ? String() : seed::RoomCode(0));
            // Leaves without saving, so the next mode finds the house still unsold.
            dialog->Button2->Click();
        });
        list->OpenHouseDialog(c.Mode);
    }
    // No script is left over, which shows that each of the five calls did open its dialog.
    EXPECT_EQ(User.Pending(), 0);
}

TEST_F(Houses, SaleMoveInAndVacate) {
    auto list = OpenList();
    Choose(*list, seed::EstateA, "1号楼");
    // The test needs a sold and an unsold house in one list; the filter the list starts with would
    // hide the sold one.
    State(*list, 3);
    GoTo(*list, seed::RoomCode(12)); // sold
    // No script is queued here: the refusal has to come before any dialog opens.
    list->SaleClick();
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgHouseAlreadySold, 0}}));
    Messages.clear();

    GoTo(*list, seed::RoomCode(0)); // unsold: sold now
    // The id is kept because the queries below must hit this one house, and its room code also
    // exists in other buildings.
    const int id = list->CurrentId();
    Play<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
        // The blanks around the name are dropped on saving, as the stored row below shows.
        dialog->edtFZname->SetText(" 王小明 ");
        dialog->ceHTprice->SetValue(456789.12);
        dialog->Button1->Click();
    });
    list->SaleClick();
    EXPECT_EQ(
        One("select F_curStatus, F_FZname, F_HTprice, F_HTdate from T_FCinfo where F_ID = " + IntToStr(id)),
        "已销售|王小明|456789.12|1900-08-14"); // the contract date left unticked is not set
    // The list still stands on the house after the sale, which the move-in below relies on.
    EXPECT_EQ(list->CurrentId(), id);

    Play<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
        EXPECT_FALSE(dialog->dtpRZdate->Checked());
        dialog->edtZHname->SetText("王大妈");
        // Ticking the picker is enough: the day it already holds is stored, with no date set by
        // the script.
        dialog->dtpRZdate->SetChecked(true);
        dialog->rceZHnum->SetValue(2);
        dialog->Button1->Click();
    });
    list->MoveInClick();
    EXPECT_EQ(
        One("select F_curStatus, F_ZHname, F_RZdate, F_ZHnum from T_FCinfo where F_ID = " + IntToStr(id)),
        "已入住|王大妈|2026-03-15|2");

    // The reply to the question has to be set before VacateClick asks it.
    Answer = 1;
    list->VacateClick();
    EXPECT_EQ(LastMessage(), "真的要置空当前所选的房间编号为“" + seed::RoomCode(0) + "”的房间吗？");
    // Vacating clears the resident's name, the move-in date and the head count; the owner and the
    // state stay as they were.
    EXPECT_EQ(One("select F_curStatus, F_ZHname, F_RZdate, F_ZHnum, F_FZname from T_FCinfo where F_ID = " +
                  IntToStr(id)),
              "已入住||1900-08-14|0|王小明");
    EXPECT_EQ(list->QryTable->FieldByName("F_RZdate")->DisplayText(), ""); // not set: shown empty
}

TEST_F(Houses, ARoomCodeIsUniqueWithinItsBuildingOnly) {
    auto list = OpenList();
    Choose(*list, seed::EstateA, "1号楼");
    GoTo(*list, seed::RoomCode(0));
    Play<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
        // The refusal leaves ModalResult at mrNone and the dialog open, so the same script can
        // change the building and save again.
        dialog->Button1->Click(); // a copy as it stands: taken
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        dialog->edtLDcode->SetText("9号楼");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrOk);
    });
    list->CopyClick();
    // Exactly one message: it comes from the first click, and the second save in 9号楼 raises none.
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgHouseCodeTaken, 3}}));
    EXPECT_EQ(One("select count(*) from T_FCinfo where F_code = '" + seed::RoomCode(0) +
                  "' and F_XQname = '" + seed::EstateA + "'"),
              "4"); // one in each of the three buildings, and the copy
    // The new building is in the tree.
    EXPECT_NE(Node(*list, seed::EstateA, "9号楼"), nullptr);
}

TEST_F(Houses, ANewHouseIsLocatedByIdAndDatesLeftUntickedStayNotSet) {
    auto list = OpenList();
    Choose(*list, seed::EstateA, "1号楼");
    Play<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
        // The picker starts unticked and the script never ticks it, so the date has to be stored
        // as not set.
        EXPECT_FALSE(dialog->dtpHTDate->Checked());
        dialog->cbbXQname->SetText(seed::EstateA);
        dialog->edtLDcode->SetText("1号楼");
        dialog->edtcode->SetText("001");
        dialog->Button1->Click();
    });
    list->NewClick();
    // 001 sorts before the building's other codes, so standing on it shows that the list looked
    // for the new house.
    EXPECT_EQ(list->QryTable->FieldByName("F_code")->AsString(), "001"); // not the last row
    const String id = IntToStr(list->CurrentId());
    EXPECT_EQ(One("select F_HTdate, F_RZdate, F_curStatus from T_FCinfo where F_ID = " + id),
              "1900-08-14|1900-08-14|未销售");
    // Only the unit is changed here. Loading and saving the dialog must leave the unset contract
    // date unset.
    Play<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
        dialog->edtDYcode->SetText("3单元");
        dialog->Button1->Click();
    });
    list->EditClick();
    EXPECT_EQ(One("select F_HTdate, F_DYcode from T_FCinfo where F_ID = " + id), "1900-08-14|3单元");
}

TEST_F(Houses, AnEstateOutsideTheOperatorsScopeIsRefused) {
    // The scope is a list of quoted names and has to be set before the list opens, because the
    // tree is filled from it.
    RestrictTo("'" + seed::EstateA + "'");
    auto list = OpenList();
    EXPECT_EQ(list->tvTree->Items()->Count(), 4); // one estate with its buildings
    Choose(*list, seed::EstateA);
    Play<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
        // Estate B exists in the data but lies outside the scope, so it is refused with the
        // message for an unknown estate and the focus returns to the estate field.
        dialog->cbbXQname->SetText(seed::EstateB);
        dialog->edtcode->SetText("999");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ActiveControl(), dialog->cbbXQname);
        // The blanks are trimmed before the check and before saving, so the stored name equals the
        // estate's.
        dialog->cbbXQname->SetText(" " + seed::EstateA + " ");
        dialog->Button1->Click();
    });
    list->NewClick();
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgHouseEstateUnknown, 0}}));
    // A single row shows that the refused attempt wrote nothing.
    EXPECT_EQ(Rows("select F_XQname from T_FCinfo where F_code = '999'"), std::vector<String>{seed::EstateA});
}

TEST_F(Houses, AHouseThatRecordsReferToIsNotDeleted) {
    auto list = OpenList();
    Choose(*list, seed::EstateB, "1号楼");
    // Room 13 of this building is occupied, so under the filter the list starts with GoTo would
    // not find it.
    State(*list, 3);
    ASSERT_TRUE(list->QryTable->Locate("F_ID", seed::ReferencedHouse));
    // One answer for each of the two deletions below. The first is confirmed as well: the check
    // for related records refuses it only after the question.
    User.Answer(IDOK).Answer(IDOK);
    list->DeleteClick();
    EXPECT_EQ(User.Requests()[0].Text, "真的要删除房间号为 \"" + seed::RoomCode(7) + "\" 的房间吗？");
    EXPECT_EQ(Messages,
              (std::vector<std::pair<String, int>>{{"当前房间还有 3 条相关业务记录，不能删除！", 0}}));
    EXPECT_EQ(One("select count(*) from T_FCinfo where F_ID = " + IntToStr(seed::ReferencedHouse)), "1");
    GoTo(*list, seed::RoomCode(13));
    list->DeleteClick();
    // Estate and building are part of the condition, because the same code remains in other
    // buildings.
    EXPECT_EQ(One("select count(*) from T_FCinfo where F_code = '" + seed::RoomCode(13) +
                  "' and F_XQname = '" + seed::EstateB + "' and F_LDcode = '1号楼'"),
              "0");
}

TEST_F(Houses, TitleClicksSortTheListUpAndDown) {
    auto list = OpenList();
    Choose(*list, seed::EstateA, "1号楼");
    TColumnGx* code = list->DBGridGx1->ColumnByFieldName("F_code");
    TColumnGx* remark = list->DBGridGx1->ColumnByFieldName("F_mem1");
    // The cases build on each other: the second click on the same column turns the order round,
    // and a click on another column starts upwards again.
    struct Case {
        TColumnGx* Column;
        TSortMarkerGx Marker;
        String Sort, First;
    } cases[] = {
        {code, smUpGx, "F_code ASC", "101"},
        {code, smDownGx, "F_code DESC", "119"},
        {remark, smUpGx, "F_mem1 ASC", "101"}, // memo columns sort too: "房屋1" first
    };
    for (const Case& c : cases) {
        list->DBGridGx1->OnTitleClick(c.Column);
        EXPECT_EQ(c.Column->Title()->SortMarker(), c.Marker);
        EXPECT_EQ(list->QryTable->Sort(), c.Sort);
        // The current record need not be the first one after sorting, so the cursor is moved
        // before the row is read.
        list->QryTable->First();
        EXPECT_EQ(list->QryTable->FieldByName("F_code")->AsString(), c.First) << c.Sort;
    }
    // Sorting by the remark has taken the marker off the code column, so one column at a time
    // shows it.
    EXPECT_EQ(code->Title()->SortMarker(), smNoneGx);
}

TEST_F(Houses, TheDetailSheetPrintsOneHousePerPage) {
    // The report layouts are expected below the program folder. copy_file without options fails
    // when the target exists, so the folder must not hold them yet.
    std::filesystem::create_directories(Prog() + "Qr");
    for (const char* file : {"frFCinfoGL.di3", "frFCinfoGL1.di3"})
        std::filesystem::copy_file(String(ORV_SOURCE_DIR) + "/app/Qr/" + file, Prog() + "Qr/" + file);
    auto list = OpenList();
    Choose(*list, seed::EstateB, "2号楼"); // 7 unsold houses
    // The preview opens inside PrintDetailClick, so its script is queued first; each print needs a
    // script of its own.
    User.Form(BuildAndClosePreview());
    list->PrintDetailClick();
    EXPECT_EQ(static_cast<TvrPreviewPages*>(list->vrReport1->PreparedPages())->GetPageCount(), 7);
    User.Form(BuildAndClosePreview());
    list->PrintClick();
    // Both prints use vrReport1, so the page count is read before the next print replaces it. The
    // list of the same 7 houses fits on one page.
    EXPECT_EQ(static_cast<TvrPreviewPages*>(list->vrReport1->PreparedPages())->GetPageCount(), 1);
    EXPECT_TRUE(Messages.empty());
}

} // namespace
