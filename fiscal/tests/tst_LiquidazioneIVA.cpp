// The periodic VAT settlement: the proposed period and its completeness, the VAT of the period
// per register (ordinary and cash basis), the F24 uses, the body with what is paid or carried,
// and the definitive store.
#include <QtTest>

#include <QTemporaryDir>

#include "DittaIVA.h"
#include "accounting/RegistrazioneIVA.h"
#include "accounting/modRigheIVA.h"
#include "core/modErroriCondivisione.h"
#include "fiscal/IVAPeriodo.h"
#include "fiscal/modLiquidazioneIVA.h"

using namespace dittaiva;
using modLiquidazioneIVA::Parametri;
using modLiquidazioneIVA::TotaliRegistro;

// The metatype declarations let QTest keep these two types as table columns and let QFETCH read
// them back; without them addColumn would not compile.
Q_DECLARE_METATYPE(Parametri)
Q_DECLARE_METATYPE(QList<TotaliRegistro>)

namespace {

// A settlement line: the label from column 1, the amount ending at column 56.
QString R(const char* etichetta, const char* importo)
{
    // 41 + 15 = 56 columns. The label is decoded as UTF-8 before padding, so that accented words
    // such as "indetraibilità" are padded by characters and not by bytes. Neither call truncates,
    // so a label longer than 41 would push its amount to the right.
    return QString::fromUtf8(etichetta).leftJustified(41) + QString::fromLatin1(importo).rightJustified(15);
}
// The lines whose amount is narrower: the previous rounding (7 from column 50) and the
// interest lines (13 from column 44).
QString RArrot(const char* etichetta, const char* importo)
{
    // 49 + 7 = 56: the same right edge as R with a narrower amount field. An amount longer than 7
    // characters would run past column 56.
    return QString::fromUtf8(etichetta).leftJustified(49) + QString::fromLatin1(importo).rightJustified(7);
}
QString RInteressi(const char* etichetta, const char* importo)
{
    // 43 + 13 = 56, again the right edge of R.
    return QString::fromUtf8(etichetta).leftJustified(43) + QString::fromLatin1(importo).rightJustified(13);
}

// Gives the totals of one register with sales and purchases set. The other amounts keep their
// defaults, and a row that needs suspended VAT or takings sets them afterwards on the returned
// value.
TotaliRegistro Totali(const char* vendite, const char* acquisti)
{
    TotaliRegistro t;
    t.Vendite = I(vendite);
    t.Acquisti = I(acquisti);
    return t;
}

}  // namespace

// QtTest runs the private slots in the order of declaration and pairs each name with its _data
// slot when there is one. Tests that touch the database build their own Ditta, so what one
// registers does not reach another. What they do share is the temporary folder that Scrivi prints
// into.
class TestLiquidazioneIVA : public QObject {
    Q_OBJECT

private slots:
    void periodoProposto_data();
    void periodoProposto();
    void completezza_data();
    void completezza();
    void liquidazione_data();
    void liquidazione();
    void versamentoMensileCompleto();
    void totaliDelPeriodo();
    void concordaConIlGiornale();
    void unSoloRegistro();
    void perCassaTraMesi();
    void utilizziF24();
    void codiceMancante();
    void definitivaRiletta();
    void definitivaSottoBlocco();

private:
    // Lives as long as the test object and is removed with it. Successive calls of Scrivi go to
    // the same file in it.
    QTemporaryDir tmp;
    QStringList Scrivi(const Parametri& p, const QList<TotaliRegistro>& t, modLiquidazioneIVA::Esito& e);
};

// Prints a settlement to a file and returns the lines read back, leaving in e the amounts the
// settlement computed. If the file can't be opened or closed, the result is one marker line, so
// the caller's comparison fails and shows which step went wrong. After a failed opening e is as
// the caller passed it.
QStringList TestLiquidazioneIVA::Scrivi(const Parametri& p, const QList<TotaliRegistro>& t, modLiquidazioneIVA::Esito& e)
{
    const QString percorso = tmp.filePath(QStringLiteral("liquidazione.txt"));
    {
        // The block ends the life of the print file before Righe opens the same path for reading.
        modStampa::FileStampa f(true);
        if (!f.ApriFileStampa(percorso))
            return {QStringLiteral("<non aperto>")};
        e = modLiquidazioneIVA::ScriviLiquidazione(f, p, t);
        // The closing is checked too, since output may still be written at that point and a
        // failure there would leave a short file to compare.
        if (!f.ChiudiFileStampa())
            return {QStringLiteral("<non chiuso>")};
    }
    return Righe(percorso);
}

// An invalid "ultima" stands for a year in which nothing was settled yet: the proposal then starts
// on the first day of the year. Otherwise it starts the day after the last settlement and ends on
// the last day of its month, or of its third month for a quarterly filer.
void TestLiquidazioneIVA::periodoProposto_data()
{
    QTest::addColumn<QDate>("ultima");
    QTest::addColumn<bool>("trimestrale");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::newRow("mensile, mai stampata") << QDate() << false << QDate(2024, 1, 1) << QDate(2024, 1, 31);
    QTest::newRow("mensile, dopo marzo") << QDate(2024, 3, 31) << false << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    // 2024 is a leap year, so the month must end on the 29th: the end comes from the calendar, not
    // from adding the length of January.
    QTest::newRow("mensile, febbraio bisestile") << QDate(2024, 1, 31) << false << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("trimestrale, mai stampata") << QDate() << true << QDate(2024, 1, 1) << QDate(2024, 3, 31);
    QTest::newRow("trimestrale, dopo giugno") << QDate(2024, 6, 30) << true << QDate(2024, 7, 1) << QDate(2024, 9, 30);
    QTest::newRow("trimestrale, dopo settembre") << QDate(2024, 9, 30) << true << QDate(2024, 10, 1) << QDate(2024, 12, 31);
    // A quarter from February still ends on the last day of its third month.
    QTest::newRow("trimestrale da febbraio") << QDate(2024, 1, 31) << true << QDate(2024, 2, 1) << QDate(2024, 4, 30);
}

// The start of the year is fixed at 1 January 2024 for all rows; it decides the result where
// "ultima" is invalid.
void TestLiquidazioneIVA::periodoProposto()
{
    QFETCH(QDate, ultima);
    QFETCH(bool, trimestrale);
    const modLiquidazioneIVA::Periodo p = modLiquidazioneIVA::PeriodoProposto(ultima, QDate(2024, 1, 1), trimestrale);
    QTEST(p.Dal, "dal");
    QTEST(p.Al, "al");
}

// Completeness and title are two separate answers, and the rows keep them apart: a whole year is
// not a complete period yet has a title of its own, while February to April is a complete quarter
// yet is titled by its dates. The leading blanks belong to the expected title and depend on its
// form: 8 for a month, 6 for a quarter, 4 for a pair of dates.
void TestLiquidazioneIVA::completezza_data()
{
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<bool>("trimestrale");
    QTest::addColumn<bool>("completo");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("gennaio") << QDate(2024, 1, 1) << QDate(2024, 1, 31) << false << true
                             << "        LIQUIDAZIONE I.V.A. DI GENNAIO 2024";
    QTest::newRow("dicembre") << QDate(2024, 12, 1) << QDate(2024, 12, 31) << false << true
                              << "        LIQUIDAZIONE I.V.A. DI DICEMBRE 2024";
    // Starting one day late is enough to lose both completeness and the month's name.
    QTest::newRow("mese non dal primo") << QDate(2024, 1, 2) << QDate(2024, 1, 31) << false << false
                                        << "    LIQUIDAZIONE I.V.A. DAL 02/01/2024 AL 31/01/2024";
    // Two whole months are still not one month, which is what a monthly filer settles.
    QTest::newRow("due mesi per un mensile") << QDate(2024, 1, 1) << QDate(2024, 2, 29) << false << false
                                             << "    LIQUIDAZIONE I.V.A. DAL 01/01/2024 AL 29/02/2024";
    QTest::newRow("secondo trimestre") << QDate(2024, 4, 1) << QDate(2024, 6, 30) << true << true
                                       << "      LIQUIDAZIONE I.V.A. DEL SECONDO TRIMESTRE 2024";
    QTest::newRow("trimestre fino al 28 febbraio") << QDate(2024, 1, 1) << QDate(2024, 2, 28) << true << false
                                                   << "    LIQUIDAZIONE I.V.A. DAL 01/01/2024 AL 28/02/2024";
    QTest::newRow("un mese per un trimestrale") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << true << false
                                                << "    LIQUIDAZIONE I.V.A. DAL 01/03/2024 AL 31/03/2024";
    // Three whole months from February: complete, but a quarter without a name.
    QTest::newRow("trimestre da febbraio") << QDate(2024, 2, 1) << QDate(2024, 4, 30) << true << true
                                           << "    LIQUIDAZIONE I.V.A. DAL 01/02/2024 AL 30/04/2024";
    // The full year is incomplete for monthly and quarterly filers alike. The two rows differ in
    // the title, where the quarterly flag changes both the preposition and the indentation.
    QTest::newRow("esercizio, mensile") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << false << false
                                        << "        LIQUIDAZIONE I.V.A. DI ESERCIZIO 2024";
    QTest::newRow("esercizio, trimestrale") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << true << false
                                            << "      LIQUIDAZIONE I.V.A. DEL ESERCIZIO 2024";
}

// PeriodoCompleto judges from the dates and the flag alone, while Titolo also takes the context.
// The session is therefore set to the VAT year 2024, whose first and last day are those of the
// "esercizio" rows.
void TestLiquidazioneIVA::completezza()
{
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(bool, trimestrale);
    Contesto ctx;
    ctx.Sessione.AnnoIVA = 2024;
    ctx.Sessione.DataIniIVA = QDate(2024, 1, 1);
    ctx.Sessione.DataFinIVA = QDate(2024, 12, 31);
    QTEST(modLiquidazioneIVA::PeriodoCompleto(dal, al, trimestrale), "completo");
    QTEST(modLiquidazioneIVA::Titolo(ctx, dal, al, trimestrale), "titolo");
}

// Each row gives the parameters, the totals per register, some lines of the printed body and the
// three amounts handed on. Credit and debit are what is carried to the next period, so both are 0
// when the debt is paid. The rounding is positive when the payment was rounded up and negative
// when it was rounded down.
void TestLiquidazioneIVA::liquidazione_data()
{
    QTest::addColumn<Parametri>("p");
    QTest::addColumn<QList<TotaliRegistro>>("totali");
    QTest::addColumn<QStringList>("righe");  // lines that must appear, in this order
    QTest::addColumn<QString>("credito");
    QTest::addColumn<QString>("debito");
    QTest::addColumn<QString>("arrotondamento");

    // The base for the other rows, which copy it and change what they need. The minimum decides
    // whether a debt is paid or carried.
    Parametri euro;
    euro.ImportoMinimo = I("25,82");
    Parametri lire = euro;
    lire.Lire = true;
    lire.ImportoMinimo = I("50000");

    // 20 is under the minimum of 25,82: nothing is paid and the whole debt is carried.
    QTest::newRow("debito sotto il minimo riportato") << euro << QList<TotaliRegistro>{Totali("20", "0")}
        << QStringList{R("Saldo del periodo (a debito)", "20,00"), R("I.V.A. a debito per il mese successivo", "20,00")} << "0" << "20" << "0";
    // 100 of sales less 500 of purchases less the previous credit of 50 gives 450 in credit,
    // carried in full.
    Parametri precedenti = euro;
    precedenti.CreditoPrec = I("50");
    QTest::newRow("credito riportato") << precedenti << QList<TotaliRegistro>{Totali("100", "500")}
        << QStringList{R("Credito mese precedente", "50,00"), R("Saldo del periodo (a credito)", "450,00"),
                       R("I.V.A. a credito per il mese successivo", "450,00")}
        << "450" << "0" << "0";
    // The minimum is compared with the debt after the previous one is added: 10 alone would be
    // carried, 10 + 20 = 30 exceeds 25,82 and is paid. The debit carried returns to 0, otherwise
    // the 20 would be asked for again.
    Parametri debitoPrec = euro;
    debitoPrec.DebitoPrec = I("20");
    QTest::newRow("debito precedente sommato") << debitoPrec << QList<TotaliRegistro>{Totali("10", "0")}
        << QStringList{R("Debito mese precedente", "20,00"), R("Saldo del periodo (a debito)", "30,00"), R("I.V.A. a debito", "30,00"),
                       R("I.V.A. da versare", "30,00")}
        << "0" << "0" << "0";
    // The rate goes in twice, as an amount and as text. Interest is 1 % of 1.000, that is 10, and
    // is added to the debt before payment: 1.010.
    Parametri trimestrale = euro;
    trimestrale.Trimestrale = true;
    trimestrale.InteressiTrim = I("1");
    trimestrale.TestoInteressi = QStringLiteral("1");
    QTest::newRow("trimestrale con interessi") << trimestrale << QList<TotaliRegistro>{Totali("1000", "0")}
        << QStringList{R("Debito trim. precedente", "0,00"), RInteressi("I.V.A. a debito senza interessi", "1.000,00"),
                       RInteressi("Interessi versamento trimestrale (1%)", "10,00"), R("I.V.A. a debito", "1.010,00"),
                       R("I.V.A. da versare", "1.010,00")}
        << "0" << "0" << "0";
    // The same quarterly parameters with a balance in credit: interest is due on a debt, so the
    // 100 is carried unchanged.
    QTest::newRow("trimestrale a credito senza interessi") << trimestrale << QList<TotaliRegistro>{Totali("0", "100")}
        << QStringList{R("Saldo del periodo (a credito)", "100,00"), R("I.V.A. a credito per il trim. successivo", "100,00")}
        << "100" << "0" << "0";
    // 1.234.567 goes to the nearest thousand, 1.235.000, and the 433 paid in excess becomes a
    // credit for the next settlement. In the last expected line R would add 15 blanks after the
    // underscores, which trimmed() takes off.
    QTest::newRow("lire arrotondate alle mille") << lire << QList<TotaliRegistro>{Totali("1234567", "0")}
        << QStringList{R("I.V.A. a debito", "1.234.567"), R("Arrotondamento (credito)", "433"), R("I.V.A. da versare", "1.235.000"),
                       R("Estremi del  versamento ________________________________", "").trimmed()}
        << "0" << "0" << "433";
    // 1.234.432 goes down to 1.234.000. The printed 432 has no sign, its direction being in the
    // label, while the stored rounding is -432.
    QTest::newRow("lire arrotondate in giù") << lire << QList<TotaliRegistro>{Totali("1234432", "0")}
        << QStringList{R("Arrotondamento (debito)", "432"), R("I.V.A. da versare", "1.234.000")} << "0" << "0" << "-432";
    // The minimum is compared with the rounded amount: 49.500 is below 50.000 but rounds to it, so
    // it is paid with a rounding of 500.
    QTest::newRow("lire al minimo versate") << lire << QList<TotaliRegistro>{Totali("49500", "0")}
        << QStringList{R("I.V.A. a debito", "49.500"), R("I.V.A. da versare", "50.000")} << "0" << "0" << "500";
    // One lira less rounds to 49.000, under the minimum. The debt is then carried as it is,
    // 49.499, and no rounding is recorded: carrying the rounded figure would lose 499.
    QTest::newRow("lire sotto il minimo riportate") << lire << QList<TotaliRegistro>{Totali("49499", "0")}
        << QStringList{R("I.V.A. a debito per il mese successivo", "49.499")} << "0" << "49499" << "0";
    Parametri lireTrimestrali = lire;
    lireTrimestrali.Trimestrale = true;
    lireTrimestrali.InteressiTrim = I("1,5");
    lireTrimestrali.TestoInteressi = QStringLiteral("1,5");
    // 1,5 % of 1.100.000 is 16.500: to the even thousand, 16.000.
    QTest::newRow("lire, interessi alle mille pari") << lireTrimestrali << QList<TotaliRegistro>{Totali("1100000", "0")}
        << QStringList{RInteressi("I.V.A. a debito senza interessi", "1.100.000"),
                       RInteressi("Interessi versamento trimestrale (1,5%)", "16.000"), R("I.V.A. a debito", "1.116.000"),
                       R("Arrotondamento", "0")}
        << "0" << "0" << "0";
    // The previous rounding in credit lowers the balance: 10.000 - 433 = 9.567, which rounds up to
    // 10.000 and produces a new rounding of 433. The minimum is cleared because with 50.000 this
    // debt would be carried and not paid.
    Parametri arrotPrec = lire;
    arrotPrec.Arrotondamento = I("433");
    arrotPrec.ImportoMinimo = Importo();
    QTest::newRow("arrotondamento precedente a credito") << arrotPrec << QList<TotaliRegistro>{Totali("10000", "0")}
        << QStringList{RArrot("Arrotondamento precedente (a credito)", "433"), R("Saldo del periodo (a debito)", "9.567"),
                       R("I.V.A. da versare", "10.000")}
        << "0" << "0" << "433";
    // A balance of exactly zero is printed on the debit side and, being under the minimum, follows
    // the carried branch with 0.
    QTest::newRow("saldo zero") << euro << QList<TotaliRegistro>{Totali("100", "100")}
        << QStringList{R("Saldo del periodo (a debito)", "0,00"), R("I.V.A. a debito per il mese successivo", "0,00")} << "0" << "0" << "0";
    // The two F24 amounts pull in opposite directions: VP16 lowers the debt, VP13 raises it, and
    // the advance lowers it. 1.000 - 100 + 200 - 50 = 1.050.
    Parametri f24 = euro;
    f24.VP16 = I("100");
    f24.VP13 = I("200");
    f24.Acconto = I("50");
    QTest::newRow("utilizzi F24 e acconto") << f24 << QList<TotaliRegistro>{Totali("1000", "0")}
        << QStringList{R("Saldo del periodo (a debito)", "1.000,00"), R("Credito I.V.A. compensabile (VP16)", "100,00"),
                       R("Utilizzi su F24 (VP13)", "200,00"), R("Acconto versato", "50,00"), R("I.V.A. a debito", "1.050,00")}
        << "0" << "0" << "0";
    // 10 % of 1.000,05 is 100,005, exactly half a cent, and goes up to 100,01; rounding to even
    // would give 100,00. The deductible part is the difference, 900,04, so the two printed amounts
    // add up to the total again.
    Parametri proRata = euro;
    proRata.ProRataAttivo = true;
    proRata.ProRata = I("10");
    proRata.TestoProRata = QStringLiteral("10");
    QTest::newRow("prorata su un registro") << proRata << QList<TotaliRegistro>{Totali("0", "1000,05")}
        << QStringList{R("I.V.A. a credito (acquisti)", "1.000,05"), R("Prorata di indetraibilità (10%)", "100,01"),
                       R("I.V.A. a credito detraibile", "900,04"), R("Saldo del periodo (a credito)", "900,04")}
        << "900,04" << "0" << "0";
    // The percentage stays at 10 but the flag is off: the full 1.000 must be credited, so the flag
    // governs the calculation and not just the printed line.
    Parametri proRataNascosta = proRata;
    proRataNascosta.ProRataAttivo = false;
    QTest::newRow("prorata nascosta") << proRataNascosta << QList<TotaliRegistro>{Totali("0", "1000")}
        << QStringList{R("I.V.A. a credito (acquisti)", "1.000,00"), R("Saldo del periodo (a credito)", "1.000,00")}
        << "1000" << "0" << "0";
    // The register number of the pro rata counts from 1. Register 1 keeps its full credit of 100,
    // register 2 drops from 1.000 to 900, and the balance is 50 - 100 - 900 = -950. With two
    // registers the labels carry the register number.
    Parametri dueRegistri = proRata;
    dueRegistri.NRegistri = 2;
    dueRegistri.NRegistroProRata = 2;
    QTest::newRow("prorata sul registro 2 di 2") << dueRegistri << QList<TotaliRegistro>{Totali("50", "100"), Totali("0", "1000")}
        << QStringList{R("I.V.A. a debito (vendite) registro 1", "50,00"), R("I.V.A. a credito (acquisti) registro 1", "100,00"),
                       R("I.V.A. a debito (vendite) registro 2", "0,00"), R("I.V.A. a credito (acquisti) registro 2", "1.000,00"),
                       R("Prorata di indetraibilità (10%)", "100,00"), R("I.V.A. a credito detraibile registro 2", "900,00"), "",
                       R("Saldo del periodo (a credito)", "950,00")}
        << "950" << "0" << "0";
    // On a cash basis the suspended VAT enters the balance when collected, not when registered.
    // The 200 registered (220 - 20 of credit notes) is printed for information, and the debt is
    // 110 + 100 + 30 = 240.
    Parametri perCassa = euro;
    perCassa.PerCassa = true;
    TotaliRegistro sospese = Totali("100", "0");
    sospese.SospesaRegistrata = I("220");
    sospese.SospesaRegistrataNoteAccredito = I("20");
    sospese.SospesaIncassata = I("110");
    sospese.Corrispettivi = I("30");
    QTest::newRow("per cassa") << perCassa << QList<TotaliRegistro>{sospese}
        << QStringList{R("I.V.A. Fatt. vend. sosp. registrate", "200,00"), R("I.V.A. a debito fatt. sospese", "110,00"),
                       R("I.V.A. a debito (vendite)", "100,00"), R("I.V.A. a debito (corrisp.)", "30,00"),
                       R("I.V.A. a credito (acquisti)", "0,00"), "", R("Saldo del periodo (a debito)", "240,00")}
        << "0" << "0" << "0";
}

// Checks the printed body and the returned amounts of one row against each other as well as
// against the table, so a figure that is right on paper but wrong in Esito is caught too.
void TestLiquidazioneIVA::liquidazione()
{
    QFETCH(Parametri, p);
    QFETCH(QList<TotaliRegistro>, totali);
    QFETCH(QStringList, righe);
    modLiquidazioneIVA::Esito e;
    const QStringList scritte = Scrivi(p, totali, e);
    // The search resumes after the last line found. This enforces the order and keeps one printed
    // line from satisfying two expected ones; lines not listed in the row may lie between them.
    qsizetype da = 0;
    for (const QString& r : righe) {
        const qsizetype i = scritte.indexOf(r, da);
        QVERIFY2(i >= 0, qPrintable(QStringLiteral("manca «%1» in:\n%2").arg(r, scritte.join(u'\n'))));
        da = i + 1;
    }
    // With a single register the labels must not mention a register at all.
    if (p.NRegistri == 1)
        QVERIFY(std::none_of(scritte.begin(), scritte.end(), [](const QString& r) { return r.contains(QLatin1String("registro")); }));
    // The line of the takings is expected to be absent when they are zero. The first register is
    // enough here, as no row sets takings on another one.
    if (totali.first().Corrispettivi.Zero())
        QVERIFY(std::none_of(scritte.begin(), scritte.end(), [](const QString& r) { return r.contains(QLatin1String("corrisp.")); }));
    QFETCH(QString, credito);
    QFETCH(QString, debito);
    QFETCH(QString, arrotondamento);
    // The amounts are compared as numbers, so the "900,04" or "-432" of the table needs no
    // particular format.
    QCOMPARE(e.Credito, *Importo::DaTesto(credito));
    QCOMPARE(e.Debito, *Importo::DaTesto(debito));
    QCOMPARE(e.Arrotondamento, *Importo::DaTesto(arrotondamento));
    // The interest and what is paid are the amounts of their printed lines, 0 without them.
    const auto stampato = [&](const QString& etichetta) {
        // The amount is the last word of the line; its thousands dots are removed before parsing,
        // so "1.010,00" is read as 1010,00. Text that can't be parsed yields -1 instead of 0, as 0
        // could match an empty field of Esito and hide the problem.
        for (const QString& r : scritte)
            if (r.startsWith(etichetta))
                return Importo::DaTesto(r.split(u' ', Qt::SkipEmptyParts).last().remove(u'.')).value_or(-Importo::DaUnita(1));
        return Importo();
    };
    // The label is given up to the rate, so that one prefix serves both "(1%)" and "(1,5%)".
    QCOMPARE(e.Interessi, stampato(QStringLiteral("Interessi versamento trimestrale")));
    QCOMPARE(e.Versamento, stampato(QStringLiteral("I.V.A. da versare")));
}

// Compares the whole body line by line, blank lines included, where the table above accepts
// additional lines. The case is the plain one: monthly, one register, euro, 1.000 - 400 = 600 to
// pay. Lines whose amount is zero are still printed, and a previous rounding of zero has no "(a
// credito)" in its label.
void TestLiquidazioneIVA::versamentoMensileCompleto()
{
    Parametri p;
    p.ImportoMinimo = I("25,82");
    modLiquidazioneIVA::Esito e;
    const QStringList atteso = {
        "",
        R("Debito mese precedente", "0,00"),
        R("Credito mese precedente", "0,00"),
        RArrot("Arrotondamento precedente", "0,00"),
        "",
        R("I.V.A. a debito (vendite)", "1.000,00"),
        R("I.V.A. a credito (acquisti)", "400,00"),
        "",
        R("Saldo del periodo (a debito)", "600,00"),
        R("Credito I.V.A. compensabile (VP16)", "0,00"),
        R("Utilizzi su F24 (VP13)", "0,00"),
        R("Acconto versato", "0,00"),
        "",
        R("I.V.A. a debito", "600,00"),
        R("Arrotondamento", "0,00"),
        "",
        R("I.V.A. da versare", "600,00"),
        "",
        "",
        "",
        "Estremi del  versamento ________________________________",
    };
    QCOMPARE(Scrivi(p, {Totali("1000", "400")}, e), atteso);
    // A paid debt leaves nothing for the next period.
    QVERIFY(e.Credito.Zero() && e.Debito.Zero() && e.Arrotondamento.Zero());
}

namespace {

// Registers a March with one case for each rule of the totals, plus one invoice on 1 April that
// must stay out of it. The rows are code, taxable amount and tax. Two tests depend on these
// figures, so a change here alters their expected sums.
void Marzo(Ditta& d)
{
    // One registration with two codes: both taxes, 220 + 20, go to the sales.
    d.Registrazione({.data = "2024-03-05", .tipo = "V", .progr = 1, .cliFor = d.rossi}, {{22, "1000", "220"}, {10, "200", "20"}});
    // Credit notes are collected in their own total and not subtracted from the sales.
    d.Registrazione({.data = "2024-03-10", .tipo = "V", .progr = 2, .nota = true, .cliFor = d.rossi}, {{22, "100", "22"}});
    // A sale under a code deductible at 50 % gives half its VAT.
    d.Registrazione({.data = "2024-03-12", .tipo = "V", .progr = 3, .cliFor = d.rossi}, {{50, "100", "22"}});
    // A sale without tax, which must leave the total unchanged.
    d.Registrazione({.data = "2024-03-15", .tipo = "V", .progr = 4}, {{8, "500", "0"}});
    // Type C goes to the takings, apart from the sales invoices.
    d.Registrazione({.data = "2024-03-20", .tipo = "C", .progr = 1}, {{22, "50", "11"}});
    d.Registrazione({.data = "2024-03-20", .tipo = "A", .progr = 1, .cliFor = d.bianchi}, {{17, "300", "66"}});
    // Code 40 lets 88 of 220 through. Half of 53,01 is 26,505, a tie on the cent: the settlement
    // must take 26,50, because 26,51 is the share posted as cost.
    d.Registrazione({.data = "2024-03-22", .tipo = "A", .progr = 2, .cliFor = d.bianchi}, {{40, "1000", "220"}, {50, "240,95", "53,01"}});
    d.Registrazione({.data = "2024-03-25", .tipo = "A", .progr = 3, .nota = true, .cliFor = d.bianchi}, {{22, "10", "2,2"}});
    // The day after the end of March, to show that the period stops at its last day. It is also
    // the 220 that codiceMancante expects for April.
    d.Registrazione({.data = "2024-04-01", .tipo = "V", .progr = 5, .cliFor = d.rossi}, {{22, "1000", "220"}});
}

}  // namespace

void TestLiquidazioneIVA::totaliDelPeriodo()
{
    Ditta d;
    Marzo(d);
    const QList<TotaliRegistro> t = modLiquidazioneIVA::CalcolaTotali(d.ctx(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    // One element per configured register, and this company has one.
    QCOMPARE(t.size(), 1);
    QCOMPARE(t[0].Vendite, I("251"));  // 220 + 20 + 11
    QCOMPARE(t[0].VenditeNoteAccredito, I("22"));
    QCOMPARE(t[0].Corrispettivi, I("11"));
    // 66 + 88 + 26,50: the 50 % code deducts what the journal did not post as a cost.
    QCOMPARE(t[0].Acquisti, I("180,5"));
    // As with sales, the purchase credit note stays in a total of its own.
    QCOMPARE(t[0].AcquistiNoteAccredito, I("2,2"));
    QVERIFY(t[0].SospesaRegistrata.Zero());
}

// A partly deductible purchase posted by the posting engine: the settlement's purchase credit is
// to the cent what the journal put on the VAT-on-purchases account.
void TestLiquidazioneIVA::concordaConIlGiornale()
{
    // The posting engine needs accounts, an accounting year and a template before it can write to
    // the journal. The template debits the taxable amount to purchases and the tax to the VAT
    // account, and credits the total to the supplier.
    Ditta d;
    for (const QVariantList& r : QList<QVariantList>{{"003.001.001", "Debiti v/fornitori", "F", "SP"},
                                                      {"004.001.001", "IVA acquisti", "A", "SP"},
                                                      {"005.001.001", "Merci c/acquisti", "A", "CE"}})
        d.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
    d.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
    const qint32 modello = d.Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, "
                                                      "Scadenze, NotaAccredito) VALUES ('Acquisto', 'A', 'N', 50, 'N', 'N')"));
    // Numbers the template rows from 1, as it is incremented before use.
    int n = 0;
    for (const auto& [conto, tipo, lato] : {std::tuple{"005.001.001", "IMP", "D"}, std::tuple{"004.001.001", "IVA", "D"},
                                            std::tuple{"003.001.001", "TOT", "A"}})
        d.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                 {modello, ++n, QString::fromLatin1(conto), QString::fromLatin1(tipo), QString::fromLatin1(lato)});
    // The same context serves the posting and the settlement. The proposed date lies in March, the
    // month settled at the end.
    Contesto& ctx = d.ctx();
    ctx.Sessione.DataIniContabile = QDate(2024, 1, 1);
    ctx.Sessione.DataFinContabile = QDate(2024, 12, 31);
    ctx.Opzioni.MonetaDefault = QStringLiteral("E");
    ctx.DataProposta = QDate(2024, 3, 15);
    // All three taxes are odd in cents (53,01, 22,01, 17,11), so each half is a tie. A different
    // rounding in the journal and in the settlement would show up as a cent per registration.
    for (const char* imponibile : {"240,95", "100,05", "77,77"}) {
        // The order matters: the template supplies the VAT row that index 0 relies on, the tax
        // follows from the taxable amount, the total from the tax, and the journal rows come last,
        // when the amounts are settled.
        RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
        r.IdCliForDocumento = d.bianchi;
        QVERIFY(r.ApplicaModello(ctx, modello));
        r.Parti.RigheIVA[0].Imponibile = I(imponibile);
        modRigheIVA::ImpostaDaImponibileRiga(d.c(), r.Parti.RigheIVA[0], Moneta::Euro);
        r.ImportoTotale = r.Totali(ctx).Totale();
        r.NDocumento = QStringLiteral("F-") + QString::number(r.progrIVA);
        r.RigheDaModello(ctx);
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](modErroriCondivisione::Scrittura& s) { r.Scrivi(s, ctx); }));
    }
    // 53,01 + 22,01 + 17,11 of tax: the journal posts 26,51 + 11,01 + 8,56 as cost.
    QCOMPARE(Importo::DaDb(d.c().Valore(QStringLiteral("SELECT SUM(ImportoIVA) FROM PrimanotaIVA"))), I("92,13"));
    const Importo conto = Importo::DaDb(d.c().Valore(QStringLiteral("SELECT SUM(ImportoDareEuro) - SUM(ImportoAvereEuro) FROM GiornaleRighe "
                                                                     "WHERE idConto = '004.001.001'")));
    // 26,50 + 11,00 + 8,55 = 46,05, the tax less the cost of each registration. Halving the sum
    // instead, 92,13 / 2 = 46,065, would not give this figure, so the rounding is per
    // registration.
    QCOMPARE(conto, I("46,05"));
    QCOMPARE(modLiquidazioneIVA::CalcolaTotali(ctx, QDate(2024, 3, 1), QDate(2024, 3, 31)).first().Acquisti, conto);
}

// The number of configured registers decides the grouping. With one, the invoice written in
// register 2 is not dropped but added to the rest: 44 + 22 = 66. With two, the same data is split,
// register 1 at index 0.
void TestLiquidazioneIVA::unSoloRegistro()
{
    Ditta d;
    d.Registrazione({.data = "2024-03-05", .tipo = "V", .progr = 1, .registro = 2}, {{22, "100", "22", 2}});
    d.Registrazione({.data = "2024-03-06", .tipo = "V", .progr = 1}, {{22, "200", "44"}});
    QList<TotaliRegistro> t = modLiquidazioneIVA::CalcolaTotali(d.ctx(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QCOMPARE(t.size(), 1);
    QCOMPARE(t[0].Vendite, I("66"));
    // Changed on the live context: the next calculation must follow the option without any new
    // registration.
    d.ctx().Opzioni.NRegistriIVA = 2;
    t = modLiquidazioneIVA::CalcolaTotali(d.ctx(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[0].Vendite, I("44"));
    QCOMPARE(t[1].Vendite, I("22"));
}

// Follows invoices registered in March through payments in May and June. VAT is suspended in the
// month of registration and becomes due in the month of payment, in proportion to what was paid.
void TestLiquidazioneIVA::perCassaTraMesi()
{
    Ditta d;
    d.ctx().Impostazioni.LiquidazioneIVAPerCassaCliente = true;
    // The invoice totals 1.220, so each payment of 610 is half and releases 110 of the 220.
    const qint32 fattura = d.FatturaPerCassa("2024-03-10", 1, {{22, "1000", "220"}});
    d.Pagamento(fattura, "2024-05-15", "610");
    d.Pagamento(fattura, "2024-06-15", "610");
    const qint32 nota = d.FatturaPerCassa("2024-03-12", 2, {{22, "100", "22"}}, true);
    d.Pagamento(nota, "2024-06-20", "122");
    // A payment of a registration whose total is 0 collects nothing.
    const qint32 zero = d.FatturaPerCassa("2024-03-14", 3, {{22, "100", "22"}}, false, "0");
    d.Pagamento(zero, "2024-06-25", "50");
    // An ordinary sale among the suspended ones: its 10 must remain in the normal sales of March.
    d.Registrazione({.data = "2024-03-16", .tipo = "V", .progr = 4, .cliFor = d.rossi}, {{10, "100", "10"}});
    // Settles one whole month of 2024 and returns its single register.
    const auto mese = [&](int m) {
        const QDate dal(2024, m, 1);
        return modLiquidazioneIVA::CalcolaTotali(d.ctx(), dal, QDate(2024, m, dal.daysInMonth())).first();
    };
    const TotaliRegistro marzo = mese(3);
    // 220 plus the 22 of the invoice with total 0: that one is registered like the others, though
    // its payment releases nothing. The credit note is kept apart.
    QCOMPARE(marzo.SospesaRegistrata, I("242"));
    QCOMPARE(marzo.SospesaRegistrataNoteAccredito, I("22"));
    QCOMPARE(marzo.Vendite, I("10"));
    QVERIFY(marzo.SospesaIncassata.Zero());
    QCOMPARE(mese(5).SospesaIncassata, I("110"));
    QVERIFY(mese(5).SospesaRegistrata.Zero());
    const TotaliRegistro giugno = mese(6);
    // The second half of the invoice, 110. The 50 paid on the zero total adds nothing here.
    QCOMPARE(giugno.SospesaIncassata, I("110"));
    QCOMPARE(giugno.SospesaIncassataNoteAccredito, I("22"));
    // Without the flag the same invoices are ordinary sales of March.
    d.ctx().Impostazioni.LiquidazioneIVAPerCassaCliente = false;
    // 220 + 22 + 10 = 252. The switch affects how the data is read, not what is stored, so it
    // works on invoices already registered.
    QCOMPARE(mese(3).Vendite, I("252"));
    QVERIFY(mese(6).SospesaIncassata.Zero());
}

// The uses are selected by their date, both ends included, and not by their year column: the row
// of year 2023 dated 31 March 2024 counts in the first quarter, 100 + 50,5 = 150,5, while the one
// of 1 April does not.
void TestLiquidazioneIVA::utilizziF24()
{
    Ditta d;
    for (const auto& [anno, data, importo] : {std::tuple{2024, "2024-02-15", "100"}, std::tuple{2023, "2024-03-31", "50,5"},
                                              std::tuple{2024, "2024-04-01", "7"}})
        d.Esegui(QStringLiteral("INSERT INTO UtilizziIVA (Anno, Data, Importo) VALUES (?, ?, ?)"),
                 {anno, QString::fromLatin1(data), I(importo).PerDb()});
    QCOMPARE(modLiquidazioneIVA::TotaleUtilizziF24(d.c(), QDate(2024, 1, 1), QDate(2024, 1, 31)), Importo());
    QCOMPARE(modLiquidazioneIVA::TotaleUtilizziF24(d.c(), QDate(2024, 2, 1), QDate(2024, 2, 29)), I("100"));
    QCOMPARE(modLiquidazioneIVA::TotaleUtilizziF24(d.c(), QDate(2024, 1, 1), QDate(2024, 3, 31)), I("150,5"));
    // Without a valid start the answer is zero, not the sum of everything up to the end date.
    QCOMPARE(modLiquidazioneIVA::TotaleUtilizziF24(d.c(), QDate(), QDate(2024, 3, 31)), Importo());
}

// A registration with a code that is not in the table must stop the settlement, since leaving the
// row out would give a plausible but wrong total. The message has to identify the registration by
// date, register and protocol so that the user can find it.
void TestLiquidazioneIVA::codiceMancante()
{
    Ditta d;
    Marzo(d);
    const qint32 id = d.Registrazione({.data = "2024-03-28", .tipo = "A", .progr = 7}, {{22, "1", "0,22"}});
    d.CodiceMancante(id, 77);
    // Caught by hand because the wording of the message is checked; QFAIL is reached if nothing
    // was thrown.
    try {
        modLiquidazioneIVA::CalcolaTotali(d.ctx(), QDate(2024, 3, 1), QDate(2024, 3, 31));
        QFAIL("the settlement went on");
    } catch (const ivaperiodo::ErroreDatiIVA& e) {
        QCOMPARE(e.Messaggio(), QStringLiteral("Il codice I.V.A. 77 non esiste nella tabella dei codici I.V.A.: registrazione del 28/03/2024, "
                                               "registro acquisti n. 1, protocollo 7. Correggere la registrazione: la stampa non è stata eseguita."));
    }
    // Another month is not touched by it.
    QCOMPARE(modLiquidazioneIVA::CalcolaTotali(d.ctx(), QDate(2024, 4, 1), QDate(2024, 4, 30)).first().Vendite, I("220"));
}

// Closes the loop between two settlements: what is stored as the outcome of one is read back as
// the previous amounts of the next, and the stored date moves the proposal on to April.
void TestLiquidazioneIVA::definitivaRiletta()
{
    Ditta d;
    modLiquidazioneIVA::Esito e;
    // Four decimals and, below, a negative rounding: both must survive the database unchanged.
    e.Debito = I("20,1234");
    e.Arrotondamento = I("-3");
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](modErroriCondivisione::Scrittura& s) {
        modLiquidazioneIVA::MemorizzaLiquidazioneDefinitiva(s, 2024, QDate(2024, 3, 31), e);
    }));
    const modLiquidazioneIVA::DatiEsercizio x = modLiquidazioneIVA::LeggiEsercizio(d.c(), 2024);
    QCOMPARE(x.UltimaLiquidazione, QDate(2024, 3, 31));
    QCOMPARE(x.DebitoPrec, I("20,1234"));
    QCOMPARE(x.CreditoPrec, Importo());
    QCOMPARE(x.ArrotPrec, I("-3"));
    const modLiquidazioneIVA::Periodo p = modLiquidazioneIVA::PeriodoProposto(x.UltimaLiquidazione, QDate(2024, 1, 1), false);
    QCOMPARE(p.Dal, QDate(2024, 4, 1));
}

// Stores the settlement while another connection is writing, first giving up and then repeating
// once the lock is gone. Giving up must leave the earlier settlement whole, with no mixture of old
// and new fields.
void TestLiquidazioneIVA::definitivaSottoBlocco()
{
    Ditta d;
    // Earlier values that differ from the new ones, so that a partial write would be visible. The
    // NULLs must read back as zero.
    d.Esegui(QStringLiteral("UPDATE EserciziIVA SET UltimaStampaLiquidazioneIVA = '2024-02-29', CreditoPrec = ?, DebitoPrec = NULL, ArrotPrec = NULL"),
             {I("5").PerDb()});
    db::Connessione altra(d.cartella + QStringLiteral("/Brevix.mdb"));
    // Held in an optional so that the transaction can be ended in the middle of the test by
    // reset().
    std::optional<db::Transazione> scrittura(std::in_place, altra);
    // The update makes the other transaction a writer. It touches a different table, so the
    // conflict does not come from the row being stored.
    altra.Esegui(QStringLiteral("UPDATE DatiAzienda SET Citta = 'ROMA'"));
    modLiquidazioneIVA::Esito e;
    e.Credito = I("123,45");
    e.Arrotondamento = I("1");
    int tentativi = 0;
    // The same write is used for both attempts, so the lock is what differs between them.
    const auto memorizza = [&] {
        return modErroriCondivisione::EseguiScrittura(d.c(), [&](modErroriCondivisione::Scrittura& s) {
            ++tentativi;
            modLiquidazioneIVA::MemorizzaLiquidazioneDefinitiva(s, 2024, QDate(2024, 3, 31), e);
        });
    };
    d.amb.messaggi.risposte = {false};  // Annulla
    QVERIFY(!memorizza());
    // After giving up, the connection must not be left inside a transaction, or the reads below
    // and the second attempt would run in it.
    QVERIFY(!d.c().InTransazione());
    modLiquidazioneIVA::DatiEsercizio x = modLiquidazioneIVA::LeggiEsercizio(d.c(), 2024);
    QCOMPARE(x.UltimaLiquidazione, QDate(2024, 2, 29));
    QCOMPARE(x.CreditoPrec, I("5"));
    QCOMPARE(x.ArrotPrec, Importo());
    // Ends the other transaction and with it the lock.
    scrittura.reset();
    QVERIFY(memorizza());
    x = modLiquidazioneIVA::LeggiEsercizio(d.c(), 2024);
    QCOMPARE(x.UltimaLiquidazione, QDate(2024, 3, 31));
    QCOMPARE(x.CreditoPrec, I("123,45"));
    // The debit was NULL and is now the 0 of the new outcome.
    QCOMPARE(x.DebitoPrec, Importo());
    QCOMPARE(x.ArrotPrec, I("1"));
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestLiquidazioneIVA)
#include "tst_LiquidazioneIVA.moc"
