/*
 * Offers the houses of the work table tempCode and turns the chosen ones into household rows of a
 * meter. QueryMeterHouses reads the pool through the filters; AddPickedHousehold copies the chosen
 * rows into the register's QryDetail, deletes their room codes from the pool, lists again and
 * moves on. Both reach tempCode through RunAgainIfWorkTablesLost, with the meter dialog's
 * FillMeterPool as the way to rebuild it. The pool has to be filled before the first query, since
 * nothing here fills it in the normal course.
 */
#include "app/fees/uDLGgtcltXZ.h"

#include "app/core/FormControls.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"

#include "app/registers/ListSearchPanel.h"
#include "app/registers/RegisterStatement.h"
#include "app/registers/SearchCondition.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/core/WorkTableRuns.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/Buttons.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"

#include <set>
#include <vector>

// The meter dialog is both the owner and the source of the record code, the register and the pool,
// so it must outlive the picker.
TDLGgtcltXZ::TDLGgtcltXZ(TfrmGTFYinfoEdit* meter) : TForm(meter), FMeter(meter) {
    SetName("DLGgtcltXZ");
    SetCaption("房屋信息选择");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poOwnerFormCenter);
    SetKeyPreview(true);
    SetClientWidth(700);
    SetClientHeight(440);
    QryTable = new TADOQuery(this);
    QryTable->SetName("QryTable");
    QryTable->SetConnection(dmData->ADOcnn());
    dsTable = new TDataSource(this);
    dsTable->SetName("dsTable");
    dsTable->SetDataSet(QryTable);

    PanelFilter = new TPanel(this);
    PanelFilter->SetName("PanelFilter");
    PanelFilter->SetParent(this);
    PanelFilter->SetAlign(alTop);
    PanelFilter->SetHeight(38);
    PanelFilter->SetCaption("");
    AddLabel(this, PanelFilter, "小区名称：", 8, 8, 64);
    cbbXQname = new TComboBox(this);
    cbbXQname->SetName("cbbXQname");
    cbbXQname->SetParent(PanelFilter);
    cbbXQname->SetBounds(72, 8, 120, 22);
    cbbXQname->SetMaxLength(SearchTextLimit);
    cbbXQname->OnEnter = [this](TObject*) {
        const String text = cbbXQname->Text();
        dmData->FillCombo("select f_name from T_XQinfo where f_name <> '' " + XQNameScopeSQL, *cbbXQname->Items());
        cbbXQname->SetText(text);
    };
    AddLabel(this, PanelFilter, "楼幢号：", 204, 8, 52);
    edtLDcode = new TEdit(this);
    edtLDcode->SetName("edtLDcode");
    edtLDcode->SetParent(PanelFilter);
    edtLDcode->SetBounds(256, 8, 90, 22);
    edtLDcode->SetMaxLength(SearchTextLimit);
    BitBtn3 = AddPanelButton(this, PanelFilter, "BitBtn3", "查询", 356, 5);
    CheckBox1 = new TCheckBox(this);
    CheckBox1->SetName("CheckBox1");
    CheckBox1->SetParent(PanelFilter);
    CheckBox1->SetBounds(450, 10, 140, 20);
    CheckBox1->SetCaption("只显示有住户房间");
    BitBtn3->OnClick = [this](TObject*) { QueryMeterHouses(); };
    // Typing passes true and the button passes false: a failure repeated while typing stays quiet,
    // but an explicit query reports it each time.
    cbbXQname->OnChange = [this](TObject*) { QueryMeterHouses(true); };
    edtLDcode->OnChange = [this](TObject*) { QueryMeterHouses(true); };

    PanelButtons = new TPanel(this);
    PanelButtons->SetName("PanelButtons");
    PanelButtons->SetParent(this);
    PanelButtons->SetAlign(alBottom);
    PanelButtons->SetHeight(44);
    PanelButtons->SetCaption("");
    BitBtn1 = AddPanelButton(this, PanelButtons, "BitBtn1", "确定", 510, 8);
    BitBtn1->SetModalResult(mrOk);
    BitBtn1->OnClick = [this](TObject*) {
        // This works because AddPickedHousehold clears the marks. After a double click FPicked is
        // true and the count is 0, so nothing more is added; two houses marked afterwards make the
        // count 2 and are added before closing.
        if (!FPicked || DBGridGx1->SelectedRows()->BookmarkCount() > 0) AddPickedHousehold();
    };
    BitBtn2 = AddPanelButton(this, PanelButtons, "BitBtn2", "关闭", 600, 8);
    BitBtn2->SetModalResult(mrCancel);
    BitBtn2->SetCancel(true);

    DBGridGx1 = new TDBGridGx(this);
    DBGridGx1->SetName("DBGridGx1");
    DBGridGx1->SetParent(this);
    DBGridGx1->SetAlign(alClient);
    DBGridGx1->SetReadOnly(true);
    DBGridGx1->SetOptions(DBGridGx1->Options() | dgRowSelect | dgMultiSelect | dgAlwaysShowSelection);
    DBGridGx1->SetDataSource(dsTable);
    DBGridGx1->BeginLayout();
    const std::pair<const char*, const char*> columns[] = {
        {"F_curStatus", "房屋状态"}, {"F_XQname", "小区名称"}, {"F_LDcode", "楼幢"},
        {"F_code", "房间编号"},      {"F_FZname", "业主姓名"}, {"F_DYcode", "单元"},
    };
    for (const auto& [field, caption] : columns) {
        TColumnGx* column = DBGridGx1->Columns()->AddColumn();
        column->SetFieldName(field);
        column->Title()->SetCaption(caption);
        column->Title()->SetAlignment(taCenter);
        column->SetWidth(90);
    }
    DBGridGx1->EndLayout();
    DBGridGx1->OnDblClick = [this](TObject*) { AddPickedHousehold(); };
    PickerKeys(DBGridGx1, BitBtn1, {cbbXQname, edtLDcode}, [this] { QueryMeterHouses(); });
}

TDLGgtcltXZ::~TDLGgtcltXZ() {
    // The handlers reach back into this form, so they are detached before the base class tears
    // down the controls.
    DBGridGx1->OnDblClick = nullptr;
    cbbXQname->OnChange = nullptr;
    edtLDcode->OnChange = nullptr;
}

void TDLGgtcltXZ::QueryMeterHouses(bool typed) {
    // Must be read before the attempt, because the handlers below set ReadFailed themselves. With
    // the server away, the first keystroke finds it false and tells; the second finds it true and
    // stays silent.
    const bool tell = !typed || !QryTable->ReadFailed();
    TSqlStatement statement;
    // The operator's estate scope narrows the houses offered, as in the house picker.
    statement.Add("select F_ID,F_curStatus,F_XQname,F_LDcode,F_DYcode,F_code,F_FZname from t_FCinfo "
                  "where (F_code in (select F_code from tempCode)) " +
                  XQScopeSQL);
    // Selects by status, not by owner name. A house whose F_curStatus is null drops out as well,
    // since a comparison with null is not true in SQL.
    if (CheckBox1->Checked()) statement.Add("and F_curStatus <> '未销售' ");
    AddTextCondition(statement, "F_XQname", cbbXQname->Text(), tmContains);
    AddTextCondition(statement, "F_LDcode", edtLDcode->Text(), tmContains);
    statement.Add(" order by F_code");
    // A pool the server's going away emptied is made again and the list opened anew: never an
    // empty list for a full pool.
    try {
        // The first function may run a second time after the pool is rebuilt, so it carries the
        // whole job: connect if needed, set the statement, open.
        RunAgainIfWorkTablesLost(
            [&] {
                if (!QryTable->Connection()->Connected()) QryTable->Connection()->Open();
                SetStatement(QryTable, statement);
                QryTable->Open();
            },
            [this] { FMeter->FillMeterPool(); });
    } catch (const EDatabaseWorkTablesLost&) {
        // The closed list makes AddPickedHousehold return at once, and the flag is what the next
        // typed query looks at to decide whether to tell.
        QryTable->Close();
        QryTable->SetReadFailed(true);
        if (tell) ShowMess(MsgPickerListLost, 3);
    } catch (const Exception& error) {
        QryTable->Close();
        QryTable->SetReadFailed(true);
        if (tell) TellFailure(OpenFailure, error);
    }
}

void TDLGgtcltXZ::AddPickedHousehold() {
    if (!QryTable->Active() || QryTable->IsEmpty()) return;
    // The rows marked (a click marks its row, Ctrl+click one more), in the list's order; the
    // current row when none is.
    struct TPicked {
        int Id;
        String Room, Owner, Estate, Building;
    };
    std::vector<TPicked> picked;
    // Copies the values out of the current row, because the list is closed and read again before
    // this method ends.
    auto take = [&] {
        picked.push_back({QryTable->FieldByName("F_ID")->AsInteger(), QryTable->FieldByName("F_code")->AsString(),
                          QryTable->FieldByName("F_FZname")->AsString(), QryTable->FieldByName("F_XQname")->AsString(),
                          QryTable->FieldByName("F_LDcode")->AsString()});
    };
    TBookmarkListGx* marked = DBGridGx1->SelectedRows();
    // The bookmarks are copied first, so the loop that moves the cursor does not lean on the
    // grid's own list.
    std::vector<TBookmark> marks;
    for (int i = 0; i < marked->BookmarkCount(); ++i)
        marks.push_back(marked->BookmarkAt(i));
    for (const TBookmark& mark : marks)
        if (QryTable->BookmarkValid(mark)) {
            // Moving the cursor is also what fixes the starting point for the search of the next
            // house: it ends on the last valid mark.
            QryTable->GotoBookmark(mark);
            take();
        }
    // Also covers the case where none of the marks is valid any more. A current row exists, as an
    // empty list was turned away at the top.
    if (picked.empty()) take();
    marked->Clear();

    std::set<String> rooms;
    TADOQuery* households = FMeter->Register()->QryDetail;
    std::vector<String> leaving;
    for (const TPicked& house : picked) {
        households->Append();
        // F_code of the new row is the meter's code; the room's own code goes to F_FZcode and the
        // house's F_ID to F_mainID.
        households->FieldByName("F_code")->SetAsString(FMeter->edtCode->Text());
        households->FieldByName("F_mainID")->SetAsInteger(house.Id);
        households->FieldByName("F_FZcode")->SetAsString(house.Room);
        households->FieldByName("F_FZname")->SetAsString(house.Owner);
        households->FieldByName("F_XQname")->SetAsString(house.Estate);
        households->FieldByName("F_LDcode")->SetAsString(house.Building);
        households->Post();
        // Set after each successful Post, so it stays true even if a later house of the same pick
        // fails.
        FPicked = true;
        // Each room code is deleted once, however many houses share it. Picking rooms 101, 101 and
        // 102 appends three rows but puts only 101 and 102 into leaving.
        if (rooms.insert(house.Room).second) leaving.push_back(house.Room);
    }
    // The houses added leave the pool; a pool the server's going away emptied is made again from
    // the meter's houses, these among them. A pool that could not be changed would offer them
    // again: the list is closed, and told.
    try {
        RunAgainIfWorkTablesLost(
            [&leaving] {
                // Can be repeated from the start: deleting a code that is already gone removes no
                // rows.
                for (const String& room : leaving) {
                    TSqlStatement out;
                    out.Add("delete from tempCode where F_code = :code").Param("code", room);
                    ExecStatement(dmData->QryPub(), out);
                }
            },
            [this] { FMeter->FillMeterPool(); });
    } catch (const EDatabaseWorkTablesLost&) {
        QryTable->Close();
        QryTable->SetReadFailed(true);
        ShowMess(MsgPickerListLost, 3);
        return;
    } catch (const Exception& error) {
        QryTable->Close();
        QryTable->SetReadFailed(true);
        TellFailure(OperationFailure, error);
        return;
    }
    // The next house: the first row after the last one added of a room code not added (the houses
    // of a room code leave the pool together).
    String next;
    // Has to run before the list is read again, while the cursor still stands on the last house
    // taken. With rooms 101 to 104 listed and 101 and 103 picked, the search starts after 103 and
    // finds 104; 102 is not gone back to. If no row follows, next stays empty.
    for (QryTable->Next(); !QryTable->Eof(); QryTable->Next())
        if (!rooms.contains(QryTable->FieldByName("F_code")->AsString())) {
            next = QryTable->FieldByName("F_code")->AsString();
            break;
        }
    QueryMeterHouses();
    // QueryMeterHouses handles its own failures and leaves the list closed, hence the test for
    // Active before locating.
    if (!next.empty() && QryTable->Active()) QryTable->Locate("F_code", next);
}
