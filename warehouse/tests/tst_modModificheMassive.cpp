/*
 * Checks the bulk changes to stored articles: costs and selling prices, mark-ups, supplier
 * discounts, commission and added suppliers. A Ditta opens a company with two known articles, the
 * change runs as one write operation through Esegui, and the columns of Magazzino and
 * LinkMagazzinoFornitori are read back. A refused change must leave the earlier values in place,
 * for articles already handled as well. The last database tests add a second connection or an
 * article read earlier, to check locks, retries and stale data. There the write goes through
 * EseguiScrittura where a question to the user is expected.
 */
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/RifiutoOperazione.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "platform/Database.h"
#include "warehouse/Articolo.h"
#include "warehouse/modModificheMassive.h"

using modDatabase::Db;
namespace mm = modModificheMassive;
using modErroriCondivisione::Scrittura;

namespace {

// The parsed value is dereferenced without a check, so this is only for literals that are known to
// be numbers. Text as a user would type it goes through mm::ValoreCasella instead.
decimale::Numero N(const char* testo) { return *decimale::DaTesto(QString::fromLatin1(testo)); }

// Holds the company, two suppliers and the articles A1 and B1 that most tests change. The expected
// figures of the data tables are worked out from these amounts, so altering one here means
// recalculating the rows.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0;
    qint64 verdi = 0;
    // The parameter selects how a selling price is derived: "S" takes a discount off the list
    // price, and other texts add a mark-up to the net cost.
    explicit Ditta(const QString& logica = QStringLiteral("R"))
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        amb.contesto.Opzioni.MonetaDefault = QStringLiteral("E");
        amb.contesto.Opzioni.LogicaCalcoloPrezzoDiVendita = logica;
        amb.contesto.Decimali.Costi = 2;
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("F"));
        verdi = datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("F"));
        // A1: list 120, net 100, mark-up 30 on band 1, links ROSSI (preferred, 100) and VERDI (90).
        Articolo(QStringLiteral("A1"), 120, 100, 30);
        Legame(QStringLiteral("A1"), rossi, "S", 100);
        Legame(QStringLiteral("A1"), verdi, "N", 90);
        // B1: list 200, net 150, band 1 at 25, no links.
        Articolo(QStringLiteral("B1"), 200, 150, 25);
    }
    // Bands 2 to 4 are always 0, which lets costi check that a band without a percentage is not
    // given one. The VAT rate is left NULL.
    void Articolo(const QString& codice, double listino, double netto, double ricar1)
    {
        datiprova::Articolo(codice, {{QStringLiteral("PrezzoListino"), listino}, {QStringLiteral("PrezzoNetto"), netto},
                                     {QStringLiteral("Ricar1"), ricar1}, {QStringLiteral("Ricar2"), 0},
                                     {QStringLiteral("Ricar3"), 0}, {QStringLiteral("Ricar4"), 0},
                                     {QStringLiteral("Descrizione"), codice}, {QStringLiteral("idTabIVA"), QVariant()}});
    }
    // The discounts are 0 but the net cost is given freely, so it need not agree with the list
    // price. A test can then see whether a link was recalculated or left alone.
    void Legame(const QString& codice, qint64 id, const char* preferito, double netto)
    {
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), codice}, {QStringLiteral("IdClifor"), id},
                              {QStringLiteral("Preferenziale"), QString::fromLatin1(preferito)}, {QStringLiteral("Sc1"), 0},
                              {QStringLiteral("Sc2"), 0}, {QStringLiteral("Sc3"), 0}, {QStringLiteral("PrezzoNetto"), netto}});
    }
    // -1 stands for no supplier chosen, in which case the change applies to all the links of the
    // listed articles. An empty name in the data tables ends up here.
    qint64 Fornitore(const QString& nome) const { return nome == u"ROSSI" ? rossi : nome == u"VERDI" ? verdi : -1; }
};

// The value is turned into a double at once, so a NULL column reads as 0.0, the same as a stored
// zero.
double Campo(const QString& codice, const QString& colonna)
{
    return Db().Valore(QStringLiteral("SELECT \"%1\" FROM Magazzino WHERE Codice = ?").arg(colonna), {codice}).toDouble();
}

double Link(const QString& codice, qint64 id, const QString& colonna = QStringLiteral("PrezzoNetto"))
{
    return Db().Valore(QStringLiteral("SELECT \"%1\" FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ? AND IdClifor = ?").arg(colonna),
                       {codice, id})
        .toDouble();
}

// The tolerance is 1e-12 up to 1 and grows with the expected value above that: for 108.9 it is
// about 1.1e-10. It serves results that come out of a division or repeated factors.
bool Vicino(double a, double b) { return qAbs(a - b) <= 1e-12 * qMax(1.0, qAbs(b)); }

// Runs the change without asking the user anything. It returns false when the operation was not
// written, and exceptions thrown inside it reach the test.
bool Esegui(const modErroriCondivisione::Operazione& o) { return modErroriCondivisione::EseguiSenzaDomande(Db(), o); }

}  // namespace

// Allows the enum to be a column type for addColumn and QFETCH. It has to stand outside the
// namespaces and before the first use.
Q_DECLARE_METATYPE(mm::Ambito)

class TestModModificheMassive : public QObject {
    Q_OBJECT
private slots:
    void costi_data();
    void costi();
    void negativiAnnullati();
    void prezziFuoriMisura();
    void costoNettoZeroSottoRicarico();
    void ricarichi();
    void sconti_data();
    void sconti();
    void scontiSoloElencati();
    void provvigione();
    void aggiungiFornitore();
    void riprovaDallInizio();
    void secondaAttendeLaPrima();
    void schedaArticoloAperta();
    void conferma();
};

void TestModModificheMassive::costi_data()
{
    QTest::addColumn<QString>("logica");
    QTest::addColumn<mm::Ambito>("ambito");
    QTest::addColumn<QString>("percento");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("fornitore");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<double>("listino");
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("ricar1");
    QTest::addColumn<double>("rossi");  // link net costs of A1
    QTest::addColumn<double>("verdi");
    // The scope decides what is held fixed. Changing only the costs keeps the selling price and
    // adapts the percentage, changing only the prices keeps the costs and adapts the percentage,
    // and changing both moves costs and prices together.
    const auto C = mm::Ambito::CostiEPrezzi;
    const auto K = mm::Ambito::SoloCosti;
    const auto P = mm::Ambito::SoloPrezzi;
    // A1 sells at 100 + 30 % = 130. Raising everything by 10 % gives a cost of 110 and a price of
    // 143, so the mark-up stays 30. With costs only, the price stays 130 and the mark-up falls to
    // about 18.18.
    QTest::newRow("ricarico, costi e prezzi") << "R" << C << "10" << "0" << "" << "A1" << 132.0 << 110.0 << 30.0 << 110.0 << 99.0;
    QTest::newRow("ricarico, solo costi") << "R" << K << "10" << "0" << "" << "A1" << 132.0 << 110.0 << 100.0 * (130.0 / 110.0 - 1)
                                          << 110.0 << 99.0;
    // The price goes from 130 to 143 while the cost stays 100, so the mark-up becomes 43.
    QTest::newRow("ricarico, solo prezzi") << "R" << P << "10" << "0" << "" << "A1" << 120.0 << 100.0 << 43.0 << 100.0 << 90.0;
    // A fixed amount is added to each value, not shared out: list 125, net 105, price 135, and the
    // two links 105 and 95. The mark-up is then about 28.57.
    QTest::newRow("ricarico, importo 5") << "R" << C << "0" << "5" << "" << "A1" << 125.0 << 105.0 << 100.0 * (135.0 / 105.0 - 1)
                                         << 105.0 << 95.0;
    // With a supplier chosen the list price stays at 120 and only that supplier's link changes.
    // ROSSI is preferred, so the article's net cost follows its link to 110.
    QTest::newRow("fornitore preferito") << "R" << C << "10" << "0" << "ROSSI" << "A1" << 120.0 << 110.0 << 30.0 << 110.0 << 90.0;
    // VERDI is not preferred: its link rises to 99 but the article's cost stays 100. The selling
    // price still goes up to 143, hence a mark-up of 43.
    QTest::newRow("fornitore non preferito") << "R" << C << "10" << "0" << "VERDI" << "A1" << 120.0 << 100.0 << 43.0 << 100.0 << 99.0;
    // Under the discount logic B1 sells at 200 less 25 % = 150. With list and price both up by 10
    // %, 165 on 220 is again 25 %. The net cost goes from 150 to 220 because without links it
    // takes the list price.
    QTest::newRow("sconto, costi e prezzi") << "S" << C << "10" << "0" << "" << "B1" << 220.0 << 220.0 << 25.0 << 0.0 << 0.0;
    // The price is held at 150 against a list price of 220, so the discount grows to 70 / 220,
    // about 31.8 %. In the row after it the price rises to 165 on a list of 200, which leaves 17.5
    // %.
    QTest::newRow("sconto, solo costi") << "S" << K << "10" << "0" << "" << "B1" << 220.0 << 220.0 << 100.0 * 70.0 / 220.0 << 0.0
                                        << 0.0;
    QTest::newRow("sconto, solo prezzi") << "S" << P << "10" << "0" << "" << "B1" << 200.0 << 150.0 << 17.5 << 0.0 << 0.0;
    // Without links the net cost follows the list cost, also with a supplier chosen.
    QTest::newRow("senza legami, fornitore") << "R" << C << "10" << "0" << "ROSSI" << "B1" << 200.0 << 200.0 << 3.125 << 0.0 << 0.0;
    // Only "S" is the discount: any other text is the mark-up, as in the article window.
    QTest::newRow("logica X, solo prezzi") << "X" << P << "10" << "0" << "" << "A1" << 120.0 << 100.0 << 43.0 << 100.0 << 90.0;
    // The same price of 206.25 over the unchanged cost of 150 gives 37.5 %.
    QTest::newRow("logica vuota, solo prezzi") << "" << P << "10" << "0" << "" << "B1" << 200.0 << 150.0 << 37.5 << 0.0 << 0.0;
}

void TestModModificheMassive::costi()
{
    QFETCH(QString, logica);
    QFETCH(mm::Ambito, ambito);
    QFETCH(QString, percento);
    QFETCH(QString, importo);
    QFETCH(QString, fornitore);
    QFETCH(QString, codice);
    QFETCH(double, listino);
    QFETCH(double, netto);
    QFETCH(double, ricar1);
    QFETCH(double, rossi);
    QFETCH(double, verdi);
    Ditta d(logica);
    const mm::Variazione v{mm::ValoreCasella(percento), mm::ValoreCasella(importo)};
    mm::EsitoCosti esito{};
    QVERIFY(Esegui([&](Scrittura& s) {
        // Both articles go through in the same call, although a row checks only one of them.
        esito = mm::ModificaCosti(s, d.amb.contesto, {QStringLiteral("A1"), QStringLiteral("B1")}, ambito, v, d.Fornitore(fornitore));
    }));
    QCOMPARE(esito, mm::EsitoCosti::Modificati);
    QCOMPARE(Campo(codice, QStringLiteral("PrezzoListino")), listino);
    QCOMPARE(Campo(codice, QStringLiteral("PrezzoNetto")), netto);
    // The percentage is derived by dividing price by cost, so it is compared with a tolerance and
    // printed with 17 digits when it fails.
    QVERIFY2(Vicino(Campo(codice, QStringLiteral("Ricar1")), ricar1), qPrintable(QString::number(Campo(codice, QStringLiteral("Ricar1")), 'g', 17)));
    // A band at 0 stays 0.
    QCOMPARE(Campo(codice, QStringLiteral("Ricar2")), 0.0);
    // B1 has no links, so the zeros in its rows are only fillers and are not compared.
    if (codice == u"A1") {
        QCOMPARE(Link(codice, d.rossi), rossi);
        QCOMPARE(Link(codice, d.verdi), verdi);
    }
}

// Costs and mark-ups stored far beyond any real one: the change is refused naming the article,
// and nothing of it is written.
void TestModModificheMassive::prezziFuoriMisura()
{
    Ditta d;
    d.Articolo(QStringLiteral("ENORME"), 1e29, 1e29, 1e29);
    const mm::Variazione v{mm::ValoreCasella(QStringLiteral("10")), mm::ValoreCasella(QStringLiteral("0"))};
    QString rifiuto;
    try {
        Esegui([&](Scrittura& s) {
            // A1 is listed first and can be calculated, so the refusal comes when part of the work
            // is already done. The list price of 120 checked below shows that this part was undone
            // too.
            mm::ModificaCosti(s, d.amb.contesto, {QStringLiteral("A1"), QStringLiteral("ENORME")}, mm::Ambito::CostiEPrezzi, v, -1);
        });
    } catch (const RifiutoOperazione& e) {
        rifiuto = e.Messaggio();
    }
    // If nothing is thrown, rifiuto stays empty and the comparison fails, so the test also proves
    // that the refusal took place.
    QCOMPARE(rifiuto, QStringLiteral("Impossibile calcolare il prezzo di vendita dell'articolo \"ENORME\": i costi o le percentuali "
                                     "registrati per l'articolo sono fuori dai limiti ammessi."));
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("PrezzoListino")), 120.0);
    QCOMPARE(Campo(QStringLiteral("ENORME"), QStringLiteral("PrezzoListino")), 1e29);
}

void TestModModificheMassive::negativiAnnullati()
{
    Ditta d;
    // -150 % turns a net cost of 100 into -50. The amount is left empty and adds nothing.
    const mm::Variazione v{N("-150"), {}};
    mm::EsitoCosti esito{};
    // Negative results are not thrown but returned: the operation gives false and esito holds the
    // reason. The checks that follow cover article, link and mark-up, each still at its starting
    // value.
    QVERIFY(!Esegui([&](Scrittura& s) {
        esito = mm::ModificaCosti(s, d.amb.contesto, {QStringLiteral("A1"), QStringLiteral("B1")}, mm::Ambito::CostiEPrezzi, v, -1);
    }));
    QCOMPARE(esito, mm::EsitoCosti::Negativi);
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("PrezzoNetto")), 100.0);
    QCOMPARE(Campo(QStringLiteral("B1"), QStringLiteral("PrezzoListino")), 200.0);
    QCOMPARE(Link(QStringLiteral("A1"), d.verdi), 90.0);
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("Ricar1")), 30.0);
}

void TestModModificheMassive::costoNettoZeroSottoRicarico()
{
    Ditta d;
    // On a net cost of 0 the selling price is 0 whatever the mark-up, so no new percentage can be
    // derived from it. The 30 must stay, with no division by zero.
    d.Articolo(QStringLiteral("Z1"), 50, 0, 30);
    QVERIFY(Esegui([&](Scrittura& s) {
        mm::ModificaCosti(s, d.amb.contesto, {QStringLiteral("Z1")}, mm::Ambito::SoloPrezzi, {N("10"), {}}, -1);
    }));
    QCOMPARE(Campo(QStringLiteral("Z1"), QStringLiteral("Ricar1")), 30.0);
}

void TestModModificheMassive::ricarichi()
{
    Ditta d;
    QVERIFY(Esegui([&](Scrittura& s) {
        // An empty or blank box counts as 0 and not as "leave as it is": the first band drops from
        // 30 and 25 to 0. The decimal sign in a box is the comma, so "12,5" is 12.5.
        mm::ModificaRicarichi(s, {QStringLiteral("A1"), QStringLiteral("B1")},
                              {mm::ValoreCasella(""), mm::ValoreCasella("12,5"), mm::ValoreCasella(" "), mm::ValoreCasella("")});
    }));
    for (const char* c : {"A1", "B1"}) {
        QCOMPARE(Campo(QString::fromLatin1(c), QStringLiteral("Ricar1")), 0.0);
        QCOMPARE(Campo(QString::fromLatin1(c), QStringLiteral("Ricar2")), 12.5);
        QCOMPARE(Campo(QString::fromLatin1(c), QStringLiteral("Ricar3")), 0.0);
    }
}

void TestModModificheMassive::sconti_data()
{
    QTest::addColumn<QString>("fornitore");
    QTest::addColumn<QStringList>("sconti");
    QTest::addColumn<double>("nettoArticolo");
    QTest::addColumn<double>("rossi");
    QTest::addColumn<double>("verdi");
    QTest::addColumn<double>("sc2Verdi");
    // D1: list 100, net 7, ROSSI preferred at 60, VERDI at 70.
    QTest::newRow("tutti") << "" << QStringList{"10", "5", ""} << 85.5 << 85.5 << 85.5 << 5.0;
    QTest::newRow("vuoti") << "" << QStringList{"", "", ""} << 100.0 << 100.0 << 100.0 << 0.0;
    // Only VERDI is recalculated. It is not preferred, so the article keeps the 7 it had, which
    // matches neither link and would show any write.
    QTest::newRow("non preferito") << "VERDI" << QStringList{"10", "5", ""} << 7.0 << 60.0 << 85.5 << 5.0;
    QTest::newRow("preferito") << "ROSSI" << QStringList{"10", "5", ""} << 85.5 << 85.5 << 70.0 << 0.0;
}

void TestModModificheMassive::sconti()
{
    QFETCH(QString, fornitore);
    QFETCH(QStringList, sconti);
    QFETCH(double, nettoArticolo);
    QFETCH(double, rossi);
    QFETCH(double, verdi);
    QFETCH(double, sc2Verdi);
    Ditta d;
    d.Articolo(QStringLiteral("D1"), 100, 7, 0);
    d.Legame(QStringLiteral("D1"), d.rossi, "S", 60);
    d.Legame(QStringLiteral("D1"), d.verdi, "N", 70);
    QVERIFY(Esegui([&](Scrittura& s) {
        // B1 is listed along with D1 although it has no links, to check that discounts have
        // nothing to act on there.
        mm::ModificaSconti(s, d.amb.contesto, {QStringLiteral("D1"), QStringLiteral("B1")},
                           {mm::ValoreCasella(sconti[0]), mm::ValoreCasella(sconti[1]), mm::ValoreCasella(sconti[2])},
                           d.Fornitore(fornitore));
    }));
    QCOMPARE(Campo(QStringLiteral("D1"), QStringLiteral("PrezzoNetto")), nettoArticolo);
    QCOMPARE(Link(QStringLiteral("D1"), d.rossi), rossi);
    QCOMPARE(Link(QStringLiteral("D1"), d.verdi), verdi);
    QCOMPARE(Link(QStringLiteral("D1"), d.verdi, QStringLiteral("Sc2")), sc2Verdi);
    // Without links the net cost stays.
    QCOMPARE(Campo(QStringLiteral("B1"), QStringLiteral("PrezzoNetto")), 150.0);
}

void TestModModificheMassive::scontiSoloElencati()
{
    Ditta d;
    d.Articolo(QStringLiteral("D1"), 100, 7, 0);
    d.Legame(QStringLiteral("D1"), d.rossi, "S", 60);
    // Listed as the browse may give it, in another case; A1 is not listed.
    QVERIFY(Esegui([&](Scrittura& s) { mm::ModificaSconti(s, d.amb.contesto, {QStringLiteral("d1")}, {N("10"), N("5"), {}}, -1); }));
    // The code "d1" finds D1, so the article is matched without regard to case, in the links as
    // well as in Magazzino.
    QCOMPARE(Link(QStringLiteral("D1"), d.rossi), 85.5);
    QCOMPARE(Campo(QStringLiteral("D1"), QStringLiteral("PrezzoNetto")), 85.5);
    QCOMPARE(Link(QStringLiteral("A1"), d.rossi), 100.0);
    QCOMPARE(Link(QStringLiteral("A1"), d.verdi), 90.0);
    // The discount column is checked besides the cost, because a discount written to an article
    // outside the list would take effect only at a later recalculation.
    QCOMPARE(Link(QStringLiteral("A1"), d.rossi, QStringLiteral("Sc1")), 0.0);
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("PrezzoNetto")), 100.0);
}

void TestModModificheMassive::provvigione()
{
    Ditta d;
    QVERIFY(Esegui([&](Scrittura& s) { mm::ModificaProvvigione(s, {QStringLiteral("A1"), QStringLiteral("B1")}, mm::ValoreCasella("12,5")); }));
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("provvigione")), 12.5);
    QCOMPARE(Campo(QStringLiteral("B1"), QStringLiteral("provvigione")), 12.5);
}

void TestModModificheMassive::aggiungiFornitore()
{
    Ditta d;
    d.Articolo(QStringLiteral("C1"), 100, 3, 0);
    d.Legame(QStringLiteral("C1"), d.verdi, "S", 70);
    d.Articolo(QStringLiteral("E1"), 100, 3, 0);
    QVERIFY(Esegui([&](Scrittura& s) {
        // A1 already has VERDI as its second supplier, C1 has it as its only one, and E1 has none.
        // Only E1 may get a link, at 100 less 10 % less 5 % = 85.5.
        mm::AggiungiFornitore(s, d.amb.contesto, {QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("E1")}, d.verdi,
                              {N("10"), N("5"), {}});
    }));
    const auto conta = [](const QString& codice) {
        return Db().Valore(QStringLiteral("SELECT count(*) FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?"), {codice}).toInt();
    };
    // Already linked: untouched.
    QCOMPARE(conta(QStringLiteral("A1")), 2);
    QCOMPARE(Link(QStringLiteral("A1"), d.verdi), 90.0);
    QCOMPARE(conta(QStringLiteral("C1")), 1);
    QCOMPARE(Link(QStringLiteral("C1"), d.verdi), 70.0);
    // The first link: preferred, its cost the article's.
    QCOMPARE(conta(QStringLiteral("E1")), 1);
    QCOMPARE(Link(QStringLiteral("E1"), d.verdi), 85.5);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Preferenziale FROM LinkMagazzinoFornitori WHERE CodiceArticolo = 'E1'")).toString(),
             QStringLiteral("S"));
    // The cost goes from 3 to 85.5 because the new link is the preferred one and so sets the
    // article's net cost.
    QCOMPARE(Campo(QStringLiteral("E1"), QStringLiteral("PrezzoNetto")), 85.5);
    // Another link: not preferred, the article's cost kept.
    QVERIFY(Esegui([&](Scrittura& s) { mm::AggiungiFornitore(s, d.amb.contesto, {QStringLiteral("E1")}, d.rossi, {}); }));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Preferenziale FROM LinkMagazzinoFornitori WHERE CodiceArticolo = 'E1' AND IdClifor = ?"),
                         {d.rossi})
                 .toString(),
             QStringLiteral("N"));
    // The added link has no discounts, so its cost would not be 85.5. An article that took over
    // the new supplier's cost would show here.
    QCOMPARE(Campo(QStringLiteral("E1"), QStringLiteral("PrezzoNetto")), 85.5);
}

void TestModModificheMassive::riprovaDallInizio()
{
    // Another user reading holds the commit back; Retry after the read ends runs the change
    // again from the first article in a fresh unit: each article is changed once.
    Ditta d;
    db::Connessione altro(Db().File());
    // The optional lets the read be ended from inside the callback below. It is declared after its
    // connection, so it is destroyed before it.
    std::optional<db::Transazione> lettura(std::in_place, altro);
    // A transaction on its own may hold no lock yet; this SELECT makes it a real reader.
    altro.Valore(QStringLiteral("SELECT count(*) FROM Magazzino"));
    d.amb.messaggi.risposte = {true};
    // The callback runs while the question is shown, so the reader is gone before the prepared Yes
    // leads to the retry. Otherwise the second attempt would meet the same lock.
    d.amb.messaggi.mostrando = [&](const auto&) { lettura.reset(); };
    const bool scritto = modErroriCondivisione::EseguiScrittura(Db(), [&](Scrittura& s) {
        mm::ModificaCosti(s, d.amb.contesto, {QStringLiteral("A1"), QStringLiteral("B1")}, mm::Ambito::CostiEPrezzi, {N("10"), {}}, -1);
    });
    QVERIFY(scritto);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    // 110 is 10 % once. A retry that built on the work of the failed attempt would give 121.
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("PrezzoNetto")), 110.0);
    QCOMPARE(Campo(QStringLiteral("B1"), QStringLiteral("PrezzoListino")), 220.0);
    QCOMPARE(Link(QStringLiteral("A1"), d.verdi), 99.0);
}

void TestModModificheMassive::secondaAttendeLaPrima()
{
    // A second bulk change started while another user's first one holds its unit waits for it
    // (lock retries, then the Retry question); retried once the first is committed, it applies
    // to the first's result: 10 % twice on 100 gives 121, nothing lost or applied twice.
    Ditta d;
    db::Connessione& mia = Db();
    db::Connessione altro(mia.File());
    // Declared outside the block because it must outlive the first user's context: the unit stays
    // open, and its locks held, until the callback commits it.
    std::optional<db::Transazione> unita;
    {
        // The other user's own context, gone before this user's change runs.
        Contesto primo;
        primo.PrestaConnessione(&altro);
        // Options and decimals are copied so that both users calculate by the same rules, and the
        // final figures depend only on the order of the two changes.
        primo.Opzioni = d.amb.contesto.Opzioni;
        primo.Decimali = d.amb.contesto.Decimali;
        unita.emplace(altro);
        Scrittura s1(altro);
        mm::ModificaCosti(s1, primo, {QStringLiteral("A1"), QStringLiteral("B1")}, mm::Ambito::CostiEPrezzi, {N("10"), {}}, -1);
        // The connection was only lent, and it is taken back before primo is destroyed because
        // altro and its open unit are still needed.
        primo.PrestaConnessione(nullptr);
    }
    d.amb.messaggi.risposte = {true};
    d.amb.messaggi.mostrando = [&](const auto&) {
        // Committing at the first question frees the lock for the retry. The test on unita makes a
        // further question harmless, since the unit can be committed only once.
        if (unita) {
            unita->Conferma();
            unita.reset();
        }
    };
    const bool scritto = modErroriCondivisione::EseguiScrittura(mia, [&](Scrittura& s) {
        mm::ModificaCosti(s, d.amb.contesto, {QStringLiteral("A1"), QStringLiteral("B1")}, mm::Ambito::CostiEPrezzi, {N("10"), {}}, -1);
    });
    QVERIFY(scritto);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    // An empty unita shows that the first change was committed from the question and not left to
    // be undone at the end of the test.
    QVERIFY(!unita);
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("PrezzoNetto")), 121.0);
    // The second change starts from the committed 220 and gives 242. In the same way the link goes
    // from 90 to 99 and then 108.9, which needs the tolerance of Vicino.
    QCOMPARE(Campo(QStringLiteral("B1"), QStringLiteral("PrezzoListino")), 242.0);
    QVERIFY(Vicino(Link(QStringLiteral("A1"), d.verdi), 108.9));
}

void TestModModificheMassive::schedaArticoloAperta()
{
    // An article read by another user before the change and saved after it is refused: the
    // change is never silently undone.
    Ditta d;
    // The copy is read before the bulk change, so it still holds the old list price of 120 when it
    // is saved.
    auto letto = Articolo::Leggi(d.amb.contesto, QStringLiteral("A1"));
    QVERIFY(letto);
    QVERIFY(Esegui([&](Scrittura& s) {
        mm::ModificaCosti(s, d.amb.contesto, {QStringLiteral("A1")}, mm::Ambito::CostiEPrezzi, {N("10"), {}}, -1);
    }));
    letto->Descrizione = QStringLiteral("cambiata");
    int errore = 0;
    try {
        Esegui([&](Scrittura& s) { letto->Scrivi(s, d.amb.contesto); });
    } catch (const db::ErroreDb& e) {
        errore = e.numero();
    }
    // errore stays 0 if the save goes through, so a silent overwrite fails here. The list price of
    // 132 then confirms that the bulk change is still in place.
    QCOMPARE(errore, int(db::ErrRecordModificato));
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("PrezzoListino")), 132.0);
}

void TestModModificheMassive::conferma()
{
    // The whole text is compared, with its line breaks and the space after "magazzino.", so any
    // change of wording has to be made here as well. The count is set between the caller's first
    // sentence and the fixed text, and the caller's last sentence closes the message.
    QCOMPARE(mm::TestoConferma(QStringLiteral("Questa operazione modificherà le provvigioni di "), 3,
                               QStringLiteral("Premere SI per modificare le provvigioni, premere NO per non modificare le provvigioni.")),
             QStringLiteral("Questa operazione modificherà le provvigioni di 3 articoli di magazzino. \r\n\r\n"
                            "Si raccomanda di procedere all'esecuzione copie prima di proseguire, in modo da poter ripristinare, "
                            "se necessario, la situazione precedente.\r\n\r\nSei sicuro di voler procedere?\r\r"
                            "Premere SI per modificare le provvigioni, premere NO per non modificare le provvigioni."));
}

QTEST_GUILESS_MAIN(TestModModificheMassive)
#include "tst_modModificheMassive.moc"
