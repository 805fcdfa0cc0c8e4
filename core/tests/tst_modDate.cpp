/*
 * Checks, through tables of inputs and expected results, how dates written as day/month/year text
 * are validated, normalised, turned into SQL form and moved by days or months. Each slot ending in
 * _data fills a table, and Qt Test runs the slot of the same name without the suffix once per row.
 * Text that is no acceptable date is expected back unchanged from normalising and shifting,
 * whereas the SQL conversion is expected to throw. The last test compares the working date of the
 * session with today's date, before and after setting it.
 */
#include <QtTest>

#include "core/DatiSessione.h"
#include "core/modDate.h"
#include "core/modTesto.h"

using namespace modDate;

class TestModDate : public QObject {
    Q_OBJECT

private slots:
    void conversione_data();
    void conversione();
    void dataSql_data();
    void dataSql();
    void aggiungiGiorni_data();
    void aggiungiGiorni();
    void aggiungiMesi_data();
    void aggiungiMesi();
    void fineMese_data();
    void fineMese();
    void nomeMese_data();
    void nomeMese();
    void dataInTesto();
    void dataLavoro();
};

// The accepted range runs from 01/01/1900 to 31/12/2100, both ends included. Rows marked false
// repeat the input as the normalised text, because rejected text must come back exactly as typed.
void TestModDate::conversione_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<QString>("normalizzata");
    QTest::newRow("prima del 1900") << "31/12/1899" << false << "31/12/1899";
    QTest::newRow("1900") << "01/01/1900" << true << "01/01/1900";
    QTest::newRow("2100") << "01/01/2100" << true << "01/01/2100";
    QTest::newRow("fine 2100") << "31/12/2100" << true << "31/12/2100";
    QTest::newRow("dopo il 2100") << "01/01/2101" << false << "01/01/2101";
    QTest::newRow("31 febbraio") << "31/02/2012" << false << "31/02/2012";
    QTest::newRow("29 febbraio bisestile") << "29/02/2012" << true << "29/02/2012";
    QTest::newRow("29 febbraio non bisestile") << "29/02/2013" << false << "29/02/2013";
    // Guards the order of the parts: read month first, 05/03/2012 would be 3 May and would still
    // look like a legal date.
    QTest::newRow("giorno prima del mese") << "05/03/2012" << true << "05/03/2012";
    QTest::newRow("cifre singole") << "5/3/2012" << true << "05/03/2012";
    QTest::newRow("trattini") << "05-03-2012" << true << "05/03/2012";
    QTest::newRow("punti") << "05.03.2012" << true << "05/03/2012";
    QTest::newRow("anno a due cifre 2000") << "05/03/12" << true << "05/03/2012";
    QTest::newRow("anno a due cifre 1900") << "05/03/85" << true << "05/03/1985";
    // The century turns between 29 and 30: a two-digit 29 is read as 2029, while 30 is read as
    // 1930.
    QTest::newRow("limite 29") << "01/01/29" << true << "01/01/2029";
    QTest::newRow("limite 30") << "01/01/30" << true << "01/01/1930";
    // Without separators the digits are cut by position, so 050312 is day 05, month 03, year 12.
    QTest::newRow("sei cifre") << "050312" << true << "05/03/2012";
    QTest::newRow("otto cifre") << "05032012" << true << "05/03/2012";
    QTest::newRow("spazi attorno") << " 05/03/2012 " << true << "05/03/2012";
    // Slash and dash are each accepted when used throughout, but the two together make the date
    // invalid.
    QTest::newRow("separatori misti") << "05/03-2012" << false << "05/03-2012";
    QTest::newRow("mese 13") << "01/13/2012" << false << "01/13/2012";
    QTest::newRow("vuota") << "" << false << "";
    QTest::newRow("testo") << "ieri" << false << "ieri";
    QTest::newRow("anno a tre cifre") << "01/01/201" << false << "01/01/201";
}

void TestModDate::conversione()
{
    QFETCH(QString, testo);
    QFETCH(bool, valida);
    QFETCH(QString, normalizzata);
    // Both functions get the same text, so a format that one accepts and the other does not
    // normalise makes the row fail.
    QCOMPARE(DataValida(testo), valida);
    QCOMPARE(NormalizzaData(testo), normalizzata);
}

void TestModDate::dataSql_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("iso");
    QTest::newRow("giorno prima del mese") << "05/03/2012" << "2012-03-05";
    QTest::newRow("altro separatore") << "05-03-2012" << "2012-03-05";
    QTest::newRow("fine anno") << "31/12/1999" << "1999-12-31";
    // Ties the six-digit form to the century rule: year 00 falls before the turn at 30 and becomes
    // 2000.
    QTest::newRow("sei cifre") << "010100" << "2000-01-01";
}

void TestModDate::dataSql()
{
    QFETCH(QString, testo);
    QFETCH(QString, iso);
    QCOMPARE(DataSql(testo), iso);
    QCOMPARE(DataSqlDaData(testo), iso);
    // These two checks do not depend on the row and are repeated for each one. They expect an
    // exception instead of an empty or unchanged string, so a bad date cannot slip into a
    // statement as text.
    QVERIFY_THROWS_EXCEPTION(modTesto::ErroreValore, DataSql(QStringLiteral("31/02/2012")));
    QVERIFY_THROWS_EXCEPTION(modTesto::ErroreValore, DataSqlDaData(QString()));
}

void TestModDate::aggiungiGiorni_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("giorni");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("fine febbraio") << "28/02/2013" << 1 << "01/03/2013";
    QTest::newRow("bisestile") << "28/02/2012" << 1 << "29/02/2012";
    QTest::newRow("indietro di anno") << "01/01/2013" << -1 << "31/12/2012";
    // 2013 has 365 days, so the result is the same day and month one year later.
    QTest::newRow("molti giorni") << "15/01/2013" << 365 << "15/01/2014";
    // A shift of zero still rewrites the date in its full form: 5/3/12 becomes 05/03/2012.
    QTest::newRow("normalizzata") << "5/3/12" << 0 << "05/03/2012";
    QTest::newRow("vuota") << "" << 1 << "";
    QTest::newRow("spazi") << "   " << -1 << "   ";
    QTest::newRow("non valida") << "31/02/2012" << 1 << "31/02/2012";
    // It is the starting date that must lie in range: the day after 31/12/1899 would be
    // acceptable, yet the text comes back as it was.
    QTest::newRow("fuori campo") << "31/12/1899" << 1 << "31/12/1899";
}

void TestModDate::aggiungiGiorni()
{
    QFETCH(QString, testo);
    QFETCH(int, giorni);
    QFETCH(QString, atteso);
    QCOMPARE(AggiungiGiorni(testo, giorni), atteso);
    // Rows that move by exactly one day also test the one-day functions against the same expected
    // text; shifts of 0 and 365 skip both checks.
    if (giorni == 1)
        QCOMPARE(GiornoSuccessivo(testo), atteso);
    if (giorni == -1)
        QCOMPARE(GiornoPrecedente(testo), atteso);
}

// Two rules meet in these rows. A day missing from the target month is cut to that month's last
// day, and a date on the last day of its month lands on the last day of the target month. So
// 28/02/2013 plus one gives 31/03/2013, not 28/03/2013.
void TestModDate::aggiungiMesi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("mesi");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("31 gennaio piu uno") << "31/01/2013" << 1 << "28/02/2013";
    QTest::newRow("28 febbraio piu uno") << "28/02/2013" << 1 << "31/03/2013";
    QTest::newRow("15 febbraio piu uno") << "15/02/2013" << 1 << "15/03/2013";
    QTest::newRow("31 marzo meno uno") << "31/03/2013" << -1 << "28/02/2013";
    QTest::newRow("30 aprile piu uno") << "30/04/2013" << 1 << "31/05/2013";
    QTest::newRow("28 febbraio 2023") << "28/02/2023" << 1 << "31/03/2023";
    QTest::newRow("31 gennaio bisestile") << "31/01/2024" << 1 << "29/02/2024";
    // In a leap year the 28th is not the end of February, so the day number is kept; the next row
    // starts from the 29th and jumps to 31 March.
    QTest::newRow("28 febbraio bisestile non fine") << "28/02/2024" << 1 << "28/03/2024";
    QTest::newRow("29 febbraio bisestile") << "29/02/2024" << 1 << "31/03/2024";
    QTest::newRow("30 aprile meno uno") << "30/04/2013" << -1 << "31/03/2013";
    // 30 November ends its month, so three months later the date ends February 2014, on the 28th.
    QTest::newRow("cambio anno") << "30/11/2013" << 3 << "28/02/2014";
    QTest::newRow("indietro di anno") << "15/01/2013" << -2 << "15/11/2012";
    QTest::newRow("dodici mesi") << "29/02/2024" << 12 << "28/02/2025";
    QTest::newRow("vuota") << "" << 1 << "";
    QTest::newRow("non valida") << "32/01/2013" << 1 << "32/01/2013";
}

void TestModDate::aggiungiMesi()
{
    QFETCH(QString, testo);
    QFETCH(int, mesi);
    QFETCH(QString, atteso);
    QCOMPARE(AggiungiMesi(testo, mesi), atteso);
    // As with days, rows moving by a single month are reused for the next-month and previous-month
    // functions.
    if (mesi == 1)
        QCOMPARE(MeseSuccessivo(testo), atteso);
    if (mesi == -1)
        QCOMPARE(MesePrecedente(testo), atteso);
}

void TestModDate::fineMese_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<bool>("ultimo");
    QTest::newRow("febbraio") << "10/02/2013" << "28/02/2013" << false;
    QTest::newRow("febbraio bisestile") << "29/02/2012" << "29/02/2012" << true;
    QTest::newRow("28 febbraio bisestile") << "28/02/2012" << "29/02/2012" << false;
    QTest::newRow("dicembre") << "31/12/2013" << "31/12/2013" << true;
    QTest::newRow("aprile") << "30/04/2013" << "30/04/2013" << true;
    QTest::newRow("primo") << "01/05/2013" << "31/05/2013" << false;
    // Text that is no date is returned as it is and does not count as the last day of a month.
    QTest::newRow("non valida") << "abc" << "abc" << false;
}

void TestModDate::fineMese()
{
    QFETCH(QString, testo);
    QFETCH(QString, fine);
    QFETCH(bool, ultimo);
    QCOMPARE(FineMese(testo), fine);
    QCOMPARE(UltimoGiornoDelMese(testo), ultimo);
}

void TestModDate::nomeMese_data()
{
    QTest::addColumn<int>("mese");
    QTest::addColumn<QString>("nome");
    QTest::newRow("1") << 1 << "Gennaio";
    QTest::newRow("2") << 2 << "Febbraio";
    QTest::newRow("3") << 3 << "Marzo";
    QTest::newRow("4") << 4 << "Aprile";
    QTest::newRow("5") << 5 << "Maggio";
    QTest::newRow("6") << 6 << "Giugno";
    QTest::newRow("7") << 7 << "Luglio";
    QTest::newRow("8") << 8 << "Agosto";
    QTest::newRow("9") << 9 << "Settembre";
    QTest::newRow("10") << 10 << "Ottobre";
    QTest::newRow("11") << 11 << "Novembre";
    QTest::newRow("12") << 12 << "Dicembre";
    // Month numbers outside 1 to 12 give an empty name, not an error.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("13") << 13 << "";
}

void TestModDate::nomeMese()
{
    QFETCH(int, mese);
    QFETCH(QString, nome);
    QCOMPARE(NomeMese(mese), nome);
}

void TestModDate::dataInTesto()
{
    QCOMPARE(DataInTesto(QDate(2012, 3, 5)), QStringLiteral("05/03/2012"));
    QCOMPARE(DataInTesto(QDate(1900, 1, 1)), QStringLiteral("01/01/1900"));
    // A null QDate becomes empty text.
    QCOMPARE(DataInTesto(QDate()), QString());
}

void TestModDate::dataLavoro()
{
    Contesto fresco;
    // With no working date set yet, the function falls back on today.
    QCOMPARE(DataLavoro(Contesto::Corrente()), QDate::currentDate());
    DatiSessione.DataDiLavoro = QDate(2013, 1, 31);
    QCOMPARE(DataLavoro(Contesto::Corrente()), QDate(2013, 1, 31));
    // A null date counts as not set, so the fallback to today must come back after a real date was
    // in use.
    DatiSessione.DataDiLavoro = QDate();
    QCOMPARE(DataLavoro(Contesto::Corrente()), QDate::currentDate());
}

QTEST_GUILESS_MAIN(TestModDate)
#include "tst_modDate.moc"
