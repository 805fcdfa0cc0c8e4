#pragma once
// The raw baselines of the benchmarks: SQLite through its C API, any error fatal.

#include <QString>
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

// The rows of the benchmarks' documents ("ART0000", "Articolo di prova 0", quantity 1, price
// 12,34, ...) through a prepared INSERT taking document, row number, code, description, quantity
// and price in that order.
inline void RigheDiProva(Istruzione& riga, sqlite3_int64 documento, int righe)
{
    for (int r = 0; r < righe; ++r) {
        const QByteArray codice = QStringLiteral("ART%1").arg(r, 4, 10, QLatin1Char('0')).toUtf8();
        const QByteArray descrizione = QStringLiteral("Articolo di prova %1").arg(r).toUtf8();
        sqlite3_bind_int64(riga.st, 1, documento);
        sqlite3_bind_int(riga.st, 2, r + 1);
        sqlite3_bind_text(riga.st, 3, codice.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(riga.st, 4, descrizione.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(riga.st, 5, r + 1);
        sqlite3_bind_double(riga.st, 6, 12.34 + r / 100.0);
        riga.Esegui();
    }
}
