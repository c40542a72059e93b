// Naming a database on a PostgreSQL server: a libpq connection string ("host=192.168.1.10
// port=5432 dbname=wuyegl user=cashier1", or a postgresql:// URI) read as libpq reads it. The
// password of a login comes from libpq's password file (~/.pgpass, or the file PGPASSFILE names),
// so a connection string the program keeps carries none.
#pragma once

#include "rtl/Types.h"

struct TServerConnInfo {
    // The connection string without its password, as key=value pairs.
    String WithoutPassword;
    // It gave a password.
    bool HadPassword = false;
    // The server and database it names, as messages show them ("host=192.168.1.10 port=5432
    // dbname=wuyegl user=cashier1": those of the four it gives).
    String Place;
};

// A value of a key=value connection string, quoted as libpq reads it.
String ConnInfoValue(const String& value);

// Reads a libpq connection string; EDatabaseError with libpq's words when it is not one.
TServerConnInfo ReadServerConnInfo(const String& connInfo);

// The connection string of TADOConnection for the database a libpq connection string names, with
// the password of the database files (backups) the connection writes and reads.
String ServerConnectionString(const String& connInfo, const String& filePassword);
