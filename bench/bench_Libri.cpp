// The accounting books at the scale of a firm: on the generator's firm with one year of journal
// rows, the trial balance, the journal book and the busiest account's card written to their
// text files, beside plain SQLite queries of the same rows stepped through the C API in the same
// run: GROUP BY by account, and the year's rows summed over the covering indexes (the least
// any report of those rows can read). The ratio to `ledger` is printed when it is installed.
// For the book and the card also a plain dump of their own query (every column as text, "|"
// between them, one line a row). Memory (resident size) before and after each book. The trial
// balance beside each baseline of the same round (the ratios of the pairs), beside the rows it
// reads stepped through the C API without summing, and as a process of its own from start to
// end, beside the same program that only loads its libraries. Then another user's save made
// while each book reads: how long it waited for the read and whether it was saved without a
// message.
//   build/bench/bench_Libri [journal rows of the year, default 1000000] [firm file]
// With a firm file the firm is generated there and kept, or taken from it when it exists.
// On a shared machine run it under `taskset -c N`: a child process started on another core may
// run at another speed than its baselines.

#include "Banco.h"
#include "tools/GeneraDitta.h"
#include "SqliteGrezzo.h"

#include <QProcess>
#include <QStandardPaths>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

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

// The rows of the year summed by account: the article's date picks the rows of the year
// (`perData`), or every row of the firm is summed.
double GroupByGrezzo(const QString& file, bool perData, qint64& controllo)
{
    return ScorriQuery(file,
                       perData ? "SELECT r.idConto, SUM(r.ImportoDareEuro), SUM(r.ImportoAvereEuro) FROM GiornaleTestata t "
                                 "INNER JOIN GiornaleRighe r ON r.idTestata = t.idTestata "
                                 "WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31' GROUP BY r.idConto"
                               : "SELECT idConto, SUM(ImportoDareEuro), SUM(ImportoAvereEuro) FROM GiornaleRighe GROUP BY idConto",
                       controllo);
}

// The year's rows summed through the article-date and article-rows covering indexes.
double SommaCoperta(const QString& file, qint64& controllo)
{
    return ScorriQuery(file,
                       "SELECT SUM(r.ImportoDareEuro), SUM(r.ImportoAvereEuro), COUNT(*) FROM GiornaleTestata t "
                       "INNER JOIN GiornaleRighe r ON r.idTestata = t.idTestata WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31'",
                       controllo);
}

// The rows the trial balance reads, each stepped out of the engine with its columns read as the
// trial balance reads them (the code as text, the amounts as integers) and nothing summed: what
// returning a million rows costs beyond the covering-index sum.
double RigheSituazione(const QString& file, qint64& controllo)
{
    sqlite3* h = nullptr;
    Controlla(sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr), h);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    Controlla(sqlite3_prepare_v2(h,
                                 "SELECT r.idConto, r.ImportoDareEuro, r.ImportoAvereEuro FROM GiornaleTestata t "
                                 "INNER JOIN GiornaleRighe r ON r.idTestata = t.idTestata "
                                 "WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31'",
                                 -1, &st, nullptr),
              h);
    controllo = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* codice = sqlite3_column_text(st, 0);
        controllo += (codice ? codice[0] : 0) + sqlite3_column_bytes(st, 0) + sqlite3_column_int64(st, 1) + sqlite3_column_int64(st, 2);
    }
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(h);
    return ms;
}

// The year's postings as a `ledger` journal, one transaction per article.
void EsportaLedger(const QString& file, const QString& destinazione)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT t.idTestata, t.DataCompetenza, r.idConto, r.ImportoDareEuro - r.ImportoAvereEuro FROM GiornaleTestata t "
                          "INNER JOIN GiornaleRighe r ON r.idTestata = t.idTestata "
                          "WHERE t.DataCompetenza BETWEEN '2024-01-01' AND '2024-12-31' ORDER BY t.idTestata, r.NumeroRiga",
                       -1, &st, nullptr);
    QFile f(destinazione);
    f.open(QIODevice::WriteOnly);
    QByteArray testo;
    qint64 articolo = -1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (sqlite3_column_int64(st, 0) != articolo) {
            articolo = sqlite3_column_int64(st, 0);
            testo += QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).left(10).replace('-', '/') + " Articolo\n";
        }
        const qint64 centesimi = sqlite3_column_int64(st, 3) / 100;
        testo += "    " + QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))) + "  EUR "
                 + (centesimi < 0 ? "-" : "") + QByteArray::number(qAbs(centesimi) / 100) + '.'
                 + QByteArray::number(qAbs(centesimi) % 100).rightJustified(2, '0') + '\n';
        if (testo.size() > (1 << 20)) {
            f.write(testo);
            testo.clear();
        }
    }
    f.write(testo);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// Messages counted, none answered.
class Contatore : public Messaggi::Gestore {
public:
    bool Mostra(Messaggi::Tipo, const QString& testo) override
    {
        ++mostrati;
        QTextStream(stderr) << testo << Qt::endl;
        return false;
    }
    [[noreturn]] void Termina(int codice) override { std::exit(codice); }
    std::atomic<int> mostrati{0};
};

// Another user's save (an article without VAT through the write protocol) started once the
// book's statement is under way on `lettore`: how long it took and whether it was saved.
class SalvataggioDurante {
public:
    explicit SalvataggioDurante(db::Connessione& lettore) : m_lettore(lettore)
    {
        m_scrittore = std::thread([this, file = lettore.File()] { Scrivi(file); });
        sqlite3_progress_handler(m_lettore.Motore(), 100000, &SalvataggioDurante::InLettura, this);
    }
    ~SalvataggioDurante() { Fine(); }
    // Waits for the save to end.
    void Fine()
    {
        sqlite3_progress_handler(m_lettore.Motore(), 0, nullptr, nullptr);
        {
            std::lock_guard<std::mutex> l(m_m);
            m_via = true;
            m_cv.notify_all();
        }
        if (m_scrittore.joinable())
            m_scrittore.join();
    }
    double millisecondi = 0;
    bool salvato = false;
    bool avviato = false;

private:
    static int InLettura(void* contesto)
    {
        auto* s = static_cast<SalvataggioDurante*>(contesto);
        if (!s->avviato) {
            s->avviato = true;
            std::lock_guard<std::mutex> l(s->m_m);
            s->m_via = true;
            s->m_cv.notify_all();
        }
        return 0;
    }
    void Scrivi(const QString& file)
    {
        db::Connessione c(file);
        const contabilita::ContestoContabile cctx{contabilita::Moneta::Euro, QStringLiteral("ALTRO")};
        QRandomGenerator g(7);
        {
            std::unique_lock<std::mutex> l(m_m);
            m_cv.wait(l, [this] { return m_via; });
        }
        if (!avviato)
            return;
        QElapsedTimer t;
        t.start();
        salvato = modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura& s) {
            generaditta::dettaglio::ArticoloSenzaIva(s, cctx, QDate(2024, 6, 30), g);
        });
        millisecondi = t.nsecsElapsed() / 1e6;
    }

    db::Connessione& m_lettore;
    std::thread m_scrittore;
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_via = false;
};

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

// The trial balance the benchmark times: the year 2024 with conto and mastro totals, the
// accounts marked to be ignored left out.
modSituazioneContabile::Opzioni OpzioniSituazione()
{
    modSituazioneContabile::Opzioni sit;
    sit.DataIni = sit.DataIniContabile = QDate(2024, 1, 1);
    sit.DataFin = QDate(2024, 12, 31);
    sit.DataIniPrecedente = QDate(2023, 1, 1);
    sit.TotConto = sit.TotMastro = true;
    sit.FiltroConti = true;
    return sit;
}

void ScriviSituazione(db::Connessione& c, const QString& percorso)
{
    modStampa::FileStampa f(false);
    f.ApriFileStampa(percorso);
    modSituazioneContabile::ScriviFileSituazioneContabile(c, f, OpzioniSituazione());
    f.ChiudiFileStampa();
}

// This program started again as a process that only writes the trial balance (`--situazione`,
// which prints the milliseconds of its connection's opening and of the trial balance) or does
// nothing once its libraries are loaded (`--niente`): its wall-clock milliseconds, and what it
// printed in `uscita`.
double Processo(const QStringList& argomenti, QByteArray* uscita = nullptr)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), argomenti);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        qFatal("%s non riuscito", qPrintable(argomenti.join(QLatin1Char(' '))));
    const double ms = t.nsecsElapsed() / 1e6;
    if (uscita)
        *uscita = p.readAllStandardOutput();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    // The child processes of the whole-process figure, before anything is set up.
    if (argc > 1 && std::strcmp(argv[1], "--niente") == 0)
        return 0;
    if (argc > 3 && std::strcmp(argv[1], "--situazione") == 0) {
        QElapsedTimer t;
        t.start();
        db::Connessione c(QString::fromLocal8Bit(argv[2]));
        const double apertura = t.nsecsElapsed() / 1e6;
        t.restart();
        ScriviSituazione(c, QString::fromLocal8Bit(argv[3]));
        std::printf("%.3f %.3f\n", apertura, t.nsecsElapsed() / 1e6);
        return 0;
    }
    SenzaSchermo();
    QApplication app(argc, argv);
    const qint64 righe = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir dir;
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("Brevix.mdb"));
    const bool esistente = QFileInfo::exists(file);
    if (!esistente) {
        QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTextStream out(stdout);

    db::Connessione c(file);
    QElapsedTimer t;
    t.start();
    if (!esistente) {
        generaditta::Parametri p;
        p.RigheGiornaleUltimoAnno = righe;
        const generaditta::Risultato r = generaditta::Genera(c, p);
        out << "Ditta generata in " << t.elapsed() / 1000 << " s: " << r.RigheGiornale << " righe di giornale, "
            << r.RigheGiornaleUltimoAnno << " nel 2024" << Qt::endl;
    }

    modLibroGiornale::OpzioniLibroGiornale gio;
    gio.DataIni = QDate(2024, 1, 1);
    gio.DataFin = QDate(2024, 12, 31);
    gio.Valuta.DataIniContabile = QDate(2024, 1, 1);

    // The busiest account's card over the year.
    modSchedeConti::Opzioni sch;
    sch.DataIni = sch.DataIniProposta = QDate(2024, 1, 1);
    sch.DataFin = QDate(2024, 12, 31);
    sch.ContoIni = sch.ContoFin = c.Valore(QStringLiteral("SELECT idConto FROM GiornaleRighe GROUP BY idConto ORDER BY COUNT(*) DESC LIMIT 1"))
                                      .toString();

    const auto scriviSituazione = [&](const QString& percorso) { ScriviSituazione(c, percorso); };
    const auto scriviGiornale = [&](const QString& percorso) {
        qint32 prossimo = 0;
        modLibroGiornale::ScriviLibroGiornale(c, gio, percorso, false, prossimo);
    };
    const auto scriviScheda = [&](const QString& percorso) {
        modStampa::FileStampa f(false);
        f.ApriFileStampa(percorso);
        modSchedeConti::ScriviSchedeConti(c, f, sch);
        f.ChiudiFileStampa();
    };
    const QString conto = sch.ContoIni;
    Misura situazione, giornale, scheda;
    QList<double> dumpGiornale, dumpScheda;
    QList<double> grezzoAnno, grezzoTutto, coperta, righeSituazione;
    qint64 controllo = 0;
    for (int volta = 0; volta < 5; ++volta) {
        grezzoAnno << GroupByGrezzo(file, true, controllo);
        grezzoTutto << GroupByGrezzo(file, false, controllo);
        righeSituazione << RigheSituazione(file, controllo);
        coperta << SommaCoperta(file, controllo);
        Libro(situazione, dir.filePath(QStringLiteral("situazione.txt")), scriviSituazione);
        Libro(scheda, dir.filePath(QStringLiteral("scheda.txt")), scriviScheda);
    }
    // The trial balance as a process of its own, from its start to its end, beside the same
    // program loading its libraries and ending at once.
    QList<double> processo, librerie, aperture, situazioniFiglio, copertaProcesso;
    for (int volta = 0; volta < 5; ++volta) {
        copertaProcesso << SommaCoperta(file, controllo);
        librerie << Processo({QStringLiteral("--niente")});
        QByteArray uscita;
        processo << Processo({QStringLiteral("--situazione"), file, dir.filePath(QStringLiteral("situazione-processo.txt"))}, &uscita);
        const QList<QByteArray> parti = uscita.trimmed().split(' ');
        aperture << parti.value(0).toDouble();
        situazioniFiglio << parti.value(1).toDouble();
    }
    Libro(giornale, dir.filePath(QStringLiteral("giornale.txt")), scriviGiornale);
    for (int volta = 0; volta < 3; ++volta) {
        dumpGiornale << DumpGrezzo(file, modLibroGiornale::SqlLibroGiornale(), {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")},
                                   dir.filePath(QStringLiteral("giornale-dump.txt")));
        dumpScheda << DumpGrezzo(file, modSchedeConti::SqlSchede(sch), {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), conto},
                                 dir.filePath(QStringLiteral("scheda-dump.txt")));
    }

    Riporta(QStringLiteral("Situazione contabile (%1 byte)").arg(situazione.byte), situazione.tempi);
    Riporta(QStringLiteral("GROUP BY grezzo per conto, righe del 2024 (C API)"), grezzoAnno);
    Riporta(QStringLiteral("GROUP BY grezzo per conto, tutte le righe (C API)"), grezzoTutto);
    Riporta(QStringLiteral("Somma delle righe del 2024 sugli indici coprenti (C API)"), coperta);
    Riporta(QStringLiteral("Righe della situazione lette senza sommarle (C API)"), righeSituazione);
    Riporta(QStringLiteral("Scheda del conto %1 (%2 byte)").arg(sch.ContoIni).arg(scheda.byte), scheda.tempi);
    Riporta(QStringLiteral("Libro giornale (%1 byte)").arg(giornale.byte), giornale.tempi);
    Riporta(QStringLiteral("Dump grezzo della query del libro giornale (C API, %1 byte)").arg(QFileInfo(dir.filePath(QStringLiteral("giornale-dump.txt"))).size()),
            dumpGiornale);
    Riporta(QStringLiteral("Dump grezzo della query della scheda (C API, %1 byte)").arg(QFileInfo(dir.filePath(QStringLiteral("scheda-dump.txt"))).size()),
            dumpScheda);
    out << "Rapporto libro giornale / dump della sua query: " << QString::number(giornale.Mediana() / MedianaTempi(dumpGiornale), 'f', 2)
        << "x; scheda / dump della sua query: " << QString::number(scheda.Mediana() / MedianaTempi(dumpScheda), 'f', 2) << "x" << Qt::endl;
    out << "Rapporto situazione / GROUP BY delle righe del 2024: "
        << QString::number(situazione.Mediana() / MedianaTempi(grezzoAnno), 'f', 2) << "x; / GROUP BY di tutte le righe: "
        << QString::number(situazione.Mediana() / MedianaTempi(grezzoTutto), 'f', 2) << "x; / somma sugli indici coprenti: "
        << QString::number(situazione.Mediana() / MedianaTempi(coperta), 'f', 2) << "x" << Qt::endl;
    RapportiAppaiati(QStringLiteral("Situazione / somma sugli indici coprenti della stessa volta"), situazione.tempi, coperta);
    RapportiAppaiati(QStringLiteral("Righe della situazione lette (C API) / somma sugli indici coprenti della stessa volta"), righeSituazione,
                     coperta);
    Riporta(QStringLiteral("Situazione in un processo a sé, dall'avvio alla fine"), processo);
    Riporta(QStringLiteral("  di cui apertura della connessione"), aperture);
    Riporta(QStringLiteral("  di cui situazione"), situazioniFiglio);
    Riporta(QStringLiteral("Lo stesso programma che carica le librerie e termina"), librerie);
    Riporta(QStringLiteral("Somma sugli indici coprenti accanto ai processi (C API)"), copertaProcesso);
    RapportiAppaiati(QStringLiteral("Processo intero / somma sugli indici coprenti della stessa volta"), processo, copertaProcesso);
    const double intero = MedianaTempi(processo);
    out << "Processo intero / somma sugli indici coprenti: " << QString::number(intero / MedianaTempi(copertaProcesso), 'f', 2)
        << "x (nel processo " << QString::number(situazione.Mediana() / MedianaTempi(coperta), 'f', 2)
        << "x); del processo intero: caricamento delle librerie " << QString::number(100 * MedianaTempi(librerie) / intero, 'f', 1)
        << " %, apertura della connessione " << QString::number(100 * MedianaTempi(aperture) / intero, 'f', 1) << " %, situazione "
        << QString::number(100 * MedianaTempi(situazioniFiglio) / intero, 'f', 1) << " %" << Qt::endl;
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (!ledger.isEmpty()) {
        const QString registro = dir.filePath(QStringLiteral("anno.ledger"));
        EsportaLedger(file, registro);
        QList<double> tempi;
        for (int volta = 0; volta < 3; ++volta) {
            QElapsedTimer tl;
            tl.start();
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(ledger, {QStringLiteral("-f"), registro, QStringLiteral("balance")});
            p.waitForFinished(-1);
            tempi << tl.nsecsElapsed() / 1e6;
        }
        Riporta(QStringLiteral("ledger balance delle stesse righe"), tempi);
        out << "Rapporto ledger / situazione: " << QString::number(MedianaTempi(tempi) / situazione.Mediana(), 'f', 2) << "x"
            << Qt::endl;
    }
    out << "Memoria (VmRSS) situazione: " << situazione.memoriaPrima << " kB prima, " << situazione.memoriaDopo << " kB dopo" << Qt::endl;
    out << "Memoria (VmRSS) libro giornale: " << giornale.memoriaPrima << " kB prima, " << giornale.memoriaDopo << " kB dopo" << Qt::endl;

    // Another user's save while each book reads: it waits for the read (at most the lock
    // wait of the database layer) and is saved without a message.
    Contatore messaggi;
    Messaggi::ImpostaGestore(&messaggi);
    const QList<std::pair<QString, std::function<void(const QString&)>>> libri = {
        {QStringLiteral("situazione contabile"), scriviSituazione},
        {QStringLiteral("scheda del conto più movimentato"), scriviScheda},
        {QStringLiteral("libro giornale"), scriviGiornale}};
    for (const auto& [nome, scrivi] : libri) {
        SalvataggioDurante s(c);
        QElapsedTimer tl;
        tl.start();
        scrivi(dir.filePath(QStringLiteral("durante.txt")));
        const double libro = tl.nsecsElapsed() / 1e6;
        s.Fine();
        out << "Salvataggio durante " << nome << " (" << QString::number(libro, 'f', 0) << " ms): ";
        if (s.avviato)
            out << (s.salvato ? "salvato" : "NON salvato") << " in " << QString::number(s.millisecondi, 'f', 0) << " ms, "
                << messaggi.mostrati << " messaggi (attesa massima dei blocchi " << db::AttesaBlocchi << " ms)" << Qt::endl;
        else
            out << "non avviato" << Qt::endl;
    }
    return 0;
}
