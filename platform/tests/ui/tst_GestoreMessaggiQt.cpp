// The program's notices: each belongs to the window that gave it, also when no window is active
// (as right after a file dialog closes), and takes the keyboard when it opens, so that Return
// answers the notice and never reaches that window's default button; for a moment after it
// opens, the keys of text being typed do not answer it.
#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/GestoreMessaggiQt.h"

class TestGestoreMessaggiQt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The offscreen platform notes that it ignores size hints.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }
    void fuocoAllAvviso_data();
    void fuocoAllAvviso();
    void tastiPrimaDellAvviso();
    void pausaDopoLApertura_data();
    void pausaDopoLApertura();
};

void TestGestoreMessaggiQt::fuocoAllAvviso_data()
{
    QTest::addColumn<bool>("attiva");  // the window is active when the notice opens
    QTest::newRow("finestra attiva") << true;
    QTest::newRow("nessuna finestra attiva, dopo un dialogo dei file") << false;
}

void TestGestoreMessaggiQt::fuocoAllAvviso()
{
    QFETCH(bool, attiva);
    // A working window shown modal, with OK as its default button.
    QDialog finestra;
    auto* ok = new QPushButton(QStringLiteral("OK"), &finestra);
    ok->setDefault(true);
    (new QVBoxLayout(&finestra))->addWidget(ok);
    int premuto = 0;
    connect(ok, &QPushButton::clicked, &finestra, [&premuto] { ++premuto; });
    finestra.setWindowModality(Qt::ApplicationModal);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    ok->setFocus();
    if (!attiva)
        QApplication::setActiveWindow(nullptr);

    qint64 ora = 0;
    GestoreMessaggiQt gestore([&ora] { return ora; });
    QWidget* genitore = nullptr;
    bool fuocoNellAvviso = false;
    QTimer::singleShot(0, &finestra, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        genitore = box->parentWidget();
        fuocoNellAvviso = QTest::qWaitFor(
            [box] { return QApplication::activeWindow() == box && box->isAncestorOf(QApplication::focusWidget()); }, 1000);
        // Return as the user presses it once the notice is read, wherever the keyboard is.
        ora += GestoreMessaggiQt::PausaTasti;
        if (QWidget* fuoco = QApplication::focusWidget())
            QTest::keyClick(fuoco, Qt::Key_Return);
        if (box->isVisible())
            box->reject();
    });
    gestore.Mostra(Messaggi::Tipo::Notifica, QStringLiteral("Il dischetto è stato creato con successo"));
    QCOMPARE(genitore, &finestra);
    QVERIFY(fuocoNellAvviso);
    QCOMPARE(premuto, 0);
}

namespace {

// The notice of the test: the key it meets, given by the test once the notice is up.
QMessageBox* AvvisoAperto() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

// The button the keys reach: the default one, else the only one (a notice with OK alone names
// none before it is active).
QWidget* Bottone(QMessageBox* box)
{
    if (QPushButton* b = box->defaultButton())
        return b;
    return box->buttons().value(0);
}

// Closes a notice the test left open, so that a failing case does not hang.
struct Guardia {
    QTimer timer;
    explicit Guardia(QObject* contesto)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, contesto, [] {
            if (QMessageBox* box = AvvisoAperto())
                box->reject();
        });
        timer.start(5000);
    }
};

}  // namespace

// Keys typed while the program was busy reaching the notice (a click on a cell, then text at
// once) arrive after it opened: they were meant for the window and do not answer the notice,
// while a key pressed once the pause is over does. The clock is the test's own.
void TestGestoreMessaggiQt::tastiPrimaDellAvviso()
{
    QWidget finestra;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));

    qint64 ora = 5000;
    GestoreMessaggiQt gestore([&ora] { return ora; });
    bool apertoDopoITasti = false;
    QTimer::singleShot(0, &finestra, [&] {
        QMessageBox* box = AvvisoAperto();
        if (!box)
            return;
        // "a " typed before the notice took over: still waiting in the queue.
        QWidget* bottone = Bottone(box);
        for (const auto& [tasto, testo] : {std::pair{Qt::Key_A, QStringLiteral("a")}, std::pair{Qt::Key_Space, QStringLiteral(" ")}}) {
            QCoreApplication::postEvent(bottone, new QKeyEvent(QEvent::KeyPress, tasto, Qt::NoModifier, testo));
            QCoreApplication::postEvent(bottone, new QKeyEvent(QEvent::KeyRelease, tasto, Qt::NoModifier, testo));
        }
        QTimer::singleShot(0, box, [&ora, &apertoDopoITasti, box, bottone] {
            apertoDopoITasti = box->isVisible();
            // A space typed once the pause is over presses its button.
            ora += GestoreMessaggiQt::PausaTasti;
            QTest::keyClick(bottone, Qt::Key_Space);
        });
    });
    Guardia guardia(&finestra);
    gestore.Mostra(Messaggi::Tipo::Messaggio, QStringLiteral("Famiglia non trovata"));
    QVERIFY(guardia.timer.isActive());
    QVERIFY(apertoDopoITasti);
}

void TestGestoreMessaggiQt::pausaDopoLApertura_data()
{
    QTest::addColumn<int>("tipo");   // Messaggi::Tipo
    QTest::addColumn<int>("tasto");  // Qt::Key, typed on the notice's default button
    QTest::addColumn<int>("dopo");   // milliseconds after the notice showed
    QTest::addColumn<bool>("chiude");
    QTest::addColumn<bool>("risposta");
    const int messaggio = int(Messaggi::Tipo::Messaggio);
    const int conferma = int(Messaggi::Tipo::ChiediConferma);
    const int pausa = int(GestoreMessaggiQt::PausaTasti);
    QTest::newRow("spazio subito") << messaggio << int(Qt::Key_Space) << 0 << false << false;
    QTest::newRow("spazio al termine della pausa") << messaggio << int(Qt::Key_Space) << pausa - 1 << false << false;
    QTest::newRow("spazio dopo la pausa") << messaggio << int(Qt::Key_Space) << pausa << true << false;
    QTest::newRow("invio subito") << conferma << int(Qt::Key_Return) << 100 << false << false;
    QTest::newRow("invio dopo la pausa") << conferma << int(Qt::Key_Return) << pausa << true << true;
    // "S" of "Seconda riga" would answer "Sì" through its mnemonic.
    QTest::newRow("lettera subito") << conferma << int(Qt::Key_S) << 0 << false << false;
    QTest::newRow("lettera dopo la pausa") << conferma << int(Qt::Key_S) << pausa + 100 << true << true;
    // Esc is never typed by chance: it answers at once.
    QTest::newRow("esc subito") << conferma << int(Qt::Key_Escape) << 0 << true << false;
}

void TestGestoreMessaggiQt::pausaDopoLApertura()
{
    QFETCH(int, tipo);
    QFETCH(int, tasto);
    QFETCH(int, dopo);
    QFETCH(bool, chiude);
    QFETCH(bool, risposta);
    QWidget finestra;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));

    qint64 ora = 1000;
    GestoreMessaggiQt gestore([&ora] { return ora; });
    bool chiuso = false;
    QTimer::singleShot(0, &finestra, [&] {
        QMessageBox* box = AvvisoAperto();
        if (!box)
            return;
        ora += dopo;
        QTest::keyClick(Bottone(box), Qt::Key(tasto));
        // A mnemonic clicks a moment later; a dropped key leaves nothing pending.
        chiuso = chiude ? QTest::qWaitFor([box] { return !box->isVisible(); }, 2000) : !box->isVisible();
        if (box->isVisible())
            box->reject();
    });
    Guardia guardia(&finestra);
    const bool data = gestore.Mostra(Messaggi::Tipo(tipo), QStringLiteral("Famiglia non trovata"));
    QVERIFY(guardia.timer.isActive());
    QCOMPARE(chiuso, chiude);
    QCOMPARE(data, risposta);
}

QTEST_MAIN(TestGestoreMessaggiQt)
#include "tst_GestoreMessaggiQt.moc"
