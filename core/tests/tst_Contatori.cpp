/*
 * Checks how a document counter is raised in ProgrDocumenti and how the text stamp that replaces
 * an earlier one is made. The counter test runs Alza inside a write on a fresh firm and then
 * compares the whole table, so a stray or duplicate row fails as well. The stamp is tested twice:
 * against the system clock, where the result can only be bracketed between two readings, and
 * against a given moment in Rome, where it is known exactly. Stamps have a fixed width with the
 * largest unit first, so comparing them as text also compares them in time.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/Contatori.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

using Contatori::Verso;

// Lets a Verso travel in a QVariant, as the values of a test data column do.
Q_DECLARE_METATYPE(Contatori::Verso)

class TestContatori : public QObject {
    Q_OBJECT

private slots:
    void alza_data();
    void alza();
    void nuovoTimbro_data();
    void nuovoTimbro();
    void timbroAllOra_data();
    void timbroAllOra();
};

void TestContatori::alza_data()
{
    // Tells a missing row from a row whose Progressivo is Null, since prima is Null in both cases.
    QTest::addColumn<bool>("riga");
    QTest::addColumn<QVariant>("prima");
    QTest::addColumn<Verso>("verso");
    QTest::addColumn<qint64>("atteso");
    // The number passed is 5 throughout. From 9, SoloInAlto keeps 9 and AncheInBasso goes down to
    // 5; from 3 or from nothing, both give 5.
    const Verso su = Verso::SoloInAlto;
    const Verso giu = Verso::AncheInBasso;
    QTest::newRow("senza riga") << false << QVariant() << su << qint64(5);
    QTest::newRow("senza riga, stampa") << false << QVariant() << giu << qint64(5);
    QTest::newRow("riga vuota") << true << QVariant() << su << qint64(5);
    QTest::newRow("riga vuota, stampa") << true << QVariant() << giu << qint64(5);
    QTest::newRow("più basso") << true << QVariant(3) << su << qint64(5);
    QTest::newRow("uguale") << true << QVariant(5) << su << qint64(5);
    QTest::newRow("più alto resta") << true << QVariant(9) << su << qint64(9);
    QTest::newRow("più alto, stampa") << true << QVariant(9) << giu << qint64(5);
    QTest::newRow("più basso, stampa") << true << QVariant(3) << giu << qint64(5);
    // 4294967301 is 2^32 + 5: cut to 32 bits it would read as 5 and the higher counter would be
    // lost.
    QTest::newRow("oltre 32 bit resta") << true << QVariant(qint64(4294967301)) << su << qint64(4294967301);
}

void TestContatori::alza()
{
    QFETCH(bool, riga);
    QFETCH(QVariant, prima);
    QFETCH(Verso, verso);
    QFETCH(qint64, atteso);
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Contatori")) + QStringLiteral("/Brevix.mdb"));
    // Clears whatever the new firm starts with, because the check at the end lists every row of
    // the table.
    c.Esegui(QStringLiteral("DELETE FROM ProgrDocumenti"));
    // Neighbours of another year and another code stay as they are.
    c.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2025, 'FT', 1), (2026, 'DDT', 1)"));
    if (riga)
        c.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2026, 'FT', ?)"), {prima});
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(
        c, [&](modErroriCondivisione::Scrittura& s) { Contatori::Alza(s, 2026, QStringLiteral("FT"), 5, verso); }));
    QCOMPARE(c.Righe(QStringLiteral("SELECT Anno, TipoDocumento, Progressivo FROM ProgrDocumenti ORDER BY Anno, TipoDocumento")),
             (QList<QVariantList>{{2025, QStringLiteral("FT"), 1}, {2026, QStringLiteral("DDT"), 1}, {2026, QStringLiteral("FT"), atteso}}));
}

void TestContatori::nuovoTimbro_data()
{
    QTest::addColumn<QString>("precedente");
    QTest::addColumn<QString>("atteso");  // empty: now
    QTest::newRow("nuovo") << QString() << QString();
    QTest::newRow("passato") << "2001-02-03 04:05:06.789" << QString();
    // A previous stamp that cannot be read sets no lower limit, so the clock is used.
    QTest::newRow("non leggibile") << "ieri" << QString();
    // A previous stamp ahead of the clock is moved on by one millisecond, from .011 to .012. The
    // next row carries that step through to a new year.
    QTest::newRow("futuro") << "2999-06-07 08:09:10.011" << "2999-06-07 08:09:10.012";
    QTest::newRow("fine d'anno") << "9998-12-31 23:59:59.999" << "9999-01-01 00:00:00.000";
    // Four digits of year: the last stamp the text holds stays.
    QTest::newRow("oltre l'anno 9999") << "9999-12-31 23:59:59.999" << "9999-12-31 23:59:59.999";
    QTest::newRow("l'ultimo millesimo") << "9999-12-31 23:59:59.998" << "9999-12-31 23:59:59.999";
}

// Every stamp is written in the same fixed shape and comes after the one it replaces.
void TestContatori::nuovoTimbro()
{
    QFETCH(QString, precedente);
    QFETCH(QString, atteso);
    const QString formato = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    // The call is bracketed by two readings of the clock, so the stamp must fall between them
    // however slow the run.
    const QDateTime prima = QDateTime::currentDateTime();
    const QString timbro = Contatori::NuovoTimbro(precedente);
    const QDateTime dopo = QDateTime::currentDateTime();
    if (!atteso.isEmpty()) {
        QCOMPARE(timbro, atteso);
        return;
    }
    const QDateTime letto = QDateTime::fromString(timbro, formato);
    QVERIFY2(letto.isValid(), qPrintable(timbro));
    // Writing the parsed time out again must give the same text, which proves the exact shape and
    // not just that it can be parsed.
    QCOMPARE(letto.toString(formato), timbro);
    QVERIFY(letto >= prima && letto <= dopo);
}

// Now as a clock in Rome shows it: in the hour the autumn repeats, a stamp never sorts before
// the one it replaces.
void TestContatori::timbroAllOra_data()
{
    QTest::addColumn<QString>("precedente");
    QTest::addColumn<QDateTime>("utc");  // now
    QTest::addColumn<QString>("atteso");
    const auto utc = [](int mese, int giorno, int ora, int minuto) {
        return QDateTime(QDate(2026, mese, giorno), QTime(ora, minuto), Qt::UTC);
    };
    // 25 October 2026: 01:00 UTC is 03:00 summer time, and the clocks go back to 02:00.
    QTest::newRow("ora ripetuta, prima il precedente") << "2026-10-25 02:40:00.000" << utc(10, 25, 1, 10) << "2026-10-25 02:40:00.001";
    // 01:10 UTC is 02:10 winter time, later than 02:05, so the clock is used. In the row above,
    // 02:40 was summer time, half an hour earlier but later as text, so the stamp becomes
    // 02:40:00.001.
    QTest::newRow("ora ripetuta, precedente più vecchio") << "2026-10-25 02:05:00.000" << utc(10, 25, 1, 10)
                                                         << "2026-10-25 02:10:00.000";
    QTest::newRow("prima dell'ora ripetuta") << "2026-10-25 01:59:00.000" << utc(10, 25, 0, 30) << "2026-10-25 02:30:00.000";
    QTest::newRow("ora legale") << QString() << utc(7, 1, 10, 0) << "2026-07-01 12:00:00.000";
    QTest::newRow("ora solare") << "2026-01-01 00:00:00.000" << utc(12, 1, 10, 0) << "2026-12-01 11:00:00.000";
    QTest::newRow("precedente oltre l'anno 9999") << "9999-12-31 23:59:59.999" << utc(10, 25, 1, 10) << "9999-12-31 23:59:59.999";
    // With a T in place of the space and no milliseconds it is not a stamp of this shape, so its
    // later time of 02:40 does not hold the clock back.
    QTest::newRow("precedente di altra forma") << "2026-10-25T02:40:00" << utc(10, 25, 1, 10) << "2026-10-25 02:10:00.000";
}

void TestContatori::timbroAllOra()
{
    QFETCH(QString, precedente);
    QFETCH(QDateTime, utc);
    QFETCH(QString, atteso);
    const QTimeZone roma("Europe/Rome");
    // Fails at once where the system has no data for this time zone, before any wrong hour is
    // compared.
    QVERIFY(roma.isValid());
    const QString timbro = Contatori::NuovoTimbro(precedente, utc.toTimeZone(roma));
    QCOMPARE(timbro, atteso);
    // Text order has meaning only between stamps of the same shape, so the 19-character one is
    // skipped against the usual 23. The last stamp of the year 9999 may repeat, having no
    // successor.
    if (!precedente.isEmpty() && precedente.size() == atteso.size())
        QVERIFY(precedente < timbro || precedente == QStringLiteral("9999-12-31 23:59:59.999"));
}

QTEST_GUILESS_MAIN(TestContatori)
#include "tst_Contatori.moc"
