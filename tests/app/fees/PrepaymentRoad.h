// The road of the prepayment register and the receipt query, played on the windows as their
// actions open them, by the offscreen road test and by the walk on a real display: a house's
// deposit and withdrawal typed into the dialog (the room looked up by Enter), the register printed;
// then the day's receipts found, their rows seen, one voided and both lists printed.
#pragma once

#include "app/PreviewAnswer.h"
#include "app/PrintToPdf.h"
#include "app/core/DataDm.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYyskEdit.h"
#include "app/fees/uFrmWYyskGL.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ExtCtrls.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/Printers.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <functional>

struct TPrepaymentRoad {
    TScriptedResponder* User = nullptr;
    String Folder;                                // where the PDF files go
    std::function<void(const String&)> Shot;      // a screenshot to look at (walk only)
    std::function<void()> Yes;                    // answers the next question yes

    // The road's house 9-0901 (赵六) and today's two receipts of it, each settling one fee row.
    static void Seed(const String& estate) {
        dmData->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_curStatus) values ('" + estate +
                       "', '9号楼', '9-0901', '赵六', '已入住')");
        const String house = dmData->GetString("select max(F_ID) from T_FCinfo");
        const String today = FormatDateTime("yyyymmdd", Date());
        const String day = FormatDateTime("yyyy-mm-dd", Date());
        int n = 0;
        for (const char* item : {"物业管理费", "卫生费"}) {
            const String code = today + "00" + IntToStr(++n);
            dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, F_SFname, F_amount, "
                           "F_price, F_totalPrice, F_JFflag, F_JFcode) values (" + house + ", '" + estate +
                           "', '9-0901', '" + day + "', '按自定义', '" + item + "', 1, 45.5, 45.5, true, '" + code + "')");
            dmData->RunSQL("insert into T_wyFKrec (F_code, F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_XDnum, "
                           "F_FKprice, F_YHprice, F_YSprice, F_SKtype, F_SKprice, F_JFdate, F_OperName) values ('" + code +
                           "', " + house + ", '" + estate + "', '9号楼', '9-0901', '赵六', 1, 45.5, 0, 45.5, '现  金', "
                           "45.5, '" + day + "', 'admin')");
        }
    }

    String PrintToPdf(TvrReport* report, const String& name) {
        EXPECT_GT(report->PreparedPages()->GetPageCount(), 0) << name;
        EXPECT_TRUE(PrintReportToPdf(report, Folder + name + ".pdf")) << name;
        return Folder + name + ".pdf";
    }

    void Movement(TfrmWYyskGL* list, const char* amount, bool withdrawal, const String& shot) {
        User->Form([&, amount, withdrawal, shot](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmWYyskEdit*>(form);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            d->CheckBox1->SetChecked(false);
            d->edtFZcode->SetFocus();
            SimulateTyping(d->edtFZcode, "9-0901");
            SimulateKey(d->edtFZcode, VK_RETURN);
            EXPECT_EQ(d->edtFZname->Text(), "赵六");
            d->cePrice->SetFocus();
            d->cePrice->SelectAll();
            SimulateTyping(d->cePrice, amount);
            SimulateKey(d->cePrice, VK_TAB);
            d->RadioGroup1->SetItemIndex(withdrawal ? 1 : 0);
            if (Shot) Shot(shot);
            d->Button1->Click();
            EXPECT_EQ(d->ModalResult(), mrOk);
            return static_cast<int>(mrNone);
        });
        list->NewClick();
    }

    // In the register: deposit 300, withdraw 80, print; Esc closes it.
    void PlayRegister(TfrmWYyskGL* list) {
        EXPECT_EQ(list->Caption(), "预收款管理");
        if (Shot) Shot("prepayment_open");
        Movement(list, "300", false, "prepayment_deposit");
        Movement(list, "80", true, "prepayment_withdrawal");
        EXPECT_EQ(list->QryTable->RecordCount(), 2);
        EXPECT_EQ(list->DBGridGx1->FooterValueText(0, list->DBGridGx1->ColumnByFieldName("F_price")), "￥220.00");
        if (Shot) Shot("prepayment_list");
        User->Form(BuildAndClosePreview());
        list->PrintClick();
        PrintToPdf(list->vrReport1, "road_prepayments");
        SimulateKey(list->DBGridGx1, VK_ESCAPE);
    }

    // In the receipt query: the day's receipts of 9-0901, their rows, the first voided, both
    // lists printed; Esc closes it.
    void PlayReceipts(TfrmJFSKbillTJ* w) {
        w->dtpFromDate->SetDate(Date());
        w->dtpFromDate->SetChecked(true);
        w->edtFZcode->SetFocus();
        SimulateTyping(w->edtFZcode, "9-0901");
        SimulateKey(w->DBGridGx1, 'Q', TShiftState{ssCtrl});
        EXPECT_EQ(w->QryTable->RecordCount(), 2);
        EXPECT_EQ(w->QryDetail->RecordCount(), 1);
        const String first = w->QryDetail->FieldByName("F_SFname")->AsString();
        SimulateKey(w->DBGridGx1, VK_DOWN);
        EXPECT_EQ(w->QryDetail->RecordCount(), 1);
        const String second = w->QryDetail->FieldByName("F_SFname")->AsString();
        EXPECT_NE(first, second) << "the rows follow the receipt";
        if (Shot) Shot("receipts_rows");
        User->Form(BuildAndClosePreview());
        w->tbprint2Click();
        PrintToPdf(w->vrReport1, "road_receipt_rows");
        const String voided = w->QryTable->FieldByName("F_code")->AsString();
        if (Yes) Yes();
        w->tbDel->Click();
        EXPECT_EQ(w->QryTable->RecordCount(), 1);
        EXPECT_EQ(dmData->GetString("select count(*) from T_wyFYrec where F_JFflag = false and F_SFname = '" + second +
                                    "' and F_FZcode = '9-0901'"),
                  "1");
        EXPECT_EQ(dmData->GetString("select count(*) from T_wyFKrec where F_code = '" + voided + "'"), "0");
        if (Shot) Shot("receipts_voided");
        User->Form(BuildAndClosePreview());
        w->PrintClick();
        PrintToPdf(w->vrReport1, "road_receipts");
        SimulateKey(w->DBGridGx1, VK_ESCAPE);
    }
};
