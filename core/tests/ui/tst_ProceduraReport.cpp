/*
 * Drives ProceduraReport::Esegui with one small client list through its outcomes: preview,
 * printer, PDF, cancelled choice and refused print. In place of a real printer job most printer
 * tests get a Spia, which leaves its pages in the fixture's list when it is destroyed. TMPDIR
 * points to a private folder, so the tests can see whether the print file was deleted or handed to
 * the viewer. Options, job factory, printer choice and TMPDIR are shared by the whole process:
 * init() sets them before each test, and cleanup() puts back the factory and TMPDIR and resets the
 * printer choice.
 */
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/frmclsPrintDialog.h"
#include "core/Contesto.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "core/ui/ProceduraReport.h"
#include "platform/Stampante.h"
#include "platform/ui/StampanteCorrente.h"

using ProceduraReport::Uscita;

namespace {

// On paper the three marks become the page number, right aligned in the same width: "Pag. @@@" is
// printed as "Pag.   1".
const QStringList Intestazione = {
    QStringLiteral("ELENCO CLIENTI                          Pag. @@@"),
    QStringLiteral("------------------------------------------------")};

// Thirty clients, a page break before the last ten, and a closing total.
void Corpo(modStampa::FileStampa& f)
{
    // Client i owes i times 10, so the total is 10 x (1 + ... + 30) = 4650. The break comes before
    // client 21 and leaves 20 lines on the first page and 10 on the second. Amounts start at
    // column 40 whatever their length.
    for (int i = 1; i <= 30; ++i) {
        if (i == 21)
            f.ScriviSaltoPagina();
        f.Colonna(QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0')), 1);
        f.Colonna(QStringLiteral("%1,00").arg(i * 10), 40);
        f.ScriviRiga();
    }
    // Divides the list from its total: on the printer the total lands on a page of its own, in the
    // preview two blank lines come before it.
    f.ScriviFineCorpo();
    f.Colonna(QStringLiteral("TOTALE"), 1);
    f.Colonna(QStringLiteral("4650,00"), 40);
    f.ScriviRiga();
}

// A recording surface whose pages outlive the job.
class Spia : public StampanteRegistrata {
public:
    explicit Spia(QList<QStringList>& pagine) : StampanteRegistrata(200, 287), m_pagine(pagine) {}
    ~Spia() override
    {
        // Pages count from 1. The copy is made on destruction because the job belongs to the code
        // that prints, and the test cannot reach it once Esegui has returned.
        for (int p = 1; p <= Pagine(); ++p)
            m_pagine << Testi(p);
    }

private:
    QList<QStringList>& m_pagine;
};

}  // namespace

class TestProceduraReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void videoPassaIlFileAllAnteprima();
    void stampanteStampaEElimina();
    void sceltaStampanteAnnullata();
    void registroNumeraLePagine();
    void pdfRilettoConPdftotext();
    void pdfSenzaFileScelto();
    void rifiutiDellaStampaMostrati_data();
    void rifiutiDellaStampaMostrati();
    void anteprimaNonAvviataMostrata();

private:
    // Sees the print files because init() has pointed TMPDIR to this folder.
    QStringList FileStampe() const { return QDir(m_stampe).entryList({QStringLiteral("KZ_*")}, QDir::Files); }

    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<QTemporaryDir> tmp;
    QString m_stampe;
    // Kept beside the old value because an unset variable and an empty one both read back as
    // empty.
    bool tmpImpostata = false;
    QByteArray tmpPrima;
    QList<QStringList> pagine;
    ProceduraReport::FabbricaLavoro fabbricaPrima;
};

void TestProceduraReport::initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

void TestProceduraReport::init()
{
    amb = std::make_unique<AmbienteTest>();
    // Created before TMPDIR is changed, so it lies in the usual temporary folder and the print
    // folder lies inside it.
    tmp = std::make_unique<QTemporaryDir>();
    m_stampe = tmp->filePath(QStringLiteral("stampe"));
    QDir().mkpath(m_stampe);
    tmpImpostata = qEnvironmentVariableIsSet("TMPDIR");
    tmpPrima = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_stampe));
    // Starts each test from the defaults, so an option changed by one test does not reach the
    // next.
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
    pagine.clear();
    fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) { return std::make_unique<Spia>(pagine); });
    StampanteCorrente::Ripristina();
}

void TestProceduraReport::cleanup()
{
    ProceduraReport::ImpostaFabbricaLavoro(fabbricaPrima);
    StampanteCorrente::ImpostaSceltaFilePdf({});
    StampanteCorrente::ImpostaStampantiDiProva(std::nullopt);
    StampanteCorrente::Ripristina();
    // A variable that was not set is removed again rather than left empty.
    if (tmpImpostata)
        qputenv("TMPDIR", tmpPrima);
    else
        qunsetenv("TMPDIR");
    tmp.reset();
    amb.reset();
}

void TestProceduraReport::videoPassaIlFileAllAnteprima()
{
    QStringList argomenti;
    QByteArray contenuto;
    // Stands in for starting the viewer. The file is read inside the callback, as the viewer would
    // find it at launch.
    const auto prima = modStampa::ImpostaAvvioProgramma([&](const QString&, const QStringList& a) {
        argomenti = a;
        QFile f(a.value(0));
        if (f.open(QIODevice::ReadOnly))
            contenuto = f.readAll();
        return true;
    });
    QStringList video = Intestazione;
    // The preview is one continuous text, so its heading has blanks where the page number would
    // be.
    video[0].replace(modStampa::SegnapostoPagina(), QStringLiteral("        "));
    QVERIFY(ProceduraReport::Esegui(nullptr, Uscita::Video, video, Corpo));
    modStampa::ImpostaAvvioProgramma(prima);
    QCOMPARE(argomenti.size(), 1);
    QCOMPARE(FileStampe(), QStringList{QFileInfo(argomenti.first()).fileName()});  // the viewer owns it
    QFile::remove(argomenti.first());
    const QList<QByteArray> righe = contenuto.split('\n');
    // Splitting at the line feed leaves the carriage return at the end of each piece, so the lines
    // end with both.
    QCOMPARE(righe.at(0), video.at(0).toUtf8() + '\r');
    QCOMPARE(righe.at(2), QByteArray("CLIENTE 01                             10,00\r"));
    // The body asks for a page break before client 21, yet no control character for it may reach
    // the preview.
    QVERIFY(!contenuto.contains('\f'));
    QVERIFY(!contenuto.contains('\v'));
    QCOMPARE(righe.size(), 2 + 30 + 2 + 1 + 1);  // headers, clients, two blank lines, total, end
    QVERIFY(pagine.isEmpty());
}

void TestProceduraReport::stampanteStampaEElimina()
{
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
    QVERIFY(ProceduraReport::Esegui(nullptr, Uscita::Stampante, Intestazione, Corpo));
    // Two heading lines and 20 clients, then two and 10, then the total alone with no heading.
    QCOMPARE(pagine.size(), 3);
    QCOMPARE(pagine.at(0).at(0), QStringLiteral("ELENCO CLIENTI                          Pag.   1"));
    QCOMPARE(pagine.at(0).size(), 2 + 20);
    QCOMPARE(pagine.at(1).at(0), QStringLiteral("ELENCO CLIENTI                          Pag.   2"));
    QCOMPARE(pagine.at(1).last(), QStringLiteral("CLIENTE 30                             300,00"));
    QCOMPARE(pagine.at(2), QStringList{"TOTALE                                 4650,00"});
    QVERIFY(FileStampe().isEmpty());
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestProceduraReport::sceltaStampanteAnnullata()
{
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = true;
    // Closes the dialog without a choice, which has to count as a cancel: nothing is printed and
    // the print file is gone.
    GestoreFinestre<frmclsPrintDialog> g([](frmclsPrintDialog& f, const bool&) { f.close(); });
    QVERIFY(!ProceduraReport::Esegui(nullptr, Uscita::Stampante, Intestazione, Corpo));
    QCOMPARE(g.aperte, 1);
    QVERIFY(pagine.isEmpty());
    QVERIFY(FileStampe().isEmpty());
    QVERIFY(amb->messaggi.mostrati.isEmpty());  // stops without a word
}

void TestProceduraReport::registroNumeraLePagine()
{
    // The last value, 41, is the number of the first page to print. The structure is passed by
    // pointer and is updated by the printing, so it must outlive the call.
    modStampa::IntestazioneRegistroT registro{QStringLiteral("ROSSI SRL"), QStringLiteral("01234567890"), QStringLiteral("VIA ROMA 1"),
                                              QStringLiteral("LIBRO GIORNALE"), 30, QStringLiteral("2026"), 41};
    ProceduraReport::ParametriStampa p = ProceduraReport::Elenchi();
    p.margineSuperiore = OpzioniProgramma.Contabilita.MargineSuperioreBollati;
    p.barraFinale = true;
    p.intestazioneBollato = true;
    p.registro = &registro;
    QVERIFY(ProceduraReport::Esegui(nullptr, Uscita::Stampante, Intestazione, Corpo, p));
    QCOMPARE(pagine.size(), 3);
    // The pages end in 2026/0041, 2026/0042 and 2026/0043. Unlike in the plain list, the page with
    // the total is numbered too.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(pagine.at(i).at(0).endsWith(QStringLiteral("Pag. 2026/00%1").arg(41 + i)), qPrintable(pagine.at(i).at(0)));
    // Left at the next free number, 41 + 3, from which a later print can go on.
    QCOMPARE(registro.Pagina, qint16(44));
}

void TestProceduraReport::pdfRilettoConPdftotext()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (Debian poppler-utils, installed by scripts/dipendenze.sh) is needed");
    ProceduraReport::ImpostaFabbricaLavoro({});  // the real printer layer
    // An empty list means that no printer exists, and the job then goes to a PDF file. It is not
    // the same as the nullopt in cleanup(), which ends the override.
    StampanteCorrente::ImpostaStampantiDiProva(QStringList());  // no printer installed
    const QString pdf = tmp->filePath(QStringLiteral("elenco clienti.pdf"));
    QString titolo;
    StampanteCorrente::ImpostaSceltaFilePdf([&](const QString& t) {
        titolo = t;
        return pdf;
    });
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
    QVERIFY(ProceduraReport::Esegui(nullptr, Uscita::Stampante, Intestazione, Corpo, ProceduraReport::Elenchi(), QStringLiteral("Elenco clienti")));
    QCOMPARE(titolo, QStringLiteral("Elenco clienti"));
    QVERIFY(FileStampe().isEmpty());
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    QProcess p;
    // Courier at 8 points is 4.8 points wide: columns come back as the report placed them.
    p.start(pdftotext, {QStringLiteral("-fixed"), QStringLiteral("4.8"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so the empty piece after the last one is dropped.
    const QStringList fogli = testo.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(fogli.size(), 3);
    QVERIFY(fogli.at(0).contains(QStringLiteral("ELENCO CLIENTI                          Pag.   1")));
    QVERIFY(fogli.at(0).contains(QStringLiteral("CLIENTE 01                             10,00")));
    QVERIFY(fogli.at(0).contains(QStringLiteral("CLIENTE 20")));
    QVERIFY(!fogli.at(0).contains(QStringLiteral("CLIENTE 21")));
    QVERIFY(fogli.at(1).contains(QStringLiteral("Pag.   2")));
    QVERIFY(fogli.at(1).contains(QStringLiteral("CLIENTE 30                             300,00")));
    QVERIFY(fogli.at(2).contains(QStringLiteral("TOTALE                                 4650,00")));
    QVERIFY(!fogli.at(2).contains(QStringLiteral("ELENCO CLIENTI")));
    // Body and tail at the same left margin.
    auto rientro = [](const QString& foglio, const QString& inizio) {
        // Returns the column where the text begins in the untrimmed line, or -1 when no line
        // starts with it. The check for more than 0 therefore proves both that the line is there
        // and that it has a margin.
        for (const QString& r : foglio.split(QLatin1Char('\n')))
            if (r.trimmed().startsWith(inizio))
                return int(r.indexOf(inizio));
        return -1;
    };
    QVERIFY(rientro(fogli.at(0), QStringLiteral("CLIENTE 01")) > 0);
    QCOMPARE(rientro(fogli.at(2), QStringLiteral("TOTALE")), rientro(fogli.at(0), QStringLiteral("CLIENTE 01")));
}

void TestProceduraReport::pdfSenzaFileScelto()
{
    ProceduraReport::ImpostaFabbricaLavoro({});
    StampanteCorrente::ImpostaStampantiDiProva(QStringList());
    // An empty name is a file choice given up: Esegui returns false, leaves no print file and
    // shows no message.
    StampanteCorrente::ImpostaSceltaFilePdf([](const QString&) { return QString(); });
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
    QVERIFY(!ProceduraReport::Esegui(nullptr, Uscita::Stampante, Intestazione, Corpo));
    QVERIFY(FileStampe().isEmpty());
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// What the printing refuses reaches the user as a message, once.
void TestProceduraReport::rifiutiDellaStampaMostrati_data()
{
    QTest::addColumn<QString>("carattere");
    QTest::addColumn<int>("erroreAPagina");
    QTest::addColumn<QString>("messaggio");
    // Two blanks count as no font at all. An error page of 0 means that the printer itself does
    // not fail.
    QTest::newRow("nessun carattere") << "  " << 0 << modStampa::AvvisoCarattereMancante();
    QTest::newRow("carattere rifiutato") << "Arial" << 0 << modStampa::AvvisoCarattereNonAssegnabile();
    QTest::newRow("errore della stampante") << "Courier New" << 2 << "Impossibile stampare";
}

void TestProceduraReport::rifiutiDellaStampaMostrati()
{
    QFETCH(QString, carattere);
    QFETCH(int, erroreAPagina);
    QFETCH(QString, messaggio);
    // Replaces the factory set by init() with one whose jobs refuse Arial and fail at the page
    // given by the row.
    ProceduraReport::ImpostaFabbricaLavoro([&](const QString&) {
        auto s = std::make_unique<Spia>(pagine);
        s->CaratteriRifiutati << QStringLiteral("Arial");
        s->ErroreAPagina = erroreAPagina;
        return s;
    });
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
    ProceduraReport::ParametriStampa p = ProceduraReport::Elenchi();
    p.carattere = {carattere, 8, false};
    QVERIFY(!ProceduraReport::Esegui(nullptr, Uscita::Stampante, Intestazione, Corpo, p));
    // The whole list is compared, so a second message for the same refusal would fail.
    QCOMPARE(amb->messaggi.Testi(), QStringList{messaggio});
    QCOMPARE(amb->messaggi.mostrati.at(0).tipo, Messaggi::Tipo::Messaggio);
    QVERIFY(FileStampe().isEmpty());
}

void TestProceduraReport::anteprimaNonAvviataMostrata()
{
    // Returning false plays a viewer that could not be started.
    const auto prima = modStampa::ImpostaAvvioProgramma([](const QString&, const QStringList&) { return false; });
    const bool avviata = ProceduraReport::Esegui(nullptr, Uscita::Video, Intestazione, Corpo);
    modStampa::ImpostaAvvioProgramma(prima);
    QVERIFY(!avviata);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    // Just the beginning is compared, since the text goes on with the command that was tried.
    QVERIFY(amb->messaggi.Ultimo().startsWith(QStringLiteral("Si è verificato un errore tentando di eseguire il seguente comando:")));
    // With no viewer to take it over, the print file must be deleted, unlike after a successful
    // start.
    QVERIFY(FileStampe().isEmpty());
}

QTEST_MAIN(TestProceduraReport)
#include "tst_ProceduraReport.moc"
