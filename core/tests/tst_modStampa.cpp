/*
 * Tests the report path from composing a line in columns, through the temporary file, to pages on
 * a recording printer or a launched preview. FileStampa writes lines and control characters to a
 * file; StampaReport reads that file back and breaks it into pages, which StampanteRegistrata
 * keeps as texts with positions, so results can be compared without a device. The private helper
 * Stampa runs that whole path for the pagination tests. Before each run, init points the temporary
 * folder at a fresh directory and resets the global print options and the report object, so the
 * runs start from the same state.
 */
#include <QtTest>

#include <QTemporaryDir>
#include <memory>

#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modOpzioni.h"
#include "core/Record.h"
#include "core/modStampa.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

using namespace modStampa;

namespace {

// The recording surface used below: 200 x 100 mm, so the page limit is at 70 mm; at 10 points a
// line is 5 mm high and a character 2 mm wide.
constexpr double Larghezza = 200;
constexpr double Altezza = 100;
constexpr int Sinistro = 8;
constexpr int Superiore = 10;
const CarattereStampa Courier10{QStringLiteral("Courier New"), 10, false};

// "Pag. @@@" is the placeholder that SostituisciNumeroPagina fills: the number goes right-aligned
// into the blank and the three signs, four places in all.
const QString Titolo = QStringLiteral("ELENCO PROVA                  Pag. @@@");
const QString Trattini = QStringLiteral("--------------------------------------");

QStringList Righe(const QString& prefisso, int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << prefisso + QString::number(i);
    return r;
}

// Expected titles go through the function under test itself, so the pagination tests check which
// page number is used and where; numeroPagina pins the format of the number separately.
QString Titolato(int pagina) { return SostituisciNumeroPagina(Titolo, pagina); }

}  // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and those ending in _data,
// which supply rows. A slot with a _data partner runs once per row, and init and cleanup wrap
// every such run, so the members hold the state of one run only.
class TestModStampa : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colonna_data();
    void colonna();
    void numeroPagina_data();
    void numeroPagina();
    void fileStampaRigheEControlli_data();
    void fileStampaRigheEControlli();
    void nomeFileTemporaneo();
    void nomeFileTemporaneoCartellaMancante();
    void eliminabile_data();
    void eliminabile();

    void impaginazione_data();
    void impaginazione();
    void barraFinale_data();
    void barraFinale();
    void intestazioneRegistro();
    void adattaCarattere_data();
    void adattaCarattere();
    void sceltaAutomaticaUsaLaMisura();
    void carattereRifiutato_data();
    void carattereRifiutato();
    void erroreStampante();
    void fileMancante();
    void rigaStampante();

    void anteprimaUnSoloArgomento();
    void anteprimaNonAvviata();

private:
    // Writes the lines to a report file and prints it with the two page-header lines.
    void Stampa(StampanteRegistrata& s, const QStringList& righe, bool barra = false, bool bollato = false);
    // Every page's texts.
    static QList<QStringList> Pagine(const StampanteRegistrata& s);

    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<QTemporaryDir> tmp;
    QByteArray tmpPrima;
    // Kept apart from tmpPrima because qgetenv returns an empty array both for an unset variable
    // and for one set to nothing, and cleanup must tell the two apart.
    bool tmpImpostata = false;
    StampaReport report;
};

void TestModStampa::init()
{
    amb = std::make_unique<AmbienteTest>();
    // A report folder of our own, with blanks in its name.
    tmp = std::make_unique<QTemporaryDir>();
    QDir(tmp->path()).mkpath(QStringLiteral("cartella stampe"));
    tmpImpostata = qEnvironmentVariableIsSet("TMPDIR");
    tmpPrima = qgetenv("TMPDIR");
    // This must come before any call that asks for the print folder. On Unix, Qt takes its
    // temporary path from TMPDIR; encodeName turns the path into the bytes the file system uses.
    qputenv("TMPDIR", QFile::encodeName(tmp->filePath(QStringLiteral("cartella stampe"))));
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    // Switched off so that the 10-point font asked for stays in force and the 5 mm line height
    // behind the page arithmetic holds; sceltaAutomaticaUsaLaMisura turns it back on.
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
    report = StampaReport();
}

void TestModStampa::cleanup()
{
    if (!tmpImpostata)
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpPrima);
    tmp.reset();
    amb.reset();
}

// Columns count from 1, so text at column n has n - 1 characters before it. When the line already
// reaches or passes that place, the text is appended at its end and nothing is overwritten or cut.
void TestModStampa::colonna_data()
{
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("riga vuota") << "" << "AB" << 5 << "    AB";
    QTest::newRow("riga più lunga") << "123456" << "AB" << 3 << "123456AB";
    QTest::newRow("riga lunga quanto") << "1234" << "AB" << 5 << "1234AB";
    QTest::newRow("colonna 1") << "" << "X" << 1 << "X";
    QTest::newRow("colonna 0") << "abc" << "X" << 0 << "abcX";
    // "Cliente" has 7 characters and column 12 needs 11 before it, so four blanks are added and
    // the amount starts as the twelfth character.
    QTest::newRow("importo allineato") << "Cliente" << "1.234,50" << 12 << "Cliente    1.234,50";
}

void TestModStampa::colonna()
{
    QFETCH(QString, riga);
    QFETCH(QString, testo);
    QFETCH(int, colonna);
    QFETCH(QString, attesa);
    AccodaInColonna(riga, testo, colonna);
    QCOMPARE(riga, attesa);

    // The report file and the printer line compose the same way.
    FileStampa f;
    QString percorso;
    QVERIFY(NomeFileTemporaneo(QString(), PrefissoFileStampa(), 0, percorso));
    QVERIFY(f.ApriFileStampa(percorso));
    // The prefix is the expected line without the text, padding included. For the amount row that
    // is "Cliente" and four blanks, 11 characters, so the next call finds column 12 already
    // reached.
    f.Colonna(attesa.left(attesa.size() - testo.size()), 1);
    f.Colonna(testo, colonna);
    QCOMPARE(f.Riga(), attesa);
    f.ScriviRiga();
    QVERIFY(f.ChiudiFileStampa());
}

// The number is right-aligned in four places: 7 becomes three blanks and a 7, while 9999 fills
// them all and covers the blank after "Pag.". Five digits do not fit, so four asterisks appear
// instead of a cut number.
void TestModStampa::numeroPagina_data()
{
    QTest::addColumn<QString>("riga");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("pagina 7") << "TITOLO  Pag. @@@" << 7 << "TITOLO  Pag.   7";
    QTest::newRow("pagina 9999") << "TITOLO  Pag. @@@" << 9999 << "TITOLO  Pag.9999";
    QTest::newRow("pagina 12345") << "TITOLO  Pag. @@@" << 12345 << "TITOLO  Pag.****";
    QTest::newRow("solo il primo") << "Pag. @@@ Pag. @@@" << 3 << "Pag.   3 Pag. @@@";
    QTest::newRow("maiuscole e minuscole contano") << "pag. @@@" << 3 << "pag. @@@";
    QTest::newRow("senza segnaposto") << "TITOLO" << 3 << "TITOLO";
}

void TestModStampa::numeroPagina()
{
    QFETCH(QString, riga);
    QFETCH(int, pagina);
    QFETCH(QString, attesa);
    const QString r = SostituisciNumeroPagina(riga, pagina);
    QCOMPARE(r, attesa);
    // Equal length is the rule that keeps everything to the right of the number in its column.
    QCOMPARE(r.size(), riga.size());
}

// Raw bytes are compared, so line ends, the encoding of the accented letter and control characters
// are fixed too. For the printer, the page break and the end of the body are lines holding \f and
// \v; for the screen both become empty lines, so the line count stays the same.
void TestModStampa::fileStampaRigheEControlli_data()
{
    QTest::addColumn<bool>("perVideo");
    QTest::addColumn<QByteArray>("atteso");
    QTest::newRow("stampante") << false << QByteArray("  Àrticolo 1\r\n\f\r\n\v\r\nTotale\r\n");
    QTest::newRow("video") << true << QByteArray("  Àrticolo 1\r\n\r\n\r\nTotale\r\n");
}

void TestModStampa::fileStampaRigheEControlli()
{
    QFETCH(bool, perVideo);
    QFETCH(QByteArray, atteso);
    QString percorso;
    QVERIFY(NomeFileTemporaneo(QString(), PrefissoFileStampa(), 0, percorso));
    {
        // A file left from before is replaced.
        QFile vecchio(percorso);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio contenuto che deve sparire\r\n");
    }
    FileStampa f(perVideo);
    // Text composed before the file is opened must not leak into it: ApriFileStampa clears the
    // line, as the check after it shows.
    f.Colonna(QStringLiteral("residuo"), 1);
    QVERIFY(f.ApriFileStampa(percorso));
    QVERIFY(f.Riga().isEmpty());
    f.Colonna(QStringLiteral("Àrticolo 1"), 3);
    f.ScriviRiga();
    f.ScriviSaltoPagina();
    f.ScriviFineCorpo();
    f.Colonna(QStringLiteral("Totale"), 1);
    f.ScriviRiga();
    QVERIFY(f.ChiudiFileStampa());
    QFile letto(percorso);
    QVERIFY(letto.open(QIODevice::ReadOnly));
    QCOMPARE(letto.readAll(), atteso);

    FileStampa nonAperto;
    QVERIFY(!nonAperto.ApriFileStampa(tmp->filePath(QStringLiteral("manca/KZ_x.tmp"))));
    QVERIFY(!nonAperto.ChiudiFileStampa());
}

void TestModStampa::nomeFileTemporaneo()
{
    // With number 0 the function creates the file as well as naming it. That reserves the name, so
    // the second call cannot come back with the first one.
    QString a, b;
    QVERIFY(NomeFileTemporaneo(QString(), QStringLiteral("KZ_"), 0, a));
    QVERIFY(NomeFileTemporaneo(QString(), QStringLiteral("KZ_"), 0, b));
    QVERIFY(a != b);
    for (const QString& p : {a, b}) {
        const QFileInfo i(p);
        QVERIFY(i.isFile());
        QCOMPARE(i.size(), qint64(0));
        QVERIFY(i.fileName().startsWith(QStringLiteral("KZ_")));
        // Canonical paths on both sides, because the temporary folder may be reached through a
        // symbolic link and the same place would then be spelled in two ways.
        QCOMPARE(QDir(i.absolutePath()).canonicalPath(), QDir(CartellaStampe()).canonicalPath());
        // Six random characters: the name cannot be guessed beforehand.
        QVERIFY(i.fileName().size() >= 9);
        QVERIFY(!(i.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
    }
    QString altrove;
    QVERIFY(NomeFileTemporaneo(tmp->path(), QStringLiteral("KZ_"), 0, altrove));
    QCOMPARE(QFileInfo(altrove).absolutePath(), tmp->path());

    QString numerato;
    // A number other than 0 gives a fixed name instead: the first three characters of the prefix,
    // the number in upper-case hexadecimal and .TMP. KZ_XYZ with 0x1A2 becomes KZ_1A2.TMP, and no
    // file is created.
    QVERIFY(NomeFileTemporaneo(tmp->path(), QStringLiteral("KZ_XYZ"), 0x1A2, numerato));
    QCOMPARE(QFileInfo(numerato).fileName(), QStringLiteral("KZ_1A2.TMP"));
    QVERIFY(!QFileInfo::exists(numerato));
}

void TestModStampa::nomeFileTemporaneoCartellaMancante()
{
    QString p = QStringLiteral("invariato");
    QVERIFY(!NomeFileTemporaneo(tmp->filePath(QStringLiteral("non esiste")), QStringLiteral("KZ_"), 0, p));
    QCOMPARE(p, QStringLiteral("invariato"));
}

// The caso strings are keys that eliminabile turns into a file layout. A path qualifies when, once
// resolved, it is a regular file directly in the print folder whose name starts with upper-case
// KZ_; the refused rows each break one of these conditions.
void TestModStampa::eliminabile_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("eliminato");
    QTest::newRow("file di stampa") << "stampa" << true;
    QTest::newRow("percorso con ..") << "punti" << true;
    QTest::newRow("nome senza KZ_") << "nome" << false;
    QTest::newRow("kz_ minuscolo") << "minuscolo" << false;
    QTest::newRow("in una sottocartella") << "sottocartella" << false;
    QTest::newRow("fuori dalla cartella") << "fuori" << false;
    QTest::newRow("collegamento a un altro file") << "collegamento" << false;
    QTest::newRow("cartella KZ_") << "cartella" << false;
    QTest::newRow("inesistente") << "inesistente" << false;
    QTest::newRow("vuoto") << "vuoto" << false;
}

void TestModStampa::eliminabile()
{
    QFETCH(QString, caso);
    QFETCH(bool, eliminato);
    const QDir stampe(CartellaStampe());
    auto crea = [](const QString& p) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // Lies outside the print folder and is the target in the link case, so the last check proves
    // that no deletion followed the link.
    const QString altro = tmp->filePath(QStringLiteral("prezioso.txt"));
    crea(altro);
    QString percorso;
    QString controllo;  // the file that must be gone (or stay)
    if (caso == QLatin1String("stampa")) {
        QVERIFY(NomeFileTemporaneo(QString(), PrefissoFileStampa(), 0, percorso));
    } else if (caso == QLatin1String("punti")) {
        stampe.mkdir(QStringLiteral("sotto"));
        crea(stampe.filePath(QStringLiteral("KZ_punti.tmp")));
        controllo = stampe.filePath(QStringLiteral("KZ_punti.tmp"));
        percorso = stampe.filePath(QStringLiteral("sotto/../KZ_punti.tmp"));
    } else if (caso == QLatin1String("nome")) {
        percorso = stampe.filePath(QStringLiteral("AB_123.tmp"));
        crea(percorso);
    } else if (caso == QLatin1String("minuscolo")) {
        percorso = stampe.filePath(QStringLiteral("kz_123.tmp"));
        crea(percorso);
    } else if (caso == QLatin1String("sottocartella")) {
        stampe.mkdir(QStringLiteral("sotto"));
        percorso = stampe.filePath(QStringLiteral("sotto/KZ_123.tmp"));
        crea(percorso);
    } else if (caso == QLatin1String("fuori")) {
        percorso = tmp->filePath(QStringLiteral("KZ_fuori.tmp"));
        crea(percorso);
    } else if (caso == QLatin1String("collegamento")) {
        percorso = stampe.filePath(QStringLiteral("KZ_link.tmp"));
        QVERIFY(QFile::link(altro, percorso));
    } else if (caso == QLatin1String("cartella")) {
        percorso = stampe.filePath(QStringLiteral("KZ_cartella"));
        stampe.mkdir(QStringLiteral("KZ_cartella"));
    } else if (caso == QLatin1String("inesistente")) {
        percorso = stampe.filePath(QStringLiteral("KZ_manca.tmp"));
    }
    if (controllo.isEmpty())
        controllo = percorso;
    // Taken before the deletion, because afterwards a missing file could mean either success or
    // that it was never there.
    const bool esisteva = !controllo.isEmpty() && QFileInfo(controllo).exists();
    QCOMPARE(FileStampaEliminabile(percorso), eliminato);
    QCOMPARE(EliminaFileStampa(percorso), eliminato);
    // exists() follows a link to its target, so isSymLink() is needed to notice a link that is
    // still there but points nowhere.
    if (esisteva)
        QCOMPARE(QFileInfo(controllo).exists() || QFileInfo(controllo).isSymLink(), !eliminato);
    QVERIFY(QFileInfo(altro).isFile());
}

void TestModStampa::Stampa(StampanteRegistrata& s, const QStringList& righe, bool barra, bool bollato)
{
    QString percorso;
    QVERIFY(NomeFileTemporaneo(QString(), PrefissoFileStampa(), 0, percorso));
    FileStampa f;
    QVERIFY(f.ApriFileStampa(percorso));
    for (const QString& r : righe) {
        f.Colonna(r, 1);
        f.ScriviRiga();
    }
    QVERIFY(f.ChiudiFileStampa());
    // Drops the header lines of an earlier call, because a test may print twice with the same
    // report. The register heading set beforehand survives this, which intestazioneRegistro relies
    // on.
    report.AzzeraIntestazione();
    report.AggiungiIntestazione(Titolo);
    report.AggiungiIntestazione(Trattini);
    Esiti avvisi;
    QVERIFY(report.StampaFile(Contesto::Corrente(), s, percorso, Courier10, Sinistro, Superiore, barra, bollato, avvisi));
    QVERIFY(s.finito);
    QVERIFY(avvisi.Elenco().isEmpty());
}

QList<QStringList> TestModStampa::Pagine(const StampanteRegistrata& s)
{
    QList<QStringList> p;
    for (int i = 1; i <= s.Pagine(); ++i)
        p << s.Testi(i);
    return p;
}

void TestModStampa::impaginazione_data()
{
    // 11 body lines fill a page: headers at 10 and 15 mm, lines from 20 to 70 mm.
    const QString ff(SaltoPagina);
    const QString fine(FineCorpo);
    const QStringList testa{Titolato(1), Trattini};
    auto pagina = [](int n, const QStringList& corpo) { return QStringList{Titolato(n), Trattini} + corpo; };
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QList<QStringList>>("pagine");

    QTest::newRow("una pagina piena") << Righe("r", 11) << QList<QStringList>{pagina(1, Righe("r", 11))};
    // (70 - 20) / 5 + 1 gives 11 body lines, so r12 is the first to need a new page, where the
    // headers are printed again.
    QTest::newRow("una riga oltre") << Righe("r", 12)
                                    << QList<QStringList>{pagina(1, Righe("r", 11)), pagina(2, {"r12"})};
    QTest::newRow("salto pagina a metà")
        << (Righe("a", 3) << ff << "b1")
        << QList<QStringList>{pagina(1, Righe("a", 3)), pagina(2, {"b1"})};
    // The eleventh line has just filled the page; the break that follows must not add a page with
    // headers only.
    QTest::newRow("salto pagina dopo una pagina piena")
        << (Righe("r", 11) << ff << "b1")
        << QList<QStringList>{pagina(1, Righe("r", 11)), pagina(2, {"b1"})};
    // A break with nothing printed since the last one has no effect, so these three breaks give
    // two pages and not four.
    QTest::newRow("salto pagina all'inizio e doppio")
        << (QStringList{ff, "a1", ff, ff, "b1"})
        << QList<QStringList>{pagina(1, {"a1"}), pagina(2, {"b1"})};
    QTest::newRow("coda") << (Righe("r", 3) << fine << "TOTALE" << "fine")
                          << QList<QStringList>{pagina(1, Righe("r", 3)), QStringList{"TOTALE", "fine"}};
    // The end of the body opens a tail page only when a tail line follows.
    QTest::newRow("fine corpo ultima riga") << (Righe("r", 3) << fine)
                                            << QList<QStringList>{pagina(1, Righe("r", 3))};
    QTest::newRow("fine corpo dopo una pagina piena") << (Righe("r", 11) << fine << "TOTALE")
                                                      << QList<QStringList>{pagina(1, Righe("r", 11)), QStringList{"TOTALE"}};
    // A tail page holds 13 lines (10 to 70 mm); a longer tail goes on, it is not lost.
    QTest::newRow("coda più lunga di una pagina")
        << (Righe("r", 2) << fine << Righe("t", 30))
        << QList<QStringList>{pagina(1, Righe("r", 2)), Righe("t", 13), Righe("t", 26).mid(13), Righe("t", 30).mid(26)};
    QTest::newRow("file vuoto") << QStringList() << QList<QStringList>{testa};
}

void TestModStampa::impaginazione()
{
    QFETCH(QStringList, righe);
    QFETCH(QList<QStringList>, pagine);
    StampanteRegistrata s(Larghezza, Altezza);
    Stampa(s, righe);
    QCOMPARE(Pagine(s), pagine);
    // Every line at the left margin; body and tail lines one line height apart from the top
    // margin (headers first on body pages); none below the page limit plus one line.
    for (const auto& o : s.operazioni) {
        if (o.tipo != StampanteRegistrata::Tipo::Testo)
            continue;
        QCOMPARE(o.x, double(Sinistro));
        QVERIFY2(o.y >= Superiore && o.y <= Altezza - 30, qPrintable(o.testo));
    }
}

// The rule is as long as the header lines. Each diagonal step goes one line down and one character
// to the right, and six of them fit below three body lines.
void TestModStampa::barraFinale_data()
{
    QTest::addColumn<bool>("barra");
    QTest::addColumn<QStringList>("dopo");
    // After three lines the body ends at 35 mm: the rule, then the diagonal down to 70 mm.
    QTest::newRow("con barra") << true
                               << QStringList{QString(Titolo.size(), QLatin1Char('-')), " ---", "  ---", "   ---", "    ---", "     ---", "      ---"};
    QTest::newRow("senza barra") << false << QStringList();
}

void TestModStampa::barraFinale()
{
    QFETCH(bool, barra);
    QFETCH(QStringList, dopo);
    StampanteRegistrata s(Larghezza, Altezza);
    Stampa(s, Righe("r", 3) << QString(FineCorpo) << "TOTALE", barra);
    QCOMPARE(s.Pagine(), 2);
    // Two headers and three body lines come first, hence the five texts skipped; what remains is
    // the closing bar, or nothing.
    QCOMPARE(s.Testi(1).mid(5), dopo);
    QCOMPARE(s.Testi(2), QStringList{"TOTALE"});
}

// The register heading has its own page counter, starting here at 7, while the title counts from
// 1. The first sheet thus shows 2026/0007 above title page 1, and the tail page, which has no
// title, still takes the third number, 2026/0009.
void TestModStampa::intestazioneRegistro()
{
    report.IntestazioneRegistro = {QStringLiteral("ROSSI SRL"), QStringLiteral("01234567890"), QStringLiteral("VIA ROMA 1"),
                                   QStringLiteral("LIBRO GIORNALE"), 0, QStringLiteral("2026"), 7};
    StampanteRegistrata s(Larghezza, Altezza);
    // Register lines at 0, 5 and 10 mm; the page headers follow at the top margin.
    Stampa(s, Righe("r", 12) << QString(FineCorpo) << "TOTALE", true, true);
    QCOMPARE(s.Pagine(), 3);
    for (int p = 1; p <= 3; ++p) {
        const QStringList t = s.Testi(p);
        QVERIFY(t.size() >= 4);
        QCOMPARE(t.at(0), QStringLiteral("ROSSI SRL").leftJustified(89) + QStringLiteral("Pag. 2026/000") + QString::number(6 + p));
        QCOMPARE(t.at(1), QStringLiteral("VIA ROMA 1").leftJustified(49) + QStringLiteral("Partita I.V.A. 01234567890"));
        QCOMPARE(t.at(2), QStringLiteral("LIBRO GIORNALE"));
    }
    QCOMPARE(s.Testi(1).at(3), Titolato(1));
    QCOMPARE(s.Testi(2).at(3), Titolato(2));
    QCOMPARE(s.Testi(3).mid(3), QStringList{"TOTALE"});  // the tail: register lines, no page headers
    // The counter moves on once per printed page: 7 plus three pages leaves 10, the next number to
    // use, in the report object.
    QCOMPARE(report.IntestazioneRegistro.Pagina, qint16(10));
    for (const auto& o : s.operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Testo && o.testo.startsWith(QStringLiteral("ROSSI")))
            QCOMPARE(o.y, 0.0);
}

// At 10 points 92 characters take 184 mm and pass, while 93 take 186 and do not, so the size drops
// to 9. There 102 take 183.6 mm and 103 take 185.4. At 8 points 115 take 184 mm and 116 take
// 185.6, which leads to 7.
void TestModStampa::adattaCarattere_data()
{
    // 200 mm wide, left margin 10: a rule fits when narrower than 185 mm (0.2 mm per point).
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<int>("punti");
    QTest::newRow("92 a 10 punti") << 92 << 10;
    QTest::newRow("93 a 9 punti") << 93 << 9;
    QTest::newRow("102 a 9 punti") << 102 << 9;
    QTest::newRow("103 a 8 punti") << 103 << 8;
    QTest::newRow("115 a 8 punti") << 115 << 8;
    QTest::newRow("116 a 7 punti") << 116 << 7;
    QTest::newRow("nessuna riga") << 0 << 10;
}

void TestModStampa::adattaCarattere()
{
    QFETCH(int, lunghezza);
    QFETCH(int, punti);
    StampanteRegistrata s(200, 287);
    QCOMPARE(AdattaCarattere(s, 10, lunghezza), punti);
}

void TestModStampa::sceltaAutomaticaUsaLaMisura()
{
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = true;
    StampanteRegistrata s(100, Altezza);  // 38 characters need 76 mm: 10 points leave 87 mm
    Stampa(s, Righe("r", 2));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(s.CarattereCorrente(), (Stampante::Carattere{QStringLiteral("Courier New"), 10, false, false}));
    StampanteRegistrata stretta(70, Altezza);  // 57 mm left: 7 points (53.2 mm) is the last resort
    Stampa(stretta, Righe("r", 2));
    // At 8 points the 38 characters would need 60.8 mm, more than the 57 left, so the size goes
    // down to 7.
    QCOMPARE(stretta.CarattereCorrente().Punti, 7.0);
    QCOMPARE(stretta.Testi(1).size(), 4);
}

void TestModStampa::carattereRifiutato_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("nome vuoto") << "  " << "Non è stato selezionato un tipo di carattere";
    QTest::newRow("rifiutato") << "Arial" << "Impossibile assegnare alla stampante";
}

void TestModStampa::carattereRifiutato()
{
    QFETCH(QString, nome);
    QFETCH(QString, messaggio);
    StampanteRegistrata s(Larghezza, Altezza);
    s.CaratteriRifiutati << QStringLiteral("Arial");
    QString percorso;
    QVERIFY(NomeFileTemporaneo(QString(), PrefissoFileStampa(), 0, percorso));
    report.AggiungiIntestazione(Titolo);
    Esiti avvisi;
    QVERIFY(!report.StampaFile(Contesto::Corrente(), s, percorso, {nome, 10, false}, Sinistro, Superiore, false, false, avvisi));
    // Given back as a refusal, for the window to show; nothing shown here.
    QCOMPARE(avvisi.Elenco().size(), 1);
    QCOMPARE(avvisi.Elenco().at(0).tipo, Esito::Tipo::Rifiuto);
    QVERIFY(avvisi.Messaggi().at(0).startsWith(messaggio));
    QVERIFY(avvisi.Messaggi().at(0).endsWith(QStringLiteral("\"Opzioni/Tipi di carattere per stampe\"")));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QVERIFY(s.Testi(1).isEmpty());
    QVERIFY(QFileInfo::exists(percorso));  // left to the caller
}

void TestModStampa::erroreStampante()
{
    StampanteRegistrata s(Larghezza, Altezza);
    // A page of this height holds at most 13 lines, so the 30 lines written below are sure to
    // reach page 2, where the recorder fails.
    s.ErroreAPagina = 2;
    QString percorso;
    QVERIFY(NomeFileTemporaneo(QString(), PrefissoFileStampa(), 0, percorso));
    FileStampa f;
    QVERIFY(f.ApriFileStampa(percorso));
    for (int i = 0; i < 30; ++i) {
        f.Colonna(QStringLiteral("riga"), 1);
        f.ScriviRiga();
    }
    QVERIFY(f.ChiudiFileStampa());
    Esiti avvisi;
    QVERIFY(!report.StampaFile(Contesto::Corrente(), s, percorso, Courier10, Sinistro, Superiore, false, false, avvisi));
    QCOMPARE(avvisi.Messaggi(), QStringList{"Impossibile stampare"});
    QCOMPARE(avvisi.Elenco().at(0).tipo, Esito::Tipo::Rifiuto);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QVERIFY(s.annullato);
    QVERIFY(!s.finito);
    // This succeeds only if StampaFile left the file in place, so removing it is the caller's task
    // after a failure too.
    QVERIFY(EliminaFileStampa(percorso));
}

void TestModStampa::fileMancante()
{
    StampanteRegistrata s(Larghezza, Altezza);
    const QString percorso = tmp->filePath(QStringLiteral("cartella stampe/KZ_mancante.tmp"));
    Esiti avvisi;
    // Font and printer trouble comes back as false with a refusal in avvisi; a missing file is
    // reported by an exception instead. QFAIL is reached only when nothing was thrown.
    try {
        report.StampaFile(Contesto::Corrente(), s, percorso, Courier10, Sinistro, Superiore, false, false, avvisi);
        QFAIL("a file that cannot be read must end the print");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), 53);
        QCOMPARE(e.descrizione(), QStringLiteral("File non trovato: ") + percorso);
    }
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QVERIFY(s.Testi(1).isEmpty());
}

// ColonnaRiga only composes text, so the y position can still be set after the first columns.
// StampaRiga then prints the line, empties it and moves down one line height, here from 30 to 35
// mm.
void TestModStampa::rigaStampante()
{
    StampanteRegistrata s;
    RigaStampante r(s);
    r.IniziaRiga(12);
    r.ColonnaRiga(QStringLiteral("Codice"), 1);
    r.ColonnaRiga(QStringLiteral("Descrizione"), 10);
    s.ImpostaY(30);
    r.StampaRiga();
    r.ColonnaRiga(QStringLiteral("X"), 3);
    r.StampaRiga();
    QCOMPARE(s.Testi(1), (QStringList{"Codice   Descrizione", "  X"}));
    QCOMPARE(s.operazioni.last().x, 12.0);  // the x position stays
    QCOMPARE(s.operazioni.last().y, 35.0);
}

// The launcher is replaced by one that records the call. ImpostaAvvioProgramma returns the former
// launcher, which has to be put back because the lambda refers to locals of this function.
void TestModStampa::anteprimaUnSoloArgomento()
{
    QString programma;
    QStringList argomenti;
    const AvvioProgramma prima = ImpostaAvvioProgramma([&](const QString& p, const QStringList& a) {
        programma = p;
        argomenti = a;
        return true;
    });
    QString percorso;
    QVERIFY(NomeFileTemporaneo(QString(), PrefissoFileStampa(), 0, percorso));
    QVERIFY(percorso.contains(QLatin1Char(' ')));
    Esiti avvisi;
    QVERIFY(AvviaAnteprima(percorso, avvisi));
    ImpostaAvvioProgramma(prima);
    QVERIFY(avvisi.Elenco().isEmpty());
    QCOMPARE(QFileInfo(programma).fileName(), QStringLiteral("Prevaro"));
    QCOMPARE(argomenti, QStringList{percorso});
    QVERIFY(QFileInfo::exists(percorso));  // the viewer owns it now
    QFile::remove(percorso);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// A launcher returning false stands for a program that did not start. No viewer takes over the
// file then, so AvviaAnteprima deletes it itself and adds a refusal that quotes the command,
// ending with the path.
void TestModStampa::anteprimaNonAvviata()
{
    const AvvioProgramma prima = ImpostaAvvioProgramma([](const QString&, const QStringList&) { return false; });
    QString percorso;
    QVERIFY(NomeFileTemporaneo(QString(), PrefissoFileStampa(), 0, percorso));
    Esiti avvisi;
    QVERIFY(!AvviaAnteprima(percorso, avvisi));
    ImpostaAvvioProgramma(prima);
    QCOMPARE(avvisi.Elenco().size(), 1);
    QCOMPARE(avvisi.Elenco().at(0).tipo, Esito::Tipo::Rifiuto);
    QVERIFY(avvisi.Messaggi().at(0).startsWith(QStringLiteral("Si è verificato un errore tentando di eseguire il seguente comando:")));
    QVERIFY(avvisi.Messaggi().at(0).endsWith(percorso));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QVERIFY(!QFileInfo::exists(percorso));
}

// Creates a main function with a QCoreApplication, so no display is needed. The .moc include below
// is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestModStampa)
#include "tst_modStampa.moc"
