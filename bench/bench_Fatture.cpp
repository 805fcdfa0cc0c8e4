// Invoices of 10 rows issued one by one without a window, each in its own durable unit
// (document, counters, registration, VAT rows, due date, journal article); then the same
// invoices saved as the invoice window saves them (its recalculation, journal proposal and
// checks included) on a second copy of the same firm; beside the same rows written through the
// SQLite C API with one durable commit per invoice on a third copy (same settings, same run).
// The three take turns in blocks of invoices, and each block's ratios are paired.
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
class Grezzo {
public:
    Grezzo(const QString& file, qint32 cliente, qint32 modello) : m_db(Apri(file)), m_cliente(cliente), m_modello(modello)
    {
        Controlla(sqlite3_exec(m_db, "INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2026, 'F_', 0), "
                                     "(2026, 'IVA_VEND', 0)",
                               nullptr, nullptr, nullptr),
                  m_db);
    }
    ~Grezzo()
    {
        m_istruzioni.reset();
        sqlite3_close(m_db);
    }
    // Invoices `da` to `a` (included); the nanoseconds they took.
    qint64 Scrivi(int da, int a)
    {
        Istruzioni& k = *m_istruzioni;
        QElapsedTimer t;
        t.start();
        for (int i = da; i <= a; ++i) {
            k.inizia.Esegui();
            sqlite3_bind_int(k.testata.st, 1, i);
            sqlite3_bind_int(k.testata.st, 2, m_cliente);
            k.testata.Esegui();
            const sqlite3_int64 doc = sqlite3_last_insert_rowid(m_db);
            RigheDiProva(k.riga, doc, Righe);
            for (const char* codice : {"F_", "IVA_VEND"}) {
                sqlite3_bind_int(k.contatore.st, 1, i);
                sqlite3_bind_text(k.contatore.st, 2, codice, -1, SQLITE_STATIC);
                k.contatore.Esegui();
            }
            const QByteArray numero = QStringLiteral("%1/2026").arg(i).toUtf8();
            k.vendita.Scrivi(numero, i, m_cliente, m_modello, doc);
            k.conferma.Esegui();
        }
        return t.nsecsElapsed();
    }

private:
    static sqlite3* Apri(const QString& file)
    {
        sqlite3* db = nullptr;
        Controlla(sqlite3_open(QFile::encodeName(file).constData(), &db), db);
        Controlla(sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr), db);
        return db;
    }
    struct Istruzioni {
        explicit Istruzioni(sqlite3* db)
            : inizia(db, "BEGIN IMMEDIATE"),
              conferma(db, "COMMIT"),
              testata(db, "INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, Moneta, DescrizioneEstesa, "
                          "PrezziUnitariIVACompresa, TipoCalcoloImportoRighe, UltimaModifica, ImportoVoci, ImportoIVA, "
                          "ImportoTotale, idCondPag, TipoDocumento) VALUES (?, 2026, '2026-03-10', ?, 'E', 'N', 'N', 1, "
                          "'2026-03-10 10:00:00.000', 1000.5, 220.11, 1000.5, NULL, 'F')"),
              riga(db, "INSERT INTO RigheFatture (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, UM, "
                       "idTabIVA, ScontoTxt) VALUES (?, ?, ?, ?, ?, ?, 0, 'PZ', 22, NULL)"),
              contatore(db, "UPDATE ProgrDocumenti SET Progressivo = ? WHERE Anno = 2026 AND TipoDocumento = ?"),
              vendita(db, 2026, "2026-03-10", "2026-04-09")
        {
        }
        Istruzione inizia, conferma, testata, riga, contatore;
        VenditaGrezza vendita;
    };
    sqlite3* m_db;
    qint32 m_cliente, m_modello;
    std::unique_ptr<Istruzioni> m_istruzioni = std::make_unique<Istruzioni>(m_db);
};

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

    // The three sides take turns, a block of invoices each, so that a slow phase of the machine
    // weighs on all three alike; each block's ratio pairs the sides of the same turn.
    const int blocchi = std::max(1, std::min(10, n));
    DittaBanco motore(dir.filePath(QStringLiteral("Brevix.mdb")));
    DittaBanco finestra(dir.filePath(QStringLiteral("Finestra.mdb")));
    std::unique_ptr<Grezzo> grezzo;
    {
        const DittaBanco base(dir.filePath(QStringLiteral("Grezzo.mdb")));
        grezzo = std::make_unique<Grezzo>(base.file, base.anagrafica.clienti.first(), base.modello);
    }
    const auto aliquote = modImportiRiga::AliquoteDaArchivio(motore.c);
    DomandePolitica si(true);
    QList<double> tempiMotore, tempiFinestra, tempiGrezzi;  // ms per invoice of each block
    qint64 nsMotore = 0, nsFinestra = 0, nsGrezzi = 0;
    for (int b = 0; b < blocchi; ++b) {
        const int da = 1 + qint64(n) * b / blocchi, a = qint64(n) * (b + 1) / blocchi;
        if (a < da)
            continue;
        // Each invoice as the window holds it (rows, amounts, VAT summary), then issued in its
        // own unit; only the issue is timed.
        qint64 ns = 0;
        for (int i = da; i <= a; ++i) {
            modDocumenti::Documento d = motore.Documento(i);
            const RiepilogoIVA riepilogo = fatturabench::Importi(d, aliquote);
            Fatturazione::FatturaScritta scritta;
            QElapsedTimer t;
            t.start();
            const bool ok = modErroriCondivisione::EseguiSenzaDomande(
                motore.c, [&](Scrittura& s) { scritta = Fatturazione::Registra(s, motore.ctx, d, riepilogo, {}); });
            ns += t.nsecsElapsed();
            if (!ok || scritta.registrazione.Rifiuto) {
                QTextStream(stderr) << "rifiutata: " << scritta.registrazione.Rifiuto.value_or(QString()) << Qt::endl;
                return 1;
            }
        }
        nsMotore += ns;
        tempiMotore << ns / 1e6 / (a - da + 1);

        // The same invoices through the window's save: a new invoice, its rows recalculated,
        // the journal proposed, the checks (questions answered Yes), the unit and the reading
        // back, all timed.
        ns = 0;
        for (int i = da; i <= a; ++i) {
            const modDocumenti::Documento d = finestra.Documento(i);
            QElapsedTimer t;
            t.start();
            modFatture::Fattura f = modFatture::Fattura::Nuova(finestra.ctx);
            f.Doc.Numero = d.Numero;
            f.Doc.Data = d.Data;
            f.Doc.IdClifor = d.IdClifor;
            f.Doc.Importi.idCondPag = d.Importi.idCondPag;
            f.Doc.Voci = d.Voci;
            f.progrIVA = i;
            f.Ricalcola(finestra.ctx);
            f.CostruisciGiornale(finestra.ctx);
            const Esiti e = f.Valida(finestra.ctx, si);
            Fatturazione::FatturaScritta scritta;
            const bool ok = e.Valido() && modErroriCondivisione::EseguiSenzaDomande(
                                              finestra.c, [&](Scrittura& s) { scritta = f.Scrivi(s, finestra.ctx); });
            if (ok)
                f.Applica(finestra.ctx, scritta);
            ns += t.nsecsElapsed();
            if (!ok || scritta.registrazione.Rifiuto) {
                QTextStream(stderr) << "rifiutata: " << e.Messaggi().join(QLatin1Char('|'))
                                    << scritta.registrazione.Rifiuto.value_or(QString()) << Qt::endl;
                return 1;
            }
        }
        nsFinestra += ns;
        tempiFinestra << ns / 1e6 / (a - da + 1);

        ns = grezzo->Scrivi(da, a);
        nsGrezzi += ns;
        tempiGrezzi << ns / 1e6 / (a - da + 1);
    }
    const qint64 righe = motore.c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe")).toLongLong();
    const auto alSecondo = [n](qint64 ns) { return n / (double(ns) / 1e9); };

    QTextStream out(stdout);
    out << "Fatture di " << Righe << " righe emesse una per transazione: " << n << " (" << righe << " righe di giornale), in "
        << tempiMotore.size() << " turni" << Qt::endl;
    out << "  emissione del motore: " << QString::number(alSecondo(nsMotore), 'f', 1) << " fatture/s" << Qt::endl;
    out << "  salvataggio della finestra (ricalcolo, giornale, controlli, rilettura): "
        << QString::number(alSecondo(nsFinestra), 'f', 1) << " fatture/s" << Qt::endl;
    out << "SQLite diretto, le stesse righe con un COMMIT per fattura: " << QString::number(alSecondo(nsGrezzi), 'f', 1)
        << " fatture/s" << Qt::endl;
    Rapporti(QStringLiteral("Motore / SQLite diretto (ms per fattura)"), tempiMotore, tempiGrezzi);
    Rapporti(QStringLiteral("Finestra / SQLite diretto (ms per fattura)"), tempiFinestra, tempiGrezzi);
    Rapporti(QStringLiteral("Finestra / motore (ms per fattura)"), tempiFinestra, tempiMotore);
    return 0;
}
