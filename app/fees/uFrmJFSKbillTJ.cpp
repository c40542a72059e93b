/*
 * Shows receipts matching the search fields and, below them, the fee rows of one receipt. The base
 * window obtains the query from ResultStatement and, once it is open, ResultOpened loads the rows
 * of the current receipt into QryDetail. Voiding a receipt reopens the last query rather than
 * building a new one, then goes through ResultOpened again. Layouts in table form are given
 * QryDetail as a second data set, those in list form only the receipts.
 */
#include "app/fees/uFrmJFSKbillTJ.h"

#include "app/fees/FeeCollection.h"
#include "app/fees/PayType.h"

#include "app/registers/RegisterImages.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/FollowingSteps.h"
#include "app/core/ListNotRead.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace {

const String ReceiptRowsKey = "JFSKbillTJ1";
// The first test matters when the list is empty and the parameter is an empty string: without it,
// every fee row with a blank F_JFcode would match and appear as if settled.
const String ReceiptRowsStatement = "select * from T_wyFYrec where (F_JFcode <> '')and(F_JFcode = :F_code)";

// The total label sits in the first column; only the number of payments and the money columns are
// summed.
std::vector<TGridColumnSpec> ReceiptGridColumns() {
    return {
        {"F_XQname", "小区名称", 90, fvtStaticText, "合  计"},
        {"F_LDcode", "楼幢号", 60},
        {"F_FZcode", "房间编号", 70},
        {"F_FZname", "业主姓名", 70},
        {"F_XDnum", "交款笔数", 60, fvtSum},
        {"F_FKprice", "本次交款金额", 90, fvtSum},
        {"F_YHprice", "优惠金额", 70, fvtSum},
        {"F_YSprice", "实收金额", 80, fvtSum},
        {"F_SKtype", "收款方式", 70},
        {"F_JFdate", "交款日期", 80},
        {"F_memo1", "备注", 100},
        {"F_code", "流水号", 90},
    };
}

std::vector<TGridColumnSpec> ReceiptRowColumns() {
    return {
        {"F_SFname", "费项名称", 90, fvtStaticText, "合  计"},
        {"F_fromDate", "上次报表日期", 84},
        {"F_toDate", "本次报表日期", 84},
        {"F_SFdate", "交费限期", 80},
        {"F_amount", "计费单位", 70, fvtSum},
        {"F_price", "单位价格", 70},
        {"F_totalPrice", "应交费用", 80, fvtSum},
        {"F_editDate", "编辑日期", 80},
        {"F_memo1", "备注", 120},
    };
}

} // namespace

TfrmJFSKbillTJ::TfrmJFSKbillTJ(TComponent* AOwner) : TStatisticsWindow(AOwner, "TfrmJFSKbillTJ") {
    SetName("frmJFSKbillTJ");
    dtpFromDate = AddDatePicker("dtpFromDate", "交款日期：自", 10, 16, true);
    dtptoDate = AddDatePicker("dtptoDate", "至", 194, 16, false);
    cbbXQname = AddEstateCombo(10, 42);
    edtLDcode = AddEdit("edtLDcode", "楼 幢 号：", 200, 42);
    edtFZcode = AddEdit("edtFZcode", "房间编号：", 390, 42);
    edtFZname = AddEdit("edtFZname", "业主姓名：", 580, 42);
    cbbOperName = AddCombo("cbbOperName", "制单人员：", 10, 68, [] {
        return String("select distinct F_OperName from T_wyFYrec where F_operName <> '' group by F_OperName");
    });
    cbbSKtype = AddCombo("cbbSKtype", "收款方式：", 200, 68,
                         [] { return String("select F_Name from t_code where F_type='SKtype' "); });
    // Cash and prepayment are added in code, beside the pay types kept in t_code.
    cbbSKtype->Items()->Add("现    金");
    cbbSKtype->Items()->Add(PrepaymentPayType);
    // Hands the two pickers to the base window as its period.
    PeriodFrom = dtpFromDate;
    PeriodTo = dtptoDate;
    BuildColumns(ReceiptGridColumns());

    // 删除 before 退出.
    tbDel = new TToolButton(this);
    tbDel->SetName("tbDel");
    tbDel->SetCaption("删除");
    tbDel->SetImageIndex(tiDelete);
    tbDel->OnClick = [this](TObject*) { tbDelClick(); };
    // The bar orders buttons as they are parented, so the exit button is taken off and put back
    // after the new one.
    tbExit->SetParent(nullptr);
    tbDel->SetParent(ToolBar1);
    tbExit->SetParent(ToolBar1);
    ToolBar1->ArrangeButtons();

    // The layout key given here is the one Opened loads from, so a saved column layout is found
    // again.
    const TDetailGrid detail = BuildDetailGrid(ReceiptRowColumns(), ReceiptRowsKey);
    QryDetail = detail.Query;
    dsDetail = detail.Source;
    DBGridGx2 = detail.Grid;
    PopupMenu4 = detail.Popup;
    MenuItem1 = detail.ChooseColumns;
    MenuItem2 = detail.SaveLayout;

    AddPrintEntry("tbprint1", "打印交费收款单列表", [this] { tbprint1Click(); });
    AddPrintEntry("tbprint2", "打印交费收款单表格", [this] { tbprint2Click(); });
    AddSetEntry("tbset1", "设置交费收款单列表", [this] { tbset1Click(); });
    AddSetEntry("tbset2", "设置交费收款单表格", [this] { tbset2Click(); });
}

TfrmJFSKbillTJ::~TfrmJFSKbillTJ() {
    // The fee rows close first: they follow the receipts.
    QryDetail->Close();
    // With the link gone, receipts closing later in the base class no longer reach this query.
    QryDetail->SetDataSource(nullptr);
}

void TfrmJFSKbillTJ::Opened() {
    dmData->LoadGridLayout(DBGridGx2, ReceiptRowsKey);
    dmData->ApplyColumnFormats(DBGridGx2, 1);
    SumQuantitiesOfOneItem(DBGridGx2);
}

// The fee rows are closed first, so those of an earlier receipt do not stay under a new result, or
// under none if the query fails. The opening F_code condition lets each filter after it start with
// "and".
TSqlStatement TfrmJFSKbillTJ::ResultStatement() {
    QryDetail->Close();
    TSqlStatement statement;
    statement.Add("select * from T_wyFKrec Where (F_code <> '') " + XQScopeSQL);
    AddDateBound(statement, "and F_JFdate >=", dtpFromDate);
    AddDateBound(statement, "and F_JFdate <=", dtptoDate);
    AddContains(statement, "F_XQname", cbbXQname->Text());
    // The building is matched from its beginning, the room anywhere in the text: "12" finds
    // building 121 but not 312, while it finds both as rooms.
    AddPrefix(statement, "F_LDcode", edtLDcode->Text());
    AddContains(statement, "F_FZcode", edtFZcode->Text());
    AddContains(statement, "F_FZname", edtFZname->Text());
    AddContains(statement, "F_OperName", cbbOperName->Text());
    AddPayTypeCondition(statement, "F_SKtype", cbbSKtype->Text());
    statement.Add("Order By F_XQname,F_LDcode,F_FZcode ");
    return statement;
}

void TfrmJFSKbillTJ::ResultOpened() {
    TSqlStatement detail;
    // An empty result still opens the rows query, with an empty code that matches nothing, so the
    // lower grid shows no rows instead of staying closed.
    detail.Add(ReceiptRowsStatement)
        .Param("F_code", QryTable->IsEmpty() ? Variant(String()) : QryTable->FieldByName("F_code")->AsVariant());
    if (!OpenStatement(QryDetail, detail)) return;
}

// Stops without a question when the list was not read, is empty or its current receipt has no
// code. The code is copied first, as the list is closed and reopened after the void.
void TfrmJFSKbillTJ::tbDelClick() {
    if (TellListNotRead(QryTable) || ResultEmpty()) return;
    const String code = QryTable->FieldByName("F_code")->AsString();
    if (code.empty()) return;
    if (ShowMess("真的要删除当前交款单 “" + code + "”吗？", 1) == 2) return;
    // The receipts and their rows read again with the last statement: after a void that was saved
    // a list that cannot be read is told with it (the void as done); after one that failed (its
    // failure told) it says itself that it was not read.
    const auto readAgain = [this] {
        // ResultStatement is not called here, so the rows have to be closed by hand, and search
        // fields changed since the last query have no effect yet.
        QryDetail->Close();
        try {
            // A void that failed may have lost the connection; it is opened again before the list
            // is read.
            if (!QryTable->Connection()->Connected()) QryTable->Connection()->Open();
            QryTable->Close();
            QryTable->Open();
        } catch (const Exception& error) {
            QryTable->Close();
            // Marks the closed list as unread rather than empty, so the two cases can be told
            // apart afterwards.
            QryTable->SetReadFailed(true);
            TellFailure(OpenFailure, error);
        }
        // The rows need an open receipt list to take their code from; after a failed read they
        // stay closed.
        if (QryTable->Active()) ResultOpened();
        ShowResultCount();
    };
    if (VoidReceipt(code))
        FollowSaved(MsgReceiptVoided(code), {{MsgListNotRefreshed, readAgain}});
    else
        FollowTold(readAgain);
}

void TfrmJFSKbillTJ::tbprint1Click() {
    ShowLayout(ReceiptListLayout);
}

// Passes the fee rows along, so the layout can print them under their receipt; the list layout
// does without.
void TfrmJFSKbillTJ::tbprint2Click() {
    ShowLayout(ReceiptTableLayout, QryDetail);
}

void TfrmJFSKbillTJ::tbset1Click() {
    DesignLayout(ReceiptListLayout);
}

// Gets the same data sets as the print call, so the designer works with the fields the printout
// will have.
void TfrmJFSKbillTJ::tbset2Click() {
    DesignLayout(ReceiptTableLayout, QryDetail);
}
