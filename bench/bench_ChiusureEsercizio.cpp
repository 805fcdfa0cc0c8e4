// The year-end closings at the scale of a firm: on the generator's firm with 1,000,000 journal
// rows in one year over some 2,000 accounts and 20,000 parties with balances, the closing of the
// income statement, the closing of the balance sheet into the next year and the balance sheet
// print to its text file. Each closing runs on a fresh copy of the firm (copied untimed) beside
// its raw baseline in the same run, through the SQLite C API on another fresh copy: the same
// balance queries as plain GROUP BY statements, then as many journal rows inserted with one
// prepared statement, in one transaction. The print beside its GROUP BY. Memory (resident size)
// before and after each.
//   build-rel/bench/bench_ChiusureEsercizio [registrations of the year, default 100000] [firm file]
// With a firm file the firm is generated there and kept, or taken from it when it exists.

#include "Banco.h"
#include "tools/GeneraDitta.h"
#include "SqliteGrezzo.h"

#include <QFileInfo>

#include "accounting/modBilancioContabile.h"
#include "accounting/modChiusure.h"
#include "core/modStampa.h"

namespace {

// Measures two closings and a balance print in three rounds, each beside a raw SQLite counterpart.
// In a round the closing runs first through Chiudi, timed by Misura1; Conta then finds how many
// articles and rows it wrote, and Grezzo inserts that many after stepping the matching queries.
// The closing therefore has to come before its baseline. The SQL texts carry the dates of 2024 as
// literals, so they and this constant must change together. Times pile up in lists over the
// rounds, while memory is read around the first run of each output only.
constexpr int Anno = 2024;
volatile qint64 Pozzo = 0;  // what the baselines read, so that no read is left out

// The year both closings work on, 1 January to 31 December 2024 in euro; it goes into the Anno
// field of their data.
modChiusure::Esercizio Esercizio() { return {Anno, QDate(Anno, 1, 1), QDate(Anno, 12, 31), contabilita::Moneta::Euro}; }

// One output's times in milliseconds, one per round, and the resident memory in kB around its
// first run.
struct Misura {
    QList<double> tempi;
    qint64 memoriaPrima = 0;
    qint64 memoriaDopo = 0;
};

template <class F>
void Misura1(Misura& m, F f)
{
    // An empty list marks the first run. It has to be read before the time is appended, since the
    // second memory reading depends on it too; both readings stay outside the timed span.
    const bool primo = m.tempi.isEmpty();
    if (primo)
        m.memoriaPrima = MemoriaKb();
    QElapsedTimer t;
    t.start();
    f();
    m.tempi << t.nsecsElapsed() / 1e6;
    if (primo)
        m.memoriaDopo = MemoriaKb();
}

// A closing on the context's connection, in its unit of work.
template <class Chiusura>
void Chiudi(Contesto& ctx, Chiusura chiusura)
{
    // Stays empty when the closing goes through; a text in it is the refusal, and qFatal then ends
    // the whole run rather than let a closing that wrote nothing be timed.
    std::optional<QString> avviso;
    modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) { avviso = chiusura(s); });
    if (avviso)
        qFatal("chiusura rifiutata: %s", qPrintable(*avviso));
}

// The rows a closing wrote: articles and rows after the last article before it.
struct Scritti {
    qint64 articoli = 0;
    qint64 righe = 0;
};
// Relies on new articles getting ids above dopo, the highest one before the closing. On a firm
// copy that nothing else writes to, what lies above it is the closing's own work.
Scritti Conta(db::Connessione& c, qint64 dopo)
{
    return {c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE idTestata > ?"), {dopo}).toLongLong(),
            c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe WHERE idTestata > ?"), {dopo}).toLongLong()};
}

// The baseline: in one transaction the balance queries stepped to the end, every column read,
// then `scritti` articles and rows inserted through prepared statements.
double Grezzo(const QString& file, const QList<QByteArray>& query, const Scritti& scritti)
{
    sqlite3* h = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path is an error here, not a new empty database.
    Controlla(sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), h);
    QElapsedTimer t;
    t.start();
    Controlla(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h);
    qint64 controllo = 0;
    for (const QByteArray& sql : query) {
        sqlite3_stmt* st = nullptr;
        Controlla(sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr), h);
        // Each column is read both as a number and as text length, so the rows are really fetched
        // and converted; the total ends in Pozzo.
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int k = 0; k < sqlite3_column_count(st); ++k)
                controllo += sqlite3_column_int64(st, k) + sqlite3_column_bytes(st, k);
        sqlite3_finalize(st);
    }
    {
        // The inner block ends both statements before the COMMIT and sqlite3_close, which refuses
        // to close a connection that still has unfinalized statements.
        Istruzione testata(h, "INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, ContoDare, ContoAvere, Importo, "
                              "ImportoEuro, Tipo, LinkPrimanotaMovimenti, nomeUtente, UltimaModifica) VALUES ('2025-01-15', "
                              "'2024-12-31', 'CHIUSURA', '009.001.001', 'DIVERSI', 0, 10000, 'D', 0, 'BANCO', '2025-01-15 10:00:00')");
        Istruzione riga(h, "INSERT INTO GiornaleRighe (idConto, ImportoDare, ImportoAvere, ImportoDareEuro, ImportoAvereEuro, "
                           "Descrizione, IdClifor, CDC, NumeroRiga, idTestata) VALUES (?, 0, 0, 0, ?, '', ?, NULL, ?, ?)");
        // Whole division, with max guarding against zero articles; the remainder is left to the
        // last article.
        const qint64 perArticolo = scritti.righe / std::max<qint64>(1, scritti.articoli);
        qint64 fatte = 0;
        for (qint64 a = 0; a < scritti.articoli; ++a) {
            testata.Esegui();
            const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
            // The last article takes what is left: 2,001 rows over 2 articles give 1,000 to the
            // first and 2,001 - 1,000 = 1,001 to the second, so the total matches the closing's.
            const qint64 quante = a + 1 == scritti.articoli ? scritti.righe - fatte : perArticolo;
            for (qint64 r = 0; r < quante; ++r, ++fatte) {
                sqlite3_bind_text(riga.st, 1, "001.001.001", -1, SQLITE_STATIC);
                sqlite3_bind_int64(riga.st, 2, 10000 + r);
                // Odd rows carry a party and even ones none: r = 1 gives 2, r = 999 gives 1000 and
                // r = 1001 gives 2 again. NULL has to be bound explicitly, because a binding
                // outlives the reset of its statement and the previous party would stay.
                if (r % 2)
                    sqlite3_bind_int64(riga.st, 3, 1 + r % 1000);
                else
                    sqlite3_bind_null(riga.st, 3);
                sqlite3_bind_int64(riga.st, 4, r + 1);
                sqlite3_bind_int64(riga.st, 5, id);
                riga.Esegui();
            }
        }
    }
    Controlla(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    // Taken after the COMMIT, which belongs to the work, and before the connection is closed,
    // which does not.
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(h);
    Pozzo = controllo;
    return ms;
}

// The balance queries as plain GROUP BY statements.
const QByteArray SommeConti = "SELECT r.idConto, SUM(r.ImportoDare), SUM(r.ImportoDareEuro), SUM(r.ImportoAvere), SUM(r.ImportoAvereEuro) "
                              "FROM GiornaleTestata t JOIN GiornaleRighe r ON r.idTestata = t.idTestata JOIN PianoConti p ON p.idConto = r.idConto "
                              "WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31' AND p.Tipo = '%1' %2 GROUP BY r.idConto";
// Fills a copy of the template, leaving SommeConti intact for the next call: %1 becomes the
// account type and %2 a further condition, or nothing. SqlConti("CE") thus sums the year's rows of
// the CE accounts, one result row per account.
QByteArray SqlConti(const char* tipo, const char* altro = "")
{
    return QByteArray(SommeConti).replace("%1", tipo).replace("%2", altro);
}
// Balances by party and account, from the start of the journal to the end of 2024, with no lower
// date. The first half finds the party through the article's registration, the second takes it
// from the journal row when the article has none; the IS NULL test keeps an article out of both. A
// party present in both halves gives two rows, as UNION ALL does not merge them, and the final
// ORDER BY sorts the whole by name, id and account.
const QByteArray SommeParti =
    "SELECT c.idCliFor, c.NomeAbituale, p.idConto, SUM(r.ImportoDare), SUM(r.ImportoDareEuro), SUM(r.ImportoAvere), SUM(r.ImportoAvereEuro) "
    "FROM GiornaleTestata t JOIN GiornaleRighe r ON r.idTestata = t.idTestata JOIN PianoConti p ON p.idConto = r.idConto "
    "JOIN PrimanotaDocumenti d ON d.idPrimanota = t.idPrimanota JOIN CliFor c ON c.idCliFor = d.IdClifor "
    "WHERE t.DataCompetenza <= '2024-12-31' AND p.ClienteFornitore IN ('C', 'F') GROUP BY c.idCliFor, c.NomeAbituale, p.idConto "
    "UNION ALL SELECT c.idCliFor, c.NomeAbituale, p.idConto, SUM(r.ImportoDare), SUM(r.ImportoDareEuro), SUM(r.ImportoAvere), "
    "SUM(r.ImportoAvereEuro) FROM GiornaleTestata t JOIN GiornaleRighe r ON r.idTestata = t.idTestata JOIN PianoConti p "
    "ON p.idConto = r.idConto JOIN CliFor c ON c.idCliFor = r.IdClifor WHERE t.DataCompetenza <= '2024-12-31' "
    "AND p.ClienteFornitore IN ('C', 'F') AND t.idPrimanota IS NULL GROUP BY c.idCliFor, c.NomeAbituale, p.idConto ORDER BY 2, 1, 3";
// The description and types are not in the GROUP BY; SQLite allows that, and takes them from a row
// of the group.
const QByteArray SommeBilancio =
    "SELECT r.idConto, SUM(r.ImportoDareEuro), SUM(r.ImportoAvereEuro), p.Descrizione, p.Tipo, p.Tipo2 FROM GiornaleTestata t "
    "JOIN GiornaleRighe r ON r.idTestata = t.idTestata JOIN PianoConti p ON p.idConto = r.idConto "
    "WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31' AND p.Tipo IN ('SP', 'CE') GROUP BY r.idConto ORDER BY r.idConto";

double GroupBy(const QString& file, const QByteArray& sql)
{
    qint64 controllo = 0;
    const double ms = ScorriQuery(file, sql.constData(), controllo);
    Pozzo = controllo;
    return ms;
}

// The growth is a whole division of kB by 1024, so it drops fractions: 2,000 kB shows as 1 MiB,
// and a change below 1,024 kB either way as 0.
void Memoria(QTextStream& out, const QString& cosa, const Misura& m)
{
    out << "Memoria (VmRSS) " << cosa << ": " << m.memoriaPrima << " kB prima, " << m.memoriaDopo << " kB dopo ("
        << (m.memoriaDopo - m.memoriaPrima) / 1024 << " MiB in più)" << Qt::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before QApplication, whose constructor is where Qt loads its platform plugin.
    SenzaSchermo();
    QApplication app(argc, argv);
    const int registrazioni = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    // Where /dev/shm exists the working copies live in memory, so disk speed weighs little on the
    // times; elsewhere an empty template gives Qt's default temporary directory. A firm file named
    // on the command line stays where it is.
    QTemporaryDir dir(QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/bench_chiusure-XXXXXX") : QString());
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("Generata.mdb"));
    QTextStream out(stdout);
    // An existing firm is taken as it stands: the number of registrations then has no effect, and
    // its journal must cover 2024 for the queries to find rows.
    if (!QFileInfo::exists(file)) {
        CopiaScrivibile(QStringLiteral(BREVIX_MODELLO_BENCH), file);
        // Lives in this block only, so the connection is gone before the rounds copy the file.
        db::Connessione c(file);
        QElapsedTimer t;
        t.start();
        generaditta::Parametri p;
        p.PrimoAnno = Anno;
        p.Anni = 1;
        p.RegistrazioniPerAnno = registrazioni;
        // With the default 100,000 registrations this gives 15,000 customers, 5,000 suppliers and,
        // below, 1,000,000 journal rows.
        p.Clienti = registrazioni * 15 / 100;
        p.Fornitori = registrazioni * 5 / 100;
        p.RigheGiornaleUltimoAnno = qint64(registrazioni) * 10;
        p.Tipo2 = true;
        p.SottocontiSenzaIVA = 1960;
        p.AnnoVuotoDopo = true;
        const generaditta::Risultato r = generaditta::Genera(c, p);
        out << "Ditta generata in " << t.elapsed() / 1000 << " s: " << r.RigheGiornaleUltimoAnno << " righe di giornale nel " << Anno
            << Qt::endl;
    }
    {
        db::Connessione c(file, db::Connessione::Modo::SolaLettura);
        out << c.Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti")).toLongLong() << " conti, "
            << c.Valore(QStringLiteral("SELECT COUNT(*) FROM CliFor")).toLongLong() << " clienti e fornitori" << Qt::endl;
    }
    const QString lavoro = dir.filePath(QStringLiteral("Brevix.mdb"));
    const QString grezza = dir.filePath(QStringLiteral("Grezza.mdb"));

    modChiusure::DatiContoEconomico ce;
    ce.Anno = Esercizio();
    // Registered in January 2025 but accrued on 31 December 2024, so by DataCompetenza the closing
    // belongs to the year it closes.
    ce.DataRegistrazione = QDate(Anno + 1, 1, 15);
    ce.DataCompetenza = QDate(Anno, 12, 31);
    ce.ContoGenerale = QStringLiteral("003.001.001");
    // Profit and loss go to the same account, so the sign of the result does not change where it
    // lands.
    ce.ContoUtile = QStringLiteral("003.001.001");
    ce.ContoPerdita = QStringLiteral("003.001.001");
    modChiusure::DatiStatoPatrimoniale sp;
    sp.Anno = Esercizio();
    sp.DataRegistrazione = QDate(Anno + 1, 1, 15);
    sp.DataChiusura = QDate(Anno, 12, 31);
    // The day after DataChiusura: the closing falls in 2024 and the reopening in 2025.
    sp.DataApertura = QDate(Anno + 1, 1, 1);
    sp.ContoChiusura = QStringLiteral("003.001.001");
    sp.ContoApertura = QStringLiteral("003.001.001");
    modBilancioContabile::Opzioni bil;
    bil.DataIni = QDate(Anno, 1, 1);
    bil.DataFin = QDate(Anno, 12, 31);

    Misura chiusuraCE, chiusuraSP, stampa;
    QList<double> grezzoCE, grezzoSP, groupBy;
    Scritti scrittiCE, scrittiSP;
    qint64 byte = 0;
    for (int volta = 0; volta < 3; ++volta) {
        // The income statement.
        {
            Contesto ctx;
            // A new copy each round, since the round before left this one closed. The block ends
            // the context, and with it the connection it owns, before the path is used again.
            ctx.ImpostaConnessione(std::make_unique<db::Connessione>(CopiaScrivibile(file, lavoro)));
            // Has to be read before the closing; afterwards it would include the new articles and
            // Conta would find none.
            const qint64 prima = ctx.Db().Valore(QStringLiteral("SELECT MAX(idTestata) FROM GiornaleTestata")).toLongLong();
            Misura1(chiusuraCE, [&] { Chiudi(ctx, [&](modErroriCondivisione::Scrittura& s) { return modChiusure::ChiudiContoEconomico(s, ctx, ce); }); });
            scrittiCE = Conta(ctx.Db(), prima);
        }
        grezzoCE << Grezzo(CopiaScrivibile(file, grezza), {SqlConti("CE")}, scrittiCE);

        // The balance sheet, its income statement already closed.
        {
            Contesto ctx;
            ctx.ImpostaConnessione(std::make_unique<db::Connessione>(CopiaScrivibile(file, lavoro)));
            // Only the flag is set, untimed: the articles an income statement closing would write
            // are not in this copy.
            ctx.Db().Esegui(QStringLiteral("UPDATE EserciziContabili SET ChiusoContoEconomico = 'S' WHERE Anno = ?"), {Anno});
            const qint64 prima = ctx.Db().Valore(QStringLiteral("SELECT MAX(idTestata) FROM GiornaleTestata")).toLongLong();
            Misura1(chiusuraSP, [&] { Chiudi(ctx, [&](modErroriCondivisione::Scrittura& s) { return modChiusure::ChiudiStatoPatrimoniale(s, ctx, sp); }); });
            scrittiSP = Conta(ctx.Db(), prima);
        }
        // Customer and supplier accounts are left out of the first query because SommeParti sums
        // them by party. COALESCE keeps the accounts whose ClienteFornitore is NULL, for which NOT
        // IN alone would yield NULL and drop the row.
        grezzoSP << Grezzo(CopiaScrivibile(file, grezza), {SqlConti("SP", "AND COALESCE(p.ClienteFornitore, 'A') NOT IN ('C', 'F')"), SommeParti},
                           scrittiSP);

        // The balance sheet print, to its text file.
        {
            // The print and its baseline both use the firm file itself, not a copy.
            db::Connessione c(file);
            const QString percorso = dir.filePath(QStringLiteral("bilancio.txt"));
            // Opening and closing the text file are inside the timed span, so writing it out
            // counts; its size is read only once it is closed.
            Misura1(stampa, [&] {
                modStampa::FileStampa f(false);
                f.ApriFileStampa(percorso);
                modBilancioContabile::ScriviBilancio(c, f, bil);
                f.ChiudiFileStampa();
            });
            byte = QFileInfo(percorso).size();
        }
        groupBy << GroupBy(file, SommeBilancio);
    }
    QFile::remove(lavoro);
    QFile::remove(grezza);

    out << "Chiusura conto economico: " << scrittiCE.articoli << " articoli, " << scrittiCE.righe << " righe; stato patrimoniale: "
        << scrittiSP.articoli << " articoli, " << scrittiSP.righe << " righe" << Qt::endl;
    Riporta(QStringLiteral("Chiusura conto economico"), chiusuraCE.tempi);
    Riporta(QStringLiteral("  grezza: GROUP BY dei saldi e righe inserite (C API)"), grezzoCE);
    RapportoMediane(QStringLiteral("Chiusura conto economico"), chiusuraCE.tempi, grezzoCE);
    Riporta(QStringLiteral("Chiusura stato patrimoniale"), chiusuraSP.tempi);
    Riporta(QStringLiteral("  grezza: GROUP BY dei saldi e righe inserite (C API)"), grezzoSP);
    RapportoMediane(QStringLiteral("Chiusura stato patrimoniale"), chiusuraSP.tempi, grezzoSP);
    Riporta(QStringLiteral("Bilancio contabile (%1 byte)").arg(byte), stampa.tempi);
    Riporta(QStringLiteral("  grezzo: il suo GROUP BY (C API)"), groupBy);
    RapportoMediane(QStringLiteral("Bilancio contabile"), stampa.tempi, groupBy);
    Memoria(out, QStringLiteral("chiusura conto economico"), chiusuraCE);
    Memoria(out, QStringLiteral("chiusura stato patrimoniale"), chiusuraSP);
    Memoria(out, QStringLiteral("bilancio contabile"), stampa);
    return 0;
}
