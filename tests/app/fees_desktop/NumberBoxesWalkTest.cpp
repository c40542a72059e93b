// Every number box of the program's windows typed into as a user types, on a real display with a
// window manager (Xvfb and openbox, started by the test): each window opened from its action (its
// dialog from the list's own command), each box that takes input focused, "150.5", "0.05" and
// "1234567.89" typed key by key (whole numbers in the boxes without decimals), then Tab. The text
// stays as typed while the box has the focus, even where the window's change handler shows its
// figures again; the value is the number typed and the box then shows it in its display format. A
// sixteen-digit amount is refused with the program's message, never an exception's text.
#include "FeesWalkFixture.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/core/FormControls.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "app/fees/uFrmWuyeFYjsgl.h"
#include "app/fees/uFrmYJFYdetailTJ.h"
#include "app/registers/ListWindow.h"
#include "app/registers/uFrmCarPosGL.h"
#include "app/registers/uFrmPJdepotGL.h"

#include "controls/kxCurrEdit.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

struct TTyped {
    const char* Text;
    long double Value;
};
// The large number first: a box left at a small one keeps the totals worked out from it within
// what money holds when the next box is typed into.
const std::vector<TTyped> DecimalInputs = {{"1234567.89", 1234567.89L}, {"150.5", 150.5L}, {"0.05", 0.05L}};
const std::vector<TTyped> WholeInputs = {{"1234567", 1234567}, {"150", 150}, {"5", 5}};

// What the windows' display formats show for those numbers once the box is left.
const std::map<String, std::map<String, String>> ShownTexts = {
    {"￥,0.00", {{"150.5", "￥150.50"}, {"0.05", "￥0.05"}, {"1234567.89", "￥1,234,567.89"}}},
    {"￥,0.00;-￥,0.00", {{"150.5", "￥150.50"}, {"0.05", "￥0.05"}, {"1234567.89", "￥1,234,567.89"}}},
    {"￥,0.00##;-￥,0.00##", {{"150.5", "￥150.50"}, {"0.05", "￥0.05"}, {"1234567.89", "￥1,234,567.89"}}},
    {"0.##",
     {{"150.5", "150.5"},
      {"0.05", "0.05"},
      {"1234567.89", "1234567.89"},
      {"150", "150"},
      {"5", "5"},
      {"1234567", "1234567"}}},
    {"0.####", {{"150.5", "150.5"}, {"0.05", "0.05"}, {"1234567.89", "1234567.89"}}},
    {",0.##",
     {{"150.5", "150.5"},
      {"0.05", "0.05"},
      {"1234567.89", "1,234,567.89"},
      {"150", "150"},
      {"5", "5"},
      {"1234567", "1,234,567"},
      {"2", "2"},
      {"4", "4"},
      {"0", "0"}}},
};

bool TakesInput(TCustomNumEdit* box) {
    if (box->ReadOnly() || !box->Visible() || !box->Enabled()) return false;
    for (TWinControl* p = box->Parent(); p; p = p->Parent())
        if (!dynamic_cast<TTabSheet*>(p) && (!p->Visible() || !p->Enabled())) return false;
    return true;
}

// The number boxes of the form that take input, in the order the window made them.
std::vector<TCustomNumEdit*> InputBoxes(TCustomForm* form) {
    std::vector<TCustomNumEdit*> boxes;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* box = dynamic_cast<TCustomNumEdit*>(form->Components(i)))
            if (TakesInput(box)) boxes.push_back(box);
    return boxes;
}

// One window of the table: how it is reached, and the boxes it offers for input.
struct TNumberWindow {
    const char* Name;
    int Action;
    // Run on the action's window: opens the dialog (Modal) or readies the window's own boxes.
    std::function<void(TCustomForm*)> Open;
    bool Modal;
    std::vector<String> Boxes;
    std::vector<TTyped> Inputs; // empty: by the box's decimals
};

class NumberBoxesWalk : public FeesWalk {
protected:
    void StartWithFees() {
        StartSeeded();
        if (HasFatalFailure()) return;
        for (const auto& [house, room, item, total] :
             {std::tuple{1, seed::RoomCode(0), "物业管理费", "100.5"},
              std::tuple{1, seed::RoomCode(0), "卫生费", "20.25"}})
            dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, "
                           "F_SFname, F_amount, "
                           "F_price, F_totalPrice) values (" +
                           IntToStr(house) + ", '" + seed::EstateA + "', '" + room +
                           "', '2026-03-31', '按自定义', '" + item + "', 1, " + total + ", " + total + ")");
    }

    // Each input typed into the box key by key, then Tab: the text while typing, the value and the
    // shown text after. A failure names the window and the box, at the caller's line.
    void TypeInto(TCustomNumEdit* box, const std::vector<TTyped>& inputs, const String& windowName,
                  TStepPlace where = TStepPlace::current()) {
        const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), windowName);
        for (const TTyped& input : inputs) {
            const String name = windowName + "." + box->Name() + " <- " + input.Text;
            ShowPageOf(box, where);
            RealClickToFocus(box, where);
            EXPECT_TRUE(box->Focused()) << name;
            // What the box holds selected from its end to its start, the input typed over it.
            RealKey(box, VK_END, TShiftState(), where);
            RealKey(box, VK_HOME, TShiftState{ssShift}, where);
            RealType(box, input.Text, where);
            EXPECT_EQ(box->Text(), input.Text) << name << ": the text as typed";
            RealKey(box, VK_TAB, TShiftState(), where);
            EXPECT_FALSE(box->Focused()) << name;
            EXPECT_NEAR(static_cast<double>(box->Value()), static_cast<double>(input.Value), 1e-9) << name;
            const auto format = ShownTexts.find(box->DisplayFormat());
            if (format == ShownTexts.end()) {
                ADD_FAILURE() << name << ": no shown texts for the format " << box->DisplayFormat();
                continue;
            }
            const auto shown = format->second.find(input.Text);
            ASSERT_NE(shown, format->second.end()) << name;
            EXPECT_EQ(box->PaintedText(), shown->second) << name;
        }
    }

    void TypeIntoEveryBox(TCustomForm* form, const TNumberWindow& window,
                          TStepPlace where = TStepPlace::current()) {
        EXPECT_TRUE(AwaitWindow(form, true, where)) << window.Name;
        std::vector<String> names;
        const std::vector<TCustomNumEdit*> boxes = InputBoxes(form);
        for (TCustomNumEdit* box : boxes)
            names.push_back(box->Name());
        EXPECT_EQ(names, window.Boxes) << window.Name << ": the boxes that take input";
        for (TCustomNumEdit* box : boxes)
            TypeInto(box,
                     !window.Inputs.empty()      ? window.Inputs
                     : box->DecimalPlaces() == 0 ? WholeInputs
                                                 : DecimalInputs,
                     window.Name, where);
        WalkShot(String("number_boxes_") + window.Name);
    }

    void Walk(const TNumberWindow& window, TStepPlace where = TStepPlace::current()) {
        User.Form([&](TCustomForm* outer) {
            if (window.Modal) {
                User.Form([&](TCustomForm* dialog) {
                    TypeIntoEveryBox(dialog, window, where);
                    return static_cast<int>(mrCancel);
                });
                window.Open(outer);
            } else {
                if (window.Open) window.Open(outer);
                TypeIntoEveryBox(outer, window, where);
            }
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(window.Action, where);
        EXPECT_EQ(User.Pending(), 0) << window.Name;
    }

    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

// 新增 of the list window: its tool bar's button, or 添加配件 of the spare-part list, which shows
// buttons of its own instead of the tool bar.
void NewRecord(TCustomForm* form) {
    auto& list = dynamic_cast<TListWindow&>(*form);
    RealClick(list.tbNew ? static_cast<TControl*>(list.tbNew)
                         : dynamic_cast<TControl*>(list.FindComponent("sbAddGood")));
}

// The collection window with house 1 found and its rows ticked (全选).
void FindHouseOne(TCustomForm* form) {
    auto& w = dynamic_cast<TfrmWuyeFYjsgl&>(*form);
    TypeOver(w.cbbXQname, seed::EstateA);
    RealKey(w.cbbXQname, VK_TAB); // out of the box, its completion list closed
    TypeOver(w.edtQRYcode, seed::RoomCode(0));
    RealClick(w.SpeedButton1);
    RealClick(w.Button1);
}

TEST_F(NumberBoxesWalk, EveryBoxKeepsWhatIsTypedAndShowsItFormatted) {
    StartWithFees();
    const std::vector<TNumberWindow> windows = {
        {"estates", 201, NewRecord, false, {"rceLDamount", "rceDYamount", "rceFJamount"}, {}},
        {"facility", 203, NewRecord, true, {"rceAmount", "ceprice", "ceTotalprice"}, {}},
        {"house", 301, NewRecord, true, {"rcebuildarea", "rceusearea", "ceHTprice", "rceZHnum"}, {}},
        {"fee_item", 207, NewRecord, true, {"ceSFprice"}, {}},
        {"parking_space", 306, NewRecord, true, {"ceYSprice", "ceYZprice"}, {}},
        {"parking_sale",
         306,
         [](TCustomForm* f) { RealClick(dynamic_cast<TfrmCarPosGL&>(*f).tbPZ); }, // 销售
         true,
         {"ceSJprice"},
         {}},
        {"spare_part", 206, NewRecord, true, {"ceprice1", "cePrice2", "rceAmount"}, {}},
        {"stock_in",
         206,
         [](TCustomForm* f) {
             auto& parts = dynamic_cast<TfrmPJdepotGL&>(*f);
             ClickCell(parts.DBGridGx1, "F_code", 0);
             RealKey(parts.DBGridGx1, VK_F5);
         },
         true,
         {"rceAddAmount"},
         {}},
        {"company", 101, nullptr, false, {"ceEnrolprice", "rceEmpNumber"}, {}},
        {"decimal_places",
         108,
         nullptr,
         false,
         {"rceAmount", "rcePrice", "rceTotal"},
         {{"2", 2}, {"4", 4}, {"0", 0}}},
        {"collection", 304, FindHouseOne, false, {"ceSKprice"}, {}},
        {"discount",
         304,
         [](TCustomForm* f) {
             FindHouseOne(f);
             RealClick(dynamic_cast<TfrmWuyeFYjsgl&>(*f).bYH);
         },
         true,
         {"ceYHprice"},
         {}},
        {"prepayment", 305, NewRecord, true, {"cePrice"}, {}},
        {"repair", 307, NewRecord, true, {"ceFWprice"}, {}},
        {"meter_reading", 208, NewRecord, true, {"rceAmount"}, {}},
        {"shared_fee",
         309,
         NewRecord,
         true,
         {"rceBamount", "rceEamount", "rceAmount", "cePrice", "ceTotalPrice"},
         {}},
        {"metered_fee",
         303,
         NewRecord,
         true,
         {"rceBamount", "rceEamount", "rceAmount", "cePrice", "ceTotalPrice"},
         {}},
        {"custom_fee",
         303,
         [](TCustomForm* f) {
             auto& ledger = dynamic_cast<TfrmWYFYscgl&>(*f);
             ChooseEntry(ledger.cbbListType, 3); // 按自定义
             RealClick(ledger.tbNew);
         },
         true,
         {"rceAmount", "cePrice", "ceTotalPrice"},
         {}},
        {"receivable_over",
         501,
         [](TCustomForm* f) {
             auto& detail = dynamic_cast<TfrmYJFYdetailTJ&>(*f);
             RealClick(detail.RadioGroup1->Buttons(1), 6, 6);
             Await("the second choice to be taken",
                   [&detail] { return detail.RadioGroup1->ItemIndex() == 1; });
         },
         false,
         {"ceS"},
         {}},
        {"receivable_due",
         501,
         [](TCustomForm* f) {
             auto& detail = dynamic_cast<TfrmYJFYdetailTJ&>(*f);
             RealClick(detail.RadioGroup1->Buttons(2), 6, 6);
             Await("the third choice to be taken",
                   [&detail] { return detail.RadioGroup1->ItemIndex() == 2; });
         },
         false,
         {"rceT"},
         {}},
    };
    for (const TNumberWindow& window : windows)
        Walk(window);
}

// 收取物业费: 150.5 typed on the keyboard into 收款金额 on a bill of 120.75 gives 29.75 change, and 收款
// collects it; a sixteen-digit amount is refused as it is typed, with one message of the program's
// naming the box.
TEST_F(NumberBoxesWalk, CollectionTakesADecimalAmountAndRefusesOneBeyondMoney) {
    StartWithFees();
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        FindHouseOne(w);
        EXPECT_EQ(w->YSprice(), StrToCurr("120.75"));
        // A click in the box, what it holds selected from its end to its start, 150.5 typed.
        const auto typeAmount = [w] {
            RealClick(w->ceSKprice);
            EXPECT_TRUE(w->ceSKprice->Focused());
            RealKey(w->ceSKprice, VK_END);
            RealKey(w->ceSKprice, VK_HOME, TShiftState{ssShift});
            RealType(w->ceSKprice, "150.5");
            EXPECT_EQ(w->ceSKprice->Text(), "150.5");
            RealKey(w->ceSKprice, VK_TAB);
            EXPECT_EQ(w->ceSKprice->PaintedText(), "￥150.50");
            EXPECT_EQ(w->ZLprice(), StrToCurr("29.75"));
            EXPECT_EQ(w->ceZLprice->PaintedText(), "￥29.75");
        };
        typeAmount();
        WalkShot("number_boxes_collection_change");

        User.Answer(IDOK); // one message for the digits beyond what money holds
        TypeOver(w->ceSKprice, "1234567890123456");
        EXPECT_EQ(w->ceSKprice->Text(), "12345678901");
        RealKey(w->ceSKprice, VK_TAB);
        EXPECT_EQ(w->ZLprice(), StrToCurr("12345678780.25"));

        // 150.5 typed again and collected with 收款.
        typeAmount();
        User.Answer(IDYES); // 实际收款金额为“150.5”，真的确认收费吗？
        User.Answer(IDNO);  // 打印此收款单据吗？
        RealClick(w->bSK);
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(dmData->GetString("select F_SKprice & '|' & F_ZLprice & '|' & F_YSprice from T_wyFKrec"),
                  "150.5|29.75|120.75");
        RealClick(w->Button6);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(304);
    const std::vector<String> messages = MessageTexts();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "收款金额：" + MsgNumberTooLarge);
    EXPECT_EQ(messages[1].rfind("实际收款金额为", 0), 0u) << "the five digits refused said so once";
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
