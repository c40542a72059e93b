// Filter texts of data sets: parse the bytes and evaluate the expression on every record of a
// small table that holds a field of each kind (Null among them).
#include "FuzzTarget.h"
#include "db/ADODB.h"
#include "db/DataSetFilter.h"
#include "rtl/FileUtils.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The table is built on the first call only, and every later run gets the same open query. The
// connection and query are never deleted, so the returned reference stays valid until the process
// ends.
TADOQuery& FilterRecords() {
    static TADOQuery* query = [] {
        // The process id keeps fuzzers running side by side off each other's file.
        const String file = "/tmp/orv-fuzz-filter-" + std::to_string(getpid()) + ".mdb";
        // A process that aborted never ran its exit handler, so a file may remain under a reused
        // id.
        DeleteFile(file);
        TADOConnection::CreateDatabase(file, "fuzz");
        auto* connection = new TADOConnection;
        connection->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file +
                                        ";Jet OLEDB:Database Password=fuzz");
        connection->Open();
        connection->Execute("create table T (F_ID counter, F_name text(20), F_price currency, F_qty double, "
                            "F_flag yesno, F_date datetime, F_kind long)");
        connection->Execute("insert into T (F_name, F_price, F_qty, F_flag, F_date, F_kind) values "
                            "('Water', 10.5, 2, True, #2026-03-01#, 1)");
        // This row pairs Nulls with a name holding non-ASCII text and the wildcard characters of
        // LIKE patterns.
        connection->Execute("insert into T (F_name, F_price, F_qty, F_flag, F_date, F_kind) values "
                            "('阳光%_*?', Null, Null, False, Null, Null)");
        auto* q = new TADOQuery;
        q->SetConnection(connection);
        q->SQL()->SetText("select * from T order by F_ID");
        q->Open();
        // The lambda captures nothing, as atexit requires, so it rebuilds the path, which must
        // match the one above.
        std::atexit([] { DeleteFile("/tmp/orv-fuzz-filter-" + std::to_string(getpid()) + ".mdb"); });
        return q;
    }();
    return *query;
}

} // namespace

ORV_FUZZ_TARGET(datasetfilter) {
    TADOQuery& records = FilterRecords();
    const TFilterExpression filter(String(reinterpret_cast<const char*>(data), size));
    // First() is needed because the previous run left the shared query at its end.
    for (records.First(); !records.Eof(); records.Next())
        filter.Evaluate(records);
}
