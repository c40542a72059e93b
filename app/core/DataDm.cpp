#include "app/core/DataDm.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/CodeNumbering.h"
#include "app/core/ConfigIni.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/IssuedReceipts.h"
#include "app/core/LoginCheck.h"
#include "app/core/PubUnit.h"
#include "app/core/Rights.h"
#include "app/core/ServerDatabase.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DbEngine.h"
#include "db/ServerConnInfo.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <exception>
#include <memory>

TdmData* dmData = nullptr;

namespace {

std::unique_ptr<TADOConnection> NewConnection() {
    auto connection = std::make_unique<TADOConnection>();
    connection->SetLoginPrompt(false);
    // The pickers' work table holds what one station picked: a table of the connection's own.
    connection->AddTemporaryTable("tempCode");
    return connection;
}

// The connection BeginConnecting started, until a data module takes it.
std::unique_ptr<TADOConnection>& ConnectionStarted() {
    static std::unique_ptr<TADOConnection> connection;
    return connection;
}

std::unique_ptr<TADOConnection> TakeConnection() {
    std::unique_ptr<TADOConnection> connection = std::move(ConnectionStarted());
    return connection ? std::move(connection) : NewConnection();
}

// The start's headings of a server that refused the connection, by why.
struct TRefusalHeading {
    TServerRefusal Why;
    const String* Heading;
};
const TRefusalHeading RefusalHeadings[] = {
    {TServerRefusal::Login, &MsgServerRefused},
    {TServerRefusal::NoDatabase, &MsgServerNoDatabase},
    {TServerRefusal::NoRights, &MsgServerNoRights},
    {TServerRefusal::OutdatedFunctions, &MsgServerFunctionsOutdated},
};

// What the start tells of a server's database that did not open: its heading; why, in the
// program's words, where the heading does not say it; what follows the question (what to do);
// and the box's parts: commands to run, and what the server said (its words, where the error
// names the server besides them).
struct TServerFailureTold {
    String Heading, Why, After;
    TMessParts Parts;
};
TServerFailureTold ServerFailureTold(const Exception& error) {
    TServerFailureTold told;
    told.Heading = MsgServerNotOpened;
    told.Parts.Details = error.Message();
    if (const auto* refused = dynamic_cast<const EDatabaseServerRefused*>(&error)) {
        for (const TRefusalHeading& refusal : RefusalHeadings)
            if (refusal.Why == refused->Why()) told.Heading = *refusal.Heading;
        told.Parts.Details = refused->Words();
    } else if (const auto* locale = dynamic_cast<const EDatabaseServerLocale*>(&error)) {
        // Its own words are the advice's, which the box gives in the program's.
        const TServerLocaleAdvice advice = ServerLocaleAdvice(locale->Fault());
        told = {advice.Heading, advice.Cause, advice.Steps, {advice.Commands, String()}};
    } else if (DatabaseFailureOf(error) == TDatabaseFailure::ConnectionLost) {
        told.Heading = MsgServerNotReached;
        told.Why = ServerFailureWhy(error);
        if (!told.Why.empty()) told.Why += "。";
        if (const auto* notReached = dynamic_cast<const EDatabaseServerNotReached*>(&error))
            told.Parts.Details = notReached->Words();
    }
    return told;
}

// Reads every table of the program in one statement that gives no row: the server refuses it
// (EDatabaseServerRefused, NoRights) when the role may not read one of them.
void ReadEveryTable(TADOConnection& connection) {
    String sql;
    for (const String& table : DefaultDatabaseTables())
        sql += (sql.empty() ? "" : " union all ") + ("select 1 from [" + table + "] where 1 = 0");
    connection.ForEachRow(sql, {}, [](const TDbStatement&) {});
}

} // namespace

void TdmData::BeginConnecting() {
    ConnectionStarted().reset();
    // Whatever goes wrong here is met again, and told, by the creation handler.
    try {
        const std::unique_ptr<TCustomIniFile> ini = OpenConfigIni();
        const String server = ReadServer(*ini);
        if (!server.empty()) {
            std::unique_ptr<TADOConnection> connection = NewConnection();
            connection->SetConnectionString(ServerConnectionStringFor(ReadServerConnInfo(server).WithoutPassword));
            connection->OpenAhead();
            ConnectionStarted() = std::move(connection);
            return;
        }
        const String folder = ReadDatabaseFolder(*ini);
        // The creation handler refuses such a folder before opening anything.
        if (DirectoryExists(folder) && !DirectoryWritable(folder)) return;
        std::unique_ptr<TADOConnection> connection = NewConnection();
        connection->SetConnectionString(ConnectionStringFor(folder));
        connection->OpenAhead();
        ConnectionStarted() = std::move(connection);
    } catch (const std::exception&) {
        ConnectionStarted().reset();
    }
}

TdmData::TdmData(TComponent* AOwner) : TdmData(AOwner, TPrintComponentsLater{}) {
    MakePrintComponents();
}

TdmData::TdmData(TComponent* AOwner, TPrintComponentsLater)
    : TComponent(AOwner), FADOcnn(TakeConnection()), FQryPub(std::make_unique<TADOQuery>()),
      FQryTemp(std::make_unique<TADOQuery>()) {
    SetName("dmData");
    FQryPub->SetConnection(FADOcnn.get());
    FQryTemp->SetConnection(FADOcnn.get());
    // Whether the receipt numbers issued are kept is learnt once an opening, whatever opens it.
    FADOcnn->AfterConnect = [this](TObject*) { FIssuedReceiptsKept = KeepIssuedReceipts(*FADOcnn); };
    FADOcnn->AfterDisconnect = [this](TObject*) { FIssuedReceiptsKept = false; };
}

void TdmData::MakePrintComponents() {
    if (!pDBGgrid) CreatePrintComponents();
}

TdmData::~TdmData() {
    FQryPub.reset();
    FQryTemp.reset();
    FADOcnn.reset();
    if (dmData == this) dmData = nullptr;
}

void TdmData::ShowStatus(const String& text) {
    if (Status) Status(text);
}

TdmData::TServerOpening TdmData::OpenServer(const String& server, bool& passwordTold) {
    FConnected = false;
    const auto askWhatNext = [](const String& place, const TServerFailureTold& told) {
        const String text = told.Heading + "\n" + place + (told.Why.empty() ? String() : "\n" + told.Why) +
                            "\n\n" + MsgServerRetryQuestion +
                            (told.After.empty() ? String() : "\n\n" + told.After);
        return ShowMess(text, 1, told.Parts) == 1 ? TServerOpening::Retry : TServerOpening::Elsewhere;
    };
    TServerConnInfo info;
    try {
        info = ReadServerConnInfo(server);
    } catch (const Exception& error) {
        return askWhatNext(ConfigFilePath(),
                           {MsgServerKeyInvalid, String(), String(), {String(), error.Message()}});
    }
    const String place = info.Place.empty() ? info.WithoutPassword : info.Place;
    if (info.HadPassword && !passwordTold) {
        passwordTold = true;
        ShowMess(MsgServerPasswordIgnored, 2);
    }
    try {
        FADOcnn->Close();
        FADOcnn->SetConnectionString(ServerConnectionStringFor(info.WithoutPassword));
        FADOcnn->Open();
        TStringList tables;
        FADOcnn->GetTableNames(&tables);
        for (const String& table : DefaultDatabaseTables())
            if (tables.IndexOf(table) < 0) {
                FADOcnn->Close();
                return askWhatNext(place, {MsgServerNotProgramDatabase, String(), String(), {}});
            }
        ReadEveryTable(*FADOcnn);
    } catch (const Exception& error) {
        FADOcnn->Close();
        return askWhatNext(place, ServerFailureTold(error));
    }
    FConnected = true;
    if (FADOcnn->ReadOnly()) ShowMess(MsgServerReadOnly + "\n" + place, 2);
    ShowStatus("连接成功，正在登录 ...");
    return TServerOpening::Opened;
}

bool TdmData::DataModuleCreate() {
    bool picked = false;
    // A local file picked while config.ini names a server: used until the program ends.
    bool fileInstead = false;
    bool passwordTold = false;
    while (true) {
        IniFile = OpenConfigIni();
        const String server = fileInstead ? String() : ReadServer(*IniFile);
        if (!server.empty()) {
            ShowStatus("正在连接数据库 .....");
            const TServerOpening opening = OpenServer(server, passwordTold);
            if (opening == TServerOpening::Opened) return true;
            if (opening == TServerOpening::Retry) continue;
            const String answer = AskDatabaseFile ? AskDatabaseFile() : String();
            if (answer.empty()) return false;
            picked = true;
            fileInstead = true;
            WriteDatabaseFolder(*IniFile, DsForPickedFile(answer));
            continue;
        }
        const String folder = ReadDatabaseFolder(*IniFile);
        const String file = DatabaseFileIn(folder);
        ShowStatus("正在连接数据库 .....");
        // The program writes to its database, which keeps its journal beside its file: in a
        // folder that cannot be written it could only be read, so it is not opened there and the
        // user is told why before being asked for another file.
        const bool folderWritable = !DirectoryExists(folder) || DirectoryWritable(folder);
        FConnected = false;
        if (!folderWritable) {
            ShowMess(MsgFolderNotWritable + "\n" + ExcludeTrailingPathDelimiter(folder), 2);
        } else {
            try {
                FADOcnn->Close();
                FADOcnn->SetConnectionString(ConnectionStringFor(folder));
                FADOcnn->Open();
                FConnected = true;
                WarnIfReadOnly(file);
                WarnOfDamage(file);
                ShowStatus("连接成功，正在登录 ...");
                return true;
            } catch (const Exception& error) {
                FConnected = false;
                // A file another program holds, or one on a full disk, is the right file: the
                // user is told so and may try again; another file is not asked for.
                if (dynamic_cast<const EDatabaseLocked*>(&error) || dynamic_cast<const EDatabaseDiskFull*>(&error)) {
                    if (ShowMess(WithCause(MsgDatabaseNotOpened + "\n" + file, error) + "\n\n" + MsgRetryQuestion, 1) == 1)
                        continue;
                    return false;
                }
                // The user learns why the file was refused before choosing again.
                if (FileExists(file))
                    ShowMess(WithCause(MsgNotValidDatabase + "\n" + file, error), 2,
                             TMessParts{String(), error.Message()});
                else if (picked)
                    ShowMess(MsgNoDatabaseInFolder + "\n" + ExcludeTrailingPathDelimiter(folder), 2);
            }
        }
        const String answer = AskDatabaseFile ? AskDatabaseFile() : String();
        if (answer.empty()) return false;
        picked = true;
        WriteDatabaseFolder(*IniFile, DsForPickedFile(answer));
    }
}

void TdmData::WarnIfReadOnly(const String& file) {
    if (FADOcnn->ReadOnly()) ShowMess(MsgDatabaseReadOnly + "\n" + file, 2);
}

void TdmData::WarnOfDamage(const String& file) {
    String damage;
    try {
        damage = FADOcnn->DamageFound();
    } catch (const Exception& error) {
        damage = error.Message();
    }
    if (!damage.empty()) ShowMess(MsgDatabaseDamaged + "\n" + file, 2, TMessParts{String(), damage});
}

void TdmData::EnsureConnected() {
    if (FADOcnn->Connected()) return;
    try {
        FADOcnn->Open();
    } catch (const EDatabaseError& error) {
        // The file that opened at the start does not open again: unless it tells why (a lock,
        // a full disk ...), the connection to it is what failed.
        if (DatabaseFailureOf(error) != TDatabaseFailure::Other) throw;
        throw EDatabaseConnectionLost(error.Message());
    }
}

void TdmData::RestoreDatabase(const String& file) {
    FADOcnn->RestoreFrom(file, [this] { FIssuedReceiptsKept = KeepIssuedReceipts(*FADOcnn); });
}

bool TdmData::RunSQL(const String& sql) {
    try {
        EnsureConnected();
        FQryPub->Close();
        FQryPub->SQL()->SetText(sql);
        FQryPub->ExecSQL();
        return true;
    } catch (const Exception& error) {
        TellFailure(OperationFailure, error);
        return false;
    }
}

bool TdmData::OpenSQL(const String& sql, TADOQuery* query) {
    try {
        EnsureConnected();
        query->Close();
        query->SQL()->SetText(sql);
        query->Open();
        return true;
    } catch (const Exception& error) {
        query->Close();
        query->SetReadFailed(true); // also where the connection could not be opened
        TellFailure(OpenFailure, error);
        return false;
    }
}

bool TdmData::DeleteByID(const String& table, int id) {
    try {
        EnsureConnected();
        FQryPub->Close();
        FQryPub->SQL()->SetText("delete from " + table + " where F_ID = " + IntToStr(id));
        FQryPub->ExecSQL();
        return true;
    } catch (const Exception& error) {
        TellFailure(DeleteFailure, error);
        return false;
    }
}

bool TdmData::OpenTemp(const String& sql) {
    EnsureConnected();
    FQryTemp->Close();
    FQryTemp->SQL()->SetText(sql);
    FQryTemp->Open();
    return !FQryTemp->IsEmpty() && FQryTemp->FieldCount() > 0 && !FQryTemp->Fields()[0]->IsNull();
}

String TdmData::GetString(const String& sql) {
    String value;
    TryGetString(sql, value);
    return value;
}

bool TdmData::TryGetString(const String& sql, String& value) {
    try {
        value = OpenTemp(sql) ? FQryTemp->Fields()[0]->AsString() : String();
        return true;
    } catch (const Exception& error) {
        TellFailure(OperationFailure, error);
        value.clear();
        return false;
    }
}

double TdmData::GetFloat(const String& sql) {
    try {
        return OpenTemp(sql) ? FQryTemp->Fields()[0]->AsFloat() : 0.0;
    } catch (const Exception& error) {
        TellFailure(OperationFailure, error);
        return 0.0;
    }
}

int TdmData::GetInteger(const String& sql) {
    try {
        return OpenTemp(sql) ? FQryTemp->Fields()[0]->AsInteger() : 0;
    } catch (const Exception& error) {
        TellFailure(OperationFailure, error);
        return 0;
    }
}

void TdmData::FillCombo(const String& sql, TStrings& items) {
    try {
        EnsureConnected();
        FQryTemp->Close();
        FQryTemp->SQL()->SetText(sql);
        FQryTemp->Open();
        const TUpdateGuard updating(items); // also ended when reading a row fails
        items.Clear();
        for (FQryTemp->First(); !FQryTemp->Eof(); FQryTemp->Next()) {
            const String value = FQryTemp->Fields()[0]->AsString();
            if (!Trim(value).empty()) items.Add(value);
        }
    } catch (const Exception& error) {
        TellFailure(OperationFailure, error);
    }
}

void TdmData::WriteLog(const String& operType) {
    try {
        EnsureConnected();
        const TDateTime now = Now();
        FQryTemp->Close();
        FQryTemp->SQL()->SetText("insert into LogRec(F_EmpName,F_OperType,F_OperDate,F_OperTime) "
                                 "values(:EmpName,:OperType,:OperDate,:OperTime)");
        FQryTemp->Parameters()->ParamByName("EmpName")->SetValue(OperName);
        FQryTemp->Parameters()->ParamByName("OperType")->SetValue(operType);
        FQryTemp->Parameters()->ParamByName("OperDate")->SetValue(FormatDateTime("yyyy-mm-dd", now));
        FQryTemp->Parameters()->ParamByName("OperTime")->SetValue(FormatDateTime("hh:nn:ss", now));
        FQryTemp->ExecSQL();
    } catch (const Exception&) {
        // The log never stops the program.
    }
}

String TdmData::HighestCode(const String& sql) {
    // Read straight off the statement: the shared query's text set, its fields made and taken down
    // again cost more than the read, which a numbering makes inside its save. The shared query is
    // still closed first, as by every operation that serves on it, so that no result is kept open
    // in it across a numbering.
    FQryTemp->Close();
    EnsureConnected();
    String highest;
    bool first = true;
    FADOcnn->ForEachRow(sql, {}, [&](const TDbStatement& row) {
        if (first && row.ColumnType(0) != TDbStatement::stNull) highest = VarToStr(row.ColumnValue(0));
        first = false;
    });
    return highest;
}

String TdmData::NewDatedCode(const String& sql, const String& prefix, int digits) {
    return NewDatedCodeAfter(HighestCode(sql), prefix, digits, Now());
}

String TdmData::NextCode(const String& sql, int digits) {
    return NextCodeAfter(HighestCode(sql), digits);
}

String TdmData::InsertNumbered(const std::function<String()>& first, int digits, const TCodeInsert& insert) {
    // Each collision moves one code on; a table cannot hold more codes than this between the
    // highest the statement sees and a free one.
    constexpr int kAttempts = 10000;
    EnsureConnected();
    // A write transaction: another instance waits here until this one commits. Inside the caller's
    // (a save's, which rolls back whole when the numbering fails) no level of its own is opened.
    const bool own = !FADOcnn->InTransaction();
    if (own) FADOcnn->BeginTrans();
    try {
        String code = first();
        for (int attempt = 1;; ++attempt) {
            try {
                insert(code);
                break;
            } catch (const EDatabaseKeyViolation&) {
                if (attempt >= kAttempts) throw;
                code = NextCodeAfter(code, digits);
            }
        }
        if (own) FADOcnn->CommitTrans();
        return code;
    } catch (...) {
        if (own) FADOcnn->RollbackTrans();
        throw;
    }
}

String TdmData::NewDatedCode(const String& sql, const String& prefix, int digits, const TCodeInsert& insert) {
    return InsertNumbered([&] { return NewDatedCodeAfter(HighestCode(sql), prefix, digits, Now()); }, digits,
                          insert);
}

String TdmData::NextCode(const String& sql, int digits, const TCodeInsert& insert) {
    return InsertNumbered([&] { return NextCodeAfter(HighestCode(sql), digits); }, digits, insert);
}

bool TdmData::HasRight(const String& code) {
    return GetInteger(HasRightSQL(OperName, code)) > 0;
}

bool TdmData::ReadOperatorScope(const String& name, int& flag, String& list) {
    flag = 0;
    list.clear();
    try {
        EnsureConnected();
        FQryPub->Close();
        FQryPub->SQL()->SetText(OperatorScopeSQL(name));
        FQryPub->Open();
        if (FQryPub->IsEmpty()) return true;
        flag = FQryPub->FieldByName("F_XQflag")->AsInteger();
        list = FQryPub->FieldByName("F_XQname")->AsString();
        return true;
    } catch (const Exception& error) {
        flag = 0;
        list.clear();
        TellFailure(OperationFailure, error);
        return false;
    }
}

void TdmData::ReadDecimalPlaces(int& amount, int& price, int& total) {
    EnsureConnected();
    FQryPub->Close();
    FQryPub->SQL()->SetText("select F_iAmount,F_iPrice,F_iTotal from sysInfo");
    FQryPub->Open();
    amount = FQryPub->FieldByName("F_iAmount")->AsInteger();
    price = FQryPub->FieldByName("F_iPrice")->AsInteger();
    total = FQryPub->FieldByName("F_iTotal")->AsInteger();
}
