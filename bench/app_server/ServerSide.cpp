/*
 * Keeps throwaway databases alive until the process exits, runs SQL on them over a plain libpq
 * connection and reduces paired timings to medians. A statement given to Run passes through
 * Params, which prepares each distinct text once and executes it by name, then through ReadAll,
 * which converts the values before the result is cleared. Failed results end in Checked, which
 * frees them and throws. Timings are gathered by Add inside the benchmark loop, so Report belongs
 * after it.
 */
#include "ServerSide.h"

#include "app/AppTestServer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// Taken by value because sorting reorders it. An even count averages the middle two: 4, 1, 3, 2
// gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

String NewServerDatabase() {
    auto made = std::make_unique<TPgTestDatabase>(AppTestServer().NewDatabase());
    // Kept to the end of the run (the data modules on them are never closed before), and dropped
    // before what the server's client program needs goes: the handler is registered after the
    // first database was made, so it runs before that is destroyed.
    static auto* databases = new std::vector<std::unique_ptr<TPgTestDatabase>>;
    // The static initializer registers the handler once, however many databases follow. The vector
    // itself is never deleted, so it still exists when the handler empties it.
    [[maybe_unused]] static const int dropped = std::atexit([] { databases->clear(); });
    databases->push_back(std::move(made));
    return databases->back()->ConnInfo();
}

TBareConnection::TBareConnection(const String& connInfo) : FConn(PQconnectdb(connInfo.c_str())) {
    if (PQstatus(FConn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(FConn));
    Exec("SET lock_timeout = 8000; SET DateStyle = 'ISO, YMD'; SET extra_float_digits = 3; SET jit = off");
}

TBareConnection::~TBareConnection() {
    PQfinish(FConn);
}

// Owns the result on failure and hands it back on success. A null result counts as a fatal error
// in libpq, so it throws too.
PGresult* TBareConnection::Checked(PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Copied first, because the message's memory belongs to the result that PQclear frees.
        const String message = PQresultErrorMessage(result);
        PQclear(result);
        throw std::runtime_error(message);
    }
    return result;
}

void TBareConnection::Exec(const String& sql) {
    PQclear(Checked(PQexec(FConn, sql.c_str())));
}

PGresult* TBareConnection::Params(const String& sql, const std::vector<std::optional<String>>& values) {
    // These pointers borrow from values. A null pointer sends SQL NULL, while an empty string
    // stays an empty text.
    std::vector<const char*> v;
    v.reserve(values.size());
    for (const std::optional<String>& value : values)
        v.push_back(value ? value->c_str() : nullptr);
    auto prepared = FPrepared.find(sql);
    if (prepared == FPrepared.end()) {
        // Entries are never removed, so the size gives an unused name: bare1, then bare2. The text
        // is stored only after the prepare succeeds.
        const String name = "bare" + std::to_string(FPrepared.size() + 1);
        PQclear(Checked(PQprepare(FConn, name.c_str(), sql.c_str(), 0, nullptr)));
        prepared = FPrepared.emplace(sql, name).first;
    }
    // The last 0 asks for text results, which ReadAll's strtod depends on.
    return Checked(PQexecPrepared(FConn, prepared->second.c_str(), static_cast<int>(v.size()), v.data(), nullptr,
                                  nullptr, 0));
}

int TBareConnection::Run(const String& sql, const std::vector<std::optional<String>>& values) {
    PGresult* result = Params(sql, values);
    const int rows = ReadAll(result);
    PQclear(result);
    return rows;
}

void TBareConnection::Begin() {
    Exec("BEGIN");
    // The lock belongs to the transaction, so COMMIT releases it without an unlock call.
    Exec("SELECT pg_advisory_xact_lock(5938473265013391)");
}

int TBareConnection::ReadAll(const PGresult* result) {
    constexpr Oid kText = 25, kTimestamp = 1114, kVarchar = 1043;
    const int rows = PQntuples(result), columns = PQnfields(result);
    double numbers = 0;
    std::vector<String> texts;
    texts.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, row, c)) continue;
            const Oid type = PQftype(result, c);
            // Texts (citext among them: a type of an extension, of a high number) are copied.
            if (type == kText || type == kTimestamp || type == kVarchar || type > 10000)
                texts.emplace_back(PQgetvalue(result, row, c), static_cast<size_t>(PQgetlength(result, row, c)));
            else
                numbers += std::strtod(PQgetvalue(result, row, c), nullptr);
        }
    benchmark::DoNotOptimize(numbers);
    benchmark::DoNotOptimize(texts.data());
    return rows;
}

void TPairedTimes::Add(benchmark::State& state, double measuredMs, double anchorMs) {
    FMeasured.push_back(measuredMs);
    FAnchor.push_back(anchorMs);
    // The library expects seconds here.
    state.SetIterationTime(measuredMs / 1000);
}

void TPairedTimes::Report(benchmark::State& state) const {
    std::vector<double> ratios;
    // Ratios are taken pair by pair: 10/10, 30/20 and 12/8 give a median of 1.5, where the medians
    // alone would give 12/10 = 1.2.
    for (size_t i = 0; i < FMeasured.size(); ++i)
        if (FAnchor[i] > 0) ratios.push_back(FMeasured[i] / FAnchor[i]);
    state.counters[FMeasuredName] = Median(FMeasured);
    state.counters[FAnchorName] = Median(FAnchor);
    state.counters["ratio"] = Median(ratios);
}
