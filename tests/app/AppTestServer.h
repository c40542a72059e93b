// The tests' PostgreSQL server for the application, whose new databases are copies of a template
// holding the program's database as orvanta-newdb --server makes it (CreateServerDatabase): the
// built-in schema and rows with the server's functions. The template's name carries their digest.
// The application's tests and its benchmarks on a server share it.
#pragma once

#include "PgTestServer.h"

#include <memory>

TPgTestServer& AppTestServer();
// A server of the test's own (to stop and start again under a station), whose new databases are
// the program's as those of AppTestServer are.
std::unique_ptr<TPgTestServer> NewAppTestServer();
