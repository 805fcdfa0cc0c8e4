// A 2,000-row document: saved, read back, marked printed with the stock unload of every row;
// each figure beside the same work done with one prepared statement through the SQLite C API.
//   build/bench/bench_Documenti [righe] [volte]

#include "Banco.h"
#include "SqliteGrezzo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "documents/modDocumenti.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

using modErroriCondivisione::Scrittura;
using namespace modDocumenti;

namespace {

// Runs each step twice on one database file, first through the program's document code and then
// through a second, raw SQLite connection. A round saves a document, reads it back and marks it
// printed; both reads and both markings use the id from the program's save, so the steps depend on
// their order. Since the two connections share the file, each side's transaction must be finished
// before the other begins to write. Sql is for statements without parameters or results, here the
// raw transactions' BEGIN and COMMIT, and passes the result code to Controlla.
void Sql(sqlite3* db, const char* sql) { Controlla(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

// Article 7 becomes ART000007. The stock rows, the document's rows and the raw unload all take
// their codes from here, so that each document row finds its article.
QString CodiceArticolo(int i) { return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')); }

// Builds the document in memory only. Its codes run from 0 to righe - 1, so main must have put at
// least that many articles in stock.
Documento Esempio(int righe, qint64 cliente)
{
    Documento d;
    d.Tipo = documenti::TipoDocumento::Fattura;
    d.Numero = 1;
    d.Data = QDate(2026, 3, 10);
    d.IdClifor = qint32(cliente);
    for (int i = 0; i < righe; ++i) {
        RigaDocumento r;
        r.Codice = CodiceArticolo(i);
        r.Descrizione = QStringLiteral("Articolo di prova numero %1 per la misura").arg(i);
        r.Quantita = decimale::Numero{2, 0};
        // The second number is the count of decimals: 1234 with 2 is 12.34, the price the raw
        // statements bind as a double.
        r.Prezzo = decimale::Numero{1234, 2};
        r.Sconto = decimale::Numero{5, 0};
        r.UM = QStringLiteral("PZ");
        d.Voci << r;
    }
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int righe = argc > 1 ? atoi(argv[1]) : 2000;
    const int volte = argc > 2 ? atoi(argv[2]) : 7;
    // Only its address is handed over, so it is declared here to last until the end of main.
    GestoreSilenzioso gestore;
    Messaggi::ImpostaGestore(&gestore);
    OpzioniProgramma = OpzioniProgrammaT();

    // Declared before the connection and therefore destroyed after it, when the folder and the
    // database in it are removed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    // QFile::copy carries the permissions over, so a read-only template would give a database that
    // cannot be written.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    db::Connessione c(file);
    qint64 cliente;
    {
        // One transaction for the client and all the articles; otherwise every insert would pay
        // for its own commit.
        db::Transazione t(c);
        c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato) "
                                "VALUES ('ROSSI', 'Rossi', 'C', 0)"));
        // Read before the articles go in, because their inserts move the last id on.
        cliente = c.UltimoId();
        // The stock is far above the minimum of 5: program and raw side each take 2 a round, so 7
        // rounds use 28 of the 1,000,000.
        for (int i = 0; i < righe; ++i)
            c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Giacenza, ScortaMinima, Note2Descr) "
                                    "VALUES (?, ?, 1000000, 5, 0)"),
                     {CodiceArticolo(i), QStringLiteral("Articolo %1").arg(i)});
        // Must be confirmed before the raw connection starts, which sees only committed rows.
        t.Conferma();
    }
    sqlite3* raw = nullptr;
    // sqlite3_open expects the path in UTF-8, whatever the system's own encoding.
    Controlla(sqlite3_open(file.toUtf8().constData(), &raw), raw);

    QList<double> salva, salvaBase, leggi, leggiBase, stampa, stampaBase;
    QList<qint32> salvati;
    QElapsedTimer t;
    for (int v = 0; v < volte; ++v) {
        // Save a new document through the record.
        Documento d = Esempio(righe, cliente);
        DocumentoScritto scritto;
        t.start();
        // The document was built before the timer started, so only the writing and its transaction
        // are measured.
        modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { scritto = d.Scrivi(s, Contesto::Corrente()); });
        salva << t.nsecsElapsed() / 1e6;
        // Done outside the timed part. The id taken from d just below is the one the reading and
        // the marking work on.
        d.Applica(scritto);
        salvati << d.IdDocumento;

        // The same rows with one prepared statement.
        t.start();
        {
            // IMMEDIATE takes the write lock at once instead of at the first insert.
            Sql(raw, "BEGIN IMMEDIATE");
            Istruzione testata(raw, "INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta, UltimaModifica) "
                                    "VALUES (?, 2025, '2025-03-10', ?, 'E', '2025-03-10 10:00:00.000')");
            // Numbers from 1000 up and the year 2025 keep the raw headers apart from the program's
            // documents, which are dated 2026.
            sqlite3_bind_int(testata.st, 1, 1000 + v);
            sqlite3_bind_int64(testata.st, 2, cliente);
            testata.Esegui();
            // Has to be read before the first row is inserted, since that insert would replace it.
            const sqlite3_int64 id = sqlite3_last_insert_rowid(raw);
            Istruzione riga(raw, "INSERT INTO RigheFatture (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, "
                                 "UM, idTabIVA, ScontoTxt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL)");
            for (int i = 0; i < righe; ++i) {
                const RigaDocumento& r = d.Voci.at(i);
                const QByteArray codice = r.Codice.toUtf8(), descrizione = r.Descrizione.toUtf8();
                sqlite3_bind_int64(riga.st, 1, id);
                // Rows are numbered from 1, and the read below orders by this number.
                sqlite3_bind_int(riga.st, 2, i + 1);
                // TRANSIENT makes SQLite copy the text, because codice and descrizione end with
                // each turn of the loop; the PZ literal needs no copy.
                sqlite3_bind_text(riga.st, 3, codice.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(riga.st, 4, descrizione.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(riga.st, 5, 2);
                sqlite3_bind_double(riga.st, 6, 12.34);
                sqlite3_bind_double(riga.st, 7, 5);
                sqlite3_bind_text(riga.st, 8, "PZ", -1, SQLITE_STATIC);
                riga.Esegui();
            }
            Sql(raw, "COMMIT");
        }
        // Read after the COMMIT, so the cost of making the rows durable is included.
        salvaBase << t.nsecsElapsed() / 1e6;

        // Read it back.
        t.start();
        const std::optional<Documento> letto = Documento::Leggi(Contesto::Corrente(), c, documenti::TipoDocumento::Fattura, d.IdDocumento);
        leggi << t.nsecsElapsed() / 1e6;
        // A short read would make the timing meaningless, so the run ends with its own exit code.
        if (!letto || letto->Voci.size() != righe)
            return 3;
        t.start();
        {
            Istruzione testata(raw, "SELECT * FROM TestataFatture WHERE IdDocumento = ?");
            sqlite3_bind_int(testata.st, 1, d.IdDocumento);
            sqlite3_step(testata.st);
            Istruzione q(raw, "SELECT Codice, Descrizione, quantita, Prezzo, sconto, UM, idTabIVA, ScontoTxt FROM RigheFatture "
                              "WHERE idDocumento = ? ORDER BY NumeroRiga");
            // Reads the document the program saved, not the raw one, so both sides fetch the same
            // rows.
            sqlite3_bind_int(q.st, 1, d.IdDocumento);
            // Adds up lengths and numbers so that the columns are really fetched; it stays 0 only
            // if nothing was read, which ends the run with 4.
            qint64 somma = 0;
            while (sqlite3_step(q.st) == SQLITE_ROW) {
                somma += sqlite3_column_bytes(q.st, 0) + sqlite3_column_bytes(q.st, 1);
                somma += qint64(sqlite3_column_double(q.st, 2) + sqlite3_column_double(q.st, 3) + sqlite3_column_double(q.st, 4));
                somma += sqlite3_column_bytes(q.st, 5);
            }
            if (somma == 0)
                return 4;
        }
        leggiBase << t.nsecsElapsed() / 1e6;

        // Marked printed, every row unloaded with its journal row.
        bool sotto = false;
        t.start();
        modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) {
            // The rows come from the document just read back, not from the one built in memory.
            // The 6 is the same value that the raw journal insert has for idCausale.
            SegnaStampato(s, Contesto::Corrente(), documenti::TipoDocumento::Fattura, d.IdDocumento, letto->Voci, true, 6, sotto);
        });
        stampa << t.nsecsElapsed() / 1e6;
        t.start();
        {
            Sql(raw, "BEGIN IMMEDIATE");
            // COALESCE lets a NULL count as not printed; a bare comparison with NULL would leave
            // that document out.
            Istruzione segna(raw, "UPDATE TestataFatture SET Stampato = 'S' WHERE IdDocumento = ? AND COALESCE(Stampato, '') <> 'S'");
            sqlite3_bind_int(segna.st, 1, d.IdDocumento);
            segna.Esegui();
            // Subtracts from the current value in the database, so no earlier read of the stock is
            // needed, and this unload adds to the one the program has just made.
            Istruzione scarica(raw, "UPDATE Magazzino SET Giacenza = Giacenza - ? WHERE Codice = ?");
            Istruzione giornale(raw, "INSERT INTO GiornaleMagazzino (Codice, quantita, DataMovimento, DataRegistrazione, idCausale, "
                                     "NDocumento, DataDocumento, IdClifor, PrezzoNetto) "
                                     "VALUES (?, ?, '2026-03-10', '2026-03-10', 6, '1', '2026-03-10', ?, ?)");
            for (int i = 0; i < righe; ++i) {
                const QByteArray codice = CodiceArticolo(i).toUtf8();
                sqlite3_bind_double(scarica.st, 1, 2);
                sqlite3_bind_text(scarica.st, 2, codice.constData(), -1, SQLITE_TRANSIENT);
                scarica.Esegui();
                sqlite3_bind_text(giornale.st, 1, codice.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(giornale.st, 2, 2);
                sqlite3_bind_int64(giornale.st, 3, cliente);
                sqlite3_bind_double(giornale.st, 4, 12.34);
                giornale.Esegui();
            }
            Sql(raw, "COMMIT");
        }
        stampaBase << t.nsecsElapsed() / 1e6;
    }
    sqlite3_close(raw);

    QTextStream(stdout) << "Documento di " << righe << " righe" << Qt::endl;
    Rapporti(QStringLiteral("Salvataggio (testata, contatore, righe)"), salva, salvaBase);
    Rapporti(QStringLiteral("Rilettura (testata e righe)"), leggi, leggiBase);
    Rapporti(QStringLiteral("Segna stampato con scarico di ogni riga"), stampa, stampaBase);
    return 0;
}
