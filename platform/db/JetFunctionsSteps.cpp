// The functions an expression nested deeper than the file's parser takes is worked out with, in
// steps (JetSqlFileSteps.cpp):
//   orv_keep(n, v)      keeps v in the connection's place n (1 and up) and gives it
//   orv_kept(n)         the value kept in place n (Null where none is)
//   orv_steps(a, ..., z)  z, once its arguments are worked out in order (SQLite works out a call's
//                       arguments from the first)
// A statement numbers its places from 1; a step keeps a value in a place before anything reads
// it, within the one call of orv_steps that works out the expression's value, so the places a
// statement shares with the connection's other statements, or with the rows before, never hand on
// a value. None of them gives the same for the same arguments: SQLite works each out where it
// stands, never once for all rows.
#include "db/JetFunctionValues.h"

#include "db/DB.h"

#include <vector>

namespace jetfn {
namespace {

// The most places a statement numbers: far more than the steps of the deepest statement the
// translation takes.
constexpr sqlite3_int64 kKeptPlacesAtMost = 1 << 16;

// The values kept on one connection, by place.
struct TKeptValues {
    std::vector<sqlite3_value*> Values;

    TKeptValues() = default;
    TKeptValues(const TKeptValues&) = delete;
    TKeptValues& operator=(const TKeptValues&) = delete;
    ~TKeptValues() {
        for (sqlite3_value* v : Values)
            sqlite3_value_free(v);
    }
};

// The place argument names, or an error on ctx.
bool PlaceOf(sqlite3_context* ctx, sqlite3_value* v, size_t& place) {
    const sqlite3_int64 n = sqlite3_value_type(v) == SQLITE_INTEGER ? sqlite3_value_int64(v) : 0;
    if (n < 1 || n > kKeptPlacesAtMost) {
        sqlite3_result_error(ctx, "There is no such place for a value kept.", -1);
        return false;
    }
    place = static_cast<size_t>(n);
    return true;
}

void FnKeep(sqlite3_context* ctx, int, TArgs argv) {
    auto* kept = static_cast<TKeptValues*>(sqlite3_user_data(ctx));
    size_t place = 0;
    if (!PlaceOf(ctx, argv[0], place)) return;
    sqlite3_value* copy = sqlite3_value_dup(argv[1]);
    if (!copy) return sqlite3_result_error_nomem(ctx);
    if (kept->Values.size() <= place) kept->Values.resize(place + 1, nullptr);
    sqlite3_value_free(kept->Values[place]);
    kept->Values[place] = copy;
    sqlite3_result_value(ctx, argv[1]);
}

void FnKept(sqlite3_context* ctx, int, TArgs argv) {
    const auto* kept = static_cast<const TKeptValues*>(sqlite3_user_data(ctx));
    size_t place = 0;
    if (!PlaceOf(ctx, argv[0], place)) return;
    if (place >= kept->Values.size() || !kept->Values[place]) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, kept->Values[place]);
}

void FnSteps(sqlite3_context* ctx, int argc, TArgs argv) {
    if (argc == 0) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, argv[argc - 1]);
}

void DropKept(void* kept) {
    delete static_cast<TKeptValues*>(kept);
}

} // namespace

void RegisterStepFunctions(sqlite3* db) {
    auto* kept = new TKeptValues;
    // orv_keep owns the values: SQLite drops them with the function, when the connection closes
    // (or at once, where it cannot register it).
    if (sqlite3_create_function_v2(db, "orv_keep", 2, SQLITE_UTF8, kept, FnKeep, nullptr, nullptr, DropKept) !=
            SQLITE_OK ||
        sqlite3_create_function_v2(db, "orv_kept", 1, SQLITE_UTF8, kept, FnKept, nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function_v2(db, "orv_steps", -1, SQLITE_UTF8, nullptr, FnSteps, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        throw EDatabaseError(String("Cannot register the functions of steps: ") + sqlite3_errmsg(db));
}

} // namespace jetfn
