// The fee items: a unique name across methods and letter case, the rename of the item's ledger rows
// and shared-fee records in the save's transaction (and nothing of it when a part fails), the
// other changes leaving the ledger alone, and the search entries.
#include "RegistersFixture.h"

#include "app/registers/ListSearchPanel.h"
#include "app/registers/SaveTransaction.h"
#include "app/registers/uFrmFYinfoEdit.h"
#include "app/registers/uFrmFYinfoGL.h"

#include "controls/kxCurrEdit.h"
#include "db/DbEngine.h"
#include "gui/StdCtrls.h"

namespace {

// SetUp adds ledger rows and shared-fee records, EditItem drives the edit dialog, and LedgerNames
// and SharedNames read back what a save did to them. The tests depend on the exact rows and their
// order, so a row added in SetUp changes the expected lists.
class FeeItems : public Registers {
protected:
    void SetUp() override {
        // The base class must run first, since it provides Dm. Its data already holds two ledger
        // rows of 物业费, so with the three added here the tests expect five names.
        Registers::SetUp();
        // Ledger rows of 物业费 under two methods, paid and unpaid, one of another item; shared-fee
        // records of 物业费 and of 水费.
        Dm->RunSQL("insert into T_wyFYrec (F_mainID, F_SFtype, F_SFname, F_price, F_JFflag) values "
                   "(9, '按面积', '物业费', 1.5, True)");
        Dm->RunSQL("insert into T_wyFYrec (F_mainID, F_SFtype, F_SFname, F_price, F_JFflag) values "
                   "(9, '按住户', '物业费', 2, False)");
        // The rows of 水费 are there to stay unchanged when 物业费 is renamed.
        Dm->RunSQL("insert into T_wyFYrec (F_mainID, F_SFtype, F_SFname, F_price) values "
                   "(9, '按用量', '水费', 3.2)");
        Dm->RunSQL("insert into t_wyGTrec (F_GTid, F_SFtype, F_SFname) values ('00000001', '按面积', '物业费')");
        Dm->RunSQL("insert into t_wyGTrec (F_GTid, F_SFtype, F_SFname) values ('00000002', '按用量', '水费')");
    }
    // Opens the list on the item and plays the edit dialog with the handler.
    void EditItem(TfrmFYinfoGL& list, const String& code, std::function<void(TfrmFYinfoEdit*)> handler) {
        // The list must stand on the item before EditClick, which edits the current row. If the
        // code is not found, the ASSERT leaves this helper before any dialog opens, but the
        // calling test goes on.
        ASSERT_TRUE(list.QryTable->Locate("F_code", code));
        // Registered before the click, because EditClick returns only after the dialog has closed.
        Play<TfrmFYinfoEdit>(std::move(handler));
        list.EditClick();
    }
    std::vector<String> LedgerNames() {
        // Sorting by F_ID gives the rows in the order they were added, so the expected names can
        // be listed by position.
        return Rows("select F_SFname from T_wyFYrec order by F_ID");
    }
    std::vector<String> SharedNames() { return Rows("select F_SFname from t_wyGTrec order by F_ID"); }
};

TEST_F(FeeItems, ANameIsTakenWhateverItsMethodAndLetterCase) {
    // Parking has Latin letters, which the cases below write in other letter case.
    Dm->RunSQL("insert into T_FYinfo (F_code, F_name, F_SFtype) values ('004', 'Parking', '按住户')");
    auto list = Open<TfrmFYinfoGL>();
    // The method changes from case to case to show that it does not make a taken name free. Only
    // 停车费 is new and may be saved.
    struct Case {
        String Name;
        String Method;
        bool Taken;
    } cases[] = {
        {"物业费", "按面积", true}, {" 物业费 ", "按用量", true}, {"PARKING", "按面积", true},
        {"parking", "按住户", true}, {"停车费", "按住户", false},
    };
    for (const Case& c : cases) {
        Messages.clear();
        Play<TfrmFYinfoEdit>([&](TfrmFYinfoEdit* dialog) {
            dialog->edtName->SetText(c.Name);
            dialog->cbbSFtype->SetText(c.Method);
            dialog->Button1->Click();
            if (c.Taken) {
                // A refusal puts the cursor back in the name box and keeps the dialog open.
                EXPECT_EQ(dialog->ActiveControl(), dialog->edtName) << c.Name;
                EXPECT_EQ(dialog->ModalResult(), mrNone);
            }
            // Closes the dialog in both kinds of case: after a refusal, and after an added item,
            // where it stays open for another.
            dialog->Button2->Click();
        });
        list->NewClick();
        EXPECT_EQ(Messages.empty(), !c.Taken) << c.Name;
        if (c.Taken) {
            EXPECT_EQ(LastMessage(), MsgFeeItemNameTaken);
        }
    }
    // Three items from the fixture, Parking and 停车费 make five, so no refused name was stored.
    EXPECT_EQ(One("select count(*) from T_FYinfo"), "5");
    // Renaming an item to another's name in other letters is refused too; to its own, not.
    Messages.clear();
    // Both attempts happen in one dialog. 水费 belongs to another item and is refused, which leaves
    // the dialog open. PARKING differs from the item's own name only in letter case and is
    // accepted.
    EditItem(*list, "004", [](TfrmFYinfoEdit* dialog) {
        dialog->edtName->SetText("水费");
        dialog->Button1->Click();
        dialog->edtName->SetText("PARKING");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrOk);
    });
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgFeeItemNameTaken, 3}}));
    EXPECT_EQ(One("select F_name from T_FYinfo where F_code = '004'"), "PARKING");
}

TEST_F(FeeItems, ARenameRewritesTheItemsRowsOfEveryMethodAndItsSharedFees) {
    auto list = Open<TfrmFYinfoGL>();
    EditItem(*list, "001", [](TfrmFYinfoEdit* dialog) {
        EXPECT_EQ(dialog->Caption(), "费用项目 - 修改");
        EXPECT_TRUE(dialog->edtCode->ReadOnly());
        // The blanks must be gone from the item, the ledger and the shared fees alike, or the rows
        // would no longer carry the item's name.
        dialog->edtName->SetText(" 管理费 ");
        dialog->Button1->Click();
    });
    // All four rows of 物业费 change, whatever their method and whether paid or not, and the row of
    // 水费 does not.
    EXPECT_EQ(LedgerNames(), (std::vector<String>{"管理费", "管理费", "管理费", "管理费", "水费"}));
    EXPECT_EQ(SharedNames(), (std::vector<String>{"管理费", "水费"}));
    EXPECT_EQ(One("select F_name from T_FYinfo where F_code = '001'"), "管理费");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(FeeItems, APriceMethodOrCycleChangeLeavesTheLedgerAlone) {
    auto list = Open<TfrmFYinfoGL>();
    // Method and price are read along with the name, since these are the values the save could
    // wrongly copy into existing rows.
    const std::vector<String> ledger = Rows("select F_SFtype, F_SFname, F_price from T_wyFYrec order by F_ID");
    EditItem(*list, "001", [](TfrmFYinfoEdit* dialog) {
        dialog->ceSFprice->SetValue(2.25);
        dialog->cbbSFtype->SetText("按住户");
        dialog->cbbSFcycle->SetText("季");
        dialog->Button1->Click();
    });
    EXPECT_EQ(One("select F_name, F_SFtype, F_SFprice, F_SFcycle from T_FYinfo where F_code = '001'"),
              "物业费|按住户|2.25|季");
    EXPECT_EQ(Rows("select F_SFtype, F_SFname, F_price from T_wyFYrec order by F_ID"), ledger);
    EXPECT_EQ(SharedNames(), (std::vector<String>{"物业费", "水费"}));
    // Adding an item does not touch them either.
    Play<TfrmFYinfoEdit>([](TfrmFYinfoEdit* dialog) {
        // The fixture has items 001 to 003, so the dialog offers 004 as the next code.
        EXPECT_EQ(dialog->edtCode->Text(), "004");
        dialog->edtName->SetText("电费");
        dialog->Button1->Click();
        dialog->Button2->Click();
    });
    list->NewClick();
    EXPECT_EQ(Rows("select F_SFtype, F_SFname, F_price from T_wyFYrec order by F_ID"), ledger);
}

TEST_F(FeeItems, AFailingRenameKeepsNothing) {
    // The rename is made to fail once in each table. In whichever order the parts are written, one
    // already done has to be undone in at least one round.
    for (const char* table : {"T_wyFYrec", "t_wyGTrec"}) {
        SCOPED_TRACE(table);
        // The trigger fires only for an update that sets F_SFname, so it stops the rename and no
        // other change to the table.
        Dm->ADOcnn()->Database().ExecuteSql(String("CREATE TRIGGER no_rename BEFORE UPDATE OF F_SFname ON ") + table +
                              " BEGIN SELECT RAISE(ABORT, 'locked'); END");
        auto list = Open<TfrmFYinfoGL>();
        Messages.clear();
        EditItem(*list, "001", [](TfrmFYinfoEdit* dialog) {
            dialog->edtName->SetText("管理费");
            // The price is changed together with the name. Finding 1.5 again below shows that the
            // item's own row was also put back.
            dialog->ceSFprice->SetValue(9);
            dialog->Button1->Click();
            EXPECT_EQ(dialog->ModalResult(), mrNone); // still open, with what was typed
            EXPECT_EQ(dialog->edtName->Text(), "管理费");
            dialog->Button2->Click();
        });
        EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"保存失败：" + MsgCauseRefused, 3}}));
        EXPECT_EQ(One("select F_name, F_SFprice from T_FYinfo where F_code = '001'"), "物业费|1.5");
        EXPECT_EQ(LedgerNames(), (std::vector<String>{"物业费", "物业费", "物业费", "物业费", "水费"}));
        EXPECT_EQ(SharedNames(), (std::vector<String>{"物业费", "水费"}));
        // Without this the second round would meet the trigger on T_wyFYrec again, and its name
        // could not be used a second time.
        Dm->ADOcnn()->Database().ExecuteSql("DROP TRIGGER no_rename");
    }
}

TEST_F(FeeItems, TheSearchEntriesSearchMethodEstateAndRemark) {
    // Only item 002 gets a remark, so the search for 每月 in the last column has exactly one hit.
    Dm->RunSQL("update T_FYinfo set F_memo1 = '每月一次' where F_code = '002'");
    auto list = Open<TfrmFYinfoGL>();
    std::vector<String> entries;
    for (int i = 0; i < list->ComboBox1->Items()->Count(); ++i)
        entries.push_back(list->ComboBox1->Items()->Strings(i));
    EXPECT_EQ(entries, (std::vector<String>{"编号", "类型", "区域", "备注"}));
    // The counts also show how each column matches. "02" finds nothing although 002 contains it,
    // so a code is compared from its beginning, while 面积 is found inside 按面积.
    struct Case {
        int Column;
        String Text;
        int Count;
    } cases[] = {{0, "00", 3}, {0, "02", 0}, {1, "面积", 1}, {1, "按", 3},
                 {2, "翠湖", 1}, {2, "小区", 2}, {3, "每月", 1}};
    for (const Case& c : cases) {
        list->ComboBox1->SetItemIndex(c.Column);
        list->SearchPanel->ColumnChanged();
        // The method is chosen from a combo box, which is shown for that column only.
        EXPECT_EQ(list->ComboBox2->Visible(), c.Column == 1);
        // The combo box takes effect through the button, while a change in Edit1 runs the search
        // at once.
        if (c.Column == 1) {
            list->ComboBox2->SetText(c.Text);
            list->SpeedButton1->Click();
        } else
            list->Edit1->SetText(c.Text);
        EXPECT_EQ(list->QryTable->RecordCount(), c.Count) << c.Column << " " << c.Text;
    }
    EXPECT_TRUE(Messages.empty());
}

} // namespace
