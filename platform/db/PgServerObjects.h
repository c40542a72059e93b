// The server's side of the Jet dialect (PgServerObjects.sql: the citext extension, the money domain
// and the orv_* functions the translated statements call), built into the library, so that a
// program can prepare a database on any server. Running it again replaces the functions in place.
//
// The text ends by recording its version in the database (orv_objects_version(): the script's
// generation and a digest of it): a connection compares it with the program's and brings a
// database that an earlier program made up to date (PgServerObjectsUpdate.cpp).
#pragma once

const char* PgServerObjectsSql();
// The version PgServerObjectsSql records: "<generation>.<16 hexadecimal digits of a digest of the
// script>".
const char* PgServerObjectsVersion();
// Whether a database holding the objects of that version ("" for an earlier program's, which
// recorded none) is to be brought up to date: its generation is earlier than the program's, or the
// same with another text (a build between two generations). One of a later generation is not: a
// later text keeps every function an earlier program calls.
bool PgServerObjectsBehind(const char* held);
