// The rows editor fetching readings from a barcode terminal on a scripted line.
#include <QtTest>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/ui/LetturaTerminale.h"
#include "documents/ui/ModelloRigheDocumento.h"

namespace {

// Runs the editor's terminal reading on a line held in memory instead of a serial port. init
// installs an opening function that notes the port asked for and returns this line, loaded with
// the test's replies, or null when apre is false; cleanup puts the former function back. A test
// writes the port file and sets the replies, then starts the reading with F12 or from the menu.
// Rows, messages and the bytes sent are compared afterwards.
class TerminaleProva : public seriale::Linea {
public:
    // Points to the test's own list, not owned: the bytes sent can still be read when the line is
    // gone.
    QList<QByteArray>* invii;
    QList<QByteArray> dati;
    explicit TerminaleProva(QList<QByteArray>* i, QList<QByteArray> d) : invii(i), dati(std::move(d)) {}
    // Does nothing on purpose: emptying dati here would throw away the scripted replies before
    // they are read.
    void SvuotaRicezione() override {}
    void Invia(const QByteArray& d) override { *invii << d; }
    // Hands out one scripted block per call, whatever the timeout, then empty arrays, which stand
    // for a silent terminal.
    QByteArray Ricevi(int) override { return dati.isEmpty() ? QByteArray() : dati.takeFirst(); }
    void Pausa(int) override {}
};

// QVERIFY returns from the function it stands in, so a failure here is recorded but does not by
// itself stop the calling test.
void File(const QString& nome, const QByteArray& testo)
{
    QFile f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

}  // namespace

class TestLetturaTerminale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup();
    void terminaleB_data();
    void terminaleB();
    void terminaleADalMenu();
    void portaNonAperta();

private:
    std::unique_ptr<AmbienteTest> amb;
    QList<QByteArray> invii;
    QList<QByteArray> dati;
    bool apre = true;
    int porta = 0;
    // The opening function in use before init, kept for cleanup.
    LetturaTerminale::Apertura prima;
};

void TestLetturaTerminale::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Righe"));
    QVERIFY(modDatabase::ApriDatabase());
    amb->contesto.Opzioni = modOpzioni::OpzioniPredefinite();
    amb->contesto.Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, Barcode, UM, PrezzoNetto, Note2Descr) "
                                             "VALUES ('VITE', 'Vite', '8001', 'PZ', 2, 0)"));
    // One test object serves all the slots, so what an earlier test sent or set must be cleared
    // here.
    invii.clear();
    apre = true;
    // The function captures this and copies dati only when the port is opened, so a test can set
    // its replies after init has run.
    prima = LetturaTerminale::ImpostaApertura([this](int p, const seriale::Impostazioni&) -> std::unique_ptr<seriale::Linea> {
        porta = p;
        if (!apre)
            return nullptr;
        return std::make_unique<TerminaleProva>(&invii, dati);
    });
}

void TestLetturaTerminale::cleanup()
{
    // The installed function refers to this object and must not stay in place after the test.
    LetturaTerminale::ImpostaApertura(prima);
    amb.reset();
}

void TestLetturaTerminale::terminaleB_data()
{
    QTest::addColumn<QList<QByteArray>>("risposte");
    QTest::addColumn<int>("righe");
    QTest::addColumn<QStringList>("messaggi");
    // Three readings, one of them without an article: the heading plus two rows makes 3.
    QTest::newRow("due letture") << QList<QByteArray>{"8001 2.5\r9999 1\r8001 1\r<ACK>\r"} << 3
                                 << QStringList{QStringLiteral("Articolo 9999 non registrato")};
    QTest::newRow("subito ACK") << QList<QByteArray>{"<ACK>\r"} << 1 << QStringList{};
    // A reading arrives but the closing <ACK> never does, so it is not kept: the 3 rows are the
    // heading and the two empty ones.
    QTest::newRow("silenzio") << QList<QByteArray>{"8001 1\r"} << 3
                              << QStringList{QStringLiteral("Nessuna risposta dal lettore di codici a barre")};
}

void TestLetturaTerminale::terminaleB()
{
    // F12 reaches terminal B even without TermSerM.txt; trailing empty rows go before the
    // readings are appended (a silent terminal leaves the rows as they were).
    QFETCH(QList<QByteArray>, risposte);
    QFETCH(int, righe);
    QFETCH(QStringList, messaggi);
    File(QStringLiteral("term_ser.txt"), "4\r\n");
    dati = risposte;
    RigaDocumento testo;
    testo.Descrizione = QStringLiteral("Intestazione");
    VociDocumento voci{testo, RigaDocumento(), RigaDocumento()};
    frmRigheDocumenti f(amb->contesto, ArgomentiRigheDocumenti(), voci);
    QTest::keyClick(&f, Qt::Key_F12);
    QCOMPARE(f.Righe().size(), righe);
    QCOMPARE(amb->messaggi.Testi(), messaggi);
    // The number written in term_ser.txt above is the port asked for.
    QCOMPARE(porta, 4);
    QCOMPARE(invii.first(), QByteArray("S\r\n"));
    // A silent terminal also ends with 3 rows, so the message is needed to pick out the case with
    // readings.
    if (righe == 3 && messaggi.size() == 1 && messaggi.first().startsWith(u"Articolo")) {
        QCOMPARE(f.Righe().at(1).Codice, QStringLiteral("VITE"));
        QCOMPARE(decimale::ToDouble(f.Righe().at(1).Quantita), 2.5);
        QCOMPARE(f.Modello().rowCount(), 4);  // the rows and the new-row line
    }
}

void TestLetturaTerminale::terminaleADalMenu()
{
    File(QStringLiteral("TermSerM.txt"), "1\r\n");
    dati = {"8001 3\r<ACK>\r"};
    VociDocumento voci;
    frmRigheDocumenti f(amb->contesto, ArgomentiRigheDocumenti(), voci);
    QVERIFY(f.cmdBarcode->isVisibleTo(&f));
    f.mnuBarcode->actions().at(1)->trigger();
    QCOMPARE(f.Righe().size(), 1);
    // The literals are split because a hexadecimal escape takes in all the hexadecimal digits
    // after it: "\x1B0" would not be ESC followed by the character 0.
    QCOMPARE(invii, (QList<QByteArray>{QByteArray("\x1B" "0\r"), QByteArray("\x1B" "1\r")}));
}

void TestLetturaTerminale::portaNonAperta()
{
    File(QStringLiteral("term_ser.txt"), "2\r\n");
    // Makes the opening return null, which the editor must report without adding rows.
    apre = false;
    VociDocumento voci;
    frmRigheDocumenti f(amb->contesto, ArgomentiRigheDocumenti(), voci);
    QTest::keyClick(&f, Qt::Key_F12);
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Impossibile aprire la porta di comunicazione: probabilmente è già aperta")});
    QVERIFY(f.Righe().isEmpty());
}

QTEST_MAIN(TestLetturaTerminale)
#include "tst_LetturaTerminale.moc"
