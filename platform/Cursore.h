#pragma once
// Rows of a query read one at a time, for reports, files and batch work over any number of
// rows: the statement is prepared once, bound and run as often as needed, and only the current
// row is held, so memory stays the same whatever the number of rows.
//
//     db::Cursore righe(c, "SELECT Conto, Dare, Avere FROM GiornaleRighe WHERE Data >= ? ORDER BY Data");
//     righe.Esegui({dal});
//     while (righe.Successiva())
//         totale += righe.Intero(1);
//
// A statement that writes, run once per item of a batch, takes its values typed instead:
//
//     db::Cursore riga(c, "INSERT INTO RigheFatture (idDocumento, NumeroRiga, Descrizione) VALUES (?, ?, ?)");
//     for (...) {
//         riga.Lega(1, id);
//         riga.Lega(2, n);
//         riga.Lega(3, descrizione);
//         riga.Scrivi();
//     }
//
// While rows are being read the connection holds a read lock, which other users' commits wait
// for: read to the end (or call Chiudi) promptly. A cursor never outlives its connection.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <string_view>

#include "platform/Decimale.h"

struct sqlite3_stmt;

namespace db {

class Connessione;

class Cursore {
public:
    Cursore(Connessione& c, const QString& sql);
    ~Cursore();
    Cursore(const Cursore&) = delete;
    Cursore& operator=(const Cursore&) = delete;

    // Binds the values and goes before the first row. Throws ErroreDb.
    void Esegui(const QVariantList& valori = {});
    // Moves to the next row; false at the end (the read lock is then released). Throws ErroreDb.
    bool Successiva();
    // Ends the reading early.
    void Chiudi();

    int NumeroColonne() const;
    QStringList NomiColonne() const;
    QVariant Valore(int colonna) const;
    // Typed reads of the current row without a QVariant (Null reads as 0 or empty).
    qint64 Intero(int colonna) const;
    double Reale(int colonna) const;
    QString Testo(int colonna) const;
    // The text as the database holds it (UTF-8), valid until the next row; empty for Null.
    QByteArrayView TestoUtf8(int colonna) const;
    bool Nullo(int colonna) const;
    // The number decimale::DaDb gives for the column's value, without going through a QVariant.
    decimale::Numero Numero(int colonna) const;

    // Typed values of the parameters (from 1) for the next Scrivi; they stay bound until
    // replaced. A text binds as text even when empty or null. A refused bind throws ErroreDb;
    // the text bound before stays valid for the statement.
    void Lega(int parametro, qint64 valore);
    void Lega(int parametro, int valore) { Lega(parametro, qint64(valore)); }
    void Lega(int parametro, double valore);
    void Lega(int parametro, QStringView testo);
    void LegaNullo(int parametro);
    // Runs the statement (one that returns no rows) with the values bound; the rows it
    // changed. Throws ErroreDb.
    int Scrivi();

private:
    void Legato(int codice, int parametro) const;

    Connessione& m_c;
    QString m_sql;
    sqlite3_stmt* m_istruzione = nullptr;
    bool* m_prestata = nullptr;  // the connection's mark of a kept statement borrowed
    // UTF-8 of the texts bound by Lega, one buffer a parameter kept across rows: SQLite reads
    // them in place until they are bound again or the bindings are cleared. The next text is
    // written into the spare, which changes place with the parameter's buffer once it is bound.
    QList<QByteArray> m_testi;
    QByteArray m_riserva;
    bool m_inCorso = false;
    bool m_letta = false;  // a row of this run has been read
};

}  // namespace db
