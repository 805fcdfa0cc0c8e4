// Delivery notes of 20 rows saved one by one, each marking one customer order fulfilled, on a
// generated firm already holding 100,000 notes (and the orders): through the engine's document
// save as the window runs it (next number, checks with the number already used and numbers and
// dates in order, counter, header, rows and the order's mark in one durable unit); beside the
// same header, rows, counter and order-mark statements prepared once through the SQLite C API,
// one durable commit per note, on a copy of the same firm (same settings, same run).
//   build/bench/bench_Bolle [bolle, 10000] [bolle già registrate, 100000]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/Banco.h"
#include "tools/GeneraDitta.h"
#include "bench/SqliteGrezzo.h"
#include "core/Contatori.h"
#include "platform/Messaggi.h"

using modErroriCondivisione::Scrittura;

namespace {

// Times the saving of delivery notes twice, through the engine and through bare SQLite, and prints
// both rates and their ratio. main generates the firm, copies its file, then saves the notes on
// the original; the order ids, the first number proposed and the customer gathered on the way are
// what Grezzo needs to write matching notes on the copy. The copy has to be taken after the
// generation and before the first save, so that both sides start from the same rows. A refused
// note or a wrong count of fulfilled orders ends the run with 1 before any rate is printed.
constexpr int Righe = 20;
constexpr int Anno = 2025;

// The statements of one note, prepared once, one durable commit per note.
double Grezzo(const QString& file, const QList<qint32>& ordini, int primo, qint32 cliente)
{
    sqlite3* db = nullptr;
    Controlla(sqlite3_open(QFile::encodeName(file).constData(), &db), db);
    Controlla(sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr), db);
    Istruzione inizia(db, "BEGIN IMMEDIATE"), conferma(db, "COMMIT");
    // The year and the dates are literals in these statements, not taken from Anno: a change of
    // that constant has to be repeated here.
    Istruzione contatore(db, "UPDATE ProgrDocumenti SET Progressivo = ? WHERE Anno = 2025 AND TipoDocumento = 'B_'");
    Istruzione testata(db, "INSERT INTO TestataBolle (Numero, Anno, Data, IdClifor, Moneta, DescrizioneEstesa, "
                           "PrezziUnitariIVACompresa, TipoCalcoloImportoRighe, UltimaModifica, LetteraDopoNumero, idDestinazione, "
                           "DestinazioneInBolla, DDT_RagioneSociale1, DDT_RagioneSociale2, DDT_Indirizzo, DDT_Indirizzo2, DDT_cap, "
                           "DDT_Citta, DDT_Provincia, DataPart, OraPart, Causale, FatturareDDT, AspBeni, ACura, NColli) VALUES "
                           "(?, 2025, '2025-12-31', ?, 'E', 'N', 'N', 1, '2025-12-31 10:00:00.000', '', ?, 'N', '', '', '', '', "
                           "'', '', '', '2025-12-31', '08:30', 'Vendita', 'S', 'Scatole', 'M', 20)");
    Istruzione riga(db, "INSERT INTO RigheBolle (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, UM, "
                        "idTabIVA, ScontoTxt) VALUES (?, ?, ?, ?, ?, ?, 0, 'PZ', 22, NULL)");
    Istruzione ordine(db, "UPDATE TestataOrdCli SET idBolla = ?, Evaso = 'S', DataEvasione = ? WHERE IdDocumento = ?");
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < ordini.size(); ++i) {
        inizia.Esegui();
        // Note i takes number primo + i, in the counter and in the header alike: with primo 33334
        // the third note is 33336.
        sqlite3_bind_int(contatore.st, 1, primo + i);
        contatore.Esegui();
        sqlite3_bind_int(testata.st, 1, primo + i);
        sqlite3_bind_int(testata.st, 2, cliente);
        sqlite3_bind_int(testata.st, 3, cliente);
        testata.Esegui();
        // Read before the rows go in: their inserts on the same connection would replace the
        // header's id with a row's.
        const sqlite3_int64 doc = sqlite3_last_insert_rowid(db);
        RigheDiProva(riga, doc, Righe);
        sqlite3_bind_int64(ordine.st, 1, doc);
        sqlite3_bind_text(ordine.st, 2, "2025-12-31", -1, SQLITE_STATIC);
        sqlite3_bind_int(ordine.st, 3, ordini.at(i));
        ordine.Esegui();
        conferma.Esegui();
    }
    // Opening and preparing come before the timer starts, so the transactions alone are counted:
    // 10,000 notes in 4 s give 2,500 per second.
    const double secondi = double(t.nsecsElapsed()) / 1e9;
    sqlite3_close(db);
    return ordini.size() / secondi;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    GestoreSilenzioso silenzioso;
    Messaggi::ImpostaGestore(&silenzioso);
    const QStringList a = app.arguments();
    const int n = a.size() > 1 ? a.at(1).toInt() : 10000;
    const int registrate = a.size() > 2 ? a.at(2).toInt() : 100000;
    // Made under the current directory, so the commits are timed on the disk that holds it.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_Bolle-XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb"));
    const QString copia = dir.filePath(QStringLiteral("Grezzo.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    // QFile::copy carries the model's permissions over, so a read-only model would give a firm
    // that cannot be written.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QTextStream out(stdout);

    QList<qint32> ordini;
    qint32 cliente = 0;
    int primo = 0;
    double motore = 0;
    {
        // Declared before ctx, which borrows it by pointer, so that it is destroyed after ctx.
        db::Connessione c(file);
        Contesto ctx;
        ctx.PrestaConnessione(&c);
        generaditta::Parametri p;
        // With the four years below this covers 2022 to 2025: the year the notes are saved in is
        // the last one generated.
        p.PrimoAnno = Anno - 3;
        p.Anni = 4;
        QRandomGenerator g(p.Seme);
        const generaditta::Anagrafica anagrafica = generaditta::PreparaDitta(ctx, p, g);
        generaditta::Sessione(ctx, Anno);
        QElapsedTimer gen;
        gen.start();
        const generaditta::BolleOrdini fatti = generaditta::GeneraBolleOrdini(ctx, anagrafica, p.PrimoAnno, Anno, registrate, 3, n);
        ordini = fatti.ordini;
        cliente = anagrafica.clienti.first();
        out << "Ditta generata in " << gen.elapsed() / 1000 << " s: " << fatti.bolle << " d.d.t. di 3 righe in " << p.Anni
            << " anni, " << ordini.size() << " ordini cliente" << Qt::endl;
        // Moves what is still in the write-ahead log into the main file; the copy takes that file
        // alone and would otherwise miss those rows.
        c.Esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QFile::copy(file, copia);

        // Each note as the window holds it when OK is pressed; the number proposed, the checks,
        // the unit with the order's mark and the result applied are timed.
        DomandePolitica si(true);
        qint64 ns = 0;
        for (int i = 0; i < n; ++i) {
            QElapsedTimer t;
            t.start();
            // Asked again for each note, after the previous one is saved; the first answer becomes
            // the starting number for Grezzo.
            const qint32 numero = Contatori::ProssimoNumeroDocumento(c, TipoDocumento::Ddt, QString::number(Anno));
            if (i == 0)
                primo = numero;
            ns += t.nsecsElapsed();
            // Building the document and its source falls between the two timed spans, and ns adds
            // up the spans only.
            modDocumenti::Documento d = generaditta::DocumentoCommerciale(TipoDocumento::Ddt, numero, QDate(Anno, 12, 31), cliente, Righe);
            modDocumenti::Documento o;
            o.Tipo = TipoDocumento::OrdineCliente;
            o.IdDocumento = ordini.at(i);
            const DocumentiSorgente::Elenco fonti{o};
            t.start();
            const Esiti e = d.Valida(ctx, si);
            modDocumenti::DocumentoScritto scritto;
            // The && keeps a note refused by the checks from being written. scritto is filled
            // inside the write, so Applica may use it only when ok is true.
            const bool ok = e.Valido() && modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) {
                                scritto = d.Scrivi(s, ctx, DocumentiSorgente::SegnaSorgenti(d, fonti));
                            });
            if (ok)
                d.Applica(ctx, scritto);
            ns += t.nsecsElapsed();
            if (!ok) {
                QTextStream(stderr) << "rifiutata: " << e.Messaggi().join(QLatin1Char('|')) << Qt::endl;
                return 1;
            }
        }
        motore = n / (double(ns) / 1e9);
        // Counts the whole table, expecting the generated orders to start unmarked and each note
        // to mark a different one: an id repeated once in ordini would give n - 1.
        const int evasi = c.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataOrdCli WHERE Evaso = 'S' AND idBolla IS NOT NULL")).toInt();
        if (evasi != n) {
            QTextStream(stderr) << "ordini evasi: " << evasi << Qt::endl;
            return 1;
        }
    }
    const double grezzi = Grezzo(copia, ordini, primo, cliente);

    out << "D.d.t. di " << Righe << " righe salvati uno per transazione, ciascuno evade un ordine: " << n << " su "
        << registrate << " gia' registrati" << Qt::endl;
    out << "  salvataggio del motore (numero, controlli, contatore, testata, righe, ordine): " << QString::number(motore, 'f', 1)
        << " d.d.t./s (" << QString::number(1000.0 / motore, 'f', 2) << " ms ciascuno)" << Qt::endl;
    out << "SQLite diretto, le stesse istruzioni con un COMMIT per d.d.t.: " << QString::number(grezzi, 'f', 1) << " d.d.t./s ("
        << QString::number(1000.0 / grezzi, 'f', 2) << " ms ciascuno)" << Qt::endl;
    // Time is the inverse of the rate, hence the raw rate on top: 400 notes per second against
    // 1,000 gives 2.50, the engine taking two and a half times as long.
    out << "Rapporto (tempo per d.d.t., Brevix/diretto): " << QString::number(grezzi / motore, 'f', 2) << Qt::endl;
    return 0;
}
