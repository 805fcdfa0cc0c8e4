// Invoices of 10 rows issued one by one without a window, each in its own durable unit
// (document, counters, registration, VAT rows, due date, journal article); then the same
// invoices saved as the invoice window saves them (its recalculation, journal proposal and
// checks included) on a second copy of the same firm; beside the same rows written through the
// SQLite C API with one durable commit per invoice (same settings, same run).
//   build/bench/bench_Fatture [fatture, 10000]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/Banco.h"
#include "bench/FatturaBench.h"
#include "tools/GeneraDitta.h"
#include "bench/SqliteGrezzo.h"
#include "documents/Fatturazione.h"
#include "documents/modFatture.h"
#include "platform/Messaggi.h"

using modErroriCondivisione::Scrittura;

namespace {

using fatturabench::Fattura;
using fatturabench::Righe;

// The rows one invoice writes, with one durable commit per invoice: header, rows, two
// counters, registration, VAT row, due date, article and its three rows.
double Grezzo(const QString& file, int n, qint32 cliente, qint32 modello)
{
    sqlite3* db = nullptr;
    Controlla(sqlite3_open(QFile::encodeName(file).constData(), &db), db);
    Controlla(sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr), db);
    Istruzione inizia(db, "BEGIN IMMEDIATE"), conferma(db, "COMMIT");
    Istruzione testata(db, "INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta, DescrizioneEstesa, "
                           "PrezziUnitariIVACompresa, TipoCalcoloImportoRighe, UltimaModifica, ImportoVoci, ImportoIVA, "
                           "ImportoTotale, idCondPag, TipoDocumento) VALUES (?, 2026, '2026-03-10', ?, 'E', 'N', 'N', 1, "
                           "'2026-03-10 10:00:00.000', 1000.5, 220.11, 1000.5, NULL, 'F')");
    Istruzione riga(db, "INSERT INTO RigheFatture (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, UM, "
                        "idTabIVA, ScontoTxt) VALUES (?, ?, ?, ?, ?, ?, 0, 'PZ', 22, NULL)");
    Istruzione contatore(db, "UPDATE ProgrDocumenti SET Progressivo = ? WHERE Anno = 2026 AND TipoDocumento = ?");
    VenditaGrezza vendita(db, 2026, "2026-03-10", "2026-04-09");
    Controlla(sqlite3_exec(db, "INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2026, 'F_', 0), "
                               "(2026, 'IVA_VEND', 0)",
                           nullptr, nullptr, nullptr),
              db);
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= n; ++i) {
        inizia.Esegui();
        sqlite3_bind_int(testata.st, 1, i);
        sqlite3_bind_int(testata.st, 2, cliente);
        testata.Esegui();
        const sqlite3_int64 doc = sqlite3_last_insert_rowid(db);
        RigheDiProva(riga, doc, Righe);
        for (const char* codice : {"F_", "IVA_VEND"}) {
            sqlite3_bind_int(contatore.st, 1, i);
            sqlite3_bind_text(contatore.st, 2, codice, -1, SQLITE_STATIC);
            contatore.Esegui();
        }
        const QByteArray numero = QStringLiteral("%1/2026").arg(i).toUtf8();
        vendita.Scrivi(numero, i, cliente, modello, doc);
        conferma.Esegui();
    }
    const double secondi = double(t.nsecsElapsed()) / 1e9;
    sqlite3_close(db);
    return n / secondi;
}

// A copy of the template with the generated firm, its session on 2025 and the invoice model.
struct DittaBanco {
    QString file;
    db::Connessione c;
    Contesto ctx;
    generaditta::Anagrafica anagrafica;
    qint32 modello = 0;

    explicit DittaBanco(const QString& f) : file(f), c(Copia(f))
    {
        ctx.PrestaConnessione(&c);
        OpzioniProgramma.MonetaDefault = ctx.Opzioni.MonetaDefault = QStringLiteral("E");
        generaditta::Parametri p;
        p.PrimoAnno = 2025;
        p.Anni = 2;
        QRandomGenerator g(p.Seme);
        anagrafica = generaditta::PreparaDittaFatture(ctx, p, g);
        modello = anagrafica.modelli.vendite.first();
    }
    static const QString& Copia(const QString& f)
    {
        QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), f);
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        return f;
    }
    modDocumenti::Documento Documento(int i) const
    {
        return Fattura(i, anagrafica.clienti.at(i % anagrafica.clienti.size()),
                       anagrafica.condizioni.at(i % anagrafica.condizioni.size()));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    GestoreSilenzioso silenzioso;
    Messaggi::ImpostaGestore(&silenzioso);
    const QStringList a = app.arguments();
    const int n = a.size() > 1 ? a.at(1).toInt() : 10000;
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_Fatture-XXXXXX"));

    qint32 cliente = 0, modello = 0;
    double motore = 0;
    qint64 righe = 0;
    {
        // Each invoice as the window holds it (rows, amounts, VAT summary), then issued in its
        // own unit; only the issue is timed.
        DittaBanco b(dir.filePath(QStringLiteral("Brevix.mdb")));
        cliente = b.anagrafica.clienti.first();
        modello = b.modello;
        const auto aliquote = modImportiRiga::AliquoteDaArchivio(b.c);
        qint64 ns = 0;
        for (int i = 1; i <= n; ++i) {
            modDocumenti::Documento d = b.Documento(i);
            const RiepilogoIVA riepilogo = fatturabench::Importi(d, aliquote);
            Fatturazione::FatturaScritta scritta;
            QElapsedTimer t;
            t.start();
            const bool ok = modErroriCondivisione::EseguiSenzaDomande(
                b.c, [&](Scrittura& s) { scritta = Fatturazione::Registra(s, b.ctx, d, riepilogo, {}); });
            ns += t.nsecsElapsed();
            if (!ok || scritta.registrazione.Rifiuto) {
                QTextStream(stderr) << "rifiutata: " << scritta.registrazione.Rifiuto.value_or(QString()) << Qt::endl;
                return 1;
            }
        }
        motore = n / (double(ns) / 1e9);
        righe = b.c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe")).toLongLong();
    }

    double finestra = 0;
    {
        // The same invoices through the window's save: a new invoice, its rows recalculated,
        // the journal proposed, the checks (questions answered Yes), the unit and the reading
        // back, all timed.
        DittaBanco b(dir.filePath(QStringLiteral("Finestra.mdb")));
        DomandePolitica si(true);
        qint64 ns = 0;
        for (int i = 1; i <= n; ++i) {
            const modDocumenti::Documento d = b.Documento(i);
            QElapsedTimer t;
            t.start();
            modFatture::Fattura f = modFatture::Fattura::Nuova(b.ctx);
            f.Doc.Numero = d.Numero;
            f.Doc.Data = d.Data;
            f.Doc.IdClifor = d.IdClifor;
            f.Doc.Importi.idCondPag = d.Importi.idCondPag;
            f.Doc.Voci = d.Voci;
            f.progrIVA = i;
            f.Ricalcola(b.ctx);
            f.CostruisciGiornale(b.ctx);
            const Esiti e = f.Valida(b.ctx, si);
            Fatturazione::FatturaScritta scritta;
            const bool ok = e.Valido()
                            && modErroriCondivisione::EseguiSenzaDomande(b.c, [&](Scrittura& s) { scritta = f.Scrivi(s, b.ctx); });
            if (ok)
                f.Applica(b.ctx, scritta);
            ns += t.nsecsElapsed();
            if (!ok || scritta.registrazione.Rifiuto) {
                QTextStream(stderr) << "rifiutata: " << e.Messaggi().join(QLatin1Char('|'))
                                    << scritta.registrazione.Rifiuto.value_or(QString()) << Qt::endl;
                return 1;
            }
        }
        finestra = n / (double(ns) / 1e9);
    }
    const double grezzi = Grezzo(dir.filePath(QStringLiteral("Brevix.mdb")), n, cliente, modello);

    QTextStream out(stdout);
    out << "Fatture di " << Righe << " righe emesse una per transazione: " << n << " (" << righe << " righe di giornale)" << Qt::endl;
    out << "  emissione del motore: " << QString::number(motore, 'f', 1) << " fatture/s (" << QString::number(1000.0 / motore, 'f', 2)
        << " ms ciascuna)" << Qt::endl;
    out << "  salvataggio della finestra (ricalcolo, giornale, controlli, rilettura): " << QString::number(finestra, 'f', 1)
        << " fatture/s (" << QString::number(1000.0 / finestra, 'f', 2) << " ms ciascuna)" << Qt::endl;
    out << "  rapporto finestra/motore (tempo per fattura): " << QString::number(motore / finestra, 'f', 2) << Qt::endl;
    out << "SQLite diretto, le stesse righe con un COMMIT per fattura: " << QString::number(grezzi, 'f', 1) << " fatture/s ("
        << QString::number(1000.0 / grezzi, 'f', 2) << " ms ciascuna)" << Qt::endl;
    out << "Rapporto (tempo per fattura, Brevix/diretto): " << QString::number(grezzi / motore, 'f', 2) << Qt::endl;
    return 0;
}
