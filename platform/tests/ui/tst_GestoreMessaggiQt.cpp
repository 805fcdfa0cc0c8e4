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

QTEST_MAIN(TestGestoreMessaggiQt)
#include "tst_GestoreMessaggiQt.moc"
