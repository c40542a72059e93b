// The small statement both engines' benchmarks send: one row of T_road by its key, with a bound
// that changes the text; the program's own texts (100 taken in turn) or each new; and the
// program's query road that sends it (a TADOQuery set to the text, opened, its one row read
// through its fields, closed).
#pragma once

#include "db/ADODB.h"
#include "rtl/Types.h"

#include <benchmark/benchmark.h>

#include <string>

namespace smallstatement {

constexpr int kRows = 1000;
// How many texts the program's own statements are.
constexpr int kRepeatedTexts = 100;

// The Jet text of statement k.
inline String JetText(Int64 k) {
    return "select F_code, F_name, F_price, F_date, F_n from T_road where F_ID = " + std::to_string(k % kRows + 1) +
           " and F_n > -" + std::to_string(k + 1);
}

// Texts k = 0, 1, 2 ... each new (every text is new to the road), or the program's 100 in turn.
inline Int64 TextNumber(Int64 i, bool repeated) {
    return repeated ? i % kRepeatedTexts : i;
}

// The statements sent through the program's query road on the database the connection string names.
inline void QueryRoad(benchmark::State& state, const String& connectionString, bool repeated) {
    TADOConnection cnn;
    cnn.SetConnectionString(connectionString);
    cnn.Open();
    TADOQuery q;
    q.SetConnection(&cnn);
    Int64 i = 0, rows = 0;
    for (auto _ : state) {
        q.SQL()->SetText(JetText(TextNumber(i++, repeated)));
        q.Open();
        Int64 sum = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            sum += static_cast<Int64>(q.Fields()[0]->AsString().size() + q.Fields()[1]->AsString().size());
            sum += q.Fields()[2]->AsCurrency().Value + static_cast<Int64>(q.Fields()[3]->AsDateTime());
            sum += q.Fields()[4]->AsInteger();
            ++rows;
        }
        q.Close();
        benchmark::DoNotOptimize(sum);
    }
    if (rows != state.iterations()) state.SkipWithError("a statement did not give its one row");
}

} // namespace smallstatement
