/*
 * Builds a small company in a test database, runs the article report on it in its different modes
 * and compares the printed lines character by character. A test creates the fixture, adjusts the
 * options or adds an article, then lets Scrivi run the report and hand back its lines. Selling
 * prices also go through two other price functions, to show where they agree with the report and
 * where they part. Headings are checked without a database, from options alone. Expected texts
 * depend on the fixture's settings, so settings have to be changed after it is built and before
 * the report runs.
 */
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modLetture.h"
#include "core/modStampa.h"
#include "fiscal/tests/RigheReport.h"
#include "warehouse/Articolo.h"
#include "warehouse/modElencoArticoli.h"

using modDatabase::Db;
using Opzioni = modElencoArticoli::Opzioni;

namespace {

// Six articles in two families (one without a family), one with a VAT code missing from the
// VAT table, two supplier links, journal rows.
struct Ditta {
    // Holds the context that Scrivi passes to the report, so changes a test makes through
    // amb.contesto reach the next run.
    AmbienteTest amb;
    qint64 rossi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        Contesto& c = amb.contesto;
        // The expected prices rest on these settings: "R" adds the band percentage to the net
        // cost, VAT is included in the price, quantities print without decimals and costs with
        // two. With VAT left out, A1's band 3 price would be 15,00 instead of 18,30.
        c.Opzioni.MonetaDefault = QStringLiteral("E");
        c.Opzioni.LogicaCalcoloPrezzoDiVendita = QStringLiteral("R");
        c.Opzioni.PrezziArticoliIVACompresa = true;
        c.Opzioni.QuantitaConDecimali = false;
        c.Opzioni.NumeroDecimaliQuantita = 0;
        c.Decimali.Costi = 2;
        // Code 22 is the only VAT code inserted here. X1 carries 99, which is how the tests show
        // that an article with an unmatched code drops out of the reports.
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22);
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("F"));
        datiprova::Inserisci(QStringLiteral("TabellaProduttori"), {{QStringLiteral("idRecord"), 1}, {QStringLiteral("Descrizione"), QStringLiteral("ACME")}});
        // code | family | description | VAT | stock | min | list | net | Ricar1 | Ricar3
        for (const char* r : {"A1|VITI|Vite|22|10|2|12|10|30|50", "B12|VITI|Vite lunga|22|3|5|0|8|0|0",
                              "B2|BULL|Bullone|22|0|0|20|16|10|0", "C|BULL|Chiodo|22|4|1|5|4|0|0",
                              "N1||Senza famiglia|22|1|0|1|1|0|0", "X1|VITI|Senza IVA|99|5|9|1|1|0|0"}) {
            // The split keeps empty parts, so N1's missing family still takes index 1 and the
            // later fields stay in their places.
            const QStringList p = QString::fromUtf8(r).split(u'|');
            // A missing family goes in as a null value and not as an empty text. Only A1 gets a
            // producer, which is why ACME shows on its line alone in the article list.
            datiprova::Articolo(p[0], {{QStringLiteral("Famiglia"), p[1].isEmpty() ? QVariant() : QVariant(p[1])},
                                       {QStringLiteral("Descrizione"), p[2]}, {QStringLiteral("UM"), QStringLiteral("PZ")},
                                       {QStringLiteral("idTabIVA"), p[3].toInt()}, {QStringLiteral("Giacenza"), p[4].toDouble()},
                                       {QStringLiteral("ScortaMinima"), p[5].toDouble()}, {QStringLiteral("PrezzoListino"), p[6].toDouble()},
                                       {QStringLiteral("PrezzoNetto"), p[7].toDouble()}, {QStringLiteral("Ricar1"), p[8].toDouble()},
                                       {QStringLiteral("Ricar3"), p[9].toDouble()}, {QStringLiteral("idProduttore"), p[0] == u"A1" ? QVariant(1) : QVariant()}});
        }
        // A1 is the only article linked to a supplier. The code R-1, the "S" mark, the price 10
        // and the date come back in the supplier line of the price report.
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")}, {QStringLiteral("IdClifor"), rossi},
                              {QStringLiteral("Preferenziale"), QStringLiteral("S")}, {QStringLiteral("Sc1"), 10},
                              {QStringLiteral("PrezzoNetto"), 10}, {QStringLiteral("CodPForn"), QStringLiteral("R-1")},
                              {QStringLiteral("UltimoCarico"), QStringLiteral("2026-03-01")}});
        // Kind "N" is neither load nor unload, so movements under cause 9 must leave a stock
        // worked back to an earlier date unchanged.
        datiprova::Inserisci(QStringLiteral("CausMovMag"), {{QStringLiteral("idCausale"), 9}, {QStringLiteral("Descrizione"), QStringLiteral("Altro")},
                                                            {QStringLiteral("CaricoScarico"), QStringLiteral("N")}});
        // A1: loads of 2 at 10 and 3 at 20 in March; after 30/06: load 3, unload 1, another 7 of neither kind.
        // C: loads of 2 and -2 (summing to zero) in March.
        for (const char* r : {"A1|2|10|2026-03-10|1", "A1|3|20|2026-03-20|1", "A1|5|0|2026-06-30|1", "A1|3|0|2026-07-02|1",
                              "A1|1|0|2026-07-03|2", "A1|7|0|2026-07-04|9", "C|2|9|2026-03-05|1", "C|-2|9|2026-03-06|1"}) {
            const QStringList p = QString::fromUtf8(r).split(u'|');
            // The quantity is stored with its sign. C's rows of 2 and -2 therefore sum to zero, a
            // total by which no average cost can be divided.
            datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"),
                                 {{QStringLiteral("Codice"), p[0]}, {QStringLiteral("quantita"), p[1].toDouble()},
                                  {QStringLiteral("PrezzoNetto"), p[2].toDouble()}, {QStringLiteral("DataMovimento"), p[3]},
                                  {QStringLiteral("idCausale"), p[4].toInt()}});
        }
    }
    // RigheReport supplies the print file and returns the lines written to it. The report's own
    // result is carried out of the lambda through x, and is copied only for callers that ask for
    // it, replacing what their variable held from an earlier run.
    QStringList Scrivi(const Opzioni& o, modElencoArticoli::Risultato* r = nullptr)
    {
        modElencoArticoli::Risultato x;
        const QStringList righe = RigheReport([&](modStampa::FileStampa& f) { x = modElencoArticoli::ScriviElencoArticoli(amb.contesto, f, o); });
        if (r)
            *r = x;
        return righe;
    }
};

// Sets only the mode letter and the order. The other options keep their defaults, under which the
// tests see no code limit and no supplier filter.
Opzioni Modo(const char* m, Opzioni::Ordine ordine = Opzioni::Ordine::Codice)
{
    Opzioni o;
    o.modo = QString::fromLatin1(m);
    o.ordine = ordine;
    return o;
}

}  // namespace

class TestModElencoArticoli : public QObject {
    Q_OBJECT
private slots:
    void elenco();
    void intervalloCodici();
    void listino();
    void prezzi();
    void sottoScorta();
    void inventarioPassato();
    void inventarioCostoMedio();
    void intestazione();
    void controlli();
    void prezzoFasciaOvunque_data();
    void prezzoFasciaOvunque();
    void costiConSeiDecimali();
};

// Order by family puts N1, which has none, before BULL and VITI, and sorts by code within a
// family, so A1 comes before B12. The first figure after the VAT code is the minimum stock: 2 for
// A1, 5 for B12. X1 must not appear.
void TestModElencoArticoli::elenco()
{
    Ditta d;
    QCOMPARE(d.Scrivi(Modo("E", Opzioni::Ordine::Famiglia)),
             (QStringList{"      N1               Senza famiglia                           PZ  22      0       0      0",
                          "BULL  B2               Bullone                                  PZ  22      0       0      0",
                          "BULL  C                Chiodo                                   PZ  22      1       0      0",
                          "VITI  A1               Vite                                     PZ  22      2       0      0 ACME",
                          "VITI  B12              Vite lunga                               PZ  22      5       0      0"}));
}

void TestModElencoArticoli::intervalloCodici()
{
    Ditta d;
    // Three fixture articles have codes between "A" and "Bzz". A1 has 10 in stock against a
    // minimum of 2 and B2 has 0 against 0, so only B12, with 3 against 5, is left to print.
    Opzioni o = Modo("S");
    o.codIni = QStringLiteral("A");
    o.codFin = QStringLiteral("B");
    // Below the minimum stock, "A" to "B" followed by "zz": B12 and not C, never the article without VAT.
    QCOMPARE(d.Scrivi(o), (QStringList{"VITI  B12              Vite lunga                               PZ        3        5"}));
}

void TestModElencoArticoli::listino()
{
    Ditta d;
    Opzioni o = Modo("L");
    // Band 3 reads A1's Ricar3, 50, and not its Ricar1, 30, which would give 15,86.
    o.fascia = 3;
    // The upper limit takes in codes that begin with it: B12 is listed although it sorts after
    // "B1", while B2 stays out.
    o.codFin = QStringLiteral("B1");
    // List 12, net 10, band 3 at 50 with VAT 22 included: 18.3; a zero list cost: blank.
    QCOMPARE(d.Scrivi(o), (QStringList{"VITI  A1               Vite                                     PZ         18,30",
                                       "VITI  B12              Vite lunga                               PZ"}));
}

// After the list cost come the four band prices, worked from the net cost. For A1, band 1 is 10 ×
// 1,30 × 1,22 = 15,86 and band 3 is 10 × 1,50 × 1,22 = 18,30. Bands 2 and 4 have no percentage
// here and give 10 × 1,22 = 12,20. B12 has a net cost of 8, yet its zero list cost turns the four
// prices to 0,00.
void TestModElencoArticoli::prezzi()
{
    Ditta d;
    Opzioni o = Modo("P");
    o.codFin = QStringLiteral("B12");
    QCOMPARE(d.Scrivi(o),
             (QStringList{"VITI  A1               Vite                              12,00         15,86         12,20         18,30         12,20",
                          "                       ROSSI                     S    10,00                          10,00 R-1              01/03/2026",
                          "",
                          "VITI  B12              Vite lunga                         0,00          0,00          0,00          0,00          0,00"}));
    // With the supplier filter B12 has no link and drops out, so the four lines become three.
    o.idFornitore = d.rossi;
    QCOMPARE(d.Scrivi(o).size(), 3);
}

// No code limits here, so the whole table is tried. The comparison is strict: B2, with 0 in stock
// and a minimum of 0, is not below it and stays out.
void TestModElencoArticoli::sottoScorta()
{
    Ditta d;
    QCOMPARE(d.Scrivi(Modo("S")).size(), 1);  // B12 only: X1 has no VAT code in the table
}

// Stock at a past date is worked back from the present one: 10 - 3 + 1 = 8. The movement of 7
// under cause 9 changes nothing, and the load of 5 dated 30/06 is not taken off because only later
// rows are undone. Order by family adds a subtotal for each family before the grand total, hence
// two total blocks for a single article.
void TestModElencoArticoli::inventarioPassato()
{
    Ditta d;
    Opzioni o = Modo("I", Opzioni::Ordine::Famiglia);
    o.dataStampa = QDate(2026, 6, 30);
    o.codFin = QStringLiteral("A1");
    // Now 10; after 30/06 a load of 3 and an unload of 1; the load on the date counts as made.
    QCOMPARE(d.Scrivi(o), (QStringList{"VITI  A1               Vite                                     PZ        8",
                                       "                                                                   --------",
                                       "                                                            Totali        8", "",
                                       "                                                                   --------",
                                       "                                                            Totali        8"}));
    // Tells whether the journal holds movements after the date. The last fixture row is dated 4
    // July, so for that day the answer is no: a movement on the date itself does not count as
    // later.
    QVERIFY(modElencoArticoli::GiacenzaPassata(Db(), o.dataStampa));
    QVERIFY(!modElencoArticoli::GiacenzaPassata(Db(), QDate(2026, 7, 4)));
}

void TestModElencoArticoli::inventarioCostoMedio()
{
    Ditta d;
    Opzioni o = Modo("I");
    // Later than the last journal row, so the present stock is printed and only the cost depends
    // on the journal.
    o.dataStampa = QDate(2026, 12, 31);
    o.valorizzata = true;
    o.costoMedio = true;
    // The cost window is separate from the print date. It holds the two March loads of A1 and
    // leaves out the load of 5 at price 0 made on 30 June.
    o.dataValIni = QDate(2026, 3, 1);
    o.dataValFin = QDate(2026, 3, 31);
    o.codIni = QStringLiteral("A1");
    o.codFin = QStringLiteral("C");
    // The totals follow from the lines: 10 + 3 + 0 + 4 = 17 pieces, and 160 + 24 + 16 = 200. B2
    // has no stock, so its value is left blank and adds nothing. Order by code prints no family
    // subtotals.
    modElencoArticoli::Risultato r;
    // A1: (2×10 + 3×20) / 5 = 16; B12 and B2 no loads, C loads summing to zero: the last cost.
    QCOMPARE(d.Scrivi(o, &r), (QStringList{"VITI  A1               Vite                                     PZ       10         16,00        160,00",
                                           "VITI  B12              Vite lunga                               PZ        3          8,00         24,00",
                                           "BULL  B2               Bullone                                  PZ        0         16,00",
                                           "BULL  C                Chiodo                                   PZ        4          4,00         16,00",
                                           "                                                                   --------               -------------",
                                           "                                                            Totali       17                      200,00"}));
    // Raised because B12, B2 and C had to fall back on the last cost. One such article is enough
    // to need a warning, so the flag covers the whole run.
    QVERIFY(r.ultimoCostoUsato);
    // Ending the window on 15 March leaves only the load of 2 at 10, so the average falls from 16
    // to 10 and the value to 10 × 10 = 100. With A1 alone no fallback takes place and the flag
    // must be down again.
    o.dataValFin = QDate(2026, 3, 15);
    o.codFin = QStringLiteral("A1");
    QVERIFY(d.Scrivi(o, &r).first().endsWith(QStringLiteral("10         10,00        100,00")));
    QVERIFY(!r.ultimoCostoUsato);
}

// The inventory heading shows the print date from the options, 30/06/2026, and not the date passed
// in. The price report has no such date set and shows the one passed.
void TestModElencoArticoli::intestazione()
{
    Opzioni o = Modo("I");
    o.dataStampa = QDate(2026, 6, 30);
    const QStringList v = modElencoArticoli::Intestazione(o, QStringLiteral("Alfa srl"), QDate(2026, 12, 15), false);
    QCOMPARE(v.size(), 6);
    QCOMPARE(v.at(0), QStringLiteral("Alfa srl") + QString(85, u' ') + QStringLiteral("30/06/2026"));
    QCOMPARE(v.at(2), QString(34, u' ') + QStringLiteral("INVENTARIO ARTICOLI DI MAGAZZINO"));
    // A company name that is too long is cut so that the date still fits: 107 characters, a space
    // and 10 for the date make 118, the same width the title line with the page mark must have.
    const QStringList s = modElencoArticoli::Intestazione(Modo("P"), QString(200, u'X'), QDate(2026, 12, 15), true);
    QCOMPARE(s.size(), 7);
    QCOMPARE(s.at(0), QString(107, u'X') + QStringLiteral(" 15/12/2026"));
    QVERIFY(s.at(2).endsWith(QStringLiteral("Pag. @@@")));
    QCOMPARE(s.at(2).size(), 118);
    Opzioni l = Modo("L");
    // With a producer chosen, its name opens the title line of the price list.
    l.idProduttore = 1;
    l.nomeProduttore = QStringLiteral("ACME");
    QVERIFY(modElencoArticoli::Intestazione(l, QStringLiteral("Alfa"), QDate(2026, 1, 1), false).at(2).startsWith(QStringLiteral("ACME ")));
}

// Listing only articles in stock is refused for a past date with later movements, as on 30 June.
// For 4 July nothing comes later, so the check returns an empty text, which means no objection.
void TestModElencoArticoli::controlli()
{
    Ditta d;
    Opzioni o = Modo("I");
    o.soloPresenti = true;
    o.dataStampa = QDate(2026, 6, 30);
    QCOMPARE(modElencoArticoli::Controlla(Db(), o), modElencoArticoli::TestoPresentiPassati());
    o.dataStampa = QDate(2026, 7, 4);
    QCOMPARE(modElencoArticoli::Controlla(Db(), o), QString());
}

// Each row gives one article's costs and percentage, with the price expected from the two price
// functions and the one expected from the report. Rounding codes 2 and 3 bring the former to the
// tenth and to the unit, while the report stays at cents.
void TestModElencoArticoli::prezzoFasciaOvunque_data()
{
    QTest::addColumn<QString>("logica");
    QTest::addColumn<int>("arrotondamento");
    QTest::addColumn<double>("listino");
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("ricarico");
    QTest::addColumn<QString>("finestra");  // the article window and the lookups: the rounding option applies
    QTest::addColumn<QString>("elenco");    // the price report: never rounded by the option, 0 for a list cost of 0
    // VAT 22 included: 10,07 × 1,33 × 1,22 = 16,339582.
    QTest::newRow("ricarico") << "R" << 1 << 12.0 << 10.07 << 33.0 << "16,34" << "16,34";
    // 16,339582 becomes 16,30 at the tenth, but the report still prints 16,34.
    QTest::newRow("ricarico, al decimo") << "R" << 2 << 12.0 << 10.07 << 33.0 << "16,30" << "16,34";
    QTest::newRow("ricarico, all'unità") << "R" << 3 << 12.0 << 10.07 << 33.0 << "16,00" << "16,34";
    // 30 × 0,8 × 1,22 = 29,28.
    QTest::newRow("sconto, all'unità") << "S" << 3 << 30.0 << 10.0 << 20.0 << "29,00" << "29,28";
    // A negative discount raises the price: 30 × 1,10 × 1,22 = 40,26. The net cost of 10 plays no
    // part when the logic is "S".
    QTest::newRow("sconto negativo") << "S" << 1 << 30.0 << 10.0 << -10.0 << "40,26" << "40,26";
    // Half a cent exactly: 1387835 × 0,041 = 56901,235 before VAT, × 1,22 = 69419,5067.
    QTest::newRow("sconto 95,9") << "S" << 1 << 1387835.0 << 0.0 << 95.9 << "69.419,51" << "69.419,51";
    // The two sides differ here even without rounding: the functions work from the net cost, 10 ×
    // 1,50 × 1,22 = 18,30, while the report gives 0 as soon as the list cost is 0.
    QTest::newRow("listino zero, ricarico") << "R" << 1 << 0.0 << 10.0 << 50.0 << "18,30" << "0,00";
    // A discount starts from the list cost, so with 0 there both sides agree on 0,00.
    QTest::newRow("listino zero, sconto") << "S" << 2 << 0.0 << 10.0 << 20.0 << "0,00" << "0,00";
    // The logic read one way everywhere: only "S" is the discount.
    QTest::newRow("logica vuota: ricarico") << "" << 1 << 12.0 << 10.07 << 33.0 << "16,34" << "16,34";
    QTest::newRow("logica X: ricarico") << "X" << 1 << 12.0 << 10.07 << 33.0 << "16,34" << "16,34";
    // 10 × 1,2 × 1,22 = 14,64.
    QTest::newRow("logica s minuscola: ricarico") << "s" << 1 << 30.0 << 10.0 << 20.0 << "14,64" << "14,64";
    // A rounding outside the list is the default: none.
    QTest::newRow("arrotondamento 0") << "R" << 0 << 12.0 << 10.07 << 33.0 << "16,34" << "16,34";
    QTest::newRow("arrotondamento 4") << "S" << 4 << 30.0 << 10.0 << 20.0 << "29,28" << "29,28";
}

void TestModElencoArticoli::prezzoFasciaOvunque()
{
    QFETCH(QString, logica);
    QFETCH(int, arrotondamento);
    QFETCH(double, listino);
    QFETCH(double, netto);
    QFETCH(double, ricarico);
    QFETCH(QString, finestra);
    QFETCH(QString, elenco);
    Ditta d;
    Contesto& c = d.amb.contesto;
    // Set after the fixture is built, because its constructor writes "R" and would undo the row's
    // value.
    c.Opzioni.LogicaCalcoloPrezzoDiVendita = logica;
    c.Opzioni.ArrotondamentoPrezziVendita = qint16(arrotondamento);
    datiprova::Articolo(QStringLiteral("Z9"), {{QStringLiteral("Famiglia"), QStringLiteral("VITI")}, {QStringLiteral("Descrizione"), QStringLiteral("Prova")},
                                               {QStringLiteral("idTabIVA"), 22}, {QStringLiteral("PrezzoListino"), listino},
                                               {QStringLiteral("PrezzoNetto"), netto}, {QStringLiteral("Ricar1"), ricarico}});
    // PrezzoFascia takes decimals, so the row's doubles are converted first. The result is
    // dereferenced unchecked, which requires row values that DaReale can convert.
    const auto N = [](double v) { return *decimale::DaReale(v); };
    QCOMPARE(modPrezziArticolo::PrezzoFascia(c, N(ricarico), N(netto), N(listino), 22), finestra);
    QCOMPARE(modLetture::CalcolaPrezzoVendita(c, ricarico, netto, listino, QStringLiteral("22"), true), finestra);
    Opzioni o = Modo("P");
    // Equal limits single out the article just added, and with no supplier link it prints exactly
    // one line.
    o.codIni = o.codFin = QStringLiteral("Z9");
    const QStringList righe = d.Scrivi(o);
    QCOMPARE(righe.size(), 1);
    // Band 1 fills the 13 characters from position 63, aligned to the right, so the padding is
    // trimmed before comparing. It is the band fed by Ricar1, the percentage set above.
    QCOMPARE(righe.first().mid(63, 13).trimmed(), elenco);
}

void TestModElencoArticoli::costiConSeiDecimali()
{
    Ditta d;
    // Replaces the fixture's two decimals before the report runs. The article's costs have a
    // seventh decimal, so that rounding to six shows.
    d.amb.contesto.Decimali.Costi = 6;
    datiprova::Articolo(QStringLiteral("Z9"), {{QStringLiteral("Famiglia"), QStringLiteral("VITI")}, {QStringLiteral("Descrizione"), QStringLiteral("Prova")},
                                               {QStringLiteral("UM"), QStringLiteral("PZ")}, {QStringLiteral("idTabIVA"), 22},
                                               {QStringLiteral("Giacenza"), 3}, {QStringLiteral("PrezzoListino"), 2.1234565},
                                               {QStringLiteral("PrezzoNetto"), 1.2345678}, {QStringLiteral("Ricar1"), 0}});
    datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                         {{QStringLiteral("CodiceArticolo"), QStringLiteral("Z9")}, {QStringLiteral("IdClifor"), d.rossi},
                          {QStringLiteral("Preferenziale"), QStringLiteral("S")}, {QStringLiteral("PrezzoNetto"), 1.0000015}});
    Opzioni o = Modo("P");
    o.codIni = o.codFin = QStringLiteral("Z9");
    // Costs and prices at the option's six decimals, halves away from zero.
    const QStringList prezzi = d.Scrivi(o);
    // The seventh decimal is a 5, so 2,1234565 has to go up to 2,123457.
    QCOMPARE(prezzi.at(0).mid(49, 13), QStringLiteral("     2,123457"));
    QCOMPARE(prezzi.at(0).mid(63, 13), QStringLiteral("     1,506173"));  // 1,2345678 × 1,22
    // The second line is the supplier's, with its net price at position 77. Again a final 5 goes
    // up: 1,0000015 gives 1,000002.
    QCOMPARE(prezzi.at(1).mid(77, 13), QStringLiteral("     1,000002"));
    // Starts from fresh options, so the code limits have to be set again.
    o = Modo("I");
    o.codIni = o.codFin = QStringLiteral("Z9");
    o.dataStampa = QDate(2026, 12, 31);
    // Without the average cost, the article's net cost values the stock. The unit cost keeps six
    // decimals while the line's value prints with two, so 3,703704 comes out as 3,70.
    o.valorizzata = true;
    // 3 × 1,234568 = 3,703704.
    QCOMPARE(d.Scrivi(o).first(), QStringLiteral("VITI  Z9               Prova                                    PZ        3      1,234568          3,70"));
}

// Supplies a main with no graphical application. The test class is declared in this source file,
// so its moc code has to be included after it.
QTEST_GUILESS_MAIN(TestModElencoArticoli)
#include "tst_modElencoArticoli.moc"
