// The stock load and unload window: search, checks, booking, remembered values, options.
#include <QtTest>
#include <QCheckBox>
#include <QLabel>

#include "DatiProva.h"
#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modNumeriDocumento.h"
#include "core/modOpzioni.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmCaricaOrdine.h"
#include "warehouse/frmCarScar.h"
#include "warehouse/modMagazzino.h"

using modDatabase::Db;

namespace {

// Set-up that each test builds first. It enters the firm, opens the database, then assigns the
// global options, user and work date, so changes an earlier test made to those globals are
// overwritten. VITE'8 must stay the only article, because Giacenza() and several checks read
// Magazzino without a WHERE.
struct Ditta {
    AmbienteTest amb;
    qint64 bianchi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("CarScar"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.CriterioRicercaMagazzino = 1;
        OpzioniProgramma.AvvertireSottoScorta = true;
        UtenteCorrente = UtenteProgramma();
        DatiSessione.DataDiLavoro = QDate(2026, 12, 14);
        // Saving an empty set overwrites the values the window proposes on opening. A test that
        // wants a remembered value must save its own after this constructor has run, as the unload
        // test does with entry 5.
        modNumeriDocumento::ValoriCondivisi vuoti;
        modNumeriDocumento::SalvaRipristinaValori(vuoti, false);
        bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
        datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"));
        // The apostrophe in the code shows whether it gets through the SQL intact. Stock 10 and
        // minimum 5 let an unload of 6 end at 4, below the minimum. The two prices differ so that
        // the load test can tell the price boxes apart.
        datiprova::Articolo(QStringLiteral("VITE'8"), {{QStringLiteral("Descrizione"), QStringLiteral("Vite da 8")},
                                                       {QStringLiteral("UM"), QStringLiteral("PZ")},
                                                       {QStringLiteral("Giacenza"), 10},
                                                       {QStringLiteral("ScortaMinima"), 5},
                                                       {QStringLiteral("PrezzoListino"), 2.0},
                                                       {QStringLiteral("PrezzoNetto"), 1.5}});
    }
};

// The window takes its input from the parameter stack while it is being constructed, so both
// values must be pushed first: the mode ("C" load, "S" unload), then the article code on top. An
// empty code opens it with no article. The window is returned not yet shown.
std::unique_ptr<frmCarScar> Apri(const QString& modo, const QString& codice)
{
    StackParametri::Push(modo);
    StackParametri::Push(codice);
    return std::make_unique<frmCarScar>();
}

// The article search runs only in the active window.
void Attiva(QWidget* w)
{
    w->show();
    w->activateWindow();
    // QVERIFY returns only from this helper: if the window never becomes active the test is marked
    // as failed, but its remaining lines still run.
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Reads the stock back from the table, not from the window, so it tells what was really booked.
double Giacenza() { return Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino")).toDouble(); }

}  // namespace

class TestFrmCarScar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // Runs after each test and each data row. A parameter left on the shared stack would be taken
    // by the next window opened, so every window must use up exactly what was pushed for it.
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }
    void caricoDaFornitore();
    void scaricoNascondeICosti();
    void articoloEliminatoNelFrattempo();
    void causaleNonRegistrata_data();
    void causaleNonRegistrata();
    void controlliDiOk();
    void quantitaGrande_data();
    void quantitaGrande();
    void codiceABarreNonMostrato();
    void caricaOrdine_data();
    void caricaOrdine();
    void opzioneAggiornaPrezzi();
    void ricercaSoloNellaFinestraAttiva();
};

// A load from BIANCHI: party and article searched, costs proposed, stock booked, the window
// cleared for the next article, and the same date, party and number proposed on reopening.
void TestFrmCarScar::caricoDaFornitore()
{
    Ditta d;
    {
        // The block destroys this window before the second one opens, so what g shows can only
        // come from values kept outside the window.
        auto f = Apri(QStringLiteral("C"), QStringLiteral("VITE'8"));
        Attiva(f.get());
        QCOMPARE(f->windowTitle(), QStringLiteral("Carico magazzino"));
        QCOMPARE(f->lblCliFor->text(), QStringLiteral("Fornitore"));
        QCOMPARE(f->cmdOk->text(), QStringLiteral("&Carica"));
        QCOMPARE(f->txtDataMov->Text(), QStringLiteral("14/12/2026"));
        Scrivi(f->txtCliFor, QStringLiteral("bia"));
        // The handler is called directly, so the search does not depend on real focus events. It
        // completes the lower-case part "bia" to the full name.
        f->txtCliFor_LostFocus();
        QCOMPARE(f->txtCliFor->text(), QStringLiteral("BIANCHI"));
        f->txtCodice_LostFocus();
        QCOMPARE(f->txtCodArt->text(), QStringLiteral("VITE'8"));
        QCOMPARE(f->txtDescr->text(), QStringLiteral("Vite da 8"));
        QCOMPARE(f->txtGiacenza->text(), QStringLiteral("10"));
        QCOMPARE(f->txtPrezzo->text(), QStringLiteral("2,00"));
        QCOMPARE(f->txtPrNetto->text(), QStringLiteral("1,50"));
        // Nothing has been loaded yet, so the label says so. After the booking below, the same
        // label in the second window shows a date.
        QCOMPARE(f->lblUltimoCarico->text(), QStringLiteral("Ultimo carico: (mancante)"));
        Scrivi(f->txtSc1, QStringLiteral("10"));
        // The net cost is worked out again from the list price, not from the 1,50 stored: 2,00
        // less 10% gives 1,80.
        f->CalcPrNetto();
        QCOMPARE(f->txtPrNetto->text(), QStringLiteral("1,80"));
        Scrivi(f->txtQMov, QStringLiteral("4"));
        Scrivi(f->txtNDoc, QStringLiteral("B/12"));
        // Two days before the work date, so that a mix-up between document date and movement date
        // shows in the checks below.
        f->txtDataDoc->SetText(QStringLiteral("12/12/2026"));
        Premi(f.get(), "cmdOk");
        QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
        QVERIFY(f->Movimentato());
        QCOMPARE(Giacenza(), 14.0);
        // The journal row is compared as one string. In SQLite a NULL field would turn the whole
        // concatenation into NULL, so a missing value fails too. Real numbers come out with a
        // decimal part: quantity 4 reads "4.0". The 1 after it is the reason for a load.
        QCOMPARE(Db().Valore(QStringLiteral("SELECT Codice || '|' || quantita || '|' || idCausale || '|' || NDocumento || '|' || "
                                            "DataDocumento || '|' || IdClifor || '|' || PrezzoNetto FROM GiornaleMagazzino"))
                     .toString(),
                 QStringLiteral("VITE'8|4.0|1|B/12|2026-12-12|%1|1.8").arg(d.bianchi));
        // The load also stores the discount typed, 10, on the link between article and supplier.
        QCOMPARE(Db().Valore(QStringLiteral("SELECT Sc1 FROM LinkMagazzinoFornitori")).toDouble(), 10.0);
        // Ready for the next article; date, party and number stay.
        QVERIFY(f->txtCodArt->text().isEmpty());
        QVERIFY(f->txtQMov->text().isEmpty());
        QVERIFY(f->lblUltimoCarico->text().isEmpty());
        QCOMPARE(f->txtCliFor->text(), QStringLiteral("BIANCHI"));
        QCOMPARE(f->txtNDoc->text(), QStringLiteral("B/12"));
        // The window is left through reject once the movement is booked, and the date, party and
        // number are still proposed on reopening.
        f->reject();
    }
    auto g = Apri(QStringLiteral("C"), QString());
    QCOMPARE(g->txtCliFor->text(), QStringLiteral("BIANCHI"));
    QCOMPARE(g->txtNDoc->text(), QStringLiteral("B/12"));
    QCOMPARE(g->txtDataDoc->Text(), QStringLiteral("12/12/2026"));
    // The party is remembered too: the next load goes to BIANCHI without a new search.
    Attiva(g.get());
    g->txtCodice->setText(QStringLiteral("VITE"));
    g->txtCodice_LostFocus();
    // The date shown is that of the movement, 14/12, not the 12/12 of the document.
    QCOMPARE(g->lblUltimoCarico->text(), QStringLiteral("Ultimo carico: 14/12/2026"));
}

// An unload hides the costs and the supplier-code search, even when that was remembered
// ticked, and passes no cost; below the minimum the user is warned once.
void TestFrmCarScar::scaricoNascondeICosti()
{
    Ditta d;
    modNumeriDocumento::ValoriCondivisi v;
    // Entry 5 is the remembered tick of the supplier-code search. It is saved after Ditta, whose
    // constructor empties these values, and before the window opens and reads them.
    v[5] = QStringLiteral("1");
    modNumeriDocumento::SalvaRipristinaValori(v, false);
    auto f = Apri(QStringLiteral("S"), QStringLiteral("VITE'8"));
    Attiva(f.get());
    QCOMPARE(f->windowTitle(), QStringLiteral("Scarico magazzino"));
    QCOMPARE(f->lblCliFor->text(), QStringLiteral("Cliente"));
    // These checks mean something only because Attiva has shown the window: isVisible() is false
    // for the children of a window not yet shown.
    for (QWidget* w : std::initializer_list<QWidget*>{f->txtPrezzo, f->txtSc1, f->txtPrNetto, f->chkAggiornaPrezziMagazzino,
                                                      f->chkCodPForn, f->cmdCaricaOrdine, f->lblUltimoCarico})
        QVERIFY(!w->isVisible());
    // Being hidden is not enough: a box still ticked would make the search work on supplier codes
    // with nothing on screen to tell the user.
    QVERIFY(!f->chkCodPForn->isChecked());
    f->txtCodice_LostFocus();
    Scrivi(f->txtQMov, QStringLiteral("6"));
    Premi(f.get(), "cmdOk");
    // 10 less 6 leaves 4, under the minimum of 5. The warning does not stop the booking, as the
    // stock read next shows.
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("ATTENZIONE: la giacenza di uno o più articoli è sotto la scorta minima")});
    QCOMPARE(Giacenza(), 4.0);
    // No customer was given, so IdClifor is NULL and needs IFNULL to keep the concatenation from
    // becoming NULL. The cost is booked as 0 although the article has a net price of 1.5.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idCausale || '|' || PrezzoNetto || '|' || IFNULL(IdClifor, 'null') FROM GiornaleMagazzino")).toString(),
             QStringLiteral("2|0.0|null"));
}

// Another user deletes the article found: the movement books nothing and the window tells
// why, once the unit has ended.
void TestFrmCarScar::articoloEliminatoNelFrattempo()
{
    Ditta d;
    auto f = Apri(QStringLiteral("S"), QStringLiteral("VITE'8"));
    Attiva(f.get());
    f->txtCodice_LostFocus();
    // Deleted after the search, so the window still holds an article that the table no longer has.
    // Booking must look at the table again and not rely on what was found earlier.
    Db().Esegui(QStringLiteral("DELETE FROM Magazzino"));
    Scrivi(f->txtQMov, QStringLiteral("6"));
    Premi(f.get(), "cmdOk");
    QCOMPARE(d.amb.messaggi.Testi(),
             QStringList{QStringLiteral("L'Articolo di codice VITE'8 non è più presente in archivio: impossibile effettuarne lo scarico")});
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), 0);
    // Shows that the refused movement leaves no transaction open, which would hold up later
    // writes.
    QVERIFY(!Db().InTransazione());
}

void TestFrmCarScar::causaleNonRegistrata_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("causale");
    // The numbers are the reasons the two modes book with, the same 1 and 2 seen in the journal
    // rows of the tests above.
    QTest::newRow("carico") << "C" << 1;
    QTest::newRow("scarico") << "S" << 2;
}

// The firm's table of movement reasons lacks the window's own: the movement is refused with a
// message, nothing is booked, and the window stays with what was typed.
void TestFrmCarScar::causaleNonRegistrata()
{
    QFETCH(QString, modo);
    QFETCH(int, causale);
    Ditta d;
    // Removes only the reason this mode needs, so the refusal comes from that row and not from an
    // empty table.
    Db().Esegui(QStringLiteral("DELETE FROM CausMovMag WHERE idCausale = ?"), {causale});
    auto f = Apri(modo, QStringLiteral("VITE'8"));
    Attiva(f.get());
    f->txtCodice_LostFocus();
    Scrivi(f->txtQMov, QStringLiteral("6"));
    Premi(f.get(), "cmdOk");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modMagazzino::TestoCausaleNonRegistrata(causale)});
    QCOMPARE(Giacenza(), 10.0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), 0);
    QVERIFY(!Db().InTransazione());
    QVERIFY(f->isVisible());
    QCOMPARE(f->txtQMov->text(), QStringLiteral("6"));
}

void TestFrmCarScar::controlliDiOk()
{
    Ditta d;
    auto f = Apri(QStringLiteral("C"), QString());
    Attiva(f.get());
    Premi(f.get(), "cmdOk");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("E' necessario specificare un articolo")});
    QCOMPARE(f->focusWidget(), f->txtCodice);
    // A failed search: OK does nothing more.
    d.amb.messaggi.Pulisci();
    // Leaving the empty code box searches nothing and shows nothing: the check below counts only
    // the message for NIENTE.
    f->txtCodice_LostFocus();
    Scrivi(f->txtCodice, QStringLiteral("NIENTE"));
    f->txtCodice_LostFocus();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Articolo non registrato")});
    d.amb.messaggi.Pulisci();
    // The article box is filled by hand, so it is the failed search, not an empty box, that stops
    // OK.
    f->txtCodArt->setText(QStringLiteral("VITE'8"));
    {
        // OK alone, without the search its focus change would start in the active window.
        QWidget altra;
        Attiva(&altra);
        Premi(f.get(), "cmdOk");
    }
    QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u"|")));
    Attiva(f.get());
    Scrivi(f->txtCodice, QStringLiteral("VITE"));
    f->txtCodice_LostFocus();
    f->txtDataMov->SetText(QString());
    Scrivi(f->txtQMov, QStringLiteral("1"));
    Premi(f.get(), "cmdOk");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Data movimento mancante")});
    // The date control is made of parts, and the focus goes to its inner text box, not to the
    // control itself.
    QCOMPARE(f->focusWidget(), f->txtDataMov->txtData());
    QCOMPARE(Giacenza(), 10.0);
    // A supplier's code needs a supplier.
    d.amb.messaggi.Pulisci();
    f->chkCodPForn->setChecked(true);
    // The party is emptied while the supplier-code box is ticked, so the code cannot be tied to a
    // supplier and the search refuses before looking.
    f->txtCliFor->clear();
    f->txtCodice_LostFocus();
    QCOMPARE(d.amb.messaggi.Testi(),
             QStringList{QStringLiteral("Impossibile utilizzare il codice presso fornitore se non si specifica un fornitore")});
}

// Six characters pass, seven ask; No keeps the window on the quantity.
void TestFrmCarScar::quantitaGrande_data()
{
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<int>("domande");
    QTest::addColumn<double>("giacenza");
    // The limit counts characters of the typed text, not the value. "100000" has six and is booked
    // without a question, so the answer in this row is never used: 10 + 100000 = 100010.
    QTest::addRow("sei") << "100000" << false << 0 << 100010.0;
    QTest::addRow("sette, no") << "1000000" << false << 1 << 10.0;
    QTest::addRow("sette, sì") << "1000000" << true << 1 << 1000010.0;
}

void TestFrmCarScar::quantitaGrande()
{
    Ditta d;
    auto f = Apri(QStringLiteral("C"), QStringLiteral("VITE'8"));
    Attiva(f.get());
    f->txtCodice_LostFocus();
    QFETCH(QString, quantita);
    QFETCH(bool, risposta);
    Scrivi(f->txtQMov, quantita);
    // The answer must be in place before OK, because the question is asked and answered inside the
    // click.
    d.amb.messaggi.risposte = {risposta};
    Premi(f.get(), "cmdOk");
    // QTEST compares with the data column of that name and needs the same type, hence the cast to
    // int.
    QTEST(int(d.amb.messaggi.mostrati.size()), "domande");
    QTEST(Giacenza(), "giacenza");
}

// With barcode search chosen in the options the code passed is not shown.
void TestFrmCarScar::codiceABarreNonMostrato()
{
    Ditta d;
    // Set after Ditta, which puts the criterion at 1, and before the window is built, because the
    // constructor chooses the search box from it.
    OpzioniProgramma.CriterioRicercaMagazzino = 3;
    auto f = Apri(QStringLiteral("C"), QStringLiteral("VITE'8"));
    QVERIFY(f->chkCodBarre->isChecked());
    QVERIFY(f->txtCodice->text().isEmpty());
    // The search boxes exclude each other: ticking one clears the other.
    f->chkDescrizione->setChecked(true);
    QVERIFY(!f->chkCodBarre->isChecked());
}

void TestFrmCarScar::caricaOrdine_data()
{
    QTest::addColumn<bool>("procedi");
    QTest::newRow("ordine caricato") << true;
    QTest::newRow("annullato") << false;
}

// "Carica ordine" opens the receipt of a supplier order; the window counts as having moved stock
// only when the order was received.
void TestFrmCarScar::caricaOrdine()
{
    QFETCH(bool, procedi);
    Ditta d;
    // The id returned ties the order line below to this header. The number 5 is what the test
    // later types to find the order.
    const qint64 ordine = datiprova::Inserisci(QStringLiteral("TestataOrdForn"), {{QStringLiteral("Numero"), 5}, {QStringLiteral("Anno"), 2026},
                                                                                  {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                                  {QStringLiteral("Data"), QStringLiteral("2026-12-01")},
                                                                                  {QStringLiteral("IdClifor"), d.bianchi}});
    datiprova::Inserisci(QStringLiteral("RigheOrdForn"), {{QStringLiteral("idDocumento"), ordine}, {QStringLiteral("NumeroRiga"), 1},
                                                          {QStringLiteral("Codice"), QStringLiteral("VITE'8")},
                                                          {QStringLiteral("quantita"), 3}, {QStringLiteral("Prezzo"), 2.0}});
    auto f = Apri(QStringLiteral("C"), QString());
    // The handler must be in place before the button is pressed, since it works the receipt window
    // while the click is still running. In the cancelled case it searches for the order but never
    // presses OK, which shows that finding an order books nothing.
    GestoreFinestre<frmCaricaOrdine> finestre([procedi](frmCaricaOrdine& o, const bool&) {
        Scrivi(o.txtNumero, QStringLiteral("5"));
        o.cmdCerca->click();
        if (procedi)
            o.cmdOk->click();
    });
    Premi(f.get(), "cmdCaricaOrdine");
    QCOMPARE(finestre.aperte, 1);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(f->Movimentato(), procedi);
    // The order line has quantity 3, so receiving it takes the stock from 10 to 13.
    QCOMPARE(Giacenza(), procedi ? 13.0 : 10.0);
}

// A click on the check box changes the option when the window closes.
void TestFrmCarScar::opzioneAggiornaPrezzi()
{
    Ditta d;
    OpzioniProgramma.AggiornaPrezziMagazzinoDuranteCarico = true;
    auto f = Apri(QStringLiteral("C"), QString());
    QVERIFY(f->chkAggiornaPrezziMagazzino->isChecked());
    // click() emits clicked as a user's click does, whereas setChecked() would only emit toggled.
    f->chkAggiornaPrezziMagazzino->click();
    // Leaving through reject still writes the option: it is a setting, not part of a movement to
    // be confirmed.
    f->reject();
    QVERIFY(!OpzioniProgramma.AggiornaPrezziMagazzinoDuranteCarico);
}

// The code box losing the focus to another window (a chooser, a message, the user switching
// away) searches nothing; back in the window, it does.
void TestFrmCarScar::ricercaSoloNellaFinestraAttiva()
{
    Ditta d;
    auto f = Apri(QStringLiteral("C"), QString());
    Attiva(f.get());
    Scrivi(f->txtCodice, QStringLiteral("VITE'8"));
    QWidget altra;
    Attiva(&altra);
    // The handler is called by hand while the other window is active, so it is the handler's own
    // check of the active window that is tested.
    f->txtCodice_LostFocus();
    QVERIFY(f->txtCodArt->text().isEmpty());
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    Attiva(f.get());
    f->txtCodice_LostFocus();
    QCOMPARE(f->txtCodArt->text(), QStringLiteral("VITE'8"));
}

QTEST_MAIN(TestFrmCarScar)
#include "tst_frmCarScar.moc"
