// What became of a connection's work tables (its temporary tables) when the connection to the
// server was opened anew under it: they are made again, empty, so what an action had put into
// them is gone. A table a statement used since it was last emptied whole is marked lost at such
// an opening; a statement that names a lost table is then refused (EDatabaseWorkTablesLost), so
// that no action answers from a table emptied under it, until a statement empties that table
// whole ("DELETE FROM t" without a condition, "TRUNCATE t"), which is how an action begins anew.
#pragma once

#include "rtl/Types.h"

#include <vector>

class TWorkTableMarks {
public:
    // The work tables a statement (in the engine's dialect) names, and the one it empties whole.
    struct TUse {
        std::vector<String> Tables;
        String EmptiedWhole;
        bool Empty() const { return Tables.empty(); }
    };

    // A work table made (again) now, empty: holding nothing (one lost stays lost until a statement
    // empties it whole).
    void Made(const String& table);
    void Forget();
    // The connection was opened anew and its work tables made again, empty: those used since they
    // were last emptied whole are lost.
    void Reopened();

    TUse UseOf(const String& sql) const;
    // Before a statement runs, and again after it ran where the connection was opened anew
    // meanwhile: EDatabaseWorkTablesLost when it names a lost table it does not empty whole.
    void Check(const TUse& use) const;
    // After it ran: the tables it names are marked as used (or, the one it empties whole, as
    // empty and no longer lost).
    void Ran(const TUse& use);

private:
    struct TMark {
        String Table;
        bool Used = false;
        bool Lost = false;
    };
    TMark* Find(const String& table);
    const TMark* Find(const String& table) const;
    std::vector<TMark> FMarks;
};
