#include "db/WorkTableMarks.h"

#include "db/DB.h"
#include "db/PgTokens.h"
#include "rtl/StrUtils.h"

#include <vector>

namespace {

// The words and names of a statement in order, as the server reads them (db/PgTokens.h), each
// string and number as "'", each parameter as "$" and every other mark as its character, without
// its comments and ";".
std::vector<String> Words(const String& sql) {
    std::vector<String> words;
    for (const TPgToken& token : PgTokens(sql)) {
        if (token.IsMark(';')) continue;
        words.push_back(token.Kind == TPgToken::Literal ? String("'")
                        : token.Kind == TPgToken::Param ? String("$")
                                                        : token.Text);
    }
    return words;
}

// The word at i is a name its schema qualifies, that schema not the connection's temporary one: a
// table of the database that a work table of that name shadows ("public"."tempcode").
bool OfAnotherSchema(const std::vector<String>& words, size_t i) {
    return i >= 2 && words[i - 1] == "." && !StartsText("pg_temp", words[i - 2]);
}

// The table a statement empties whole: "DELETE FROM t", "TRUNCATE [TABLE] t", the table named
// with its schema or not; "" for any other statement.
String EmptiedWhole(const std::vector<String>& words) {
    size_t at = 0;
    if (words.size() >= 3 && SameText(words[0], "DELETE") && SameText(words[1], "FROM"))
        at = 2;
    else if (words.size() >= 2 && SameText(words[0], "TRUNCATE"))
        at = words.size() >= 3 && SameText(words[1], "TABLE") ? 2 : 1;
    else
        return String();
    if (at + 3 == words.size() && words[at + 1] == ".") at += 2;
    return at + 1 == words.size() ? words[at] : String();
}

} // namespace

TWorkTableMarks::TMark* TWorkTableMarks::Find(const String& table) {
    for (TMark& mark : FMarks)
        if (SameText(mark.Table, table)) return &mark;
    return nullptr;
}

const TWorkTableMarks::TMark* TWorkTableMarks::Find(const String& table) const {
    return const_cast<TWorkTableMarks*>(this)->Find(table);
}

void TWorkTableMarks::Made(const String& table) {
    // One lost stays lost until an action empties it whole.
    if (TMark* mark = Find(table)) {
        mark->Used = false;
        return;
    }
    FMarks.push_back({table, false, false});
}

void TWorkTableMarks::Forget() {
    FMarks.clear();
}

void TWorkTableMarks::Reopened() {
    for (TMark& mark : FMarks) {
        mark.Lost = mark.Lost || mark.Used;
        mark.Used = false;
    }
}

TWorkTableMarks::TUse TWorkTableMarks::UseOf(const String& sql) const {
    TUse use;
    if (FMarks.empty()) return use;
    const std::vector<String> words = Words(sql);
    for (const TMark& mark : FMarks)
        for (size_t i = 0; i < words.size(); ++i)
            if (SameText(words[i], mark.Table) && !OfAnotherSchema(words, i)) {
                use.Tables.push_back(mark.Table);
                break;
            }
    if (!use.Tables.empty()) {
        const String emptied = EmptiedWhole(words);
        for (const String& table : use.Tables)
            if (SameText(table, emptied)) use.EmptiedWhole = table;
    }
    return use;
}

void TWorkTableMarks::Check(const TUse& use) const {
    std::vector<String> lost;
    String names;
    for (const String& table : use.Tables) {
        const TMark* mark = Find(table);
        if (mark && mark->Lost && !SameText(table, use.EmptiedWhole)) {
            lost.push_back(mark->Table);
            names += (names.empty() ? "" : ", ") + mark->Table;
        }
    }
    if (!lost.empty())
        throw EDatabaseWorkTablesLost(
            "The connection to the database server was lost and opened anew: its work tables (" + names +
                ") were made again, empty, and what this action had put into them is gone. Run the action "
                "again "
                "from the start.",
            std::move(lost));
}

void TWorkTableMarks::Ran(const TUse& use) {
    for (const String& table : use.Tables)
        if (TMark* mark = Find(table)) {
            const bool emptied = SameText(table, use.EmptiedWhole);
            mark->Used = !emptied;
            if (emptied) mark->Lost = false;
        }
}
