// The year-end closings as the journal receives them: the articles of the income statement,
// of the balance sheet in euro and in lire with the reopening converted to euro, the checks
// before the balance sheet closing, a year closed meanwhile, and a failure half-way.
#include <QtTest>

#include <functional>

#include "accounting/tests/DittaChiusure.h"
#include "accounting/tests/TestoStampa.h"
#include "core/Contesto.h"

using dittachiusure::Ditta;
using dittacontabile::I;
using Prepara = std::function<void(Ditta&)>;
// std::function is unknown to Qt's meta-type system, so this declaration is what lets a
// preparation step travel as a column through addColumn and QFETCH. The macro specialises a Qt
// template and must stay at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(Prepara)

namespace {

using testostampa::Confronta;
using testostampa::Righe;

// Runs the income statement closing inside one unit of writing and carries its answer out through
// the captured variable. An empty optional means the year was closed; a text is the notice
// explaining why nothing was done. Database errors are not caught here: guastoAMetaNonLasciaNulla
// relies on them reaching the caller.
std::optional<QString> ChiudiCE(Ditta& d, const modChiusure::DatiContoEconomico& dati)
{
    std::optional<QString> avviso;
    d.Unita([&](modErroriCondivisione::Scrittura& s) { avviso = modChiusure::ChiudiContoEconomico(s, d.amb.contesto, dati); });
    return avviso;
}

// Same path for the balance sheet. It does not run ControllaStatoPatrimoniale, so the tests that
// expect a successful closing call that check themselves beforehand.
std::optional<QString> ChiudiSP(Ditta& d, const modChiusure::DatiStatoPatrimoniale& dati)
{
    std::optional<QString> avviso;
    d.Unita([&](modErroriCondivisione::Scrittura& s) { avviso = modChiusure::ChiudiStatoPatrimoniale(s, d.amb.contesto, dati); });
    return avviso;
}

// Both sides of the balance sheet with nothing on them.
QStringList SenzaPassivita(const char* chiusura, const char* apertura)
{
    // Even with no liabilities the closing and the reopening are both written, each with just its
    // summary line at zero. The arguments are the pair of dates printed in the heading, and the
    // result is appended after the asset articles because the liabilities are written second.
    return {QStringLiteral("CHIUSURA DELLE PASSIVITA' %1 DIVERSI/009.001.001 L:0 E:0 D/0").arg(QLatin1String(chiusura)),
            QStringLiteral("  009.001.001 L:0/0 E:0/0"),
            QStringLiteral("APERTURA DELLE PASSIVITA' %1 009.002.001/DIVERSI L:0 E:0 D/0").arg(QLatin1String(apertura)),
            QStringLiteral("  009.002.001 L:0/0 E:0/0")};
}

}  // namespace

// Each data row starts from a fresh Ditta, so article numbers and marks never leak between cases.
// In the expected text a heading line gives description, dates, debit/credit accounts and totals
// in lire and euro; the indented lines give account, debit/credit in each currency and, after P:,
// the customer or supplier.
class TestChiusure : public QObject {
    Q_OBJECT

private slots:
    void contoEconomico_data();
    void contoEconomico();
    void statoPatrimoniale_data();
    void statoPatrimoniale();
    void lire_data();
    void lire();
    void controlliStatoPatrimoniale_data();
    void controlliStatoPatrimoniale();
    void chiusuraGiaFatta_data();
    void chiusuraGiaFatta();
    void guastoAMetaNonLasciaNulla();
    void conversioneDecisaDallAnnoSuccessivo_data();
    void conversioneDecisaDallAnnoSuccessivo();
};

// Each case expects three articles: costs closed against 007.001.001, revenues closed against the
// same account, then its balance moved to equity. A profit goes to the credit of 008.001.001, a
// loss to the debit of 008.002.001. All are dated the last day of the year by competence, although
// entered in the following January.
void TestChiusure::contoEconomico_data()
{
    QTest::addColumn<int>("anno");
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QStringList>("atteso");

    // Costs of 1000 debit 007.001.001 and revenues of 1500 credit it, so 500 is left in credit and
    // the third article moves it to the profit account. If the extra cost of 99 were picked up,
    // the costs would become 1099 and the profit 401.
    QTest::newRow("utile") << 2024 << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2024-03-01"), {{"005.001.001", "1000"}, {"001.001.001", "", "1000"}});
        d.Articolo(QStringLiteral("2024-04-01"), {{"001.001.001", "1500"}, {"006.001.001", "", "1500"}});
        // Registered in the year, of the next one by competence: not closed.
        d.Articolo(QStringLiteral("2025-01-10"), {{"005.001.001", "99"}, {"001.001.001", "", "99"}}, false, {}, QStringLiteral("2024-12-20"));
    }) << Righe({
        "CHIUSURA CONTO ECONOMICO 2025-01-15 2024-12-31 007.001.001/DIVERSI L:0 E:1000 D/0",
        "  005.001.001 L:0/0 E:0/1000",
        "  007.001.001 L:0/0 E:1000/0",
        "CHIUSURA CONTO ECONOMICO 2025-01-15 2024-12-31 DIVERSI/007.001.001 L:0 E:1500 D/0",
        "  006.001.001 L:0/0 E:1500/0",
        "  007.001.001 L:0/0 E:0/1500",
        "RILEVATO UTILE D'ESERCIZIO 2025-01-15 2024-12-31 007.001.001/008.001.001 L:0 E:500 D/0",
        "  007.001.001 L:0/0 E:500/0",
        "  008.001.001 L:0/0 E:0/500",
    });
    // Costs and revenues of 1000 cancel out. Zero counts as a profit, and the result article is
    // still written with zero amounts instead of being skipped.
    QTest::newRow("pareggio: utile di zero") << 2024 << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2024-03-01"), {{"005.001.001", "1000"}, {"006.001.001", "", "1000"}});
    }) << Righe({
        "CHIUSURA CONTO ECONOMICO 2025-01-15 2024-12-31 007.001.001/DIVERSI L:0 E:1000 D/0",
        "  005.001.001 L:0/0 E:0/1000",
        "  007.001.001 L:0/0 E:1000/0",
        "CHIUSURA CONTO ECONOMICO 2025-01-15 2024-12-31 DIVERSI/007.001.001 L:0 E:1000 D/0",
        "  006.001.001 L:0/0 E:1000/0",
        "  007.001.001 L:0/0 E:0/1000",
        "RILEVATO UTILE D'ESERCIZIO 2025-01-15 2024-12-31 007.001.001/008.001.001 L:0 E:0 D/0",
        "  007.001.001 L:0/0 E:0/0",
        "  008.001.001 L:0/0 E:0/0",
    });
    // The revenue account moves by 300 in both directions, so its balance is zero and it gets no
    // line. The revenue article itself stays, with only the summary line at zero, and the costs of
    // 200 become the loss.
    QTest::newRow("perdita, conto a saldo zero escluso") << 2024 << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2024-03-01"), {{"005.001.001", "200"}, {"001.001.001", "", "200"}});
        d.Articolo(QStringLiteral("2024-03-02"), {{"001.001.001", "300"}, {"006.001.001", "", "300"}});
        d.Articolo(QStringLiteral("2024-03-03"), {{"006.001.001", "300"}, {"001.001.001", "", "300"}});
    }) << Righe({
        "CHIUSURA CONTO ECONOMICO 2025-01-15 2024-12-31 007.001.001/DIVERSI L:0 E:200 D/0",
        "  005.001.001 L:0/0 E:0/200",
        "  007.001.001 L:0/0 E:200/0",
        "CHIUSURA CONTO ECONOMICO 2025-01-15 2024-12-31 DIVERSI/007.001.001 L:0 E:0 D/0",
        "  007.001.001 L:0/0 E:0/0",
        "RILEVATA PERDITA D'ESERCIZIO 2025-01-15 2024-12-31 008.002.001/007.001.001 L:0 E:200 D/0",
        "  008.002.001 L:0/0 E:200/0",
        "  007.001.001 L:0/0 E:0/200",
    });
    // Lire amounts are divided by 1936,27 and rounded one by one: 1000 gives 0,52, 1500 gives 0,77
    // and 500 gives 0,26. The profit is therefore converted from its own lire; subtracting the
    // rounded euro values would give 0,25. The heading keeps E at 0 because the article is in
    // lire.
    QTest::newRow("anno in lire") << 2001 << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2001-03-01"), {{"005.001.001", "1000"}, {"001.001.001", "", "1000"}}, true);
        d.Articolo(QStringLiteral("2001-04-01"), {{"001.001.001", "1500"}, {"006.001.001", "", "1500"}}, true);
    }) << Righe({
        "CHIUSURA CONTO ECONOMICO 2002-01-15 2001-12-31 007.001.001/DIVERSI L:1000 E:0 D/0",
        "  005.001.001 L:0/1000 E:0/0,52",
        "  007.001.001 L:1000/0 E:0,52/0",
        "CHIUSURA CONTO ECONOMICO 2002-01-15 2001-12-31 DIVERSI/007.001.001 L:1500 E:0 D/0",
        "  006.001.001 L:1500/0 E:0,77/0",
        "  007.001.001 L:0/1500 E:0/0,77",
        "RILEVATO UTILE D'ESERCIZIO 2002-01-15 2001-12-31 007.001.001/008.001.001 L:500 E:0 D/0",
        "  007.001.001 L:500/0 E:0,26/0",
        "  008.001.001 L:0/500 E:0/0,26",
    });
    // The only article moves asset accounts, so there is no cost or revenue to close. All three
    // articles are expected anyway, and the year is marked as closed like any other.
    QTest::newRow("nessun movimento") << 2024 << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2024-03-01"), {{"001.002.001", "50"}, {"001.001.001", "", "50"}});
    }) << Righe({
        "CHIUSURA CONTO ECONOMICO 2025-01-15 2024-12-31 007.001.001/DIVERSI L:0 E:0 D/0",
        "  007.001.001 L:0/0 E:0/0",
        "CHIUSURA CONTO ECONOMICO 2025-01-15 2024-12-31 DIVERSI/007.001.001 L:0 E:0 D/0",
        "  007.001.001 L:0/0 E:0/0",
        "RILEVATO UTILE D'ESERCIZIO 2025-01-15 2024-12-31 007.001.001/008.001.001 L:0 E:0 D/0",
        "  007.001.001 L:0/0 E:0/0",
        "  008.001.001 L:0/0 E:0/0",
    });
}

void TestChiusure::contoEconomico()
{
    QFETCH(int, anno);
    QFETCH(Prepara, prepara);
    QFETCH(QStringList, atteso);
    Ditta d;
    prepara(d);
    // Read after the preparation, so that the comparison sees only the articles added by the
    // closing.
    const qint32 prima = d.UltimoArticolo();
    QCOMPARE(ChiudiCE(d, Ditta::ContoEconomico(anno)), std::nullopt);
    Confronta(d.Articoli(prima), atteso);
    // The first mark stands for the income statement, the second for the balance sheet: this
    // closing must set the first and leave the second alone.
    QCOMPARE(d.Marche(anno), QStringLiteral("SN"));
    QVERIFY(d.GiornaleQuadra());
}

// Each case expects four articles: assets closed and reopened, then liabilities closed and
// reopened. Closing posts the opposite of each balance against 009.001.001 on the last day of the
// year; reopening restores it against 009.002.001 on the first day of the next.
void TestChiusure::statoPatrimoniale_data()
{
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QStringList>("atteso");

    // The cost and revenue accounts take no part here. Assets of 1000 face liabilities of 400
    // because no profit was posted, which shows that the closing does not require the two sides to
    // match. The supplier must stay on both the closing and the reopening line, or the debt would
    // lose its owner.
    QTest::newRow("attività e fornitore") << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2024-03-01"), {{"001.001.001", "1000"}, {"006.001.001", "", "1000"}});
        d.Articolo(QStringLiteral("2024-03-02"), {{"005.001.001", "400"}, {"003.001.001", "", "400", d.fornitore}});
    }) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2025-01-15 2024-12-31 009.001.001/DIVERSI L:0 E:1000 D/0",
        "  001.001.001 L:0/0 E:0/1000",
        "  009.001.001 L:0/0 E:1000/0",
        "APERTURA DELLE ATTIVITA' 2025-01-15 2025-01-01 DIVERSI/009.002.001 L:0 E:1000 D/0",
        "  001.001.001 L:0/0 E:1000/0",
        "  009.002.001 L:0/0 E:0/1000",
        "CHIUSURA DELLE PASSIVITA' 2025-01-15 2024-12-31 DIVERSI/009.001.001 L:0 E:400 D/0",
        "  003.001.001 L:0/0 E:400/0 P:2",
        "  009.001.001 L:0/0 E:0/400",
        "APERTURA DELLE PASSIVITA' 2025-01-15 2025-01-01 009.002.001/DIVERSI L:0 E:400 D/0",
        "  003.001.001 L:0/0 E:0/400 P:2",
        "  009.002.001 L:0/0 E:400/0",
    });
    // The invoice line names no party, so its customer has to come from the registration, while
    // the receipt carries the customer on the line. The two balances are not netted: 1220 stays
    // among the assets and 1500 among the liabilities, where netting would leave a single credit
    // of 280. The same account and customer therefore appear on both sides.
    QTest::newRow("cliente in dare da fatture e in avere senza IVA") << Prepara([](Ditta& d) {
        const qint32 fattura = d.Registrazione(d.cliente, QStringLiteral("2024-02-01"));
        d.Articolo(QStringLiteral("2024-02-01"), {{"002.001.001", "1220"}, {"006.001.001", "", "1220"}}, false, fattura);
        d.Articolo(QStringLiteral("2024-02-10"), {{"001.001.001", "1500"}, {"002.001.001", "", "1500", d.cliente}});
    }) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2025-01-15 2024-12-31 009.001.001/DIVERSI L:0 E:2720 D/0",
        "  001.001.001 L:0/0 E:0/1500",
        "  002.001.001 L:0/0 E:0/1220 P:1",
        "  009.001.001 L:0/0 E:2720/0",
        "APERTURA DELLE ATTIVITA' 2025-01-15 2025-01-01 DIVERSI/009.002.001 L:0 E:2720 D/0",
        "  001.001.001 L:0/0 E:1500/0",
        "  002.001.001 L:0/0 E:1220/0 P:1",
        "  009.002.001 L:0/0 E:0/2720",
        "CHIUSURA DELLE PASSIVITA' 2025-01-15 2024-12-31 DIVERSI/009.001.001 L:0 E:1500 D/0",
        "  002.001.001 L:0/0 E:1500/0 P:1",
        "  009.001.001 L:0/0 E:0/1500",
        "APERTURA DELLE PASSIVITA' 2025-01-15 2025-01-01 009.002.001/DIVERSI L:0 E:1500 D/0",
        "  002.001.001 L:0/0 E:0/1500 P:1",
        "  009.002.001 L:0/0 E:1500/0",
    });
    // Customer balances reach back to earlier years, so the 300 from 2023 is closed with 2024. The
    // other line of that article, on 001.001.001, does not appear: an ordinary account is taken
    // only for the year being closed.
    QTest::newRow("cliente di un anno prima ancora aperto") << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2023-05-01"), {{"002.001.001", "300", "", d.cliente}, {"001.001.001", "", "300"}});
    }) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2025-01-15 2024-12-31 009.001.001/DIVERSI L:0 E:300 D/0",
        "  002.001.001 L:0/0 E:0/300 P:1",
        "  009.001.001 L:0/0 E:300/0",
        "APERTURA DELLE ATTIVITA' 2025-01-15 2025-01-01 DIVERSI/009.002.001 L:0 E:300 D/0",
        "  002.001.001 L:0/0 E:300/0 P:1",
        "  009.002.001 L:0/0 E:0/300",
    }) + SenzaPassivita("2025-01-15 2024-12-31", "2025-01-15 2025-01-01");
    // In SQL a comparison with NULL is not true, so a plain "different from customer" filter would
    // silently drop this account. Its 700 must be closed and reopened like that of any ordinary
    // account.
    QTest::newRow("conto senza segno cliente o fornitore") << Prepara([](Ditta& d) {
        d.Esegui(QStringLiteral("UPDATE PianoConti SET ClienteFornitore = NULL WHERE idConto = '001.003.001'"));
        d.Articolo(QStringLiteral("2024-03-01"), {{"001.003.001", "700"}, {"006.001.001", "", "700"}});
    }) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2025-01-15 2024-12-31 009.001.001/DIVERSI L:0 E:700 D/0",
        "  001.003.001 L:0/0 E:0/700",
        "  009.001.001 L:0/0 E:700/0",
        "APERTURA DELLE ATTIVITA' 2025-01-15 2025-01-01 DIVERSI/009.002.001 L:0 E:700 D/0",
        "  001.003.001 L:0/0 E:700/0",
        "  009.002.001 L:0/0 E:0/700",
    }) + SenzaPassivita("2025-01-15 2024-12-31", "2025-01-15 2025-01-01");
    QTest::newRow("nessun movimento") << Prepara([](Ditta&) {}) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2025-01-15 2024-12-31 009.001.001/DIVERSI L:0 E:0 D/0",
        "  009.001.001 L:0/0 E:0/0",
        "APERTURA DELLE ATTIVITA' 2025-01-15 2025-01-01 DIVERSI/009.002.001 L:0 E:0 D/0",
        "  009.002.001 L:0/0 E:0/0",
    }) + SenzaPassivita("2025-01-15 2024-12-31", "2025-01-15 2025-01-01");
}

void TestChiusure::statoPatrimoniale()
{
    QFETCH(Prepara, prepara);
    QFETCH(QStringList, atteso);
    Ditta d;
    prepara(d);
    // Sets the income statement mark directly, because the balance sheet closing refuses a year
    // without it. Running the real closing instead would add its own articles and a profit or loss
    // balance to the expected text.
    d.Segna(2024, true, false);
    const qint32 prima = d.UltimoArticolo();
    // The check runs before the closing and outside its unit, and must have nothing to object to
    // in any of these cases.
    QCOMPARE(modChiusure::ControllaStatoPatrimoniale(d.c(), Ditta::StatoPatrimoniale(2024)), std::nullopt);
    QCOMPARE(ChiudiSP(d, Ditta::StatoPatrimoniale(2024)), std::nullopt);
    Confronta(d.Articoli(prima), atteso);
    QCOMPARE(d.Marche(2024), QStringLiteral("SS"));
    QVERIFY(d.GiornaleQuadra());
}

void TestChiusure::lire_data()
{
    QTest::addColumn<int>("anno");
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QStringList>("atteso");

    // Three equal amounts are chosen because rounding piles up: 1000 lire gives 0,52 each, 1,56 in
    // all, whereas 3000 lire converted once gives 1,55.
    const auto treAttivita = [](Ditta& d) {
        d.Articolo(QStringLiteral("2001-03-01"),
                   {{"001.001.001", "1000"}, {"001.003.001", "1000"}, {"001.004.001", "1000"}, {"006.001.001", "", "3000"}}, true);
    };
    // The closing is in lire and balances at 3000, so its euro values may stay at 1,56 against
    // 1,55. The reopening is in euro and has to balance there: the debits add up to 1,56, the
    // summary line carries 1,55, and the missing 0,01 goes to the credit of 009.004.001.
    QTest::newRow("tre attività da 1.000 lire: differenza avere") << 2001 << Prepara(treAttivita) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2002-01-15 2001-12-31 009.001.001/DIVERSI L:3000 E:0 D/0",
        "  001.001.001 L:0/1000 E:0/0,52",
        "  001.003.001 L:0/1000 E:0/0,52",
        "  001.004.001 L:0/1000 E:0/0,52",
        "  009.001.001 L:3000/0 E:1,55/0",
        "APERTURA DELLE ATTIVITA' 2002-01-15 2002-01-01 DIVERSI/009.002.001 L:0 E:1,56 D/0",
        "  001.001.001 L:0/0 E:0,52/0",
        "  001.003.001 L:0/0 E:0,52/0",
        "  001.004.001 L:0/0 E:0,52/0",
        "  009.002.001 L:0/0 E:0/1,55",
        "  009.004.001 L:0/0 E:0/0,01",
    }) + SenzaPassivita("2002-01-15 2001-12-31", "2002-01-15 2002-01-01");
    // Here the rounded parts agree with the rounded total: 516,46 plus 258,23 is 774,69, and
    // 1500000 lire converts to 774,69 as well. No difference line may be written, not even one at
    // zero.
    QTest::newRow("1.000.000 e 500.000 lire: nessuna differenza") << 2001 << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2001-03-01"), {{"001.001.001", "1000000"}, {"001.003.001", "500000"}, {"006.001.001", "", "1500000"}}, true);
    }) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2002-01-15 2001-12-31 009.001.001/DIVERSI L:1500000 E:0 D/0",
        "  001.001.001 L:0/1000000 E:0/516,46",
        "  001.003.001 L:0/500000 E:0/258,23",
        "  009.001.001 L:1500000/0 E:774,69/0",
        "APERTURA DELLE ATTIVITA' 2002-01-15 2002-01-01 DIVERSI/009.002.001 L:0 E:774,69 D/0",
        "  001.001.001 L:0/0 E:516,46/0",
        "  001.003.001 L:0/0 E:258,23/0",
        "  009.002.001 L:0/0 E:0/774,69",
    }) + SenzaPassivita("2002-01-15 2001-12-31", "2002-01-15 2002-01-01");
    // Same amounts as the first case, but the next year is still in lire. The reopening keeps the
    // lire with the euro values beside them, and the 0,01 between 1,56 and 1,55 gets no line
    // because the article balances in lire.
    QTest::newRow("lire seguito da lire: entrambe le monete") << 2000 << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2000-03-01"),
                   {{"001.001.001", "1000"}, {"001.003.001", "1000"}, {"001.004.001", "1000"}, {"006.001.001", "", "3000"}}, true);
    }) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2001-01-15 2000-12-31 009.001.001/DIVERSI L:3000 E:0 D/0",
        "  001.001.001 L:0/1000 E:0/0,52",
        "  001.003.001 L:0/1000 E:0/0,52",
        "  001.004.001 L:0/1000 E:0/0,52",
        "  009.001.001 L:3000/0 E:1,55/0",
        "APERTURA DELLE ATTIVITA' 2001-01-15 2001-01-01 DIVERSI/009.002.001 L:3000 E:0 D/0",
        "  001.001.001 L:1000/0 E:0,52/0",
        "  001.003.001 L:1000/0 E:0,52/0",
        "  001.004.001 L:1000/0 E:0,52/0",
        "  009.002.001 L:0/3000 E:0/1,55",
    }) + SenzaPassivita("2001-01-15 2000-12-31", "2001-01-15 2001-01-01");
    // Assets leave 0,01 in credit on 009.004.001 and liabilities leave 0,01 in debit on
    // 009.003.001. Only when both sides have a difference does a fifth article follow, which
    // offsets one against the other and brings both accounts back to zero.
    QTest::newRow("differenze su entrambi i lati: arrotondamento") << 2001 << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2001-03-01"),
                   {{"001.001.001", "1000"}, {"001.003.001", "1000"}, {"001.004.001", "1000"},
                    {"004.001.001", "", "1000"}, {"004.002.001", "", "1000"}, {"008.001.001", "", "1000"}}, true);
    }) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2002-01-15 2001-12-31 009.001.001/DIVERSI L:3000 E:0 D/0",
        "  001.001.001 L:0/1000 E:0/0,52",
        "  001.003.001 L:0/1000 E:0/0,52",
        "  001.004.001 L:0/1000 E:0/0,52",
        "  009.001.001 L:3000/0 E:1,55/0",
        "APERTURA DELLE ATTIVITA' 2002-01-15 2002-01-01 DIVERSI/009.002.001 L:0 E:1,56 D/0",
        "  001.001.001 L:0/0 E:0,52/0",
        "  001.003.001 L:0/0 E:0,52/0",
        "  001.004.001 L:0/0 E:0,52/0",
        "  009.002.001 L:0/0 E:0/1,55",
        "  009.004.001 L:0/0 E:0/0,01",
        "CHIUSURA DELLE PASSIVITA' 2002-01-15 2001-12-31 DIVERSI/009.001.001 L:3000 E:0 D/0",
        "  004.001.001 L:1000/0 E:0,52/0",
        "  004.002.001 L:1000/0 E:0,52/0",
        "  008.001.001 L:1000/0 E:0,52/0",
        "  009.001.001 L:0/3000 E:0/1,55",
        "APERTURA DELLE PASSIVITA' 2002-01-15 2002-01-01 009.002.001/DIVERSI L:0 E:1,56 D/0",
        "  004.001.001 L:0/0 E:0/0,52",
        "  004.002.001 L:0/0 E:0/0,52",
        "  008.001.001 L:0/0 E:0/0,52",
        "  009.002.001 L:0/0 E:1,55/0",
        "  009.003.001 L:0/0 E:0,01/0",
        "ARROT. NETTO CONVERSIONE 2002-01-15 2002-01-01 009.004.001/009.003.001 L:0 E:0,01 D/0",
        "  009.004.001 L:0/0 E:0,01/0",
        "  009.003.001 L:0/0 E:0/0,01",
    });
    // The customer line keeps the 0,50 registered with the invoice, while the summary line
    // converts 1000 lire again and gets 0,52. The other two entries cancel out in lire but leave
    // 0,02 in euro: the lire balance decides, so they produce no line on either side.
    QTest::newRow("cliente: euro registrati, saldo in lire zero senza riga") << 2000 << Prepara([](Ditta& d) {
        const qint32 fattura = d.Registrazione(d.cliente, QStringLiteral("2000-02-01"));
        d.Articolo(QStringLiteral("2000-02-01"), {{"002.001.001", "1000", "", {}, "0,50"}, {"006.001.001", "", "1000"}}, true, fattura);
        d.Articolo(QStringLiteral("2000-02-02"), {{"002.001.001", "1000", "", d.cliente, "0,52"}, {"001.001.001", "", "1000"}}, true);
        d.Articolo(QStringLiteral("2000-02-03"), {{"001.001.001", "1000", "", {}, "0,50"}, {"002.001.001", "", "1000", d.cliente, nullptr, "0,50"}},
                   true);
    }) << Righe({
        "CHIUSURA DELLE ATTIVITA' 2001-01-15 2000-12-31 009.001.001/DIVERSI L:1000 E:0 D/0",
        "  002.001.001 L:0/1000 E:0/0,5 P:1",
        "  009.001.001 L:1000/0 E:0,52/0",
        "APERTURA DELLE ATTIVITA' 2001-01-15 2001-01-01 DIVERSI/009.002.001 L:1000 E:0 D/0",
        "  002.001.001 L:1000/0 E:0,5/0 P:1",
        "  009.002.001 L:0/1000 E:0/0,52",
    }) + SenzaPassivita("2001-01-15 2000-12-31", "2001-01-15 2001-01-01");
}

void TestChiusure::lire()
{
    QFETCH(int, anno);
    QFETCH(Prepara, prepara);
    QFETCH(QStringList, atteso);
    Ditta d;
    prepara(d);
    d.Segna(anno, true, false);
    const qint32 prima = d.UltimoArticolo();
    // Of the years used here only 2001 is followed by a year in euro, so only that one is closed
    // with conversion; 2000 reopens in lire. The same data object goes to the check and to the
    // closing, so both work under the same choice.
    const modChiusure::DatiStatoPatrimoniale dati = Ditta::StatoPatrimoniale(anno, anno == 2001);
    QCOMPARE(modChiusure::ControllaStatoPatrimoniale(d.c(), dati), std::nullopt);
    QCOMPARE(ChiudiSP(d, dati), std::nullopt);
    Confronta(d.Articoli(prima), atteso);
    QCOMPARE(d.Marche(anno), QStringLiteral("SS"));
}

// An empty expected text means that the check lets the closing proceed. The closing itself is
// never run here.
void TestChiusure::controlliStatoPatrimoniale_data()
{
    QTest::addColumn<bool>("conversione");
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QString>("atteso");

    const QString senzaNome = QStringLiteral(
        "Impossibile proseguire: le seguenti registrazioni senza I.V.A. fanno riferimento ad un conto clienti o fornitori ma manca "
        "il nominativo del corrispondente cliente o fornitore:\r\n\r\n");
    // The message prints the registration date and the euro amount of the heading. The second
    // article is therefore listed under 31/03/2001, not under its competence date of 1 April, and
    // with amount 0 because its 10 are lire.
    QTest::newRow("righe di clienti senza nominativo elencate") << false << Prepara([](Ditta& d) {
        const qint32 a = d.Articolo(QStringLiteral("2001-03-05"), {{"001.001.001", "250"}, {"002.001.001", "", "250"}}, true);
        // An article in lire has no euro amount in its heading, so one is written by hand to show
        // how decimals are printed.
        d.Esegui(QStringLiteral("UPDATE GiornaleTestata SET ImportoEuro = ? WHERE idTestata = ?"), {I("250,5").PerDb(), a});
        d.Articolo(QStringLiteral("2001-04-01"), {{"003.001.001", "10"}, {"001.001.001", "", "10"}}, true, {}, QStringLiteral("2001-03-31"));
        // With its party, of a registration, or of another year: not listed.
        d.Articolo(QStringLiteral("2001-05-01"), {{"001.001.001", "5"}, {"002.001.001", "", "5", d.cliente}}, true);
        d.Articolo(QStringLiteral("2001-05-02"), {{"002.001.001", "5"}, {"001.001.001", "", "5"}}, true, d.Registrazione(d.cliente, QStringLiteral("2001-05-02")));
        d.Articolo(QStringLiteral("2000-05-02"), {{"002.001.001", "5"}, {"001.001.001", "", "5"}}, true);
    }) << senzaNome + QStringLiteral("Data: 05/03/2001 - Importo: 250,5\r\nData: 31/03/2001 - Importo: 0\r\n");
    // The empty last value leaves the customer line with lire but no euro. The registration
    // supplies the customer, so the missing name cannot be what stops the closing.
    QTest::newRow("importo in lire senza euro nella conversione") << true << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2001-02-01"), {{"002.001.001", "1000", "", {}, ""}, {"006.001.001", "", "1000"}}, true,
                   d.Registrazione(d.cliente, QStringLiteral("2001-02-01")));
    }) << QStringLiteral("Impossibile proseguire: uno o più importi in lire sono privi del corrispondente valore in euro.\r\n\r\n"
                         "Si ricorda che prima di chiudere questo esercizio è necessario effettuare la conversione in euro.");
    // Same data with no conversion: the missing euro value matters only when the next year is
    // opened in euro, so no notice is expected.
    QTest::newRow("importo in lire senza euro, senza conversione") << false << Prepara([](Ditta& d) {
        d.Articolo(QStringLiteral("2001-02-01"), {{"002.001.001", "1000", "", {}, ""}, {"006.001.001", "", "1000"}}, true,
                   d.Registrazione(d.cliente, QStringLiteral("2001-02-01")));
    }) << QString();
}

void TestChiusure::controlliStatoPatrimoniale()
{
    QFETCH(bool, conversione);
    QFETCH(Prepara, prepara);
    QFETCH(QString, atteso);
    Ditta d;
    prepara(d);
    // No marks are set in this test, and the case without conversion still passes: whether the
    // year is already closed is not checked here but inside the closing.
    QCOMPARE(modChiusure::ControllaStatoPatrimoniale(d.c(), Ditta::StatoPatrimoniale(2001, conversione)).value_or(QString()), atteso);
}

// The first column chooses which closing to run, the next two are the marks already on the year.
// The income statement must be closed first and neither closing may be repeated, so each case
// breaks one of these rules.
void TestChiusure::chiusuraGiaFatta_data()
{
    QTest::addColumn<bool>("contoEconomico");
    QTest::addColumn<bool>("ce");
    QTest::addColumn<bool>("sp");
    QTest::addColumn<QString>("avviso");

    const QString giaCE = QStringLiteral("ATTENZIONE: il conto economico è già stato chiuso per questo esercizio");
    const QString apertoCE = QStringLiteral("ATTENZIONE: il conto economico non è ancora stato chiuso per questo esercizio.\r\n\r\n"
                                            "E' necessario chiudere per primo il conto economico.");
    const QString giaSP = QStringLiteral("ATTENZIONE: lo stato patrimoniale è già stato chiuso per questo esercizio");
    QTest::newRow("conto economico già chiuso") << true << true << false << giaCE;
    QTest::newRow("stato patrimoniale prima del conto economico") << false << false << false << apertoCE;
    QTest::newRow("stato patrimoniale già chiuso") << false << true << true << giaSP;
}

// The marks are read again inside the unit: a year closed meanwhile writes nothing.
void TestChiusure::chiusuraGiaFatta()
{
    QFETCH(bool, contoEconomico);
    QFETCH(bool, ce);
    QFETCH(bool, sp);
    QFETCH(QString, avviso);
    Ditta d;
    // Gives the income statement closing something to write, so that an unchanged snapshot really
    // proves the refusal.
    d.Articolo(QStringLiteral("2024-03-01"), {{"005.001.001", "1000"}, {"001.001.001", "", "1000"}});
    d.Segna(2024, ce, sp);
    // Taken after the marks are set; otherwise the preparation itself would show up as a
    // difference.
    const auto prima = d.Istantanea();
    const std::optional<QString> avvisoChiusura =
        contoEconomico ? ChiudiCE(d, Ditta::ContoEconomico(2024)) : ChiudiSP(d, Ditta::StatoPatrimoniale(2024));
    QCOMPARE(avvisoChiusura, std::optional<QString>(avviso));
    QCOMPARE(d.Istantanea(), prima);
}

// A cost of 1000 with no revenue makes a loss, so account 008.002.001 is first written in the
// third article. The failure thus comes when the cost and revenue articles are already in the
// journal, and the whole unit has to be undone.
void TestChiusure::guastoAMetaNonLasciaNulla()
{
    Ditta d;
    d.Articolo(QStringLiteral("2024-03-01"), {{"005.001.001", "1000"}, {"001.001.001", "", "1000"}});
    const auto prima = d.Istantanea();
    // ABORT undoes only the statement that fails and leaves the transaction open, so the earlier
    // articles disappear only if the unit rolls back. Being temporary, the trigger belongs to the
    // connection and must name the main schema to reach the table.
    d.Esegui(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON main.GiornaleRighe WHEN NEW.idConto = '008.002.001' "
                            "BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    bool fallita = false;
    try {
        ChiudiCE(d, Ditta::ContoEconomico(2024));
    } catch (const db::ErroreDb&) {
        fallita = true;
    }
    QVERIFY(fallita);
    QCOMPARE(d.Istantanea(), prima);
    // The mark has to fall with the articles: a year marked as closed without them could not be
    // closed again.
    QCOMPARE(d.Marche(2024), QStringLiteral("NN"));
}

// Conversion needs both a year in lire and a next year in euro, recognised by its end date:
// 31/12/2002 converts, 31/12/2001 does not. A null date stands for no next year and gives no
// conversion, and a year already in euro never converts.
void TestChiusure::conversioneDecisaDallAnnoSuccessivo_data()
{
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QDate>("fineSuccessivo");
    QTest::addColumn<bool>("conversione");
    QTest::newRow("lire verso euro") << true << QDate(2002, 12, 31) << true;
    QTest::newRow("lire verso lire") << true << QDate(2001, 12, 31) << false;
    QTest::newRow("euro verso euro") << false << QDate(2025, 12, 31) << false;
    QTest::newRow("nessun anno successivo") << true << QDate() << false;
}

void TestChiusure::conversioneDecisaDallAnnoSuccessivo()
{
    QFETCH(bool, lire);
    QFETCH(QDate, fineSuccessivo);
    QFETCH(bool, conversione);
    QCOMPARE(modChiusure::ConversioneEuro(lire ? contabilita::Moneta::Lire : contabilita::Moneta::Euro, fineSuccessivo), conversione);
}

// Runs without a graphical application, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChiusure)
#include "tst_Chiusure.moc"
