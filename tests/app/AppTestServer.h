// The tests' PostgreSQL server for the application, whose new databases are copies of a template
// holding the program's database as orvanta-newdb --server makes it (CreateServerDatabase): the
// built-in schema and rows with the server's functions. The template's name carries their digest.
// The application's tests and its benchmarks on a server share it.
#pragma once

#include "PgTestServer.h"

TPgTestServer& AppTestServer();
