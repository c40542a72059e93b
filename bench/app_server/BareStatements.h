// The application's statements (Jet text with named parameters) as the engine on the server
// translates them, sent bare through libpq: the parameters in the translation's order, each value
// as text the server reads by its place.
#pragma once

#include "ServerSide.h"
#include "app/registers/RegisterStatement.h"

class TADOConnection;

struct TBareStatement {
    String Sql;
    std::vector<std::optional<String>> Values;
};

// The statement in the server's text with its values in order.
TBareStatement ToBare(TADOConnection* connection, const TSqlStatement& statement);
