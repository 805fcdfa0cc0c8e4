#include <QtTest>
#include <QSqlDatabase>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <bit>
#include <charconv>

#include "platform/Decimale.h"
#include "platform/DecimaleDb.h"
#include "platform/RifiutoOperazione.h"

namespace {

QString Testo(const decimale::Numero& n)
{
    const decimale::Numero m = decimale::Normalizzato(n);
    return decimale::Testo(m.cifre, m.scala, false);
}

// The number typed, as a REAL column receives it.
double Reale(const char* testo) { return decimale::ToDouble(*decimale::DaTesto(QString::fromLatin1(testo))); }

}  // namespace

class TestDecimale : public QObject {
    Q_OBJECT

private slots:
    void daDb_data();
    void daDb();
    void inDoubleComeIlTesto_data();
    void inDoubleComeIlTesto();
    void daRealeComeIlTestoPiuBreve();
};

// A number goes to its column and comes back as it went: REAL, INTEGER or TEXT.
void TestDecimale::daDb_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("un decimo") << "REAL" << QVariant(Reale("0,1")) << "0,1";
    QTest::newRow("2,675") << "REAL" << QVariant(Reale("2,675")) << "2,675";
    QTest::newRow("negativo") << "REAL" << QVariant(Reale("-12,5")) << "-12,5";
    QTest::newRow("sedici cifre") << "REAL" << QVariant(Reale("1234567890,123456")) << "1234567890,123456";
    QTest::newRow("diciassette cifre") << "REAL" << QVariant(Reale("0,30000000000000004")) << "0,30000000000000004";
    QTest::newRow("piccolo") << "REAL" << QVariant(Reale("0,000000001")) << "0,000000001";
    QTest::newRow("zero") << "REAL" << QVariant(Reale("0")) << "0";
    QTest::newRow("intero") << "REAL" << QVariant(Reale("1000")) << "1000";
    QTest::newRow("negativo sotto l'unità") << "REAL" << QVariant(Reale("-0,05")) << "-0,05";
    QTest::newRow("intero grande") << "INTEGER" << QVariant(qint64(1234567890123456789)) << "1234567890123456789";
    QTest::newRow("intero") << "INTEGER" << QVariant(qint64(-42)) << "-42";
    // A text is read as the field tables read it: Italian, a point standing for the comma.
    QTest::newRow("testo col punto") << "TEXT" << QVariant(QStringLiteral("1.25")) << "1,25";
    QTest::newRow("testo con la virgola") << "TEXT" << QVariant(QStringLiteral("1,5")) << "1,5";
    QTest::newRow("testo negativo con spazi") << "TEXT" << QVariant(QStringLiteral(" -2,5 ")) << "-2,5";
    QTest::newRow("testo vuoto") << "TEXT" << QVariant(QStringLiteral("")) << "0";
    QTest::newRow("testo 1.000: un punto decimale") << "TEXT" << QVariant(QStringLiteral("1.000")) << "1";
    // A text that is no number is damaged data, not 0 nor its C reading.
    QTest::newRow("testo con esponente") << "TEXT" << QVariant(QStringLiteral("1e3")) << "rifiuto";
    QTest::newRow("testo non numero") << "TEXT" << QVariant(QStringLiteral("abc")) << "rifiuto";
    QTest::newRow("testo con migliaia e decimali") << "TEXT" << QVariant(QStringLiteral("1.000,5")) << "rifiuto";
    QTest::newRow("testo con due virgole") << "TEXT" << QVariant(QStringLiteral("1,2,3")) << "rifiuto";
    QTest::newRow("Null") << "REAL" << QVariant() << "0";
}

void TestDecimale::daDb()
{
    QFETCH(QString, tipo);
    QFETCH(QVariant, valore);
    QFETCH(QString, atteso);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("decimali"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // No affinity: the column keeps the storage class of the value bound.
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE T (v)")));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO T (v) VALUES (?)")));
        q.addBindValue(valore);
        QVERIFY(q.exec());
        QVERIFY(q.exec(QStringLiteral("SELECT v, typeof(v) FROM T")));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), valore.isNull() ? QStringLiteral("null") : tipo.toLower());
        const std::optional<decimale::Numero> letto = decimale::LeggiDb(q.value(0));
        QCOMPARE(letto ? Testo(*letto) : QStringLiteral("rifiuto"), atteso);
        try {
            QCOMPARE(Testo(decimale::DaDb(q.value(0))), atteso);
        } catch (const RifiutoOperazione& e) {
            QCOMPARE(QStringLiteral("rifiuto"), atteso);
            QVERIFY2(e.Messaggio().contains(QStringLiteral("(\"") + valore.toString() + QStringLiteral("\") non è un numero")),
                     qPrintable(e.Messaggio()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("decimali"));
}

// A decimal becomes the double its text reads as, on both sides of the digits and powers of ten
// a double holds exactly.
void TestDecimale::inDoubleComeIlTesto_data()
{
    QTest::addColumn<QString>("numero");
    for (const char* n : {"0", "0.1", "-0.05", "2.675", "12.34", "1234567890.123456", "9007199254740991", "-9007199254740991",
                          "9007199254740992", "9007199254740993", "900719925474099.3", "0.9007199254740993", "1e-22", "3e-22",
                          "1e-23", "7e-23", "123456789012345678901234567890", "0.30000000000000004", "-1.7976931348623157"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestDecimale::inDoubleComeIlTesto()
{
    QFETCH(QString, numero);
    const QByteArray testo = numero.toLatin1();
    double atteso = 0;
    QVERIFY(std::from_chars(testo.constData(), testo.constData() + testo.size(), atteso).ec == std::errc());
    // The decimal itself, whatever the notation: digits and scale from the text.
    const qsizetype e = testo.indexOf('e');
    const QByteArray mantissa = e < 0 ? testo : testo.left(e);
    const qsizetype punto = mantissa.indexOf('.');
    decimale::Numero n;
    n.scala = (punto < 0 ? 0 : int(mantissa.size() - punto - 1)) - (e < 0 ? 0 : testo.mid(e + 1).toInt());
    for (const char ch : mantissa)
        if (ch >= '0' && ch <= '9')
            n.cifre = n.cifre * 10 + (ch - '0');
    if (mantissa.startsWith('-'))
        n.cifre = -n.cifre;
    // Bit for bit: QCOMPARE on doubles would forgive the last digit.
    QCOMPARE(std::bit_cast<quint64>(decimale::ToDouble(n)), std::bit_cast<quint64>(atteso));
}

// A stored REAL reads back as the shortest text that gives the same double, digits and scale
// alike: prices and quantities of few decimals, integers, values near the limits of the quick
// reading, and doubles of any bits.
void TestDecimale::daRealeComeIlTestoPiuBreve()
{
    // The shortest scientific text, its digits and exponent taken as they are written.
    const auto daTesto = [](double v) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        const std::string_view t(buf, r.ptr - buf);
        const std::size_t e = t.find('e');
        decimale::Numero n;
        int decimali = 0;
        bool punto = false;
        for (const char ch : t.substr(0, e)) {
            if (ch == '.')
                punto = true;
            else if (ch >= '0' && ch <= '9') {
                n.cifre = n.cifre * 10 + (ch - '0');
                decimali += punto ? 1 : 0;
            }
        }
        int esponente = 0;
        std::from_chars(t.data() + e + 1 + (t[e + 1] == '+'), t.data() + t.size(), esponente);
        n.scala = decimali - esponente;
        for (; n.scala < 0; ++n.scala)
            n.cifre *= 10;
        // Past 36 decimals nothing shows: rounded there, halves to even.
        if (n.scala > 36) {
            const int taglio = n.scala - 36;
            n.cifre = taglio > 38 ? 0 : decimale::Dividi(n.cifre, decimale::Potenza10(taglio), decimale::Regola::MetaPari);
            n.scala = 36;
        }
        if (t.front() == '-')
            n.cifre = -n.cifre;
        return decimale::Normalizzato(n);
    };
    QList<double> valori = {0.1, -0.05, 2.675, 12.5, 10.0, 1200.0, 0.30000000000000004, 1e-7, 123456.789, -999999.999999,
                            0x1p40, 0x1p40 - 1, (0x1p40 - 1) / 10, 1099511.627775, 1099511627775.5, 9007199254740991.0, 1e29};
    QRandomGenerator g(7);
    for (int i = 0; i < 20000; ++i) {
        static constexpr double potenze[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
        const qint64 cifre = qint64(g.generate64() >> (g.bounded(63) + 1)) * (g.bounded(2) ? 1 : -1);
        valori << double(cifre) / potenze[g.bounded(9)];
        const double a_caso = std::bit_cast<double>(g.generate64());
        if (std::isfinite(a_caso) && std::fabs(a_caso) < 1e30)
            valori << a_caso;
    }
    for (const double v : std::as_const(valori)) {
        const decimale::Numero atteso = daTesto(v);
        const std::optional<decimale::Numero> letto = decimale::DaReale(v);
        QVERIFY2(letto, qPrintable(QString::number(v, 'g', 17)));
        QVERIFY2(letto->cifre == atteso.cifre && letto->scala == atteso.scala, qPrintable(QString::number(v, 'g', 17)));
    }
}

QTEST_GUILESS_MAIN(TestDecimale)
#include "tst_Decimale.moc"
