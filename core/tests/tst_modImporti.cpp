/*
 * Checks the amount helpers of modImporti: the formats built from the options, the number of
 * decimals for prices, text without zeros, the filters for typed keys and the price with VAT
 * added. The results depend on global options, so each test goes through Opzioni, which sets them
 * and rebuilds the formats held in the current Contesto, before calling the function under test.
 * cleanup puts a fixed set of options back after each run, so rows do not influence one another.
 * Only the VAT test needs a database.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modImporti.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using namespace modImporti;

namespace {

// Sets the options the formats depend on and rebuilds them.
void Opzioni(const QString& moneta, bool costiConDecimali, int decimaliCosti, int decimaliQuantita)
{
    OpzioniProgramma.MonetaDefault = moneta;
    OpzioniProgramma.CostiConDecimali = costiConDecimali;
    OpzioniProgramma.NumeroDecimaliCostiUnitari = qint16(decimaliCosti);
    OpzioniProgramma.NumeroDecimaliQuantita = qint16(decimaliQuantita);
    // Derived from the number of decimals so that the two options cannot contradict each other.
    OpzioniProgramma.QuantitaConDecimali = decimaliQuantita > 0;
    // Must come last: the formats are computed from the options above, and changing an option
    // without this call would leave the old formats in use.
    ImpostaFormatiImporti(Contesto::Corrente());
}

// Types the keys one by one into an empty box, each through the filter.
QString Digita(const QString& tasti, const std::function<char16_t(char16_t, modTastiera::StatoCasella&)>& filtro)
{
    // Stands in for a text box: its text, the caret and the length of the selection. The filter
    // sees this state on each key, so it can judge by what has been typed so far.
    modTastiera::StatoCasella c;
    for (const QChar k : tasti) {
        // A result of 0 means the key is refused. Otherwise the returned character is inserted,
        // which may differ from the one typed, as when a point becomes a comma. Backspace would be
        // inserted as a character, so tasti should hold printable keys only.
        const char16_t r = filtro(k.unicode(), c);
        if (r) {
            c.testo.insert(c.inizioSelezione, QChar(r));
            ++c.inizioSelezione;
        }
        // No selection is carried over to the next key, so typing always inserts at the caret.
        c.lunghezzaSelezione = 0;
    }
    return c.testo;
}

}  // namespace

// Qt Test runs init before and cleanup after every data row, not just once per test function.
class TestModImporti : public QObject {
    Q_OBJECT

private slots:
    // Any Qt warning makes the test fail, since the pattern matches every text.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void cleanup() { Opzioni(QStringLiteral("E"), true, 2, 0); }
    void formati_data();
    void formati();
    void decimaliPrezzi_data();
    void decimaliPrezzi();
    void senzaZero();
    void filtri_data();
    void filtri();
    void prezzoIvato_data();
    void prezzoIvato();
};

// The length is that of the format string. For costs it is 9 characters for "#,###,##0", one for
// the point and the decimals: 9 + 1 + 4 = 14. Quantities start from 5, and with 0 decimals the
// point stays, so "####0." has 6.
void TestModImporti::formati_data()
{
    QTest::addColumn<int>("costi");
    QTest::addColumn<int>("quantita");
    QTest::addColumn<QString>("formatoCosti");
    QTest::addColumn<int>("lunghezzaCosti");
    QTest::addColumn<QString>("formatoQuantita");
    QTest::addColumn<int>("lunghezzaQuantita");
    QTest::newRow("4 e 2") << 4 << 2 << "#,###,##0.0000" << 14 << "####0.00" << 8;
    QTest::newRow("2 e 0") << 2 << 0 << "#,###,##0.00" << 12 << "####0." << 6;
    QTest::newRow("7 e 4") << 7 << 4 << "#,###,##0.0000000" << 17 << "####0.0000" << 10;
}

void TestModImporti::formati()
{
    QFETCH(int, costi);
    QFETCH(int, quantita);
    Opzioni(QStringLiteral("E"), true, costi, quantita);
    QCOMPARE(Contesto::Corrente().Decimali.Costi, costi);
    QCOMPARE(Contesto::Corrente().Decimali.Quantita, quantita);
    // QTEST compares with the column of the given name in the current row, which is why these
    // columns are not fetched.
    QTEST(Contesto::Corrente().Decimali.FormatoCosti, "formatoCosti");
    QTEST(Contesto::Corrente().Decimali.LunghezzaFormatoCosti, "lunghezzaCosti");
    QTEST(Contesto::Corrente().Decimali.FormatoQuantita, "formatoQuantita");
    QTEST(Contesto::Corrente().Decimali.LunghezzaFormatoQuantita, "lunghezzaQuantita");
}

void TestModImporti::decimaliPrezzi_data()
{
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<bool>("costiConDecimali");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("lire con decimali") << "L" << true << "2";
    QTest::newRow("lire senza") << "L" << false << "0";
    QTest::newRow("euro con decimali") << "E" << true << "5";
    QTest::newRow("euro senza") << "E" << false << "2";
}

void TestModImporti::decimaliPrezzi()
{
    QFETCH(QString, moneta);
    QFETCH(bool, costiConDecimali);
    // Five decimals for costs cannot be confused with the fixed 2 and 0. Only euro with decimals
    // follows this option; euro without gives 2, and lire give 2 or 0.
    Opzioni(moneta, costiConDecimali, 5, 0);
    QTEST(DecimaliPrezzi(Contesto::Corrente()), "atteso");
}

// Zero becomes an empty text. Amounts get 2 decimals in euro and none in lire, while prices in
// euro follow the 4 decimals set here and those in lire get 2: 1234.5 becomes 1.234,5000 or
// 1.234,50.
void TestModImporti::senzaZero()
{
    Opzioni(QStringLiteral("E"), true, 4, 0);
    QCOMPARE(FormattaImportoNoZero(Importo(), QStringLiteral("E")), QString());
    QCOMPARE(FormattaImportoNoZero(*Importo::DaTesto(u"1234,5"), QStringLiteral("E")), QStringLiteral("1.234,50"));
    QCOMPARE(FormattaImportoNoZero(*Importo::DaTesto(u"-1500"), QStringLiteral("L")), QStringLiteral("-1.500"));
    QCOMPARE(FormattaPrezzoNoZero(Contesto::Corrente(), 0, QStringLiteral("E")), QString());
    QCOMPARE(FormattaPrezzoNoZero(Contesto::Corrente(), 1234.5, QStringLiteral("E")), QStringLiteral("1.234,5000"));
    QCOMPARE(FormattaPrezzoNoZero(Contesto::Corrente(), 1234.5, QStringLiteral("L")), QStringLiteral("1.234,50"));
}

void TestModImporti::filtri_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<bool>("costiConDecimali");
    QTest::addColumn<int>("decimaliQuantita");
    QTest::addColumn<int>("decimaliCosti");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("atteso");
    // Prices in euro with 4 decimals: at most 14 - 4 - 1 = 9 integer digits.
    QTest::newRow("prezzo euro") << "prezzo" << "E" << true << 0 << 4 << "1234567890.12345x" << "123456789,1234";
    // Euro prices fall back to 2 decimals here, so the 5 is refused. The typed point comes out as
    // a comma.
    QTest::newRow("prezzo euro senza decimali costi") << "prezzo" << "E" << false << 0 << 4 << "12.345" << "12,34";
    QTest::newRow("prezzo lire con decimali") << "prezzo" << "L" << true << 0 << 4 << "1500,505" << "1500,50";
    // With no decimals allowed the comma is dropped but the digits after it still pass, so 1500,5
    // ends up as 15005.
    QTest::newRow("prezzo lire senza decimali") << "prezzo" << "L" << false << 0 << 4 << "1500,5-" << "15005";
    // The option is on but the number of decimals is 0, and that is enough to refuse the comma.
    QTest::newRow("prezzo euro, costi senza decimali") << "prezzo" << "E" << true << 0 << 0 << "12,5" << "125";
    QTest::newRow("prezzo meno rifiutato") << "prezzo" << "E" << true << 0 << 4 << "-12" << "12";
    QTest::newRow("negativo all'inizio") << "prezzoNeg" << "E" << true << 0 << 4 << "-12,5" << "-12,5";
    QTest::newRow("negativo secondo meno") << "prezzoNeg" << "E" << true << 0 << 4 << "--1" << "-1";
    // The minus is accepted only as the first character, so here it is dropped and the 2 still
    // goes in.
    QTest::newRow("negativo dopo una cifra") << "prezzoNeg" << "E" << true << 0 << 4 << "1-2" << "12";
    QTest::newRow("negativo lire") << "prezzoNeg" << "L" << false << 0 << 4 << "-1,5" << "-15";
    // Quantities with 2 decimals: "####0.00", at most 5 integer digits.
    QTest::newRow("quantita con decimali") << "quantita" << "E" << true << 2 << 4 << "123456,123" << "12345,12";
    QTest::newRow("quantita intere") << "quantita" << "E" << true << 0 << 4 << "12,5" << "125";
}

void TestModImporti::filtri()
{
    QFETCH(QString, filtro);
    QFETCH(QString, moneta);
    QFETCH(bool, costiConDecimali);
    QFETCH(int, decimaliQuantita);
    QFETCH(int, decimaliCosti);
    QFETCH(QString, tasti);
    // The default currency stays euro even in the rows for lire: the price filters must go by the
    // currency passed to them, not by the option.
    Opzioni(QStringLiteral("E"), costiConDecimali, decimaliCosti, decimaliQuantita);
    std::function<char16_t(char16_t, modTastiera::StatoCasella&)> f;
    if (filtro == QLatin1String("prezzo"))
        f = [&](char16_t t, modTastiera::StatoCasella& c) { return PrezzoKeyPress(Contesto::Corrente(), t, c, moneta); };
    else if (filtro == QLatin1String("prezzoNeg"))
        f = [&](char16_t t, modTastiera::StatoCasella& c) { return PrezzoNegKeyPress(Contesto::Corrente(), t, c, moneta); };
    else
        f = [](char16_t t, modTastiera::StatoCasella& c) { return QuantitaKeyPress(Contesto::Corrente(), t, c); };
    QTEST(Digita(tasti, f), "atteso");
    // Backspace always passes.
    modTastiera::StatoCasella c{QStringLiteral("1"), 1, 0};
    QCOMPARE(f(8, c), char16_t(8));
}

// Rounding follows the decimals for prices: 0.12345 plus 20% is 0.14814, giving 0.1481 with 4
// decimals and 0.15 with 2. Halves go up, so 0.00015 gives 0.0002. In lire without decimals, 1001
// plus 22% is 1221.22 and gives 1221.
void TestModImporti::prezzoIvato_data()
{
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<bool>("costiConDecimali");
    QTest::addColumn<double>("prezzo");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<double>("atteso");
    QTest::newRow("euro 4 decimali") << "E" << true << 100.0 << "20" << 120.0;
    QTest::newRow("euro arrotondato a 4") << "E" << true << 0.12345 << "20" << 0.1481;
    QTest::newRow("euro meta in su") << "E" << true << 0.000125 << "20" << 0.0002;
    QTest::newRow("euro senza decimali costi") << "E" << false << 0.12345 << "20" << 0.15;
    QTest::newRow("lire") << "L" << true << 1000.0 << "20" << 1200.0;
    QTest::newRow("lire senza decimali costi") << "L" << false << 1001.0 << "22" << 1221.0;
    QTest::newRow("codice con decimali di aliquota") << "E" << true << 10.0 << "4" << 10.4;
    // An unknown code adds no VAT, but the price is still rounded to 4 decimals, so 100.00004
    // becomes 100.
    QTest::newRow("codice mancante") << "E" << true << 100.00004 << "99" << 100.0;
    QTest::newRow("codice vuoto") << "E" << true << 100.0 << "" << 100.0;
}

void TestModImporti::prezzoIvato()
{
    QFETCH(QString, moneta);
    QFETCH(bool, costiConDecimali);
    QFETCH(double, prezzo);
    QFETCH(QString, codice);
    QFETCH(double, atteso);
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase());
    db::Connessione& c = modDatabase::Db();
    // The table is emptied first so that the codes 20, 22 and 4 have known rates and code 99
    // certainly does not exist.
    c.Esegui(QStringLiteral("DELETE FROM TabellaIVA"));
    c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota) VALUES (20, 'Iva 20%', 20), "
                            "(22, 'Iva 22%', 22), (4, 'Iva 4%', 4)"));
    Opzioni(moneta, costiConDecimali, 4, 0);
    // QCOMPARE on doubles allows a tiny relative difference, so binary noise passes while an error
    // in the fourth decimal does not.
    QCOMPARE(PrezzoIvato(Contesto::Corrente(), prezzo, codice), atteso);
}

QTEST_GUILESS_MAIN(TestModImporti)
#include "tst_modImporti.moc"
