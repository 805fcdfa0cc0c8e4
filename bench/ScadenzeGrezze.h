/*
 * Genera inserts the shared rows first, keeps the ids SQLite gives them, then loops over the due
 * dates: each writes an invoice row and passes its rowid to VenditaGrezza::Scrivi for the
 * registration. The connection stays the caller's and must have no transaction open, since Genera
 * issues its own BEGIN and COMMIT. A failed statement ends the process through Controlla, so a
 * returned Ditta describes committed rows. Dates, clients and numbers derive from the arguments
 * and the loop index, so equal arguments give equal data.
 */
#pragma once
// The open due dates of sales invoices that the fiscal benchmarks run on, written through the
// C API in one transaction: clients with their addresses and tax numbers, a payment term
// collected by bank receipt, the sales template and the one that posts collections, the
// accounting year, and per due date an invoice with its registration (VAT row, journal
// article) and one open due date, spread over the year and the clients.

#include <QDate>
#include <QString>

#include "bench/SqliteGrezzo.h"

namespace scadenzegrezze {

// Ids of what the firm holds besides its due dates.
struct Ditta {
    // A count, copied from Genera's argument; the invoices refer to client ids from 1 up to it.
    int clienti = 0;
    int modelloIncasso = 0;
};

// Due dates fall `dilazione` days after their invoices.
inline Ditta Genera(sqlite3* h, int scadenze, int anno, int clienti, int dilazione = 30)
{
    Ditta d;
    d.clienti = clienti;
    const QByteArray annoTesto = QByteArray::number(anno);
    Controlla(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
    {
        Controlla(sqlite3_exec(h, ("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (" + annoTesto + ", '" + annoTesto +
                                   "-01-01', '" + annoTesto + "-12-31')")
                                      .constData(),
                               nullptr, nullptr, nullptr),
                  h);
        Controlla(sqlite3_exec(h, "INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, RicevutaBancaria) "
                                  "VALUES ('Ri.Ba. 30 giorni', 100, 30, 1)",
                               nullptr, nullptr, nullptr),
                  h);
        // Read before the next INSERT, which would replace the connection's last rowid.
        const sqlite3_int64 condizione = sqlite3_last_insert_rowid(h);
        Controlla(sqlite3_exec(h, "INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, "
                                  "NotaAccredito) VALUES ('Vendita merci', 'V', 'N', 22, 'S', 'N')",
                               nullptr, nullptr, nullptr),
                  h);
        const int vendita = int(sqlite3_last_insert_rowid(h));
        Controlla(sqlite3_exec(h, "INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, Scadenze, NotaAccredito) "
                                  "VALUES ('Incasso da cliente', 'N', 'V', 'N', 'N')",
                               nullptr, nullptr, nullptr),
                  h);
        d.modelloIncasso = int(sqlite3_last_insert_rowid(h));
        // The credit account, 001.002.001, is the one Scrivi debits for each sale, so a collection
        // posted with this template offsets the client's debt.
        const QByteArray righe = "INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (" +
                                 QByteArray::number(d.modelloIncasso) + ", 1, '001.001.002', 'TOT', 'D'), (" +
                                 QByteArray::number(d.modelloIncasso) + ", 2, '001.002.001', 'TOT', 'A')";
        Controlla(sqlite3_exec(h, righe.constData(), nullptr, nullptr, nullptr), h);

        static const char* const citta[] = {"MILANO", "TORINO", "BOLOGNA", "NAPOLI", "FIRENZE", "BARI"};
        static const char* const province[] = {"MI", "TO", "BO", "NA", "FI", "BA"};
        Istruzione cliente(h, "INSERT INTO CliFor (nomeAbituale, RagioneSociale1, RagioneSociale2, Indirizzo, cap, Citta, Provincia, "
                              "PartitaIVA, CodiceFiscale, ClienteOFornitore, Annullato) VALUES (?, ?, 'di Rossi & C.', ?, '20100', ?, "
                              "?, ?, '', 'C', 0)");
        for (int i = 1; i <= clienti; ++i) {
            const QByteArray nome = QStringLiteral("CLIENTE %1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
            const QByteArray ragione = QStringLiteral("Cliente %1 s.r.l.").arg(i).toUtf8();
            const QByteArray via = QStringLiteral("Via Roma %1").arg(i).toUtf8();
            // Padded to the 11 characters of a tax number: client 12 gets 00000000012, so no two
            // clients share one.
            const QByteArray piva = QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(cliente.st, 1, nome.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(cliente.st, 2, ragione.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(cliente.st, 3, via.constData(), -1, SQLITE_TRANSIENT);
            // The same index picks city and province, so the two arrays must keep the same order:
            // client 1 gets TORINO and TO. Their literals outlive the statement, hence
            // SQLITE_STATIC; the QByteArrays above die with each pass and have to be copied.
            sqlite3_bind_text(cliente.st, 4, citta[i % 6], -1, SQLITE_STATIC);
            sqlite3_bind_text(cliente.st, 5, province[i % 6], -1, SQLITE_STATIC);
            sqlite3_bind_text(cliente.st, 6, piva.constData(), -1, SQLITE_TRANSIENT);
            cliente.Esegui();
        }

        Istruzione fattura(h, "INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta, TipoDocumento, ImportoTotale, "
                              "ImportoIVA, idCondPag, ABI, CAB, BancaAppoggio, BancaAppoggio2) VALUES (?, ?, ?, ?, 'E', 'F', "
                              "10005.0, 2201.1, ?, '05216', '11700', 'CREDITO COOPERATIVO', 'FILIALE DI CREMA')");
        // The dates start empty because each pass sets them before Scrivi binds them; the five
        // statements inside are prepared just once.
        VenditaGrezza scrittura(h, anno, QByteArray(), QByteArray());
        const QDate inizio(anno, 1, 1);
        for (int i = 0; i < scadenze; ++i) {
            // Whole days, at most 364, so an invoice never leaves the year: with 1000 due dates,
            // number 500 falls 182 days after 1 January. The due date below can fall in the
            // following year.
            const QDate data = inizio.addDays(qint64(i) * 365 / scadenze);
            scrittura.data = data.toString(Qt::ISODate).toUtf8();
            scrittura.scadenza = data.addDays(dilazione).toString(Qt::ISODate).toUtf8();
            // Scatters consecutive invoices over the clients: with 1000 clients the first three go
            // to 1, 920 and 839. At least one client is needed, as the count is the divisor.
            const int idCliente = (i * 7919) % clienti + 1;
            sqlite3_bind_int(fattura.st, 1, i + 1);
            sqlite3_bind_int(fattura.st, 2, anno);
            sqlite3_bind_text(fattura.st, 3, scrittura.data.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(fattura.st, 4, idCliente);
            sqlite3_bind_int64(fattura.st, 5, condizione);
            fattura.Esegui();
            // Taken before Scrivi, whose own inserts change the last rowid.
            const sqlite3_int64 documento = sqlite3_last_insert_rowid(h);
            scrittura.Scrivi(QByteArray::number(i + 1) + "/" + annoTesto, i + 1, idCliente, vendita, documento);
        }
        // Scrivi's INSERT has no payment term, so it is set here in one statement; without a WHERE
        // it reaches every row of the table.
        Controlla(sqlite3_exec(h, ("UPDATE PrimanotaDocumenti SET idCondPag = " + QByteArray::number(condizione)).constData(),
                               nullptr, nullptr, nullptr),
                  h);
    }
    // The inner block has ended, so its prepared statements are already finalized.
    Controlla(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    return d;
}

}  // namespace scadenzegrezze
