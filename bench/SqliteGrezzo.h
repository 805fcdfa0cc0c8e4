#pragma once
// The raw baselines of the benchmarks: SQLite through its C API, any error fatal.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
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

// A query on the file, opened read-only, stepped to the end through the C API with every column
// read: milliseconds from the prepare to the last row. `controllo` sums what was read.
inline double ScorriQuery(const QString& file, const char* sql, qint64& controllo)
{
    sqlite3* h = nullptr;
    Controlla(sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr), h);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    Controlla(sqlite3_prepare_v2(h, sql, -1, &st, nullptr), h);
    controllo = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int k = 0; k < sqlite3_column_count(st); ++k)
            controllo += sqlite3_column_int64(st, k) + sqlite3_column_bytes(st, k);
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(h);
    return ms;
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

// The registration of a sale as the invoice posting writes it: its row, one VAT row, one due
// date and a three-row article, dated `data` (ISO) in VAT year `anno`, with fixed amounts.
struct VenditaGrezza {
    VenditaGrezza(sqlite3* db, int anno, const QByteArray& data, const QByteArray& scadenza)
        : db(db),
          registrazione(db, "INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, progrIVA, NRegistroIVA, "
                            "EsercizioIVA, IdClifor, ImportoTotale, ImportoIVA, ComunicazioneIVA, idModello, CreatoDa, TipoIVA, Scadenze, "
                            "NotaAccredito, Saldato, IdDocumento, UltimaModifica) VALUES (?1, ?1, ?, ?, 1, ?, ?, 12206100, 2201100, 1, "
                            "?, 'F_', 'V', 'S', 'N', 'N', ?, ?1 || ' 10:00:00.000')"),
          iva(db, "INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA, NRegistroIVA) "
                  "VALUES (?, 1, 22, 10005000, 2201100, 1)"),
          movimento(db, "INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) VALUES (?, ?, 12206100, 1)"),
          articolo(db, "INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, ContoDare, ContoAvere, ImportoEuro, Tipo, "
                       "idPrimanota, idModello) VALUES (?1, ?1, 'Vendita merci', '001.002.001', 'DIVERSI', 12206100, 'D', ?, ?)"),
          rigaArticolo(db, "INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDareEuro, ImportoAvereEuro) "
                           "VALUES (?, ?, ?, ?, ?)"),
          anno(anno), data(data), scadenza(scadenza)
    {
    }
    void Scrivi(const QByteArray& numero, int progressivo, int cliente, int modello, sqlite3_int64 documento)
    {
        sqlite3_bind_text(registrazione.st, 1, data.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(registrazione.st, 2, numero.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(registrazione.st, 3, progressivo);
        sqlite3_bind_int(registrazione.st, 4, anno);
        sqlite3_bind_int(registrazione.st, 5, cliente);
        sqlite3_bind_int(registrazione.st, 6, modello);
        sqlite3_bind_int64(registrazione.st, 7, documento);
        registrazione.Esegui();
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        sqlite3_bind_int64(iva.st, 1, id);
        iva.Esegui();
        sqlite3_bind_int64(movimento.st, 1, id);
        sqlite3_bind_text(movimento.st, 2, scadenza.constData(), -1, SQLITE_TRANSIENT);
        movimento.Esegui();
        sqlite3_bind_text(articolo.st, 1, data.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(articolo.st, 2, id);
        sqlite3_bind_int(articolo.st, 3, modello);
        articolo.Esegui();
        const sqlite3_int64 testata = sqlite3_last_insert_rowid(db);
        const char* conti[] = {"005.001.001", "002.002.001", "001.002.001"};
        const qint64 dare[] = {0, 0, 12206100}, avere[] = {10005000, 2201100, 0};
        for (int r = 0; r < 3; ++r) {
            sqlite3_bind_int64(rigaArticolo.st, 1, testata);
            sqlite3_bind_int(rigaArticolo.st, 2, r + 1);
            sqlite3_bind_text(rigaArticolo.st, 3, conti[r], -1, SQLITE_STATIC);
            sqlite3_bind_int64(rigaArticolo.st, 4, dare[r]);
            sqlite3_bind_int64(rigaArticolo.st, 5, avere[r]);
            rigaArticolo.Esegui();
        }
    }
    sqlite3* db;
    Istruzione registrazione, iva, movimento, articolo, rigaArticolo;
    int anno;
    QByteArray data, scadenza;
};
