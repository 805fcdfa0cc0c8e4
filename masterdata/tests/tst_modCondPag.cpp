// Payment terms: the exact sum of the shares and the edit window's checks.
#include <QtTest>

#include "masterdata/modCondPag.h"

using namespace modCondPag;

// Checks that the shares of a payment term add up to exactly 100 and that the edit window's fields
// are validated with the right messages. Both tests hand text, as a user would type it, to
// functions that need no database. The data slots supply four percentages, and for the validation
// four delays in days as well, with an empty string for an unused instalment. The result also
// names the field to focus and says whether a blank first delay is to become zero.
class TestModCondPag : public QObject {
    Q_OBJECT

private slots:
    void somma_data();
    void somma();
    void validazione_data();
    void validazione();
};

void TestModCondPag::somma_data()
{
    QTest::addColumn<QStringList>("percentuali");
    QTest::addColumn<bool>("cento");
    QTest::newRow("30 30 40") << QStringList{"30", "30", "40", ""} << true;
    QTest::newRow("30 30 30") << QStringList{"30", "30", "30", ""} << false;
    QTest::newRow("una rata") << QStringList{"100", "", "", ""} << true;
    // 16.75 + 52.01 + 31.24 is 100 only when summed exactly.
    QTest::newRow("centesimi") << QStringList{"16,75", "52,01", "31,24", ""} << true;
    // Twelve decimals are accepted and summed without tolerance: these add up to 100, while the
    // next row gives 99,999999999999 and is refused.
    QTest::newRow("dodici decimali") << QStringList{"33,333333333333", "33,333333333333", "33,333333333334", ""} << true;
    QTest::newRow("un decimillesimo in meno") << QStringList{"33,333333333333", "33,333333333333", "33,333333333333", ""} << false;
    QTest::newRow("quattro rate") << QStringList{"0,1", "0,2", "49,7", "50"} << true;
    // The sum is exactly 100, so the refusal is due to the thirteenth decimal alone.
    QTest::newRow("tredici decimali") << QStringList{"99,9999999999995", "0,0000000000005", "", ""} << false;
    // The two readable shares make 100, so skipping the unreadable one would wrongly accept the
    // row.
    QTest::newRow("non numerico") << QStringList{"50", "abc", "50", ""} << false;
    // 150 - 50 is 100, so the sign itself must be refused.
    QTest::newRow("negativo") << QStringList{"150", "-50", "", ""} << false;
    // Read with a decimal point, 16.75 + 83,25 would be 100; only the comma is accepted.
    QTest::newRow("punto come decimali") << QStringList{"16.75", "83,25", "", ""} << false;
    QTest::newRow("tutte vuote") << QStringList{"", "", "", ""} << false;
}

void TestModCondPag::somma()
{
    QFETCH(QStringList, percentuali);
    QFETCH(bool, cento);
    // Indexes 0 to 3 are read directly, so each data row must list four entries, blanks included.
    QCOMPARE(SommaCento({percentuali[0], percentuali[1], percentuali[2], percentuali[3]}), cento);
}

void TestModCondPag::validazione_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QStringList>("percentuali");
    QTest::addColumn<QStringList>("giorni");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<bool>("primoGiornoAZero");
    const QString somma = QStringLiteral("La somma delle percentuali deve essere uguale a 100");
    QTest::newRow("valida") << "30 gg" << QStringList{"100", "", "", ""} << QStringList{"30", "", "", ""} << QStringList() << ""
                            << false;
    // A blank first delay is no error: the row is valid and the flag asks for a zero.
    QTest::newRow("primo giorno vuoto") << "vista" << QStringList{"100", "", "", ""} << QStringList{"", "", "", ""}
                                        << QStringList() << "" << true;
    // A description of one space counts as missing. All three messages are given, yet the focus
    // goes to the first percentage, not to the description.
    QTest::newRow("tutto mancante") << " " << QStringList{"", "", "", ""} << QStringList{"", "", "", ""}
                                    << QStringList{"Descrizione mancante", "Prima percentuale mancante", somma} << "txtPerc1"
                                    << false;
    // The first delay is blank here too, but the flag stays false because the validation fails.
    QTest::newRow("somma errata") << "x" << QStringList{"30", "30", "30", ""} << QStringList{"", "", "", ""} << QStringList{somma}
                                  << "txtPerc1" << false;
    QTest::newRow("solo descrizione") << "" << QStringList{"100", "", "", ""} << QStringList{"", "", "", ""}
                                      << QStringList{"Descrizione mancante"} << "txtDescr" << false;
    // The focus follows the wrong entry: "3a" is in second place, so txtGiorni2.
    QTest::newRow("giorni non numerici") << "x" << QStringList{"100", "", "", ""} << QStringList{"30", "3a", "", ""}
                                         << QStringList{"Giorni di ritardo non corretti"} << "txtGiorni2" << false;
    // 40000 is a proper number but over the limit, and gets the same message as text that is not
    // numeric.
    QTest::newRow("giorni troppi") << "x" << QStringList{"100", "", "", ""} << QStringList{"40000", "", "", ""}
                                   << QStringList{"Giorni di ritardo non corretti"} << "txtGiorni1" << false;
}

void TestModCondPag::validazione()
{
    QFETCH(QString, descrizione);
    QFETCH(QStringList, percentuali);
    QFETCH(QStringList, giorni);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, fuoco);
    QFETCH(bool, primoGiornoAZero);
    const EsitoValidazione e = ValidaCondPag(descrizione, {percentuali[0], percentuali[1], percentuali[2], percentuali[3]},
                                             {giorni[0], giorni[1], giorni[2], giorni[3]});
    QCOMPARE(e.messaggi, messaggi);
    QCOMPARE(e.valido, messaggi.isEmpty());
    QCOMPARE(e.fuoco, fuoco);
    QCOMPARE(e.primoGiornoAZero, primoGiornoAZero);
}

QTEST_GUILESS_MAIN(TestModCondPag)
#include "tst_modCondPag.moc"
