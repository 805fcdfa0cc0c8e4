// The print and delete commands of the invoice browse on invoices of 10 rows with their
// registrations. Printing: a range of invoices to PDF with the printed mark and the stock
// unload of every row, beside the form renderer alone on the same invoices to PDF (same run).
// Deleting: every invoice with its rows, registration, VAT rows, due dates, journal article,
// links and counters, one unit each, beside the same rows deleted through the SQLite C API
// with one durable commit per invoice on a copy of the same firm.
//   build/bench/bench_StampaEliminaFatture [fatture, 1000]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/Banco.h"
#include "bench/FatturaBench.h"
#include "tools/GeneraDitta.h"
#include "bench/SqliteGrezzo.h"
#include "core/Record.h"
#include "documents/EliminazioneDocumenti.h"
#include "documents/Fatturazione.h"
#include "documents/StampaDocumenti.h"
#include "documents/StampaFattura.h"
#include "platform/ui/StampanteQt.h"

using modErroriCondivisione::Scrittura;

namespace {

using fatturabench::Righe;

// Each call builds a new A4 printer on the given path, so a later job replaces the PDF of the
// earlier one. The printer passes to the StampanteQt, which the caller owns.
std::unique_ptr<Stampante> Pdf(const QString& file)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    p->setPageSize(QPageSize(QPageSize::A4));
    return std::make_unique<StampanteQt>(std::move(p));
}

// The generated firm of 2025 with its articles in stock and `n` issued invoices.
void Prepara(Contesto& ctx, int n)
{
    db::Connessione& c = ctx.Db();
    ctx.Opzioni.MonetaDefault = QStringLiteral("E");
    generaditta::Parametri p;
    p.PrimoAnno = 2025;
    // Seeded from the parameters, so each run draws the same sequence.
    QRandomGenerator g(p.Seme);
    const generaditta::Anagrafica a = generaditta::PreparaDittaFatture(ctx, p, g);
    const auto aliquote = modImportiRiga::AliquoteDaArchivio(c);
    // The articles and all the invoices share this transaction, so preparing many invoices does
    // not cost a durable commit for each.
    db::Transazione t(c);
    for (int i = 0; i < Righe; ++i)
        c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Giacenza, Note2Descr) VALUES (?, ?, 100000, 0)"),
                 {QStringLiteral("ART%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Articolo di prova %1").arg(i)});
    // Clients and payment terms are dealt out in turn: with three clients, invoices 1, 2, 3 and 4
    // take positions 1, 2, 0 and 1. Both lists must hold at least one entry, or the remainder
    // would divide by zero.
    for (int k = 1; k <= n; ++k) {
        modDocumenti::Documento d = fatturabench::Fattura(k, a.clienti.at(k % a.clienti.size()), a.condizioni.at(k % a.condizioni.size()));
        const RiepilogoIVA riepilogo = fatturabench::Importi(d, aliquote);
        modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { Fatturazione::Registra(s, ctx, d, riepilogo, {}); });
    }
    t.Conferma();
}

// The rows the deletion of each invoice removes or changes, one durable commit per invoice.
double Grezzo(const QString& file, const QList<QVariantList>& fatture)
{
    sqlite3* db = nullptr;
    Controlla(sqlite3_open(QFile::encodeName(file).constData(), &db), db);
    // Both settings belong to the connection and must be given again here. With foreign keys on,
    // the deletions pay for the checks and must follow the order of the references; FULL makes
    // each commit wait for the disk.
    Controlla(sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr), db);
    Istruzione inizia(db, "BEGIN IMMEDIATE"), conferma(db, "COMMIT");
    // ?1 is idPrimanota. The journal rows go first because they are found through GiornaleTestata,
    // which the next statement empties; the document's record goes last.
    const char* perRegistrazione[] = {
        "DELETE FROM GiornaleRighe WHERE idTestata IN (SELECT idTestata FROM GiornaleTestata WHERE idPrimanota = ?1)",
        "DELETE FROM GiornaleTestata WHERE idPrimanota = ?1", "DELETE FROM PrimanotaMovimenti WHERE idPrimanota = ?1",
        "DELETE FROM PrimanotaIVA WHERE idPrimanota = ?1", "DELETE FROM PrimanotaDocumenti WHERE idPrimanota = ?1"};
    // ?1 is the invoice's IdDocumento. Its rows are deleted and the delivery notes, quotations and
    // orders that point to it are released before the header itself goes.
    const char* perDocumento[] = {"DELETE FROM RigheFatture WHERE idDocumento = ?1",
                                  "UPDATE TestataBolle SET idFattura = NULL WHERE idFattura = ?1",
                                  "UPDATE TestataPreventivi SET idFattura = NULL WHERE idFattura = ?1",
                                  "UPDATE TestataOrdCli SET idFattura = NULL WHERE idFattura = ?1",
                                  "DELETE FROM TestataFatture WHERE IdDocumento = ?1"};
    // Prepared once and bound again for each invoice, so parsing the SQL stays out of the time
    // measured below.
    std::vector<std::unique_ptr<Istruzione>> registrazione, documento;
    for (const char* sql : perRegistrazione)
        registrazione.push_back(std::make_unique<Istruzione>(db, sql));
    for (const char* sql : perDocumento)
        documento.push_back(std::make_unique<Istruzione>(db, sql));
    // A counter steps back only when it still stands at this invoice's number, which is why the
    // invoices must arrive newest first. From 3, deleting 3, 2 and 1 brings it to 0; in the
    // opposite order, 1 and 2 would leave it alone and 3 would stop it at 2.
    Istruzione contatori(db, "UPDATE ProgrDocumenti SET Progressivo = Progressivo - 1 WHERE Anno = 2025 AND "
                             "((TipoDocumento = 'F_' AND Progressivo = ?1) OR (TipoDocumento = 'IVA_VEND' AND Progressivo = ?2))");
    QElapsedTimer t;
    t.start();
    // Each entry holds IdDocumento, idPrimanota, Numero and progrIVA, in the order of the query in
    // main. The registration is removed before the document it refers to, all in one transaction.
    for (const QVariantList& f : fatture) {
        inizia.Esegui();
        for (auto& i : registrazione) {
            sqlite3_bind_int64(i->st, 1, f.at(1).toLongLong());
            i->Esegui();
        }
        for (auto& i : documento) {
            sqlite3_bind_int64(i->st, 1, f.at(0).toLongLong());
            i->Esegui();
        }
        sqlite3_bind_int64(contatori.st, 1, f.at(2).toLongLong());
        sqlite3_bind_int64(contatori.st, 2, f.at(3).toLongLong());
        contatori.Esegui();
        conferma.Esegui();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int n = avvio.Numero(1, 1000);
    // The folder is made in the working directory, not in the system's temporary one, which may be
    // held in memory and would make durable commits look almost free.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_StampaEliminaFatture-XXXXXX"));
    const QString file = NuovaDitta(dir.path());
    Contesto ctx;
    ctx.ImpostaConnessione(std::make_unique<db::Connessione>(file));
    Prepara(ctx, n);
    db::Connessione& c = ctx.Db();
    // Newest last: the order the range walk and the deletions take.
    const QList<QVariantList> fatture = c.Righe(
        QStringLiteral("SELECT f.IdDocumento, p.idPrimanota, f.Numero, p.progrIVA FROM TestataFatture f JOIN PrimanotaDocumenti p "
                       "ON p.IdDocumento = f.IdDocumento AND p.CreatoDa = 'F_' ORDER BY f.Anno DESC, f.Numero DESC"));
    const QString pdf = dir.filePath(QStringLiteral("fattura.pdf"));

    QElapsedTimer t;
    t.start();
    int rese = 0;
    DomandeUtente domande;
    // Renderer alone: no range, no command around it. The printer is created and destroyed within
    // each turn, so finishing the PDF is part of the time. The comparison adds 1 for each invoice
    // really printed.
    for (const QVariantList& f : fatture) {
        std::unique_ptr<Stampante> s = Pdf(pdf);
        Esiti avvisi;
        rese += StampaFattura::StampaFatturaModulo(ctx, *s, domande, avvisi, f.at(0).toInt(), true) == StampaModuli::EsitoStampa::Stampato;
    }
    const double renderer = double(t.nsecsElapsed()) / 1e6;

    DomandePolitica si(true);
    // Gives the command a new PDF printer whenever it asks for one, and returns the proposed
    // number of copies unchanged, so no dialog interrupts the measure.
    StampaDocumenti::Ambiente a{si, [&pdf] { return Pdf(pdf); }, [](std::optional<int> copie) { return copie; }};
    t.restart();
    const StampaDocumenti::EsitoIntervallo e =
        StampaDocumenti::StampaIntervallo(ctx, a, TipoDocumento::Fattura, {1, 2025, 32767, 2025, 1, true});
    const double comando = double(t.nsecsElapsed()) / 1e6;
    // Counted after the range has been printed and before the deletions; it is shown in the
    // results but has no part in the exit code.
    const qint64 movimenti = c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toLongLong();

    // Both deletions start from the same printed firm.
    const QString grezzo = dir.filePath(QStringLiteral("Grezzo.mdb"));
    // The copy has to be made before the first deletion, otherwise Grezzo would find nothing left
    // to delete. Ids and numbers are the same in both files, so the list read from the original
    // serves for the copy too.
    QFile::copy(file, grezzo);
    t.restart();
    int eliminate = 0;
    // Each call is a unit of its own, matching the single commit per invoice of Grezzo, and adds 1
    // when it succeeds.
    for (const QVariantList& f : fatture)
        eliminate += modErroriCondivisione::EseguiSenzaDomande(
            c, [&](Scrittura& s) { EliminazioneDocumenti::Elimina(s, ctx, TipoDocumento::Fattura, f.at(0).toInt()); });
    const double motore = double(t.nsecsElapsed()) / 1e6;
    // The sum is 0 only if VAT rows, journal rows and invoice headers have all gone; one left in
    // any of the three tables shows up here.
    const int resti = c.Valore(QStringLiteral("SELECT (SELECT COUNT(*) FROM PrimanotaIVA) + (SELECT COUNT(*) FROM GiornaleRighe) + "
                                              "(SELECT COUNT(*) FROM TestataFatture)")).toInt();
    const double diretto = Grezzo(grezzo, fatture);

    QTextStream out(stdout);
    out << n << " fatture di " << Righe << " righe con la loro registrazione" << Qt::endl
        << "Stampa in PDF:" << Qt::endl
        << "  solo renderer: " << QString::number(renderer, 'f', 1) << " ms (" << QString::number(renderer / n, 'f', 2)
        << " ms a fattura, " << rese << " stampate)" << Qt::endl
        << "  intervallo con segno di stampa e scarico: " << QString::number(comando, 'f', 1) << " ms ("
        << QString::number(comando / n, 'f', 2) << " ms a fattura, " << e.stampati << " segnate, " << movimenti
        << " movimenti di magazzino)" << Qt::endl
        << "  rapporto intervallo/renderer: " << QString::number(comando / renderer, 'f', 2) << Qt::endl
        << "Eliminazione, una transazione per fattura:" << Qt::endl
        << "  motore: " << QString::number(motore, 'f', 1) << " ms (" << QString::number(motore / n, 'f', 2) << " ms a fattura, "
        << eliminate << " eliminate, righe rimaste " << resti << ")" << Qt::endl
        << "  SQLite diretto, le stesse righe: " << QString::number(diretto, 'f', 1) << " ms ("
        << QString::number(diretto / n, 'f', 2) << " ms a fattura)" << Qt::endl
        << "  rapporto motore/diretto: " << QString::number(motore / diretto, 'f', 2) << Qt::endl;
    // The timings count only if the work was complete: with 1000 invoices, 999 marked as printed
    // or a single leftover row make the program return 1.
    return rese == n && e.stampati == n && eliminate == n && resti == 0 ? 0 : 1;
}
