// A statement's own mistakes as the database refuses them, on the file and on the server alike: the
// kind of each, and what it names, read from the error a statement raises.
#include "db/StatementFault.h"
#include "EngineFixture.h"
#include "db/JetSql.h"

namespace {

class StatementFaults : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("create table T_fault (F_ID counter primary key, F_name text(20), F_n long)");
        Run("insert into T_fault (F_name, F_n) values ('a', 1)");
    }
};

TEST_P(StatementFaults, EachMistakeIsToldByItsKindAndWhatItNames) {
    using K = TStatementFaultKind;
    const struct {
        const char* Sql;
        K Kind;
        const char* Subject;
    } cases[] = {
        {"select Str(F_n) from T_fault", K::UndefinedFunction, "Str"},
        {"select Left(F_name) from T_fault", K::WrongArgumentCount, "Left(F_name)"},
        {"select * from T_nothing", K::TableNotFound, "T_nothing"},
        {"select * from sqlite_master", K::TableNotFound, "sqlite_master"},
        {"select * from pg_class", K::TableNotFound, "pg_class"},
        {"select F_none from T_fault", K::ColumnNotFound, "F_none"},
        {"select * from T_fault where F_name = 'open", K::SyntaxError, ""},
        {"select regclass 'pg_class' from T_fault", K::SyntaxError, "regclass 'pg_class'"},
        {"pragma journal_mode", K::InvalidStatement, ""},
        {"select * from T_fault where F_name = 5", K::TypeMismatch, ""},
        {"select F_n / 0 from T_fault", K::DivisionByZero, ""},
        {"select 1e308 / 1e-10 from T_fault", K::Overflow, ""},
        {"select Int(Null) + CInt(Null) from T_fault", K::InvalidUseOfNull, ""},
        {"select Left(F_name, -1) from T_fault", K::InvalidArgument, ""},
        {"select Space(1e12) from T_fault", K::OutOfStringSpace, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        try {
            Rows(c.Sql);
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            const TStatementFault fault = StatementFaultOf(e);
            EXPECT_EQ(static_cast<int>(fault.Kind), static_cast<int>(c.Kind)) << e.what();
            EXPECT_EQ(fault.Subject, c.Subject) << e.what();
        }
    }
    // A word the file keeps for itself, which Jet's grammar has not either: a syntax error on both
    // engines (the server would read it as a column the table does not have).
    try {
        Rows("select nothing from T_fault");
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        const TStatementFault fault = StatementFaultOf(e);
        EXPECT_EQ(static_cast<int>(fault.Kind), static_cast<int>(K::SyntaxError)) << e.what();
        EXPECT_EQ(fault.Subject, "nothing") << e.what();
    }
}

// A failure of the database itself, or an error that is none of the database's, tells no mistake
// of the statement.
TEST_P(StatementFaults, OtherErrorsTellNone) {
    EXPECT_EQ(StatementFaultOf(EDatabaseLocked("database is locked")).Kind, TStatementFaultKind::None);
    EXPECT_EQ(StatementFaultOf(EJetSqlTooComplex("Query is too complex.")).Kind, TStatementFaultKind::None);
    EXPECT_EQ(StatementFaultOf(Exception("Division by zero")).Kind, TStatementFaultKind::None);
}

ORV_ON_BOTH_ENGINES(StatementFaults);

} // namespace
