// Every work window keeps its place and size, is enlarged on wide screens and opens its help
// topic from "&?", with no code of its own.
#include <QtTest>

#include <QShortcut>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/ui/DimensioneFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/Registro.h"

#include <sys/stat.h>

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
    void fissaPerIlGestoreDelleFinestre();
    void soloFinestreDiLavoro();
    void chiusuraScriveUnaVolta_data();
    void chiusuraScriveUnaVolta();
    void chiusuraPrimaDellUscita();
    void espansione_data();
    void espansione();
    void espandi();
    void espansioneColonneAdattate_data();
    void espansioneColonneAdattate();
    void espansioneSoloSeEntra_data();
    void espansioneSoloSeEntra();
    void espansioneTroppoGrandeEvitata();
    void posizioneInTwip_data();
    void posizioneInTwip();
    void riapertaDoveLasciata();
    void tastiDeiPulsanti();
    void tabSegueLoSchermo();
    void selezioneAllIngressoConIlMouse();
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
        f.setGeometry(QRect(40, 50, 320, 240));
        f.hide();
    }
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Top"), 50);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Left"), 40);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Width"), 320);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Height"), 240);
    Finestra g;
    modFinestre::ImpostaRidimensionabile(&g);
    g.show();
    QCOMPARE(g.geometry().topLeft(), QPoint(40, 50));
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
    QCOMPARE(f.geometry().topLeft(), QPoint(10, 10));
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
    f.setGeometry(QRect(QPoint(20, 30), f.size()));
    f.hide();
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Top"), 30);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Width"), 350);  // left as it was
}

// A window the user may not resize tells the window manager so (it then draws no resize
// handle), yet grows when a part of it appears; its own code may still size it.
void TestModFinestre::fissaPerIlGestoreDelleFinestre()
{
    Finestra g;
    modFinestre::ImpostaRidimensionabile(&g);
    g.show();
    QVERIFY(g.minimumSize() != g.maximumSize());
    QVERIFY(!modFinestre::DimensioneFissa(&g));

    Finestra f;
    auto* parte = new QLabel(QStringLiteral("Parte mostrata a richiesta"), &f);
    parte->setMinimumHeight(400);
    parte->hide();
    f.layout()->addWidget(parte);
    f.show();
    QVERIFY(modFinestre::DimensioneFissa(&f));
    QCOMPARE(f.size(), QSize(300, 200));
    QCOMPARE(f.minimumSize(), f.size());
    QCOMPARE(f.maximumSize(), f.size());
    parte->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(f.height() >= 400);
    QCOMPARE(f.width(), 300);
    QCOMPARE(f.minimumSize(), f.size());
    QCOMPARE(f.maximumSize(), f.size());
    // Smaller again from the window's own code, never below what it shows.
    parte->hide();
    modFinestre::Ridimensiona(&f, QSize(320, 210));
    QCOMPARE(f.size(), QSize(320, 210));
    QCOMPARE(f.maximumSize(), f.size());
    modFinestre::Ridimensiona(&f, QSize(10, 10));
    QCOMPARE(f.size(), f.layout()->totalMinimumSize());
    QCOMPARE(f.minimumSize(), f.maximumSize());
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

void TestModFinestre::chiusuraScriveUnaVolta_data()
{
    QTest::addColumn<QPoint>("spostamento");
    QTest::addColumn<QSize>("crescita");
    QTest::addColumn<int>("riscritture");
    QTest::newRow("spostata") << QPoint(15, 7) << QSize(0, 0) << 1;
    QTest::newRow("allargata") << QPoint() << QSize(40, 30) << 1;
    QTest::newRow("spostata e allargata") << QPoint(3, 4) << QSize(10, 0) << 1;
    QTest::newRow("lasciata com'era") << QPoint() << QSize(0, 0) << 0;
}

// Closing a window writes nothing while it closes: its place and size reach the settings file
// in one rewrite once control is back in the event loop, and the file is left alone when the
// window stayed as it opened.
void TestModFinestre::chiusuraScriveUnaVolta()
{
    QFETCH(QPoint, spostamento);
    QFETCH(QSize, crescita);
    QFETCH(int, riscritture);
    {
        Finestra f;
        modFinestre::ImpostaRidimensionabile(&f);
        f.show();
        f.setGeometry(QRect(40, 50, 320, 240));
        f.hide();
    }
    QCoreApplication::processEvents();
    const auto inode = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(Registro::NomeFile()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t prima = inode();
    QVERIFY(prima != 0);
    const int scritte = Registro::Riscritture();
    Finestra f;
    modFinestre::ImpostaRidimensionabile(&f);
    f.show();
    QCOMPARE(f.geometry(), QRect(40, 50, 320, 240));
    f.setGeometry(QRect(f.geometry().topLeft() + spostamento, f.size() + crescita));
    f.hide();
    QCOMPARE(Registro::Riscritture() - scritte, 0);
    QCOMPARE(inode(), prima);
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Left"), 40 + spostamento.x());  // read back at once
    QCoreApplication::processEvents();
    QCOMPARE(Registro::Riscritture() - scritte, riscritture);
    QCOMPARE(inode() != prima, riscritture > 0);  // the store rewrites by renaming a new copy
    const QSettings file(Registro::NomeFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("frmProva/Left")).toInt() / Twip, 40 + spostamento.x());
    QCOMPARE(file.value(QStringLiteral("frmProva/Top")).toInt() / Twip, 50 + spostamento.y());
    QCOMPARE(file.value(QStringLiteral("frmProva/Width")).toInt() / Twip, 320 + crescita.width());
    QCOMPARE(file.value(QStringLiteral("frmProva/Height")).toInt() / Twip, 240 + crescita.height());
}

// A window closed just before the program ends keeps its place for the next run: the end of
// the event loop writes what was waiting.
void TestModFinestre::chiusuraPrimaDellUscita()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            Finestra f;
            f.show();
            f.setGeometry(QRect(QPoint(61, 73), f.size()));
            f.hide();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    QCoreApplication::exec();
    const QSettings file(Registro::NomeFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("frmProva/Left")).toInt() / Twip, 61);
    QCOMPARE(file.value(QStringLiteral("frmProva/Top")).toInt() / Twip, 73);
    Finestra g;
    g.show();
    QCOMPARE(g.geometry().topLeft(), QPoint(61, 73));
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

void TestModFinestre::espansioneColonneAdattate_data()
{
    QTest::addColumn<bool>("ultimaDistesa");
    QTest::addColumn<QHeaderView::ResizeMode>("modo");
    QTest::newRow("ultima distesa") << true << QHeaderView::Interactive;
    QTest::newRow("misurate sul contenuto") << false << QHeaderView::ResizeToContents;
    QTest::newRow("misurate, ultima distesa") << true << QHeaderView::ResizeToContents;
    QTest::newRow("distese") << false << QHeaderView::Stretch;
}

// Columns the grid sizes itself (to the width left, to their contents) are left to it on an
// enlarged window: an empty list shows no horizontal scroll bar.
void TestModFinestre::espansioneColonneAdattate()
{
    QFETCH(bool, ultimaDistesa);
    QFETCH(QHeaderView::ResizeMode, modo);
    modFinestre::ImpostaEspansione(true);
    if (!modFinestre::EspansioneAttiva())
        QSKIP("screen too narrow");
    Finestra f(QStringLiteral("frmProva"), QSize(400, 200));
    f.griglia->setRowCount(0);
    f.griglia->horizontalHeader()->setStretchLastSection(ultimaDistesa);
    f.griglia->horizontalHeader()->setSectionResizeMode(modo);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.size(), QSize(500, 250));
    QCOMPARE(f.griglia->horizontalScrollBar()->maximum(), 0);
    QVERIFY(f.griglia->horizontalHeader()->length() <= f.griglia->viewport()->width());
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

// Enlarged only when the enlarged window and its frame fit the available area.
void TestModFinestre::espansioneSoloSeEntra_data()
{
    QTest::addColumn<QSize>("progetto");
    QTest::addColumn<bool>("entra");
    // With a 24-pixel title bar and 1-pixel borders on a 1366x768 area.
    QTest::newRow("articolo 650 alto") << QSize(700, 650) << false;   // 812 high
    QTest::newRow("opzioni 600 alto") << QSize(640, 600) << false;    // 750 high, 774 with the title bar
    QTest::newRow("piccola") << QSize(500, 400) << true;              // 625x500
    QTest::newRow("al limite") << QSize(600, 594) << true;            // 742 + 25 = 767
    QTest::newRow("troppo larga") << QSize(1100, 300) << false;       // 1375 wide
}

void TestModFinestre::espansioneSoloSeEntra()
{
    QFETCH(QSize, progetto);
    QFETCH(bool, entra);
    modFinestre::ImpostaEspansione(true);
    if (!modFinestre::EspansioneAttiva())
        QSKIP("screen too narrow");
    QCOMPARE(modFinestre::EspansioneEntra(progetto, QMargins(1, 24, 1, 1), QSize(1366, 768)), entra);
}

// A window that would not fit enlarged keeps its design size and font.
void TestModFinestre::espansioneTroppoGrandeEvitata()
{
    modFinestre::ImpostaEspansione(true);
    if (!modFinestre::EspansioneAttiva())
        QSKIP("screen too narrow");
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize grande(area.width() * 9 / 10, area.height() * 9 / 10);
    Finestra f(QStringLiteral("frmProva"), grande);
    const qreal carattere = f.font().pointSizeF();
    f.show();
    QCOMPARE(f.size(), grande);
    QCOMPARE(f.font().pointSizeF(), carattere);
}

void TestModFinestre::posizioneInTwip_data()
{
    QTest::addColumn<QPoint>("posizione");
    QTest::addColumn<bool>("ripristinata");
    QTest::newRow("in alto a sinistra") << QPoint(0, 0) << true;
    QTest::newRow("in mezzo") << QPoint(301, 129) << true;
    QTest::newRow("in fondo") << QPoint(1366 - 400, 768 - 300) << true;
    QTest::newRow("oltre il fondo") << QPoint(100, 768 - 299) << false;
    QTest::newRow("oltre il lato destro") << QPoint(1366 - 399, 100) << false;
}

// The place saved is given back to the pixel, any number of times.
void TestModFinestre::posizioneInTwip()
{
    QFETCH(QPoint, posizione);
    QFETCH(bool, ripristinata);
    const QSize finestra(400, 300);
    const QRect schermo(0, 0, 1366, 768);
    QPoint p = posizione;
    for (int volta = 0; volta < 4; ++volta) {
        const auto r = modFinestre::PosizioneDaTwip(modFinestre::PosizioneInTwip(p), finestra, schermo);
        QCOMPARE(r.has_value(), ripristinata);
        if (!r)
            return;
        QCOMPARE(*r, posizione);
        p = *r;
    }
}

// Moved, closed and opened four times: where it was left.
void TestModFinestre::riapertaDoveLasciata()
{
    {
        Finestra f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.setGeometry(QRect(QPoint(101, 129), f.size()));
        f.hide();
    }
    for (int volta = 0; volta < 4; ++volta) {
        Finestra f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.geometry().topLeft(), QPoint(101, 129));
        f.hide();
    }
}

// A menu and a button of a window marked with the same letter: the button keeps the key and
// the menu takes a free letter of its own title, so both answer at the first press.
void TestModFinestre::tastiDeiPulsanti()
{
    Finestra f;
    auto* barra = new QMenuBar(&f);
    QMenu* stampe = barra->addMenu(QStringLiteral("St&ampe"));
    stampe->addAction(QStringLiteral("&Elenco"));
    QMenu* ricerca = barra->addMenu(QStringLiteral("&Ricerca && filtri"));
    QMenu* doppio = barra->addMenu(QStringLiteral("Dati && &altro"));
    QMenu* pieno = barra->addMenu(QStringLiteral("&Am"));
    f.layout()->setMenuBar(barra);
    auto* aggiungi = new QPushButton(QStringLiteral("&Aggiungi"), &f);
    f.layout()->addWidget(aggiungi);
    f.layout()->addWidget(new QPushButton(QStringLiteral("&Modifica"), &f));
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), &f);
    int premuto = 0;
    connect(aggiungi, &QPushButton::clicked, &f, [&premuto] { ++premuto; });
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // "m" is a button's, Alt+P a command's: "e" is the first free letter after the mark.
    QCOMPARE(stampe->menuAction()->text(), QStringLiteral("Stamp&e"));
    QCOMPARE(ricerca->menuAction()->text(), QStringLiteral("&Ricerca && filtri"));
    // The letter after the mark; an escaped "&" is never a key.
    QCOMPARE(doppio->menuAction()->text(), QStringLiteral("Dati && a&ltro"));
    // No letter of its own is free, going round to its start: no mark.
    QCOMPARE(pieno->menuAction()->text(), QStringLiteral("Am"));
    QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(premuto, 1);  // a button's key clicks it after a short delay
    QTest::keyClick(&f, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(stampe->isVisible());
    stampe->close();
    QCOMPARE(premuto, 1);
}

// In an edit window Tab goes by the screen, whatever order the fields were made in.
void TestModFinestre::tabSegueLoSchermo()
{
    QDialog f;
    f.setObjectName(QStringLiteral("frmProva"));
    auto* g = new QGridLayout(&f);
    QLineEdit* c[6];
    // Made in a scrambled order: 4 0 5 2 1 3.
    for (int n : {4, 0, 5, 2, 1, 3}) {
        c[n] = new QLineEdit(&f);
        c[n]->setObjectName(QStringLiteral("c%1").arg(n));
    }
    for (int n = 0; n < 6; ++n)
        g->addWidget(c[n], n / 2, n % 2);  // two fields a line
    auto* nascosta = new QLineEdit(&f);
    g->addWidget(nascosta, 1, 2);
    nascosta->hide();
    auto* ok = new QPushButton(QStringLiteral("OK"), &f);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    g->addWidget(ok, 3, 1);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    c[0]->setFocus();
    QStringList giro;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        giro << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(giro, (QStringList{"c1", "c2", "c3", "c4", "c5", "cmdOK", "c0"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ok);
}

// A box that selects its whole text on entry keeps it selected when entered by a click, so
// that typing replaces it.
void TestModFinestre::selezioneAllIngressoConIlMouse()
{
    Finestra f;
    auto* nome = new QLineEdit(&f);
    auto* ragione = new QLineEdit(&f);
    f.layout()->addWidget(nome);
    f.layout()->addWidget(ragione);
    struct Copia : QObject {
        QLineEdit* da;
        QLineEdit* a;
        Copia(QLineEdit* x, QLineEdit* y) : QObject(y), da(x), a(y) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::FocusIn && a->text().isEmpty()) {
                a->setText(da->text());
                a->selectAll();
            }
            return false;
        }
    };
    ragione->installEventFilter(new Copia(nome, ragione));
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("BIANCHI"));
    QTest::mouseClick(ragione, Qt::LeftButton, {}, QPoint(ragione->width() / 2, ragione->height() / 2));
    QVERIFY(ragione->hasFocus());
    QCOMPARE(ragione->selectedText(), QStringLiteral("BIANCHI"));
    QTest::keyClicks(ragione, QStringLiteral("Bianchi Impianti S.n.c."));
    QCOMPARE(ragione->text(), QStringLiteral("Bianchi Impianti S.n.c."));
    // Later clicks place the caret as usual.
    QTest::mouseClick(ragione, Qt::LeftButton, {}, QPoint(2, ragione->height() / 2));
    QVERIFY(!ragione->hasSelectedText());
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
        f.setGeometry(QRect(QPoint(30, 40), f.size()));
        f.hide();
    }
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Left"), 30);
    Registro::ImpostaApplicazione(QString());
    QCOMPARE(Letto(QStringLiteral("frmProva"), "Left"), -1);
}

QTEST_MAIN(TestModFinestre)
#include "tst_modFinestre.moc"
