// The server's side of the Jet dialect (PgServerObjects.sql: the citext extension, the money domain
// and the orv_* functions the translated statements call), built into the library, so that a
// program can prepare a database on any server. Running it again replaces the functions in place.
#pragma once

const char* PgServerObjectsSql();
