/*
 * Runs Qt Test checks on the functions that edit and evaluate document rows: word wrap, inserting
 * and deleting, filling a row from an article or barcode, totals, stock warnings and price
 * look-ups. Functions that take just a row list get one built in memory with Riga; the others also
 * get a Contesto or its database, filled with records the test inserts first. A test with a _data
 * twin runs once per named row of that table, and its columns are read back through QFETCH or
 * QTEST. Qt Test calls init before and cleanup after every such run, so data inserted by a test
 * has to be created inside that run.
 */
#include <QtTest>

#include <memory>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Record.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "documents/modGrigliaRighe.h"
#include "documents/tests/RigheProva.h"

using namespace modGrigliaRighe;
using modRigheDocumento::NumeroRiga;
using righeprova::Descrizioni;
using righeprova::Riga;

namespace {

// Stands in for the VAT rate table and is passed as a callback to CalcolaTotaleRapido. Codes 22
// and 10 give the rate of the same number, and another code gives 0, so a new data row with a
// different code would add no VAT until it is handled here.
float Aliquota(int codice) { return codice == 22 ? 22.0f : codice == 10 ? 10.0f : 0.0f; }

}  // namespace

class TestGrigliaRighe : public QObject {
    Q_OBJECT

private slots:
    // Private slots are what Qt Test finds and runs, in declaration order. The names init, cleanup
    // and those ending in _data are reserved: a _data slot is run as the table of the test it is
    // named after and not as a test itself.
    void init();
    void cleanup() { amb.reset(); }

    void aCapo_data();
    void aCapo();
    void aCapoSoloSuRigaLibera();
    void inserisciElimina_data();
    void inserisciElimina();
    void righeNoteDopoLaCorrente();
    void articoloPerLaRiga_data();
    void articoloPerLaRiga();
    void rigaDaBarcode_data();
    void rigaDaBarcode();
    void totaleRapido_data();
    void totaleRapido();
    void ivaNonValida_data();
    void ivaNonValida();
    void sottoScorta();
    void ultimoPrezzo();
    void rigaPercentuale();
    void copiaDaDocumentoInLire();
    void intestazione_data();
    void intestazione();
    void margine();
    void codificaCifre();

private:
    // Owned here so that the environment lives for exactly one run: init fills it and cleanup
    // destroys it. References such as ctx, taken from it inside a test, must not outlive that
    // test.
    std::unique_ptr<AmbienteTest> amb;
};

void TestGrigliaRighe::init()
{
    // A failed check in init makes Qt Test skip the run, so the test bodies can dereference amb
    // without checking it again.
    amb = righeprova::Ditta();
    QVERIFY(amb);
}

// Columns are the text, the length limit, whether a break is expected, and the two halves. Where
// no break is expected the halves are left empty and aCapo does not look at them.
void TestGrigliaRighe::aCapo_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("limite");
    QTest::addColumn<bool>("va");
    QTest::addColumn<QString>("resta");
    QTest::addColumn<QString>("riporto");
    const QString pieno = QStringLiteral("VITI A TESTA ESAGONALE ZINCATE M8 X 40MM");  // 40 characters
    // 41 characters against a limit of 40. The break falls on the last space, at index 35, so 35
    // characters stay and the five of "40MMX" move on; the space itself belongs to neither half.
    QTest::newRow("parola spostata") << pieno + QStringLiteral("X") << 40 << true << QStringLiteral("VITI A TESTA ESAGONALE ZINCATE M8 X")
                                     << QStringLiteral("40MMX");
    QTest::newRow("non ancora pieno") << pieno.left(39) << 40 << false << QString() << QString();
    // Also 41 characters, but the only space is at index 4. A break there would leave just "VITI"
    // on the row, so none is made although the text is over the limit.
    QTest::newRow("spazio prima del ventesimo") << QStringLiteral("VITI ") + QString(36, QLatin1Char('X')) << 40 << false
                                                << QString() << QString();
    QTest::newRow("senza spazi") << QString(41, QLatin1Char('X')) << 40 << false << QString() << QString();
    // 30 + 1 + 27 = 58 characters, one over the longer limit of 57. The space at index 30 is far
    // enough along to break on, which shows that the limit comes from the argument and is not
    // fixed at 40.
    QTest::newRow("descrizione estesa") << QString(30, QLatin1Char('A')) + QStringLiteral(" ") + QString(27, QLatin1Char('B')) << 57
                                        << true << QString(30, QLatin1Char('A')) << QString(27, QLatin1Char('B'));
}

void TestGrigliaRighe::aCapo()
{
    QFETCH(QString, testo);
    QFETCH(int, limite);
    QFETCH(bool, va);
    const auto a = ACapoAutomatico(testo, limite);
    QCOMPARE(a.has_value(), va);
    // The optional may be dereferenced only when a break was made. In that case the part that
    // stays must also fit the limit, whatever the table says.
    if (va) {
        QTEST(a->resta, "resta");
        QTEST(a->riporto, "riporto");
        QVERIFY(a->resta.size() <= limite);
    }
}

// Wrapping needs somewhere to put the carried text: either the following row is empty or there is
// no following row. Otherwise the carried word would overwrite or mix with text already there.
void TestGrigliaRighe::aCapoSoloSuRigaLibera()
{
    const VociDocumento voci{Riga(QStringLiteral("uno")), Riga(QString()), Riga(QStringLiteral("tre"))};
    QVERIFY(PuoAndareACapo(voci, 0));   // the next row is empty
    QVERIFY(!PuoAndareACapo(voci, 1));  // the next row holds text
    QVERIFY(PuoAndareACapo(voci, 2));   // the last row
}

// Positions count from zero. The fatto column matters for deletions only, because the insert
// branch of the test has no result to compare.
void TestGrigliaRighe::inserisciElimina_data()
{
    QTest::addColumn<bool>("inserisci");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<QStringList>("attese");
    QTest::addColumn<bool>("fatto");
    QTest::newRow("inserita in testa") << true << 0 << QStringList{"", "a", "b", "c"} << true;
    QTest::newRow("inserita in coda") << true << 3 << QStringList{"a", "b", "c", ""} << true;
    // Inserting at 9 in a list of three gives the same result as inserting at 3: a position past
    // the end is brought back to the end and the new row is appended.
    QTest::newRow("inserita oltre la fine") << true << 9 << QStringList{"a", "b", "c", ""} << true;
    QTest::newRow("inserita in mezzo") << true << 1 << QStringList{"a", "", "b", "c"} << true;
    QTest::newRow("eliminata la prima") << false << 0 << QStringList{"b", "c"} << true;
    QTest::newRow("eliminata l'ultima") << false << 2 << QStringList{"a", "b"} << true;
    // Deleting is stricter than inserting: an index past the end or below zero is not moved to the
    // nearest row, it removes nothing and returns false.
    QTest::newRow("nessuna oltre la fine") << false << 3 << QStringList{"a", "b", "c"} << false;
    QTest::newRow("nessuna prima dell'inizio") << false << -1 << QStringList{"a", "b", "c"} << false;
}

void TestGrigliaRighe::inserisciElimina()
{
    QFETCH(bool, inserisci);
    QFETCH(int, posizione);
    QFETCH(bool, fatto);
    VociDocumento voci{Riga(QStringLiteral("a")), Riga(QStringLiteral("b")), Riga(QStringLiteral("c"))};
    if (inserisci)
        InserisciRiga(voci, posizione);
    else
        QCOMPARE(EliminaRiga(voci, posizione), fatto);
    QTEST(Descrizioni(voci), "attese");
    // Deleting the only row must leave a truly empty list, with no blank row put in its place, and
    // a second delete on that empty list must report false.
    VociDocumento una{Riga(QStringLiteral("sola"))};
    QVERIFY(EliminaRiga(una, 0));
    QVERIFY(una.isEmpty());
    QVERIFY(!EliminaRiga(una, 0));
}

// When an article has note lines they replace its description: the first goes into the current row
// and the rest are inserted right below it, ahead of the rows that followed.
void TestGrigliaRighe::righeNoteDopoLaCorrente()
{
    VociDocumento voci{Riga(QStringLiteral("prima")), Riga(QString()), Riga(QStringLiteral("segue")), Riga(QStringLiteral("ultima"))};
    ArticoloRiga a;
    a.codice = QStringLiteral("KIT");
    a.descrizione = QStringLiteral("non usata");
    a.um = QStringLiteral("NR");
    a.prezzo = NumeroRiga(QStringLiteral("12,5"));
    a.idTabIVA = 22;
    a.righeNote = {QStringLiteral("KIT COMPLETO"), QStringLiteral("con manuale"), QStringLiteral("e garanzia")};
    // Three note lines, one of them placed in row 1 itself, so two rows are inserted and 2 is
    // returned. The list grows from four to six and "segue" moves from index 2 to 4.
    QCOMPARE(ApplicaArticolo(voci, 1, a), 2);
    QCOMPARE(Descrizioni(voci), (QStringList{"prima", "KIT COMPLETO", "con manuale", "e garanzia", "segue", "ultima"}));
    QCOMPARE(voci.at(1).Codice, QStringLiteral("KIT"));
    QCOMPARE(voci.at(1).UM, QStringLiteral("NR"));
    QCOMPARE(voci.at(1).IdTabIVA, std::optional<qint32>(22));
    QVERIFY(modRigheDocumento::StessoValore(voci.at(1).Prezzo, NumeroRiga(QStringLiteral("12,5"))));
    // The note rows carry text only.
    QVERIFY(voci.at(2).Codice.isEmpty() && voci.at(2).Prezzo.cifre == 0 && !voci.at(2).IdTabIVA);

    // Without note lines the row takes the description and nothing is inserted.
    a.righeNote.clear();
    // Index 5 is the row that held "ultima". Its text is replaced by the description, which shows
    // that applying an article overwrites the row it is pointed at.
    QCOMPARE(ApplicaArticolo(voci, 5, a), 0);
    QCOMPARE(voci.size(), 6);
    QCOMPARE(voci.at(5).Descrizione, QStringLiteral("non usata"));
}

void TestGrigliaRighe::articoloPerLaRiga_data()
{
    QTest::addColumn<int>("fascia");
    QTest::addColumn<bool>("preferenziale");
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<bool>("acquisto");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<int>("iva");
    // Net cost 100, mark-ups 10 / 20 / 30 / 40 by band; the article's VAT 22.
    QTest::newRow("fascia 1") << 1 << false << false << false << false << "110" << 22;
    QTest::newRow("fascia del cliente") << 3 << false << false << false << false << "130" << 22;
    QTest::newRow("iva preferenziale del cliente") << 2 << true << false << false << false << "120" << 10;
    // The customer's VAT code wins over the article's and also drives the gross price: 100 × 1.20
    // = 120, then 120 × 1.10 = 132. With the article's 22 it would have been 146,4.
    QTest::newRow("prezzo ivato con la preferenziale") << 2 << true << true << false << false << "132" << 10;
    QTest::newRow("prezzo ivato") << 1 << false << true << false << false << "134,2" << 22;
    // Band 4 would give 140, so the expected 100 proves that a purchase ignores the band and takes
    // the net cost.
    QTest::newRow("acquisto al costo") << 4 << false << false << true << false << "100" << 22;
    // Conversion comes after the mark-up: 110 euro × 1936.27 = 212989.7 lire. The expected text
    // has a decimal comma and no thousands separator, as TestoNumero writes it.
    QTest::newRow("documento in lire") << 1 << false << false << false << true << "212989,7" << 22;
}

void TestGrigliaRighe::articoloPerLaRiga()
{
    QFETCH(int, fascia);
    QFETCH(bool, preferenziale);
    QFETCH(bool, ivati);
    QFETCH(bool, acquisto);
    QFETCH(bool, lire);
    datiprova::Articolo(QStringLiteral("VITE"), {{QStringLiteral("Descrizione"), QStringLiteral("Vite")},
                                                 {QStringLiteral("UM"), QStringLiteral("NR")},
                                                 {QStringLiteral("PrezzoNetto"), 100},
                                                 {QStringLiteral("idTabIVA"), 22},
                                                 {QStringLiteral("Ricar1"), 10},
                                                 {QStringLiteral("Ricar2"), 20},
                                                 {QStringLiteral("Ricar3"), 30},
                                                 {QStringLiteral("Ricar4"), 40}});
    const qint64 cliente = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                                             {{QStringLiteral("FasciaDiPrezzo"), QString::number(fascia)},
                                              {QStringLiteral("idTabIVA"), preferenziale ? QVariant(10) : QVariant()}});
    Contesto& ctx = amb->contesto;
    const DatiParte parte = LeggiParte(ctx.Db(), qint32(cliente));
    QCOMPARE(parte.fascia, fascia);
    DatiArticoloT d;
    // The band makes a round trip: stored as text on the customer, read as a number by LeggiParte,
    // and turned back into text here before LeggiArticolo receives the structure.
    d.FasciaDiPrezzo = QString::number(parte.fascia);
    modLetture::LeggiArticolo(ctx, d, QStringLiteral("VITE"), QVariant());
    const ArticoloRiga a = RigaDaArticolo(ctx, d, parte, acquisto, ivati, lire ? Moneta::Lire : Moneta::Euro);
    QCOMPARE(a.codice, QStringLiteral("VITE"));
    QCOMPARE(a.um, QStringLiteral("NR"));
    QFETCH(QString, prezzo);
    QCOMPARE(modRigheDocumento::TestoNumero(a.prezzo), prezzo);
    QTEST(a.idTabIVA.value_or(0), "iva");
}

void TestGrigliaRighe::rigaDaBarcode_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<bool>("fornitore");
    QTest::addColumn<QString>("prezzo");  // empty: no row
    QTest::addColumn<int>("iva");
    // 100 × 1.30 = 130 with the customer's VAT code 10 in place of the article's 22.
    QTest::newRow("vendita, fascia e iva del cliente") << "8001" << false << "130" << 10;
    QTest::newRow("ordine fornitore, costo del suo legame") << "8001" << true << "80" << 22;
    QTest::newRow("barcode di nessun articolo") << "9999" << false << "" << 0;
}

void TestGrigliaRighe::rigaDaBarcode()
{
    // The row goes after those already read; a barcode of no article adds nothing and says so.
    QFETCH(QString, barcode);
    QFETCH(bool, fornitore);
    QFETCH(QString, prezzo);
    datiprova::Articolo(QStringLiteral("VITE"), {{QStringLiteral("Descrizione"), QStringLiteral("Vite")},
                                                 {QStringLiteral("UM"), QStringLiteral("NR")},
                                                 {QStringLiteral("Barcode"), QStringLiteral("8001")},
                                                 {QStringLiteral("PrezzoNetto"), 100},
                                                 {QStringLiteral("idTabIVA"), 22},
                                                 {QStringLiteral("Ricar3"), 30}});
    const qint64 parte = fornitore ? datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"))
                                   : datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                                                       {{QStringLiteral("FasciaDiPrezzo"), QStringLiteral("3")},
                                                        {QStringLiteral("idTabIVA"), 10}});
    // The link is inserted in the sales case too, under the customer's id. The sale must still
    // come out at 130 and not 80, so the linked cost counts for the supplier order alone.
    datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("VITE")},
                                                                    {QStringLiteral("IdClifor"), parte},
                                                                    {QStringLiteral("PrezzoNetto"), 80}});
    Contesto& ctx = amb->contesto;
    DocumentoRighe d;
    d.tipo = fornitore ? ::TipoDocumento::OrdineFornitore : ::TipoDocumento::Ddt;
    d.idCliFor = qint32(parte);
    // One row is already present so that the test can tell appending from replacing: the new row
    // must be the last of two, and a failed look-up must leave the list at one.
    VociDocumento temporanea{Riga(QStringLiteral("letta prima"))};
    Esiti avvisi;
    const bool aggiunta = AggiungiRigaDaBarcode(ctx, d, LeggiParte(ctx.Db(), d.idCliFor), barcode, *decimale::DaTesto(u"2,5"),
                                                temporanea, avvisi);
    QCOMPARE(aggiunta, !prezzo.isEmpty());
    // An empty expected price marks the case with no article. The test stops here because
    // temporanea.last() would be the earlier row and the checks below do not apply to it.
    if (prezzo.isEmpty()) {
        QCOMPARE(temporanea.size(), 1);
        QCOMPARE(avvisi.Messaggi(), QStringList{QStringLiteral("Articolo 9999 non registrato")});
        return;
    }
    QVERIFY(avvisi.Messaggi().isEmpty());
    QCOMPARE(temporanea.size(), 2);
    const RigaDocumento& r = temporanea.last();
    QCOMPARE(r.Codice, QStringLiteral("VITE"));
    QCOMPARE(r.Descrizione, QStringLiteral("Vite"));
    QCOMPARE(r.UM, QStringLiteral("NR"));
    QCOMPARE(modRigheDocumento::TestoNumero(r.Quantita), QStringLiteral("2,5"));
    QCOMPARE(modRigheDocumento::TestoNumero(r.Prezzo), prezzo);
    QCOMPARE(decimale::ToDouble(r.Sconto), 0.0);
    QTEST(r.IdTabIVA.value_or(0), "iva");
}

void TestGrigliaRighe::totaleRapido_data()
{
    QTest::addColumn<VociDocumento>("voci");
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<QString>("testo");
    // The VAT is taken out of a gross price: 122 / 1.22 = 100 taxable and 22 of VAT. The empty
    // quantity counts as one.
    QTest::newRow("prezzo ivato 122 al 22%") << VociDocumento{Riga(QStringLiteral("a"), QString(), QStringLiteral("122"), 22)} << true
                                             << "Totale imponibile = 100,00\r\nTotale I.V.A. = 22,00\r\nTotale complessivo = 122,00";
    // Taxable is 3 × 10.05 + 1 × 0.05 = 30.20. VAT is 30.15 × 0.22 + 0.05 × 0.10 = 6.633 + 0.005 =
    // 6.638, shown as 6,64, and the total 36.838 is shown as 36,84. Rounding happens when the text
    // is made.
    QTest::newRow("netti, senza arrotondare per codice")
        << VociDocumento{Riga(QStringLiteral("a"), QStringLiteral("3"), QStringLiteral("10,05"), 22),
                         Riga(QStringLiteral("b"), QString(), QStringLiteral("0,05"), 10), Riga(QStringLiteral("nota"))}
        << false << "Totale imponibile = 30,20\r\nTotale I.V.A. = 6,64\r\nTotale complessivo = 36,84";
}

void TestGrigliaRighe::totaleRapido()
{
    QFETCH(VociDocumento, voci);
    QFETCH(bool, ivati);
    QTEST(TestoTotaleRapido(CalcolaTotaleRapido(voci, ivati, Aliquota)), "testo");
}

// The expected value is a row number counted from one, so that 0 can mean that no row is wrong.
// The table relies on the test firm having VAT code 22 and not having 99.
void TestGrigliaRighe::ivaNonValida_data()
{
    QTest::addColumn<VociDocumento>("voci");
    QTest::addColumn<int>("riga");
    QTest::newRow("tutte valide") << VociDocumento{Riga(QStringLiteral("a"), {}, QStringLiteral("1"), 22), Riga(QStringLiteral("nota"))}
                                  << 0;
    // A row with a price must have a VAT code: a missing one is as invalid as an unknown one. The
    // text row in the case above has no price and may go without.
    QTest::newRow("prezzata senza iva") << VociDocumento{Riga(QStringLiteral("a"), {}, QStringLiteral("1"), 22),
                                                         Riga(QStringLiteral("b"), {}, QStringLiteral("2"))}
                                        << 2;
    QTest::newRow("codice sconosciuto") << VociDocumento{Riga(QStringLiteral("a"), {}, QStringLiteral("1"), 99)} << 1;
    // Code 99 is unknown, yet the row passes because it has a quantity but no price, so there is
    // no amount to tax.
    QTest::newRow("senza prezzo non conta") << VociDocumento{Riga(QStringLiteral("a"), QStringLiteral("2"), {}, 99)} << 0;
}

void TestGrigliaRighe::ivaNonValida()
{
    QFETCH(VociDocumento, voci);
    QFETCH(int, riga);
    // Records the codes the function asks about while the answers come from the real table.
    // removeDuplicates returns how many entries it dropped, so 0 below means that no code was
    // asked for twice.
    QStringList chiesti;
    const int trovata = RigaConIvaNonValida(voci, [&](qint32 codice) {
        chiesti << QString::number(codice);
        return EsisteCodiceIva(amb->contesto.Db(), codice);
    });
    QCOMPARE(trovata, riga);
    QCOMPARE(chiesti.removeDuplicates(), 0);  // each code asked once
    QCOMPARE(MessaggioIvaNonValida(2), QStringLiteral("La riga 2 contiene un codice I.V.A. non valido"));
}

// The first half checks the warning for one row, the second the switches that decide whether a
// document type is checked at all.
void TestGrigliaRighe::sottoScorta()
{
    Contesto& ctx = amb->contesto;
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Giacenza"), 10}, {QStringLiteral("ScortaMinima"), 5}});
    VociDocumento voci{Riga(QStringLiteral("a"), QStringLiteral("3"), {}, {}, QStringLiteral("A1")),
                       Riga(QStringLiteral("nota"))};
    QVERIFY(!AvvisoSottoScorta(ctx.Db(), voci, 0));  // 10 - 3 = 7
    // Quantities of the same article are summed over the whole document. Neither 3 nor 4 alone
    // takes the stock of 10 under the minimum of 5, but together they leave 3.
    voci.append(Riga(QStringLiteral("a"), QStringLiteral("4"), {}, {}, QStringLiteral("A1")));
    const auto avviso = AvvisoSottoScorta(ctx.Db(), voci, 2);  // 10 - 7 = 3 < 5
    QVERIFY(avviso);
    QCOMPARE(*avviso, QStringLiteral("Attenzione: con la quantità digitata la giacenza dell'articolo con codice A1 andrà sotto "
                                     "scorta minima"));
    QVERIFY(!AvvisoSottoScorta(ctx.Db(), voci, 1));  // no code

    // AvvertireSottoScorta is the master switch, and below it the document type must be one that
    // unloads stock. An invoice does so with criterion 2 but not with 1, and a quotation does not.
    ctx.Opzioni.AvvertireSottoScorta = true;
    ctx.Opzioni.CriterioScaricoFattura = 1;
    QVERIFY(!ControlloSottoScorta(ctx, TipoDocumento::Fattura));
    ctx.Opzioni.CriterioScaricoFattura = 2;
    QVERIFY(ControlloSottoScorta(ctx, TipoDocumento::Fattura));
    QVERIFY(ControlloSottoScorta(ctx, TipoDocumento::FatturaAcc));
    QVERIFY(!ControlloSottoScorta(ctx, TipoDocumento::Preventivo));
    ctx.Opzioni.Bolle.ScaricareMagazzino = false;
    QVERIFY(!ControlloSottoScorta(ctx, TipoDocumento::Ddt));
    // FatturaAcc was accepted a few lines above with the same criterion, so the refusal here can
    // come only from the master switch.
    ctx.Opzioni.AvvertireSottoScorta = false;
    QVERIFY(!ControlloSottoScorta(ctx, TipoDocumento::FatturaAcc));
}

void TestGrigliaRighe::ultimoPrezzo()
{
    Contesto& ctx = amb->contesto;
    const qint32 cliente = qint32(datiprova::CliFor(QStringLiteral("ROSSI")));
    const qint32 altro = qint32(datiprova::CliFor(QStringLiteral("BIANCHI")));
    // The apostrophe is deliberate: both look-ups have to match a code that contains the quote
    // character of SQL strings.
    const QString codice = QStringLiteral("O'NEIL");
    const auto fattura = [&](qint32 cli, const char* data, double prezzo, double sconto) {
        // Static, so that successive calls give invoices of the same year different numbers. The
        // header is inserted first because its id links the invoice line to it.
        static int numero = 0;
        const qint64 id = datiprova::Inserisci(QStringLiteral("TestataFatture"), {{QStringLiteral("Numero"), ++numero},
                                                                                  {QStringLiteral("Anno"), 2026},
                                                                                  {QStringLiteral("Data"), QString::fromLatin1(data)},
                                                                                  {QStringLiteral("IdClifor"), cli}});
        datiprova::Inserisci(QStringLiteral("RigheFatture"), {{QStringLiteral("idDocumento"), id},
                                                              {QStringLiteral("NumeroRiga"), 1},
                                                              {QStringLiteral("Codice"), codice},
                                                              {QStringLiteral("Prezzo"), prezzo},
                                                              {QStringLiteral("sconto"), sconto}});
    };
    // With no earlier invoice the price is 0, so callers get zero and not an error for a customer
    // who never bought the article.
    QCOMPARE(UltimoPrezzoFatture(ctx.Db(), cliente, codice).prezzo, 0.0);
    fattura(cliente, "2026-01-10", 8.5, 10);
    fattura(cliente, "2026-03-01", 9.25, 5);
    fattura(altro, "2026-06-01", 99, 0);
    // The 99 of June is newer but belongs to the other customer, so the March invoice wins. Price
    // and discount must come from that same line: 9.25 with 5, not with the 10 of January.
    const UltimoPrezzo u = UltimoPrezzoFatture(ctx.Db(), cliente, codice);
    QCOMPARE(u.prezzo, 9.25);
    QCOMPARE(u.sconto, 5.0);

    // The movements are told apart by the CaricoScarico letter of their cause, here S on 90 and C
    // on 91, and not by the cause number.
    datiprova::Inserisci(QStringLiteral("CausMovMag"), {{QStringLiteral("idCausale"), 90}, {QStringLiteral("CaricoScarico"), "S"}});
    datiprova::Inserisci(QStringLiteral("CausMovMag"), {{QStringLiteral("idCausale"), 91}, {QStringLiteral("CaricoScarico"), "C"}});
    const auto movimento = [&](int causale, const char* data, double prezzo) {
        datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), codice},
                                                                   {QStringLiteral("idCausale"), causale},
                                                                   {QStringLiteral("DataMovimento"), QString::fromLatin1(data)},
                                                                   {QStringLiteral("IdClifor"), cliente},
                                                                   {QStringLiteral("PrezzoNetto"), prezzo}});
    };
    movimento(90, "2026-02-01", 7);
    movimento(91, "2026-05-01", 3);  // a load does not count
    QCOMPARE(UltimoPrezzoMovimenti(ctx.Db(), cliente, codice), 7.0);
    QCOMPARE(UltimoPrezzoMovimenti(ctx.Db(), altro, codice), 0.0);

    RigaDocumento r = Riga(QStringLiteral("x"));
    r.ScontoTxt = QStringLiteral("10+5");
    // The last argument says whether the discount is taken over too. With false the typed discount
    // text "10+5" must survive.
    ApplicaUltimoPrezzo(r, {7, 0}, false);
    QCOMPARE(r.ScontoTxt, QStringLiteral("10+5"));
    ApplicaUltimoPrezzo(r, u, true);
    QCOMPARE(modRigheDocumento::TestoNumero(r.Prezzo), QStringLiteral("9,25"));
    QCOMPARE(modRigheDocumento::TestoNumero(r.Sconto), QStringLiteral("5"));
    // Once the numeric discount is 5 the old text "10+5" has to go, or the row would hold two
    // discounts that disagree.
    QVERIFY(r.ScontoTxt.isEmpty());
}

void TestGrigliaRighe::rigaPercentuale()
{
    VociDocumento voci{Riga(QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("50"), 22),
                       Riga(QStringLiteral("b"), {}, QStringLiteral("100,5"), 22), Riga(QString())};
    // With no text lines there is nothing to write the amount on, so the call returns false and
    // leaves the rows as they were.
    QVERIFY(!AggiungiRigaPercentuale(voci, {}, 4, 22));
    QCOMPARE(voci.size(), 3);
    // The base is 2 × 50 + 1 × 100.5 = 200.5, and 4% of it is 8.02. The amount and VAT code 10 go
    // on the first text line; the second carries text only.
    QVERIFY(AggiungiRigaPercentuale(voci, {QStringLiteral("Contributo 4%"), QStringLiteral("cassa")}, 4, 10));
    QCOMPARE(Descrizioni(voci), (QStringList{"a", "b", "", "Contributo 4%", "cassa"}));
    QCOMPARE(modRigheDocumento::TestoNumero(voci.at(3).Prezzo), QStringLiteral("8,02"));
    QCOMPARE(voci.at(3).IdTabIVA, std::optional<qint32>(10));
    QVERIFY(voci.at(4).Prezzo.cifre == 0 && !voci.at(4).IdTabIVA);

    // The last row is now "cassa", which holds text, so a blank row is put in between. Above, the
    // list already ended in a blank row and no second one was added.
    AggiungiRigheTesto(voci, {QStringLiteral("CONAI")});
    QCOMPARE(Descrizioni(voci).mid(5), (QStringList{"", "CONAI"}));
}

// The source document is in lire, but that must not affect the stored price: only the currency of
// the target document decides the conversion.
void TestGrigliaRighe::copiaDaDocumentoInLire()
{
    Contesto& ctx = amb->contesto;
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataFatture"), {{QStringLiteral("Numero"), 1},
                                                                              {QStringLiteral("Anno"), 2001},
                                                                              {QStringLiteral("Moneta"), QStringLiteral("L")}});
    // Prices are stored in the firm's currency: 1 euro.
    datiprova::Inserisci(QStringLiteral("RigheFatture"), {{QStringLiteral("idDocumento"), id},
                                                          {QStringLiteral("NumeroRiga"), 1},
                                                          {QStringLiteral("Codice"), QStringLiteral("A")},
                                                          {QStringLiteral("Descrizione"), QStringLiteral("copiata")},
                                                          {QStringLiteral("Prezzo"), 1.0}});
    VociDocumento voci{Riga(QStringLiteral("esistente")), Riga(QString())};
    // Returns the number of rows copied. The list already ends in a blank row, so the copy follows
    // it directly with no further separator.
    QCOMPARE(CopiaRigheDocumento(ctx, TipoDocumento::Fattura, qint32(id), Moneta::Euro, voci), 1);
    QCOMPARE(Descrizioni(voci), (QStringList{"esistente", "", "copiata"}));
    QCOMPARE(modRigheDocumento::TestoNumero(voci.at(2).Prezzo), QStringLiteral("1"));
    // Copying into an empty list adds no blank row first, so the copied row is at index 0. Its
    // price is 1 × 1936.27.
    VociDocumento inLire;
    CopiaRigheDocumento(ctx, TipoDocumento::Fattura, qint32(id), Moneta::Lire, inLire);
    QCOMPARE(modRigheDocumento::TestoNumero(inLire.at(0).Prezzo), QStringLiteral("1936,27"));
}

void TestGrigliaRighe::intestazione_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("guida");
    QTest::newRow("preventivo") << TipoDocumento::Preventivo << false << "Righe preventivo" << "RighePreventivo.htm";
    QTest::newRow("generico") << TipoDocumento::DocGenerico << false << "Righe documento generico - (LAVORI)"
                              << "RigheDocumentoGenerico.htm";
    QTest::newRow("ordine cliente ivato") << TipoDocumento::OrdineCliente << true
                                          << "Righe ordine cliente - PREZZI UNITARI I.V.A. COMPRESA" << "RigheOrdCli.htm";
    // The configured name "BOLLA" appears in lower case in the title, while the help page keeps
    // its fixed name: renaming the document does not change the guide it opens.
    QTest::newRow("ddt rinominato") << TipoDocumento::Ddt << false << "Righe bolla" << "RigheDdt.htm";
    QTest::newRow("fattura") << TipoDocumento::Fattura << false << "Righe fattura" << "RigheFatture.htm";
    QTest::newRow("ordine fornitore") << TipoDocumento::OrdineFornitore << false << "Righe ordine fornitore"
                                      << "RigheOrdineFornitore.htm";
    QTest::newRow("accompagnatoria") << TipoDocumento::FatturaAcc << false << "Righe fattura accompagnatoria" << "RigheFattAcc.htm";
}

void TestGrigliaRighe::intestazione()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(bool, ivati);
    // Both texts are set for every data row, so the table also shows that they do not leak into
    // the titles of the other document types.
    amb->contesto.Opzioni.DocumentoGenerico1.TestoPersonalizzatoScritta = QStringLiteral("LAVORI");
    amb->contesto.Impostazioni.NomeSostitutivoDDTSingolare = QStringLiteral("BOLLA");
    const Intestazione i = IntestazioneRighe(amb->contesto, tipo, ivati);
    QTEST(i.titolo, "titolo");
    QTEST(i.guida, "guida");
}

void TestGrigliaRighe::margine()
{
    Contesto& ctx = amb->contesto;
    // The cost comes from the article record, not from the row. Counting the unknown code ZZ at
    // zero cost would add 5 × 9 = 45 and give 135 instead of 90.
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("PrezzoNetto"), 60}});
    // 2 × (100 − 60) + 1 × (70 − 60); the row of no article and the text row count nothing.
    const VociDocumento voci{Riga(QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("100"), 22, QStringLiteral("A1")),
                             Riga(QStringLiteral("b"), QString(), QStringLiteral("70"), 22, QStringLiteral("A1")),
                             Riga(QStringLiteral("c"), QStringLiteral("5"), QStringLiteral("9"), 22, QStringLiteral("ZZ")),
                             Riga(QStringLiteral("nota"))};
    QCOMPARE(MargineRighe(ctx.Db(), voci), 90.0);
    QVERIFY(EsisteArticolo(ctx.Db(), QStringLiteral("A1")));
    QVERIFY(!EsisteArticolo(ctx.Db(), QStringLiteral("ZZ")));
}

void TestGrigliaRighe::codificaCifre()
{
    // Digits become letters, with 1 to 5 turning into A to E and 0 into Z, while separators, the
    // space and existing letters stay as they are. The length and layout of a price are therefore
    // kept.
    const QString codificato = CodificaCifre(QStringLiteral("1.234,50 NR"));
    QCOMPARE(codificato, QStringLiteral("A.BCD,EZ NR"));
    // One letter per digit, the same digit always the same letter, no two digits alike.
    const QString tutte = CodificaCifre(QStringLiteral("0123456789"));
    // A set drops repeats, so ten distinct characters mean that two different digits cannot share
    // a letter and the coded price can be read back without ambiguity.
    QCOMPARE(QSet<QChar>(tutte.cbegin(), tutte.cend()).size(), 10);
    for (const QChar c : tutte)
        QVERIFY(c.isLetter());
}

// Builds a main with a core application and no GUI, so the tests run without a display. The moc
// include must follow because a Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestGrigliaRighe)
#include "tst_modGrigliaRighe.moc"
