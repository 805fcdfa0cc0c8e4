// The program's notices: each belongs to the window that gave it, also when no window is active
// (as right after a file dialog closes), and takes the keyboard when it opens, so that Return
// answers the notice and never reaches that window's default button.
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

    QWidget* genitore = nullptr;
    bool fuocoNellAvviso = false;
    QTimer::singleShot(0, &finestra, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        genitore = box->parentWidget();
        fuocoNellAvviso = QTest::qWaitFor(
            [box] { return QApplication::activeWindow() == box && box->isAncestorOf(QApplication::focusWidget()); }, 1000);
        // Return as the user presses it, wherever the keyboard is.
        if (QWidget* fuoco = QApplication::focusWidget())
            QTest::keyClick(fuoco, Qt::Key_Return);
        if (box->isVisible())
            box->reject();
    });
    GestoreMessaggiQt().Mostra(Messaggi::Tipo::Notifica, QStringLiteral("Il dischetto è stato creato con successo"));
    QCOMPARE(genitore, &finestra);
    QVERIFY(fuocoNellAvviso);
    QCOMPARE(premuto, 0);
}

// Keys typed while the program was busy reaching the notice (a click on a cell, then text at
// once) arrive after it opened: they were meant for the window and do not answer the notice,
// while a key pressed once it showed does.
void TestGestoreMessaggiQt::tastiPrimaDellAvviso()
{
    QWidget finestra;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));

    bool apertoDopoITasti = false;
    QTimer::singleShot(0, &finestra, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // "a " typed before the notice took over: still waiting in the queue.
        QWidget* bottone = box->defaultButton();
        for (const auto& [tasto, testo] : {std::pair{Qt::Key_A, QStringLiteral("a")}, std::pair{Qt::Key_Space, QStringLiteral(" ")}}) {
            QCoreApplication::postEvent(bottone, new QKeyEvent(QEvent::KeyPress, tasto, Qt::NoModifier, testo));
            QCoreApplication::postEvent(bottone, new QKeyEvent(QEvent::KeyRelease, tasto, Qt::NoModifier, testo));
        }
        QTimer::singleShot(0, box, [&apertoDopoITasti, box, bottone] {
            apertoDopoITasti = box->isVisible();
            // A space typed once the notice is up presses its button.
            QTimer::singleShot(0, bottone, [bottone] { QTest::keyClick(bottone, Qt::Key_Space); });
        });
    });
    QTimer chiudi;
    chiudi.setSingleShot(true);
    connect(&chiudi, &QTimer::timeout, &finestra, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    chiudi.start(5000);  // a box left open only when the test fails
    GestoreMessaggiQt().Mostra(Messaggi::Tipo::Messaggio, QStringLiteral("Famiglia non trovata"));
    QVERIFY(chiudi.isActive());
    QVERIFY(apertoDopoITasti);
}

QTEST_MAIN(TestGestoreMessaggiQt)
#include "tst_GestoreMessaggiQt.moc"
