// The server's client library (libpq), loaded the first time a connection to a server is made
// (PgLibrary.cpp): linked into the program it would be loaded, with its security and directory
// libraries, at every start, also by an office that keeps its database in a file. Internal to
// platform/db; only the files that include libpq's header call it.
#pragma once

// A function of the library: EDatabaseError when it is not installed. Called in the files that
// include the library's header as ORV_PQ(PQexec)(conn, sql), each call site looking its function
// up once.
void* PgSymbol(const char* name);
template <typename TFunction> TFunction PgFunction(const char* name) {
    return reinterpret_cast<TFunction>(PgSymbol(name));
}
#define ORV_PQ(name)                                                                                         \
    ([] {                                                                                                    \
        static const auto function = PgFunction<decltype(&::name)>(#name);                                   \
        return function;                                                                                     \
    }())
