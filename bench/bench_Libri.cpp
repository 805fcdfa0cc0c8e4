// The accounting books at the scale of a firm: on the generator's firm with one year of journal
// rows, the trial balance and the journal book written to their text files, beside plain SQLite
// GROUP BY queries of the same rows by account stepped through the C API in the same run.
// Memory (resident size) before and after each book.
//   build/bench/bench_Libri [journal rows of the year, default 1000000]

#include "Banco.h"
#include "GeneraDitta.h"

#include <sqlite3.h>

#include "accounting/modLibroGiornale.h"
#include "accounting/modSituazioneContabile.h"
#include "core/modStampa.h"

namespace {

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
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Brevix.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QTextStream out(stdout);

    db::Connessione c(file);
    QElapsedTimer t;
    t.start();
    generaditta::Parametri p;
    p.RigheGiornaleUltimoAnno = righe;
    const generaditta::Risultato r = generaditta::Genera(c, p);
    out << "Ditta generata in " << t.elapsed() / 1000 << " s: " << r.RigheGiornale << " righe di giornale, "
        << r.RigheGiornaleUltimoAnno << " nel 2024" << Qt::endl;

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

    Misura situazione, giornale;
    QList<double> grezzoAnno, grezzoTutto;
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
    Libro(giornale, dir.filePath(QStringLiteral("giornale.txt")), [&](const QString& percorso) {
        qint32 prossimo = 0;
        modLibroGiornale::ScriviLibroGiornale(c, gio, percorso, false, prossimo);
    });

    Riporta(QStringLiteral("Situazione contabile (%1 byte)").arg(situazione.byte), situazione.tempi);
    Riporta(QStringLiteral("GROUP BY grezzo per conto, righe del 2024 (C API)"), grezzoAnno);
    Riporta(QStringLiteral("GROUP BY grezzo per conto, tutte le righe (C API)"), grezzoTutto);
    Riporta(QStringLiteral("Libro giornale (%1 byte)").arg(giornale.byte), giornale.tempi);
    std::sort(grezzoAnno.begin(), grezzoAnno.end());
    std::sort(grezzoTutto.begin(), grezzoTutto.end());
    out << "Rapporto situazione / GROUP BY delle righe del 2024: "
        << QString::number(situazione.Mediana() / grezzoAnno.at(grezzoAnno.size() / 2), 'f', 2) << "x; / GROUP BY di tutte le righe: "
        << QString::number(situazione.Mediana() / grezzoTutto.at(grezzoTutto.size() / 2), 'f', 2) << "x" << Qt::endl;
    out << "Memoria (VmRSS) situazione: " << situazione.memoriaPrima << " kB prima, " << situazione.memoriaDopo << " kB dopo" << Qt::endl;
    out << "Memoria (VmRSS) libro giornale: " << giornale.memoriaPrima << " kB prima, " << giornale.memoriaDopo << " kB dopo" << Qt::endl;
    return 0;
}
