// The ledger cards of every client over the year and the statement of every client, written
// into the report file, on the generated firm of one year (100,000 registrations, 5,000
// clients, 1,000,000 journal rows); each beside the same query stepped through the SQLite C
// API and written with fprintf, interleaved in the same run; the process's memory before and
// after each report.
//   build/bench/bench_SchedeCliFor [volte, default 3] [ditta: reused when it exists]

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "bench/Banco.h"
#include "bench/DittaGenerata.h"
#include "bench/SqliteGrezzo.h"
#include "core/modStampa.h"
#include "fiscal/EstrattoContoCliFor.h"

namespace {

// The year is also written out in the dates of Filtro; the two must change together, or the raw
// query and the reports would read different periods.
constexpr int Anno = 2024;

// The columns both reports print, from the registrations (and for the cards also from the
// rows tagged with the client), in the reports' order.
const char* const Colonne =
    "SELECT f.idCliFor AS idCliFor, f.nomeAbituale AS nomeAbituale, t.DataCompetenza AS DataCompetenza, t.DataArticolo, "
    "d.NDocumento, d.DataDocumento AS DataDocumento, t.Descrizione, d.progrIVA, t.ContoDare, t.ContoAvere, r.ImportoDareEuro, "
    "r.ImportoAvereEuro, r.Descrizione, t.idTestata AS idTestata, r.NumeroRiga AS NumeroRiga "
    "FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata JOIN PianoConti p ON p.idConto = r.idConto ";
// Relies on the aliases p and t of Colonne and begins with a space, because it is appended
// straight after a join.
const char* const Filtro = " WHERE p.ClienteFornitore = 'C' AND t.DataCompetenza >= '2024-01-01' AND t.DataCompetenza <= '2024-12-31'";

// The first half reaches the client through the registration's document, the second through the
// tag on the journal row; there the LEFT JOIN keeps registrations without a document, with empty
// document columns. UNION ALL does not merge a row found by both halves. The sort uses the aliases
// given in Colonne, because a compound select is ordered by its result columns.
std::string SqlSchede()
{
    return std::string(Colonne) + "JOIN PrimanotaDocumenti d ON d.idPrimanota = t.idPrimanota JOIN CliFor f ON f.idCliFor = d.IdClifor"
           + Filtro + " UNION ALL " + Colonne
           + "JOIN CliFor f ON f.idCliFor = r.IdClifor LEFT JOIN PrimanotaDocumenti d ON d.idPrimanota = t.idPrimanota" + Filtro
           + " ORDER BY nomeAbituale, idCliFor, DataCompetenza, idTestata, NumeroRiga";
}

// Takes only rows whose registration has a document of the client. Being a single select, it can
// also sort by d.idPrimanota, which is not among the columns read.
std::string SqlEstratto()
{
    return std::string(Colonne) + "JOIN PrimanotaDocumenti d ON d.idPrimanota = t.idPrimanota JOIN CliFor f ON f.idCliFor = d.IdClifor"
           + Filtro + " ORDER BY f.nomeAbituale, f.idCliFor, d.DataDocumento, d.NDocumento, d.idPrimanota, t.DataCompetenza, "
                      "t.idTestata, r.NumeroRiga";
}

// A NULL column becomes an empty string, since passing a null pointer to %s is undefined. The text
// belongs to the statement and must be used before its next step.
const char* Testo(sqlite3_stmt* st, int k)
{
    const unsigned char* t = sqlite3_column_text(st, k);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// The query read and each row written with fprintf at the report's columns; a line with the
// party's name when it changes. The rows read.
qint64 Grezzo(sqlite3* h, const std::string& sql, const QString& file)
{
    Istruzione q(h, sql.c_str());
    FILE* f = std::fopen(QFile::encodeName(file).constData(), "wb");
    // Starting from -1 makes the first row print its party's name. The sort by name and then id
    // keeps each party's rows together, even when two share a name.
    qint64 righe = 0, parte = -1;
    while (sqlite3_step(q.st) == SQLITE_ROW) {
        ++righe;
        if (sqlite3_column_int64(q.st, 0) != parte) {
            parte = sqlite3_column_int64(q.st, 0);
            std::fprintf(f, "%s\r\n", Testo(q.st, 1));
        }
        // Amounts are integers in ten-thousandths: 1234500 is printed as 123.45. When the debit
        // amount is not zero the line shows column 9, ContoAvere, otherwise column 8, ContoDare,
        // so the account printed is the opposite one. The precisions in the format cut long texts
        // by bytes, not by characters.
        const sqlite3_int64 dare = sqlite3_column_int64(q.st, 10), avere = sqlite3_column_int64(q.st, 11);
        std::fprintf(f, "%-10.10s %-10.10s %-10s %-10.10s %-30.30s %5lld %-11s %15.2f %15.2f\r\n", Testo(q.st, 2), Testo(q.st, 3),
                     Testo(q.st, 4), Testo(q.st, 5), Testo(q.st, 6), static_cast<long long>(sqlite3_column_int64(q.st, 7)),
                     Testo(q.st, dare ? 9 : 8), dare / 10000.0, avere / 10000.0);
        // The row's own description takes a second line, indented by 44 blanks, only when there is
        // one.
        if (*Testo(q.st, 12))
            std::fprintf(f, "%44s%-49.49s\r\n", "", Testo(q.st, 12));
    }
    std::fclose(f);
    return righe;
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const int volte = avvio.Numero(1, 3);
    QTemporaryDir dir;
    // A file named on the command line outlives the run and can be used again; the default one
    // goes away with the temporary folder.
    const QString file = avvio.Testo(2).isEmpty() ? dir.filePath(QStringLiteral("Brevix.mdb")) : avvio.Testo(2);
    QTextStream out(stdout);

    Contesto ctx;
    generaditta::Parametri p;
    p.PrimoAnno = Anno;
    p.Anni = 1;
    p.RegistrazioniPerAnno = 100000;
    p.Clienti = 5000;
    p.RigheGiornaleUltimoAnno = 1000000;
    generaditta::ApriDittaGenerata(ctx, file, p, out);

    estrattoconto::Opzioni o;
    o.DataIni = o.DataIniProposta = QDate(Anno, 1, 1);
    o.DataFin = QDate(Anno, 12, 31);
    // The raw queries run on the reports' own connection and so share its page cache.
    sqlite3* h = ctx.Db().Motore();
    const QString nostro = dir.filePath(QStringLiteral("KZ_nostro")), base = dir.filePath(QStringLiteral("KZ_base"));
    const std::string sqlSchede = SqlSchede(), sqlEstratto = SqlEstratto();

    QList<double> schede, schedeBase, estratti, estrattiBase;
    QList<qint64> memoria;
    qint64 righeSchede = 0, righeEstratto = 0, byteSchede = 0, byteEstratto = 0;
    const auto misura = [](const auto& fai) {
        QElapsedTimer t;
        t.start();
        fai();
        return t.nsecsElapsed() / 1e6;
    };
    // Opening and closing the report file happen inside the measured time, as fopen and fclose do
    // in Grezzo.
    const auto nostroReport = [&](auto scrivi) {
        modStampa::FileStampa f;
        if (!f.ApriFileStampa(nostro))
            qFatal("file");
        scrivi(f);
        if (!f.ChiudiFileStampa())
            qFatal("file");
    };
    // Memory is read outside the timed calls, four times a round, so three rounds give twelve
    // values: before and after the cards, before and after the statement.
    for (int v = 0; v < volte; ++v) {
        schedeBase << misura([&] { righeSchede = Grezzo(h, sqlSchede, base); });
        memoria << MemoriaKb();
        schede << misura([&] { nostroReport([&](modStampa::FileStampa& f) { estrattoconto::ScriviSchedeCliFor(ctx, f, o); }); });
        memoria << MemoriaKb();
        // Read now because the statement, later in the same round, overwrites this file.
        byteSchede = QFileInfo(nostro).size();
        estrattiBase << misura([&] { righeEstratto = Grezzo(h, sqlEstratto, base); });
        memoria << MemoriaKb();
        estratti << misura([&] { nostroReport([&](modStampa::FileStampa& f) { estrattoconto::ScriviEstrattoConto(ctx, f, o); }); });
        memoria << MemoriaKb();
        byteEstratto = QFileInfo(nostro).size();
    }
    // The rows are those counted by the raw query, the bytes those of the report file in the last
    // round.
    out << "Schede di tutti i clienti nel " << Anno << ": " << righeSchede << " righe (" << byteSchede << " byte)" << Qt::endl;
    Riporta(QStringLiteral("  ScriviSchedeCliFor nel file di stampa"), schede);
    Riporta(QStringLiteral("  la stessa query con l'API C e fprintf "), schedeBase);
    RapportoMediane(QStringLiteral("  schede"), schede, schedeBase);
    out << "Estratto conto di tutti i clienti: " << righeEstratto << " righe (" << byteEstratto << " byte)" << Qt::endl;
    Riporta(QStringLiteral("  ScriviEstrattoConto nel file di stampa"), estratti);
    Riporta(QStringLiteral("  la stessa query con l'API C e fprintf "), estrattiBase);
    RapportoMediane(QStringLiteral("  estratto conto"), estratti, estrattiBase);
    out << "  memoria (kB) prima e dopo ogni report:";
    for (const qint64 m : memoria)
        out << ' ' << m;
    out << Qt::endl;
    return 0;
}
