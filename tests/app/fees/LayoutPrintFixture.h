// Shipped layouts (app/Qr) printed through the program's report path over tables a test makes:
// the fee fixture with the layouts installed, statements on the program's connection, and a
// master table's rows with their detail rows linked as the windows link them.
#pragma once

#include "FeesFixture.h"
#include "app/PreviewAnswer.h"

#include "app/core/DataDm.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "gui/Forms.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrClass.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"

#include <functional>

// The rows of a master table in F_rowOrder order, and those of its detail table that belong to
// the master row at the cursor (F_masterOrder = its F_rowOrder), in F_rowOrder order.
struct TLinkedRows {
    TLinkedRows(TADOConnection* connection, const String& masterTable, const String& detailTable) {
        Master.SetConnection(connection);
        Master.SQL()->SetText("select * from " + masterTable + " order by F_rowOrder");
        Master.Open();
        Link.SetDataSet(&Master);
        Detail.SetConnection(connection);
        Detail.SQL()->SetText("select * from " + detailTable +
                              " where F_masterOrder = :F_rowOrder order by F_rowOrder");
        Detail.SetDataSource(&Link);
        Detail.Open();
    }

    // Declared in this order, so that the detail lets go of the link before it goes, and the link
    // of the master.
    TADOQuery Master{nullptr};
    TDataSource Link{nullptr};
    TADOQuery Detail{nullptr};
};

class LayoutPrint : public Fees {
protected:
    void SetUp() override {
        Fees::SetUp();
        if (HasFatalFailure()) return;
        InstallLayouts();
    }
    void Exec(const String& sql) {
        TADOQuery query(nullptr);
        query.SetConnection(Dm->ADOcnn());
        query.SQL()->SetText(sql);
        query.ExecSQL();
    }
    // Prints the layout over the rows as the program's print entries do, its preview closed
    // again; the prepared pages (null when there are none).
    TvrPreviewPages* PrintLayout(TvrReport& report, const String& file, TLinkedRows& rows) {
        User.Form(BuildAndClosePreview());
        Dm->ShowLayoutReport(&report, file, &rows.Master, &rows.Detail);
        return dynamic_cast<TvrPreviewPages*>(report.PreparedPages());
    }
    // Opens the layout over the rows in the report designer as the windows' design entries do, and
    // previews it there (the designer's preview command): the report prints in the layout's own
    // formats. Look sees the prepared pages while the preview shows.
    void PreviewInTheDesigner(TvrReport& report, const String& file, TLinkedRows& rows,
                              const std::function<void(TvrPreviewPages&)>& look) {
        bool previewed = false;
        User.Form([&](TCustomForm* form) {
            auto* designer = dynamic_cast<TvrDesignerForm*>(form);
            EXPECT_NE(designer, nullptr) << (form ? form->ClassName() : String("no form"));
            if (!designer) return static_cast<int>(mrCancel);
            User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) {
                auto* pages = dynamic_cast<TvrPreviewPages*>(preview->Report()->PreparedPages());
                EXPECT_TRUE(pages && pages->GetPageCount() > 0);
                if (!pages) return;
                previewed = true;
                look(*pages);
            }));
            designer->PreviewCmd->Execute();
            return static_cast<int>(mrCancel);
        });
        Dm->DesignLayoutReport(&report, file, &rows.Master, &rows.Detail);
        EXPECT_TRUE(previewed);
    }
};
