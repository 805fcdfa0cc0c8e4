#pragma once
// What the benchmarks share: a firm database in a temporary folder holding the test register
// with a number of rows, and timing figures.

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <sqlite3.h>

#include "core/Contesto.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "platform/tests/FinestreProva.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/ui/ModelloPaginato.h"

// A firm file copied over `destinazione`, writable by its owner; the destination's path. A copy
// that fails stops the benchmark.
inline QString CopiaScrivibile(const QString& origine, const QString& destinazione)
{
    QFile::remove(destinazione);
    if (!QFile::copy(origine, destinazione))
        qFatal("copia di %s non riuscita", qPrintable(origine));
    QFile::setPermissions(destinazione, QFile::ReadOwner | QFile::WriteOwner);
    return destinazione;
}

// A new firm: the empty firm template copied to the folder, writable by its owner. The
// database file's path.
inline QString NuovaDitta(const QString& cartella)
{
    return CopiaScrivibile(QStringLiteral(BREVIX_MODELLO_BENCH), QDir(cartella).filePath(QStringLiteral("Brevix.mdb")));
}

class Banco {
public:
    explicit Banco(int righe)
    {
        c = std::make_unique<db::Connessione>(NuovaDitta(m_dir.path()));
        prova::CreaTabelle(*c);
        db::Transazione t(*c);
        for (int i = 0; i < righe; ++i)
            c->Esegui(QStringLiteral("INSERT INTO Prova (Codice, Descrizione, Note) VALUES (?, ?, ?)"),
                      {QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Descrizione della riga %1").arg(i),
                       i % 3 ? QVariant(QStringLiteral("nota %1").arg(i)) : QVariant()});
        t.Conferma();
        Contesto::Corrente().PrestaConnessione(c.get());  // the windows work on it
    }
    ~Banco() { Contesto::Corrente().PrestaConnessione(nullptr); }
    std::unique_ptr<db::Connessione> c;

private:
    QTemporaryDir m_dir;
};

// A new firm database made from the template in a temporary folder, and a context working on
// it with the default options, the firm and the year in euro.
struct DittaNuova {
    DittaNuova() : c(Crea(dir))
    {
        ctx.PrestaConnessione(&c);
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        ctx.Opzioni.MonetaDefault = ctx.Sessione.MonetaEsercizio = QStringLiteral("E");
    }
    ~DittaNuova() { ctx.PrestaConnessione(nullptr); }
    DittaNuova(const DittaNuova&) = delete;
    DittaNuova& operator=(const DittaNuova&) = delete;

    QTemporaryDir dir;
    db::Connessione c;
    Contesto ctx;

private:
    static QString Crea(const QTemporaryDir& dir) { return NuovaDitta(dir.path()); }
};

// Milliseconds of each run: the median, the fastest and the slowest.
inline void Riporta(const QString& cosa, QList<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    QTextStream(stdout) << cosa << ": " << tempi.size() << " volte, mediana " << QString::number(tempi.at(tempi.size() / 2), 'f', 3)
                        << " ms, minimo " << QString::number(tempi.first(), 'f', 3) << " ms, massimo "
                        << QString::number(tempi.last(), 'f', 3) << " ms" << Qt::endl;
}

// Messages go to the error output; nobody answers questions.
class GestoreSilenzioso : public Messaggi::Gestore {
public:
    bool Mostra(Messaggi::Tipo, const QString& testo) override
    {
        QTextStream(stderr) << testo << Qt::endl;
        return false;
    }
    [[noreturn]] void Termina(int codice) override { std::exit(codice); }
};

// The register's edit window with its save at hand, as OK runs it without closing.
class FinestraProvaBanco : public prova::frmEditProva {
public:
    using frmEditProva::frmEditProva;
    bool SalvaOra() { return Salva(); }
};

// Statements run through the C API on the file in one transaction, any error fatal:
// milliseconds in all; with `tempi`, each statement's too, in their order.
inline double ScriptGrezzo(const QString& file, const QStringList& istruzioni, QList<double>* tempi = nullptr)
{
    QElapsedTimer t;
    t.start();
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const QString& sql : istruzioni) {
        QElapsedTimer u;
        u.start();
        if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(h));
        if (tempi)
            *tempi << double(u.nsecsElapsed()) / 1e6;
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return double(t.nsecsElapsed()) / 1e6;
}

inline double MedianaTempi(QList<double> t)
{
    std::sort(t.begin(), t.end());
    return t.at(t.size() / 2);
}

inline void SenzaSchermo()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// How a benchmark's main starts: offscreen when there is no display, the application, messages
// written to the error output, and the command line's arguments.
class AvvioBanco {
    struct Schermo {
        Schermo() { SenzaSchermo(); }
    };

public:
    AvvioBanco(int& argc, char** argv) : m_argc(argc), m_argv(argv), m_app(argc, argv) { Messaggi::ImpostaGestore(&m_silenzio); }
    // The n-th argument (from 1) as a number, or the default when it is not given.
    int Numero(int n, int predefinito) const { return n < m_argc ? QString::fromLocal8Bit(m_argv[n]).toInt() : predefinito; }
    // The n-th argument as text, empty when it is not given.
    QString Testo(int n) const { return n < m_argc ? QString::fromLocal8Bit(m_argv[n]) : QString(); }
    // The arguments of a benchmark over the articles: how many (default 50,000), and how many
    // times each figure is taken (default 20).
    struct Misure {
        int articoli;
        int volte;
    };
    Misure ArticoliEVolte() const { return {Numero(1, 50000), Numero(2, 20)}; }

private:
    Schermo m_schermo;
    int m_argc;
    char** m_argv;
    QApplication m_app;
    GestoreSilenzioso m_silenzio;
};

// Shows the window at the browse size until its grid's first screen is painted; the
// milliseconds since `t` started.
inline double MostraFinoAlDipinto(QWidget& finestra, QAbstractItemView* griglia, const QElapsedTimer& t)
{
    finestra.resize(640, 560);
    finestra.show();
    QCoreApplication::processEvents();
    griglia->viewport()->grab();
    return t.nsecsElapsed() / 1e6;
}

// Lets a shown window paint, and makes sure its grid's visible rows were painted once: when the
// platform painted nothing of the grid, it is painted on a pixmap instead.
inline void DipingiUnaVolta(QAbstractItemView* griglia)
{
    struct Spia : QObject {
        bool dipinta = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            dipinta = dipinta || e->type() == QEvent::Paint;
            return false;
        }
    } spia;
    griglia->viewport()->installEventFilter(&spia);
    QCoreApplication::processEvents();
    griglia->viewport()->removeEventFilter(&spia);
    if (!spia.dipinta)
        griglia->viewport()->grab();
}

// The resident memory of this process (VmRSS), in kB; 0 where it cannot be read.
inline qint64 MemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmRSS:"))
            return riga.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Our median beside the SQLite baseline's, and their ratio.
inline void RapportoMediane(const QString& cosa, const QList<double>& nostri, const QList<double>& basi)
{
    const double n = MedianaTempi(nostri), b = MedianaTempi(basi);
    QTextStream(stdout) << cosa << ": " << QString::number(n, 'f', 3) << " ms, base SQLite " << QString::number(b, 'f', 3)
                        << " ms, rapporto " << QString::number(n / b, 'f', 2) << " (mediana di " << nostri.size() << ")"
                        << Qt::endl;
}

// The ratio of each run to the baseline run paired with it, sorted: the smallest, the median and
// the largest.
inline void RapportiAppaiati(const QString& cosa, const QList<double>& nostri, const QList<double>& basi)
{
    QList<double> r;
    for (qsizetype i = 0; i < std::min(nostri.size(), basi.size()); ++i)
        r << nostri.at(i) / basi.at(i);
    if (r.isEmpty())
        return;
    std::sort(r.begin(), r.end());
    QTextStream(stdout) << cosa << ", rapporti delle coppie: minimo " << QString::number(r.first(), 'f', 2) << ", mediana "
                        << QString::number(r.at(r.size() / 2), 'f', 2) << ", massimo " << QString::number(r.last(), 'f', 2)
                        << Qt::endl;
}

// The ratio of the medians, then the paired ratios, under one name.
inline void Rapporti(const QString& cosa, const QList<double>& nostri, const QList<double>& basi)
{
    RapportoMediane(cosa, nostri, basi);
    RapportiAppaiati(cosa, nostri, basi);
}

// A window's first screen beside its page query, and beside the same window over no rows: the
// controls' own cost, which no query can remove.
inline void RapportoConFinestraVuota(const QString& cosa, const QList<double>& nostri, const QList<double>& basi,
                                     const QList<double>& vuote)
{
    RapportoMediane(cosa, nostri, basi);
    const double n = MedianaTempi(nostri), v = MedianaTempi(vuote);
    QTextStream(stdout) << "  la stessa finestra su una ditta vuota: " << QString::number(v, 'f', 3) << " ms, rapporto "
                        << QString::number(n / v, 'f', 2) << "; oltre la finestra vuota: " << QString::number(n - v, 'f', 3)
                        << " ms, " << QString::number((n - v) / MedianaTempi(basi), 'f', 2) << " volte la pagina" << Qt::endl;
}

// Milliseconds of the first page of a query through the C API, every column read as a grid
// would, with its values bound as the database layer binds them.
inline double PrimaPagina(sqlite3* h, const QString& sql, const QVariantList& valori = {})
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    const QByteArray testo = sql.toUtf8();
    if (sqlite3_prepare_v2(h, testo.constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(h));
    for (int i = 0; i < valori.size(); ++i)
        db::LegaValore(st, i + 1, valori.at(i));
    qint64 n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int k = 0; k < sqlite3_column_count(st); ++k)
            n += sqlite3_column_bytes16(st, k);
    sqlite3_finalize(st);
    return t.nsecsElapsed() / 1e6 + (n < 0 ? 1 : 0);
}

// A browse's rows read page by page to the end: the first page, each page after it, the rows.
struct Scorsa {
    double prima = 0;
    QList<double> pagine;
    int righe = 0;
    double Totale() const { return std::accumulate(pagine.cbegin(), pagine.cend(), prima); }
};

inline Scorsa FinoInFondo(const std::function<std::unique_ptr<ModelloPaginato>()>& apri)
{
    Scorsa s;
    QElapsedTimer t;
    t.start();
    const std::unique_ptr<ModelloPaginato> m = apri();
    s.prima = t.nsecsElapsed() / 1e6;
    while (m->canFetchMore(QModelIndex())) {
        t.restart();
        m->fetchMore(QModelIndex());
        s.pagine << t.nsecsElapsed() / 1e6;
    }
    s.righe = m->rowCount();
    return s;
}

// One query of the rows through the C API: their number.
inline int RigheGrezze(sqlite3* h, const QString& sql, const QVariantList& valori)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < valori.size(); ++i)
        db::LegaValore(st, i + 1, valori.at(i));
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    return n;
}

// The walks' figures beside the baseline's: the whole walk, the first page and the last ones.
inline void RiportaScorse(const QString& cosa, const QList<Scorsa>& scorse, const QList<double>& basi, int righeBase)
{
    QList<double> totali, prime, ultime;
    for (const Scorsa& s : scorse) {
        if (s.righe != righeBase)
            qFatal("%d righe lette a pagine, %d in una lettura", s.righe, righeBase);
        totali << s.Totale();
        prime << s.prima;
        ultime += s.pagine.isEmpty() ? QList<double>{s.prima} : s.pagine.mid(qMax<qsizetype>(0, s.pagine.size() - 10));
    }
    RapportoMediane(cosa, totali, basi);
    QTextStream(stdout) << "  " << righeBase << " righe in " << scorse.first().pagine.size() + 1 << " pagine; prima pagina "
                        << QString::number(MedianaTempi(prime), 'f', 3) << " ms, ultime 10 pagine: mediana "
                        << QString::number(MedianaTempi(ultime), 'f', 3) << " ms, massimo "
                        << QString::number(*std::max_element(ultime.cbegin(), ultime.cend()), 'f', 3) << " ms" << Qt::endl;
}

// A browse read page by page to the end `volte` times, each beside one query of the same rows
// (`sql` with its values) stepped through the C API; the figures printed under `cosa`.
inline void ConfrontaScorse(const QString& cosa, int volte, sqlite3* h, const QString& sql, const QVariantList& valori,
                            const std::function<std::unique_ptr<ModelloPaginato>()>& apri)
{
    QList<Scorsa> scorse;
    QList<double> letture;
    for (int i = 0; i < volte; ++i) {
        letture << PrimaPagina(h, sql, valori);  // every row, as the first page's are read
        scorse << FinoInFondo(apri);
    }
    RiportaScorse(cosa, scorse, letture, RigheGrezze(h, sql, valori));
}

// A list written into a report file beside its raw baseline written to `grezzo`, interleaved
// `volte` times; the figures printed under `titolo` (sizes, times, ratio, memory around the
// last list). The report file is copied to `copia` when given. False when it cannot be written.
template <class Grezzo, class Nostro>
bool ConfrontaElenco(const QString& titolo, int volte, const QString& nostro, const QByteArray& grezzo, const QString& copia,
                     Grezzo&& scriviGrezzo, Nostro&& scriviNostro)
{
    QList<double> tempiNostri, tempiGrezzi;
    qint64 memoriaPrima = 0, memoriaDopo = 0;
    for (int v = 0; v < volte; ++v) {
        QElapsedTimer t;
        t.start();
        scriviGrezzo(grezzo.constData());
        tempiGrezzi << t.nsecsElapsed() / 1e6;

        memoriaPrima = MemoriaKb();
        t.restart();
        modStampa::FileStampa f;
        if (!f.ApriFileStampa(nostro))
            return false;
        scriviNostro(f);
        if (!f.ChiudiFileStampa())
            return false;
        tempiNostri << t.nsecsElapsed() / 1e6;
        memoriaDopo = MemoriaKb();
    }
    if (!copia.isEmpty())
        QFile::copy(nostro, copia);
    QTextStream out(stdout);
    out << titolo << " (" << QFileInfo(nostro).size() << " byte; grezzo " << QFileInfo(QString::fromLocal8Bit(grezzo)).size() << " byte)"
        << Qt::endl;
    Riporta(QStringLiteral("  ScriviElenco nel file di stampa"), tempiNostri);
    Riporta(QStringLiteral("  API C di SQLite e fprintf      "), tempiGrezzi);
    out << "  rapporto delle mediane: " << QString::number(MedianaTempi(tempiNostri) / MedianaTempi(tempiGrezzi), 'f', 2) << Qt::endl
        << "  memoria: " << memoriaPrima << " kB prima dell'ultimo elenco, " << memoriaDopo << " kB dopo" << Qt::endl;
    return true;
}
