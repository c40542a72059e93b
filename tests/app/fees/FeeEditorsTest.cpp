// The fee record editors: captions, the house by picker and by room code, the proposed reading,
// price and quantity, the deadline, continuous add, editing, a failing save, a house that must
// be looked up, and a paid row's kept figures.
#include "FeeScenario.h"

#include "app/fees/uFrmWYFYscEdit.h"
#include "app/fees/uFrmWYFYscEdit1.h"
#include "app/registers/uDLGfcinfoCX.h"

#include "app/core/FormControls.h"
#include "app/core/MoneyPlaces.h"

#include "controls/kxCurrEdit.h"
#include "db/DbEngine.h"
#include "grid/DBCtrlsGxNavigator.h"
#include "grid/DBGridGx.h"
#include "gui/Accessibility.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"

namespace {

// Drives the two fee record editors as an operator would and then reads the saved rows back by
// SQL. Each test opens a ledger on a charging method and item, registers handlers for the forms
// about to open, and only then clicks new or edit; the handlers type, click and check while the
// form is up. The editor's handler is registered before the picker's, because the picker opens
// from inside the editor. Handlers finish by saving with Button1 or leaving with Button2. The
// tests on FeeRecordSaves run on both database engines, the others once.
class FeeEditors : public FeeScenario {
protected:
    // Plays the picker: the estate's node, the room, 确定.
    void PlayPicker(const String& estate, const String& room) {
        // Captured by copy: the handler runs on a later click, when this method has returned and
        // its parameters are gone.
        Play<TDLGfcinfoCX>([=](TDLGfcinfoCX* picker) {
            for (int i = 0; i < picker->tvTree->Items()->Count(); ++i)
                if (picker->tvTree->Items()->Item(i)->Text() == estate) {
                    // Texts are compared whole, so 绿园 does not select 绿园二期.
                    picker->tvTree->SetSelected(picker->tvTree->Items()->Item(i));
                    break;
                }
            picker->tvTree->OnDblClick(picker->tvTree);
            // Locate also moves the list to the room that the button then confirms. A failed
            // ASSERT leaves only this handler, with the picker unconfirmed.
            ASSERT_TRUE(picker->QryTable->Locate("F_code", room)) << room;
            picker->BitBtn1->Click();
        });
    }
    // Plays an editor of class T with the handler, opened by 新增 or 修改.
    // pick: the picker's estate and room when the editor opens it once.
    template <class T>
    void PlayEditor(TfrmWYFYscgl& ledger, bool edit, std::function<void(T*)> handler,
                    std::pair<String, String> pick = {}) {
        Play<T>(std::move(handler));
        if (!pick.first.empty()) PlayPicker(pick.first, pick.second);
        // An edit takes the ledger's current row, so a test with several rows must move the list
        // to the right one first.
        if (edit)
            static_cast<TListWindow&>(ledger).EditClick();
        else
            static_cast<TListWindow&>(ledger).NewClick();
    }
    // Sets the value directly, without keystrokes. The figures that depend on it are already
    // recalculated when this returns, so tests check them on the next line.
    static void Type(TCustomNumEdit* edit, double value) { edit->SetValue(value); }
};

// The record editors' lookups and saves, on both engines.
class FeeRecordSaves : public OnEngines<FeeEditors> {};

TEST_F(FeeEditors, CaptionsByEditorAndMode) {
    auto ledger = LedgerOn("按用量", "水费");
    // The template argument must be the form the method opens: 按用量 opens TfrmWYFYscEdit, and the
    // other methods used here open TfrmWYFYscEdit1.
    PlayEditor<TfrmWYFYscEdit>(*ledger, false, [](TfrmWYFYscEdit* editor) {
        EXPECT_EQ(editor->Caption(), "抄表记录 - 新增");
        EXPECT_TRUE(editor->CheckBox1->Visible());
        // The "…" beside the room is named for screen readers by what it does.
        EXPECT_EQ(AccessibleTree(editor->sbFind).Name, "选择房屋");
        editor->Button2->Click();
    });
    ChooseMethod(*ledger, "按面积");
    // An edit needs a row, so one is added before its item is chosen in the ledger.
    AddFee({.House = House101, .Method = "按面积", .Item = "物业管理费", .Room = "1-0101", .Estate = "绿园"});
    ChooseItem(*ledger, "物业管理费");
    PlayEditor<TfrmWYFYscEdit1>(*ledger, true, [](TfrmWYFYscEdit1* editor) {
        EXPECT_EQ(editor->Caption(), "物费费用(物业管理费)记录 - 修改");
        EXPECT_TRUE(editor->DBNavigator1->Visible());
        EXPECT_EQ(AccessibleTree(editor->DBNavigator1->Button(nbLast)).Name, "末项");
        editor->Button2->Click();
    });
}

TEST_P(FeeRecordSaves, APickedHouseStartsAtItsPreviousReadingAndTheUsageFollows) {
    auto ledger = LedgerOn("按用量", "水费");
    PlayEditor<TfrmWYFYscEdit>(*ledger, false, [&](TfrmWYFYscEdit* editor) {
        EXPECT_EQ(editor->edtOperName->Text(), "admin");
        // The L suffix matters: 3.2 has no exact binary form, so where long double is wider a
        // plain double would not compare equal.
        EXPECT_EQ(editor->cePrice->Value(), 3.2L);
        editor->sbFind->Click();
        EXPECT_EQ(editor->HouseId(), House101);
        EXPECT_EQ(editor->edtXQname->Text(), "绿园");
        EXPECT_EQ(editor->edtLDcode->Text(), "1");
        EXPECT_EQ(editor->edtFZname->Text(), "王一");
        // The pick puts the house's previous reading in both boxes, so the usage starts at 0 until
        // a current reading is typed.
        EXPECT_EQ(editor->rceBamount->Value(), 1200.25L);
        EXPECT_EQ(editor->rceEamount->Value(), 1200.25L);
        EXPECT_EQ(editor->rceAmount->Value(), 0);
        Type(editor->rceEamount, 1234.5);
        EXPECT_EQ(editor->rceAmount->Value(), 34.25L);
        // FromRaw counts ten-thousandths: 1234.5 - 1200.25 = 34.25, and 34.25 x 3.2 = 109.6, which
        // is 1096000.
        EXPECT_EQ(MoneyOf(editor->ceTotalPrice), Currency::FromRaw(1096000));
        // Unticked, a successful save closes the editor with mrOk. Left ticked, it stays open for
        // the next record with mrNone.
        editor->CheckBox1->SetChecked(false);
        editor->Button1->Click();
        EXPECT_EQ(editor->ModalResult(), mrOk);
    }, {"绿园", "1-0101"});
    // The edit date singles out the new row among those the ledger already has.
    EXPECT_EQ(One("select F_mainID, F_FZcode, F_XQname, F_LDcode, F_FZname, F_Bamount, F_Eamount, F_amount, F_price, "
                  "F_totalPrice, F_SFtype, F_SFname, F_OperName, F_JFflag, F_GTflag from T_wyFYrec where F_editDate = "
                  "#2027-05-31#"),
              IntToStr(House101) + "|1-0101|绿园|1|王一|1200.25|1234.5|34.25|3.2|109.6|按用量|水费|admin|False|0");
    EXPECT_EQ(ledger->QryTable->FieldByName("F_FZcode")->AsString(), "1-0101"); // the list on the new row
}

TEST_F(FeeEditors, ThePriceIsKeptUnlessZeroAndTheQuantityFollowsTheMethod) {
    struct TCase {
        const char* Method;
        const char* Item;
        double Typed;      // the quantity typed before the house is picked
        double Price;      // 单价 before the pick
        double Quantity;   // after the pick
        double PriceAfter; // after the pick
    };
    // Picking a house fills a zero price from the item but keeps a typed one: 120 x 1.5 = 180
    // against 120 x 2.5 = 300. The typed 7 gives way to the house's 120 or 4, except under 按自定义,
    // where it stays and gives 7 x 2 = 14.
    const TCase cases[] = {
        {"按面积", "物业管理费", 7, 0, 120, 1.5},
        {"按面积", "物业管理费", 7, 2.5, 120, 2.5},
        {"按住户", "卫生费", 7, 0, 4, 5},
        {"按自定义", "车位费", 7, 0, 7, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(String(c.Item) + " " + FloatToStr(c.Price));
        auto ledger = LedgerOn(c.Method, c.Item);
        PlayEditor<TfrmWYFYscEdit1>(*ledger, false, [&](TfrmWYFYscEdit1* editor) {
            // Quantity and price go in before the pick, since the test is about which of them the
            // pick replaces.
            Type(editor->rceAmount, c.Typed);
            Type(editor->cePrice, c.Price);
            editor->sbFind->Click();
            EXPECT_EQ(editor->rceAmount->Value(), static_cast<Extended>(c.Quantity));
            EXPECT_EQ(editor->cePrice->Value(), static_cast<Extended>(c.PriceAfter));
            EXPECT_EQ(MoneyOf(editor->ceTotalPrice), MoneyProduct(Currency::FromDouble(c.PriceAfter), c.Quantity));
            editor->Button2->Click();
        }, {"绿园", "1-0102"});
    }
}

// The amount due the editor works out, and one typed over it, are saved at the money places:
// 89.5 at 1.55 proposes 138.73 (138.725); 12.345 typed is saved as 12.35.
TEST_P(FeeRecordSaves, TheAmountDueIsProposedAndSavedAtTheMoneyPlaces) {
    auto ledger = LedgerOn("按自定义", "车位费");
    // A typed amount of 0 stands for leaving the proposed amount as it is.
    for (const auto& [typed, saved] : {std::pair<double, const char*>{0, "138.73"}, {12.345, "12.35"}}) {
        SCOPED_TRACE(saved);
        // Clears the previous pass's row, so the query at the end finds just the one saved in this
        // pass.
        Dm->RunSQL("delete from T_wyFYrec where F_SFname = '车位费'");
        // [&] takes no structured binding in clang 14: the typed amount by name.
        PlayEditor<TfrmWYFYscEdit1>(*ledger, false, [&, typed = typed](TfrmWYFYscEdit1* editor) {
            editor->sbFind->Click();
            Type(editor->rceAmount, 89.5);
            Type(editor->cePrice, 1.55);
            EXPECT_EQ(MoneyOf(editor->ceTotalPrice), StrToCurr("138.73"));
            // Typed last, because a change of quantity or price works the amount out again and
            // would overwrite it.
            if (typed != 0) Type(editor->ceTotalPrice, typed);
            editor->CheckBox1->SetChecked(false);
            editor->Button1->Click();
            EXPECT_EQ(editor->ModalResult(), mrOk);
        }, {"绿园", "1-0102"});
        // Quantity and price are saved as typed even when the amount is no longer their product.
        EXPECT_EQ(One("select F_amount, F_price, F_totalPrice from T_wyFYrec where F_SFname = '车位费'"),
                  String("89.5|1.55|") + saved);
    }
}

TEST_F(FeeEditors, TheRoomCodeLooksUpItsOneHouseOrOpensThePicker) {
    auto ledger = LedgerOn("按面积", "物业管理费");
    // 1-0101 is in both estates: the operator picks.
    PlayEditor<TfrmWYFYscEdit1>(*ledger, false, [&](TfrmWYFYscEdit1* editor) {
        // Focus starts in the room box, so the later check proves that Enter moved it on.
        editor->edtFZcode->SetFocus();
        editor->edtFZcode->SetText(" 1-0102 ");
        // The blanks around the code are dropped and its single match is taken without the picker,
        // leaving the one picker handler for 1-0101.
        SimulateKey(editor->edtFZcode, VK_RETURN);
        EXPECT_EQ(editor->HouseId(), House102);
        EXPECT_EQ(editor->edtFZcode->Text(), "1-0102");
        EXPECT_EQ(editor->rceAmount->Value(), 120);
        EXPECT_NE(editor->ActiveControl(), editor->edtFZcode); // moved on
        editor->edtFZcode->SetFocus();
        editor->edtFZcode->SetText("1-0101");
        SimulateKey(editor->edtFZcode, VK_RETURN);
        // The second lookup replaces the first house entirely, quantity included: 120 becomes 99.
        EXPECT_EQ(editor->HouseId(), OtherEstate101);
        EXPECT_EQ(editor->edtXQname->Text(), "绿园二期");
        EXPECT_EQ(editor->rceAmount->Value(), 99);
        editor->Button2->Click();
    }, {"绿园二期", "1-0101"});
    EXPECT_EQ(User.Requests().size(), 2u); // the editor and the picker
}

TEST_F(FeeEditors, ThePeriodEndMovesTheDeadline) {
    auto ledger = LedgerOn("按用量", "水费");
    PlayEditor<TfrmWYFYscEdit>(*ledger, false, [](TfrmWYFYscEdit* editor) {
        EXPECT_EQ(editor->dtpSFdate->Date(), EncodeDate(2027, 5, 31));
        editor->dtpToDate->SetDate(EncodeDate(2027, 1, 31));
        // The test calls the change handler itself after setting the date.
        editor->dtpToDate->OnChange(editor->dtpToDate);
        // 31 January has no counterpart in February, so the deadline falls on that month's last
        // day, the 28th in 2027.
        EXPECT_EQ(editor->dtpSFdate->Date(), EncodeDate(2027, 2, 28));
        editor->Button2->Click();
    });
}

TEST_F(FeeEditors, AContinuousAddStartsTheNextRecordEmpty) {
    auto ledger = LedgerOn("按面积", "物业管理费");
    PlayEditor<TfrmWYFYscEdit1>(*ledger, false, [&](TfrmWYFYscEdit1* editor) {
        editor->sbFind->Click();
        editor->cbbEmpName->SetText("张工");
        editor->Memo1->SetText("首期");
        // Differs from the starting date, so both the saved value and the later reset can be seen.
        editor->dtpFromDate->SetDate(EncodeDate(2027, 2, 28));
        editor->Button1->Click();
        // mrNone keeps the form open: the continuous-add box was left ticked.
        EXPECT_EQ(editor->ModalResult(), mrNone);
        // -1 means no house, so the next record needs a lookup of its own.
        EXPECT_EQ(editor->HouseId(), -1);
        for (TEdit* box : {editor->edtFZcode, editor->edtXQname, editor->edtLDcode, editor->edtFZname})
            EXPECT_EQ(box->Text(), "") << box->Name();
        EXPECT_EQ(editor->cbbEmpName->Text(), "");
        EXPECT_EQ(editor->Memo1->Text(), "");
        EXPECT_EQ(editor->dtpFromDate->Date(), EncodeDate(2027, 5, 31));
        EXPECT_EQ(editor->rceAmount->Value(), 0);
        // The quantity is emptied but the price returns to the item's 1.5, ready for the next
        // house.
        EXPECT_EQ(editor->cePrice->Value(), 1.5L);
        EXPECT_EQ(editor->ActiveControl(), editor->edtFZcode);
        editor->Button2->Click();
    }, {"绿园", "1-0101"});
    // The row holds the values from before the reset: 86.5 x 1.5 = 129.75.
    EXPECT_EQ(One("select F_FZcode, F_amount, F_totalPrice, F_empName, F_memo1, F_fromDate from T_wyFYrec where "
                  "F_SFname = '物业管理费'"),
              "1-0101|86.5|129.75|张工|首期|2027-02-28");
}

TEST_P(FeeRecordSaves, AnEditKeepsMethodAndItemAndWritesTheOperatorWhoSaves) {
    const int id = AddFee({.House = House102, .Method = "按住户", .Item = "卫生费", .Price = "5", .Room = "1-0102",
                           .Estate = "绿园"});
    // Gives the row another operator and a consistent 4 x 5 = 20, so that a change of either
    // shows.
    Dm->RunSQL("update T_wyFYrec set F_OperName = '前任', F_amount = 4, F_totalPrice = 20 where F_ID = " + IntToStr(id));
    auto ledger = LedgerOn("按住户", "卫生费");
    ledger->CurSFtype = "按面积"; // whatever the window holds now, the row keeps its own
    ledger->CurSFname = "物业管理费";
    PlayEditor<TfrmWYFYscEdit1>(*ledger, true, [&](TfrmWYFYscEdit1* editor) {
        EXPECT_EQ(editor->HouseId(), House102);
        // The editor shows the row's stored operator; the save replaces it with the current one,
        // admin.
        EXPECT_EQ(editor->edtOperName->Text(), "前任");
        EXPECT_EQ(MoneyOf(editor->ceTotalPrice), Currency::FromRaw(200000));
        Type(editor->rceAmount, 3);
        // 3 x 5 = 15; the 14.5 typed next must survive the save unchanged.
        EXPECT_EQ(MoneyOf(editor->ceTotalPrice), Currency::FromRaw(150000));
        Type(editor->ceTotalPrice, 14.5); // typed over
        editor->Button1->Click();
        EXPECT_EQ(editor->ModalResult(), mrOk);
    });
    EXPECT_EQ(One("select F_SFtype, F_SFname, F_OperName, F_amount, F_totalPrice from T_wyFYrec where F_ID = " +
                  IntToStr(id)),
              "按住户|卫生费|admin|3|14.5");
}

TEST_P(FeeRecordSaves, AFailingSaveWritesNothingAndKeepsTheInput) {
    auto ledger = LedgerOn("按面积", "物业管理费");
    // Makes the insert itself fail, so the input passes the editor's own checks and is turned back
    // by the database.
    RefuseWrites("refuse_fee", "INSERT", "T_wyFYrec");
    PlayEditor<TfrmWYFYscEdit1>(*ledger, false, [&](TfrmWYFYscEdit1* editor) {
        editor->sbFind->Click();
        // Differs from the house's own 86.5, so a silent refill after the failure would show; 90 x
        // 1.5 = 135.
        Type(editor->rceAmount, 90);
        editor->Button1->Click();
        EXPECT_EQ(editor->ModalResult(), mrNone);
        EXPECT_EQ(editor->edtFZcode->Text(), "1-0101");
        EXPECT_EQ(editor->rceAmount->Value(), 90);
        EXPECT_EQ(MoneyOf(editor->ceTotalPrice), Currency::FromRaw(1350000));
        editor->Button2->Click();
    }, {"绿园", "1-0101"});
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"保存失败：" + MsgCauseRefused, 3}}));
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_SFname = '物业管理费'"), "0");
}

TEST_P(FeeRecordSaves, OnlyALookedUpHouseIsSaved) {
    // A stored row with house -1, used by the edit case and as the only row that may exist after
    // every case.
    const int orphan = AddFee({.House = -1, .Method = "按面积", .Item = "物业管理费", .Room = "9-9999", .Estate = "绿园"});
    struct TCase {
        const char* Name;
        bool Edit;
        std::function<void(TfrmWYFYscEdit1*)> Input;
    };
    const TCase cases[] = {
        {"no house", false, [](TfrmWYFYscEdit1*) {}},
        {"a code typed", false, [](TfrmWYFYscEdit1* e) { e->edtFZcode->SetText("1-0102"); }},
        {"a code typed over the picked one", false,
         [](TfrmWYFYscEdit1* e) {
             // Changing the code after a pick must drop the picked house; otherwise the fee would
             // be saved to a house other than the one shown.
             e->sbFind->Click();
             e->edtFZcode->SetText("1-0102");
         }},
        {"a row without a house", true, [](TfrmWYFYscEdit1*) {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Messages gather across cases, and the check below expects exactly one.
        Messages.clear();
        auto ledger = LedgerOn("按面积", "物业管理费");
        ASSERT_TRUE(ledger->QryTable->Locate("F_ID", orphan));
        PlayEditor<TfrmWYFYscEdit1>(*ledger, c.Edit, [&](TfrmWYFYscEdit1* editor) {
            c.Input(editor);
            editor->Button1->Click();
            EXPECT_EQ(editor->ModalResult(), mrNone);
            EXPECT_EQ(editor->ActiveControl(), editor->edtFZcode);
            editor->Button2->Click();
        }, {c.Edit ? String() : String("绿园"), "1-0101"});
        // The edit case passes an empty estate, so no picker is registered for it.
        EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"当前房间编号不能为空！", 0}}));
        // One row with -1 proves both that nothing was inserted and that the edit left the orphan
        // alone.
        EXPECT_EQ(Rows("select F_mainID from T_wyFYrec where F_SFname = '物业管理费'"), std::vector<String>{"-1"});
        // The first two cases never open the picker, so its unused handler is discarded before the
        // next case.
        User = TScriptedResponder();
    }
}

TEST_P(FeeRecordSaves, APaidRowKeepsItsHouseAndFigures) {
    AddFee({.House = House101, .Previous = "1200.25", .Current = "1234.5", .Amount = "34.25", .Total = "109.6",
            .Paid = true, .Room = "1-0101", .Estate = "绿园"});
    auto ledger = LedgerOn("按用量", "水费");
    // With a single row in the list, the edit is sure to open on the paid one.
    ASSERT_EQ(ledger->QryTable->RecordCount(), 1);
    PlayEditor<TfrmWYFYscEdit>(*ledger, true, [](TfrmWYFYscEdit* editor) {
        EXPECT_TRUE(editor->edtFZcode->ReadOnly());
        EXPECT_FALSE(editor->sbFind->Enabled());
        // The element type is spelled out so that pointers to different edit classes can share the
        // list; a bare braced list needs them all alike.
        for (TCustomNumEdit* figure : std::initializer_list<TCustomNumEdit*>{
                 editor->rceBamount, editor->rceEamount, editor->rceAmount, editor->cePrice, editor->ceTotalPrice})
            EXPECT_TRUE(figure->ReadOnly()) << figure->Name();
        // The memo stays open on a paid row, and saving it must leave the figures and the paid
        // flag as they were.
        EXPECT_FALSE(editor->Memo1->ReadOnly());
        editor->Memo1->SetText("已收");
        editor->Button1->Click();
        EXPECT_EQ(editor->ModalResult(), mrOk);
    });
    EXPECT_EQ(One("select F_Eamount, F_totalPrice, F_memo1, F_JFflag from T_wyFYrec where F_SFname = '水费' and "
                  "F_JFflag = True"),
              "1234.5|109.6|已收|True");
}

// Parameterised tests run only once instantiated; this supplies the engines for every TEST_P
// above.
ORV_APP_ON_BOTH_ENGINES(FeeRecordSaves);

} // namespace
