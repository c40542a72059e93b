// A list or save statement of the registers with its named parameters: typed values always go in
// as parameters, never into the statement's text.
#pragma once

#include "rtl/Types.h"
#include "rtl/Variant.h"

#include <utility>
#include <vector>

class TADOConnection;
class TADOQuery;

struct TSqlStatement {
    String Text;
    std::vector<std::pair<String, Variant>> Params;

    TSqlStatement& Add(const String& text) {
        Text += text;
        return *this;
    }
    // A parameter that is not yet in the statement: "p1", "p2" ... in the order asked.
    String NewParam(const Variant& value);
    TSqlStatement& Param(const String& name, const Variant& value);
};

// Puts the statement and its parameters into the query (closed first).
void SetStatement(TADOQuery* query, const TSqlStatement& statement);
// Opens the statement as dmData->OpenSQL does: a failure shows "打开操作失败，请检查数据连接... "
// (unless tell is false: the click's failure was told already), leaves the query closed, marked as
// not read (TDataSet::ReadFailed: its grid says so, its totals are blank), and answers false.
bool OpenStatement(TADOQuery* query, const TSqlStatement& statement, bool tell = true);
// The same for a list read again at every change of a filter box (a keystroke in 楼幢号): a failure
// is told only when the list was read before, so typing on while it cannot be read tells one box,
// the list saying meanwhile that it was not read.
bool OpenStatementAsTyped(TADOQuery* query, const TSqlStatement& statement);
// What a status bar shows of a list after its label: the number of rows of the open query;
// MsgListUnread while it is closed (its opening failed: an emptied list is no count of rows).
inline const String MsgListUnread = "未能读取";
String RowCountText(const String& label, const TADOQuery& query);
// Runs a statement inside a save; errors reach the caller. Returns the rows it changed.
int ExecStatement(TADOQuery* query, const TSqlStatement& statement);
// The same on the connection itself: no data set or command is set up and taken down around it (a
// shared query's text set and cleared again costs about as much as a small write).
int ExecStatement(TADOConnection* connection, const TSqlStatement& statement);
