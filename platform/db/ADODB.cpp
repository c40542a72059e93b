// TADOConnection, TParameters, TADOCommand, TADOQuery and TADOTable.
#include "db/ADODB.h"

#include "db/JetSql.h"
#include "db/PgDatabase.h"
#include "db/SqlDialect.h"
#include "db/SqliteDatabase.h"
#include "db/TextStorage.h"
#include "db/WorkbookDatabase.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <system_error>

namespace {

// Key=value pairs separated by ";"; a value may be quoted with " or '.
std::map<String, String> ParseConnectionString(const String& s) {
    std::map<String, String> out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t eq = s.find('=', i);
        if (eq == String::npos) break;
        const String key = LowerCase(Trim(s.substr(i, eq - i)));
        size_t j = eq + 1;
        while (j < s.size() && s[j] == ' ')
            ++j;
        String value;
        if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
            const char q = s[j];
            size_t k = j + 1;
            while (k < s.size()) {
                if (s[k] == q) {
                    if (k + 1 < s.size() && s[k + 1] == q) {
                        value += q;
                        k += 2;
                        continue;
                    }
                    break;
                }
                value += s[k++];
            }
            j = k + 1;
            const size_t semi = s.find(';', j);
            i = semi == String::npos ? s.size() : semi + 1;
        } else {
            const size_t semi = s.find(';', j);
            value = Trim(s.substr(j, semi == String::npos ? String::npos : semi - j));
            i = semi == String::npos ? s.size() : semi + 1;
        }
        out[key] = value;
    }
    return out;
}

// The provider of the database server: its Data Source is a libpq connection string.
constexpr const char* kServerProvider = "Orvanta.PostgreSQL";

// The connection string names the database server.
bool NamesServer(const std::map<String, String>& m) {
    const auto provider = m.find("provider");
    return provider != m.end() && SameText(Trim(provider->second), kServerProvider);
}

// The connection string names no provider, or one of the database providers this layer stands in for.
bool NamesOurProvider(const std::map<String, String>& m) {
    const auto provider = m.find("provider");
    return provider == m.end() || StartsText("Microsoft.Jet.OLEDB", provider->second) ||
           StartsText("Microsoft.ACE.OLEDB", provider->second) || NamesServer(m);
}

// Opens the database a connection string names: the server's, or a file's.
std::unique_ptr<TDbEngine> OpenEngine(bool server, const String& source, const String& password) {
    if (server) {
        auto db = std::make_unique<TPgDatabase>();
        db->Open(source, password);
        return db;
    }
    auto db = std::make_unique<TSqliteDatabase>();
    db->Open(source, password);
    return db;
}

void BindParams(TDbStatement& st, const TJetStatement& jet, const TParameters* params) {
    // The statement's names are distinct. While each parameter so far stood at its marker's
    // place, the one at this place, named so, is the first of that name: no search for it (a
    // statement of many parameters, run row after row, would compare every name with every other).
    bool inOrder = true;
    for (size_t i = 0; i < jet.ParamNames.size(); ++i) {
        const TParameter* p = nullptr;
        if (params) {
            const String& name = jet.ParamNames[i];
            const int at = static_cast<int>(i);
            if (!name.empty()) {
                inOrder = inOrder && at < params->Count() && SameText(params->Items(at)->Name(), name);
                p = inOrder ? params->Items(at) : params->FindParam(name);
            } else {
                inOrder = false;
                if (at < params->Count()) p = params->Items(at);
            }
        }
        if (!p && params) throw EDatabaseError("Parameter '" + jet.ParamNames[i] + "' not found");
        // The parameters stay as they are while the statement runs, and a statement's bindings
        // are cleared when it goes back to the cache: their texts need no copy.
        if (p)
            p->BindTo(st, static_cast<int>(i) + 1, true);
        else
            st.Bind(static_cast<int>(i) + 1, Null());
    }
}

// Binds a statement's values: its parameters' or the values given for its markers.
using TBindValues = std::function<void(TDbStatement& st)>;

// SELECT ... INTO t: t is made with the source columns' types, then filled; all or nothing.
int RunSelectInto(TDbEngine& db, const TJetStatement& jet, const TBindValues& bind) {
    db.BeginTransaction();
    try {
        {
            auto select = db.Prepare(jet.Sql);
            db.CreateTableLike(jet.IntoTable, *select, jet.MoneyColumns);
        }
        db.InstallColumnRules(jet.IntoTable);
        auto insert = db.Prepare("INSERT INTO " + db.Dialect().Name(jet.IntoTable) + " " + jet.Sql);
        bind(*insert);
        while (insert->Step()) {
        }
        const int rows = db.Changes();
        db.CommitTransaction();
        db.ForgetSchema();
        return rows;
    } catch (...) {
        db.RollbackTransaction();
        throw;
    }
}

// Runs one translated statement with its values bound; returns the rows it changed.
int RunStatement(TDbEngine& db, const TJetStatement& jet, const TBindValues& bind) {
    if (!jet.IntoTable.empty()) return RunSelectInto(db, jet, bind);
    // The rules name the table's columns: they are taken away while an ALTER TABLE changes them.
    if (jet.AltersTable) db.RemoveColumnRules(jet.DefinedTable);
    int rows = 0;
    try {
        auto st = db.Prepare(jet.Sql);
        bind(*st);
        const Int64 before = db.TotalChanges();
        while (st->Step()) {
        }
        // The statement's own rows, not those its table's rules (triggers) touched.
        rows = db.TotalChanges() == before ? 0 : db.Changes();
    } catch (...) {
        if (jet.AltersTable) db.InstallColumnRules(jet.DefinedTable);
        throw;
    }
    if (!jet.DefinedTable.empty()) {
        db.DeclareColumns(jet);
        db.InstallColumnRules(jet.DefinedTable);
    }
    if (jet.ChangesSchema) db.ForgetSchema();
    return rows;
}

int RunStatement(TDbEngine& db, const TJetStatement& jet, const TParameters* params) {
    return RunStatement(db, jet, [&](TDbStatement& st) { BindParams(st, jet, params); });
}

using TGivenParams = std::vector<std::pair<String, Variant>>;

// The value given for each of the statement's markers: by its name without regard to case, an
// unnamed one by its place; EDatabaseError "Parameter 'x' not found" for a marker given none and,
// where every given one must be used, for a name no marker has. A text that cannot be stored
// (db/TextStorage.h) is refused naming its parameter.
std::vector<const Variant*> GivenValues(const TJetStatement& jet, const TGivenParams& params, bool allUsed) {
    std::vector<const Variant*> values;
    values.reserve(jet.ParamNames.size());
    // While each name given so far stood at its marker's place, the one at this place is taken
    // without a search (as BindParams does).
    bool inOrder = true;
    for (size_t i = 0; i < jet.ParamNames.size(); ++i) {
        const String& name = jet.ParamNames[i];
        const Variant* value = nullptr;
        if (!name.empty()) {
            inOrder = inOrder && i < params.size() && SameText(params[i].first, name);
            if (inOrder)
                value = &params[i].second;
            else
                for (const auto& [given, v] : params)
                    if (SameText(given, name)) {
                        value = &v;
                        break;
                    }
        } else {
            inOrder = false;
            if (i < params.size()) value = &params[i].second;
        }
        if (!value) throw EDatabaseError("Parameter '" + name + "' not found");
        CheckTextStorable(*value, TTextPlace{TTextHolder::Parameter, name, {}, static_cast<int>(i) + 1, {}, {}});
        values.push_back(value);
    }
    if (allUsed && !(inOrder && params.size() == jet.ParamNames.size()))
        for (const auto& given : params)
            if (std::none_of(jet.ParamNames.begin(), jet.ParamNames.end(),
                             [&](const String& name) { return SameText(name, given.first); }))
                throw EDatabaseError("Parameter '" + given.first + "' not found");
    return values;
}

// The statement translated for its values: amounts take part as money.
std::shared_ptr<const TJetStatement> TranslatedForValues(TDbEngine& db, const String& commandText,
                                                         std::shared_ptr<const TJetStatement> jet,
                                                         const std::vector<const Variant*>& values) {
    std::vector<bool> money(values.size(), false);
    bool any = false;
    for (size_t i = 0; i < values.size(); ++i) {
        money[i] = VarType(*values[i]) == varCurrency;
        any = any || money[i];
    }
    return any ? db.Translate(commandText, money) : jet;
}

} // namespace

// ---- TADOConnection ------------------------------------------------------------------------------

// A database being opened on a thread of its own, for the connection string it was started for.
struct TADOConnection::TOpenAhead {
    String ConnectionString;
    // The temporary tables asked for when it began, which it makes too.
    std::vector<String> TemporaryTables;
    std::future<std::unique_ptr<TDbEngine>> Database;
};

TADOConnection::TADOConnection(TComponent* AOwner) : TComponent(AOwner) {}

void TADOConnection::Loaded() {
    TComponent::Loaded();
    if (FStreamedConnected) {
        FStreamedConnected = false;
        Open();
    }
}

TADOConnection::~TADOConnection() {
    for (TCustomADODataSet* d : std::vector<TCustomADODataSet*>(FDataSets))
        d->SetConnection(nullptr);
    for (TADOCommand* c : std::vector<TADOCommand*>(FCommands))
        c->SetConnection(nullptr);
    if (FDatabase) FDatabase->Close();
    // A database still being opened ahead is waited for and closed with its result.
    FAhead.reset();
}

void TADOConnection::SetConnectionString(const String& Value) {
    if (Connected()) Close();
    FConnectionString = Value;
}

String TADOConnection::DataSourceFile() const {
    const auto m = ParseConnectionString(FConnectionString);
    const auto it = m.find("data source");
    return it == m.end() ? String() : it->second;
}

String TADOConnection::DatabasePassword() const {
    const auto m = ParseConnectionString(FConnectionString);
    auto it = m.find("jet oledb:database password");
    if (it == m.end()) it = m.find("password");
    return it == m.end() ? String() : it->second;
}

void TADOConnection::Open() {
    if (Connected()) return;
    const auto m = ParseConnectionString(FConnectionString);
    if (!NamesOurProvider(m)) throw EDatabaseError("Provider cannot be found. It may not be properly installed.");
    const bool server = NamesServer(m);
    const auto extended = m.find("extended properties");
    const bool workbook = !server && extended != m.end() && StartsText("Excel 8.0", Trim(extended->second));
    if (extended != m.end() && !workbook) throw EDatabaseError("Could not find installable ISAM.");
    const String file = DataSourceFile();
    if (file.empty())
        throw EDatabaseError(server ? String("The connection string names no database server.")
                                    : String("Could not find file ''."));
    // A database opened ahead for this connection string is taken over (after its thread ends).
    std::unique_ptr<TOpenAhead> ahead = std::move(FAhead);
    const bool takeAhead = ahead && !workbook && !BeforeConnect && ahead->ConnectionString == FConnectionString;
    if (BeforeConnect) BeforeConnect(this);
    std::unique_ptr<TDbEngine> db;
    std::vector<String> sheets;
    if (workbook) {
        auto book = std::make_unique<TSqliteDatabase>();
        sheets = LoadWorkbook(*book, file);
        db = std::move(book);
    } else {
        db = takeAhead ? ahead->Database.get() : OpenEngine(server, file, DatabasePassword());
        // Tables asked for after the opening began are made now.
        for (const String& table : FTemporaryTables)
            if (!takeAhead || std::find(ahead->TemporaryTables.begin(), ahead->TemporaryTables.end(), table) ==
                                  ahead->TemporaryTables.end())
                db->CreateTemporaryTable(table);
    }
    FDatabase = std::move(db);
    FWorkbook = workbook;
    FSheetNames = std::move(sheets);
    if (AfterConnect) AfterConnect(this);
}

void TADOConnection::OpenAhead() {
    if (Connected()) return;
    const auto m = ParseConnectionString(FConnectionString);
    if (!NamesOurProvider(m)) return;
    if (m.find("extended properties") != m.end()) return;
    const String file = DataSourceFile();
    if (file.empty()) return;
    auto ahead = std::make_unique<TOpenAhead>();
    ahead->ConnectionString = FConnectionString;
    ahead->TemporaryTables = FTemporaryTables;
    try {
        ahead->Database = std::async(std::launch::async, [server = NamesServer(m), file, password = DatabasePassword(),
                                                          tables = ahead->TemporaryTables] {
            std::unique_ptr<TDbEngine> db = OpenEngine(server, file, password);
            for (const String& table : tables)
                db->CreateTemporaryTable(table);
            // The file's check is read here too, off the caller's thread; should it fail, the
            // caller's DamageFound reads it again.
            try {
                db->Damage();
            } catch (const EDatabaseError&) {
            }
            return db;
        });
    } catch (const std::system_error&) {
        return; // no thread to be had: Open opens it itself
    }
    FAhead = std::move(ahead);
}

void TADOConnection::Close() {
    if (!Connected()) return;
    if (BeforeDisconnect) BeforeDisconnect(this);
    for (TCustomADODataSet* d : std::vector<TCustomADODataSet*>(FDataSets))
        d->Close();
    FDatabase->Close();
    FDatabase.reset();
    FWorkbook = false;
    FSheetNames.clear();
    if (AfterDisconnect) AfterDisconnect(this);
}

void TADOConnection::GetTableNames(TStrings* list, bool systemTables) {
    TDbEngine& db = Database();
    TUpdateGuard guard(*list);
    list->Clear();
    if (FWorkbook) {
        for (const String& name : FSheetNames)
            list->Add(name);
        return;
    }
    for (const String& name : db.TableNames()) {
        if (!systemTables && StartsText("MSys", name)) continue;
        list->Add(name);
    }
}

bool TADOConnection::Connected() const {
    return FDatabase && FDatabase->Connected();
}

void TADOConnection::SetConnected(bool Value) {
    if (ComponentState().Contains(csLoading)) {
        FStreamedConnected = Value;
        return;
    }
    if (Value)
        Open();
    else
        Close();
}

TDbEngine& TADOConnection::Database() {
    if (!Connected()) Open();
    return *FDatabase;
}

int TADOConnection::BeginTrans() {
    return Database().BeginTransaction();
}

void TADOConnection::CommitTrans() {
    if (!Connected())
        throw EDatabaseError(
            "You tried to commit or rollback a transaction without first beginning a transaction.");
    FDatabase->CommitTransaction();
}

void TADOConnection::RollbackTrans() {
    if (!Connected())
        throw EDatabaseError(
            "You tried to commit or rollback a transaction without first beginning a transaction.");
    FDatabase->RollbackTransaction();
}

bool TADOConnection::InTransaction() const {
    return Connected() && FDatabase->TransactionLevel() > 0;
}

int TADOConnection::Execute(const String& CommandText) {
    TDbEngine& db = Database();
    const auto jet = db.Translate(CommandText);
    if (!jet->ParamNames.empty()) throw EDatabaseError("No value given for one or more required parameters.");
    return RunStatement(db, *jet, nullptr);
}

void TADOConnection::ForEachRow(const String& CommandText, const std::vector<std::pair<String, Variant>>& Params,
                                const std::function<void(const TDbStatement& Row)>& row) {
    TDbEngine& db = Database();
    auto jet = db.Translate(CommandText);
    if (!jet->IsSelect) throw EDatabaseError("CommandText does not return a result set");
    const std::vector<const Variant*> values = GivenValues(*jet, Params, false);
    jet = TranslatedForValues(db, CommandText, std::move(jet), values);
    const auto st = db.Prepare(jet->Sql);
    for (size_t i = 0; i < values.size(); ++i)
        st->Bind(static_cast<int>(i) + 1, *values[i]);
    while (st->Step())
        row(*st);
}

int TADOConnection::Execute(const String& CommandText, const std::vector<std::pair<String, Variant>>& Params) {
    TDbEngine& db = Database();
    auto jet = db.Translate(CommandText);
    const std::vector<const Variant*> values = GivenValues(*jet, Params, true);
    jet = TranslatedForValues(db, CommandText, std::move(jet), values);
    // The values stay as they are while the statement runs: their texts need no copy.
    return RunStatement(db, *jet, [&](TDbStatement& st) {
        for (size_t i = 0; i < values.size(); ++i)
            st.BindInPlace(static_cast<int>(i) + 1, *values[i]);
    });
}

void TADOConnection::CreateDatabase(const String& FileName, const String& Password) {
    TSqliteDatabase::Create(FileName, Password);
}

void TADOConnection::CompactDatabase(const String& FileName, const String& Password) {
    TSqliteDatabase::Compact(FileName, Password);
}

void TADOConnection::CheckDatabaseFile(const String& fileName, const String& password,
                                       const std::vector<String>& tables) {
    TSqliteDatabase::CheckDatabaseFile(fileName, password, tables);
}

String TADOConnection::DamageFound() {
    if (FWorkbook) return String();
    return Database().Damage();
}

bool TADOConnection::ReadOnly() const {
    return !FWorkbook && Connected() && FDatabase->ReadOnly();
}

void TADOConnection::BackupTo(const String& fileName, const TBackupCheck& check) {
    Database().BackupTo(fileName, check);
}

void TADOConnection::Compact() {
    Database().Compact();
}

void TADOConnection::RemoveUnfinishedBackups(const String& folder, const std::function<bool(const String&)>& ours) {
    TSqliteDatabase::RemoveUnfinishedBackups(folder, ours);
}

void TADOConnection::RestoreFrom(const String& fileName, const std::function<void()>& complete) {
    for (TCustomADODataSet* d : std::vector<TCustomADODataSet*>(FDataSets))
        d->Close();
    Database().RestoreFrom(fileName, complete);
}

void TADOConnection::Attach(TObject* Client) {
    if (auto* d = dynamic_cast<TCustomADODataSet*>(Client))
        FDataSets.push_back(d);
    else if (auto* c = dynamic_cast<TADOCommand*>(Client))
        FCommands.push_back(c);
}

void TADOConnection::Detach(TObject* Client) {
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), Client), FDataSets.end());
    FCommands.erase(std::remove(FCommands.begin(), FCommands.end(), Client), FCommands.end());
}

// ---- TParameters ---------------------------------------------------------------------------------

TParameter* TParameters::Items(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    return FList[static_cast<size_t>(Index)].get();
}

TParameter* TParameters::FindParam(const String& Name) const {
    for (const auto& p : FList)
        if (SameText(p->Name(), Name)) return p.get();
    return nullptr;
}

TParameter* TParameters::ParamByName(const String& Name) const {
    TParameter* p = FindParam(Name);
    if (!p) throw EDatabaseError("Parameter '" + Name + "' not found");
    return p;
}

TParameter* TParameters::AddParameter() {
    FList.push_back(std::make_unique<TParameter>());
    return FList.back().get();
}

void TParameter::BindTo(TDbStatement& Statement, int Index, bool InPlace) const {
    if (FDataType == ftBlob)
        if (const String* bytes = FValue.StringPayload()) return Statement.BindBytes(Index, *bytes);
    CheckTextStorable(FValue, TTextPlace{TTextHolder::Parameter, FName, {}, Index, {}, {}});
    if (InPlace)
        Statement.BindInPlace(Index, FValue);
    else
        Statement.Bind(Index, FValue);
}

TParameter* TParameters::CreateParameter(const String& Name, TFieldType DataType,
                                         TParameterDirection Direction, int Size, const Variant& Value) {
    TParameter* p = AddParameter();
    p->SetName(Name);
    p->SetDataType(DataType);
    p->SetDirection(Direction);
    p->SetSize(Size);
    p->SetValue(Value);
    return p;
}

void TParameters::ParseSQL(const String& SQL, bool KeepValues) {
    std::vector<String> names;
    try {
        // A parameter is written with ":", "@" or "?": a text with none of them (most texts the
        // program sends once, their values written in) has none, and is translated only when run.
        if (SQL.find_first_of(":@?") != String::npos) names = TranslateJetSqlCached(SQL)->ParamNames;
    } catch (const Exception&) {
        // A statement that does not translate yet (being typed) has no parameters; running it
        // reports the error.
    }
    std::vector<std::unique_ptr<TParameter>> old = std::move(FList);
    FList.clear();
    for (const String& n : names) {
        TParameter* p = AddParameter();
        p->SetName(n);
        if (KeepValues)
            for (const auto& o : old)
                if (SameText(o->Name(), n)) {
                    p->SetValue(o->Value());
                    p->SetDataType(o->DataType());
                }
    }
}

std::shared_ptr<const TJetStatement> TParameters::Translated(TDbEngine& Db, const String& SQL) const {
    auto jet = Db.Translate(SQL);
    // The parameter of each marker as the binding finds it (BindParams): in order while the names
    // stand in order, else by name; an unnamed one by its place.
    std::vector<bool> money(jet->ParamNames.size(), false);
    bool any = false, inOrder = true;
    for (size_t i = 0; i < jet->ParamNames.size(); ++i) {
        const String& name = jet->ParamNames[i];
        const int at = static_cast<int>(i);
        const TParameter* p = nullptr;
        if (!name.empty()) {
            inOrder = inOrder && at < Count() && SameText(Items(at)->Name(), name);
            p = inOrder ? Items(at) : FindParam(name);
        } else {
            inOrder = false;
            if (at < Count()) p = Items(at);
        }
        money[i] = p && VarType(p->Value()) == varCurrency;
        any = any || money[i];
    }
    return any ? Db.Translate(SQL, money) : jet;
}

// ---- TADOCommand ---------------------------------------------------------------------------------

TADOCommand::TADOCommand(TComponent* AOwner) : TComponent(AOwner) {}

TADOCommand::~TADOCommand() {
    if (FConnection) FConnection->Detach(this);
}

void TADOCommand::SetConnection(TADOConnection* Value) {
    if (FConnection == Value) return;
    if (FConnection) FConnection->Detach(this);
    FConnection = Value;
    if (FConnection) FConnection->Attach(this);
}

void TADOCommand::SetCommandText(const String& Value) {
    FCommandText = Value;
    FParameters.ParseSQL(Value, false);
}

int TADOCommand::Execute() {
    if (!FConnection) throw EDatabaseError("Missing Connection or ConnectionString");
    TDbEngine& db = FConnection->Database();
    return RunStatement(db, *FParameters.Translated(db, FCommandText), &FParameters);
}

// ---- TADORowsInsert ------------------------------------------------------------------------------

namespace {
// What every SQLite build takes in one statement, and a bound on the rows a statement.
constexpr size_t kInsertMaxParameters = 999;
constexpr size_t kInsertMaxRows = 64;
} // namespace

TADORowsInsert::TADORowsInsert(TADOConnection* Connection, const String& Table, const std::vector<String>& Columns)
    : FDb(Connection ? Connection->Database() : throw EDatabaseError("Missing Connection or ConnectionString")),
      FColumns(Columns.size()) {
    if (Columns.empty()) throw EDatabaseError("No columns to insert into " + Table);
    const TSqlDialect& dialect = FDb.Dialect();
    FNames = Columns;
    FHead = "INSERT INTO " + dialect.Name(Table) + " (";
    for (size_t i = 0; i < Columns.size(); ++i)
        FHead += (i ? ", " : "") + dialect.Name(Columns[i]);
    FHead += ") VALUES ";
    FLimit = std::max<size_t>(1, std::min(kInsertMaxRows, kInsertMaxParameters / FColumns));
    FWaiting.reserve(FLimit * FColumns);
}

TADORowsInsert::~TADORowsInsert() = default;

void TADORowsInsert::Add(const std::vector<Variant>& Values) {
    if (Values.size() != FColumns)
        throw EDatabaseError("A row of " + IntToStr(static_cast<Int64>(Values.size())) + " values for " +
                             IntToStr(static_cast<Int64>(FColumns)) + " columns");
    for (size_t i = 0; i < Values.size(); ++i)
        CheckTextStorable(Values[i], TTextPlace{TTextHolder::Field, FNames[i], {}, 0, {}, {}});
    FWaiting.insert(FWaiting.end(), Values.begin(), Values.end());
    if (FWaiting.size() == FLimit * FColumns) Write(FLimit);
}

void TADORowsInsert::Flush() {
    if (!FWaiting.empty()) Write(FWaiting.size() / FColumns);
}

void TADORowsInsert::Write(size_t Rows) {
    // The statement of a full batch is made once; the last, shorter one when it comes.
    const auto statement = [this](size_t rows) {
        const int columns = static_cast<int>(FColumns);
        String sql = FHead;
        for (size_t r = 0; r < rows; ++r)
            sql += (r ? ", " : "") + FDb.Dialect().RowOfParams(static_cast<int>(r) * columns + 1, columns);
        return sql;
    };
    String partial;
    if (Rows == FLimit && FFull.empty())
        FFull = statement(Rows);
    else if (Rows != FLimit)
        partial = statement(Rows);
    // The rows are dropped whether they were written or not, after the statement let them go.
    struct TDrop {
        std::vector<Variant>& Rows;
        ~TDrop() { Rows.clear(); }
    } drop{FWaiting};
    auto st = FDb.Prepare(Rows == FLimit ? FFull : partial);
    // The values stay as they are while the statement runs: their texts need no copy.
    for (size_t i = 0; i < Rows * FColumns; ++i)
        st->BindInPlace(static_cast<int>(i) + 1, FWaiting[i]);
    while (st->Step()) {
    }
}

// ---- TADOQuery -----------------------------------------------------------------------------------

TADOQuery::TADOQuery(TComponent* AOwner) : TCustomADODataSet(AOwner), FSQL(std::make_unique<TStringList>()) {
    FSQL->OnChange = [this](TObject*) { QueryChanged(); };
}

TADOQuery::~TADOQuery() {
    FSQL->OnChange = nullptr;
}

void TADOQuery::QueryChanged() {
    Close();
    if (FParamCheck) FParameters.ParseSQL(FSQL->Text(), false);
}

String TADOQuery::CommandText() const {
    return FSQL->Text();
}

void TADOQuery::SetSQL(TStrings* Value) {
    if (Value)
        FSQL->Assign(*Value);
    else
        FSQL->Clear();
}

int TADOQuery::ExecSQL() {
    if (!Connection()) throw EDatabaseError("Missing Connection or ConnectionString");
    SetParamsFromMaster(false);
    FRowsAffected = RunStatement(Db(), *FParameters.Translated(Db(), CommandText()), &FParameters);
    return FRowsAffected;
}

// ---- TADOTable -----------------------------------------------------------------------------------

void TADOTable::SetTableName(const String& Value) {
    Close();
    FTableName = Value;
}

String TADOTable::CommandText() const {
    return "select * from [" + FTableName + "]";
}
