// The road of shared meters and shared-fee records, played on the windows as their actions open
// them, by the offscreen road test and by the walk on a real display: a meter set up with three
// households picked, the meter list printed; a reading recorded and split into shares, both record
// lists printed; the shares found as unpaid fees of a household at the collection counter.
#pragma once

#include "app/PreviewAnswer.h"
#include "app/PrintToPdf.h"
#include "app/core/DataDm.h"
#include "app/core/FormControls.h"
#include "app/fees/uDLGgtbXZ.h"
#include "app/fees/uDLGgtcltXZ.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"
#include "app/fees/uFrmGTFYscEdit.h"
#include "app/fees/uFrmGTFYscgl.h"
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/Printers.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct TSharedFeeRoad {
    TScriptedResponder* User = nullptr;
    String Folder;                           // where the PDF files go
    std::function<void(const String&)> Shot; // a screenshot to look at (walk only)
    std::vector<int> Houses;                 // the households picked, by F_ID
    String Room, Estate;                     // the first household's room and estate

    String PrintToPdf(TvrReport* report, const String& name) {
        EXPECT_GT(report->PreparedPages()->GetPageCount(), 0) << name;
        EXPECT_TRUE(PrintReportToPdf(report, Folder + name + ".pdf")) << name;
        return Folder + name + ".pdf";
    }

    static void TypeInto(TWinControl* edit, const String& text) {
        edit->SetFocus();
        if (auto* e = dynamic_cast<TCustomEdit*>(edit)) e->SelectAll();
        if (auto* c = dynamic_cast<TCustomComboBox*>(edit)) c->SelectAll();
        SimulateTyping(edit, text);
        SimulateKey(edit, VK_TAB);
    }

    // In the meter register: meter M9 (九号楼水表, reading 100) on the first three houses the picker
    // lists, saved; the list printed; Esc closes it.
    void PlayMeters(TfrmGTFYinfoGL* reg) {
        User->Form([this](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmGTFYinfoEdit*>(form);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            d->CheckBox1->SetChecked(false);
            TypeInto(d->edtCode, "M9");
            TypeInto(d->edtName, "九号楼水表");
            d->cbbType->SetText("水费");
            d->rceAmount->SetValue(100);
            User->Form([this](TCustomForm* form) {
                auto* picker = dynamic_cast<TDLGgtcltXZ*>(form);
                EXPECT_NE(picker, nullptr);
                if (!picker) return static_cast<int>(mrCancel);
                for (int i = 0; i < 3 && !picker->QryTable->IsEmpty(); ++i) {
                    picker->QryTable->First();
                    Houses.push_back(picker->QryTable->FieldByName("F_ID")->AsInteger());
                    picker->AddPickedHousehold(); // as a double click on the row
                }
                if (Shot) Shot("shared_meter_picker");
                picker->BitBtn1->Click();
                return static_cast<int>(mrNone);
            });
            d->Action1->Execute();
            EXPECT_EQ(Houses.size(), 3u);
            if (Shot) Shot("shared_meter_dialog");
            d->Button1->Click();
            EXPECT_EQ(d->ModalResult(), mrOk);
            return static_cast<int>(mrNone);
        });
        reg->NewClick();
        EXPECT_EQ(dmData->GetString("select count(*) from t_GTdetail where F_code = 'M9'"), "3");
        if (Shot) Shot("shared_meters");
        User->Form(BuildAndClosePreview());
        reg->PrintClick();
        PrintToPdf(reg->vrReport1, "road_shared_meters");
        SimulateKey(reg->DBGridGx1, VK_ESCAPE);
    }

    // In the shared-fee register: M9 picked, the reading 131.25 typed at 3.20 a unit, saved; the
    // shares 33.34, 33.33, 33.33; both formats printed; Esc closes it.
    void PlayRecords(TfrmGTFYscgl* reg) {
        User->Form([this](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmGTFYscEdit*>(form);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            d->CheckBox1->SetChecked(false);
            User->Form([](TCustomForm* form) {
                auto* picker = dynamic_cast<TDLGgtbXZ*>(form);
                EXPECT_NE(picker, nullptr);
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(picker->QryMeters->Locate("F_code", "M9"));
                EXPECT_EQ(picker->QryHouseholds->RecordCount(), 3);
                picker->BitBtn1->Click();
                return static_cast<int>(mrNone);
            });
            d->Action1->Execute();
            EXPECT_EQ(d->edtName->Text(), "九号楼水表");
            TypeInto(d->rceEamount, "131.25");
            TypeInto(d->cePrice, "3.2");
            EXPECT_EQ(MoneyOf(d->ceTotalPrice), Currency::FromInt(100));
            if (Shot) Shot("shared_fee_dialog");
            d->Button1->Click();
            EXPECT_EQ(d->ModalResult(), mrOk);
            return static_cast<int>(mrNone);
        });
        reg->NewClick();
        EXPECT_EQ(reg->QryDetail->RecordCount(), 3);
        if (Shot) Shot("shared_fees");
        User->Form(BuildAndClosePreview());
        reg->PrintFormat(0);
        PrintToPdf(reg->vrReport1, "road_shared_fees");
        User->Form(BuildAndClosePreview());
        reg->PrintFormat(1);
        PrintToPdf(reg->vrReport1, "road_shared_shares");
        SimulateKey(reg->DBGridGx1, VK_ESCAPE);
    }

    // At the collection counter: the first household's share is among its unpaid fees.
    void PlayCollection(TfrmWuyeFYjsgl* w) {
        TypeInto(w->cbbXQname, Estate);
        TypeInto(w->edtQRYcode, Room);
        w->SpeedButton1->Click();
        Application()->ProcessMessages();
        bool found = false;
        for (TADOQuery* rows = (w->QryTable1->First(), w->QryTable1); !rows->Eof(); rows->Next())
            if (rows->FieldByName("F_memo1")->AsString() == "九号楼水表:费用公摊") {
                found = true;
                EXPECT_EQ(rows->FieldByName("F_totalPrice")->AsCurrency(), StrToCurr("33.34"));
            }
        EXPECT_TRUE(found) << "the share of " << Room << " at the counter";
        if (Shot) Shot("shared_fee_collection");
    }

    // The first household's room and estate, for the counter.
    void ReadFirstHousehold() {
        ASSERT_FALSE(Houses.empty());
        const String id = IntToStr(Houses.front());
        Room = dmData->GetString("select F_code from t_FCinfo where F_ID = " + id);
        Estate = dmData->GetString("select F_XQname from t_FCinfo where F_ID = " + id);
    }
};
