// The Jet column rules on the server, and the tables the connection makes: the declarations the
// file would keep (in the columns' comments), the length of TEXT(n) columns (a check constraint
// the failures map to Jet's "field is too small"), yes/no values other than 0 kept as -1 (a
// trigger that runs only for them), an auto-number that follows the highest key written (as the
// file's AUTOINCREMENT does), and the change counter DataStamp reads.
#include "db/PgDatabase.h"

#include "db/JetSql.h"
#include "db/PgCatalog.h"
#include "db/PgConnection.h"
#include "db/PgInternal.h"
#include "db/PgStatement.h"
#include "db/SqlDialect.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <set>

namespace {

// The engine's own objects on the server, made once in a database by the first connection that
// makes a table. The counter is raised once for every statement that writes a table, inside the
// statement's transaction, so a reader sees it change when the write is committed.
String ServerObjects(const String& schema) {
    const String stamp = PgName(schema) + ".orv_data_stamp";
    return "CREATE TABLE IF NOT EXISTS " + stamp +
           " (n bigint NOT NULL);\n"
           "INSERT INTO " +
           stamp + " (n) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM " + stamp +
           ");\n"
           "CREATE OR REPLACE FUNCTION orv_data_stamp_bump() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
           "SET search_path = pg_catalog AS $$ BEGIN UPDATE " +
           stamp +
           " SET n = n + 1; RETURN NULL; END $$;\n"
           // Yes/no columns named by the trigger's arguments: any value other than 0 is kept as -1.
           "CREATE OR REPLACE FUNCTION orv_yesno_rule() RETURNS trigger LANGUAGE plpgsql AS $$\n"
           "DECLARE changed jsonb := '{}'; c text; v numeric;\n"
           "BEGIN\n"
           "  FOREACH c IN ARRAY TG_ARGV LOOP\n"
           "    v := (to_jsonb(NEW) ->> c)::numeric;\n"
           "    IF v IS NOT NULL AND v <> 0 AND v <> -1 THEN changed := changed || jsonb_build_object(c, -1); END IF;\n"
           "  END LOOP;\n"
           "  RETURN jsonb_populate_record(NEW, changed);\n"
           "END $$;\n"
           // The identity key named by the argument: after rows with keys of their own, the next
           // key given follows the highest.
           "CREATE OR REPLACE FUNCTION orv_identity_follow() RETURNS trigger LANGUAGE plpgsql AS $$\n"
           "DECLARE seq text := pg_get_serial_sequence(TG_RELID::regclass::text, TG_ARGV[0]); top bigint; last bigint;\n"
           "BEGIN\n"
           "  EXECUTE format('SELECT max(%I) FROM %s', TG_ARGV[0], TG_RELID::regclass) INTO top;\n"
           "  last := pg_sequence_last_value(seq::regclass);\n"
           "  IF top IS NOT NULL AND (last IS NULL OR top > last) THEN PERFORM setval(seq, top); END IF;\n"
           "  RETURN NULL;\n"
           "END $$;\n";
}

String Qualified(const String& schema, const String& table, bool temporary) {
    return (temporary ? String("pg_temp") : PgName(schema)) + "." + PgName(table);
}

} // namespace

void TPgDatabase::EnsureServerObjects() {
    if (FServerObjectsReady) return;
    const bool present =
        FConnection->Value("SELECT to_regclass('orv_data_stamp') IS NOT NULL AND to_regproc('orv_data_stamp_bump') IS NOT NULL "
              "AND to_regproc('orv_yesno_rule') IS NOT NULL AND to_regproc('orv_identity_follow') IS NOT NULL") ==
        String("t");
    if (!present) FConnection->RunText(ServerObjects(FConnection->Schema()), true);
    FServerObjectsReady = true;
}

void TPgDatabase::DeclareColumns(const TJetStatement& statement) {
    if (statement.DefinedTable.empty()) return;
    const String table = Qualified(FConnection->Schema(), statement.DefinedTable, false);
    String sql;
    if (!statement.AltersTable)
        sql += "COMMENT ON TABLE " + table + " IS " + PgLiteral(statement.DefinedTable) + ";\n";
    for (const TJetStatement::TColumnDeclaration& c : statement.Declarations)
        sql += "COMMENT ON COLUMN " + table + "." + PgName(c.Name) + " IS " +
               PgLiteral(PgColumnComment(c.Name, c.Type)) + ";\n";
    if (sql.empty()) return;
    NotifyStatement(sql);
    FConnection->RunText(sql, true);
    FCatalog->ForgetTables();
}

void TPgDatabase::InstallColumnRules(const String& table, bool temporary) {
    EnsureServerObjects();
    FCatalog->ForgetTables();
    const auto meta = FCatalog->TableByName(table, !temporary);
    if (!meta || (temporary && meta->Schema.rfind("pg_temp", 0) != 0)) return;
    const String name = Qualified(FConnection->Schema(), table, temporary);
    const std::set<String> present = FCatalog->LengthChecks(meta->Oid);
    String sql, yesNoWhen, yesNoColumns;
    for (const auto& [number, c] : meta->Columns) {
        int size = 0;
        const TJetColumnKind kind = JetColumnKindOf(c.DeclType, size);
        const String column = PgName(c.Name);
        if ((kind == TJetColumnKind::String || kind == TJetColumnKind::WideString) && size > 0 &&
            !present.count("orv_len_" + c.Name))
            sql += "ALTER TABLE " + name + " ADD CONSTRAINT " + PgName("orv_len_" + c.Name) + " CHECK (char_length(" +
                   column + ") <= " + std::to_string(size) + ");\n";
        if (kind == TJetColumnKind::Boolean) {
            yesNoWhen += (yesNoWhen.empty() ? "" : " OR ") + ("NEW." + column) + " NOT IN (0, -1)";
            yesNoColumns += (yesNoColumns.empty() ? "" : ", ") + PgLiteral(c.Name);
        }
    }
    sql += "DROP TRIGGER IF EXISTS orv_yesno ON " + name + ";\n";
    if (!yesNoWhen.empty())
        sql += "CREATE TRIGGER orv_yesno BEFORE INSERT OR UPDATE ON " + name + " FOR EACH ROW WHEN (" + yesNoWhen +
               ") EXECUTE FUNCTION orv_yesno_rule(" + yesNoColumns + ");\n";
    sql += "DROP TRIGGER IF EXISTS orv_identity ON " + name + ";\n";
    if (!meta->IdentityKey.empty())
        sql += "CREATE TRIGGER orv_identity AFTER INSERT ON " + name +
               " FOR EACH STATEMENT EXECUTE FUNCTION orv_identity_follow(" + PgLiteral(meta->IdentityKey) + ");\n";
    // A temporary table's rows are the connection's own: they change no other station's view.
    if (!temporary)
        sql += "DROP TRIGGER IF EXISTS orv_stamp ON " + name + ";\nCREATE TRIGGER orv_stamp AFTER INSERT OR UPDATE OR " +
               "DELETE OR TRUNCATE ON " + name + " FOR EACH STATEMENT EXECUTE FUNCTION orv_data_stamp_bump();\n";
    NotifyStatement(sql);
    FConnection->RunText(sql, !temporary);
}

void TPgDatabase::RemoveColumnRules(const String& table, bool temporary) {
    const auto meta = FCatalog->TableByName(table, !temporary);
    if (!meta) return;
    const String name = Qualified(FConnection->Schema(), table, temporary);
    const String sql = "DROP TRIGGER IF EXISTS orv_yesno ON " + name + "; DROP TRIGGER IF EXISTS orv_identity ON " + name;
    NotifyStatement(sql);
    FConnection->RunText(sql, !temporary);
}

bool TPgDatabase::CreateTemporaryTable(const String& table) {
    const auto meta = FCatalog->TableByName(table, true);
    if (!meta) return false;
    const String sql = "DROP TABLE IF EXISTS pg_temp." + PgName(table) + ";\nCREATE TEMP TABLE " + PgName(table) +
                       " (LIKE " + Qualified(FConnection->Schema(), table, false) +
                       " INCLUDING DEFAULTS INCLUDING CONSTRAINTS INCLUDING IDENTITY INCLUDING COMMENTS);\n"
                       "COMMENT ON TABLE pg_temp." +
                       PgName(table) + " IS " + PgLiteral(meta->Declared);
    NotifyStatement(sql);
    // The connection's own table: made without the writers' lock, as the file makes it.
    FConnection->RunText(sql, false);
    ForgetSchema();
    InstallColumnRules(table, true);
    FWorkTables.Made(table);
    // Made again whenever the connection is opened anew.
    const auto same = [&table](const String& made) { return SameText(made, table); };
    if (std::none_of(FTemporaryTables.begin(), FTemporaryTables.end(), same)) FTemporaryTables.push_back(table);
    return true;
}

void TPgDatabase::CreateTableLike(const String& table, const TDbStatement& select,
                                  const std::vector<String>& moneyColumns) {
    const auto* statement = dynamic_cast<const TPgStatement*>(&select);
    String columns;
    TJetStatement defined;
    defined.DefinedTable = table;
    for (int c = 0; c < select.ColumnCount(); ++c) {
        const String name = select.ColumnName(c);
        String decl = select.ColumnDeclType(c);
        if (decl.empty())
            for (const String& money : moneyColumns)
                if (SameText(money, name)) decl = "CURRENCY";
        int size = 0;
        const TJetColumnKind kind = JetColumnKindOf(decl, size);
        String type;
        if (!decl.empty())
            type = PostgreSqlDialect().ColumnType(kind == TJetColumnKind::Boolean ? String("BOOLEAN DEFAULT 0") : decl);
        else {
            // An expression's column takes the type of its values.
            switch (statement ? FCatalog->ClassOf(statement->ColumnTypeOid(c)) : TPgValueClass::Text) {
            case TPgValueClass::Integer:
                type = "bigint";
                break;
            case TPgValueClass::Float:
                type = "double precision";
                break;
            case TPgValueClass::Numeric:
                type = "numeric";
                break;
            case TPgValueClass::Bool:
                type = "smallint";
                break;
            case TPgValueClass::Timestamp:
            case TPgValueClass::Date:
            case TPgValueClass::Time:
                type = "timestamp(0)";
                break;
            case TPgValueClass::Bytes:
                type = "bytea";
                break;
            case TPgValueClass::Text:
                type = "citext";
                break;
            }
        }
        columns += (columns.empty() ? "" : ", ") + PgName(name) + " " + type;
        defined.Declarations.push_back({name, decl});
    }
    const String sql = "CREATE TABLE " + Qualified(FConnection->Schema(), table, false) + " (" + columns + ")";
    NotifyStatement(sql);
    FConnection->RunText(sql, true);
    DeclareColumns(defined);
}
