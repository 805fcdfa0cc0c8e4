// Checks with a fixed message: tax code, VAT number, preferential VAT code, printers and fonts.
#include <QtTest>
#include <QFont>

#include "Fixture.h"
#include "core/ui/modControlli.h"
#include "core/modOpzioni.h"
#include "core/ui/modStampanti.h"

// Calls the check functions directly, with no window, and reads what they show through
// AmbienteTest, which records the messages in amb.messaggi. Every test builds its own AmbienteTest
// first, so a list found empty means that nothing was shown since the test began. The font test is
// driven by rows in which an empty message stands for success.
class TestControlli : public QObject {
    Q_OBJECT

private slots:
    void partitaIva();
    void ivaPreferenziale();
    void stampanti();
    void fontStampante_data();
    void fontStampante();
};

void TestControlli::partitaIva()
{
    AmbienteTest amb;
    // The last digit is a check digit: the odd places add up to 25, the even ones doubled (less 9
    // when above 9) to 22, so 47 asks for a 3 and the final 1 is refused.
    QVERIFY(!modControlli::ControllaPartitaIva(QStringLiteral("12345678901"), false));
    QVERIFY(amb.messaggi.mostrati.isEmpty());  // silent when asked so
    QVERIFY(!modControlli::ControllaPartitaIva(QStringLiteral("12345678901"), true));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Partita I.V.A. non corretta"));
    QCOMPARE(amb.messaggi.mostrati.last().tipo, Messaggi::Tipo::Notifica);
    QVERIFY(!modControlli::ControllaCodiceFiscale(QStringLiteral("XXXXXX00X00X000X"), true));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Codice fiscale non corretto"));
}

void TestControlli::ivaPreferenziale()
{
    AmbienteTest amb;
    modControlli::AvvisoIvaPreferenziale(QVariant());
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    modControlli::AvvisoIvaPreferenziale(QVariant(4));
    // Just the start is compared; what follows the blank line is left free.
    QVERIFY(amb.messaggi.Ultimo().startsWith(QStringLiteral("ATTENZIONE: per questo cliente è stato definito un codice I.V.A. preferenziale.\r\n\r\n")));
}

void TestControlli::stampanti()
{
    AmbienteTest amb;
    QVERIFY(modStampanti::ControllaStampanti());  // PDF output needs no installed printer
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

void TestControlli::fontStampante_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("punti");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("Courier New") << QStringLiteral("Courier New") << 10 << QString();
    // Two spaces, so a blank name must count as no name at all.
    QTest::newRow("vuoto") << QStringLiteral("  ") << 10
                           << QStringLiteral("Non è stato selezionato un tipo di carattere per la stampante: impostarlo utilizzando il comando di menu \"Opzioni/Tipi di carattere per stampe\"");
    QTest::newRow("inesistente") << QStringLiteral("Carattere Che Non Esiste") << 10
                                 << QStringLiteral("Impossibile assegnare alla stampante il tipo di carattere correntemente selezionato: impostare un tipo di carattere compatibile con la stampante utilizzando il comando di menu \"Opzioni/Tipi di carattere per stampe\"");
}

void TestControlli::fontStampante()
{
    QFETCH(QString, nome);
    QFETCH(int, punti);
    QFETCH(QString, messaggio);
    AmbienteTest amb;
    CarattereStampa c;
    c.Nome = nome;
    c.Punti = qint16(punti);
    c.Grassetto = true;
    // Family, size and weight differ from the ones asked for, so a change, or the lack of one,
    // shows.
    QFont font(QStringLiteral("Liberation Serif"), 7);
    const QFont prima = font;
    const bool ok = modStampanti::ImpostaFontStampante(font, c);
    QCOMPARE(ok, messaggio.isEmpty());
    QCOMPARE(amb.messaggi.Ultimo(), messaggio);
    if (ok) {
        QCOMPARE(font.pointSize(), punti);
        QVERIFY(font.bold());
    } else {
        // A refused font leaves the caller's one as it was.
        QCOMPARE(font, prima);
    }
}

QTEST_MAIN(TestControlli)
#include "tst_Controlli.moc"
