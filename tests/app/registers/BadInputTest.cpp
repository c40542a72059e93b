// Whatever is typed or pasted into the boxes of the register windows (quotes, "%", "_", "*",
// "?", a NUL, ten megabytes) is stored as typed (NULs dropped, trimmed, cut at the column's
// length) or answered with a clear message, and never breaks a statement.
#include "RegistersFixture.h"

#include "app/registers/ListSearchPanel.h"
#include "app/registers/TypedText.h"
#include "app/registers/uFrmFCinfoEdit.h"
#include "app/registers/uFrmFCinfoGL.h"
#include "app/registers/uFrmPublicSetEdit.h"
#include "app/registers/uFrmPublicSetGL.h"
#include "app/registers/uFrmXQinfoGL.h"
#include "app/registers/uDLGpjDepotJTH.h"
#include "app/registers/uFrmBJinfoEdit.h"
#include "app/registers/uFrmBJinfoGL.h"
#include "app/registers/uFrmCarPosEdit.h"
#include "app/registers/uFrmCarPosEdit1.h"
#include "app/registers/uFrmCarPosGL.h"
#include "app/registers/uFrmFYinfoEdit.h"
#include "app/registers/uFrmFYinfoGL.h"
#include "app/registers/uFrmPJdepotEdit.h"
#include "app/registers/uFrmPJdepotGL.h"
#include "app/registers/uFrmXLinfoEdit.h"
#include "app/registers/uFrmXLinfoGL.h"
#include "app/registers/uFrmYJinfoEdit.h"
#include "app/registers/uFrmYJinfoGL.h"

#include "controls/kxCurrEdit.h"
#include "gui/ActnList.h"

#include "app/core/FormControls.h"

#include "gui/Clipbrd.h"
#include "gui/ComCtrls.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"

namespace {

// The length is given because a constructor that takes only a char pointer stops at the NUL. In
// UTF-8 it is 3 + 1 + 3 = 7 bytes, and a smaller number would cut the last character or lose it.
const String Nul("前\0后", 7);
// The list is built on the first call and handed out by reference, so the tests of this process
// share one copy of the ten-megabyte string.
const std::vector<String>& BadValues() {
    // The values must stay different from each other after trimming, since estates, for one,
    // refuse a code or name that is taken. The long value must stay made of 'x' alone, because
    // Kept recognises it by that.
    static const std::vector<String> values = {"O'Brien",
                                               "50% off",
                                               "a_b",
                                               "*?[x]",
                                               "'; drop table T_FCinfo; --",
                                               Nul,
                                               String(10 * 1024 * 1024, 'x')};
    return values;
}

// For the memos, ten megabytes of lines as far as a memo takes them (a paste is cut there).
String MemoValue(const String& value) {
    // Only the ten-megabyte value passes this limit, so the short ones come back unchanged.
    if (value.size() < 1024 * 1024) return value;
    String lines;
    // A line is 98 + 2 = 100 characters and is added only while it still fits. With 65,535 as the
    // limit the loop stops after 655 lines, at 65,500 characters, so nothing is cut in the middle
    // of a line break.
    while (lines.size() + 100 <= static_cast<size_t>(MemoFieldChars))
        lines += String(98, 'x') + "\r\n";
    return lines;
}

// Every text box, combo box and memo of the form that can be typed into.
void TypeEverywhere(TCustomForm* form, const String& value) {
    // The loop goes through the components the form owns and takes the first branch that fits.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        // Memos are tested before the other edits, so that a control which is both gets the text
        // shortened by MemoValue and not the raw ten megabytes.
        if (auto* memo = dynamic_cast<TCustomMemo*>(c))
            memo->SetText(MemoValue(value));
        else if (auto* edit = dynamic_cast<TCustomEdit*>(c); edit && !edit->ReadOnly() &&
                                                             edit->ClassName() != "TKxCalcEdit" &&
                                                             edit->ClassName() != "TCurrencyEdit")
            edit->SetText(value);
        else if (auto* combo = dynamic_cast<TComboBox*>(c); combo && combo->Enabled())
            combo->SetText(value);
    }
}

// What a box over a column of the length keeps of the value.
String Kept(const String& value, int length) {
    // The cut is made only for a text of nothing but 'x'. With a length of 50 the ten megabytes
    // become fifty 'x', while "O'Brien" comes back whole. Any other value longer than its column
    // would be returned uncut, so a new entry in BadValues has to be short or made of 'x'.
    const String typed = TypedText(value);
    return typed.size() > static_cast<size_t>(length) && typed.find_first_not_of('x') == String::npos
               ? typed.substr(0, static_cast<size_t>(length))
               : typed;
}

// Adds nothing to Registers but a suite name. The tests share one pattern: type the value
// everywhere, save through the real dialog, read the newest row back with a query of their own,
// and compare it with Kept or TypedMemo.
class BadInput : public Registers {};

// One list stays open for all the values, so the rows of earlier rounds are still there when a
// later value is searched.
TEST_F(BadInput, FacilitiesAndTheirSearch) {
    auto list = Open<TfrmPublicSetGL>();
    for (const String& value : BadValues()) {
        // The handler has to be registered before NewClick, because the click opens the dialog and
        // comes back only when the dialog has closed.
        Play<TfrmPublicSetEdit>([&](TfrmPublicSetEdit* dialog) {
            TypeEverywhere(dialog, value);
            dialog->Button1->Click();
            dialog->Button2->Click();
        });
        list->NewClick();
        EXPECT_TRUE(Messages.empty()) << value.substr(0, 20);
        TADOQuery row;
        row.SetConnection(Dm->ADOcnn());
        // The row is read from the table and not from the list, so the check does not depend on
        // how the list shows it. The highest F_ID is taken as the row just added.
        row.SQL()->SetText("select F_name, F_spec, F_memo1 from T_publicSet where F_ID = (select max(F_ID) "
                           "from T_publicSet)");
        row.Open();
        EXPECT_EQ(row.Fields()[0]->AsString(), Kept(value, 255)) << value.substr(0, 20);
        EXPECT_EQ(row.Fields()[2]->AsString(), TypedMemo(MemoValue(value))) << value.substr(0, 20);

        // The index is set from code, so ColumnChanged is called directly to make the panel take
        // up the new column.
        list->ComboBox1->SetItemIndex(1);
        list->SearchPanel->ColumnChanged();
        list->Edit1->SetText(value);
        // Changing the text runs the search without a button. Exactly one hit means that the value
        // was found as typed and that its special characters matched none of the other rows.
        EXPECT_EQ(list->QryTable->RecordCount(), 1) << value.substr(0, 20);
        // Emptying the box lifts the filter before the next value is added.
        list->Edit1->SetText("");
    }
    EXPECT_TRUE(Messages.empty());
}

// Ten megabytes pasted into a memo: it takes what a memo column holds (65,535 characters), says
// that the rest was not taken, and the dialog saves what it shows.
TEST_F(BadInput, APasteBeyondWhatAMemoHoldsIsCutAndSaid) {
    // Here the text arrives by a simulated Ctrl+V, since TypeEverywhere sets the text directly and
    // does not go through a paste.
    auto list = Open<TfrmPublicSetGL>();
    Play<TfrmPublicSetEdit>([&](TfrmPublicSetEdit* dialog) {
        dialog->edtName->SetText("备注测试设施");
        dialog->Memo1->SetFocus();
        Clipboard()->SetAsText(String(10 * 1024 * 1024, 'm'));
        SimulateKey(dialog->Memo1, 'V', TShiftState{ssCtrl});
        EXPECT_EQ(dialog->Memo1->Text().size(), static_cast<size_t>(MemoFieldChars));
        // A failed ASSERT leaves only this handler, not the test, and then the button clicks below
        // are not reached.
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], std::make_pair(MsgMemoTooLong, 2));
        // A full memo takes no typed character either, and says so again.
        SimulateTyping(dialog->Memo1, "x");
        EXPECT_EQ(dialog->Memo1->Text().size(), static_cast<size_t>(MemoFieldChars));
        EXPECT_EQ(Messages.size(), 2u);
        Messages.clear();
        dialog->Button1->Click();
        dialog->Button2->Click();
    });
    list->NewClick();
    // The stored text has the full length the memo showed, so saving cut nothing more off.
    EXPECT_EQ(One("select F_memo1 from T_publicSet where F_name = '备注测试设施'"), String(MemoFieldChars, 'm'));
}

TEST_F(BadInput, EstatesAndHouses) {
    auto estates = Open<TfrmXQinfoGL>();
    auto houses = Open<TfrmFCinfoGL>();
    for (const String& value : BadValues()) {
        // Estates are edited on the list form itself. NewClick has to open the editing panel
        // first, and the typing then goes to the list form instead of a dialog.
        estates->NewClick();
        TypeEverywhere(estates.get(), value);
        EXPECT_TRUE(estates->SaveEstate()) << value.substr(0, 20);
        // After the save the list stands on the saved estate, so its current row can be compared
        // directly.
        EXPECT_EQ(estates->QryTable->FieldByName("F_name")->AsString(), Kept(value, 255));
        EXPECT_EQ(estates->QryTable->FieldByName("F_mem1")->AsString(), TypedMemo(MemoValue(value)));

        Play<TfrmFCinfoEdit>([&](TfrmFCinfoEdit* dialog) {
            TypeEverywhere(dialog, value);
            // TypeEverywhere has put the bad value in the estate box too. An existing estate is
            // set again, so that the house is saved under a real one.
            dialog->cbbXQname->SetText(seed::EstateA);
            dialog->Button1->Click();
            // A successful save closes this dialog with mrOk, so no click on Button2 follows.
            EXPECT_EQ(dialog->ModalResult(), mrOk) << value.substr(0, 20);
        });
        houses->NewClick();
        TADOQuery row;
        row.SetConnection(Dm->ADOcnn());
        row.SQL()->SetText(
            "select F_code, F_FZname, F_mem2 from T_FCinfo where F_ID = (select max(F_ID) from T_FCinfo)");
        row.Open();
        EXPECT_EQ(row.Fields()[0]->AsString(), Kept(value, 50)) << value.substr(0, 20);
        EXPECT_EQ(row.Fields()[2]->AsString(), TypedMemo(MemoValue(value))) << value.substr(0, 20);
    }
    EXPECT_TRUE(Messages.empty());
}

// The newest row of a table, its fields joined by "|".
String Newest(TdmData& dm, const String& table, const String& fields) {
    // Table and field names are joined into the statement as they are, so only fixed names may be
    // passed, not the values under test.
    TADOQuery row;
    row.SetConnection(dm.ADOcnn());
    row.SQL()->SetText("select " + fields + " from " + table + " where F_ID = (select max(F_ID) from " + table +
                       ")");
    row.Open();
    // The bar is added only once the text holds something. The fields "a" and "b" give "a|b", but
    // an empty first field followed by "b" gives just "b".
    String text;
    for (TField* field : row.Fields())
        text += (text.empty() ? "" : "|") + field->AsString();
    return text;
}

// Each round takes one value through the registers in turn, and a round builds on its own earlier
// steps: the part added is the one restocked, and the space added is the one edited.
TEST_F(BadInput, SiteRegistersFeeItemsPartsAndParking) {
    auto cleaning = Open<TfrmBJinfoGL>();
    auto patrol = Open<TfrmXLinfoGL>();
    auto suggestions = Open<TfrmYJinfoGL>();
    auto items = Open<TfrmFYinfoGL>();
    auto parts = Open<TfrmPJdepotGL>();
    auto spaces = Open<TfrmCarPosGL>();
    for (const String& value : BadValues()) {
        // Twenty characters are enough to tell the values apart and keep a failure message from
        // printing ten megabytes.
        const String tag = value.substr(0, 20);
        Play<TfrmBJinfoEdit>([&](TfrmBJinfoEdit* dialog) {
            TypeEverywhere(dialog, value);
            dialog->Button1->Click();
            dialog->Button2->Click();
        });
        cleaning->NewClick();
        EXPECT_EQ(Newest(*Dm, "T_BJinfo", "F_area, F_YSmem"),
                  Kept(value, 50) + "|" + TypedMemo(MemoValue(value)))
            << tag;
        Play<TfrmXLinfoEdit>([&](TfrmXLinfoEdit* dialog) {
            TypeEverywhere(dialog, value);
            dialog->edtCode->SetText(""); // numbered
            dialog->Button1->Click();
            dialog->Button2->Click();
        });
        patrol->NewClick();
        EXPECT_EQ(Newest(*Dm, "T_XLinfo", "F_DSRemp"), Kept(value, 50)) << tag;
        Play<TfrmYJinfoEdit>([&](TfrmYJinfoEdit* dialog) {
            TypeEverywhere(dialog, value);
            dialog->Button1->Click();
            dialog->Button2->Click();
        });
        suggestions->NewClick();
        EXPECT_EQ(Newest(*Dm, "T_YJinfo", "F_code, F_memo2"), Kept(value, 50) + "|" + TypedMemo(MemoValue(value)))
            << tag;
        // The previous round ended with one name chosen in this list. Going back to its first
        // entry lifts that filter, or the new suggestion would not be found.
        suggestions->vleList->SetItemIndex(0); // 全部
        suggestions->ComboBox1->SetItemIndex(0);
        suggestions->SearchPanel->ColumnChanged();
        // The search box holds fewer characters than ten megabytes: it searches what it kept.
        suggestions->Edit1->SetText(value.size() > 1000 ? Kept(value, 50) : value);
        EXPECT_EQ(suggestions->QryTable->RecordCount(), 1) << tag;
        suggestions->Edit1->SetText("");
        // Setting the index from code is followed by calling OnChange by hand, which refills
        // vleList with the names to choose from.
        suggestions->cbbListType->SetItemIndex(2); // 业主姓名: the value is offered and chosen
        suggestions->cbbListType->OnChange(suggestions->cbbListType);
        // Item 0 stands for no filter, so the search starts at 1. If the name were not offered,
        // the selection would stay where it was.
        for (int i = 1; i < suggestions->vleList->ItemCount(); ++i)
            if (suggestions->vleList->Items(i)->SubItems()->Strings(0) == Kept(value, 50))
                suggestions->vleList->SetItemIndex(i);
        EXPECT_EQ(suggestions->QryTable->RecordCount(), 1) << tag;
        Play<TfrmFYinfoEdit>([&](TfrmFYinfoEdit* dialog) {
            TypeEverywhere(dialog, value);
            dialog->Button1->Click();
            dialog->Button2->Click();
        });
        items->NewClick();
        EXPECT_EQ(Newest(*Dm, "T_FYinfo", "F_name"), Kept(value, 50)) << tag;
        Play<TfrmPJdepotEdit>([&](TfrmPJdepotEdit* dialog) {
            TypeEverywhere(dialog, value);
            // These boxes need numbers, so they are filled by SetValue after the text has been
            // typed into the others.
            dialog->ceprice1->SetValue(1);
            dialog->cePrice2->SetValue(1);
            dialog->Button1->Click();
            EXPECT_EQ(dialog->ModalResult(), mrOk) << tag;
        });
        parts->NewClick();
        EXPECT_EQ(Newest(*Dm, "T_PJinfo", "F_code, F_mem"), Kept(value, 50) + "|" + TypedMemo(MemoValue(value)))
            << tag;
        // This dialog is opened by Action1 below, so its handler is registered before Execute.
        Play<TDLGpjDepotJTH>([&](TDLGpjDepotJTH* dialog) {
            TypeEverywhere(dialog, value);
            dialog->rceAddAmount->SetValue(1);
            dialog->Button1->Click();
            EXPECT_EQ(dialog->ModalResult(), mrOk) << tag;
        });
        parts->Action1->Execute();
        parts->edtQryCode->SetText(value);
        EXPECT_EQ(parts->QryTable->RecordCount(), 1) << tag;
        parts->edtQryCode->SetText("");
        Play<TfrmCarPosEdit>([&](TfrmCarPosEdit* dialog) {
            TypeEverywhere(dialog, value);
            dialog->Button1->Click();
            EXPECT_EQ(dialog->ModalResult(), mrOk) << tag;
        });
        spaces->NewClick();
        EXPECT_EQ(Newest(*Dm, "T_carPos", "F_code"), Kept(value, 50)) << tag;
        // EditClick opens this second dialog for the current row, which is the space just added.
        // F_CarCode is then read from that same row of the list.
        Play<TfrmCarPosEdit1>([&](TfrmCarPosEdit1* dialog) {
            TypeEverywhere(dialog, value);
            dialog->Button1->Click();
            EXPECT_EQ(dialog->ModalResult(), mrOk) << tag;
        });
        spaces->EditClick();
        EXPECT_EQ(spaces->QryTable->FieldByName("F_CarCode")->AsString(), Kept(value, 50)) << tag;
    }
    EXPECT_TRUE(Messages.empty());
}

} // namespace
