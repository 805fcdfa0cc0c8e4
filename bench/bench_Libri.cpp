// The accounting books at the scale of a firm: on the generator's firm with one year of journal
// rows, the trial balance, the journal book and the card of the busiest account written to their
// text files, beside the plain SQLite work on the same rows through the C API in the same run:
// GROUP BY queries by account for the trial balance, and for the book and the card a plain dump
// of their own query (every column as text, "|" between them, one line a row, as the sqlite3
// shell's list mode writes it). Memory (resident size) before and after each book.
//   build/bench/bench_Libri [journal rows of the year, default 1000000] [folder]
// With a folder the firm is kept there (and reused when it is already there) with the books'
// text files, so that two builds can be compared on the same firm.

#include "Banco.h"
#include "GeneraDitta.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "accounting/modLibroGiornale.h"
#include "accounting/modSchedeConti.h"
#include "accounting/modSituazioneContabile.h"
#include "core/modStampa.h"

namespace {

// A query's rows written out as text through the C API; its time in milliseconds.
double DumpGrezzo(const QString& file, const QString& sql, const QStringList& valori, const QString& uscita)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    std::FILE* out = std::fopen(QFile::encodeName(uscita).constData(), "wb");
    static char buffer[1 << 16];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    sqlite3_stmt* st = nullptr;
    const QByteArray testo = sql.toUtf8();
    if (sqlite3_prepare_v2(h, testo.constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(h));
    QList<QByteArray> legati;
    for (const QString& v : valori)
        legati << v.toUtf8();
    for (int i = 0; i < legati.size(); ++i)
        sqlite3_bind_text(st, i + 1, legati.at(i).constData(), int(legati.at(i).size()), SQLITE_STATIC);
    const int colonne = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < colonne; ++i) {
            if (i > 0)
                std::fputc('|', out);
            const unsigned char* v = sqlite3_column_text(st, i);
            if (v)
                std::fwrite(v, 1, size_t(sqlite3_column_bytes(st, i)), out);
        }
        std::fputc('\n', out);
    }
    sqlite3_finalize(st);
    std::fclose(out);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(h);
    return ms;
}

// The rows of the year summed by account, stepped to the end: the article's date picks the rows
// of the year (`perData`), or every row of the firm is summed.
double GroupByGrezzo(const QString& file, bool perData, qint64& controllo)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    const char* sql = perData ? "SELECT r.idConto, SUM(r.ImportoDareEuro), SUM(r.ImportoAvereEuro) FROM GiornaleTestata t "
                                "INNER JOIN GiornaleRighe r ON r.idTestata = t.idTestata "
                                "WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY r.idConto"
                              : "SELECT idConto, SUM(ImportoDareEuro), SUM(ImportoAvereEuro) FROM GiornaleRighe GROUP BY idConto";
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(h));
    controllo = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        controllo += sqlite3_column_int64(st, 1) - sqlite3_column_int64(st, 2) + sqlite3_column_bytes(st, 0);
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(h);
    return ms;
}

struct Misura {
    QList<double> tempi;
    qint64 memoriaPrima = 0;
    qint64 memoriaDopo = 0;
    qint64 byte = 0;
    double Mediana() const
    {
        QList<double> t = tempi;
        std::sort(t.begin(), t.end());
        return t.at(t.size() / 2);
    }
};

// One book written to its text file: the time, the memory around the first run, the size.
template <class Scrivi>
void Libro(Misura& m, const QString& percorso, Scrivi scrivi)
{
    const bool primo = m.tempi.isEmpty();
    if (primo)
        m.memoriaPrima = MemoriaKb();
    QElapsedTimer t;
    t.start();
    scrivi(percorso);
    m.tempi << t.nsecsElapsed() / 1e6;
    if (primo)
        m.memoriaDopo = MemoriaKb();
    m.byte = QFileInfo(percorso).size();
}

}  // namespace

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    const qint64 righe = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir temporanea;
    const QDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporanea.path());
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb"));
    const bool esistente = QFileInfo::exists(file);
    if (!esistente) {
        QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTextStream out(stdout);

    db::Connessione c(file);
    if (!esistente) {
        QElapsedTimer t;
        t.start();
        generaditta::Parametri p;
        p.RigheGiornaleUltimoAnno = righe;
        const generaditta::Risultato r = generaditta::Genera(c, p);
        out << "Ditta generata in " << t.elapsed() / 1000 << " s: " << r.RigheGiornale << " righe di giornale, "
            << r.RigheGiornaleUltimoAnno << " nel 2024" << Qt::endl;
    }

    modSituazioneContabile::Opzioni sit;
    sit.DataIni = sit.DataIniContabile = QDate(2024, 1, 1);
    sit.DataFin = QDate(2024, 12, 31);
    sit.DataIniPrecedente = QDate(2023, 1, 1);
    sit.TotConto = sit.TotMastro = true;
    sit.FiltroConti = true;
    modLibroGiornale::OpzioniLibroGiornale gio;
    gio.DataIni = QDate(2024, 1, 1);
    gio.DataFin = QDate(2024, 12, 31);
    gio.Valuta.DataIniContabile = QDate(2024, 1, 1);

    // The card of the account with the most rows in the year.
    const QString conto = c.Valore(QStringLiteral("SELECT r.idConto FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                                  "WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31' "
                                                  "GROUP BY r.idConto ORDER BY COUNT(*) DESC LIMIT 1"))
                              .toString();
    modSchedeConti::Opzioni sch;
    sch.DataIni = sch.DataIniProposta = QDate(2024, 1, 1);
    sch.DataFin = QDate(2024, 12, 31);
    sch.DataIniPrecedente = QDate(2023, 1, 1);
    sch.DataFinPrecedente = QDate(2023, 12, 31);
    sch.ContoIni = sch.ContoFin = conto;
    sch.TotaliGiornalieri = sch.SaldoRiga = sch.StampaCliFor = true;

    Misura situazione, giornale, scheda;
    QList<double> grezzoAnno, grezzoTutto, dumpGiornale, dumpScheda;
    qint64 controllo = 0;
    for (int volta = 0; volta < 3; ++volta) {
        grezzoAnno << GroupByGrezzo(file, true, controllo);
        grezzoTutto << GroupByGrezzo(file, false, controllo);
        Libro(situazione, dir.filePath(QStringLiteral("situazione.txt")), [&](const QString& percorso) {
            modStampa::FileStampa f(false);
            f.ApriFileStampa(percorso);
            modSituazioneContabile::ScriviFileSituazioneContabile(c, f, sit);
            f.ChiudiFileStampa();
        });
    }
    for (int volta = 0; volta < 3; ++volta) {
        dumpGiornale << DumpGrezzo(file, modLibroGiornale::SqlLibroGiornale(), {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")},
                                   dir.filePath(QStringLiteral("giornale-dump.txt")));
        Libro(giornale, dir.filePath(QStringLiteral("giornale.txt")), [&](const QString& percorso) {
            qint32 prossimo = 0;
            modLibroGiornale::ScriviLibroGiornale(c, gio, percorso, false, prossimo);
        });
        dumpScheda << DumpGrezzo(file, modSchedeConti::SqlSchede(sch), {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), conto, conto},
                                 dir.filePath(QStringLiteral("scheda-dump.txt")));
        Libro(scheda, dir.filePath(QStringLiteral("scheda.txt")), [&](const QString& percorso) {
            modStampa::FileStampa f(false);
            f.ApriFileStampa(percorso);
            modSchedeConti::ScriviSchedeConti(c, f, sch);
            f.ChiudiFileStampa();
        });
    }

    Riporta(QStringLiteral("Situazione contabile (%1 byte)").arg(situazione.byte), situazione.tempi);
    Riporta(QStringLiteral("GROUP BY grezzo per conto, righe del 2024 (C API)"), grezzoAnno);
    Riporta(QStringLiteral("GROUP BY grezzo per conto, tutte le righe (C API)"), grezzoTutto);
    Riporta(QStringLiteral("Libro giornale (%1 byte)").arg(giornale.byte), giornale.tempi);
    Riporta(QStringLiteral("Dump grezzo della query del libro giornale (C API, %1 byte)").arg(QFileInfo(dir.filePath(QStringLiteral("giornale-dump.txt"))).size()),
            dumpGiornale);
    Riporta(QStringLiteral("Scheda del conto %1 (%2 byte)").arg(conto).arg(scheda.byte), scheda.tempi);
    Riporta(QStringLiteral("Dump grezzo della query della scheda (C API, %1 byte)").arg(QFileInfo(dir.filePath(QStringLiteral("scheda-dump.txt"))).size()),
            dumpScheda);
    std::sort(grezzoAnno.begin(), grezzoAnno.end());
    std::sort(grezzoTutto.begin(), grezzoTutto.end());
    out << "Rapporto situazione / GROUP BY delle righe del 2024: "
        << QString::number(situazione.Mediana() / grezzoAnno.at(grezzoAnno.size() / 2), 'f', 2) << "x; / GROUP BY di tutte le righe: "
        << QString::number(situazione.Mediana() / grezzoTutto.at(grezzoTutto.size() / 2), 'f', 2) << "x" << Qt::endl;
    out << "Rapporto libro giornale / dump della sua query: " << QString::number(giornale.Mediana() / MedianaTempi(dumpGiornale), 'f', 2)
        << "x; scheda / dump della sua query: " << QString::number(scheda.Mediana() / MedianaTempi(dumpScheda), 'f', 2) << "x" << Qt::endl;
    out << "Memoria (VmRSS) situazione: " << situazione.memoriaPrima << " kB prima, " << situazione.memoriaDopo << " kB dopo" << Qt::endl;
    out << "Memoria (VmRSS) libro giornale: " << giornale.memoriaPrima << " kB prima, " << giornale.memoriaDopo << " kB dopo" << Qt::endl;
    out << "Memoria (VmRSS) scheda: " << scheda.memoriaPrima << " kB prima, " << scheda.memoriaDopo << " kB dopo" << Qt::endl;
    return 0;
}
