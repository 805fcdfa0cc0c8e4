// The example firm works on working days: no Saturday, Sunday or Italian national holiday,
// Easter Monday included. The holiday rule on its own, and a firm made on 31 December 2026,
// whose two years hold every holiday of 2025 and 2026.
#include <QtTest>
#include <QSet>

#include "Esempio/DittaEsempio.h"
#include "Fixture.h"
#include "tools/GeneraDitta.h"

namespace {

// The national holidays of the firm's two years, Easter Mondays (21 April 2025, 6 April 2026)
// from the calendar.
const QSet<QString> Feste = {
    QStringLiteral("2025-01-01"), QStringLiteral("2025-01-06"), QStringLiteral("2025-04-21"), QStringLiteral("2025-04-25"),
    QStringLiteral("2025-05-01"), QStringLiteral("2025-06-02"), QStringLiteral("2025-08-15"), QStringLiteral("2025-11-01"),
    QStringLiteral("2025-12-08"), QStringLiteral("2025-12-25"), QStringLiteral("2025-12-26"), QStringLiteral("2026-01-01"),
    QStringLiteral("2026-01-06"), QStringLiteral("2026-04-06"), QStringLiteral("2026-04-25"), QStringLiteral("2026-05-01"),
    QStringLiteral("2026-06-02"), QStringLiteral("2026-08-15"), QStringLiteral("2026-11-01"), QStringLiteral("2026-12-08"),
    QStringLiteral("2026-12-25"), QStringLiteral("2026-12-26"),
};

// The date the firm is generated for; dittaNeiGiorniLavorativi also uses it as the latest date a
// record may carry.
const QDate Oggi(2026, 12, 31);

}  // namespace

// Qt Test runs the private slots in the order declared here and feeds each slot the rows of its
// _data twin. The firm is generated once and then shared: the tests after giornoLavorativo only
// read it, so none depends on another's result. Q_OBJECT in a .cpp file is why the .moc file is
// included at the end.
class TestGiorniLavorativi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void festeNazionali_data();
    void festeNazionali();
    void giornoLavorativo_data();
    void giornoLavorativo();
    void dittaNeiGiorniLavorativi_data();
    void dittaNeiGiorniLavorativi();
    void fattureInOrdine();
    void corrispettiviUnoAlGiorno();

private:
    // Declared before the connection: members are destroyed in reverse order, so the connection
    // goes before the environment whose file it uses.
    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<db::Connessione> ditta;
};

// Runs once before all the tests. It copies the model database into the test environment, opens
// the copy and fills it, so the model itself is never written to. A failure here stops the whole
// run.
void TestGiorniLavorativi::initTestCase()
{
    amb = std::make_unique<AmbienteTest>();
    const QString file = amb->ProgrammaFile(QStringLiteral("Esempio.mdb"));
    QVERIFY(QFile::copy(AmbienteTest::Modello(), file));
    // QFile::copy carries the source's permissions over, so a read-only model would give a copy
    // that cannot be filled.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    ditta = std::make_unique<db::Connessione>(file);
    const dittaesempio::Risultato r = dittaesempio::Genera(*ditta, Oggi);
    // Sixty invoices for each of the two years, the split that fattureInOrdine checks.
    QCOMPARE(r.Fatture, 120);
}

void TestGiorniLavorativi::cleanupTestCase()
{
    // The connection is dropped first, while the environment that supplied its file still exists.
    ditta.reset();
    amb.reset();
}

void TestGiorniLavorativi::festeNazionali_data()
{
    QTest::addColumn<QDate>("giorno");
    QTest::addColumn<bool>("festa");
    // Each date is an Easter Monday. Seven days earlier is the Monday before Easter, a plain day.
    // The plain day afterwards is the Wednesday, not the Tuesday, because in 2000 the Tuesday was
    // 25 April, a holiday in its own right.
    for (const QDate& d : {QDate(2024, 4, 1), QDate(2025, 4, 21), QDate(2026, 4, 6), QDate(2027, 3, 29), QDate(2000, 4, 24), QDate(2038, 4, 26)}) {
        QTest::addRow("lunedì dell'Angelo %d", d.year()) << d << true;
        QTest::addRow("lunedì santo %d", d.year()) << d.addDays(-7) << false;
        QTest::addRow("mercoledì dopo Pasqua %d", d.year()) << d.addDays(2) << false;
    }
    QTest::newRow("25 aprile, martedì dopo Pasqua 2000") << QDate(2000, 4, 25) << true;
    // Easter Sunday is no holiday by itself, as the last row expects for 2025, so here it is the
    // fixed date that counts.
    QTest::newRow("25 aprile, Pasqua 2038") << QDate(2038, 4, 25) << true;
    QTest::newRow("martedì dopo Pasqua 2025") << QDate(2025, 4, 22) << false;
    // Only the first element needs std::pair: it fixes the list's type and the others convert to
    // it. Pairs are month then day, while the row names print day then month.
    for (const auto& [mese, giorno] : {std::pair{1, 1}, {1, 6}, {4, 25}, {5, 1}, {6, 2}, {8, 15}, {11, 1}, {12, 8}, {12, 25}, {12, 26}})
        QTest::addRow("%02d/%02d", giorno, mese) << QDate(2027, mese, giorno) << true;
    // Mostly neighbours of the fixed holidays, to catch a date off by one. Some fall on a Saturday
    // in 2027, such as 2 January, and are still expected false: the holiday rule does not look at
    // weekends.
    for (const auto& [mese, giorno] : {std::pair{1, 2}, {1, 7}, {4, 24}, {4, 30}, {6, 1}, {8, 14}, {8, 16}, {10, 31}, {12, 24}, {12, 27}, {12, 31}})
        QTest::addRow("%02d/%02d", giorno, mese) << QDate(2027, mese, giorno) << false;
    QTest::newRow("venerdì santo") << QDate(2025, 4, 18) << false;
    QTest::newRow("sabato di Pasqua 2025") << QDate(2025, 4, 19) << false;
    QTest::newRow("Pasqua 2025") << QDate(2025, 4, 20) << false;
}

void TestGiorniLavorativi::festeNazionali()
{
    QFETCH(QDate, giorno);
    QFETCH(bool, festa);
    QCOMPARE(generaditta::FestaNazionale(giorno), festa);
    // The implication goes one way only: a day that is no holiday may still be a Saturday or a
    // Sunday.
    if (festa)
        QVERIFY(!generaditta::GiornoLavorativo(giorno));
}

// For each day, the working day reached going forward and the one reached going back; a day that
// is already working gives itself both ways.
void TestGiorniLavorativi::giornoLavorativo_data()
{
    QTest::addColumn<QDate>("giorno");
    QTest::addColumn<QDate>("dopo");
    QTest::addColumn<QDate>("prima");
    QTest::newRow("mercoledì") << QDate(2025, 12, 24) << QDate(2025, 12, 24) << QDate(2025, 12, 24);
    // Thursday 25 and Friday 26 are holidays, 27 and 28 the weekend, so forward lands on Monday 29
    // and back on Wednesday 24.
    QTest::newRow("Natale, Santo Stefano e la domenica") << QDate(2025, 12, 25) << QDate(2025, 12, 29) << QDate(2025, 12, 24);
    QTest::newRow("capodanno di giovedì") << QDate(2026, 1, 1) << QDate(2026, 1, 2) << QDate(2025, 12, 31);
    QTest::newRow("epifania di martedì") << QDate(2026, 1, 6) << QDate(2026, 1, 7) << QDate(2026, 1, 5);
    // Forward skips Saturday, Easter Sunday and Easter Monday to Tuesday 22; back stops at once on
    // Good Friday, which is a working day.
    QTest::newRow("sabato di Pasqua") << QDate(2025, 4, 19) << QDate(2025, 4, 22) << QDate(2025, 4, 18);
    QTest::newRow("lunedì dell'Angelo") << QDate(2026, 4, 6) << QDate(2026, 4, 7) << QDate(2026, 4, 3);
    QTest::newRow("25 aprile di venerdì") << QDate(2025, 4, 25) << QDate(2025, 4, 28) << QDate(2025, 4, 24);
    QTest::newRow("domenica 1 novembre") << QDate(2026, 11, 1) << QDate(2026, 11, 2) << QDate(2026, 10, 30);
    QTest::newRow("sabato 15 agosto") << QDate(2026, 8, 15) << QDate(2026, 8, 17) << QDate(2026, 8, 14);
}

void TestGiorniLavorativi::giornoLavorativo()
{
    QFETCH(QDate, giorno);
    QFETCH(QDate, dopo);
    QFETCH(QDate, prima);
    QCOMPARE(generaditta::Lavorativo(giorno), dopo);
    QCOMPARE(generaditta::Lavorativo(giorno, false), prima);
    // A day is working exactly when the forward search leaves it where it is.
    QCOMPARE(generaditta::GiornoLavorativo(giorno), giorno == dopo);
}

// Each query returns a label for the failure message and then the date to check. The minimum keeps
// a query that finds too little, or nothing, from passing unnoticed.
void TestGiorniLavorativi::dittaNeiGiorniLavorativi_data()
{
    QTest::addColumn<QString>("sql");  // what is dated and its date
    QTest::addColumn<int>("minimo");   // at least this many
    const auto riga = [](const char* nome, const char* sql, int minimo) { QTest::newRow(nome) << QString::fromUtf8(sql) << minimo; };
    riga("fatture", "SELECT 'fattura ' || Numero || '/' || Anno, Data FROM TestataFatture", 120);
    riga("registrazioni", "SELECT 'registrazione ' || idPrimanota, DataRegistrazione FROM PrimanotaDocumenti", 600);
    riga("documenti dei fornitori",
         "SELECT 'documento ' || NDocumento, DataDocumento FROM PrimanotaDocumenti WHERE TipoIVA = 'A'", 140);
    // Rows without a movement date are left out, since an empty date would fail the validity
    // check.
    riga("scadenze pagate e incassate",
         "SELECT 'scadenza del ' || DataScadenza, DataMovimento FROM PrimanotaMovimenti WHERE DataMovimento IS NOT NULL", 200);
    // The quarters' VAT settlements are booked on the quarter's last day, whatever day it is.
    for (const char* colonna : {"DataCompetenza", "DataArticolo"})
        QTest::addRow("articoli del giornale, %s", colonna)
            << QStringLiteral("SELECT Descrizione, %1 FROM GiornaleTestata WHERE Descrizione NOT LIKE 'Liquidazione IVA %'")
                   .arg(QLatin1String(colonna))
            << 900;
    // The IN subquery yields each entry once, however many of its lines touch the account.
    riga("movimenti di banca",
         "SELECT Descrizione, DataCompetenza FROM GiornaleTestata WHERE idTestata IN (SELECT idTestata FROM GiornaleRighe "
         "WHERE idConto = '001.001.002')",
         250);
    riga("bolle", "SELECT 'bolla ' || Numero, Data FROM TestataBolle", 36);
    riga("ordini", "SELECT 'ordine ' || Numero, Data FROM TestataOrdCli", 12);
    riga("preventivi", "SELECT 'preventivo ' || Numero, Data FROM TestataPreventivi", 12);
    riga("movimenti di magazzino", "SELECT 'movimento ' || idCausale, DataMovimento FROM GiornaleMagazzino", 800);
}

// Everything the firm did is dated on a working day of its two years.
void TestGiorniLavorativi::dittaNeiGiorniLavorativi()
{
    QFETCH(QString, sql);
    QFETCH(int, minimo);
    QVERIFY(ditta);
    const QList<QVariantList> righe = ditta->Righe(sql);
    QVERIFY2(righe.size() >= minimo, qPrintable(QString::number(righe.size())));
    QStringList festivi;
    for (const QVariantList& r : righe) {
        // Keeps the yyyy-MM-dd part and drops any time after it; the same text is looked up in
        // Feste.
        const QString iso = r.at(1).toString().left(10);
        const QDate giorno = QDate::fromString(iso, Qt::ISODate);
        QVERIFY2(giorno.isValid() && giorno.year() >= 2025 && giorno <= Oggi, qPrintable(r.at(0).toString() + QLatin1Char(' ') + iso));
        // Qt counts Monday as 1 and Sunday as 7. Holidays come from the list above and not from
        // generaditta, so an error in the generator's own rule would show up here.
        if (giorno.dayOfWeek() > 5 || Feste.contains(iso))
            festivi << r.at(0).toString() + QStringLiteral(" del ") + iso;
    }
    // Offending records are gathered first, so one failure reports how many there are and names up
    // to ten.
    QVERIFY2(festivi.isEmpty(), qPrintable(QStringLiteral("%1 di %2: ").arg(festivi.size()).arg(righe.size())
                                           + festivi.mid(0, 10).join(QStringLiteral("; "))));
}

// Each year's invoices are numbered from 1 without gaps and dated in the order of their numbers.
void TestGiorniLavorativi::fattureInOrdine()
{
    QVERIFY(ditta);
    for (const int anno : {2025, 2026}) {
        const QList<QVariantList> fatture =
            ditta->Righe(QStringLiteral("SELECT Numero, Data FROM TestataFatture WHERE Anno = ? ORDER BY Numero"), {anno});
        QCOMPARE(fatture.size(), 60);
        QString precedente;
        for (int i = 0; i < fatture.size(); ++i) {
            // With the rows sorted by number this catches gaps and duplicates alike: 1, 2, 4 and
            // 1, 2, 2 both fail at the third row, where 3 is expected.
            QCOMPARE(fatture.at(i).at(0).toInt(), i + 1);
            const QString data = fatture.at(i).at(1).toString().left(10);
            // ISO dates sort as text in calendar order. Several invoices may share a day, hence >=
            // and not >.
            QVERIFY2(data >= precedente, qPrintable(QStringLiteral("%1/%2 del %3").arg(i + 1).arg(anno).arg(data)));
            QCOMPARE(data.left(4).toInt(), anno);
            precedente = data;
        }
    }
}

// A year's takings are registered on as many working days, one a day.
void TestGiorniLavorativi::corrispettiviUnoAlGiorno()
{
    QVERIFY(ditta);
    for (const int anno : {2025, 2026}) {
        // Both counts must be 200: if two takings shared a date, the distinct count would drop to
        // 199. That the dates are working days is checked by the "registrazioni" row, which reads
        // the whole table.
        const QList<QVariantList> r = ditta->Righe(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT DataRegistrazione) FROM PrimanotaDocumenti "
                                                                  "WHERE TipoIVA = 'C' AND EsercizioIVA = ?"),
                                                   {anno});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().at(0).toInt(), 200);
        QCOMPARE(r.first().at(1).toInt(), 200);
    }
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestGiorniLavorativi)
#include "tst_GiorniLavorativi.moc"
