// Every work window keeps its place and size, is enlarged on wide screens and opens its help
// topic from "&?", with no code of its own.
#include <QtTest>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/ui/modFinestre.h"
#include "platform/Registro.h"

namespace {

constexpr int Twip = modFinestre::TwipPerPixel;

// A work window as any window of the program: a name, a design size, a help button.
class Finestra : public QDialog {
public:
    explicit Finestra(const QString& nome = QStringLiteral("frmProva"), QSize dimensione = QSize(300, 200))
    {
        setObjectName(nome);
        cmdAiuto = new QPushButton(QStringLiteral("&?"), this);
        griglia = new QTableWidget(2, 2, this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(griglia);
        l->addWidget(cmdAiuto);
        resize(dimensione);
    }
    QPushButton* cmdAiuto;
    QTableWidget* griglia;
};

void Scrivi(const QString& sezione, int top, int left, int width = -1, int height = -1)
{
    Registro::Scrivi(sezione, QStringLiteral("Top"), QString::number(top * Twip));
    Registro::Scrivi(sezione, QStringLiteral("Left"), QString::number(left * Twip));
    if (width >= 0) {
        Registro::Scrivi(sezione, QStringLiteral("Width"), QString::number(width * Twip));
        Registro::Scrivi(sezione, QStringLiteral("Height"), QString::number(height * Twip));
    }
}

int Letto(const QString& sezione, const char* chiave)
{
    const int twip = Registro::Leggi(sezione, QLatin1String(chiave), QStringLiteral("-1")).toInt();
    return twip < 0 ? -1 : twip / Twip;
}

QSize Schermo() { return QGuiApplication::primaryScreen()->geometry().size(); }

}  // namespace

class TestModFinestre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init() { amb = std::make_unique<AmbienteTest>(); }
    void cleanup()
    {
        modFinestre::ImpostaEspansione(false);
        amb.reset();
    }
    void salvataggioERipristino();
    void posizioniFuoriSchermo_data();
    void posizioniFuoriSchermo();
    void ridottaSottoDisegno();
    void dimensioneFissaNonSalvata();
    void soloFinestreDiLavoro();
    void espansione_data();
    void espansione();
    void espandi();
    void caricataUnaVolta();
    void guida();
    void profilo();

private:
    std::unique_ptr<AmbienteTest> amb;
};

void TestModFinestre::salvataggioERipristino()
{
    {
        Finestra f;
        modFinestre::ImpostaRidimensionabile(&f);
        f.show();
        f.move(40, 50);
        f.resize(320, 240);
        f.hide();
    }
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Top"), 50);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Left"), 40);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Width"), 320);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Height"), 240);
    Finestra g;
    modFinestre::ImpostaRidimensionabile(&g);
    g.show();
    QCOMPARE(g.pos(), QPoint(40, 50));
    QCOMPARE(g.size(), QSize(320, 240));
    QCOMPARE(g.property("STD_WIDTH").toInt(), 300 * Twip);
    QCOMPARE(Letto(QStringLiteral("frmAltra"), "Top"), -1);
}

void TestModFinestre::posizioniFuoriSchermo_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const QSize s = Schermo();
    QTest::newRow("top negativo") << -5 << 10 << 300 << 200;
    QTest::newRow("left negativo") << 10 << -5 << 300 << 200;
    QTest::newRow("oltre il fondo") << s.height() - 150 << 10 << 300 << 200;
    QTest::newRow("oltre il lato destro") << 10 << s.width() - 250 << 300 << 200;
    QTest::newRow("dimensione salvata troppo larga") << 10 << 10 << s.width() << 200;
}

// A stored place that would leave part of the window off the screen is ignored.
void TestModFinestre::posizioniFuoriSchermo()
{
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(int, height);
    Finestra progetto;
    progetto.show();
    const QPoint predefinita = progetto.pos();
    progetto.hide();
    Registro::Elimina(QStringLiteral("frmProva"), QStringLiteral("Top"));
    Scrivi(QStringLiteral("frmProva"), top, left, width, height);
    Finestra f;
    modFinestre::ImpostaRidimensionabile(&f);
    f.show();
    QCOMPARE(f.pos(), predefinita);
    QCOMPARE(f.size(), QSize(300, 200));
}

// A resizable window shrunk below its design size opens again at its design size.
void TestModFinestre::ridottaSottoDisegno()
{
    Scrivi(QStringLiteral("frmProva"), 10, 10, 120, 90);
    Finestra f;
    modFinestre::ImpostaRidimensionabile(&f);
    f.show();
    QCOMPARE(f.pos(), QPoint(10, 10));
    QCOMPARE(f.size(), QSize(300, 200));
}

// A window that is not resizable keeps its place only.
void TestModFinestre::dimensioneFissaNonSalvata()
{
    Scrivi(QStringLiteral("frmProva"), 10, 10, 350, 250);
    Finestra f;
    QVERIFY(!modFinestre::Ridimensionabile(&f));
    f.show();
    QCOMPARE(f.size(), QSize(300, 200));
    f.move(20, 30);
    f.hide();
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Top"), 30);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Width"), 350);  // left as it was
}

// Message boxes and other dialogs are left alone.
void TestModFinestre::soloFinestreDiLavoro()
{
    Finestra f(QStringLiteral("DialogoQualunque"));
    f.show();
    f.hide();
    QVERIFY(Registro::Chiavi(QStringLiteral("DialogoQualunque")).isEmpty());
    QVERIFY(!f.property("FinestraCaricata").toBool());
}

void TestModFinestre::espansione_data()
{
    QTest::addColumn<bool>("opzione");
    QTest::addColumn<bool>("attiva");
    // The offscreen screen is wider than 700 pixels.
    QTest::newRow("opzione attiva") << true << (Schermo().width() > 700);
    QTest::newRow("opzione spenta") << false << false;
}

void TestModFinestre::espansione()
{
    QFETCH(bool, opzione);
    QFETCH(bool, attiva);
    modFinestre::ImpostaEspansione(opzione);
    QCOMPARE(modFinestre::EspansioneAttiva(), attiva);
    Finestra f(QStringLiteral("frmProva"), QSize(400, 200));
    const qreal carattere = f.font().pointSizeF();
    const int colonna = f.griglia->horizontalHeader()->sectionSize(0);
    f.show();
    const qreal fattore = attiva ? 1.25 : 1.0;
    QCOMPARE(f.size(), QSize(qRound(400 * fattore), qRound(200 * fattore)));
    QCOMPARE(f.font().pointSizeF(), carattere * fattore);
    QCOMPARE(f.cmdAiuto->font().pointSizeF(), carattere * fattore);
    QCOMPARE(f.griglia->horizontalHeader()->sectionSize(0), qRound(colonna * fattore));
}

void TestModFinestre::espandi()
{
    QCOMPARE(modFinestre::Espandi(2190), 2190);
    modFinestre::ImpostaEspansione(true);
    if (!modFinestre::EspansioneAttiva())
        QSKIP("screen too narrow");
    QCOMPARE(modFinestre::Espandi(2190), 2738);  // 2737.5, halves to even
    QCOMPARE(modFinestre::Espandi(2), 2);  // 2.5
}

// A window that loads itself is not enlarged a second time when shown.
void TestModFinestre::caricataUnaVolta()
{
    modFinestre::ImpostaEspansione(true);
    if (!modFinestre::EspansioneAttiva())
        QSKIP("screen too narrow");
    Finestra f(QStringLiteral("frmProva"), QSize(400, 200));
    modFinestre::CaricaForm(&f, false);
    f.show();
    QCOMPARE(f.size(), QSize(500, 250));
}

void TestModFinestre::guida()
{
    Finestra f;
    modFinestre::ImpostaArgomentoGuida(&f, QStringLiteral("Prova.htm"));
    f.show();
    QTest::mouseClick(f.cmdAiuto, Qt::LeftButton);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY(amb->messaggi.Ultimo().startsWith(QLatin1String("Impossibile trovare la guida in linea")));
    QVERIFY(amb->messaggi.Ultimo().contains(QLatin1String("Guida/html/Prova.htm")));
    // The topic is read at the click: a window may change it.
    modFinestre::ImpostaArgomentoGuida(&f, QStringLiteral("Altro.htm"));
    QTest::mouseClick(f.cmdAiuto, Qt::LeftButton);
    QVERIFY(amb->messaggi.Ultimo().contains(QLatin1String("Altro.htm")));
    // Shown again: still one connection.
    f.hide();
    f.show();
    amb->messaggi.Pulisci();
    QTest::mouseClick(f.cmdAiuto, Qt::LeftButton);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);

    Finestra senza(QStringLiteral("frmSenzaGuida"));
    senza.show();
    amb->messaggi.Pulisci();
    QTest::mouseClick(senza.cmdAiuto, Qt::LeftButton);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// Positions are kept per profile.
void TestModFinestre::profilo()
{
    Registro::ImpostaApplicazione(QStringLiteral("Prova"));
    {
        Finestra f;
        f.show();
        f.move(30, 40);
        f.hide();
    }
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Left"), 30);
    Registro::ImpostaApplicazione(QString());
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Left"), -1);
}

QTEST_MAIN(TestModFinestre)
#include "tst_modFinestre.moc"
