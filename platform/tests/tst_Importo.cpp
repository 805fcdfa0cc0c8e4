/*
 * Checks a money amount counted in whole ten-thousandths within the range of qint64: reading it
 * from Italian text and from doubles, rounding, arithmetic, overflow and a round trip through
 * SQLite. Each slot with a _data twin runs once per row of the table that twin fills, so a new
 * case is normally just a new row. Expected values are given either as the raw count (1,5 is
 * 15000) or as the text the amount prints, which drops trailing zeros. The slots share no state,
 * so they do not depend on one another's order.
 */
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>
#include <limits>

#include "platform/Importo.h"

// QCOMPARE finds this overload by argument-dependent lookup and prints both amounts with it when
// they differ, so it cannot move into the unnamed namespace below. QTest frees the returned
// buffer.
char* toString(const Importo& i) { return QTest::toString(i.Testo()); }

namespace {
// Dereferences the optional unchecked, so pass only text that DaTesto accepts.
Importo I(const char* testo) { return *Importo::DaTesto(QString::fromLatin1(testo)); }
}

class TestImporto : public QObject {
    Q_OBJECT

private slots:
    void daTesto_data();
    void daTesto();
    void daDouble_data();
    void daDouble();
    void arrotondamenti_data();
    void arrotondamenti();
    void sommeEsatte();
    void overflow();
    void perEDiviso_data();
    void perEDiviso();
    void database();
};

void TestImporto::daTesto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("decimillesimi");
    // The comma starts the decimals and the points only group thousands: 1234,56 times 10000 gives
    // 12345600.
    QTest::newRow("migliaia e decimali") << "1.234,56" << true << qint64(12345600);
    QTest::newRow("senza punti") << "1234,5" << true << qint64(12345000);
    QTest::newRow("intero") << "12" << true << qint64(120000);
    QTest::newRow("spazi attorno") << " 7 " << true << qint64(70000);
    QTest::newRow("solo decimali") << ",5" << true << qint64(5000);
    QTest::newRow("negativo") << "-0,5" << true << qint64(-5000);
    QTest::newRow("segno piu") << "+3" << true << qint64(30000);
    QTest::newRow("gruppi lunghi") << "12.345.678" << true << qint64(123456780000);
    // 1,23455 is 12345,5 ten-thousandths and becomes 12346; the negative row mirrors it to -12346.
    QTest::newRow("quinto decimale per eccesso") << "1,23455" << true << qint64(12346);
    QTest::newRow("quinto decimale negativo") << "-1,23455" << true << qint64(-12346);
    // The largest qint64, 9223372036854775807, read as ten-thousandths. One unit more, in the next
    // row, must give no value rather than wrap round to a negative amount.
    QTest::newRow("massimo") << "922.337.203.685.477,5807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("oltre il massimo") << "922337203685477,5808" << false << qint64(0);
    // A point is never taken for a decimal comma: every group after one needs exactly three
    // digits, so text such as 1.5 is refused instead of being read as 15 or 1,5.
    QTest::newRow("punto decimale") << "1.5" << false << qint64(0);
    QTest::newRow("gruppo di quattro") << "1234.567" << false << qint64(0);
    QTest::newRow("gruppo corto") << "1.23.456" << false << qint64(0);
    QTest::newRow("due virgole") << "1,2,3" << false << qint64(0);
    QTest::newRow("lettere") << "12a" << false << qint64(0);
    QTest::newRow("vuoto") << "  " << false << qint64(0);
    QTest::newRow("solo segno") << "-" << false << qint64(0);
}

void TestImporto::daTesto()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(qint64, decimillesimi);
    const auto i = Importo::DaTesto(testo);
    QCOMPARE(i.has_value(), valido);
    // A refused text leaves the optional empty, so the 0 in those rows is only a filler and is not
    // compared.
    if (valido)
        QCOMPARE(i->Decimillesimi(), decimillesimi);
}

void TestImporto::daDouble_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("decimillesimi");
    // 2.675 is 2.67499999... in binary: the decimal value counts.
    QTest::newRow("binario inesatto") << 2.675 << true << qint64(26750);
    QTest::newRow("0,1") << 0.1 << true << qint64(1000);
    // Ties go to the even count: 0.00005 is 0,5 ten-thousandths and gives 0, while 0.00015 is 1,5
    // and gives 2.
    QTest::newRow("pari per difetto") << 0.00005 << true << qint64(0);
    QTest::newRow("pari per eccesso") << 0.00015 << true << qint64(2);
    QTest::newRow("negativo") << -1.23456 << true << qint64(-12346);
    QTest::newRow("grande") << 123456789012.5 << true << qint64(1234567890125000);
    // 1e20 would need a count of 1e24, far above the qint64 limit of about 9,2e18; like NaN and
    // infinity it yields no value.
    QTest::newRow("fuori campo") << 1e20 << false << qint64(0);
    QTest::newRow("NaN") << std::nan("") << false << qint64(0);
    QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << false << qint64(0);
}

void TestImporto::daDouble()
{
    QFETCH(double, valore);
    QFETCH(bool, valido);
    QFETCH(qint64, decimillesimi);
    const auto i = Importo::DaDouble(valore);
    QCOMPARE(i.has_value(), valido);
    if (valido)
        QCOMPARE(i->Decimillesimi(), decimillesimi);
}

void TestImporto::arrotondamenti_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("lontanoDaZero");
    QTest::addColumn<QString>("pari");
    QTest::addColumn<QString>("perEccesso");
    // A tie tells the three roundings apart: 2,345 goes away from zero to 2,35, to the even digit
    // as 2,34, and upwards to 2,35.
    QTest::newRow("2,345") << "2,345" << 2 << "2,35" << "2,34" << "2,35";
    QTest::newRow("2,355") << "2,355" << 2 << "2,36" << "2,36" << "2,36";
    // The last column rounds towards plus infinity, not away from zero: -2,345 becomes -2,34
    // there, while the positive 2,3449 below rises to 2,35 though it is no tie.
    QTest::newRow("-2,345") << "-2,345" << 2 << "-2,35" << "-2,34" << "-2,34";
    QTest::newRow("-2,355") << "-2,355" << 2 << "-2,36" << "-2,36" << "-2,35";
    QTest::newRow("2,3449") << "2,3449" << 2 << "2,34" << "2,34" << "2,35";
    QTest::newRow("-2,3449") << "-2,3449" << 2 << "-2,34" << "-2,34" << "-2,34";
    QTest::newRow("0,005") << "0,005" << 2 << "0,01" << "0" << "0,01";
    // An amount rounded to nothing prints as 0, without a minus sign.
    QTest::newRow("-0,005") << "-0,005" << 2 << "-0,01" << "0" << "0";
    QTest::newRow("gia esatto") << "2,34" << 2 << "2,34" << "2,34" << "2,34";
    QTest::newRow("lire 200,6") << "200,6" << 0 << "201" << "201" << "201";
    QTest::newRow("lire 200,5") << "200,5" << 0 << "201" << "200" << "201";
    QTest::newRow("lire 201,5") << "201,5" << 0 << "202" << "202" << "202";
    QTest::newRow("lire 200,1") << "200,1" << 0 << "200" << "200" << "201";
    QTest::newRow("lire -200,5") << "-200,5" << 0 << "-201" << "-200" << "-200";
    QTest::newRow("lire -200,6") << "-200,6" << 0 << "-201" << "-201" << "-200";
    QTest::newRow("tre decimali") << "1,2345" << 3 << "1,235" << "1,234" << "1,235";
}

void TestImporto::arrotondamenti()
{
    QFETCH(QString, valore);
    QFETCH(int, decimali);
    QFETCH(QString, lontanoDaZero);
    QFETCH(QString, pari);
    QFETCH(QString, perEccesso);
    const Importo i = *Importo::DaTesto(valore);
    QCOMPARE(i.Arrotonda(decimali).Testo(), lontanoDaZero);
    QCOMPARE(i.ArrotondaPari(decimali).Testo(), pari);
    QCOMPARE(i.ArrotondaPerEccesso(decimali).Testo(), perEccesso);
}

void TestImporto::sommeEsatte()
{
    Importo somma;
    // Ten additions of 0.1 in double give 0.9999999999999999; counted in ten-thousandths they are
    // 10 times 1000, exactly one unit.
    for (int k = 0; k < 10; ++k)
        somma += I("0,1");
    QCOMPARE(somma, Importo::DaUnita(1));
    QCOMPARE(I("10,25") - I("0,25"), Importo::DaUnita(10));
    QCOMPARE(-I("3,5"), I("-3,5"));
    QCOMPARE(I("3,5") * 3, I("10,5"));
    QVERIFY(I("0,01") > Importo());
    QVERIFY(I("-0,01") < Importo());
    QCOMPARE(I("-7,25").Assoluto(), I("7,25"));
    // The integer part is cut towards zero: a floor would give -8.
    QCOMPARE(I("-7,75").ParteIntera(), qint64(-7));
    QCOMPARE(I("1234,5").ToDouble(), 1234.5);
}

void TestImporto::overflow()
{
    const Importo massimo = Importo::DaDecimillesimi(std::numeric_limits<qint64>::max());
    // One ten-thousandth is the smallest step past the maximum, and it must throw rather than
    // wrap.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, massimo + I("0,0001"));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, massimo * 2);
    // The argument itself fits in a qint64; it is the conversion to ten-thousandths, times 10000,
    // that exceeds the range about tenfold.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Importo::DaUnita(std::numeric_limits<qint64>::max() / 1000));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, massimo.Per(1e10));
    // Dividing by zero is a domain error, distinct from overflow, whether the divisor is an amount
    // or a double.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, I("1").Diviso(Importo()));
    QVERIFY_THROWS_EXCEPTION(std::domain_error, I("1").Diviso(0.0));
}

void TestImporto::perEDiviso_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("fattore");
    QTest::addColumn<bool>("dividi");
    QTest::addColumn<QString>("risultato");
    // Taxes: taxable x rate / 100, kept to four decimals.
    QTest::newRow("iva 22% di 10,25") << "10,25" << "0,22" << false << "2,255";
    QTest::newRow("iva 22% di 10,20") << "10,20" << "0,22" << false << "2,244";
    QTest::newRow("iva 20% di 1003 lire") << "1003" << "0,2" << false << "200,6";
    // Ties at the fifth decimal go to the even digit, as a currency result does.
    QTest::newRow("pari per difetto") << "1,0001" << "0,5" << false << "0,5";
    // 1,0003 times 0,5 is 0,50015, or 5001,5 ten-thousandths, and goes to the even 5002; the row
    // above has 5000,5 and goes down to 5000, printed 0,5.
    QTest::newRow("pari per eccesso") << "1,0003" << "0,5" << false << "0,5002";
    // 100 / 1,22 is 81,96721..., cut to 81,9672 by ordinary rounding at the fourth decimal.
    QTest::newRow("scorporo 22%") << "100" << "1,22" << true << "81,9672";
    QTest::newRow("lire in euro") << "1000" << "1936,27" << true << "0,5165";
    QTest::newRow("negativo") << "-12,2" << "1,22" << true << "-10";
}

void TestImporto::perEDiviso()
{
    QFETCH(QString, importo);
    QFETCH(QString, fattore);
    QFETCH(bool, dividi);
    QFETCH(QString, risultato);
    const Importo a = *Importo::DaTesto(importo);
    const Importo f = *Importo::DaTesto(fattore);
    // The same factor goes through both overloads, amount and double, and they must agree to the
    // last decimal although 0,22 or 1,22 has no exact binary form.
    const double fd = f.ToDouble();
    QCOMPARE((dividi ? a.Diviso(f) : a.Per(f)).Testo(), risultato);
    QCOMPARE((dividi ? a.Diviso(fd) : a.Per(fd)).Testo(), risultato);
}

void TestImporto::database()
{
    {
        // The connection and the query live in this inner block so that both are destroyed before
        // removeDatabase below; Qt warns that a connection is still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("importi"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, Importo INTEGER)")));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO T (id, Importo) VALUES (?, ?)")));
        // The maximum is included because a column value passing through a double would lose its
        // last digits.
        const QList<Importo> valori{I("1.234,5678"), I("-0,01"), Importo::DaDecimillesimi(std::numeric_limits<qint64>::max())};
        for (int k = 0; k < valori.size(); ++k) {
            q.addBindValue(k);
            q.addBindValue(valori[k].PerDb());
            QVERIFY(q.exec());
        }
        // Id 9 sorts after the ids 0 to 2 inserted above, so the NULL is the last row read back;
        // it must come out as a zero amount.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO T (id, Importo) VALUES (9, NULL)")));
        QVERIFY(q.exec(QStringLiteral("SELECT Importo FROM T ORDER BY id")));
        for (const Importo& atteso : valori) {
            QVERIFY(q.next());
            QCOMPARE(Importo::DaDb(q.value(0)), atteso);
        }
        QVERIFY(q.next());
        QCOMPARE(Importo::DaDb(q.value(0)), Importo());
        // Sums in SQL stay exact too.
        QVERIFY(q.exec(QStringLiteral("SELECT sum(Importo) FROM T WHERE id < 2")));
        QVERIFY(q.next());
        // Ids 0 and 1 hold 12345678 and -100, whose sum 12345578 reads as 1.234,5578. The filter
        // leaves out id 2, the maximum, with which SQLite's integer sum would overflow.
        QCOMPARE(Importo::DaDb(q.value(0)), I("1.234,5578"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("importi"));
}

QTEST_GUILESS_MAIN(TestImporto)
#include "tst_Importo.moc"
