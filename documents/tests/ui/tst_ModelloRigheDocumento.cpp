/*
 * Tests the table model over the rows of a document: what it shows, stores, refuses and signals
 * when cells are edited. Each test builds a list of rows, hands it to a model, acts through the Qt
 * model interface (flags, setData, removeRows) or the key filter, then checks both the displayed
 * text and the list itself. The model writes straight into the caller's list, so the list has to
 * outlive the model. An editable model has one extra line after the last row, and a value accepted
 * there creates a new row. The test environment supplies the database, options and captured
 * messages, and is rebuilt around each run so that no setting leaks into the next.
 */
#include <QtTest>

#include <QSignalSpy>
#include <memory>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/modErroriCondivisione.h"
#include "core/modOpzioni.h"
#include "documents/modGrigliaRighe.h"
#include "documents/tests/RigheProva.h"
#include "documents/ui/ModelloRigheDocumento.h"

using modRigheDocumento::NumeroRiga;
using modRigheDocumento::TestoNumero;
using M = ModelloRigheDocumento;
using righeprova::Descrizioni;
using righeprova::Riga;

namespace {

// Parameters for an editable grid. The document kind follows the price mode: total prices go with
// an invoice, unit prices with a quote. Tests that want a read-only model leave the parameters out
// altogether.
ParametriGrigliaRighe InModifica(bool prezziTotali = false, qint32 cliente = 0, bool ivati = false, Moneta moneta = Moneta::Euro)
{
    ParametriGrigliaRighe p;
    p.soloLettura = false;
    p.prezziTotali = prezziTotali;
    p.idCliFor = cliente;
    p.prezziIvati = ivati;
    p.moneta = moneta;
    p.tipo = prezziTotali ? TipoDocumento::Fattura : TipoDocumento::Preventivo;
    return p;
}

// Display text, not the stored value. The expected strings therefore carry the formatting too:
// decimal comma, thousands point and, for several numeric columns, a trailing space.
QString Cella(const M& m, int riga, int colonna) { return m.index(riga, colonna).data().toString(); }

}  // namespace

// Qt Test calls the private slots by name: init and cleanup run around each data row, and a slot
// ending in _data feeds the test of the same name. Renaming one of a pair without the other breaks
// the link.
class TestModelloRigheDocumento : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup() { amb.reset(); }

    void scrittura_data();
    void scrittura();
    void rifiuti_data();
    void rifiuti();
    void articolo_data();
    void articolo();
    void famigliaPoiCodice_data();
    void famigliaPoiCodice();
    void righeNote();
    void lireInDittaEuro();
    void soloLettura();
    void inserisciEliminaAgliEstremi();
    void filtri();
    void rigaNuovaEIvaUnica();

private:
    // Owns the context that the models are built on. The models are locals of the tests, so they
    // are gone before cleanup destroys this.
    std::unique_ptr<AmbienteTest> amb;
};

void TestModelloRigheDocumento::init()
{
    // A fresh firm for each data row: tests change options, settings and tables freely and never
    // restore them.
    amb = righeprova::Ditta();
    QVERIFY(amb);
    amb->contesto.Opzioni.CriterioRicercaMagazzino = 1;
}

// The last column, "memorizzato", is read according to the edited column: number|text for a
// discount, the code or "none" for VAT, the quantity, or the unit price for both price and amount.
void TestModelloRigheDocumento::scrittura_data()
{
    QTest::addColumn<bool>("totali");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("memorizzato");
    // Every row starts as a quantity of 1 at 100.
    QTest::newRow("sconto composto come digitato") << false << "1" << int(M::ColSconto) << "10+5" << "10+5 " << "85,50 " << "14,5|10+5";
    // A single discount is kept as a number only and its text stays empty. A compound one keeps
    // both: 10+5 takes 100 to 90 and then to 85,50, so the number is 14,5 and the text 10+5.
    QTest::newRow("sconto semplice") << false << "1" << int(M::ColSconto) << "12,5" << "12,5 " << "87,50 " << "12,5|";
    QTest::newRow("sconto vuoto") << false << "1" << int(M::ColSconto) << "" << "" << "100,00 " << "0|";
    // Typing 0 clears the VAT code: the stored value becomes empty, not a code 0, and the cell
    // shows nothing.
    QTest::newRow("iva 0 senza codice") << false << "1" << int(M::ColIVA) << "0" << "" << "100,00 " << "none";
    QTest::newRow("iva registrata") << false << "1" << int(M::ColIVA) << "22" << "22 " << "100,00 " << "22";
    // An empty quantity is stored as 0, yet the amount is worked out as if it were 1: 1 x 100 =
    // 100,00.
    QTest::newRow("quantita vuota conta una volta") << false << "1" << int(M::ColQuantita) << "" << "" << "100,00 " << "0";
    QTest::newRow("quantita") << false << "1" << int(M::ColQuantita) << "3" << "3 " << "300,00 " << "3";
    QTest::newRow("prezzo") << false << "1" << int(M::ColPrezzo) << "1.234,5" << "1.234,50" << "1.234,50 " << "1234,5";
    // The typed amount is divided by the quantity to get the unit price: 100 / 4 = 25. With a
    // quantity of 0 there is no division and the whole 100 becomes the unit price.
    QTest::newRow("prezzi totali, quantita 0") << true << "0" << int(M::ColImporto) << "100" << "100,00 " << "100,00 " << "100";
    QTest::newRow("prezzi totali, quantita 4") << true << "4" << int(M::ColImporto) << "100" << "100,00 " << "100,00 " << "25";
}

void TestModelloRigheDocumento::scrittura()
{
    QFETCH(bool, totali);
    QFETCH(QString, quantita);
    QFETCH(int, colonna);
    QFETCH(QString, testo);
    VociDocumento voci{Riga(QStringLiteral("x"), quantita, QStringLiteral("100"))};
    M m(amb->contesto, voci, InModifica(totali));
    // One edit must announce itself exactly once, even when it changes other cells as well, such
    // as the amount after a discount.
    QSignalSpy modificato(&m, &M::Modificato);
    QVERIFY(m.flags(m.index(0, colonna)) & Qt::ItemIsEditable);
    QVERIFY(m.setData(m.index(0, colonna), testo));
    QCOMPARE(modificato.count(), 1);
    QTEST(Cella(m, 0, colonna), "mostrato");
    QTEST(Cella(m, 0, M::ColImporto), "importo");
    // Read from the caller's list rather than through the model, to prove that the edit reached
    // the data and not just the display.
    const RigaDocumento& r = voci.at(0);
    QString memorizzato;
    switch (colonna) {
    case M::ColSconto: memorizzato = TestoNumero(r.Sconto) + QLatin1Char('|') + r.ScontoTxt; break;
    case M::ColIVA: memorizzato = r.IdTabIVA ? QString::number(*r.IdTabIVA) : QStringLiteral("none"); break;
    case M::ColQuantita: memorizzato = TestoNumero(r.Quantita); break;
    // Reached for the price and the amount columns. An amount is not stored as such: what is kept
    // is the unit price derived from it.
    default: memorizzato = TestoNumero(r.Prezzo); break;
    }
    QTEST(memorizzato, "memorizzato");
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // In total-price mode the unit price is derived, never typed.
    QCOMPARE(bool(m.flags(m.index(0, M::ColPrezzo)) & Qt::ItemIsEditable), !totali);
    QCOMPARE(bool(m.flags(m.index(0, M::ColImporto)) & Qt::ItemIsEditable), totali);
}

void TestModelloRigheDocumento::rifiuti_data()
{
    QTest::addColumn<int>("ricerca");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("messaggi");
    const int codice = int(RicercaArticoli::Codice);
    QTest::newRow("quantita negativa") << codice << int(M::ColQuantita) << "-2" << QStringList{"Quantità negativa"};
    // The second step of a compound discount may not exceed the first: 10+20 is refused here,
    // while 10+5 is accepted in the writing test.
    QTest::newRow("sconto crescente") << codice << int(M::ColSconto) << "10+20" << QStringList{"Sconto non corretto"};
    QTest::newRow("sconto 100") << codice << int(M::ColSconto) << "100" << QStringList{"Sconto non corretto"};
    QTest::newRow("iva non registrata") << codice << int(M::ColIVA) << "99" << QStringList{"Codice IVA non registrato"};
    QTest::newRow("prezzo incollato non numerico") << codice << int(M::ColPrezzo) << "12,a" << QStringList{"Prezzo non corretto"};
    QTest::newRow("quantita incollata non numerica") << codice << int(M::ColQuantita) << "tre" << QStringList{"Quantità non corretta"};
    QTest::newRow("prezzo 10^15") << codice << int(M::ColPrezzo) << "1000000000000000" << QStringList{"Importo troppo grande"};
    // The limit is reached before 10^15: a price of fifteen nines is already refused, with the
    // same message.
    QTest::newRow("prezzo di 15 cifre") << codice << int(M::ColPrezzo) << "999999999999999" << QStringList{"Importo troppo grande"};
    QTest::newRow("articolo non registrato") << codice << int(M::ColCodice) << "NESSUNO" << QStringList{"Articolo non registrato"};
    // A failed barcode search gives two messages, and the comparison is on the whole list, so
    // their order counts as well.
    QTest::newRow("codice a barre non registrato")
        << int(RicercaArticoli::Barcode) << int(M::ColCodice) << "8001234"
        << QStringList{"Articolo 8001234 non registrato", "Codice a barre non registrato"};
}

void TestModelloRigheDocumento::rifiuti()
{
    QFETCH(int, ricerca);
    QFETCH(int, colonna);
    QFETCH(QString, testo);
    VociDocumento voci{Riga(QStringLiteral("x"), QStringLiteral("2"), QStringLiteral("10"))};
    // A copy of the rows taken before the model can touch them. Comparing whole lists afterwards
    // shows that a refused value left no partial change in any field.
    const VociDocumento prima = voci;
    M m(amb->contesto, voci, InModifica());
    m.ImpostaRicerca(RicercaArticoli(ricerca));
    QVERIFY(!m.setData(m.index(0, colonna), testo));
    QTEST(amb->messaggi.Testi(), "messaggi");
    QCOMPARE(voci, prima);
    // Nor on the new-row line: no row is added by a refused value.
    amb->messaggi.Pulisci();
    // With one row in the list, index 1 is the new-row line. A refusal there must happen before
    // the row is created, or an empty row would be left behind.
    QVERIFY(!m.setData(m.index(1, colonna), testo));
    QCOMPARE(voci.size(), 1);
}

void TestModelloRigheDocumento::articolo_data()
{
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<bool>("nonCercare");
    QTest::addColumn<double>("costo");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("memorizzato");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("descrizione");
    // Band 2 of the client: cost marked up 20%; the client's VAT 10 before the article's 22.
    QTest::newRow("prezzo della fascia e iva del cliente") << false << false << 100.0 << "120,00" << "120" << "10 " << "Vite zincata";
    QTest::newRow("prezzo ivato") << true << false << 100.0 << "132,00" << "132" << "10 " << "Vite zincata";
    // 7,61 + 20 % = 9,132, with VAT 10,0452: the row keeps the price it shows.
    QTest::newRow("prezzo a più decimali") << false << false << 7.61 << "9,13" << "9,13" << "10 " << "Vite zincata";
    QTest::newRow("prezzo ivato a più decimali") << true << false << 7.61 << "10,05" << "10,05" << "10 " << "Vite zincata";
    // With the lookup switched off the code is still accepted and put in upper case, and the row
    // is created, but nothing is filled in from the article: no price, VAT, description or move to
    // another cell.
    QTest::newRow("codice non cercato") << false << true << 100.0 << "" << "0" << "" << "";
}

void TestModelloRigheDocumento::articolo()
{
    QFETCH(bool, ivati);
    QFETCH(bool, nonCercare);
    QFETCH(double, costo);
    // The two markups differ on purpose: on a cost of 100 the first would give 110 and the second
    // gives 120, so picking the wrong band shows up in the price. The VAT codes 22 and 10 tell
    // article and client apart in the same way.
    datiprova::Articolo(QStringLiteral("VITE"), {{QStringLiteral("Descrizione"), QStringLiteral("Vite zincata")},
                                                 {QStringLiteral("UM"), QStringLiteral("NR")},
                                                 {QStringLiteral("PrezzoNetto"), costo},
                                                 {QStringLiteral("idTabIVA"), 22},
                                                 {QStringLiteral("Ricar1"), 10},
                                                 {QStringLiteral("Ricar2"), 20}});
    const qint64 cliente = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                                             {{QStringLiteral("FasciaDiPrezzo"), QStringLiteral("2")}, {QStringLiteral("idTabIVA"), 10}});
    amb->contesto.Impostazioni.NonCercareCodiceInRigheDocumenti = nonCercare;
    VociDocumento voci;
    M m(amb->contesto, voci, InModifica(false, qint32(cliente), ivati));
    // After a successful lookup the model asks for the cursor to move. The second argument of the
    // signal is the target column, here the quantity.
    QSignalSpy vai(&m, &M::VaiA);
    // Typed on the new-row line, in lower case.
    QVERIFY(m.setData(m.index(0, M::ColCodice), QStringLiteral("vite")));
    QCOMPARE(voci.size(), 1);
    QCOMPARE(Cella(m, 0, M::ColCodice), QStringLiteral("VITE"));
    QTEST(Cella(m, 0, M::ColPrezzo), "prezzo");
    QTEST(TestoNumero(voci.first().Prezzo), "memorizzato");
    QTEST(Cella(m, 0, M::ColIVA), "iva");
    QTEST(Cella(m, 0, M::ColDescrizione), "descrizione");
    QCOMPARE(vai.count(), nonCercare ? 0 : 1);
    if (!nonCercare) {
        QCOMPARE(vai.first().at(1).toInt(), int(M::ColQuantita));
        QCOMPARE(Cella(m, 0, M::ColUM), QStringLiteral("NR"));
    }
}

void TestModelloRigheDocumento::famigliaPoiCodice_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("codice");  // the article taken, empty: none
    QTest::addColumn<QStringList>("messaggi");
    QTest::newRow("famiglia") << "fer" << "BULL" << QStringList();
    // No family begins so: the code is an article's.
    QTest::newRow("codice di un articolo") << "vite" << "VITE" << QStringList();
    // An empty expected code stands for a refusal: setData returns false, no row is added and the
    // message is given.
    QTest::newRow("ne famiglia ne codice") << "zz" << "" << QStringList{"Famiglia non trovata"};
}

// The search by family, the default for short codes, looks the code up as an article's before
// refusing.
void TestModelloRigheDocumento::famigliaPoiCodice()
{
    QFETCH(QString, testo);
    QFETCH(QString, codice);
    // The family VIT is shorter than the typed "vite" on purpose. A family matches when its name
    // begins with what was typed, not the other way round, so "vite" finds no family and falls
    // through to the article code, while "fer" matches FERRO.
    datiprova::Articolo(QStringLiteral("VITE"), {{QStringLiteral("Descrizione"), QStringLiteral("Vite")},
                                                 {QStringLiteral("Famiglia"), QStringLiteral("VIT")},
                                                 {QStringLiteral("idTabIVA"), 22}});
    datiprova::Articolo(QStringLiteral("BULL"), {{QStringLiteral("Descrizione"), QStringLiteral("Bullone")},
                                                 {QStringLiteral("Famiglia"), QStringLiteral("FERRO")},
                                                 {QStringLiteral("idTabIVA"), 22}});
    VociDocumento voci;
    M m(amb->contesto, voci, InModifica());
    m.ImpostaRicerca(RicercaArticoli::Famiglia);
    QCOMPARE(m.setData(m.index(0, M::ColCodice), testo), !codice.isEmpty());
    QTEST(amb->messaggi.Testi(), "messaggi");
    QCOMPARE(voci.size(), codice.isEmpty() ? 0 : 1);
    if (!codice.isEmpty())
        QCOMPARE(Cella(m, 0, M::ColCodice), codice);
}

void TestModelloRigheDocumento::righeNote()
{
    datiprova::Articolo(QStringLiteral("KIT"), {{QStringLiteral("Descrizione"), QStringLiteral("Kit")},
                                                {QStringLiteral("PrezzoNetto"), 50},
                                                {QStringLiteral("idTabIVA"), 22},
                                                {QStringLiteral("Note"), QStringLiteral("KIT COMPLETO\r\ncon manuale\r\ne garanzia")},
                                                {QStringLiteral("Note2Descr"), 1}});
    // The middle row is empty and takes the code, with a row on either side to show that the
    // note's extra lines go between them and overwrite neither.
    VociDocumento voci{Riga(QStringLiteral("prima")), Riga(QString()), Riga(QStringLiteral("segue"))};
    M m(amb->contesto, voci, InModifica());
    QSignalSpy inserite(&m, &M::rowsInserted);
    QVERIFY(m.setData(m.index(1, M::ColCodice), QStringLiteral("KIT")));
    // The note has three lines. The first replaces the description "Kit" in the row that took the
    // code, and the other two become new rows below it: 3 + 2 = 5 rows, plus the new-row line
    // makes 6.
    QCOMPARE(Descrizioni(voci), (QStringList{"prima", "KIT COMPLETO", "con manuale", "e garanzia", "segue"}));
    QCOMPARE(m.rowCount(), 6);
    // Both extra rows arrive as a single insertion, so attached views are notified once.
    QCOMPARE(inserite.count(), 1);
    QCOMPARE(Cella(m, 1, M::ColCodice), QStringLiteral("KIT"));
    QCOMPARE(Cella(m, 2, M::ColCodice), QString());
}

// Takes a price through the whole round trip: stored in euro, read and edited in lire, then
// written back. An edit that does not alter the price must leave the stored euro value as it was.
void TestModelloRigheDocumento::lireInDittaEuro()
{
    Contesto& ctx = amb->contesto;
    const qint32 id = qint32(datiprova::Inserisci(QStringLiteral("TestataPreventivi"), {{QStringLiteral("Numero"), 1},
                                                                                       {QStringLiteral("Anno"), 2001},
                                                                                       {QStringLiteral("Moneta"), QStringLiteral("L")}}));
    // Writes the rows back in the same currency, "L", with which they are read below. The two have
    // to agree, or the price would be converted in one direction only.
    const auto scrivi = [&](const VociDocumento& voci) {
        modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) {
            modRigheDocumento::ScriviVoci(s, ctx, QStringLiteral("RighePreventivi"), id, voci, QStringLiteral("L"));
        });
    };
    datiprova::Inserisci(QStringLiteral("RighePreventivi"), {{QStringLiteral("idDocumento"), id},
                                                             {QStringLiteral("NumeroRiga"), 1},
                                                             {QStringLiteral("Descrizione"), QStringLiteral("vecchia")},
                                                             {QStringLiteral("quantita"), 2},
                                                             {QStringLiteral("Prezzo"), 1.23}});
    VociDocumento voci = modRigheDocumento::LeggiVoci(ctx, ctx.Db(), QStringLiteral("RighePreventivi"), id, QStringLiteral("L"), QString());
    M m(ctx, voci, InModifica(false, 0, false, Moneta::Lire));
    // At 1936,27 lire to the euro, 1,23 becomes 2381,6121, shown with two decimals. The amount is
    // 2 x 2381,6121 = 4763,2242, shown without decimals.
    QCOMPARE(Cella(m, 0, M::ColPrezzo), QStringLiteral("2.381,61"));
    QCOMPARE(Cella(m, 0, M::ColImporto), QStringLiteral("4.763 "));
    // The price is edited with all its decimals.
    QCOMPARE(m.index(0, M::ColPrezzo).data(Qt::EditRole).toString(), QStringLiteral("2381,6121"));
    QVERIFY(m.setData(m.index(0, M::ColDescrizione), QStringLiteral("nuova")));
    // Does what an editor does when opened and closed without typing: the edit text goes straight
    // back in. Had it been the displayed 2381,61, the division would give about 1,2299989 instead
    // of 1,23.
    QVERIFY(m.setData(m.index(0, M::ColPrezzo), m.index(0, M::ColPrezzo).data(Qt::EditRole)));
    scrivi(voci);
    const QList<QVariantList> r = ctx.Db().Righe(QStringLiteral("SELECT Descrizione, Prezzo FROM RighePreventivi WHERE idDocumento = ?"), {id});
    // Saving replaces the old row of the document, so there is still one and not an old and a new.
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().at(0).toString(), QStringLiteral("nuova"));
    QCOMPARE(r.first().at(1).toDouble(), 1.23);
}

void TestModelloRigheDocumento::soloLettura()
{
    VociDocumento voci{Riga(QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("5")), Riga(QStringLiteral("b"))};
    // Without parameters the model is read-only and has no new-row line, so rowCount equals the
    // number of rows.
    M m(amb->contesto, voci);
    QVERIFY(m.SoloLettura());
    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(m.columnCount(), int(M::NumeroColonne));
    QCOMPARE(Cella(m, 0, M::ColImporto), QStringLiteral("10,00 "));
    for (int c = 0; c < M::NumeroColonne; ++c)
        QVERIFY(!(m.flags(m.index(0, c)) & Qt::ItemIsEditable));
    QVERIFY(!m.setData(m.index(0, M::ColDescrizione), QStringLiteral("x")));
    QCOMPARE(voci.at(0).Descrizione, QStringLiteral("a"));
    // The header window's currency switch shows the same rows in lire.
    m.ImpostaMoneta(Moneta::Lire);
    QCOMPARE(Cella(m, 0, M::ColImporto), QStringLiteral("10 "));
    // Rows read again after the editor changed them.
    voci.append(Riga(QStringLiteral("c")));
    m.Aggiorna();
    QCOMPARE(m.rowCount(), 3);
}

void TestModelloRigheDocumento::inserisciEliminaAgliEstremi()
{
    VociDocumento voci{Riga(QStringLiteral("a")), Riga(QStringLiteral("b"))};
    M m(amb->contesto, voci, InModifica());
    m.InserisciRiga(0);
    // NumeroRighe counts the real rows and leaves out the new-row line. After the first insertion
    // it is 3, which is the position just past the last row.
    m.InserisciRiga(m.NumeroRighe());  // the new-row line: after the last row
    QCOMPARE(Descrizioni(voci), (QStringList{"", "a", "b", ""}));
    QCOMPARE(m.rowCount(), 5);
    QVERIFY(!m.removeRows(4, 1));  // the new-row line is no row
    // The last row goes first, so the index of the other inserted row, 0, does not shift.
    QVERIFY(m.removeRows(3, 1));
    QVERIFY(m.removeRows(0, 1));
    QCOMPARE(Descrizioni(voci), (QStringList{"a", "b"}));
    QVERIFY(m.removeRows(0, 1));
    QVERIFY(m.removeRows(0, 1));
    QVERIFY(voci.isEmpty());
    // With the list empty, index 0 is the new-row line itself, which cannot be removed. It still
    // counts as the one remaining line.
    QVERIFY(!m.removeRows(0, 1));
    QCOMPARE(m.rowCount(), 1);
}

// FiltraTasto returns the character to insert, possibly changed, or 0 to swallow the key. It can
// also act on its own: it rewrites the cell text passed to it, emits a signal or writes into the
// row.
void TestModelloRigheDocumento::filtri()
{
    VociDocumento voci{Riga(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("5")), Riga(QString())};
    M m(amb->contesto, voci, InModifica());
    modTastiera::StatoCasella cella;
    QCOMPARE(m.FiltraTasto(0, M::ColCodice, u'a', cella), u'A');
    QCOMPARE(m.FiltraTasto(0, M::ColIVA, u'x', cella), char16_t(0));

    // A full description wraps its last word into the next (empty) row.
    m.ImpostaACapo(true);
    QSignalSpy continua(&m, &M::ContinuaDescrizione);
    // Exactly 40 characters, a full cell, with the cursor at the end. The word 40MM and the typed
    // X move on together as "40MMX", and the space before them is dropped. The key returns 0
    // because it has already been used in the carried word.
    cella.testo = QStringLiteral("VITI A TESTA ESAGONALE ZINCATE M8 X 40MM");
    cella.inizioSelezione = int(cella.testo.size());
    QCOMPARE(m.FiltraTasto(0, M::ColDescrizione, u'X', cella), char16_t(0));
    QCOMPARE(cella.testo, QStringLiteral("VITI A TESTA ESAGONALE ZINCATE M8 X"));
    QCOMPARE(continua.count(), 1);
    QCOMPARE(continua.first().at(1).toString(), QStringLiteral("40MMX"));
    // Without wrapping the full cell takes no more.
    m.ImpostaACapo(false);
    cella.testo = QString(40, QLatin1Char('W'));
    cella.inizioSelezione = 40;
    QCOMPARE(m.FiltraTasto(0, M::ColDescrizione, u'X', cella), char16_t(0));

    // The preferred VAT code of documents fills an empty VAT cell when a price is typed.
    amb->contesto.Opzioni.CodiceIVAPreferenzialeDocumenti = QStringLiteral("10");
    modTastiera::StatoCasella prezzo;
    QCOMPARE(m.FiltraTasto(0, M::ColPrezzo, u'7', prezzo), u'7');
    QCOMPARE(voci.at(0).IdTabIVA, std::optional<qint32>(10));

    // In total-price mode the price column takes no key.
    M totali(amb->contesto, voci, InModifica(true));
    modTastiera::StatoCasella vuota;
    QCOMPARE(totali.FiltraTasto(0, M::ColPrezzo, u'7', vuota), char16_t(0));
    QCOMPARE(totali.FiltraTasto(0, M::ColImporto, u'7', vuota), u'7');
}

void TestModelloRigheDocumento::rigaNuovaEIvaUnica()
{
    // An amount typed on the new-row line in total-price mode gives the unit price at once.
    VociDocumento voci;
    M totali(amb->contesto, voci, InModifica(true));
    // No quantity has been typed on this new row, so the whole 40 becomes the unit price.
    QVERIFY(totali.setData(totali.index(0, M::ColImporto), QStringLiteral("40")));
    QCOMPARE(voci.size(), 1);
    QCOMPARE(TestoNumero(voci.at(0).Prezzo), QStringLiteral("40"));

    // With one VAT code in the table a typed price takes it when the row has none.
    amb->contesto.CodiceIvaUnico = 22;
    VociDocumento altre;
    M m(amb->contesto, altre, InModifica());
    QVERIFY(m.setData(m.index(0, M::ColPrezzo), QStringLiteral("5")));
    QCOMPARE(altre.at(0).IdTabIVA, std::optional<qint32>(22));
    // The single VAT code only fills a gap: once 10 has been chosen, typing another price leaves
    // it alone.
    QVERIFY(m.setData(m.index(0, M::ColIVA), QStringLiteral("10")));
    QVERIFY(m.setData(m.index(0, M::ColPrezzo), QStringLiteral("6")));
    QCOMPARE(altre.at(0).IdTabIVA, std::optional<qint32>(10));
    // The first row now exists, so the new-row line has moved to index 1. A row with only a
    // description gets no VAT code, because it is the price that brings it in.
    QVERIFY(m.setData(m.index(1, M::ColDescrizione), QStringLiteral("testo")));
    QVERIFY(!altre.at(1).IdTabIVA);
}

// The test class is declared in a .cpp, so the moc output has to be included after it here;
// without that include the program would not link.
QTEST_MAIN(TestModelloRigheDocumento)
#include "tst_ModelloRigheDocumento.moc"
