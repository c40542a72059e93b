// The answer a connection gives to one case of a table of cases (JetFunctionCases.h,
// JetTextCases.h), and the check of it against the case's answer.
#pragma once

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
        auto q = std::make_unique<TADOQuery>();
        q->SetConnection(&cnn);
        q->SQL()->SetText(sql);
        if (param) q->Parameters()->ParamByName("p")->SetValue(Variant(CaseText(param)));
        if (!StartsText("select", sql) || sql.find(" into ") != String::npos) return IntToStr(q->ExecSQL());
        q->Open();
        String out;
        for (q->First(); !q->Eof(); q->Next()) {
            if (!out.empty()) out += ";";
            for (int i = 0; i < q->FieldCount(); ++i) {
                if (i) out += ",";
                TField* f = q->Fields()[i];
                out += f->IsNull() ? String("null") : f->AsString();
            }
        }
        return out;
    } catch (const Exception& e) {
        return "error: " + e.Message();
    }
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
