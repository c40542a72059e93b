// The answers of a server database whatever locale the office made it with. A database made with
// the C locale's character classes and a collation by character code gives the file's answers to
// every case of the tables that both engines answer (JetFunctionCases.h, JetStatementCases.h,
// JetTextCases.h); one made with another (C.UTF-8's classes, an ICU locale) is refused when
// opened, saying why and with the command that makes a suitable database, and the database that
// command makes on the same server gives the file's answers. The locales are made on the tests' server; a locale the
// machine lacks fails the test, saying which.
#include "CaseAnswers.h"
#include "EngineFixture.h"

#include "db/PgServerObjects.h"

#include <optional>

namespace {

struct TServerLocale {
    const char* Name;
    const char* Options; // of CREATE DATABASE
    // What the refusal names it by; nullptr where the database is taken.
    const char* Refused;
};

const TServerLocale kServerLocales[] = {
    {"C", "LOCALE 'C'", nullptr},
    {"CollationCUtf8", "LC_COLLATE 'C.UTF-8' LC_CTYPE 'C'", nullptr},
    {"CUtf8", "LOCALE 'C.UTF-8'", "the locale C.UTF-8"},
    {"IcuZhCN", "LOCALE_PROVIDER icu ICU_LOCALE 'zh-CN' LOCALE 'C'", "the ICU locale zh-CN"},
};

class ServerLocaleTest : public ::testing::TestWithParam<TServerLocale> {
protected:
    // A database made with the options, holding the server's functions; nullopt (the test failed
    // saying why) when the server cannot make it.
    std::optional<TPgTestDatabase> Made(const String& options) {
        TPgTestServer& server = EngineTestServer();
        try {
            std::optional<TPgTestDatabase> db(server.NewDatabaseWith(options));
            TPgTestServer::Psql(db->ConnInfo(), PgServerObjectsSql());
            return db;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "The tests' server cannot make a database with " << options
                          << ": the machine lacks the locale (C.UTF-8 comes with the C library, the ICU "
                             "locales with the ICU library the server is built with): "
                          << e.what();
            return std::nullopt;
        }
    }

    static std::unique_ptr<TADOConnection> Opened(const TPgTestDatabase& db) { return OpenedOnServer(db.ConnInfo()); }

    // Every case of both tables gives the file's answer.
    static void ExpectTheFilesAnswers(TADOConnection& cnn) {
        MakeCaseTables(cnn);
        ExpectEveryCaseAnswer(cnn);
    }
};

TEST_P(ServerLocaleTest, GivesTheFilesAnswersOrIsRefusedWithTheCommandThatMakesOne) {
    const TServerLocale& locale = GetParam();
    std::optional<TPgTestDatabase> office = Made(locale.Options);
    if (!office) return;
    if (!locale.Refused) {
        ExpectTheFilesAnswers(*Opened(*office));
        return;
    }
    String message;
    try {
        Opened(*office);
        ADD_FAILURE() << "a database made with " << locale.Options << " was opened";
        return;
    } catch (const EDatabaseError& e) {
        message = e.Message();
    }
    EXPECT_NE(message.find(locale.Refused), String::npos) << message;
    EXPECT_NE(message.find("é and É"), String::npos) << message;
    EXPECT_NE(message.find("createdb --template=template0 --encoding=UTF8 --locale-provider=libc --locale=C " +
                           office->Name()),
              String::npos)
        << message;
    // The command the message gives, in SQL, makes a database the program takes.
    const String lead = "(in SQL: CREATE DATABASE \"" + office->Name() + "\" ";
    const size_t begin = message.find(lead), end = message.find(";)", begin);
    ASSERT_NE(begin, String::npos) << message;
    ASSERT_NE(end, String::npos) << message;
    const String options = message.substr(begin + lead.size(), end - begin - lead.size());
    EXPECT_TRUE(StartsStr("TEMPLATE template0 ENCODING 'UTF8' ", options)) << options;
    std::optional<TPgTestDatabase> suitable = Made(options.substr(options.find("ENCODING 'UTF8' ") + 16));
    if (!suitable) return;
    ExpectTheFilesAnswers(*Opened(*suitable));
}

INSTANTIATE_TEST_SUITE_P(Locales, ServerLocaleTest, ::testing::ValuesIn(kServerLocales),
                         [](const ::testing::TestParamInfo<TServerLocale>& info) { return String(info.param.Name); });

} // namespace
