// A box with a key filter as the user types into it: Ctrl+A selects, typing over a selection
// replaces it, the bank codes keep to five digits.
#include <QtTest>
#include <QLineEdit>

#include "core/modTastiera.h"
#include "core/ui/FiltroCasella.h"

class TestFiltroCasella : public QObject {
    Q_OBJECT

private slots:
    void riscrittura_data();
    void riscrittura();
    void codiceBancario();
};

void TestFiltroCasella::riscrittura_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("prezzo") << QStringLiteral("25,00") << QStringLiteral("39,90") << QStringLiteral("39,90");
    QTest::newRow("una cifra") << QStringLiteral("25,00") << QStringLiteral("3") << QStringLiteral("3");
}

// Ctrl+A, then the new value typed over the old one.
void TestFiltroCasella::riscrittura()
{
    QFETCH(QString, testo);
    QFETCH(QString, digitato);
    QFETCH(QString, atteso);
    QLineEdit casella;
    filtrocasella::Applica(&casella, [](char16_t t, modTastiera::StatoCasella& s) { return modTastiera::ImportoKeyPress(t, s, QStringLiteral("E")); });
    casella.setText(testo);
    casella.setCursorPosition(int(testo.size()));
    QTest::keyClicks(&casella, QStringLiteral("3"));
    QCOMPARE(casella.text(), testo);  // no third decimal
    QTest::keyClick(&casella, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(casella.selectedText(), testo);
    QTest::keyClicks(&casella, digitato);
    QCOMPARE(casella.text(), atteso);
}

void TestFiltroCasella::codiceBancario()
{
    QLineEdit abi;
    filtrocasella::CodiceBancario(&abi, Colonne::CliFor::ABI);
    QTest::keyClicks(&abi, QStringLiteral("05216a05216"));
    QCOMPARE(abi.text(), QStringLiteral("05216"));
    QTest::keyClick(&abi, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&abi, QStringLiteral("03069"));
    QCOMPARE(abi.text(), QStringLiteral("03069"));
    abi.setText(QStringLiteral("0306912345"));
    QCOMPARE(abi.text(), QStringLiteral("03069"));  // pasted or set, never more than five
}

QTEST_MAIN(TestFiltroCasella)
#include "tst_FiltroCasella.moc"
