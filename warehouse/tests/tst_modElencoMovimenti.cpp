/*
 * Builds a small firm with known articles, reasons and journal rows, prints the movement list from
 * it and compares the lines with expected text, column by column. Ditta prepares the database and
 * turns a set of options into report lines, and Marzo supplies the date range that the report
 * tests start from. The report tests create their own Ditta and then change one option at a time,
 * so the expected texts depend directly on the rows inserted in its constructor. The page heading
 * is checked without a database, since it is built from the options, firm name and date passed to
 * it.
 */
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modStampa.h"
#include "fiscal/tests/RigheReport.h"
#include "warehouse/modElencoMovimenti.h"

using modElencoMovimenti::Opzioni;

namespace {

// The firm shared by the report tests. Changing a row here changes the expected lines, the totals
// and the filter results further down, so they must be altered together.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        // An assertion that fails in a constructor would just return from it and let the test run
        // on without a database; qFatal ends the program instead.
        if (!modDatabase::ApriDatabase())
            qFatal("database");
        Contesto& c = amb.contesto;
        // Fixed before any report is written, because the expected text depends on them:
        // quantities come out as whole numbers ("2") and prices with two decimals ("10,50").
        c.Opzioni.MonetaDefault = QStringLiteral("E");
        c.Opzioni.QuantitaConDecimali = false;
        c.Opzioni.NumeroDecimaliQuantita = 0;
        c.Decimali.Costi = 2;
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("F"));
        datiprova::Inserisci(QStringLiteral("TabellaProduttori"), {{QStringLiteral("idRecord"), 1}, {QStringLiteral("Descrizione"), QStringLiteral("ACME")}});
        // The fields are code, family, description, unit and location. VITI and VITIX share a
        // beginning for the family filter, SC2 is on B1 alone for the location filter, and B1
        // alone has producer 1, while the others get NULL.
        for (const char* r : {"A1|VITI|Vite|PZ|SC1", "B1|VITIX|Bullone|NR|SC2", "C1|BULL|Chiodo|KG|SC1"}) {
            const QStringList p = QString::fromUtf8(r).split(u'|');
            datiprova::Articolo(p[0], {{QStringLiteral("Famiglia"), p[1]}, {QStringLiteral("Descrizione"), p[2]},
                                       {QStringLiteral("UM"), p[3]}, {QStringLiteral("Collocazione"), p[4]},
                                       {QStringLiteral("idProduttore"), p[0] == u"B1" ? QVariant(1) : QVariant()}});
        }
        // One reason for each kind the report tells apart: C adds to the loads, S to the unloads,
        // and N is listed without a quantity and enters neither total.
        for (const char* r : {"71|Carico|C", "72|Scarico|S", "79|Altro|N"}) {
            const QStringList p = QString::fromUtf8(r).split(u'|');
            datiprova::Inserisci(QStringLiteral("CausMovMag"), {{QStringLiteral("idCausale"), p[0].toInt()},
                                                                {QStringLiteral("Descrizione"), p[1]},
                                                                {QStringLiteral("CaricoScarico"), p[2]}});
        }
        // code | quantity | price | date | reason | party | document date | number
        for (const char* r : {"A1|2|10.5|2026-03-10|71|R|2026-03-09|F12", "A1|1|0|2026-03-12|72|||", "A1|7|5|2026-03-13|79|||",
                              "B1|3|2|2026-03-11|71|R||", "C1|4|1|2026-03-14|72|||B7", "Z9|5|1|2026-03-11|71|||",
                              "A1|4|1|2026-05-01|71|||"}) {
            // Splitting keeps empty fields, so a row ending in "|||" still yields eight parts and
            // p[7] exists. Any text in the party field stands for the ROSSI supplier; an empty
            // party, document date or number is stored as NULL. Z9 has no article behind it, and
            // the last A1 row falls in May, outside the range the tests ask for.
            const QStringList p = QString::fromUtf8(r).split(u'|');
            datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"),
                                 {{QStringLiteral("Codice"), p[0]}, {QStringLiteral("quantita"), p[1].toDouble()},
                                  {QStringLiteral("PrezzoNetto"), p[2].toDouble()}, {QStringLiteral("DataMovimento"), p[3]},
                                  {QStringLiteral("idCausale"), p[4].toInt()},
                                  {QStringLiteral("idCliFor"), p[5].isEmpty() ? QVariant() : QVariant(rossi)},
                                  {QStringLiteral("DataDocumento"), p[6].isEmpty() ? QVariant() : QVariant(p[6])},
                                  {QStringLiteral("NDocumento"), p[7].isEmpty() ? QVariant() : QVariant(p[7])}});
        }
    }
    // Runs the report with the given options on this firm and returns its lines. The firm stays as
    // it is between calls, so one test can compare several layouts in a row.
    QStringList Scrivi(const Opzioni& o)
    {
        return RigheReport([&](modStampa::FileStampa& f) { modElencoMovimenti::ScriviElencoMovimenti(amb.contesto, f, o); });
    }
};

// Covers the rows dated 10 to 14 March and shuts out the one of 1 May. The remaining options keep
// their defaults, on which the tests rely: the short layout, grouped by article with totals.
Opzioni Marzo()
{
    Opzioni o;
    o.dataIni = QDate(2026, 3, 1);
    o.dataFin = QDate(2026, 3, 31);
    return o;
}

}  // namespace

// A Ditta is created inside the test body rather than in an init slot, so intestazione can do
// without one and the filter rows start from fresh data.
class TestModElencoMovimenti : public QObject {
    Q_OBJECT
private slots:
    void completa();
    void sintetica();
    void filtri_data();
    void filtri();
    void intestazione();
};

void TestModElencoMovimenti::completa()
{
    Ditta d;
    Opzioni o = Marzo();
    // The grand totals can be followed by hand. Loads are 2 + 3 = 5 pieces, worth 2 x 10,50 + 3 x
    // 2,00 = 27,00; unloads are 1 + 4 = 5 pieces, worth 1 x 0 + 4 x 1,00 = 4,00. The 7 pieces with
    // reason 79 show a price but no quantity.
    o.completa = true;
    // The article no longer in the register and the movement of May are left out; the unload at
    // price 0 adds nothing to the value; the movement of neither kind counts in no total.
    QCOMPARE(d.Scrivi(o),
             (QStringList{"VITI  A1               PZ 10/03/2026                   10,50        2          ROSSI                     Carico",
                          "      Vite                                                                     09/03/2026 F12",
                          "",
                          "VITI  A1               PZ 12/03/2026                                         1                           Scarico",
                          "      Vite",
                          "",
                          "VITI  A1               PZ 13/03/2026                    5,00                                             Altro",
                          "      Vite",
                          "",
                          "                                                             -------- --------",
                          "                                                      Totali        2        1",
                          "",
                          "VITIX B1               NR 11/03/2026                    2,00        3          ROSSI                     Carico",
                          "      Bullone",
                          "",
                          "                                                             -------- --------",
                          "                                                      Totali        3        0",
                          "",
                          "BULL  C1               KG 14/03/2026                    1,00                 4                           Scarico",
                          "      Chiodo                                                                              B7",
                          "",
                          "                                                             -------- --------",
                          "                                                      Totali        0        4",
                          "",
                          "",
                          "                                                      Totale carichi         5 (EURO         27,00)",
                          "                                                    Totale scarichi          5 (EURO          4,00)"}));
}

// Goes through the short layout in three forms on the same firm, then checks how "only totals"
// gives way to other options. The object o is changed step by step, so the order of the blocks
// matters.
void TestModElencoMovimenti::sintetica()
{
    Ditta d;
    Opzioni o = Marzo();
    QCOMPARE(d.Scrivi(o),
             (QStringList{"VITI  A1               Vite                      PZ 10/03/2026        2          ROSSI                09/03/2026 F12",
                          "VITI  A1               Vite                      PZ 12/03/2026                 1",
                          "VITI  A1               Vite                      PZ 13/03/2026",
                          "                                                               -------- --------",
                          "                                                        Totali        2        1",
                          "",
                          "VITIX B1               Bullone                   NR 11/03/2026        3          ROSSI",
                          "                                                               -------- --------",
                          "                                                        Totali        3        0",
                          "",
                          "BULL  C1               Chiodo                    KG 14/03/2026                 4                                 B7",
                          "                                                               -------- --------",
                          "                                                        Totali        0        4",
                          "",
                          "",
                          "                                                      Totale carichi           5",
                          "                                                      Totale scarichi          5"}));
    // The movement lines collapse into one line per article that carries its two totals: A1 shows
    // 2 and 1, the same figures as under its three movements above. The grand totals stay at 5 and
    // 5.
    o.soloTotali = true;
    QCOMPARE(d.Scrivi(o), (QStringList{"VITI  A1               Vite                      PZ                   2        1",
                                       "VITIX B1               Bullone                   NR                   3        0",
                                       "BULL  C1               Chiodo                    KG                   0        4",
                                       "",
                                       "                                                      Totale carichi           5",
                                       "                                                      Totale scarichi          5"}));
    // Sorted by date there are no article totals, and "only totals" does not apply.
    o.ordine = Opzioni::Ordine::Data;
    // A1 appears on both sides of B1 here, because the dates run 10, 11, 12, 13 and 14 March
    // whatever the article. With an article's rows scattered like this, a subtotal after a group
    // would have no meaning.
    QCOMPARE(d.Scrivi(o),
             (QStringList{"VITI  A1               Vite                      PZ 10/03/2026        2          ROSSI                09/03/2026 F12",
                          "VITIX B1               Bullone                   NR 11/03/2026        3          ROSSI",
                          "VITI  A1               Vite                      PZ 12/03/2026                 1",
                          "VITI  A1               Vite                      PZ 13/03/2026",
                          "BULL  C1               Chiodo                    KG 14/03/2026                 4                                 B7",
                          "",
                          "                                                      Totale carichi           5",
                          "                                                      Totale scarichi          5"}));
    // A full layout ignores "only totals".
    o.ordine = Opzioni::Ordine::Codice;
    // soloTotali is still true from the earlier step. The order goes back to the article code
    // first, since sorting by date would also drop the article totals and change the count. The 27
    // lines are as many as completa expects.
    o.completa = true;
    QCOMPARE(d.Scrivi(o).size(), 27);
}

// The last column lists the article codes expected in date order, one for each printed movement,
// so A1 can occur up to three times. An empty string means that no movement passes the filter.
void TestModElencoMovimenti::filtri_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<QString>("codici");
    // Lower-case "viti" finds both VITI and VITIX: the filter matches the beginning of the family
    // and ignores case.
    QTest::newRow("famiglia che inizia") << "famiglia" << QVariant("viti") << "A1 B1 A1 A1";
    // The underscore is a wildcard in SQL LIKE and would match VITI. The empty result requires it
    // to be taken as a plain character.
    QTest::newRow("famiglia con jolly") << "famiglia" << QVariant("V_TI") << "";
    QTest::newRow("collocazione") << "collocazione" << QVariant("SC2") << "B1";
    // No value is given because the party's id exists only once Ditta has inserted it; the test
    // takes it from d.rossi.
    QTest::newRow("cliente o fornitore") << "clifor" << QVariant() << "A1 B1";
    QTest::newRow("produttore") << "produttore" << QVariant(1) << "B1";
    QTest::newRow("causale") << "causale" << QVariant(72) << "A1 C1";
    // The range runs from A1 to "B", yet B1 is expected. A plain comparison puts "B1" after "B",
    // so the upper limit has to take in the codes that begin with it. C1 remains outside.
    QTest::newRow("codici") << "codici" << QVariant("B") << "A1 B1 A1 A1";
    QTest::newRow("date invertite") << "date" << QVariant() << "";
}

void TestModElencoMovimenti::filtri()
{
    QFETCH(QString, campo);
    QFETCH(QVariant, valore);
    QFETCH(QString, codici);
    Ditta d;
    Opzioni o = Marzo();
    // Sorting by date removes the article totals, so the lines that carry a code are the movements
    // themselves.
    o.ordine = Opzioni::Ordine::Data;
    if (campo == u"famiglia")
        o.famiglia = valore.toString();
    else if (campo == u"collocazione")
        o.collocazione = valore.toString();
    else if (campo == u"clifor")
        o.idCliFor = d.rossi;
    else if (campo == u"produttore")
        o.idProduttore = valore;
    else if (campo == u"causale")
        o.idCausale = valore;
    else if (campo == u"codici") {
        o.codIni = QStringLiteral("A1");
        o.codFin = valore.toString();
    } else if (campo == u"date")
        std::swap(o.dataIni, o.dataFin);
    QStringList trovati;
    const QStringList righe = d.Scrivi(o);
    // The code sits in the 16 characters from position 6 in the short layout. Separator and total
    // lines are blank there, since their text begins much further right, and so they are skipped.
    for (const QString& r : righe)
        if (!r.mid(6, 16).trimmed().isEmpty())
            trovati << r.mid(6, 16).trimmed();
    QCOMPARE(trovati.join(u' '), codici);
    // Even when nothing is found the report ends with its two grand totals, both at zero. Reading
    // the last two lines also proves that the empty list of codes came from a report that was
    // really written.
    if (codici.isEmpty())
        QCOMPARE(righe.mid(righe.size() - 2).join(u'|'), QStringLiteral("                                                      Totale carichi           0|"
                                                                        "                                                      Totale scarichi          0"));
}

// The last argument decides whether the title line carries the page mark. With it the line is 46 +
// 29 + 40 + 8 = 123 characters, as wide as the first heading line; without it the title ends the
// line. The full layout needs one heading line more, because a movement there takes two lines.
void TestModElencoMovimenti::intestazione()
{
    Opzioni o;
    const QStringList s = modElencoMovimenti::Intestazione(o, QStringLiteral("Alfa"), QDate(2026, 12, 15), true);
    QCOMPARE(s.size(), 6);
    QCOMPARE(s.at(0).size(), 123);
    QCOMPARE(s.at(2), QString(46, u' ') + QStringLiteral("ELENCO MOVIMENTI DI MAGAZZINO") + QString(40, u' ') + QStringLiteral("Pag. @@@"));
    o.completa = true;
    const QStringList c = modElencoMovimenti::Intestazione(o, QStringLiteral("Alfa"), QDate(2026, 12, 15), false);
    QCOMPARE(c.size(), 7);
    QCOMPARE(c.at(1), QString(120, u'-'));
    QCOMPARE(c.at(2), QString(45, u' ') + QStringLiteral("ELENCO MOVIMENTI DI MAGAZZINO"));
    QCOMPARE(c.at(5), QStringLiteral("F     Descrizione                                                              Data e n. documento"));
}

QTEST_GUILESS_MAIN(TestModElencoMovimenti)
#include "tst_modElencoMovimenti.moc"
