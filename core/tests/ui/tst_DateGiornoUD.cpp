/*
 * Drives the date boxes with the keys and clicks a user would make and checks the text that
 * results. Stepping, tooltips and layout are tried on DateGiornoMeseUD, which has day and month
 * arrows; key forwarding, Change, focus and Delete on DateGiornoUD, which has day arrows only.
 * Inner widgets are found by object name, the buttons su and giu inside udGiorno and udMese, so
 * renaming one breaks the tests. Each test builds its own box, so no date carries over.
 */
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/DateGiornoUD.h"

class TestDateGiornoUD : public QObject {
    Q_OBJECT

private slots:
    // Set again before every function and data row, because QtTest drops it when a function ends.
    // A warning not announced with ignoreMessage then fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void passi_data();
    void passi();
    void soloGiornoSenzaMese();
    void coppieDistinte();
    void frecceAlteQuantoLaCasella();
    void tastiAlContenitore();
    void changeDaCodiceEDaTastiera();
    void fuocoSelezionaTutto();
    void canc();
};

// The action is either text to type or, when it starts with "ud", an arrow pair and a button
// parted by one space. Empty text and an impossible date such as 31/02/2012 must come out
// unchanged.
void TestDateGiornoUD::passi_data()
{
    QTest::addColumn<QString>("iniziale");
    QTest::addColumn<QString>("azione");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("+ a fine febbraio") << "28/02/2013" << "+" << "01/03/2013";
    QTest::newRow("- a inizio marzo") << "01/03/2013" << "-" << "28/02/2013";
    QTest::newRow("giorno su a fine anno") << "31/12/2012" << "udGiorno su" << "01/01/2013";
    QTest::newRow("giorno giu") << "01/01/2013" << "udGiorno giu" << "31/12/2012";
    // The last day of a month steps to the last day of the next, so 28/02 gives 31/03 and not
    // 28/03. A day the target month lacks is cut, 31/01 giving 28/02, while 15/02 keeps its 15.
    QTest::newRow("mese su tiene la fine del mese") << "28/02/2013" << "udMese su" << "31/03/2013";
    QTest::newRow("mese su da 31 gennaio") << "31/01/2013" << "udMese su" << "28/02/2013";
    QTest::newRow("mese su a meta mese") << "15/02/2013" << "udMese su" << "15/03/2013";
    QTest::newRow("mese giu da 31 marzo") << "31/03/2013" << "udMese giu" << "28/02/2013";
    QTest::newRow("data scritta corta") << "5/3/2012" << "+" << "06/03/2012";
    QTest::newRow("vuota con +") << "" << "+" << "";
    QTest::newRow("vuota con -") << "" << "-" << "";
    QTest::newRow("vuota con freccia giorno") << "" << "udGiorno su" << "";
    QTest::newRow("vuota con freccia mese") << "" << "udMese giu" << "";
    QTest::newRow("errata con +") << "31/02/2012" << "+" << "31/02/2012";
    QTest::newRow("lettera su data") << "01/03/2013" << "a" << "01/03/2013";
    QTest::newRow("lettera su vuota") << "" << "x" << "";
}

void TestDateGiornoUD::passi()
{
    QFETCH(QString, iniziale);
    QFETCH(QString, azione);
    QFETCH(QString, atteso);
    DateGiornoMeseUD d;
    d.SetText(iniziale);
    d.txtData()->setCursorPosition(d.Text().size());
    if (azione.startsWith(QLatin1String("ud"))) {
        const QStringList parti = azione.split(QLatin1Char(' '));
        auto* frecce = d.findChild<QWidget*>(parti.at(0));
        QVERIFY(frecce);
        frecce->findChild<QToolButton*>(parti.at(1))->click();
    } else {
        QTest::keyClicks(d.txtData(), azione);
    }
    QCOMPARE(d.Text(), atteso);
}

void TestDateGiornoUD::soloGiornoSenzaMese()
{
    DateGiornoUD d;
    QVERIFY(d.findChild<QWidget*>(QStringLiteral("udGiorno")));
    QVERIFY(!d.findChild<QWidget*>(QStringLiteral("udMese")));
    QVERIFY(d.findChild<QLineEdit*>(QStringLiteral("txtData")));
    d.SetText(QStringLiteral("28/02/2013"));
    QTest::keyClick(d.txtData(), '+');
    QCOMPARE(d.Text(), QStringLiteral("01/03/2013"));
}

// The day and the month pairs look alike: each arrow says what it steps, and a gap parts them.
void TestDateGiornoUD::coppieDistinte()
{
    DateGiornoMeseUD d;
    // The offscreen platform warns when a window is shown, and init() would make that a failure.
    // ignoreMessage also fails the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QStringList suggerimenti;
    for (const char* coppia : {"udGiorno", "udMese"})
        for (const char* freccia : {"su", "giu"})
            suggerimenti << d.findChild<QWidget*>(QLatin1String(coppia))->findChild<QToolButton*>(QLatin1String(freccia))->toolTip();
    QCOMPARE(suggerimenti, (QStringList{"Giorno successivo", "Giorno precedente", "Mese successivo", "Mese precedente"}));
    // right() is left + width - 1, so right() + 1 is the first pixel past the day pair; strictly
    // greater asks for at least one free pixel.
    QVERIFY(d.findChild<QWidget*>(QStringLiteral("udMese"))->x() > d.findChild<QWidget*>(QStringLiteral("udGiorno"))->geometry().right() + 1);
}

// In a window row taller than the box, the arrows stay as high as the box.
void TestDateGiornoUD::frecceAlteQuantoLaCasella()
{
    QWidget finestra;
    auto* griglia = new QGridLayout(&finestra);
    auto* d = new DateGiornoMeseUD(&finestra);
    auto* alto = new QWidget(&finestra);
    alto->setFixedSize(40, 80);
    griglia->addWidget(d, 0, 0);
    griglia->addWidget(alto, 0, 1);
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    const QRect casella = d->txtData()->geometry();
    for (const char* coppia : {"udGiorno", "udMese"}) {
        const QRect frecce = d->findChild<QWidget*>(QLatin1String(coppia))->geometry();
        QCOMPARE(frecce.top(), casella.top());
        QCOMPARE(frecce.height(), casella.height());
    }
}

void TestDateGiornoUD::tastiAlContenitore()
{
    DateGiornoUD d;
    QList<int> visti;
    // The container refuses "5" and turns "." into "/".
    connect(&d, &DateGiornoUD::KeyPress, this, [&visti](int& codice) {
        visti << codice;
        if (codice == '5')
            codice = 0;
        else if (codice == '.')
            codice = '/';
    });
    // 0 and 1 pass, 5 is zeroed and dropped, 2 passes, the dot becomes a slash and 0 passes,
    // giving 012/0. The + leaves that text alone, since it is no date to step.
    QTest::keyClicks(d.txtData(), QStringLiteral("0152.0a+"));
    QCOMPARE(d.Text(), QStringLiteral("012/0"));
    QCOMPARE(visti, (QList<int>{'0', '1', '5', '2', '.', '0'}));  // neither the letter nor "+"
}

void TestDateGiornoUD::changeDaCodiceEDaTastiera()
{
    DateGiornoUD d;
    QSignalSpy cambiato(&d, &DateGiornoUD::Change);
    d.SetText(QStringLiteral("01/01/2013"));
    QCOMPARE(cambiato.size(), 1);
    QTest::keyClick(d.txtData(), '+');
    QCOMPARE(cambiato.size(), 2);
    // clear() and the typed digit count one change each, from 2 to 4.
    d.txtData()->clear();
    QTest::keyClicks(d.txtData(), QStringLiteral("1"));
    QCOMPARE(cambiato.size(), 4);
}

void TestDateGiornoUD::fuocoSelezionaTutto()
{
    QWidget finestra;
    auto* altro = new QLineEdit(&finestra);
    auto* d = new DateGiornoUD(&finestra);
    d->move(0, 40);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    d->SetText(QStringLiteral("15/06/2013"));
    // Focus starts in the other box so that setFocus() on the date box is a real change, which
    // must be passed on to txtData and select its text.
    altro->setFocus();
    d->setFocus();
    QVERIFY(d->txtData()->hasFocus());
    QCOMPARE(d->txtData()->selectedText(), QStringLiteral("15/06/2013"));
    QTest::keyClicks(d->txtData(), QStringLiteral("1"));
    QCOMPARE(d->Text(), QStringLiteral("1"));
}

void TestDateGiornoUD::canc()
{
    DateGiornoUD d;
    d.SetText(QStringLiteral("15/06/2013"));
    d.txtData()->setCursorPosition(0);
    QList<int> visti;
    connect(&d, &DateGiornoUD::KeyPress, this, [&visti](int& codice) { visti << codice; });
    // As X11 sends it: the key carries the text 127.
    QKeyEvent canc(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    // A filter looking only at the text would take 127 for a typed character. The key must delete
    // the 1 after the caret and stay out of KeyPress.
    QApplication::sendEvent(d.txtData(), &canc);
    QCOMPARE(d.Text(), QStringLiteral("5/06/2013"));
    QVERIFY(visti.isEmpty());
}

QTEST_MAIN(TestDateGiornoUD)
#include "tst_DateGiornoUD.moc"
