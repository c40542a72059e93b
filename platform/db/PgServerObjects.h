// The server's side of the Jet dialect (PgServerObjects.sql: the citext extension, the money domain
// and the orv_* functions the translated statements call), built into the library, so that a
// program can prepare a database on any server. Running it again replaces the functions in place.
//
// The text ends by recording its version in the database (orv_objects_version(), a digest of the
// script): a connection compares it with the program's and brings a database that an earlier
// program made up to date (PgServerObjectsUpdate.cpp).
#pragma once

const char* PgServerObjectsSql();
// The version PgServerObjectsSql records: 16 hexadecimal digits of a digest of the script.
const char* PgServerObjectsVersion();
