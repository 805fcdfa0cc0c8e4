/*
 * Drives the document row window through its real widgets and checks what it shows, which messages
 * it gives and which rows it hands back. init() gives each test a new AmbienteTest, whose contesto
 * carries the options; a test sets those first and then calls Apri(), which builds the window over
 * a VociDocumento the test owns. Edits stay in the window, readable through Righe() and Modello(),
 * and reach the test's rows when a close is accepted. Messages collect in amb->messaggi, while a
 * GestoreFinestre created beforehand acts inside windows that open on top. Values passed between
 * windows travel on StackParametri, whose depth is checked at the end of such tests.
 */
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modOpzioni.h"
#include "core/ui/Griglia.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmChiediNumeroAnno.h"
#include "warehouse/frmEditMagazz.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/tests/RigheProva.h"
#include "documents/modGrigliaRighe.h"
#include "documents/ui/ModelloRigheDocumento.h"

using modRigheDocumento::NumeroRiga;
using M = ModelloRigheDocumento;
using righeprova::Descrizioni;

namespace {

// A priced row.
RigaDocumento Riga(const QString& descrizione, const QString& prezzo = QString(), std::optional<qint32> iva = std::nullopt)
{
    // Called with a description alone, the row has neither price nor VAT code. Tests that need an
    // article code set Codice on the returned row, as schedaArticolo does.
    return righeprova::Riga(descrizione, QString(), prezzo, iva);
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the table for the
// test of the same name. init() and cleanup() wrap every table row too, so two rows of one test
// never share an environment.
class TestFrmRigheDocumenti : public QObject {
    Q_OBJECT

private slots:
    // The text is the beginning of warnings the offscreen platform plugin prints for window
    // operations it lacks; it is registered once, before the first test.
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    // The windows are locals of the test functions, so they are destroyed before cleanup() drops
    // the environment they were built from.
    void cleanup() { amb.reset(); }

    void intestazione_data();
    void intestazione();
    void descrizioneEstesa();
    void tabDallaColonnaIva_data();
    void tabDallaColonnaIva();
    void chiusuraControllaIva_data();
    void chiusuraControllaIva();
    void ultimoPrezzoEsclusivo();
    void totaleRapido();
    void senzaArchivi();
    void conaiEAggiungiRiga();
    void copiaDaPreventivo();
    void apertaPerNome();
    void ultimoPrezzoSenzaRicerca();
    void sottoScortaEFornitore();
    void schedaArticolo();
    void chiusuraConValoreRifiutato();
    void rigaPercentuale_data();
    void rigaPercentuale();
    void colonnaImporto_data();
    void colonnaImporto();

private:
    // The rows must outlive the returned window, because an accepted close writes into them;
    // callers therefore declare voci before f. The window is shown with show() and not exec(), so
    // control returns at once and the test can click, then read isVisible() and result().
    std::unique_ptr<frmRigheDocumenti> Apri(const ArgomentiRigheDocumenti& a, VociDocumento& voci)
    {
        auto f = std::make_unique<frmRigheDocumenti>(amb->contesto, a, voci);
        f->show();
        return f;
    }

    std::unique_ptr<AmbienteTest> amb;
};

void TestFrmRigheDocumenti::init()
{
    // A failed check in init() makes Qt Test skip the test function, so no test goes on with a
    // null amb.
    amb = righeprova::Ditta();
    QVERIFY(amb);
}

void TestFrmRigheDocumenti::intestazione_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<bool>("conai");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<bool>("ultimoPrezzo");
    QTest::addColumn<bool>("pulsanteConai");
    // The CONAI option is on here and the button is still hidden: it takes both an invoice and the
    // option. The two invoice rows below differ in the option alone and so isolate it.
    QTest::newRow("preventivo") << TipoDocumento::Preventivo << false << true << "Righe preventivo" << true << false;
    QTest::newRow("fattura con conai") << TipoDocumento::Fattura << false << true << "Righe fattura" << true << true;
    QTest::newRow("fattura senza conai") << TipoDocumento::Fattura << false << false << "Righe fattura" << true << false;
    // VAT-inclusive prices add the suffix to the title, and a supplier order offers neither of the
    // two last-price boxes.
    QTest::newRow("ordine fornitore ivato") << TipoDocumento::OrdineFornitore << true << true
                                            << "Righe ordine fornitore - PREZZI UNITARI I.V.A. COMPRESA" << false << false;
}

void TestFrmRigheDocumenti::intestazione()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(bool, ivati);
    QFETCH(bool, conai);
    // Set before Apri(), so the option is already in place when the window is built and decides on
    // its buttons.
    amb->contesto.Opzioni.Fatturazione.ControllaDicituraCONAI = conai;
    VociDocumento voci;
    ArgomentiRigheDocumenti a;
    a.tipo = tipo;
    a.prezziIvati = ivati;
    auto f = Apri(a, voci);
    // QTEST compares with the named column of the current table row, which is why the expected
    // values are not fetched above.
    QTEST(f->windowTitle(), "titolo");
    QTEST(f->chkUltimoPrezzoFatture->isVisible(), "ultimoPrezzo");
    QTEST(f->chkUltimoPrezzoMovimenti->isVisible(), "ultimoPrezzo");
    QTEST(f->cmdConai->isVisible(), "pulsanteConai");
    QVERIFY(!f->cmdBarcode->isVisible());  // no TermSerM.txt in the firm folder
    QVERIFY(f->cmdChiudi->isDefault());
    // The window has to fit a 1366 by 768 screen.
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
}

// One check box governs several things together: the code column, the wrap box, the length allowed
// for a description (57 characters extended, 40 otherwise) and the state reported by
// descrizioneEstesa(). The test starts from the extended state given in the arguments and then
// leaves it.
void TestFrmRigheDocumenti::descrizioneEstesa()
{
    VociDocumento voci;
    ArgomentiRigheDocumenti a;
    a.descrizioneEstesa = true;
    auto f = Apri(a, voci);
    QVERIFY(f->chkDescrizioneEstesa->isChecked());
    QVERIFY(f->TDBGrid1->isColumnHidden(M::ColCodice));
    QVERIFY(f->chkACapo->isChecked());
    QCOMPARE(f->Modello().LunghezzaColonna(M::ColDescrizione), 57);
    QVERIFY(f->descrizioneEstesa());
    // click() toggles the box and also emits clicked, as a user's click would; setChecked() would
    // not emit that signal.
    f->chkDescrizioneEstesa->click();
    QVERIFY(!f->TDBGrid1->isColumnHidden(M::ColCodice));
    QVERIFY(!f->chkACapo->isChecked());
    QCOMPARE(f->Modello().LunghezzaColonna(M::ColDescrizione), 40);
    QVERIFY(!f->descrizioneEstesa());
}

void TestFrmRigheDocumenti::tabDallaColonnaIva_data()
{
    QTest::addColumn<bool>("estesa");
    QTest::addColumn<int>("colonna");  // where the next row starts
    // The cast matters: the value streamed into a table must have exactly the type of its column,
    // here int and not the enumeration. In extended mode the code column is hidden, so the next
    // row starts at the description.
    QTest::newRow("con i codici") << false << int(M::ColCodice);
    QTest::newRow("descrizione estesa") << true << int(M::ColDescrizione);
}

// Tab from the last cell of a row goes on to the next row's first cell shown: the typing stays
// in the grid and the value lands there, never on the window's buttons.
void TestFrmRigheDocumenti::tabDallaColonnaIva()
{
    QFETCH(bool, estesa);
    QFETCH(int, colonna);
    // With the lookup off, the DADI typed later into the code column stays as typed instead of
    // being searched among the articles.
    amb->contesto.Impostazioni.NonCercareCodiceInRigheDocumenti = true;
    VociDocumento voci = {Riga(QStringLiteral("viti"), QStringLiteral("1"), 22)};
    ArgomentiRigheDocumenti a;
    a.descrizioneEstesa = estesa;
    auto f = Apri(a, voci);
    f->activateWindow();
    // Until the window is active QApplication::focusWidget() may be null, and the key presses
    // below are sent to whatever it returns.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    auto* g = f->TDBGrid1;
    const auto& m = f->Modello();
    g->setFocus();
    g->setCurrentIndex(m.index(0, M::ColIVA));
    // The first digit goes to the grid and starts the editing; the next keys go to the widget that
    // then has the focus. The digits 1 and 0 replace the initial 22 with 10.
    QTest::keyClick(g, Qt::Key_1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Lets events still queued after Tab run, so that the current cell and the focus are settled
    // before they are checked.
    QCoreApplication::processEvents();
    QCOMPARE(f->Righe().at(0).IdTabIVA.value_or(0), 10);
    QCOMPARE(g->currentIndex(), m.index(1, colonna));
    QCOMPARE(QApplication::focusWidget(), g);
    // The letters go to the focused widget one by one, without clicking or opening a cell first:
    // this proves that typing can simply continue after Tab.
    for (const char c : {'D', 'A', 'D', 'I'})
        QTest::keyClick(QApplication::focusWidget(), c);
    // No Tab or Enter follows the last letter, so the open edit has to be confirmed here before
    // the second row can be counted.
    g->ConfermaModifica();
    QCOMPARE(f->Righe().size(), 2);
    QCOMPARE(m.index(1, colonna).data().toString(), QStringLiteral("DADI"));
    // Had the focus slipped to a button, the keys could have closed the window.
    QVERIFY(f->isVisible());
}

void TestFrmRigheDocumenti::chiusuraControllaIva_data()
{
    QTest::addColumn<bool>("conEsc");
    // Both ways out must pass the same VAT check: Escape does not discard the edits or skip the
    // control.
    QTest::newRow("chiudi") << false;
    QTest::newRow("esc") << true;
}

// A price without a VAT code blocks the close: the window stays open, the grid moves to the
// offending row and the caller's rows are untouched. Once the code is entered the same button
// accepts and the edited rows are copied back.
void TestFrmRigheDocumenti::chiusuraControllaIva()
{
    QFETCH(bool, conEsc);
    VociDocumento voci{Riga(QStringLiteral("a"), QStringLiteral("10"), 22), Riga(QStringLiteral("nota"))};
    const VociDocumento prima = voci;
    auto f = Apri(ArgomentiRigheDocumenti(), voci);
    M& m = f->Modello();
    // The price turns the second row, a bare description until now, into one that needs a VAT
    // code.
    QVERIFY(m.setData(m.index(1, M::ColPrezzo), QStringLiteral("5")));
    QCOMPARE(voci, prima);  // the caller's rows change only on closing
    if (conEsc)
        QTest::keyClick(f.get(), Qt::Key_Escape);
    else
        f->cmdChiudi->click();
    QVERIFY(f->isVisible());
    // The message counts rows from 1 and the grid from 0, so "riga 2" is grid row 1.
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("La riga 2 contiene un codice I.V.A. non valido"));
    QCOMPARE(f->TDBGrid1->currentIndex().row(), 1);
    QCOMPARE(voci, prima);
    QVERIFY(m.setData(m.index(1, M::ColIVA), QStringLiteral("22")));
    f->cmdChiudi->click();
    QVERIFY(!f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(voci.size(), 2);
    QCOMPARE(modRigheDocumento::TestoNumero(voci.at(1).Prezzo), QStringLiteral("5"));
    // The expected value is wrapped in an optional because QCOMPARE needs the same type on both
    // sides; an absent code would also differ from 22.
    QCOMPARE(voci.at(1).IdTabIVA, std::optional<qint32>(22));
}

// Ticking either last-price box clears the other. Both directions are tried, since a handler on
// one box alone would pass half of the test.
void TestFrmRigheDocumenti::ultimoPrezzoEsclusivo()
{
    VociDocumento voci;
    auto f = Apri(ArgomentiRigheDocumenti(), voci);
    f->chkUltimoPrezzoFatture->click();
    f->chkUltimoPrezzoMovimenti->click();
    QVERIFY(f->chkUltimoPrezzoMovimenti->isChecked());
    QVERIFY(!f->chkUltimoPrezzoFatture->isChecked());
    f->chkUltimoPrezzoFatture->click();
    QVERIFY(!f->chkUltimoPrezzoMovimenti->isChecked());
    QVERIFY(f->chkUltimoPrezzoFatture->isChecked());
}

void TestFrmRigheDocumenti::totaleRapido()
{
    // With VAT-inclusive prices the 122 is split backwards: 122 / 1.22 = 100 taxable and 22 of
    // VAT, so the grand total is again 122.
    VociDocumento voci{Riga(QStringLiteral("a"), QStringLiteral("122"), 22)};
    ArgomentiRigheDocumenti a;
    a.prezziIvati = true;
    auto f = Apri(a, voci);
    f->cmdTotale->click();
    QCOMPARE(amb->messaggi.Ultimo(),
             QStringLiteral("Totale imponibile = 100,00\r\nTotale I.V.A. = 22,00\r\nTotale complessivo = 122,00"));
}

void TestFrmRigheDocumenti::senzaArchivi()
{
    VociDocumento voci;
    auto f = Apri(ArgomentiRigheDocumenti(), voci);
    // Triggers the whole barcode menu, whatever it contains, and then F12 in the grid; none of
    // them may add a row.
    for (QAction* azione : f->mnuBarcode->actions())
        azione->trigger();
    f->TDBGrid1->setFocus();
    QTest::keyClick(f->TDBGrid1, Qt::Key_F12);
    // Without Movim.mdb the unloading list says so; the terminals without their files do nothing.
    QCOMPARE(amb->messaggi.Testi(), QStringList(1, QStringLiteral("Impossibile leggere l'archivio delle liste di scarico Movim.mdb")));
    QVERIFY(f->Righe().isEmpty());
    QCOMPARE(f->mnuBarcode->actions().at(0)->text(), QStringLiteral("Leggi &lista di scarico"));
}

// Follows the row commands in sequence on one window, so each expected list depends on the steps
// before it: five rows typed, one inserted, two added by the CONAI button, one deleted.
void TestFrmRigheDocumenti::conaiEAggiungiRiga()
{
    // Together with the invoice type set below, this is the combination that shows cmdConai.
    amb->contesto.Opzioni.Fatturazione.ControllaDicituraCONAI = true;
    VociDocumento voci;
    ArgomentiRigheDocumenti a;
    a.tipo = TipoDocumento::Fattura;
    auto f = Apri(a, voci);
    M& m = f->Modello();
    // Writing to the row just past the last real one, the empty entry row, appends a row.
    // NumeroRighe() is read again on each pass, so the index goes from 0 to 4.
    for (const char* d : {"a", "b", "c", "d", "e"})
        QVERIFY(m.setData(m.index(m.NumeroRighe(), M::ColDescrizione), QString::fromLatin1(d)));
    f->TDBGrid1->setCurrentIndex(m.index(2, M::ColDescrizione));
    // The blank row goes in before the current one: with the cursor on "c" at index 2, "c" moves
    // to 3.
    f->cmdAggiungiRiga->click();
    QCOMPARE(Descrizioni(f->Righe()), (QStringList{"a", "b", "", "c", "d", "e"}));
    f->cmdConai->click();
    // There were six rows, so the new ones start at index 6: a blank separator and then the
    // wording.
    QCOMPARE(Descrizioni(f->Righe()).mid(6), (QStringList{"", "CONTRIBUTO AMBIENTALE CONAI ASSOLTO"}));
    // Eight real rows plus the empty entry row at the bottom.
    QCOMPARE(m.rowCount(), 9);
    f->TDBGrid1->setCurrentIndex(m.index(0, M::ColDescrizione));
    f->cmdEliminaRiga->click();
    QCOMPARE(f->Righe().first().Descrizione, QStringLiteral("b"));
}

// Copies the rows of a stored quotation into the open window. The number and year are asked for in
// a second window, which the handler fills in, and the copied row must come after the one already
// there.
void TestFrmRigheDocumenti::copiaDaPreventivo()
{
    const qint64 cliente = datiprova::CliFor(QStringLiteral("ROSSI"));
    // The returned id links the row inserted next to this header through idDocumento.
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataPreventivi"), {{QStringLiteral("Numero"), 7},
                                                                                 {QStringLiteral("Anno"), 2026},
                                                                                 {QStringLiteral("Data"), QStringLiteral("2026-02-03")},
                                                                                 {QStringLiteral("IdClifor"), cliente},
                                                                                 {QStringLiteral("Moneta"), QStringLiteral("E")}});
    datiprova::Inserisci(QStringLiteral("RighePreventivi"), {{QStringLiteral("idDocumento"), id},
                                                             {QStringLiteral("NumeroRiga"), 1},
                                                             {QStringLiteral("Descrizione"), QStringLiteral("dal preventivo")},
                                                             {QStringLiteral("Prezzo"), 4.5}});
    VociDocumento voci{Riga(QStringLiteral("mia"))};
    auto f = Apri(ArgomentiRigheDocumenti(), voci);
    // Has to exist before CopiaRigheDocumento() is called: that call opens the question itself,
    // and the test could not answer it from the lines that follow.
    GestoreFinestre<frmChiediNumeroAnno> g([](frmChiediNumeroAnno& s, const bool&) {
        s.txtNumero->setText(QStringLiteral("7"));
        s.txtAnno->setText(QStringLiteral("2026"));
        s.cmdOk->click();
    });
    f->CopiaRigheDocumento(TipoDocumento::Preventivo);
    QCOMPARE(g.aperte, 1);
    QCOMPARE(Descrizioni(f->Righe()), (QStringList{"mia", "dal preventivo"}));
    // Two rows and the empty entry row.
    QCOMPARE(f->Modello().rowCount(), 3);
    // The exchange with the question window must leave nothing behind for the next window that
    // reads the stack.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmRigheDocumenti::apertaPerNome()
{
    // Pushed in the reverse order of popping: party, VAT-inclusive prices, kind, currency, extended.
    StackParametri::Push(0);
    // VAT-inclusive prices are off, so the expected title carries no suffix.
    StackParametri::Push(false);
    StackParametri::Push(QStringLiteral("P_"));
    StackParametri::Push(QStringLiteral("E"));
    // Pushed last and therefore popped first: the window opens with the extended description
    // ticked.
    StackParametri::Push(true);
    GestoreFinestre<frmRigheDocumenti> g([](frmRigheDocumenti& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Righe preventivo"));
        QVERIFY(f.chkDescrizioneEstesa->isChecked());
        // Changes the state before closing, so the answer differs from the value that went in.
        f.chkDescrizioneEstesa->click();
        f.cmdChiudi->click();
    });
    QCOMPARE(RegistroFinestre::Apri(QStringLiteral("frmRigheDocumenti")), int(QDialog::Accepted));
    // Five values went in and one is left: the arguments were consumed and the window pushed its
    // own answer, the final state of the extended description.
    QCOMPARE(StackParametri::Numero(), 1);
    QCOMPARE(StackParametri::Pop().toBool(), false);
}

void TestFrmRigheDocumenti::ultimoPrezzoSenzaRicerca()
{
    // The code is not looked up, yet the client's last invoice price is proposed.
    amb->contesto.Impostazioni.NonCercareCodiceInRigheDocumenti = true;
    const qint64 cliente = datiprova::CliFor(QStringLiteral("ROSSI"));
    // The one invoice of this client holds code A1 at 9.25 with a discount of 5, the values
    // expected in the grid below.
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataFatture"), {{QStringLiteral("Numero"), 1},
                                                                              {QStringLiteral("Anno"), 2026},
                                                                              {QStringLiteral("Data"), QStringLiteral("2026-03-01")},
                                                                              {QStringLiteral("IdClifor"), cliente}});
    datiprova::Inserisci(QStringLiteral("RigheFatture"), {{QStringLiteral("idDocumento"), id},
                                                          {QStringLiteral("NumeroRiga"), 1},
                                                          {QStringLiteral("Codice"), QStringLiteral("A1")},
                                                          {QStringLiteral("Prezzo"), 9.25},
                                                          {QStringLiteral("sconto"), 5}});
    VociDocumento voci;
    ArgomentiRigheDocumenti a;
    a.idCliFor = qint32(cliente);
    auto f = Apri(a, voci);
    M& m = f->Modello();
    f->chkUltimoPrezzoFatture->click();
    // Typed in lower case while the invoice has "A1": the case of the letters must not prevent the
    // match.
    QVERIFY(m.setData(m.index(0, M::ColCodice), QStringLiteral("a1")));
    QCOMPARE(m.index(0, M::ColPrezzo).data().toString(), QStringLiteral("9,25"));
    // The discount is displayed with a trailing blank, which is part of the expected text.
    QCOMPARE(m.index(0, M::ColSconto).data().toString(), QStringLiteral("5 "));
    // Price and discount come from the invoice; the empty description shows that no article data
    // were filled in.
    QVERIFY(m.index(0, M::ColDescrizione).data().toString().isEmpty());
    // A code the client never had: no price.
    QVERIFY(m.setData(m.index(1, M::ColCodice), QStringLiteral("B2")));
    QVERIFY(m.index(1, M::ColPrezzo).data().toString().isEmpty());
}

// Quantities of the same article add up across the rows. Stock is 10 and the minimum 5: the first
// row takes 3 and leaves 7, no warning; the second takes 4, which alone would leave 6, but
// together they leave 3 and the warning appears. A quotation with the same entries stays silent.
void TestFrmRigheDocumenti::sottoScortaEFornitore()
{
    amb->contesto.Opzioni.AvvertireSottoScorta = true;
    amb->contesto.Opzioni.CriterioRicercaMagazzino = 1;
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Giacenza"), 10}, {QStringLiteral("ScortaMinima"), 5},
                                               {QStringLiteral("idTabIVA"), 22}, {QStringLiteral("PrezzoNetto"), 3}});
    const qint64 fornitore = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
    for (const TipoDocumento tipo : {TipoDocumento::FatturaAcc, TipoDocumento::Preventivo}) {
        // Messages accumulate in the environment shared by both passes, so the list is emptied
        // before each of them.
        amb->messaggi.Pulisci();
        VociDocumento voci;
        ArgomentiRigheDocumenti a;
        a.tipo = tipo;
        auto f = Apri(a, voci);
        M& m = f->Modello();
        QVERIFY(m.setData(m.index(0, M::ColCodice), QStringLiteral("A1")));
        QVERIFY(m.setData(m.index(0, M::ColQuantita), QStringLiteral("3")));
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        QVERIFY(m.setData(m.index(1, M::ColCodice), QStringLiteral("A1")));
        QVERIFY(m.setData(m.index(1, M::ColQuantita), QStringLiteral("4")));
        QCOMPARE(amb->messaggi.Testi(), tipo == TipoDocumento::FatturaAcc
                                            ? QStringList{QStringLiteral("Attenzione: con la quantità digitata la giacenza "
                                                                         "dell'articolo con codice A1 andrà sotto scorta minima")}
                                            : QStringList());
    }
    // A supplier order names an article the supplier does not sell: a notice, the code kept.
    amb->messaggi.Pulisci();
    VociDocumento voci;
    ArgomentiRigheDocumenti a;
    a.tipo = TipoDocumento::OrdineFornitore;
    a.idCliFor = qint32(fornitore);
    auto f = Apri(a, voci);
    M& m = f->Modello();
    QVERIFY(m.setData(m.index(0, M::ColCodice), QStringLiteral("A1")));
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Nella scheda magazzino di questo articolo non compare questo fornitore")});
    // The notice does not stop the row from being filled: the article's net price of 3 is still
    // proposed.
    QCOMPARE(m.index(0, M::ColPrezzo).data().toString(), QStringLiteral("3,00"));
}

// The article button works on the current row and needs a code there. Renaming the article in its
// own window must also rename it in the row, or the row would keep a code that no longer exists.
void TestFrmRigheDocumenti::schedaArticolo()
{
    datiprova::Articolo(QStringLiteral("OLD"), {{QStringLiteral("Descrizione"), QStringLiteral("vecchio")}, {QStringLiteral("idTabIVA"), 22}});
    VociDocumento voci{Riga(QStringLiteral("nota")), Riga(QStringLiteral("vecchio"))};
    voci[1].Codice = QStringLiteral("OLD");
    auto f = Apri(ArgomentiRigheDocumenti(), voci);
    f->TDBGrid1->setCurrentIndex(f->Modello().index(0, M::ColDescrizione));
    QVERIFY(!f->cmdModificaArticolo->isEnabled());
    f->TDBGrid1->setCurrentIndex(f->Modello().index(1, M::ColDescrizione));
    QVERIFY(f->cmdModificaArticolo->isEnabled());
    GestoreFinestre<frmEditMagazz> g([](frmEditMagazz& a, const bool& chiusa) {
        auto* codice = a.findChild<QLineEdit*>(QStringLiteral("txtCodice"));
        // Inside the handler a failed QVERIFY returns from the lambda alone; the test function
        // itself goes on to the checks after the click.
        QVERIFY(codice);
        QCOMPARE(codice->text(), QStringLiteral("OLD"));
        Scrivi(codice, QStringLiteral("NEW"));
        Premi(&a, "cmdOk");
        // chiusa is a reference, so it is read after the press and shows whether the confirmation
        // really closed the window.
        QVERIFY(chiusa);
    });
    f->cmdModificaArticolo->click();
    QCOMPARE(g.aperte, 1);
    QCOMPARE(f->Righe().at(1).Codice, QStringLiteral("NEW"));
    QCOMPARE(StackParametri::Numero(), 0);
}

// The close button first tries to store the cell being edited. A refused value gives its message
// and keeps the window open; a second click closes without that value, and the caller's rows come
// back as they were.
void TestFrmRigheDocumenti::chiusuraConValoreRifiutato()
{
    VociDocumento voci{Riga(QStringLiteral("a"), QStringLiteral("10"), 22)};
    const VociDocumento prima = voci;
    auto f = Apri(ArgomentiRigheDocumenti(), voci);
    const QModelIndex sconto = f->Modello().index(0, M::ColSconto);
    f->TDBGrid1->setCurrentIndex(sconto);
    f->TDBGrid1->edit(sconto);
    // For a cell being edited, indexWidget() returns its open editor, so the text can be set
    // without being committed yet.
    auto* casella = qobject_cast<QLineEdit*>(f->TDBGrid1->indexWidget(sconto));
    QVERIFY(casella);
    casella->setText(QStringLiteral("10+20"));
    f->cmdChiudi->click();
    QVERIFY(f->isVisible());
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Sconto non corretto")});
    QCOMPARE(voci, prima);
    // The message has been given once and the refused text does not block the window again.
    f->cmdChiudi->click();
    QVERIFY(!f->isVisible());
    QCOMPARE(voci, prima);
}

void TestFrmRigheDocumenti::rigaPercentuale_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QStringList>("testo");
    QTest::addColumn<QStringList>("attese");
    const QStringList testo{QStringLiteral("Contributo integrativo 4%")};
    // An invoice gets two rows, a blank separator and the configured text. Without a text, or on a
    // delivery note, F5 adds nothing.
    QTest::newRow("fattura") << TipoDocumento::Fattura << testo << QStringList{"a", "", "Contributo integrativo 4%"};
    QTest::newRow("fattura senza testo") << TipoDocumento::Fattura << QStringList() << QStringList{"a"};
    QTest::newRow("ddt") << TipoDocumento::Ddt << testo << QStringList{"a"};
}

void TestFrmRigheDocumenti::rigaPercentuale()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QStringList, testo);
    amb->contesto.Impostazioni.RigaPercentualeImponibileTesto = testo;
    amb->contesto.Impostazioni.RigaPercentualeImponibileValore = 4;
    amb->contesto.Impostazioni.RigaPercentualeImponibileCodIva = 22;
    VociDocumento voci{Riga(QStringLiteral("a"), QStringLiteral("250"), 22)};
    ArgomentiRigheDocumenti a;
    a.tipo = tipo;
    auto f = Apri(a, voci);
    f->TDBGrid1->setFocus();
    QTest::keyClick(f->TDBGrid1, Qt::Key_F5);
    QTEST(Descrizioni(f->Righe()), "attese");
    // Index 2 exists in the first case alone. The amount there is 4 per cent of the 250 taxable,
    // which is 10.
    if (f->Righe().size() == 3)
        QCOMPARE(modRigheDocumento::TestoNumero(f->Righe().at(2).Prezzo), QStringLiteral("10"));
}

void TestFrmRigheDocumenti::colonnaImporto_data()
{
    QTest::addColumn<bool>("mostraTotale");
    QTest::addColumn<bool>("prezziTotali");
    QTest::addColumn<bool>("visibile");
    QTest::newRow("nascosta") << false << false << false;
    QTest::newRow("mostrata dall'opzione") << true << false << true;
    // The amount is typed there in total-price mode: never hidden then.
    QTest::newRow("prezzi totali") << false << true << true;
}

// Either setting is enough to show the amount column. The last check makes sure that the
// total-price mode also reaches the model and does not just change what is visible.
void TestFrmRigheDocumenti::colonnaImporto()
{
    QFETCH(bool, mostraTotale);
    QFETCH(bool, prezziTotali);
    amb->contesto.Opzioni.MostraTotaleRigheDocumento = mostraTotale;
    VociDocumento voci;
    ArgomentiRigheDocumenti a;
    a.tipo = TipoDocumento::Fattura;
    a.prezziTotali = prezziTotali;
    auto f = Apri(a, voci);
    QTEST(!f->TDBGrid1->isColumnHidden(M::ColImporto), "visibile");
    QCOMPARE(f->Modello().Parametri().prezziTotali, prezziTotali);
}

// Generates main() with a QApplication. The .moc include below is needed because a class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestFrmRigheDocumenti)
#include "tst_frmRigheDocumenti.moc"
