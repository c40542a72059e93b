// The answer a connection gives to one case of a table of cases (JetFunctionCases.h,
// JetTextCases.h, JetStatementCases.h), and the check of it against the case's answer; the
// tables the cases read, and every case checked on one connection.
#pragma once

#include "DbFixture.h"
#include "JetCompareCases.h"
#include "JetFunctionCases.h"
#include "JetStatementCases.h"
#include "JetTextCases.h"

#include "db/ADODB.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <memory>

// A case's text (a statement, a parameter) with "\0" standing for the character 0.
inline String CaseText(const char* text) {
    String out = text;
    for (size_t at = out.find("\\0"); at != String::npos; at = out.find("\\0", at + 1))
        out.replace(at, 2, String(1, '\0'));
    return out;
}

// A SELECT's rows as "a,b;c,d" (fields' AsString, Null as "null"), another statement's count of
// rows changed, or "error: " and the message it fails with. param, when given, is bound to ":p".
inline String CaseAnswer(TADOConnection& cnn, const String& sql, const char* param = nullptr) {
    try {
        auto q = QueryOn(cnn, sql);
        if (param) q->Parameters()->ParamByName("p")->SetValue(Variant(CaseText(param)));
        if (!StartsText("select", sql) || sql.find(" into ") != String::npos) return IntToStr(q->ExecSQL());
        q->Open();
        return RowsOf(*q);
    } catch (const Exception& e) {
        return "error: " + e.Message();
    }
}

// The value a case's parameter takes: its text as the kind it names.
inline Variant CaseParamValue(const char* param, TCaseParam kind) {
    const String text = param ? param : "";
    switch (kind) {
    case TCaseParam::Whole:
        return Variant(StrToInt(text));
    case TCaseParam::Money:
        return Variant(StrToCurr(text));
    case TCaseParam::Double:
        return Variant(StrToFloat(text));
    case TCaseParam::Null:
        return Null();
    case TCaseParam::Text:
        break;
    }
    return Variant(text);
}

inline Variant CaseParamValue(const TJetStatementCase& c) {
    return CaseParamValue(c.Param, c.ParamKind);
}

// A comparison case's answer (JetCompareCases.h): its rows with every parameter bound, or "error: "
// and the message.
inline String CompareCaseAnswer(TADOConnection& cnn, const TJetCompareCase& c) {
    try {
        auto q = QueryOn(cnn, c.Jet);
        for (int i = 0; i < q->Parameters()->Count(); ++i)
            q->Parameters()->Items(i)->SetValue(CaseParamValue(c.Param, c.ParamKind));
        q->Open();
        return RowsOf(*q);
    } catch (const Exception& e) {
        return "error: " + e.Message();
    }
}

// A statement case's answer: its steps and query run in a transaction rolled back afterwards;
// the query's first column as "a;b" (Null as "null"), or "error: " and the message.
inline String StatementCaseAnswer(TADOConnection& cnn, const TJetStatementCase& c) {
    const auto statement = [&](const char* sql) {
        auto q = QueryOn(cnn, sql);
        for (int i = 0; i < q->Parameters()->Count(); ++i)
            q->Parameters()->Items(i)->SetValue(CaseParamValue(c));
        return q;
    };
    String got;
    cnn.BeginTrans();
    try {
        for (const char* step : c.Steps)
            if (step) statement(step)->ExecSQL();
        auto q = statement(c.Query);
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            if (!got.empty()) got += ";";
            TField* f = q->Fields()[0];
            got += f->IsNull() ? String("null") : f->AsString();
        }
    } catch (const Exception& e) {
        got = "error: " + e.Message();
    }
    cnn.RollbackTrans();
    return got;
}

// The answer is the case's: the same rows, or an error whose message holds the expected part.
inline void ExpectCaseAnswer(const String& got, const String& expected) {
    if (StartsStr("error: ", expected)) {
        EXPECT_TRUE(StartsStr("error: ", got)) << got;
        EXPECT_NE(got.find(expected.substr(7)), String::npos) << got;
    } else {
        EXPECT_EQ(got, expected);
    }
}

// Makes the tables the cases read (JetFunctionCases.h, JetTextCases.h, JetCompareCases.h) on a
// connection.
inline void MakeCaseTables(TADOConnection& cnn) {
    for (const char* statement : kJetFunctionCaseTable)
        cnn.Execute(statement);
    for (const char* statement : kJetTextCaseTable)
        cnn.Execute(statement);
    for (const char* statement : kJetCompareCaseTable)
        cnn.Execute(statement);
}

// Every case of the tables that both engines answer (JetFunctionCases.h, JetStatementCases.h,
// JetTextCases.h, JetCompareCases.h) gives its answer on a connection to a database holding the tables of
// MakeCaseTables.
inline void ExpectEveryCaseAnswer(TADOConnection& cnn) {
    for (const TJetFunctionCase& c : kJetFunctionCases) {
        SCOPED_TRACE(c.Jet);
        ExpectCaseAnswer(CaseAnswer(cnn, String("select ") + c.Jet + " from T_case"), c.Expected);
    }
    for (const TJetStatementCase& c : kJetStatementCases) {
        SCOPED_TRACE(c.Query);
        ExpectCaseAnswer(StatementCaseAnswer(cnn, c), c.Expected);
    }
    for (const TJetTextCase& c : kJetTextCases) {
        SCOPED_TRACE(c.Jet);
        cnn.BeginTrans();
        ExpectCaseAnswer(CaseAnswer(cnn, CaseText(c.Jet), c.Param), c.Expected);
        cnn.RollbackTrans();
    }
    for (const TJetCompareCase& c : kJetCompareCases) {
        SCOPED_TRACE(c.Jet);
        ExpectCaseAnswer(CompareCaseAnswer(cnn, c), c.Expected);
    }
}
