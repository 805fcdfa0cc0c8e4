// Registrations with VAT posted one by one through the save routine, each in its own durable
// unit of work as a user saves them, beside the raw durable-commit rate of SQLite (one INSERT
// and COMMIT per transaction through the C API, same settings, same folder, same run).
//   build/bench/bench_Primanota [registrazioni, 10000] [commit grezzi, 2000]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>

#include "bench/GeneraDitta.h"
#include "platform/Messaggi.h"

using modErroriCondivisione::Scrittura;

namespace {

class Silenzioso : public Messaggi::Gestore {
public:
    bool Mostra(Messaggi::Tipo, const QString& testo) override
    {
        QTextStream(stderr) << testo << Qt::endl;
        return false;
    }
    [[noreturn]] void Termina(int codice) override { std::exit(codice); }
};

void Controlla(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        QTextStream(stderr) << "sqlite: " << sqlite3_errmsg(db) << Qt::endl;
        std::exit(2);
    }
}

// Commits per second of one INSERT per transaction, with the firm database's durability.
double CommitGrezzi(const QString& file, int n)
{
    sqlite3* db = nullptr;
    Controlla(sqlite3_open(QFile::encodeName(file).constData(), &db), db);
    Controlla(sqlite3_exec(db, "PRAGMA synchronous = FULL; CREATE TABLE t (id INTEGER PRIMARY KEY, testo TEXT, importo INTEGER)",
                           nullptr, nullptr, nullptr),
              db);
    sqlite3_stmt *inizia = nullptr, *inserisci = nullptr, *conferma = nullptr;
    Controlla(sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &inizia, nullptr), db);
    Controlla(sqlite3_prepare_v2(db, "INSERT INTO t (testo, importo) VALUES (?, ?)", -1, &inserisci, nullptr), db);
    Controlla(sqlite3_prepare_v2(db, "COMMIT", -1, &conferma, nullptr), db);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        Controlla(sqlite3_step(inizia), db);
        sqlite3_reset(inizia);
        sqlite3_bind_text(inserisci, 1, "Registrazione", -1, SQLITE_STATIC);
        sqlite3_bind_int64(inserisci, 2, 1220000 + i);
        Controlla(sqlite3_step(inserisci), db);
        sqlite3_reset(inserisci);
        Controlla(sqlite3_step(conferma), db);
        sqlite3_reset(conferma);
    }
    const double secondi = double(t.nsecsElapsed()) / 1e9;
    sqlite3_finalize(inizia);
    sqlite3_finalize(inserisci);
    sqlite3_finalize(conferma);
    sqlite3_close(db);
    return n / secondi;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Silenzioso silenzioso;
    Messaggi::ImpostaGestore(&silenzioso);
    const QStringList a = app.arguments();
    const int n = a.size() > 1 ? a.at(1).toInt() : 10000;
    const int grezzi = a.size() > 2 ? a.at(2).toInt() : std::min(n, 2000);

    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_Primanota-XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    db::Connessione c(file);
    Contesto ctx;
    ctx.PrestaConnessione(&c);

    generaditta::Parametri p;
    p.PrimoAnno = 2025;
    p.Anni = 1;
    QRandomGenerator g(p.Seme);
    const generaditta::Anagrafica anagrafica = generaditta::PreparaDitta(ctx, p, g);
    generaditta::Sessione(ctx, 2025);

    // Each registration as a user enters it, then saved in its own unit; only the save is timed.
    qint64 nsSalvataggio = 0;
    QElapsedTimer tutto;
    tutto.start();
    for (int i = 0; i < n; ++i) {
        const QDate data = QDate(2025, 1, 1).addDays(qint64(i) * 365 / n);
        RegistrazioneIVA r = generaditta::RegistrazioneCasuale(ctx, p, anagrafica, data, g);
        RegistrazioneScritta scritta;
        QElapsedTimer t;
        t.start();
        const bool ok = modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { scritta = r.Scrivi(s, ctx); });
        nsSalvataggio += t.nsecsElapsed();
        if (!ok) {
            QTextStream(stderr) << "rifiutata: " << scritta.Rifiuto.value_or(QString()) << Qt::endl;
            return 1;
        }
    }
    const double secondiTutto = double(tutto.nsecsElapsed()) / 1e9;
    const double alSecondo = n / (double(nsSalvataggio) / 1e9);
    const qint64 righe = c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe")).toLongLong();
    const double grezziAlSecondo = CommitGrezzi(dir.filePath(QStringLiteral("grezzo.db")), grezzi);

    QTextStream out(stdout);
    out << "Registrazioni con IVA salvate una per transazione: " << n << " (" << righe << " righe di giornale)" << Qt::endl;
    out << "  salvataggio: " << QString::number(alSecondo, 'f', 1) << " registrazioni/s ("
        << QString::number(1000.0 / alSecondo, 'f', 2) << " ms ciascuna)" << Qt::endl;
    out << "  compilazione e salvataggio: " << QString::number(n / secondiTutto, 'f', 1) << " registrazioni/s" << Qt::endl;
    out << "SQLite diretto, un INSERT e COMMIT per transazione (" << grezzi << "): " << QString::number(grezziAlSecondo, 'f', 1)
        << " commit/s" << Qt::endl;
    out << "Rapporto registrazioni/commit grezzi: " << QString::number(alSecondo / grezziAlSecondo, 'f', 2) << Qt::endl;
    return 0;
}
