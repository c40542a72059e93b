/*
 * Carries a statement's text and values into a query or connection. SetStatement does the loading
 * for both opening and executing on a query; opening turns a failure into a false answer, while
 * executing lets it reach the caller.
 */
#include "app/registers/RegisterStatement.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "rtl/Format.h"

// Numbered by all parameters so far, named ones included: after Param("ID", id) the next is "p2".
// The caller writes ":" and the returned name into the text.
String TSqlStatement::NewParam(const Variant& value) {
    const String name = "p" + IntToStr(static_cast<int>(Params.size()) + 1);
    Params.emplace_back(name, value);
    return name;
}

TSqlStatement& TSqlStatement::Param(const String& name, const Variant& value) {
    Params.emplace_back(name, value);
    return *this;
}

void SetStatement(TADOQuery* query, const TSqlStatement& statement) {
    query->Close();
    // The text goes in first, since the parameters are then looked up by the names it contains.
    query->SQL()->SetText(statement.Text);
    for (const auto& [name, value] : statement.Params)
        query->Parameters()->ParamByName(name)->SetValue(value);
}

bool OpenStatement(TADOQuery* query, const TSqlStatement& statement, bool tell) {
    try {
        if (!query->Connection()->Connected()) query->Connection()->Open();
        SetStatement(query, statement);
        query->Open();
        return true;
    } catch (const Exception& error) {
        query->Close();
        // Also where the connection could not be opened, before the query's own opening.
        query->SetReadFailed(true);
        if (tell) TellFailure(OpenFailure, error);
        return false;
    }
}

bool OpenStatementAsTyped(TADOQuery* query, const TSqlStatement& statement) {
    // ReadFailed is read before the new opening, so it still tells how the previous one ended.
    return OpenStatement(query, statement, !query->ReadFailed());
}

String RowCountText(const String& label, const TADOQuery& query) {
    return label + (query.Active() ? IntToStr(query.RecordCount()) : MsgListUnread);
}

int ExecStatement(TADOQuery* query, const TSqlStatement& statement) {
    SetStatement(query, statement);
    query->ExecSQL();
    // Taken before the query is closed and its text cleared for the next user.
    const int rows = query->RowsAffected();
    query->Close();
    query->SQL()->Clear();
    return rows;
}

int ExecStatement(TADOConnection* connection, const TSqlStatement& statement) {
    return connection->Execute(statement.Text, statement.Params);
}
