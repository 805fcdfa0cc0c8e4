/*
 * Tests the price arithmetic of an article, the checks made before a save, the save itself with
 * its supplier links, and the copy of an article under a new code. Where a database is needed, a
 * test first builds a Ditta, adds its own rows through datiprova, acts through Articolo or
 * modCopiaArticoli, and then reads the tables back with plain SQL, so that what was stored is
 * judged apart from what the object in memory says. The pricing cases are written as doubles and
 * pass through N before they reach the code tested.
 */
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "SalvaRecord.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "warehouse/Articolo.h"
#include "warehouse/modCopiaArticoli.h"
#include "warehouse/modMagazzino.h"

using modDatabase::Db;
using modErroriCondivisione::Scrittura;
using modPrezziArticolo::RicaricoDaPrezzo;

// Makes the enum known to Qt's meta-type system, through which addColumn and QFETCH carry it from
// the data table to the test.
Q_DECLARE_METATYPE(RicaricoDaPrezzo::Esito)

namespace {

// The short numbers of the cases as exact numbers, and back.
decimale::Numero N(double v) { return decimale::Normalizzato(*decimale::DaDouble(v)); }
double D(const decimale::Numero& n) { return decimale::ToDouble(n); }

// The ground most tests stand on. The firm is entered before its database is opened, and the VAT
// codes and suppliers are inserted after that, since they need the open database. Data rows quote
// the VAT codes by number, 1 for 20% and 2 for 10%, so changing them here changes expected prices;
// rossi and bianchi keep the supplier ids for the tests to use.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0;
    qint64 bianchi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        amb.contesto.Opzioni.MonetaDefault = QStringLiteral("E");
        datiprova::IVA(1, QStringLiteral("Iva 20%"), 20);
        datiprova::IVA(2, QStringLiteral("Iva 10%"), 10);
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("F"));
        bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
    }
    Contesto& c() { return amb.contesto; }
};

// Saves with nobody to ask; the number of the database error, 0 when saved.
int Salva(Articolo& a)
{
    // Only a database error becomes a number. Any other exception passes through, so it cannot be
    // mistaken for a refused save.
    try {
        SalvaRecordSenzaDomande(a, Contesto::Corrente());
    } catch (const db::ErroreDb& e) {
        return e.numero();
    }
    return 0;
}

RigaFornitoreArticolo Riga(qint64 idCliFor, double netto, const QString& preferenziale = QStringLiteral("N"),
                           const QString& codPForn = QString())
{
    // The discounts are left at their defaults and the net cost is set directly, so it need not
    // agree with any list cost.
    RigaFornitoreArticolo r;
    r.IdClifor = qint32(idCliFor);
    r.PrezzoNetto = N(netto);
    r.Preferenziale = preferenziale;
    r.CodPForn = codPForn;
    return r;
}

Articolo Nuovo(const QString& codice)
{
    // Holds what Valida asks of an article without suppliers. VAT code 1 is the one Ditta inserts;
    // the list cost of 10 differs from the net costs the tests put on their links, so the two
    // cannot be confused.
    Articolo a = Articolo::Nuovo();
    a.Codice = codice;
    a.Descrizione = QStringLiteral("Vite da 8");
    a.idTabIVA = 1;
    a.PrezzoListino = N(10);
    return a;
}

// A Null reads as an empty string here, so a query that must tell the two apart uses IFNULL or
// tests the variant itself.
QString Valore(const QString& sql, const QVariantList& v = {}) { return Db().Valore(sql, v).toString(); }


}  // namespace

// QtTest runs the private slots in the order declared. A slot whose name ends in _data is not a
// test: it fills the table from which the slot of the same name is run once per row.
class TestArticolo : public QObject {
    Q_OBJECT
private slots:
    void prezzoFascia_data();
    void prezzoFascia();
    void ricaricoDaPrezzo_data();
    void ricaricoDaPrezzo();
    void costoRiferimento_data();
    void costoRiferimento();
    void costoNetto_data();
    void costoNetto();
    void validazione_data();
    void validazione();
    void aggiuntaConLegami();
    void modificaDaAltraConnessione_data();
    void modificaDaAltraConnessione();
    void cambioCodice();
    void legamiRiscritti();
    void costoDistinta();
    void costoDistintaEsatto_data();
    void costoDistintaEsatto();
    void copia();
    void validaCopia_data();
    void validaCopia();
};

void TestArticolo::prezzoFascia_data()
{
    // With mark-up the price is cost × (1 + ricarico / 100), with discount listino × (1 − ricarico
    // / 100); VAT is added when prices include it, then the result is rounded. Each row gives the
    // figure that must not count a value that would show if it did, such as the list cost of 99
    // beside a cost of 10.
    QTest::addColumn<QString>("logica");
    QTest::addColumn<bool>("ivaCompresa");
    QTest::addColumn<int>("arrotondamento");
    QTest::addColumn<double>("ricarico");
    QTest::addColumn<double>("costo");
    QTest::addColumn<double>("listino");
    QTest::addColumn<QVariant>("iva");
    QTest::addColumn<double>("atteso");

    QTest::newRow("ricarico 50 su 10") << "R" << false << 1 << 50.0 << 10.0 << 99.0 << QVariant(1) << 15.0;
    // 10 × 1.5 = 15, then × 1.2 for VAT code 1 gives 18.
    QTest::newRow("ricarico con IVA 20") << "R" << true << 1 << 50.0 << 10.0 << 99.0 << QVariant(1) << 18.0;
    // Without a VAT code nothing is added, even though prices are meant to include VAT.
    QTest::newRow("IVA compresa senza codice") << "R" << true << 1 << 50.0 << 10.0 << 99.0 << QVariant() << 15.0;
    QTest::newRow("IVA non compresa ignora il codice") << "R" << false << 1 << 50.0 << 10.0 << 99.0 << QVariant(2) << 15.0;
    QTest::newRow("sconto 20 sul listino") << "S" << false << 1 << 20.0 << 10.0 << 30.0 << QVariant(1) << 24.0;
    // 30 × 0.8 = 24 from the list cost, then × 1.1 for VAT code 2 gives 26.4; the cost of 10 plays
    // no part.
    QTest::newRow("sconto con IVA 10") << "S" << true << 1 << 20.0 << 10.0 << 30.0 << QVariant(2) << 26.4;
    // A discount below zero raises the price: 30 × 1.1 = 33.
    QTest::newRow("sconto negativo") << "S" << false << 1 << -10.0 << 10.0 << 30.0 << QVariant() << 33.0;
    // 10.07 × 1.33 = 13.3931. The same product serves the next two rows: 13.39 to the cent, 13.4
    // to the tenth, 13 to the unit.
    QTest::newRow("nessun arrotondamento") << "R" << false << 1 << 33.0 << 10.07 << 0.0 << QVariant() << 13.39;
    QTest::newRow("a 0,1 euro") << "R" << false << 2 << 33.0 << 10.07 << 0.0 << QVariant() << 13.4;
    QTest::newRow("a 1 euro") << "R" << false << 3 << 33.0 << 10.07 << 0.0 << QVariant() << 13.0;
    // 10.07 × 1.36 = 13.6952, which goes up to 14: the rounding is to the nearest unit and not
    // downwards.
    QTest::newRow("a 1 euro per eccesso") << "R" << false << 3 << 36.0 << 10.07 << 0.0 << QVariant() << 14.0;
    // Half cents the binary product left below the half.
    QTest::newRow("sconto 95,9: 56901,235") << "S" << false << 1 << 95.9 << 0.0 << 1387835.0 << QVariant() << 56901.24;
    // 2885747.5 × 0.026 is exactly 75029.435, so the half cent must go up to 75029.44.
    QTest::newRow("sconto 97,4: 75029,435") << "S" << false << 1 << 97.4 << 0.0 << 2885747.5 << QVariant() << 75029.44;
    // Only "S" is the discount; a rounding outside the list is none.
    QTest::newRow("logica X: ricarico") << "X" << false << 1 << 50.0 << 10.0 << 99.0 << QVariant(1) << 15.0;
    QTest::newRow("logica vuota: ricarico") << "" << false << 1 << 50.0 << 10.0 << 99.0 << QVariant(1) << 15.0;
    QTest::newRow("arrotondamento 0") << "R" << false << 0 << 33.0 << 10.07 << 0.0 << QVariant() << 13.39;
    QTest::newRow("arrotondamento 7") << "R" << false << 7 << 33.0 << 10.07 << 0.0 << QVariant() << 13.39;
}

void TestArticolo::prezzoFascia()
{
    QFETCH(QString, logica);
    QFETCH(bool, ivaCompresa);
    QFETCH(int, arrotondamento);
    QFETCH(double, ricarico);
    QFETCH(double, costo);
    QFETCH(double, listino);
    QFETCH(QVariant, iva);
    QFETCH(double, atteso);
    Ditta d;
    // The options are set after Ditta is built, because they belong to the context it owns and
    // must be in place before the price is asked for.
    d.c().Opzioni.LogicaCalcoloPrezzoDiVendita = logica;
    d.c().Opzioni.PrezziArticoliIVACompresa = ivaCompresa;
    d.c().Opzioni.ArrotondamentoPrezziVendita = qint16(arrotondamento);
    const QString prezzo = modPrezziArticolo::PrezzoFascia(d.c(), N(ricarico), N(costo), N(listino), iva);
    // PrezzoFascia returns text, so the expected number goes through the same formatter; the
    // comparison then concerns the amount and not the way a price is written.
    QCOMPARE(prezzo, modTesto::FormattaPrezzo(d.c(), atteso, d.c().Opzioni.MonetaDefault));
}

void TestArticolo::ricaricoDaPrezzo_data()
{
    // The inverse of the table above: from a typed price back to the percentage. The outcome is
    // Calcolato with a percentage, Rifiutato with a message, or Invariato with neither.
    QTest::addColumn<QString>("logica");
    QTest::addColumn<bool>("ivaCompresa");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<double>("costo");
    QTest::addColumn<double>("listino");
    QTest::addColumn<RicaricoDaPrezzo::Esito>("esito");
    QTest::addColumn<double>("ricarico");
    QTest::addColumn<QString>("messaggio");

    using E = RicaricoDaPrezzo::Esito;
    QTest::newRow("ricarico 20") << "R" << false << "12" << 10.0 << 0.0 << E::Calcolato << 20.0 << "";
    // VAT comes off first: 18 / 1.2 = 15, and 15 on a cost of 10 is a mark-up of 50.
    QTest::newRow("ricarico da prezzo ivato") << "R" << true << "18,00" << 10.0 << 0.0 << E::Calcolato << 50.0 << "";
    // The third decimal of the typed price counts: 13.333 gives 33.33, while a price first rounded
    // to 13.33 would give 33.3.
    QTest::newRow("ricarico a piena precisione") << "R" << false << "13,333" << 10.0 << 0.0 << E::Calcolato << 33.33 << "";
    // 9 on a cost of 10 would be a mark-up of −10. Below zero is refused for a mark-up but
    // accepted for a discount, as a later row shows.
    QTest::newRow("ricarico negativo") << "R" << false << "9" << 10.0 << 0.0 << E::Rifiutato << 0.0
                                       << modPrezziArticolo::TestoRicaricoNegativo();
    // 200 on a cost of 0.1 would be a mark-up of 199900, whereas the next row's 10 on a cost of 1
    // gives 900 and is accepted.
    QTest::newRow("ricarico eccessivo") << "R" << false << "200" << 0.1 << 0.0 << E::Rifiutato << 0.0
                                        << modPrezziArticolo::TestoRicaricoEccessivo();
    QTest::newRow("ricarico 999 accettato") << "R" << false << "10" << 1.0 << 0.0 << E::Calcolato << 900.0 << "";
    // Only the mark-up is stored: a price that cannot give one is refused, never kept on screen.
    QTest::newRow("costo zero") << "R" << false << "12" << 0.0 << 0.0 << E::Rifiutato << 0.0 << modPrezziArticolo::TestoCostoZero();
    // A price of zero on a zero cost asks for nothing that cannot be stored, so it changes nothing
    // and gives no message, unlike the 12 in the row before.
    QTest::newRow("costo zero, prezzo zero") << "R" << false << "0" << 0.0 << 0.0 << E::Invariato << 0.0 << "";
    QTest::newRow("costo zero, listino non conta") << "R" << false << "12" << 0.0 << 30.0 << E::Rifiutato << 0.0
                                                   << modPrezziArticolo::TestoCostoZero();
    // Text that is not a number leaves the percentage as it was, without a message.
    QTest::newRow("prezzo illeggibile") << "R" << false << "1x" << 10.0 << 0.0 << E::Invariato << 0.0 << "";
    QTest::newRow("sconto 20") << "S" << false << "24" << 10.0 << 30.0 << E::Calcolato << 20.0 << "";
    // 28.8 / 1.2 = 24 without VAT, and 24 on a list cost of 30 is a discount of 20.
    QTest::newRow("sconto da prezzo ivato") << "S" << true << "28,8" << 10.0 << 30.0 << E::Calcolato << 20.0 << "";
    QTest::newRow("sconto negativo accettato") << "S" << false << "36" << 10.0 << 30.0 << E::Calcolato << -20.0 << "";
    // −1 against a list cost of 0.1 would be a discount of 1100: 1 + 1 / 0.1 = 11, times 100.
    QTest::newRow("sconto eccessivo") << "S" << false << "-1" << 10.0 << 0.1 << E::Rifiutato << 0.0
                                      << modPrezziArticolo::TestoScontoEccessivo();
    QTest::newRow("sconto con listino zero") << "S" << false << "24" << 10.0 << 0.0 << E::Rifiutato << 0.0
                                             << modPrezziArticolo::TestoListinoZero();
    QTest::newRow("sconto senza costo ne listino") << "S" << false << "24" << 0.0 << 0.0 << E::Rifiutato << 0.0
                                                   << modPrezziArticolo::TestoListinoZero();
    // The discount rests on the list cost alone, so a zero cost does not stop it; the two rows
    // before show that a zero list cost does.
    QTest::newRow("sconto dal listino anche a costo zero") << "S" << false << "24" << 0.0 << 30.0 << E::Calcolato << 20.0 << "";
    QTest::newRow("sconto a listino zero, prezzo zero") << "S" << false << "0" << 10.0 << 0.0 << E::Invariato << 0.0 << "";
}

void TestArticolo::ricaricoDaPrezzo()
{
    QFETCH(QString, logica);
    QFETCH(bool, ivaCompresa);
    QFETCH(QString, prezzo);
    QFETCH(double, costo);
    QFETCH(double, listino);
    QFETCH(RicaricoDaPrezzo::Esito, esito);
    QFETCH(double, ricarico);
    QFETCH(QString, messaggio);
    Ditta d;
    d.c().Opzioni.LogicaCalcoloPrezzoDiVendita = logica;
    d.c().Opzioni.PrezziArticoliIVACompresa = ivaCompresa;
    // The VAT code is always 1, so rows with VAT included divide by 1.2.
    const RicaricoDaPrezzo r = modPrezziArticolo::RicaricoDaPrezzoDigitato(d.c(), prezzo, N(costo), N(listino), 1);
    QCOMPARE(r.esito, esito);
    QCOMPARE(r.messaggio, messaggio);
    // The percentage is looked at only when one was calculated. It is compared within a tiny
    // tolerance since it is turned back into a double; on failure 17 digits are shown, enough to
    // see the difference.
    if (esito == RicaricoDaPrezzo::Esito::Calcolato)
        QVERIFY2(qAbs(D(r.ricarico) - ricarico) < 1e-9, qPrintable(QString::number(D(r.ricarico), 'g', 17)));
}

void TestArticolo::costoRiferimento_data()
{
    // The list cost is 7 in every row, a value no supplier has, so a result of 7 can only be the
    // fallback.
    QTest::addColumn<QList<double>>("netti");
    QTest::addColumn<QStringList>("preferiti");
    QTest::addColumn<double>("atteso");

    QTest::newRow("nessun fornitore: listino") << QList<double>{} << QStringList{} << 7.0;
    // A single link counts even without the preferred mark; with two links the mark decides, and
    // without it neither cost is used.
    QTest::newRow("un fornitore non preferito") << QList<double>{4} << QStringList{"N"} << 4.0;
    QTest::newRow("il preferito tra due") << QList<double>{4, 5} << QStringList{"N", "S"} << 5.0;
    QTest::newRow("due senza preferito: listino") << QList<double>{4, 5} << QStringList{"N", "N"} << 7.0;
    // A preferred cost of zero is still the answer: it falls back neither to the other supplier
    // nor to the list cost.
    QTest::newRow("preferito con costo zero") << QList<double>{0, 5} << QStringList{"S", "N"} << 0.0;
}

void TestArticolo::costoRiferimento()
{
    QFETCH(QList<double>, netti);
    QFETCH(QStringList, preferiti);
    QFETCH(double, atteso);
    QList<RigaFornitoreArticolo> righe;
    // The supplier ids are invented. The calculation receives only the rows and the list cost, so
    // this test needs no Ditta.
    for (int i = 0; i < netti.size(); ++i)
        righe << Riga(i + 1, netti.at(i), preferiti.at(i));
    QCOMPARE(D(Articolo::CostoRiferimento(righe, N(7))), atteso);
}

// Half cents round away from zero on the exact net cost, where the binary product falls short.
void TestArticolo::costoNetto_data()
{
    QTest::addColumn<double>("listino");
    QTest::addColumn<QList<double>>("sconti");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<double>("atteso");
    QTest::newRow("senza sconti") << 12.345 << QList<double>{0, 0, 0} << 2 << 12.35;
    // Discounts follow one another and are not added: 10 × 0.9 × 0.95 = 8.55, while a single 15%
    // would give 8.50.
    QTest::newRow("due sconti") << 10.0 << QList<double>{10, 5, 0} << 2 << 8.55;
    QTest::newRow("mezzo centesimo") << 10.05 << QList<double>{50, 0, 0} << 2 << 5.03;
    // 13308.6 × 0.075 = 998.145 exactly, so the half cent goes up to 998.15.
    QTest::newRow("998,145") << 13308.6 << QList<double>{92.5, 0, 0} << 2 << 998.15;
    QTest::newRow("9113,125") << 130187.5 << QList<double>{93, 0, 0} << 2 << 9113.13;
    // 241514.8 × 0.075 = 18113.61, halved 9056.805, then 9056.81. Rounding comes once, after the
    // last discount.
    QTest::newRow("9056,805 in cascata") << 241514.8 << QList<double>{92.5, 50, 0} << 2 << 9056.81;
    // The cost of the row for 9113,125 again, now with three decimals: nothing is left to round.
    QTest::newRow("tre decimali") << 130187.5 << QList<double>{93, 0, 0} << 3 << 9113.125;
    QTest::newRow("tre sconti, quattro decimali") << 99.99 << QList<double>{10, 10, 10} << 4 << 72.8927;  // 72,89271
}

void TestArticolo::costoNetto()
{
    QFETCH(double, listino);
    QFETCH(QList<double>, sconti);
    QFETCH(int, decimali);
    Ditta d;
    d.c().Opzioni.MonetaDefault = QStringLiteral("E");
    // The number of decimals for costs comes from the context, so it is set before the call.
    d.c().Decimali.Costi = decimali;
    // QTEST fetches the column "atteso" by itself, which is why there is no QFETCH for it.
    QTEST(D(Articolo::CostoNetto(d.c(), N(listino), N(sconti.at(0)), N(sconti.at(1)), N(sconti.at(2)))), "atteso");
}

void TestArticolo::validazione_data()
{
    // The case name selects the faults that the test puts into a valid article. An empty message
    // means the article must be accepted.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");

    QTest::newRow("codice mancante prima di tutto") << "codice" << Articolo::TestoCodiceMancante() << "Codice";
    QTest::newRow("descrizione mancante") << "descrizione" << Articolo::TestoDescrizioneMancante() << "Descrizione";
    QTest::newRow("IVA mancante") << "iva" << Articolo::TestoIvaMancante() << "idTabIVA";
    QTest::newRow("codice già registrato") << "codice esistente" << Articolo::TestoCodiceGiaRegistrato() << "Codice";
    QTest::newRow("codice a barre già registrato") << "barcode" << Articolo::TestoBarcodeGiaRegistrato() << "Barcode";
    // The 2 in the supplier messages is the row counted from 1: the faults are put in
    // Fornitori[1].
    QTest::newRow("codice presso fornitore usato") << "codpforn" << Articolo::TestoCodPFornGiaRegistrato(2) << "Fornitori";
    QTest::newRow("fornitore mancante") << "senza fornitore" << Articolo::TestoFornitoreMancante(2) << "Fornitori";
    QTest::newRow("fornitore ripetuto") << "ripetuto" << Articolo::TestoFornitoreRipetuto(2) << "Fornitori";
    QTest::newRow("due preferiti") << "due S" << Articolo::TestoPiuPreferenziali() << "Fornitori";
    QTest::newRow("nessun preferito") << "nessuna S" << Articolo::TestoNessunPreferenziale() << "Fornitori";
    // One supplier needs no preferred mark, although two without one are refused in the row above.
    QTest::newRow("un solo fornitore senza S") << "uno N" << QString() << QString();
    QTest::newRow("modifica: codici non cercati") << "modifica" << QString() << QString();
}

void TestArticolo::validazione()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    Ditta d;
    // The article already stored, whose code, barcode and code at the supplier bianchi are the
    // ones the cases try to use again.
    datiprova::Articolo(QStringLiteral("ESISTE"), {{QStringLiteral("Barcode"), QStringLiteral("800")}});
    datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("ESISTE")},
                                                                    {QStringLiteral("IdClifor"), d.bianchi},
                                                                    {QStringLiteral("CodPForn"), QStringLiteral("B-1")}});
    Articolo a = Nuovo(QStringLiteral("NUOVO"));
    // Valid as it stands: two different suppliers and one preferred mark. Each case below spoils
    // just what it names, plus the later faults for the first ones.
    a.Fornitori = {Riga(d.rossi, 5, QStringLiteral("S")), Riga(d.bianchi, 6)};
    // Every case also carries the faults of the later checks: only the first one is told.
    if (caso == u"codice")
        a.Codice = QStringLiteral("  ");
    if (caso == u"codice" || caso == u"descrizione")
        a.Descrizione.clear();
    if (caso == u"codice" || caso == u"descrizione" || caso == u"iva")
        a.idTabIVA = QVariant();
    if (caso == u"codice esistente" || caso == u"modifica")
        a.Codice = QStringLiteral("ESISTE");
    if (caso == u"codice esistente" || caso == u"barcode" || caso == u"modifica")
        a.Barcode = QStringLiteral("800");
    if (caso == u"codpforn" || caso == u"modifica")
        a.Fornitori[1].CodPForn = QStringLiteral("B-1");
    // An id of −1 stands for a row in which no supplier was chosen.
    if (caso == u"senza fornitore")
        a.Fornitori[1].IdClifor = -1;
    if (caso == u"ripetuto")
        a.Fornitori[1].IdClifor = qint32(d.rossi);
    if (caso == u"due S")
        a.Fornitori[1].Preferenziale = QStringLiteral("S");
    if (caso == u"nessuna S")
        a.Fornitori[0].Preferenziale = QStringLiteral("N");
    if (caso == u"uno N")
        a.Fornitori = {Riga(d.rossi, 5)};
    if (caso == u"modifica") {
        // A stored article changed to another's code and barcode: the database refuses it on save.
        datiprova::Articolo(QStringLiteral("ALTRO"));
        // Read from the database, the article counts as stored and not as new. Its fields are then
        // filled from a, so this case differs from the refused ones in being a change and not an
        // addition.
        Articolo altro = *Articolo::Leggi(Contesto::Corrente(), QStringLiteral("ALTRO"));
        altro.Codice = a.Codice;
        altro.Barcode = a.Barcode;
        altro.Descrizione = a.Descrizione;
        altro.idTabIVA = a.idTabIVA;
        altro.Fornitori = a.Fornitori;
        a = altro;
    }
    DomandePolitica no(false);
    const Esiti e = a.Valida(d.c(), no);
    if (messaggio.isEmpty()) {
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
        return;
    }
    // The whole list is compared, so a second message would fail the test even with the right one
    // in first place. The field named is where the focus goes.
    QCOMPARE(e.Messaggi(), QStringList{messaggio});
    QCOMPARE(e.CampoFuoco(), campo);
}

void TestArticolo::aggiuntaConLegami()
{
    Ditta d;
    Articolo a = Nuovo(QStringLiteral("VITE8"));
    a.Famiglia = QStringLiteral("VIT");
    a.Ricar = {N(50), N(40), N(30), N(12.5)};
    a.Note = QStringLiteral("nota");
    // Marked "N" by default; as the only link it must come back from the save as "S".
    RigaFornitoreArticolo r = Riga(d.rossi, 6);
    r.Sc1 = N(10);
    r.CodPForn = QStringLiteral("R8");
    a.Fornitori = {r};
    DomandePolitica no(false);
    QVERIFY(a.Valida(d.c(), no).Valido());
    QCOMPARE(Salva(a), 0);

    const Articolo letto = *Articolo::Leggi(Contesto::Corrente(), QStringLiteral("VITE8"));
    // The outer brackets keep the commas inside the array types from being read as separate macro
    // arguments.
    QCOMPARE((std::array<double, 4>{D(letto.Ricar[0]), D(letto.Ricar[1]), D(letto.Ricar[2]), D(letto.Ricar[3])}),
             (std::array<double, 4>{50, 40, 30, 12.5}));
    QCOMPARE(letto.Barcode, QString());
    // Asked of the table directly, because the record shows an empty string and would hide whether
    // Null or an empty text was stored.
    QVERIFY(Db().Valore(QStringLiteral("SELECT Barcode FROM Magazzino WHERE Codice = 'VITE8'")).isNull());
    // The net cost given on the link is kept. It is not worked out again from the list cost of 10
    // and the 10% discount, which would give 9.
    QCOMPARE(D(letto.PrezzoNetto), 6.0);  // the only supplier's net cost
    QVERIFY(letto.UltimaModifica.isValid());
    QCOMPARE(letto.Fornitori.size(), 1);
    QCOMPARE(letto.Fornitori.first().Preferenziale, QStringLiteral("S"));  // the only link is the preferred one
    QCOMPARE(letto.Fornitori.first().NomeAbituale, QStringLiteral("ROSSI"));
    QCOMPARE(letto.Fornitori.first().CodPForn, QStringLiteral("R8"));
    QCOMPARE(D(letto.Fornitori.first().Sc1), 10.0);
    QVERIFY(!letto.Fornitori.first().UltimoCarico.isValid());
    QVERIFY(!letto.Aggiunta());
    QVERIFY(!a.Aggiunta());  // the saved record is the copy read back
}

void TestArticolo::modificaDaAltraConnessione_data()
{
    // What another user does between the reading and the saving of the article: an SQL statement
    // run as it is, or the word "scarico" for a stock movement made through modMagazzino.
    QTest::addColumn<QString>("modifica");
    QTest::addColumn<int>("errore");

    QTest::newRow("descrizione") << "UPDATE Magazzino SET Descrizione = 'altra'" << int(db::ErrRecordModificato);
    // This row and the next take a column from Null to a value and from a value to Null, so the
    // comparison with what was read must see a change in both directions.
    QTest::newRow("codice a barre da Null") << "UPDATE Magazzino SET Barcode = '999'" << int(db::ErrRecordModificato);
    QTest::newRow("produttore a Null") << "UPDATE Magazzino SET idProduttore = NULL" << int(db::ErrRecordModificato);
    QTest::newRow("articolo eliminato") << "DELETE FROM Magazzino" << int(db::ErrRecordEliminato);
    // Stock and PMP are not among the columns this save writes, so a change to them is no
    // conflict.
    QTest::newRow("movimento di magazzino") << "scarico" << 0;
    QTest::newRow("colonna non scritta dalla finestra") << "UPDATE Magazzino SET PMP = 4" << 0;
}

void TestArticolo::modificaDaAltraConnessione()
{
    QFETCH(QString, modifica);
    QFETCH(int, errore);
    Ditta d;
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Descrizione"), QStringLiteral("prima")},
                                               {QStringLiteral("idTabIVA"), 1},
                                               {QStringLiteral("idProduttore"), 3},
                                               {QStringLiteral("Giacenza"), 10}});
    Articolo a = *Articolo::Leggi(Contesto::Corrente(), QStringLiteral("A1"));
    {
        // A second connection to the same file plays the other user. The block ends it before the
        // save, so its work is complete by then.
        db::Connessione altra(modDatabase::NomeFileDatabase());
        if (modifica == u"scarico") {
            modMagazzino::MovimentoMagazzino m;
            m.Codice = QStringLiteral("A1");
            // Digits 3 with scale 0, that is 3 pieces: the stock of 10 must read 7 at the end.
            m.Quantita = decimale::Numero{3, 0};
            m.idCausale = 2;
            m.DataRegistrazione = m.DataMovimento = QDate(2026, 3, 12);
            bool sotto = false;
            Esiti avvisi;
            modErroriCondivisione::EseguiSenzaDomande(
                altra, [&](Scrittura& s) { modMagazzino::MovimentaMagazzino(s, Contesto::Corrente(), m, sotto, avvisi); });
        } else {
            altra.Esegui(modifica);
        }
    }
    a.Note = QStringLiteral("mia nota");
    a.Fornitori = {Riga(d.rossi, 2)};
    QCOMPARE(Salva(a), errore);
    // Whether saved or refused, no transaction may stay open on the shared connection.
    QVERIFY(!Db().InTransazione());
    const int legami = Db().Valore(QStringLiteral("SELECT COUNT(*) FROM LinkMagazzinoFornitori")).toInt();
    const QString note = Valore(QStringLiteral("SELECT IFNULL(Note, '') FROM Magazzino"));
    // A refused save leaves neither the note nor the link, so the article and its links are stored
    // together or not at all. For the deleted article the query finds no row, which also reads as
    // an empty note.
    if (errore) {
        QCOMPARE(legami, 0);
        QCOMPARE(note, QString());
    } else {
        QCOMPARE(legami, 1);
        QCOMPARE(note, QStringLiteral("mia nota"));
        // The stock is never written from here: the other user's movement stays.
        QCOMPARE(Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino")).toDouble(), modifica == u"scarico" ? 7.0 : 10.0);
    }
}

void TestArticolo::cambioCodice()
{
    Ditta d;
    // VECCHIO is given a row in each table that refers to an article by code. In the bills of
    // materials it is both parent of PEZZO and child of SOPRA, so both columns must follow the new
    // code.
    datiprova::Articolo(QStringLiteral("VECCHIO"), {{QStringLiteral("Descrizione"), QStringLiteral("composto")},
                                                    {QStringLiteral("idTabIVA"), 1}});
    datiprova::Articolo(QStringLiteral("PEZZO"));
    datiprova::Articolo(QStringLiteral("SOPRA"));
    datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                         {{QStringLiteral("CodiceArticolo"), QStringLiteral("VECCHIO")}, {QStringLiteral("IdClifor"), d.rossi},
                          {QStringLiteral("Preferenziale"), QStringLiteral("S")}, {QStringLiteral("PrezzoNetto"), 4},
                          {QStringLiteral("UltimoCarico"), QStringLiteral("2026-02-01")}});
    datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("VECCHIO")},
                                                               {QStringLiteral("CodFiglio"), QStringLiteral("PEZZO")},
                                                               {QStringLiteral("quantita"), 2}});
    datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("SOPRA")},
                                                               {QStringLiteral("CodFiglio"), QStringLiteral("VECCHIO")},
                                                               {QStringLiteral("quantita"), 1}});
    for (int i = 0; i < 2; ++i)
        datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), QStringLiteral("VECCHIO")},
                                                                   {QStringLiteral("quantita"), 1 + i},
                                                                   {QStringLiteral("idCausale"), 1}});
    // A journal row of another article, which the change of code must leave alone.
    datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"),
                         {{QStringLiteral("Codice"), QStringLiteral("PEZZO")}, {QStringLiteral("idCausale"), 5}});

    Articolo a = *Articolo::Leggi(Contesto::Corrente(), QStringLiteral("VECCHIO"));
    // The apostrophe would end a quoted text in SQL, so the save works only if the code is handled
    // as a value throughout.
    a.Codice = QStringLiteral("NUOVO'1");
    DomandePolitica no(false);
    QVERIFY(a.Valida(d.c(), no).Valido());
    QCOMPARE(Salva(a), 0);

    const auto conta = [](const char* sql, const QString& codice) {
        return Db().Valore(QLatin1String(sql), {codice}).toInt();
    };
    for (const QString& codice : {QStringLiteral("VECCHIO"), QStringLiteral("NUOVO'1")}) {
        // The old code must have vanished everywhere and the new one taken its place: one row in
        // each table, two in the journal.
        const int atteso = codice == u"VECCHIO" ? 0 : 1;
        QCOMPARE(conta("SELECT COUNT(*) FROM Magazzino WHERE Codice = ?", codice), atteso);
        QCOMPARE(conta("SELECT COUNT(*) FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?", codice), atteso);
        QCOMPARE(conta("SELECT COUNT(*) FROM DistinteMagazzino WHERE CodPadre = ?", codice), atteso);
        QCOMPARE(conta("SELECT COUNT(*) FROM DistinteMagazzino WHERE CodFiglio = ?", codice), atteso);
        QCOMPARE(conta("SELECT COUNT(*) FROM GiornaleMagazzino WHERE Codice = ?", codice), 2 * atteso);
    }
    QCOMPARE(conta("SELECT COUNT(*) FROM GiornaleMagazzino WHERE Codice = ?", QStringLiteral("PEZZO")), 1);
    // The link keeps its last load date under the new code.
    QCOMPARE(a.Fornitori.size(), 1);
    QCOMPARE(a.Fornitori.first().UltimoCarico, QDate(2026, 2, 1));
    // After the save the record takes the new code as the one read, so a further change starts
    // from NUOVO'1.
    QCOMPARE(a.CodiceLetto(), QStringLiteral("NUOVO'1"));

    // A code another article has: refused by the database, nothing carried over.
    a.Codice = QStringLiteral("PEZZO");
    // The journal and the link still stand under NUOVO'1 after the refusal, so the rows moved with
    // the code are undone with it.
    QCOMPARE(Salva(a), int(db::ErrChiaveDuplicata));
    QCOMPARE(conta("SELECT COUNT(*) FROM GiornaleMagazzino WHERE Codice = ?", QStringLiteral("NUOVO'1")), 2);
    QCOMPARE(conta("SELECT COUNT(*) FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?", QStringLiteral("NUOVO'1")), 1);
}

// Links changed in the window: a removed one is deleted, a stored one keeps its id and the
// last load date a load set meanwhile, two suppliers may swap their preferred mark.
void TestArticolo::legamiRiscritti()
{
    Ditta d;
    const qint64 verdi = datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("F"));
    Articolo a = Nuovo(QStringLiteral("A1"));
    a.Fornitori = {Riga(d.rossi, 5, QStringLiteral("S"), QStringLiteral("R1")), Riga(d.bianchi, 6, QStringLiteral("N"), QStringLiteral("B1")),
                   Riga(verdi, 7)};
    QCOMPARE(Salva(a), 0);
    // The id is noted before the second save: finding the same row by it afterwards shows that the
    // link was updated and not deleted and inserted again.
    const qint64 idRossi = Db().Valore(QStringLiteral("SELECT idMagazzinoFornitori FROM LinkMagazzinoFornitori WHERE IdClifor = ?"), {d.rossi}).toLongLong();
    // Written behind the record's back: a still holds the link without this date, and saving it
    // must not wipe the date out.
    Db().Esegui(QStringLiteral("UPDATE LinkMagazzinoFornitori SET UltimoCarico = '2026-03-12' WHERE IdClifor = ?"), {d.rossi});

    // Order as read: preferred first, then by name (BIANCHI, VERDI).
    QCOMPARE(a.Fornitori.at(1).NomeAbituale, QStringLiteral("BIANCHI"));
    // After the first save the rows are in the order read back, so index 0 is rossi, 1 bianchi and
    // 2 VERDI.
    a.Fornitori[0].Preferenziale = QStringLiteral("N");
    a.Fornitori[1].Preferenziale = QStringLiteral("S");
    a.Fornitori[1].CodPForn = QStringLiteral("R1");  // the code rossi's link frees in the same save
    a.Fornitori[0].CodPForn.clear();
    a.Fornitori.removeAt(2);
    QCOMPARE(Salva(a), 0);

    // Each link reads as supplier id, mark and code, with a dash for Null. The inner query fixes
    // the order, and the expected text relies on rossi having the lower id; VERDI must be absent.
    QCOMPARE(Valore(QStringLiteral("SELECT group_concat(IdClifor || Preferenziale || IFNULL(CodPForn, '-'), ',') FROM "
                                   "(SELECT * FROM LinkMagazzinoFornitori ORDER BY IdClifor)")),
             QStringLiteral("%1N-,%2SR1").arg(d.rossi).arg(d.bianchi));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT UltimoCarico FROM LinkMagazzinoFornitori WHERE idMagazzinoFornitori = ?"), {idRossi})
                 .toString(),
             QStringLiteral("2026-03-12"));
    // The article's net cost has moved from rossi's 5 to the 6 of bianchi, now preferred, both in
    // the record and in the table.
    QCOMPARE(D(a.PrezzoNetto), 6.0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT PrezzoNetto FROM Magazzino")).toDouble(), 6.0);
}

void TestArticolo::costoDistinta()
{
    Ditta d;
    datiprova::Articolo(QStringLiteral("P"));
    datiprova::Articolo(QStringLiteral("A"), {{QStringLiteral("PrezzoNetto"), 2.5}});
    datiprova::Articolo(QStringLiteral("B"), {{QStringLiteral("PrezzoNetto"), 4}});
    for (const auto& [figlio, q] : {std::pair{"A", 3.0}, std::pair{"B", 0.5}})
        datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("P")},
                                                                   {QStringLiteral("CodFiglio"), QLatin1String(figlio)},
                                                                   {QStringLiteral("quantita"), q}});
    // 3 × 2.5 + 0.5 × 4 = 7.5 + 2 = 9.5.
    QCOMPARE(D(Articolo::CostoDistinta(d.c(), QStringLiteral("P"))), 9.5);
    // An article without components costs 0 here; its own net cost of 2.5 is not used instead.
    QCOMPARE(D(Articolo::CostoDistinta(d.c(), QStringLiteral("A"))), 0.0);
}

// Each component's share summed exactly: no binary remainder reaches the cost shown.
void TestArticolo::costoDistintaEsatto_data()
{
    QTest::addColumn<QList<double>>("quantita");
    QTest::addColumn<QList<double>>("costi");
    QTest::addColumn<QString>("atteso");
    // 0.01 + 0.02 + 0.03 = 0.06; summed as doubles, such shares can leave a remainder in the last
    // digits.
    QTest::newRow("0,1 per tre componenti") << QList<double>{0.1, 0.1, 0.1} << QList<double>{0.1, 0.2, 0.3} << "0,06";
    QTest::newRow("0,3 per tre componenti") << QList<double>{0.3, 0.3, 0.3} << QList<double>{0.1, 0.1, 0.1} << "0,09";
    // 3.00003 + 1.400021 + 0.135795 = 4.535846, with no decimal rounded away.
    QTest::newRow("costi di cinque decimali") << QList<double>{3, 0.7, 1.1} << QList<double>{1.00001, 2.00003, 0.12345} << "4,535846";
}

void TestArticolo::costoDistintaEsatto()
{
    QFETCH(QList<double>, quantita);
    QFETCH(QList<double>, costi);
    QFETCH(QString, atteso);
    Ditta d;
    datiprova::Articolo(QStringLiteral("P"));
    for (int i = 0; i < quantita.size(); ++i) {
        const QString figlio = QStringLiteral("F%1").arg(i);
        datiprova::Articolo(figlio, {{QStringLiteral("PrezzoNetto"), costi.at(i)}});
        datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("P")},
                                                                   {QStringLiteral("CodFiglio"), figlio},
                                                                   {QStringLiteral("quantita"), quantita.at(i)}});
    }
    // Normalised first, so that trailing zeros do not alter the text. Comparing text allows no
    // tolerance, which a comparison of doubles would need.
    const decimale::Numero costo = decimale::Normalizzato(Articolo::CostoDistinta(d.c(), QStringLiteral("P")));
    QCOMPARE(decimale::Testo(costo.cifre, costo.scala, false), atteso);
}

void TestArticolo::copia()
{
    Ditta d;
    // The source has a barcode, stock and a committed quantity, none of which the copy may take,
    // beside prices, percentages and notes, which it must. The apostrophes in both codes also test
    // how they reach the SQL.
    datiprova::Articolo(QStringLiteral("ORIG'1"),
                        {{QStringLiteral("Descrizione"), QStringLiteral("originale")}, {QStringLiteral("Barcode"), QStringLiteral("8001")},
                         {QStringLiteral("Giacenza"), 12}, {QStringLiteral("QImpegnata"), 3}, {QStringLiteral("PrezzoListino"), 9},
                         {QStringLiteral("Ricar2"), 35}, {QStringLiteral("provvigione"), 4}, {QStringLiteral("Note"), QStringLiteral("n")},
                         {QStringLiteral("idTabIVA"), 2}, {QStringLiteral("UltimaModifica"), QStringLiteral("2026-01-02 10:00:00")}});
    // Both links carry a code at the supplier and a last load date; the copy keeps the link, its
    // mark, discount and net cost but neither of these.
    for (const auto& [id, pref] : {std::pair{d.rossi, "S"}, std::pair{d.bianchi, "N"}})
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QStringLiteral("ORIG'1")}, {QStringLiteral("IdClifor"), id},
                              {QStringLiteral("Preferenziale"), QLatin1String(pref)}, {QStringLiteral("Sc1"), 5},
                              {QStringLiteral("PrezzoNetto"), 8}, {QStringLiteral("CodPForn"), QStringLiteral("X") + QString::number(id)},
                              {QStringLiteral("UltimoCarico"), QStringLiteral("2026-01-05")}});
    datiprova::Articolo(QStringLiteral("PEZZO"));
    // The component and the journal row below belong to the source alone: the copy must have none
    // of either.
    datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("ORIG'1")},
                                                               {QStringLiteral("CodFiglio"), QStringLiteral("PEZZO")}});
    datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), QStringLiteral("ORIG'1")}, {QStringLiteral("idCausale"), 1}});

    modErroriCondivisione::EseguiSenzaDomande(Db(), [](Scrittura& s) {
        modCopiaArticoli::CopiaArticolo(s, QStringLiteral("COPIA'1"), QStringLiteral("ORIG'1"));
    });

    // In SQL one Null makes a whole concatenation Null, so the barcode goes through IFNULL; the
    // word 'null' also tells a Null from an empty text.
    const QString riga = QStringLiteral("Descrizione || '|' || IFNULL(Barcode, 'null') || '|' || Giacenza || '|' || QImpegnata || '|' || "
                                        "PrezzoListino || '|' || Ricar2 || '|' || provvigione || '|' || Note || '|' || idTabIVA || '|' || "
                                        "UltimaModifica");
    QCOMPARE(Valore(QStringLiteral("SELECT ") + riga + QStringLiteral(" FROM Magazzino WHERE Codice = ?"), {QStringLiteral("COPIA'1")}),
             QStringLiteral("originale|null|0.0|0.0|9.0|35.0|4.0|n|2|2026-01-02 10:00:00"));
    // The two dashes closing each link stand for the Null code at the supplier and the Null last
    // load date.
    QCOMPARE(Valore(QStringLiteral("SELECT group_concat(IdClifor || Preferenziale || Sc1 || '/' || PrezzoNetto || '/' || "
                                   "IFNULL(CodPForn, '-') || IFNULL(UltimoCarico, '-'), ',') FROM "
                                   "(SELECT * FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ? ORDER BY IdClifor)"),
                    {QStringLiteral("COPIA'1")}),
             QStringLiteral("%1S5.0/8.0/--,%2N5.0/8.0/--").arg(d.rossi).arg(d.bianchi));
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM DistinteMagazzino WHERE CodPadre = ?"), {QStringLiteral("COPIA'1")}),
             QStringLiteral("0"));
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino WHERE Codice = ?"), {QStringLiteral("COPIA'1")}),
             QStringLiteral("0"));
    // The source is untouched.
    QCOMPARE(Valore(QStringLiteral("SELECT Barcode || Giacenza FROM Magazzino WHERE Codice = ?"), {QStringLiteral("ORIG'1")}),
             QStringLiteral("800112.0"));
}

void TestArticolo::validaCopia_data()
{
    QTest::addColumn<QString>("vecchio");
    QTest::addColumn<QString>("nuovo");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("campo");

    // Both codes are blank, yet only the missing source is told: the checks stop at the first
    // fault. A code made of spaces counts as blank.
    QTest::newRow("origine vuota") << " " << "" << modCopiaArticoli::TestoVecchioMancante() << "txtCodVecchio";
    // NOPE does not exist either, but the blank new code is told before the source is looked up.
    QTest::newRow("nuovo vuoto") << "NOPE" << " " << modCopiaArticoli::TestoNuovoMancante() << "txtCodNuovo";
    QTest::newRow("origine assente") << "NOPE" << "ALTRO" << modCopiaArticoli::TestoVecchioAssente() << "txtCodVecchio";
    QTest::newRow("nuovo presente") << "A'1" << "B" << modCopiaArticoli::TestoNuovoPresente() << "txtCodNuovo";
    // Copying an article onto itself needs no message of its own: the new code is already present.
    QTest::newRow("stesso codice") << "A'1" << "A'1" << modCopiaArticoli::TestoNuovoPresente() << "txtCodNuovo";
    QTest::newRow("accettata") << "A'1" << "C'1" << QString() << QString();
}

void TestArticolo::validaCopia()
{
    QFETCH(QString, vecchio);
    QFETCH(QString, nuovo);
    QFETCH(QString, messaggio);
    QFETCH(QString, campo);
    Ditta d;
    datiprova::Articolo(QStringLiteral("A'1"));
    datiprova::Articolo(QStringLiteral("B"));
    // ValidaCopia only judges the two codes; no copy is made here, so the accepted case expects no
    // messages and no field.
    const Esiti e = modCopiaArticoli::ValidaCopia(d.c(), vecchio, nuovo);
    QCOMPARE(e.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(e.CampoFuoco(), campo);
}

// The generated main creates no graphical application, so these tests run without a display. The
// moc file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestArticolo)
#include "tst_Articolo.moc"
