// Why a connection to the server was not made, told by the server's SQLSTATE and never by its
// words, which the server and libpq write in their own languages: a server not reached (and why,
// where the system's error tells: nothing listening, whatever libpq's language), a login refused
// (no such role, a wrong password, none in the password file), a database that is not there, a
// role without the rights to it or to a table; each naming the server once, with what the server
// said alone in Words().
#include "EngineFixture.h"
#include "EnvSetting.h"
#include "OwnServer.h"
#include "PgPasswordFile.h"
#include "TempDir.h"
#include "UnusedPort.h"

#include "db/DbEngine.h"
#include "db/PgDatabase.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <clocale>
#include <cstdlib>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port of 127.0.0.1 that takes connections and never answers (the system completes them; no one
// reads them), while the object lives.
class TSilentPort {
public:
    TSilentPort() : FFd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(FFd, 8);
        socklen_t length = sizeof address;
        ::getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
    }
    ~TSilentPort() { ::close(FFd); }
    TSilentPort(const TSilentPort&) = delete;
    TSilentPort& operator=(const TSilentPort&) = delete;
    int Port() const { return FPort; }

private:
    int FFd;
    int FPort = 0;
};


enum class TWhy { NotReached, Login, NoDatabase, NoRights };

// How an opening failed, and what the server (or libpq) said.
struct TOpeningFailure {
    std::optional<TWhy> Why; // none: not a failure of the kinds a connection tells
    String Words;
    String Message;
    TConnectionCause Cause = TConnectionCause::Unknown; // of a server not reached
};

TOpeningFailure OpenFailure(const String& connInfo) {
    TADOConnection cnn;
    cnn.SetConnectionString(ServerConnectionString(connInfo));
    TOpeningFailure failure;
    try {
        cnn.Open();
        failure.Message = "opened";
    } catch (const EDatabaseServerNotReached& e) {
        failure = {TWhy::NotReached, e.Words(), e.Message(), e.Cause()};
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::ConnectionLost);
    } catch (const EDatabaseServerRefused& e) {
        const TWhy why = e.Why() == TServerRefusal::Login        ? TWhy::Login
                         : e.Why() == TServerRefusal::NoDatabase ? TWhy::NoDatabase
                                                                 : TWhy::NoRights;
        failure = {why, e.Words(), e.Message()};
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::Other);
    } catch (const EDatabaseError& e) {
        failure.Message = e.Message();
    }
    EXPECT_FALSE(cnn.Connected());
    return failure;
}

// What libpq adds around the server's words with verbose errors (the severity, the SQLSTATE, the
// place in the server's code), or around its own (naming the server: its address and port): never
// in the words.
void ExpectOnlyTheServersWords(const String& words, const String& state, const String& port) {
    EXPECT_FALSE(words.empty());
    if (!port.empty()) {
        EXPECT_EQ(words.find(port), String::npos)
            << "the server is named in the message, not the words: " << words;
    }
    EXPECT_EQ(words.find("127.0.0.1"), String::npos)
        << "the server is named in the message, not the words: " << words;
    if (!state.empty()) {
        EXPECT_EQ(words.find(state), String::npos) << "no SQLSTATE: " << words;
    }
    EXPECT_EQ(words.find(".c:"), String::npos) << "no place in the server's code: " << words;
    EXPECT_EQ(words.find('\t'), String::npos) << "libpq's hints start at the margin: " << words;
}

class ServerConnectFailures : public ::testing::Test {
protected:
    void SetUp() override { Database = std::make_unique<TPgTestDatabase>(EngineTestServer().NewDatabase()); }
    std::unique_ptr<TPgTestDatabase> Database;
    TempDir Dir;
};

TEST_F(ServerConnectFailures, EachIsToldByTheServersSqlStateWithTheServersWordsAlone) {
    TPgTestServer& server = EngineTestServer();
    const String secret = "s3cret";
    const String withPassword = server.MakeRole("keyed", TPgTestServer::TRoleRights::ReadWrite, secret);
    const String withoutRights = server.MakeRole("rightless", TPgTestServer::TRoleRights::None);
    // A database no role but its owner may connect to.
    TPgTestServer plain(server.ConnInfo());
    const TPgTestDatabase closed = plain.NewDatabase();
    TPgTestServer::Psql(closed.ConnInfo(), "revoke connect on database " + closed.Name() + " from public;");
    const String freePort = IntToStr(UnusedPort());
    const TSilentPort silent;
    const String port = SplitString(server.ConnInfo().substr(server.ConnInfo().find("port=") + 5), " ")[0];
    const struct {
        const char* Name;
        String ConnInfo;
        std::optional<String> PasswordLine; // of the password file (empty: none); nullopt: the server's
        TWhy Why;
        String State; // the server's SQLSTATE, "" for libpq's own failure
        String Says;  // in the server's (or libpq's) words
        TConnectionCause Cause = TConnectionCause::Unknown; // of a server not reached
    } cases[] = {
        {"not reached", "host=127.0.0.1 port=" + freePort + " dbname=wuyegl connect_timeout=5", "",
         TWhy::NotReached, "", "refused", TConnectionCause::ServerNotRunning},
        // The server's machine took the connection and no server answered on it: no fault of the
        // network (a dead one is tests/platform/db/ServerDeadNetworkTest.cpp's).
        {"no answer within connect_timeout",
         "host=127.0.0.1 port=" + IntToStr(silent.Port()) + " dbname=wuyegl connect_timeout=2", "",
         TWhy::NotReached, "", "connect_timeout", TConnectionCause::Unknown},
        // A server that asks for passwords refuses a role it does not have as a wrong password,
        // telling nothing of which roles it has.
        {"no such role", Database->ConnInfoAs("no_such_role"), std::nullopt, TWhy::Login, "28P01",
         "no_such_role"},
        {"a wrong password", Database->ConnInfoAs(withPassword),
         "127.0.0.1:" + port + ":*:" + withPassword + ":wrong", TWhy::Login, "28P01", withPassword},
        {"no password to give", Database->ConnInfoAs(withPassword), String(), TWhy::Login, "", "password"},
        {"no such database", server.ConnInfoOf("no_such_database"), std::nullopt, TWhy::NoDatabase, "3D000",
         "no_such_database"},
        {"no right to the database", closed.ConnInfoAs(withoutRights), std::nullopt, TWhy::NoRights, "42501",
         closed.Name()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A later keyword of a connection string overrides an earlier one: the case's own password
        // file instead of the tests' server's.
        const String connInfo =
            c.PasswordLine ? c.ConnInfo + " passfile=" + ConnInfoValue(PasswordFile(Dir.Path(), *c.PasswordLine))
                           : c.ConnInfo;
        const TOpeningFailure failure = OpenFailure(connInfo);
        ASSERT_TRUE(failure.Why.has_value()) << failure.Message;
        EXPECT_EQ(*failure.Why, c.Why) << failure.Message;
        EXPECT_EQ(failure.Cause, c.Cause) << failure.Message;
        EXPECT_NE(failure.Words.find(c.Says), String::npos) << failure.Words;
        ExpectOnlyTheServersWords(failure.Words, c.State, c.Why == TWhy::NotReached ? freePort : String());
        // The message names the server once, then gives the words.
        EXPECT_EQ(Occurrences(failure.Message, "127.0.0.1"), 1u) << failure.Message;
        EXPECT_EQ(failure.Message.substr(failure.Message.size() - failure.Words.size()), failure.Words);
    }

    // The password that the file gives opens; a role without rights to the tables connects, and a
    // query of a table is refused as its rights, not as a read-only station's write.
    const String keyedPasswords =
        PasswordFile(Dir.Path(), "127.0.0.1:" + port + ":*:" + withPassword + ":" + secret);
    TADOConnection keyed;
    keyed.SetConnectionString(
        ServerConnectionString(Database->ConnInfoAs(withPassword) + " passfile=" + ConnInfoValue(keyedPasswords)));
    keyed.Open();
    EXPECT_TRUE(keyed.Connected());
    TPgTestServer::Psql(Database->ConnInfo(), "create table t_rec (f_code text);");
    TADOConnection rightless;
    rightless.SetConnectionString(ServerConnectionString(Database->ConnInfoAs(withoutRights)));
    rightless.Open();
    try {
        rightless.ForEachRow("select F_code from T_rec", {}, [](const TDbStatement&) {});
        ADD_FAILURE() << "read";
    } catch (const EDatabaseServerRefused& e) {
        EXPECT_EQ(e.Why(), TServerRefusal::NoRights) << e.Message();
    }
}

// A server and libpq that speak other languages (Chinese and German here): the same kinds, the
// words the server's without libpq's naming of the server.
TEST(ServerConnectFailuresInOtherLanguages, AreToldByTheSqlStateAlone) {
    // The program's own server started again in Chinese: gettext reads LANGUAGE, which the server
    // takes from the environment it starts in, where the locale of messages is not "C". It is
    // started again as it was however the test ends.
    TPgTestServer& server = OwnServer();
    const String admin = server.ConnInfoOf("postgres");
    TPgTestServer::Psql(admin, "alter system set lc_messages = 'C.UTF-8';");
    const auto asItWas = [&server, admin] {
        TPgTestServer::Psql(admin, "alter system reset lc_messages;");
        server.Halt();
        server.Resume();
    };
    const TScopeExit startedAsItWas(asItWas);
    server.Halt();
    {
        const TEnvSetting language("LANGUAGE", String("zh_CN"));
        server.Resume();
    }
    const TPgTestDatabase database = server.NewDatabase();
    // The server's words in Chinese from its start on.
    const String told = OpenFailure(server.ConnInfoOf("no_such_database")).Words;
    ASSERT_EQ(told.find("does not exist"), String::npos) << "the server speaks English: " << told;

    const String previousLocale = std::setlocale(LC_MESSAGES, nullptr);
    ASSERT_NE(std::setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
    const TScopeExit localeBack([&previousLocale] { std::setlocale(LC_MESSAGES, previousLocale.c_str()); });
    const TEnvSetting language("LANGUAGE", String("de"));
    const String freePort = IntToStr(UnusedPort());
    const struct {
        const char* Name;
        String ConnInfo;
        TWhy Why;
        String State;
        String Says;
    } cases[] = {
        {"not reached", "host=127.0.0.1 port=" + freePort + " dbname=wuyegl", TWhy::NotReached, "", ""},
        {"no such role", database.ConnInfoAs("no_such_role"), TWhy::Login, "28P01", "no_such_role"},
        {"no such database", server.ConnInfoOf("no_such_database"), TWhy::NoDatabase, "3D000",
         "no_such_database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TOpeningFailure failure = OpenFailure(c.ConnInfo);
        ASSERT_TRUE(failure.Why.has_value()) << failure.Message;
        EXPECT_EQ(*failure.Why, c.Why) << failure.Message;
        // A refused connection is told as the server not running in libpq's language too.
        if (c.Why == TWhy::NotReached) {
            EXPECT_EQ(failure.Cause, TConnectionCause::ServerNotRunning) << failure.Message;
        }
        EXPECT_NE(failure.Words.find(c.Says), String::npos) << failure.Words;
        EXPECT_EQ(failure.Words.find("does not exist"), String::npos) << failure.Words;
        EXPECT_EQ(failure.Words.find("connection to server"), String::npos) << failure.Words;
        ExpectOnlyTheServersWords(failure.Words, c.State, c.Why == TWhy::NotReached ? freePort : String());
    }
}

} // namespace
