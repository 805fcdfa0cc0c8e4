// Registrations with VAT posted one by one through the save routine, each in its own durable
// unit of work as a user saves them, beside the raw durable-commit rate of SQLite (one INSERT
// and COMMIT per transaction through the C API, same settings, same folder, same run). For
// both, the database pages written per commit and the write calls per commit (journal and
// database file together). The firm goes in a folder of the current one: run it from a disk
// folder and from a memory file system (/dev/shm) to see what the disk's flushes cost.
//   build/bench/bench_Primanota [registrazioni, 10000] [commit grezzi, 2000] [indexes to drop first, comma separated]
// Dropping indexes shows what each one costs a commit.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>

#include "Banco.h"
#include "tools/GeneraDitta.h"
#include "platform/Messaggi.h"

using modErroriCondivisione::Scrittura;

namespace {

void Controlla(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        QTextStream(stderr) << "sqlite: " << sqlite3_errmsg(db) << Qt::endl;
        std::exit(2);
    }
}

// Write calls of this process so far (/proc/self/io), -1 where they cannot be read.
qint64 ChiamateScrittura()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("syscw:"))
            return riga.mid(6).trimmed().toLongLong();
    return -1;
}

// Database pages the connection has written to its file since the last call.
qint64 PagineScritte(sqlite3* db)
{
    int attuale = 0, massimo = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &attuale, &massimo, 1);
    return attuale;
}

struct Scritture {
    qint64 pagine = 0;
    qint64 chiamate = 0;
};

// Commits per second of one INSERT per transaction, with the firm database's durability.
double CommitGrezzi(const QString& file, int n, Scritture& scritture)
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
    PagineScritte(db);
    const qint64 chiamatePrima = ChiamateScrittura();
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
    scritture.pagine = PagineScritte(db);
    scritture.chiamate = ChiamateScrittura() - chiamatePrima;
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
    GestoreSilenzioso silenzioso;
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
    if (a.size() > 3)
        for (const QString& indice : a.at(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Only a name the file holds reaches the statement.
            if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {indice}).toInt() != 1) {
                QTextStream(stderr) << "indice sconosciuto: " << indice << Qt::endl;
                return 1;
            }
            c.Esegui(QStringLiteral("DROP INDEX \"%1\"").arg(indice));
        }

    // Each registration as a user enters it, then saved in its own unit; only the save is timed.
    qint64 nsSalvataggio = 0;
    Scritture nostre;
    PagineScritte(c.Motore());
    QElapsedTimer tutto;
    tutto.start();
    for (int i = 0; i < n; ++i) {
        const QDate data = QDate(2025, 1, 1).addDays(qint64(i) * 365 / n);
        RegistrazioneIVA r = generaditta::RegistrazioneCasuale(ctx, p, anagrafica, data, g);
        RegistrazioneScritta scritta;
        const qint64 chiamatePrima = ChiamateScrittura();
        QElapsedTimer t;
        t.start();
        const bool ok = modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { scritta = r.Scrivi(s, ctx); });
        nsSalvataggio += t.nsecsElapsed();
        nostre.chiamate += ChiamateScrittura() - chiamatePrima;
        if (!ok) {
            QTextStream(stderr) << "rifiutata: " << scritta.Rifiuto.value_or(QString()) << Qt::endl;
            return 1;
        }
    }
    const double secondiTutto = double(tutto.nsecsElapsed()) / 1e9;
    nostre.pagine = PagineScritte(c.Motore());
    const double alSecondo = n / (double(nsSalvataggio) / 1e9);
    const qint64 righe = c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe")).toLongLong();
    Scritture grezze;
    const double grezziAlSecondo = CommitGrezzi(dir.filePath(QStringLiteral("grezzo.db")), grezzi, grezze);

    QTextStream out(stdout);
    out << "Registrazioni con IVA salvate una per transazione: " << n << " (" << righe << " righe di giornale)" << Qt::endl;
    out << "  salvataggio: " << QString::number(alSecondo, 'f', 1) << " registrazioni/s ("
        << QString::number(1000.0 / alSecondo, 'f', 2) << " ms ciascuna)" << Qt::endl;
    out << "  compilazione e salvataggio: " << QString::number(n / secondiTutto, 'f', 1) << " registrazioni/s" << Qt::endl;
    out << "SQLite diretto, un INSERT e COMMIT per transazione (" << grezzi << "): " << QString::number(grezziAlSecondo, 'f', 1)
        << " commit/s" << Qt::endl;
    out << "Rapporto registrazioni/commit grezzi: " << QString::number(alSecondo / grezziAlSecondo, 'f', 2) << Qt::endl;
    out << "Per commit: registrazione " << QString::number(double(nostre.pagine) / n, 'f', 1) << " pagine scritte, "
        << QString::number(double(nostre.chiamate) / n, 'f', 1) << " chiamate di scrittura; grezzo "
        << QString::number(double(grezze.pagine) / grezzi, 'f', 1) << " pagine, " << QString::number(double(grezze.chiamate) / grezzi, 'f', 1)
        << " chiamate (cartella " << QDir::currentPath() << ")" << Qt::endl;
    return 0;
}
