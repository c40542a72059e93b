// The commands of the house list: the five modes of the house dialog, the vacate (resident
// cleared in one transaction, after the stored row is compared with the row as listed), the
// detail sheet, and the deletion of a house no record refers to.
#include "app/registers/uFrmFCinfoGL.h"

#include "app/registers/SaveTransaction.h"
#include "app/registers/uFrmFCinfoEdit.h"

#include "app/core/DataDm.h"
#include "app/core/NotSetDate.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "rtl/Format.h"

#include <memory>

namespace {

// The tables whose rows name a house by its F_ID in F_mainID.
const char* const HouseReferences[] = {"T_carPos", "T_wyFYrec",  "T_wyFKrec",
                                       "T_YSKrec", "t_GTdetail", "T_ZHBX"};

} // namespace

// The position is set first because SetHouseEditMode shows the dialog and returns only once it is
// closed. The dialog is freed on leaving, and its modal result is not used.
void TfrmFCinfoGL::OpenHouseDialog(int mode) {
    auto dialog = std::make_unique<TfrmFCinfoEdit>(this);
    DispFormPos(dialog.get(), 1);
    dialog->SetHouseEditMode(mode);
}

// Maps the base class's two-way choice to modes 1 and 0. The other three modes are reached through
// their own commands.
void TfrmFCinfoGL::OpenEditor(bool editMode) {
    OpenHouseDialog(editMode ? 1 : 0);
}

void TfrmFCinfoGL::NewClick() {
    OpenHouseDialog(0);
}

// The dialog loads its fields from the list's current row, so an empty list has to stop here.
void TfrmFCinfoGL::EditClick() {
    if (NoRowToActOn(MsgNothingToEdit)) return;
    OpenHouseDialog(1);
}

void TfrmFCinfoGL::CopyClick() {
    if (NoRowToActOn("此表为空，没有记录能够复制！")) return;
    OpenHouseDialog(2);
}

// The state is read from the list as it was last opened, not from the database. The comparison is
// exact, so a state other than these two goes on to the dialog.
void TfrmFCinfoGL::SaleClick() {
    if (NoRowToActOn("此表为空，没有房屋销售！")) return;
    const String state = QryTable->FieldByName("F_curStatus")->AsString();
    if (state == "已销售" || state == "已入住") {
        ShowMess(MsgHouseAlreadySold, 0);
        return;
    }
    OpenHouseDialog(3);
}

void TfrmFCinfoGL::MoveInClick() {
    if (NoRowToActOn("此表为空，房屋没有入住！")) return;
    OpenHouseDialog(4);
}

// Clears the resident's columns and leaves the basic, owner and contract data as they are.
void TfrmFCinfoGL::VacateClick() {
    if (NoRowToActOn()) return;
    const String code = QryTable->FieldByName("F_code")->AsString();
    // An answer of 2 ends the command before anything is read or written.
    if (ShowMess("真的要置空当前所选的房间编号为“" + code + "”的房间吗？", 1) == 2) return;
    const int id = CurrentId();
    // Holds the row as the user sees it. Verify compares it with the stored row inside the
    // transaction, ahead of the update, so a change made elsewhere since the list was opened is
    // not wiped out.
    const TRowSnapshot listed = TRowSnapshot::Take(*QryTable);
    const bool vacated = RunSaveTransaction([&] {
        listed.Verify(dmData->ADOcnn(), "T_FCinfo", id);
        TSqlStatement vacate;
        vacate
            .Add("update T_FCinfo set F_ZHname = '', F_ZHphone = '', F_ZHhandphone = '', F_ZHsfzCode = '', "
                 "F_ZHwork = '', F_mem3 = '', F_RZdate = :RZdate, F_ZHnum = 0 where F_ID = :ID")
            .Param("RZdate", NotSetDateText)
            .Param("ID", id);
        ExecStatement(dmData->QryPub(), vacate);
    });
    // The list is read again, at the same house, only if the transaction went through.
    if (vacated) ReopenAt(id);
}

void TfrmFCinfoGL::PrintDetailClick() {
    if (NoRowToActOn()) return;
    dmData->ShowLayoutReport(vrReport1, "frFCinfoGL1.di3", QryTable);
}

// Uses the same layout file as PrintDetailClick, so the two names must stay equal. No row is
// required, and the layout can be designed on an empty list.
void TfrmFCinfoGL::SetDetailClick() {
    dmData->DesignLayoutReport(vrReport1, "frFCinfoGL1.di3", QryTable);
}

String TfrmFCinfoGL::DeleteQuestion() const {
    return "真的要删除房间号为 \"" + QryTable->FieldByName("F_code")->AsString() + "\" 的房间吗？";
}

// Adds up the rows of all the tables: two in T_carPos and three in T_wyFYrec give 5, the number
// RefusedDeleteMessage puts in its text. Zero means no row in these tables names the house.
int TfrmFCinfoGL::DependentRows(int id) const {
    TADOQuery count;
    count.SetConnection(dmData->ADOcnn());
    int rows = 0;
    for (const char* table : HouseReferences) {
        // One query object serves every table, so it has to be closed before its text is replaced.
        count.Close();
        count.SQL()->SetText(String("select count(*) from ") + table + " where F_mainID = :ID");
        count.Parameters()->ParamByName("ID")->SetValue(id);
        count.Open();
        rows += count.Fields()[0]->AsInteger();
    }
    return rows;
}

String TfrmFCinfoGL::RefusedDeleteMessage(int count) const {
    return "当前房间还有 " + IntToStr(count) + " 条相关业务记录，不能删除！";
}
