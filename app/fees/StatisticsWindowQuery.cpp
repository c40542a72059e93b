// "查询" of a statistics window: the work tables of this connection made (again, after the
// connection reopened), the member's work-table statements run one by one on QryPub, then the
// result opened and counted. A run whose work tables the database server's going away emptied
// under it runs again from the start (app/core/WorkTableRuns.h); lost a second time, it shows no
// rows and says to query again.
#include "app/fees/StatisticsWindow.h"

#include "app/fees/StatisticsWorkTables.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/Vardessa.h"
#include "app/core/WorkTableRuns.h"
#include "app/core/uFrmMain.h"
#include "app/registers/RegisterStatement.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "rtl/Format.h"

void TStatisticsWindow::QueryClick() {
    if (FMember.GridPrint) EnableNavButtons(this, true);
    TADOQuery* query = ActiveQuery();
    bool opened = false;
    try {
        RunAgainIfWorkTablesLost(
            [&] {
                opened = false;
                if (!RunWorkStatements()) return;
                if (!query->Connection()->Connected()) query->Connection()->Open();
                SetStatement(query, ResultStatement());
                query->Open();
                opened = true;
            },
            [this] {
                // Emptied whole, the tables are the run's again from its first statement on.
                for (const String& table : WorkTables())
                    ExecStatement(dmData->QryPub(), TSqlStatement{"delete from " + table, {}});
            });
    } catch (const EDatabaseWorkTablesLost&) {
        query->Close();
        query->SetReadFailed(true);
        dmData->QryPub()->Close();
        ShowResultCount();
        ShowMess(MsgStatisticsLost, 3);
        return;
    } catch (const Exception& error) {
        query->Close();
        query->SetReadFailed(true); // also where the connection could not be opened
        TellFailure(OpenFailure, error);
        ShowResultCount();
        return;
    }
    if (!opened) return;
    ResultOpened();
    ShowResultCount();
}

void TStatisticsWindow::ShowResultCount() {
    StatusBar->Panels(2)->SetText(RowCountText(CountText(), *ActiveQuery()));
}

bool TStatisticsWindow::RunWorkStatements() {
    const std::vector<String> tables = WorkTables();
    if (tables.empty()) return true;
    try {
        PrepareWorkTables(dmData->ADOcnn(), tables);
        for (const TSqlStatement& statement : WorkStatements())
            ExecStatement(dmData->QryPub(), statement);
        return true;
    } catch (const EDatabaseWorkTablesLost&) {
        dmData->QryPub()->Close();
        throw;
    } catch (const std::exception&) {
        // The database's own message, as the platform shows an error nobody caught; the run
        // ends there and the list stays as it was.
        dmData->QryPub()->Close();
        Application()->HandleException(this);
        return false;
    }
}
