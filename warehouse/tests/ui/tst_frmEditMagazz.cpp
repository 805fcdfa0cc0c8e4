/*
 * Drives the article window, and the window that duplicates an article, with keys and clicks, then
 * reads the tables to see what was saved. Banco prepares the firm, two VAT codes and two
 * suppliers. Apri pushes the action, and for a change the code, on the shared parameter stack,
 * opens the window by name and runs the test's lambda while it is open. Expected prices follow
 * from the preferred supplier's net cost, the list price and the band's percentage.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include "core/ui/Griglia.h"

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/Database.h"
#include "warehouse/Articolo.h"
#include "warehouse/frmBrMagazz.h"
#include "warehouse/frmCopiaArticoliMagazzino.h"
#include "warehouse/frmEditMagazz.h"
#include "warehouse/modCopiaArticoli.h"
#include "warehouse/modMagazzino.h"

using modDatabase::Db;

namespace {

// The full text is written out here, so altroUtente also notices a change in the wording shown to
// the user.
const QString ModificatiDaAltri =
    QStringLiteral("Questi stessi dati sono stati appena modificati da un altro utente. E' impossibile registrare le modifiche.");

struct Banco {
    AmbienteTest amb;
    qint64 rossi = 0;
    qint64 bianchi = 0;
    // A QVERIFY that fails here only leaves the constructor: the test is marked as failed but goes
    // on without the rows inserted below.
    Banco()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        OpzioniProgramma.MonetaDefault = QStringLiteral("E");
        OpzioniProgramma.InserimentiMultipli = false;
        // The VAT ids equal their rates, so the tests can pass 20 or 22 to ScegliIva as the id.
        datiprova::IVA(20, QStringLiteral("Iva 20%"), 20);
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22);
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("F"));
        bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
    }
    // Reads one column of one article. The column name goes into the SQL text because identifiers
    // cannot be bound, while the code is bound, so apostrophes need no care. A code not found
    // gives an invalid value; a NULL column gives a null one. isNull() is true for both, so it
    // does not prove that the article exists.
    QVariant Campo(const QString& codice, const char* colonna)
    {
        return Db().Valore(QStringLiteral("SELECT \"%1\" FROM Magazzino WHERE Codice = ?").arg(QLatin1String(colonna)), {codice});
    }
};

template <class T>
T* Controllo(QWidget* f, const char* nome)
{
    T* c = f->findChild<T*>(QLatin1String(nome));
    // Stops the whole run with the control's name, since going on would use a null pointer. A
    // control that exists with another type counts as missing too.
    if (!c)
        qFatal("missing control %s", nome);
    return c;
}

// Types into a box as the user does: focus, select all, keys.
void Scrivi(QWidget* f, const char* nome, const QString& testo)
{
    // The focus is moved for real, so typing in a box also makes the previous box run what it does
    // on being left.
    auto* c = Controllo<QLineEdit>(f, nome);
    c->setFocus();
    c->selectAll();
    // keyClicks with an empty text sends nothing and would leave the old text, so the selection is
    // deleted with a key.
    if (testo.isEmpty())
        QTest::keyClick(c, Qt::Key_Delete);
    else
        QTest::keyClicks(c, testo);
}
// click() does not move the focus to the button, so the box being edited has not been left when OK
// starts. The refused-price test relies on this.
void Premi(QWidget* f, const char* nome) { Controllo<QPushButton>(f, nome)->click(); }
void ScegliIva(QWidget* f, int idTabIVA)
{
    auto* c = Controllo<QComboBox>(f, "cmbIva");
    // findData looks for the VAT id stored with the entry, not for its position or its text.
    c->setCurrentIndex(c->findData(idTabIVA));
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so it is emitted by hand.
    emit c->activated(c->currentIndex());
}
// A grid cell typed and committed.
void Cella(QWidget* f, int riga, int colonna, const QString& testo)
{
    auto* g = Controllo<griglie::GrigliaRegistrazione>(f, "grdFornitori");
    const QModelIndex i = g->model()->index(riga, colonna);
    // The cell is made current first, as when a user types in it. The text then goes through the
    // model's setData, with no editor opened.
    g->setCurrentIndex(i);
    g->model()->setData(i, testo);
}
// A grid cell as shown.
QString Testo(const frmEditMagazz& f, int riga, int colonna) { return f.grdFornitori->model()->index(riga, colonna).data().toString(); }

// Opens the article window as another window does (4 add, 5 change a code) and works it;
// returns what it pushed on closing (invalid: nothing).
QVariant Apri(int azione, const QString& codice, const std::function<void(frmEditMagazz&, const bool&)>& lavoro)
{
    // The code goes in before the action, so the action is on top of the stack and is taken first.
    // An addition has no code to pass.
    if (azione == modArchivi::AzModificaEsterna)
        StackParametri::Push(codice);
    StackParametri::Push(azione);
    // Installed before the window opens, because the lambda has to run while the opening call
    // below is still waiting for the window to close.
    GestoreFinestre<frmEditMagazz> g([&](frmEditMagazz& f, const bool& chiusa) {
        // The checks on QApplication::focusWidget() need this window to be the active one.
        QApplication::setActiveWindow(&f);
        lavoro(f, chiusa);
    });
    RegistroFinestre::Apri(QStringLiteral("frmEditMagazz"));
    // Takes back what the window returned, so nothing stays for the next window. A change gives
    // back the code, an addition gives back nothing.
    return StackParametri::Numero() > 0 ? StackParametri::Pop() : QVariant();
}

}  // namespace

class TestFrmEditMagazz : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    // Runs before each test and data row and makes a Qt warning a failure, so a bad connection or
    // a wrong focus call does not pass in silence.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void aggiuntaConFornitore();
    void mostraArticolo();
    void tastieraDalleNote();
    void prezzoDigitato_data();
    void prezzoDigitato();
    void grigliaFornitori();
    void prezziFuoriMisura();
    void dalElencoMagazzino();
    void validazioneConFuoco_data();
    void validazioneConFuoco();
    void cambioCodiceRestituito();
    void altroUtente_data();
    void altroUtente();
    void copia();
    void copiaSenzaPermesso();
    void copiaSenzaArticolo();
};

void TestFrmEditMagazz::aggiuntaConFornitore()
{
    Banco b;
    const QVariant uscita = Apri(modArchivi::AzAggiuntaEsterna, QString(), [&](frmEditMagazz& f, const bool& chiusa) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta articoli di magazzino"));
        // Opened for one addition from another window, so there is no list to step through.
        QVERIFY(!f.cmdPrec->isVisible());
        QVERIFY(!f.txtQImpegnata->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.txtCodice);
        Scrivi(&f, "txtCodice", QStringLiteral("vite8"));
        QCOMPARE(f.txtCodice->text(), QStringLiteral("VITE8"));
        Scrivi(&f, "txtDescr", QStringLiteral("Vite da 8"));
        ScegliIva(&f, 20);
        Scrivi(&f, "txtPrezzo", QStringLiteral("10"));
        Scrivi(&f, "txtVisRicar1", QStringLiteral("50"));
        // Typing here takes the focus from the mark-up box, and only then is the price worked out:
        // 10 plus 50% is 15. The list price is put into its two-decimal form in the same way.
        Scrivi(&f, "txtFam", QStringLiteral("vit"));  // leaving the mark-up computes the band price
        QCOMPARE(f.txtPrVend[0]->text(), QStringLiteral("15,00"));
        QCOMPARE(f.txtPrezzo->text(), QStringLiteral("10,00"));
        // A part of the name in lower case is enough. The row becomes a supplier of the article
        // and, being the only one, the preferred one, as the saved row shows.
        Cella(&f, 0, frmEditMagazz::ColFornitore, QStringLiteral("ros"));
        QCOMPARE(f.Fornitori().size(), 1);
        QCOMPARE(f.Fornitori().first().IdClifor, qint32(b.rossi));
        QCOMPARE(Testo(f, 0, frmEditMagazz::ColNetto), QStringLiteral("10,00"));  // the list cost
        // The net cost changed in the grid is the reference cost of every band at once.
        Cella(&f, 0, frmEditMagazz::ColNetto, QStringLiteral("8"));
        // The bands now start from the supplier's 8 instead of the list price: 8 plus 50% is 12.
        QCOMPARE(f.txtPrVend[0]->text(), QStringLiteral("12,00"));
        Cella(&f, 0, frmEditMagazz::ColCodPForn, QStringLiteral("r-8"));
        QCOMPARE(f.grdFornitori->model()->rowCount(), 2);  // the row for adding
        Premi(&f, "cmdOk");
        QVERIFY(chiusa);
    });
    QVERIFY2(b.amb.messaggi.mostrati.isEmpty(), qPrintable(b.amb.messaggi.Testi().join(u'|')));
    // An addition pushes nothing on closing.
    QVERIFY(!uscita.isValid());
    QCOMPARE(b.Campo(QStringLiteral("VITE8"), "Descrizione").toString(), QStringLiteral("Vite da 8"));
    QCOMPARE(b.Campo(QStringLiteral("VITE8"), "Famiglia").toString(), QStringLiteral("VIT"));
    QCOMPARE(b.Campo(QStringLiteral("VITE8"), "Ricar1").toDouble(), 50.0);
    QCOMPARE(b.Campo(QStringLiteral("VITE8"), "PrezzoListino").toDouble(), 10.0);
    // The article's own net price is the preferred supplier's 8, not the list price of 10.
    QCOMPARE(b.Campo(QStringLiteral("VITE8"), "PrezzoNetto").toDouble(), 8.0);
    QCOMPARE(b.Campo(QStringLiteral("VITE8"), "idTabIVA").toInt(), 20);
    // The empty box is stored as NULL, not as an empty text.
    QVERIFY(b.Campo(QStringLiteral("VITE8"), "Barcode").isNull());
    // The expected text is four fields run together: the supplier's id, S, R-8 in capitals and
    // 8.0. The S was never typed.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT IdClifor || Preferenziale || CodPForn || PrezzoNetto FROM LinkMagazzinoFornitori "
                                        "WHERE CodiceArticolo = 'VITE8'"))
                 .toString(),
             QStringLiteral("%1SR-88.0").arg(b.rossi));
}

void TestFrmEditMagazz::mostraArticolo()
{
    Banco b;
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    OpzioniProgramma.PrezziArticoliIVACompresa = true;
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Descrizione"), QStringLiteral("uno")},
                                               {QStringLiteral("idTabIVA"), 20},
                                               {QStringLiteral("PrezzoListino"), 12},
                                               {QStringLiteral("PrezzoNetto"), 10},
                                               {QStringLiteral("QImpegnata"), 3},
                                               {QStringLiteral("Ricar1"), 49.6},
                                               {QStringLiteral("Ricar2"), 10}});
    // BIANCHI is inserted first and ROSSI holds the mark, so ROSSI on the first row shows that the
    // grid orders by the mark and not by insertion.
    for (const auto& [id, pref, data] : {std::tuple{b.bianchi, "N", QVariant()}, std::tuple{b.rossi, "S", QVariant("2026-02-03")}})
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")}, {QStringLiteral("IdClifor"), id},
                              {QStringLiteral("Preferenziale"), QLatin1String(pref)}, {QStringLiteral("PrezzoNetto"), 10},
                              {QStringLiteral("Sc1"), 2.5}, {QStringLiteral("UltimoCarico"), data}});
    Apri(modArchivi::AzModificaEsterna, QStringLiteral("A1"), [&](frmEditMagazz& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Modifica articolo di magazzino"));
        QVERIFY(f.txtQImpegnata->isVisible());
        QCOMPARE(f.txtQImpegnata->text(), QStringLiteral("3"));
        // The box shows 49.6 rounded to 50. The stored percentage must stay in use behind it,
        // because the next price depends on it.
        QCOMPARE(f.txtVisRicar[0]->text(), QStringLiteral("50"));
        // With VAT-inclusive prices: 10 + 49.6% + 20% VAT.
        QCOMPARE(f.txtPrVend[0]->text(), QStringLiteral("17,95"));
        // 10 x 1.10 x 1.20 = 13.20.
        QCOMPARE(f.txtPrVend[1]->text(), QStringLiteral("13,20"));
        // The preferred supplier first; a stored link without a last load shows "(mancante)".
        QCOMPARE(Testo(f, 0, frmEditMagazz::ColFornitore), QStringLiteral("ROSSI"));
        QCOMPARE(Testo(f, 0, frmEditMagazz::ColUltimoCarico), QStringLiteral("03/02/2026"));
        QCOMPARE(Testo(f, 1, frmEditMagazz::ColUltimoCarico), QStringLiteral("(mancante)"));
        QCOMPARE(Testo(f, 1, frmEditMagazz::ColSc1), QStringLiteral("2,5"));
        QVERIFY(!f.DatiModificati);
        // Nothing changed: OK closes without a write.
        Premi(&f, "cmdOk");
    });
    // UltimaModifica stays NULL only if the article was never saved, so it proves that OK wrote
    // nothing. Filling the boxes must therefore not count as a change.
    QVERIFY2(b.Campo(QStringLiteral("A1"), "UltimaModifica").isNull(), qPrintable(b.Campo(QStringLiteral("A1"), "UltimaModifica").toString()));
}

// Tab from the notes reaches a control the user sees, OK; Enter there presses it. Enter in the
// barcode box, as a reader sends it, still moves on to the VAT code.
void TestFrmEditMagazz::tastieraDalleNote()
{
    Banco b;
    Apri(modArchivi::AzAggiuntaEsterna, QString(), [&](frmEditMagazz& f, const bool& chiusa) {
        // Real key presses and focus moves need the active window, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Scrivi(&f, "txtCodice", QStringLiteral("DADO"));
        Scrivi(&f, "txtDescr", QStringLiteral("Dado M4"));
        ScegliIva(&f, 22);
        Scrivi(&f, "txtBarcode", QStringLiteral("8001234567890"));
        // A barcode reader ends with Enter. If that pressed the default button, the window would
        // try to save in the middle of the entry.
        QTest::keyClick(f.txtBarcode, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.cmbIva);
        QVERIFY(!chiusa);
        f.txtNote->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.txtNote, QStringLiteral("zincato"));
        // A plain text box normally takes Tab as a character, so here it must pass the focus on.
        // The stored note, checked at the end, has no tab in it.
        QTest::keyClick(f.txtNote, Qt::Key_Tab);
        QWidget* dopo = QApplication::focusWidget();
        QVERIFY(dopo);
        QCOMPARE(dopo->objectName(), QStringLiteral("cmdOk"));  // the next in the window's walk
        // A focus on a control hidden or shrunk to a point would leave the user with no sign of
        // where the keys go.
        QVERIFY(dopo->isVisible() && dopo->width() > 1 && dopo->height() > 1);
        QTest::keyClick(dopo, Qt::Key_Return);
        QVERIFY(chiusa);
    });
    QVERIFY2(b.amb.messaggi.mostrati.isEmpty(), qPrintable(b.amb.messaggi.Testi().join(u'|')));
    QCOMPARE(b.Campo(QStringLiteral("DADO"), "Note").toString(), QStringLiteral("zincato"));
    QCOMPARE(b.Campo(QStringLiteral("DADO"), "Barcode").toString(), QStringLiteral("8001234567890"));
}

void TestFrmEditMagazz::prezzoDigitato_data()
{
    // With "R" the price is cost plus a mark-up, with "S" the list price less a discount. Then
    // come the percentage and price the boxes must show once the price has been left.
    QTest::addColumn<QString>("logica");
    QTest::addColumn<double>("listino");
    QTest::addColumn<bool>("fornitore");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("visibile");
    QTest::addColumn<QString>("mostrato");

    // From the cost of 10 to 12 is a mark-up of 2 / 10 = 20%.
    QTest::newRow("ricarico 20") << "R" << 0.0 << true << "12" << QString() << "20" << "12,00";
    // 9 is under the cost of 10 and would need a mark-up of -10%, so the box goes back to the cost
    // with a mark-up of 0.
    QTest::newRow("ricarico negativo") << "R" << 0.0 << true << "9" << modPrezziArticolo::TestoRicaricoNegativo() << "0" << "10,00";
    // 1000 on a cost of 10 would be a mark-up of 9900%.
    QTest::newRow("ricarico eccessivo") << "R" << 0.0 << true << "1000" << modPrezziArticolo::TestoRicaricoEccessivo() << "0"
                                        << "10,00";
    // From the list price of 16 down to 12 is a discount of 4 / 16 = 25%. The cost of 10 plays no
    // part.
    QTest::newRow("sconto 25") << "S" << 16.0 << true << "12" << QString() << "25" << "12,00";
    // A discount is a share of the list price, so with a list price of 0 there is no percentage to
    // work out.
    QTest::newRow("sconto senza listino") << "S" << 0.0 << true << "12" << modPrezziArticolo::TestoListinoZero() << "0" << "0,00";
    // No cost at all: the price typed could not be stored, so it is not kept on screen.
    QTest::newRow("ricarico senza costo") << "R" << 0.0 << false << "12" << modPrezziArticolo::TestoCostoZero() << "0" << "0,00";
    QTest::newRow("sconto senza costo ne listino") << "S" << 0.0 << false << "12" << modPrezziArticolo::TestoListinoZero() << "0"
                                                   << "0,00";
    // With discounts the list price alone is enough, so the missing supplier stops nothing.
    QTest::newRow("sconto dal listino senza costo") << "S" << 16.0 << false << "12" << QString() << "25" << "12,00";
}

// Cost 10 from the only supplier (or no cost at all); a band price typed and left. A refused
// price leaves the box showing the price stored, and typed again before OK stops the save.
void TestFrmEditMagazz::prezzoDigitato()
{
    QFETCH(QString, logica);
    QFETCH(double, listino);
    QFETCH(bool, fornitore);
    QFETCH(QString, prezzo);
    QFETCH(QString, messaggio);
    QFETCH(QString, visibile);
    QFETCH(QString, mostrato);
    Banco b;
    OpzioniProgramma.LogicaCalcoloPrezzoDiVendita = logica;
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Descrizione"), QStringLiteral("uno")},
                                               {QStringLiteral("idTabIVA"), 20},
                                               {QStringLiteral("PrezzoListino"), listino}});
    // Without this row the article has no cost, which the last three cases need.
    if (fornitore)
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")},
                                                                        {QStringLiteral("IdClifor"), b.rossi},
                                                                        {QStringLiteral("Preferenziale"), QStringLiteral("S")},
                                                                        {QStringLiteral("PrezzoNetto"), 10}});
    Apri(modArchivi::AzModificaEsterna, QStringLiteral("A1"), [&](frmEditMagazz& f, const bool& chiusa) {
        QCOMPARE(f.lblRicSc[0]->text(), logica == u"S" ? QStringLiteral("Sconto") : QStringLiteral("Ricarico"));
        Scrivi(&f, "txtPrVend1", prezzo);
        // Moving the focus makes the window take the typed price and turn it into a percentage.
        f.txtFam->setFocus();
        QCOMPARE(b.amb.messaggi.Testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        QCOMPARE(f.txtVisRicar[0]->text(), visibile);
        QCOMPARE(f.txtPrVend[0]->text(), mostrato);
        if (messaggio.isEmpty()) {
            Premi(&f, "cmdOk");
            QVERIFY(chiusa);
        } else {
            // The refusal brings the focus back to the price, although the family box had just
            // received it.
            QCOMPARE(QApplication::focusWidget(), f.txtPrVend[0]);
            // Typed again and OK at once: refused again, and the window stays to take another price.
            Scrivi(&f, "txtPrVend1", prezzo);
            Premi(&f, "cmdOk");
            QVERIFY(!chiusa);
            // One message for each try. OK has to check the price that has not been left yet, or
            // it would save over it in silence.
            QCOMPARE(b.amb.messaggi.Testi(), QStringList({messaggio, messaggio}));
            QCOMPARE(f.txtPrVend[0]->text(), mostrato);
            QCOMPARE(QApplication::focusWidget(), f.txtPrVend[0]);
        }
    });
    // The percentage comes out of a division, so it is compared within a small tolerance and not
    // for equality.
    if (messaggio.isEmpty())
        QVERIFY(qAbs(b.Campo(QStringLiteral("A1"), "Ricar1").toDouble() - visibile.toDouble()) < 1e-9);
    else
        QVERIFY(b.Campo(QStringLiteral("A1"), "UltimaModifica").isNull());
}

// A supplier's cost and a mark-up stored far beyond any real one: the band shows no price, the
// refusal names the article, and the window stays open with the other bands.
void TestFrmEditMagazz::prezziFuoriMisura()
{
    Banco b;
    // Only the first band has a mark-up stored. The second is used below to show that one band
    // without a price does not empty the others.
    datiprova::Articolo(QStringLiteral("ENORME"), {{QStringLiteral("Descrizione"), QStringLiteral("grande")},
                                                   {QStringLiteral("PrezzoListino"), 10},
                                                   {QStringLiteral("Ricar1"), 1e29}});
    datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("ENORME")},
                                                                    {QStringLiteral("IdClifor"), b.rossi},
                                                                    {QStringLiteral("Preferenziale"), QStringLiteral("S")},
                                                                    {QStringLiteral("PrezzoNetto"), 1e29}});
    const QString rifiuto = QStringLiteral("Impossibile calcolare il prezzo di vendita dell'articolo \"ENORME\": i costi o le "
                                           "percentuali registrati per l'articolo sono fuori dai limiti ammessi.");
    bool aperta = false;
    Apri(modArchivi::AzModificaEsterna, QStringLiteral("ENORME"), [&](frmEditMagazz& f, const bool& chiusa) {
        // Read at the start of the lambda, so it tells whether the window survived loading these
        // values. It is checked outside because cmdAbort closes the window.
        aperta = !chiusa;
        QCOMPARE(f.txtPrVend[0]->text(), QString());
        QVERIFY(!f.txtPrVend[1]->text().isEmpty());
        const QStringList mostrati = b.amb.messaggi.Testi();
        QVERIFY(!mostrati.isEmpty());
        // The refusal may be shown more than once while the window fills, so the number is left
        // open, but no other message may appear.
        for (const QString& m : mostrati)
            QCOMPARE(m, rifiuto);
        Premi(&f, "cmdAbort");
    });
    QVERIFY(aperta);
}

// Cost 10 listed; two suppliers: the preferred mark moves, discounts give the net cost, a
// deleted row goes, and the bands follow the preferred supplier's cost.
void TestFrmEditMagazz::grigliaFornitori()
{
    Banco b;
    // A mark-up of 100% doubles the cost, so the band price shows at once which cost is in use: 4
    // from ROSSI gives 8,00.
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Descrizione"), QStringLiteral("uno")},
                                               {QStringLiteral("idTabIVA"), 20},
                                               {QStringLiteral("PrezzoListino"), 10},
                                               {QStringLiteral("Ricar1"), 100}});
    for (const auto& [id, pref, netto] : {std::tuple{b.rossi, "S", 4.0}, std::tuple{b.bianchi, "N", 6.0}})
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")}, {QStringLiteral("IdClifor"), id},
                              {QStringLiteral("Preferenziale"), QLatin1String(pref)}, {QStringLiteral("PrezzoNetto"), netto}});
    Apri(modArchivi::AzModificaEsterna, QStringLiteral("A1"), [&](frmEditMagazz& f, const bool& chiusa) {
        QCOMPARE(f.txtPrVend[0]->text(), QStringLiteral("8,00"));
        // BIANCHI (row 2) becomes the preferred one: ROSSI loses the mark, the bands take 6.
        Cella(&f, 1, frmEditMagazz::ColPref, QStringLiteral("S"));
        // There is one preferred supplier at a time, so marking one row must clear the other by
        // itself.
        QCOMPARE(Testo(f, 0, frmEditMagazz::ColPref), QStringLiteral("N"));
        QCOMPARE(f.txtPrVend[0]->text(), QStringLiteral("12,00"));
        // Discounts on the list cost: 10 less 10% less 5%.
        Cella(&f, 1, frmEditMagazz::ColSc1, QStringLiteral("10"));
        Cella(&f, 1, frmEditMagazz::ColSc2, QStringLiteral("5"));
        // The discounts apply one after the other: 10 x 0.90 x 0.95 = 8.55. Added together, 15%
        // would give 8.50.
        QCOMPARE(Testo(f, 1, frmEditMagazz::ColNetto), QStringLiteral("8,55"));
        // The preferred supplier's new cost reaches the band at once: 8.55 x 2 = 17.10.
        QCOMPARE(f.txtPrVend[0]->text(), QStringLiteral("17,10"));
        // A net cost typed clears the discounts.
        Cella(&f, 1, frmEditMagazz::ColNetto, QStringLiteral("7"));
        // The discounts no longer explain a cost of 7, so they are emptied on screen and saved as
        // 0.
        QCOMPARE(Testo(f, 1, frmEditMagazz::ColSc1), QString());
        // Del on ROSSI's row deletes it.
        f.grdFornitori->setFocus();
        // The current cell decides which row is deleted. It is set after the focus, so that taking
        // the focus cannot move it.
        f.grdFornitori->setCurrentIndex(f.grdFornitori->model()->index(0, frmEditMagazz::ColCodPForn));
        QTest::keyClick(f.grdFornitori, Qt::Key_Delete);
        QCOMPARE(f.Fornitori().size(), 1);
        QCOMPARE(Testo(f, 0, frmEditMagazz::ColFornitore), QStringLiteral("BIANCHI"));
        Premi(&f, "cmdOk");
        QVERIFY(chiusa);
    });
    // One row is left: BIANCHI, preferred, at 7.0 and with no first discount. ROSSI's row has been
    // deleted from the table, not only from the grid.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT group_concat(IdClifor || Preferenziale || PrezzoNetto || '/' || Sc1) "
                                        "FROM LinkMagazzinoFornitori"))
                 .toString(),
             QStringLiteral("%1S7.0/0.0").arg(b.bianchi));
    // The article's net price follows the preferred supplier's cost on saving.
    QCOMPARE(b.Campo(QStringLiteral("A1"), "PrezzoNetto").toDouble(), 7.0);
}

// Change from the warehouse browse, which makes the window by name: it walks the browse's
// list; the save is seen there.
void TestFrmEditMagazz::dalElencoMagazzino()
{
    Banco b;
    for (const char* codice : {"A1", "A2"})
        datiprova::Articolo(QLatin1String(codice), {{QStringLiteral("Descrizione"), QStringLiteral("art")}, {QStringLiteral("idTabIVA"), 20}});
    // The browse supplies the list that the edit window walks, so it must exist for as long as
    // that window is open. It starts on A1, the first code.
    frmBrMagazz br;
    GestoreFinestre<frmEditMagazz> g([&](frmEditMagazz& f, const bool& chiusa) {
        QApplication::setActiveWindow(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Modifica articoli di magazzino"));
        QCOMPARE(f.txtCodice->text(), QStringLiteral("A1"));
        // Nothing was changed on A1, so stepping on just loads A2.
        Premi(&f, "cmdSucc");
        QCOMPARE(f.txtCodice->text(), QStringLiteral("A2"));
        Scrivi(&f, "txtDescr", QStringLiteral("secondo"));
        Premi(&f, "cmdOk");
        QVERIFY(chiusa);
    });
    br.cmdVar_Click();
    QCOMPARE(g.aperte, 1);
    // Saved under A2: after a step, OK must write the article now shown and not the one the window
    // was opened on.
    QCOMPARE(b.Campo(QStringLiteral("A2"), "Descrizione").toString(), QStringLiteral("secondo"));
    QVERIFY2(b.amb.messaggi.mostrati.isEmpty(), qPrintable(b.amb.messaggi.Testi().join(u'|')));
}

void TestFrmEditMagazz::validazioneConFuoco_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");

    QTest::newRow("IVA mancante") << "iva" << Articolo::TestoIvaMancante() << "cmbIva";
    QTest::newRow("codice a barre già registrato") << "barcode" << Articolo::TestoBarcodeGiaRegistrato() << "txtBarcode";
    // The message counts rows from 1, so the repeated supplier in grid row 1 is reported as 2.
    QTest::newRow("fornitore ripetuto") << "ripetuto" << Articolo::TestoFornitoreRipetuto(2) << "grdFornitori";
    QTest::newRow("due fornitori senza preferito") << "nessuna S" << Articolo::TestoNessunPreferenziale() << "grdFornitori";
}

void TestFrmEditMagazz::validazioneConFuoco()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    Banco b;
    // Holds the barcode that the "barcode" case types again for a new article.
    datiprova::Articolo(QStringLiteral("ALTRO"), {{QStringLiteral("Barcode"), QStringLiteral("800")}});
    Apri(modArchivi::AzAggiuntaEsterna, QString(), [&](frmEditMagazz& f, const bool& chiusa) {
        Scrivi(&f, "txtCodice", QStringLiteral("N1"));
        Scrivi(&f, "txtDescr", QStringLiteral("nuovo"));
        // The VAT code is chosen in the other cases, so that each case has one thing wrong and
        // only its own message appears.
        if (caso != u"iva")
            ScegliIva(&f, 22);
        if (caso == u"barcode")
            Scrivi(&f, "txtBarcode", QStringLiteral("800"));
        if (caso == u"ripetuto" || caso == u"nessuna S") {
            Cella(&f, 0, frmEditMagazz::ColFornitore, QStringLiteral("ROSSI"));
            // The same supplier twice, or two different ones without choosing the preferred one.
            Cella(&f, 1, frmEditMagazz::ColFornitore, caso == u"ripetuto" ? QStringLiteral("ROSSI") : QStringLiteral("BIANCHI"));
        }
        Premi(&f, "cmdOk");
        QVERIFY(!chiusa);
        QCOMPARE(b.amb.messaggi.Testi(), QStringList{messaggio});
        // The focus lands on the control to correct, so the user does not have to look for it.
        QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
    });
    // An invalid value means that there is no row at all, so the refused article was not written
    // even in part.
    QVERIFY(!b.Campo(QStringLiteral("N1"), "Codice").isValid());
}

void TestFrmEditMagazz::cambioCodiceRestituito()
{
    Banco b;
    datiprova::Articolo(QStringLiteral("OLD"), {{QStringLiteral("Descrizione"), QStringLiteral("vecchio")}, {QStringLiteral("idTabIVA"), 20}});
    // One supplier link and one journal row refer to the old code, so the test can see whether
    // both follow the change.
    datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("OLD")},
                                                                    {QStringLiteral("IdClifor"), b.rossi},
                                                                    {QStringLiteral("Preferenziale"), QStringLiteral("S")}});
    datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), QStringLiteral("OLD")}, {QStringLiteral("idCausale"), 1}});
    const QVariant uscita = Apri(modArchivi::AzModificaEsterna, QStringLiteral("OLD"), [&](frmEditMagazz& f, const bool& chiusa) {
        Scrivi(&f, "txtCodice", QStringLiteral("new'1"));
        Premi(&f, "cmdOk");
        QVERIFY(chiusa);
    });
    // The caller gets the new code back, in capitals as it was stored, since the code it passed no
    // longer exists.
    QCOMPARE(uscita.toString(), QStringLiteral("NEW'1"));
    // One link plus one journal row under the new code makes 2. A lower sum means that rows were
    // left behind under the old one.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT (SELECT COUNT(*) FROM LinkMagazzinoFornitori WHERE CodiceArticolo = 'NEW''1') "
                                        "+ (SELECT COUNT(*) FROM GiornaleMagazzino WHERE Codice = 'NEW''1')"))
                 .toInt(),
             2);
    // Unchanged and closed: the code as it was.
    QCOMPARE(Apri(modArchivi::AzModificaEsterna, QStringLiteral("NEW'1"), [](frmEditMagazz& f, const bool&) { Premi(&f, "cmdAbort"); })
                 .toString(),
             QStringLiteral("NEW'1"));
}

void TestFrmEditMagazz::altroUtente_data()
{
    QTest::addColumn<bool>("scarico");
    QTest::newRow("altro utente cambia la descrizione") << false;
    QTest::newRow("altro utente scarica l'articolo") << true;
}

void TestFrmEditMagazz::altroUtente()
{
    QFETCH(bool, scarico);
    Banco b;
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Descrizione"), QStringLiteral("uno")},
                                               {QStringLiteral("idTabIVA"), 20},
                                               {QStringLiteral("Giacenza"), 10}});
    Apri(modArchivi::AzModificaEsterna, QStringLiteral("A1"), [&](frmEditMagazz& f, const bool& chiusa) {
        {
            // A second connection to the same file plays the other user. The inner block closes it
            // before this window saves, so it cannot hold a lock on the database.
            db::Connessione altra(modDatabase::NomeFileDatabase());
            if (scarico) {
                modMagazzino::MovimentoMagazzino m;
                m.Codice = QStringLiteral("A1");
                m.Quantita = decimale::Numero{4, 0};
                // Reason 2 is the unload, so the stock goes from 10 to 6 while the window still
                // holds the article as it was read.
                m.idCausale = 2;
                m.DataRegistrazione = m.DataMovimento = QDate(2026, 3, 12);
                bool sotto = false;
                modErroriCondivisione::EseguiSenzaDomande(altra, [&](modErroriCondivisione::Scrittura& s) {
                    Esiti avvisi;
                    modMagazzino::MovimentaMagazzino(s, Contesto::Corrente(), m, sotto, avvisi);
                });
            } else {
                altra.Esegui(QStringLiteral("UPDATE Magazzino SET Descrizione = 'altro'"));
            }
        }
        Scrivi(&f, "txtCollocazione", QStringLiteral("S1"));
        Premi(&f, "cmdOk");
        // A changed description is a conflict and keeps the window open. A stock movement is not,
        // so the article can still be saved.
        QCOMPARE(chiusa, scarico);
    });
    QCOMPARE(b.amb.messaggi.Testi(), scarico ? QStringList() : QStringList{ModificatiDaAltri});
    QCOMPARE(b.Campo(QStringLiteral("A1"), "Collocazione").toString(), scarico ? QStringLiteral("S1") : QString());
    // The stock stays at 6 after the save: the window must not write back the 10 it read on
    // opening.
    QCOMPARE(b.Campo(QStringLiteral("A1"), "Giacenza").toDouble(), scarico ? 6.0 : 10.0);
}

void TestFrmEditMagazz::copia()
{
    Banco b;
    datiprova::Articolo(QStringLiteral("A'1"), {{QStringLiteral("Descrizione"), QStringLiteral("uno")},
                                                {QStringLiteral("Giacenza"), 12},
                                                {QStringLiteral("QImpegnata"), 3},
                                                {QStringLiteral("Barcode"), QStringLiteral("800")}});
    datiprova::Articolo(QStringLiteral("ESISTE"));
    // The spaces around the code are dropped by the window, as the old code shown below proves.
    StackParametri::Push(QStringLiteral(" A'1 "));
    db::Recordset elenco = db::Recordset::Apri(Db(), QStringLiteral("SELECT * FROM Magazzino ORDER BY Codice"));
    // The open list is passed in, so that the window can refresh it and place it on the copy.
    frmCopiaArticoliMagazzino f(nullptr, &elenco);
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Duplica articolo di magazzino"));
    QCOMPARE(f.txtCodVecchio->text(), QStringLiteral("A'1"));
    // Copying onto a code already in use is refused: the window stays open with the focus on the
    // new code.
    f.txtCodNuovo->setText(QStringLiteral("ESISTE"));
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{modCopiaArticoli::TestoNuovoPresente()});
    QCOMPARE(QApplication::focusWidget(), f.txtCodNuovo);
    QVERIFY(f.isVisible());
    f.txtCodNuovo->clear();
    QTest::keyClicks(f.txtCodNuovo, QStringLiteral("b'2"));
    f.cmdOk->click();
    QVERIFY(!f.isVisible());
    // The description is copied, while the stock of 12, the 3 committed and the barcode belong to
    // the original alone. The expected text reads uno, 0.0, 0.0 and a dash for the NULL barcode.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Descrizione || Giacenza || QImpegnata || IFNULL(Barcode, '-') FROM Magazzino "
                                        "WHERE Codice = 'B''2'"))
                 .toString(),
             QStringLiteral("uno0.00.0-"));
    // The caller's list now stands on the new article, which was not in it when it was opened.
    QCOMPARE(elenco.Campo(QStringLiteral("Codice")).toString(), QStringLiteral("B'2"));
}

void TestFrmEditMagazz::copiaSenzaPermesso()
{
    Banco b;
    datiprova::Articolo(QStringLiteral("A1"));
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente = UtenteProgramma();
    // Taken away after the new user is assigned, which would otherwise replace it. Without the add
    // right the copy is refused when OK is pressed, not when the window opens.
    UtenteCorrente.Permessi.Moduli[3].Aggiungi = false;
    StackParametri::Push(QStringLiteral("A1"));
    frmCopiaArticoliMagazzino f;
    f.show();
    f.txtCodNuovo->setText(QStringLiteral("A2"));
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.mostrati.size(), 1);
    // Still the one article, so nothing was copied.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino")).toInt(), 1);
}

void TestFrmEditMagazz::copiaSenzaArticolo()
{
    Banco b;
    // The case needs an empty stack: a value left there would be taken as the article to copy.
    QCOMPARE(StackParametri::Numero(), 0);
    frmCopiaArticoliMagazzino f;
    f.show();
    QCOMPARE(f.txtCodVecchio->text(), QString());
    f.txtCodNuovo->setText(QStringLiteral("A2"));
    f.cmdOk->click();
    // With no source the window still opens, and OK explains what is missing instead of creating
    // an empty article A2.
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{modCopiaArticoli::TestoVecchioMancante()});
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino")).toInt(), 0);
}

QTEST_MAIN(TestFrmEditMagazz)
#include "tst_frmEditMagazz.moc"
