#pragma once
// The raw baselines of the benchmarks: SQLite through its C API, any error fatal.

#include <QTextStream>
#include <cstdlib>
#include <sqlite3.h>

inline void Controlla(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        QTextStream(stderr) << "sqlite: " << sqlite3_errmsg(db) << Qt::endl;
        std::exit(2);
    }
}

// One prepared statement, run and reset.
struct Istruzione {
    Istruzione(sqlite3* db, const char* sql) : db(db) { Controlla(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db); }
    ~Istruzione() { sqlite3_finalize(st); }
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;
    void Esegui()
    {
        Controlla(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3* db;
    sqlite3_stmt* st = nullptr;
};
