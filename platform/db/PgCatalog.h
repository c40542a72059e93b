// What the server's catalog tells the engine, read when first asked and kept until forgotten:
// the program's tables with their columns as declared (names and types the file would give, kept
// in the columns' comments), identity keys, defaults, and how the values of each type are read.
// Its queries run on the connection (db/PgConnection.h), which prepares them on every opening.
#pragma once

#include "rtl/Types.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class TPgConnection;
struct pg_result;

// How the engine reads a column's values, by their type.
enum class TPgValueClass { Integer, Float, Numeric, Bool, Timestamp, Date, Time, Bytes, Text };

// A column of a table as the catalog and the column's declaration tell it.
struct TPgColumnMeta {
    String Name;     // the server's (lower case)
    String Declared; // as the table was declared ("F_code")
    String DeclType; // the declared type as the file gives it ("VARCHAR(50)"), "" for none
    bool Identity = false;
    bool NotNull = false;
    bool PrimaryKey = false;
};

struct TPgTableMeta {
    unsigned Oid = 0;
    String Name;     // the server's
    String Declared; // as declared
    String Schema;   // where it is (a connection's temporary schema for a temporary table)
    std::map<int, TPgColumnMeta> Columns; // by column number
    String IdentityKey;                   // the server's name of its integer identity key, "" when none
    const TPgColumnMeta* Find(const String& column) const;
};

// An index a CREATE INDEX made on a table (not its key's, nor a constraint's).
struct TPgIndexMeta {
    String Name;
    bool Unique = false;
    std::vector<String> Columns; // the server's names, in the index's order
};

class TPgCatalog {
public:
    explicit TPgCatalog(TPgConnection& connection) : FConnection(connection) {}
    TPgCatalog(const TPgCatalog&) = delete;
    TPgCatalog& operator=(const TPgCatalog&) = delete;

    std::shared_ptr<const TPgTableMeta> TableByOid(unsigned oid);
    // The table a name finds for this connection (a temporary table first), or in the
    // connection's schema only; nullptr when there is none.
    std::shared_ptr<const TPgTableMeta> TableByName(const String& name, bool schemaOnly = false);
    TPgValueClass ClassOf(unsigned typeOid);
    // The columns of a table (by oid) with their defaults: name, whether it is an identity, the
    // default's expression (Null for none); the caller clears the result.
    pg_result* Defaults(unsigned oid);
    // The names of the TEXT(n) length checks the engine made on a table (by oid).
    std::set<String> LengthChecks(unsigned oid);
    // The indexes a CREATE INDEX made on a table (by oid), in the order of their names.
    std::vector<TPgIndexMeta> Indexes(unsigned oid);
    // Forgets the tables read (after the schema changed, or the connection was opened anew: a
    // temporary table is another then).
    void ForgetTables();
    // Forgets the types too.
    void Forget();

private:
    TPgConnection& FConnection;
    // Tables by oid and by name (lower case; 0 for none), value classes of types by oid.
    std::map<unsigned, std::shared_ptr<const TPgTableMeta>> FTables;
    std::map<String, unsigned> FTableOids;
    std::map<unsigned, TPgValueClass> FClasses;
};
