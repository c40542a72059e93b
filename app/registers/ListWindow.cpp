/*
 * Builds the common frame of a list window and controls when its list is read. The constructor
 * only creates the parts and gives the query a text; the first reading waits for DoShow, by which
 * time the derived constructor has added its columns and filters. RefreshList asks the member for
 * a statement, keeps it in FStatement and opens it. FListings counts these runs so that opening
 * the window does not read the list twice.
 */
#include "app/registers/ListWindow.h"

#include "app/core/DataDm.h"
#include "app/core/FollowingSteps.h"
#include "app/core/PubUnit.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "report/vrClass.h"
#include "rtl/Format.h"

TListWindow::TListWindow(TComponent* AOwner, const TListWindowSpec& spec) : TForm(AOwner), FSpec(spec) {
    SetCaption(spec.Caption);
    SetBounds(0, 0, 900, 560);
    SetKeyPreview(true);
    QryTable = new TADOQuery(this);
    QryTable->SetName("QryTable");
    QryTable->SetConnection(dmData->ADOcnn());
    QryTable->SQL()->SetText("Select * From " + spec.Table);
    QryTable->AfterOpen = [this](TDataSet*) { ListOpened(); };
    dsTable = new TDataSource(this);
    dsTable->SetName("dsTable");
    dsTable->SetDataSet(QryTable);
    vrReport1 = new TvrReport(this);
    vrReport1->SetName("vrReport1");

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetCaption(ListToolBarName); // what a screen reader calls the bar
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetFlat(true);
    ToolBar1->SetButtonWidth(44);
    ToolBar1->SetButtonHeight(42);
    ToolBar1->SetHeight(46);
    // The order matters: BuildGrid needs dsTable from above, and BuildPopupMenu attaches its menu
    // to the grid.
    BuildStatusBar();
    BuildGrid();
    BuildPopupMenu();
    // A list window is freed by whoever showed it; closing only ends its modal loop.
}

TListWindow::~TListWindow() {
    // The owned controls go while this class's members still exist; their handlers capture this
    // and could otherwise reach members already destroyed.
    DestroyComponents();
}

void TListWindow::BuildStatusBar() {
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    for (int width : {150, 150, 100, 50})
        StatusBar->AddPanel()->SetWidth(width);
    StatusBar->Panels(3)->SetAlignment(taRightJustify);
}

void TListWindow::DoShow() {
    if (!FOpened) {
        FOpened = true;
        StatusBar->Panels(3)->SetText(CompanyName + "  ");
        // The server cannot be reached: one box for the window's readings.
        OpenTellingOnce([this] {
            dmData->LoadGridLayout(DBGridGx1, FSpec.GridKey);
            if (FSpec.ColumnFormatMode > 0) dmData->ApplyColumnFormats(DBGridGx1, FSpec.ColumnFormatMode);
            // Filling the grouping list selects "全部", which opens the list: it is opened once.
            const unsigned listed = FListings;
            if (vleList) FillOpeningGroupList();
            // If filling the groups ran RefreshList, FListings went from 0 to 1 and differs from
            // listed, so nothing is read again. Without a side list both are 0 and the list is
            // opened here.
            if (FListings == listed) RefreshList();
        });
    }
    TForm::DoShow();
}

void TListWindow::RefreshList() {
    // Counted even when the member has no statement to show, so DoShow does not ask it a second
    // time.
    ++FListings;
    TSqlStatement statement;
    // Built in a local: when the member declines, FStatement and the rows shown stay as they were.
    if (BuildListStatement(statement)) {
        FStatement = statement;
        OpenStatement(QryTable, FStatement);
        ShowRowCount();
    }
    if (vleList) ReadGroupValuesAgain(!QryTable->ReadFailed());
}

int TListWindow::CurrentId() const {
    if (ListEmpty()) return 0;
    TField* id = QryTable->FindField("F_ID");
    return id ? id->AsInteger() : 0;
}

bool TListWindow::ListEmpty() const {
    return !QryTable->Active() || QryTable->IsEmpty();
}

void TListWindow::ShowRowCount() {
    StatusBar->Panels(2)->SetText(RowCountText("记录数：", *QryTable));
}
