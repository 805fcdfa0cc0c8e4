// The accompanying invoice window: added from its browse with the client's few defaults, its
// destination and carrier, saved with its registration; reopened with its transport data and
// registration; the destination rules, who carries the goods, and the rights it checks.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "CaricaProva.h"
#include "FinestreDocumenti.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/modUtenti.h"
#include "core/ui/DateGiornoUD.h"
#include "documents/frmEditFattAcc.h"
#include "documents/tests/DittaFatture.h"
#include "documents/ui/frmBrDocumenti.h"
#include "platform/ui/ModelloPaginato.h"

using finestredocumenti::Apri;
using finestredocumenti::Editor;
using namespace caricaprova;

namespace {

// The invoice firm whose client has bank, terms, both charges, discount, ABI/CAB, an agent and
// a usual carrier given by name only; a second client to ship to.
struct DittaW : Ditta {
    // Keys read back by the constructor, which the tests compare with the stored idVettore1 and
    // idDestinazione columns.
    qint32 vettore = 0, verdi = 0;
    DittaW()
    {
        // The carrier goes in first and its key is read at once, because UltimoId gives only the
        // latest insert. The client below names it by text in Vettore1, so the window has to find
        // the key from the name.
        c().Esegui(QStringLiteral("INSERT INTO TabellaVettori (Descrizione) VALUES ('CORRIERE RAPIDO')"));
        vettore = qint32(c().UltimoId());
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('BIANCHI', 'BIANCHI', 'A')"));
        const qint64 agente = c().UltimoId();
        // The transport charge 7, ABI, CAB and agent are filled so that a test can see the window
        // leave them out; an empty column would prove nothing. The bank charge 5 and the 2 %
        // discount enter the totals worked out further down.
        c().Esegui(QStringLiteral("UPDATE CliFor SET PartitaIVA = '01234567890', BancaAppoggio = 'BANCA UNO', ABI = '01234', "
                                  "CAB = '05678', SpeseBanca = ?, SpeseTrasporto = ?, ScontoAbituale = 2, idAgente = ?, "
                                  "idCondPag = ?, Vettore1 = 'CORRIERE RAPIDO' WHERE idCliFor = ?"),
                   {I("5").PerDb(), I("7").PerDb(), agente, condPag, cliente});
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA) "
                                  "VALUES ('VERDI', 'VERDI', 'C', '09876543210')"));
        verdi = qint32(c().UltimoId());
        // The working date puts new documents in 2024, the year of the "1/2024/A" numbers and of
        // the ProgrDocumenti row that numeroEProgressivo inserts.
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
        // With multiple entry off, OK closes the window and result() can be compared with
        // Accepted. inserimentiMultipli turns it on again before opening its window.
        ctx.Opzioni.InserimentiMultipli = false;
    }
};

// Leaves the destination box as a user does.
void LasciaDestinazione(frmEditFattAcc& f, const QString& testo)
{
    // The focus events are sent straight to the box, so the window need not be shown or active.
    // sendEvent returns after the handlers have run, so callers can read the looked-up text on
    // their next line.
    QFocusEvent dentro(QEvent::FocusIn);
    QCoreApplication::sendEvent(f.txtDestinazione, &dentro);
    f.txtDestinazione->setText(testo);
    QFocusEvent fuori(QEvent::FocusOut);
    QCoreApplication::sendEvent(f.txtDestinazione, &fuori);
}

// Runs the client lookup directly, without focus events. Tests call it before leaving the
// destination empty, because an empty destination is filled from the client.
void Cliente(frmEditFattAcc& f)
{
    f.txtCliente->setText(QStringLiteral("ROSSI"));
    f.CercaCliente();
}

// An amount box typed and left, as a user does.
void Digita(QLineEdit* casella, const QString& testo)
{
    // The order matters: QLineEdit::setText clears the modified flag, so the flag is set after the
    // text. Without it the amount would look like one written by the program.
    casella->setText(testo);
    casella->setModified(true);
    QFocusEvent fuori(QEvent::FocusOut);
    QCoreApplication::sendEvent(casella, &fuori);
}

// Delivers one key press to the widget whatever has the focus, which lets the tests use it on a
// window that is not shown.
void Tasto(QWidget* w, Qt::Key tasto)
{
    QKeyEvent e(QEvent::KeyPress, tasto, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

// Lets a TipoDocumento be the type of a test data column, as in caricaESegna_data. The macro has
// to stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(TipoDocumento)

class TestFrmEditFattAcc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void aggiuntaDalBrowse();
    void riapertura();
    void destinazione_data();
    void destinazione();
    void trasportoACura();
    void inserimentiMultipli();
    void diritti();
    void vociCarica_data();
    void vociCarica();
    void caricaESegna_data();
    void caricaESegna();
    void numeroEProgressivo_data();
    void numeroEProgressivo();
    void totaleConBolli();
};

// Rows for the question OK asks when invoice number and VAT progressive differ. An empty string
// leaves the proposed value in its box.
void TestFrmEditFattAcc::numeroEProgressivo_data()
{
    QTest::addColumn<QString>("numero");       // typed, empty: as proposed
    QTest::addColumn<QString>("progressivo");  // typed, empty: as proposed
    QTest::addColumn<bool>("domanda");
    // Its own numbering (1) beside the register's (4): asked only about a number typed.
    QTest::newRow("proposti") << "" << "" << false;
    // Here 2 is compared with the proposed 4, and in the next row the proposed 1 with 5: one typed
    // box is enough for the question. In the last row both are typed but equal, 7 and 7, so
    // nothing is asked.
    QTest::newRow("numero digitato") << "2" << "" << true;
    QTest::newRow("progressivo digitato") << "" << "5" << true;
    QTest::newRow("digitati uguali") << "7" << "7" << false;
}

// Types the row's numbers over the proposals, completes the invoice and presses OK. The invoice
// must be stored in each row, asked about or not, since the answer given is Yes.
void TestFrmEditFattAcc::numeroEProgressivo()
{
    QFETCH(QString, numero);
    QFETCH(QString, progressivo);
    QFETCH(bool, domanda);
    DittaW d;
    // The register's last number is 3, so the window proposes 4. The row has to exist before the
    // window opens, as the proposals are checked straight afterwards.
    d.c().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_VEND', 3)"));
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
    QCOMPARE(f->txtNumero->text(), QStringLiteral("1"));
    QCOMPARE(f->txtProgrIVA->text(), QStringLiteral("4"));
    for (const auto& [casella, testo] : {std::pair{f->txtNumero, numero}, std::pair{f->txtProgrIVA, progressivo}})
        if (!testo.isEmpty()) {
            // Selecting first makes the keys replace the proposal; otherwise "2" would be added to
            // the "1" already there. keyClicks is used instead of setText because only real keys
            // make the number a typed one.
            casella->selectAll();
            QTest::keyClicks(casella, testo);
        }
    Cliente(*f);
    LasciaDestinazione(*f, QString());
    {
        // The editor must exist before the click, as it answers the rows window that the click
        // opens; the block ends it once the rows are in.
        Editor righe;
        f->cmdRighe_Click();
    }
    f->ProponiGiornale();
    // Clearing here leaves in the list only what OK raises. The answer is queued before the click
    // because the question is asked and answered inside it.
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    const QStringList testi = d.amb.messaggi.Testi();
    // Only the start of the text is matched, so a change in the rest of the question does not
    // break the test. If the check fails, the messages are printed joined together.
    const bool chiesta = std::any_of(testi.cbegin(), testi.cend(), [](const QString& t) {
        return t.startsWith(QStringLiteral("Il numero della fattura è diverso dal progressivo IVA"));
    });
    QVERIFY2(chiesta == domanda, qPrintable(testi.join(u'|')));
    QCOMPARE(d.Conta(QStringLiteral("TestataFattAcc")), 1);
}

// Goes through the list's add button: the lambda fills in and confirms the window while
// cmdIns_Click is still running, and the stored rows are read once it returns. A QCOMPARE failing
// in the lambda leaves only the lambda, so the checks after the click still run.
void TestFrmEditFattAcc::aggiuntaDalBrowse()
{
    DittaW d;
    frmBrDocumenti elenco(nullptr, TipoDocumento::FatturaAcc);
    GestoreFinestre<frmEditFattAcc> finestra([&d](frmEditFattAcc& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta fatture accompagnatorie"));
        QVERIFY(f.cmdOk->isDefault());
        QCOMPARE(f.txtNumero->text(), QStringLiteral("1"));
        QCOMPARE(f.cmdFattDocumenti->text(), QStringLiteral("D.d.t."));
        // isVisibleTo tells whether a widget would show if its window did, so the result does not
        // depend on the window being on screen. The carrier's label and box are in this list only
        // because no choice is made yet; they appear with optVettore.
        for (QWidget* w : std::initializer_list<QWidget*>{f.frTipoDocumento, f.txtAgente, f.txtABI, f.txtCAB, f.chkGestirePrezziTotali,
                                                          f.cmbComunicazioneIVA, f.chkUsaRitenutaAcconto, f.lblVett1, f.cmbVett1})
            QVERIFY2(!w->isVisibleTo(&f), qPrintable(w->objectName()));
        QStringList etichette;
        // Labels are found through their buddy, the box they belong to, and not by object name.
        // Sorting the texts afterwards makes the comparison independent of the order in which
        // findChildren meets them.
        for (const QLabel* l : f.findChildren<QLabel*>())
            if (l->buddy() == f.txtCliente || l->buddy() == f.txtNumero)
                etichette << l->text();
        etichette.sort();
        QCOMPARE(etichette, (QStringList{"Destinatario", "Fattura n."}));
        Cliente(f);
        // Bank lines, terms, bank charges, discount and carrier only.
        QCOMPARE(f.cmbBancApp->currentText(), QStringLiteral("BANCA UNO"));
        QCOMPARE(f.cmbCondPag->currentText(), QStringLiteral("30 giorni"));
        QCOMPARE(f.txtSpeseBanca->text(), QStringLiteral("5,00"));
        QCOMPARE(f.txtScontoAbituale->text(), QStringLiteral("2"));
        // The client holds just the carrier's name; the item's data being the key shows that the
        // name was matched to its TabellaVettori row.
        QCOMPARE(f.cmbVett1->currentData().toInt(), d.vettore);
        // The client has a transport charge of 7, yet the box stays empty and SpeseTrasporto is
        // stored as 0.
        QVERIFY(f.txtSpeseTraspImb->text().isEmpty());
        QVERIFY(f.txtABI->text().isEmpty());
        QVERIFY(f.txtAgente->text().isEmpty());
        // Left empty, the destination is the client.
        LasciaDestinazione(f, QString());
        QCOMPARE(f.txtDestinazione->text(), QStringLiteral("ROSSI"));
        f.optVettore->click();
        QVERIFY(f.cmbVett1->isVisibleTo(&f));
        f.txtNColli->setText(QStringLiteral("3"));
        f.txtDIniTrasp->setText(QStringLiteral("16/03/2024"));
        {
            Editor righe({{"Viti", "2", "50", "22"}});
            f.cmdRighe_Click();
        }
        f.ProponiGiornale();
        // 2 x 50,00 = 100,00, less 2 % is 98,00; with 5,00 of bank charges the taxable amount is
        // 103,00, VAT at 22 % is 22,66 and the total 125,66.
        QCOMPARE(f.txtTotDare->text().trimmed(), QStringLiteral("125,66"));
        QCOMPARE(f.txtTotAvere->text().trimmed(), QStringLiteral("125,66"));
        f.cmdOk->click();
    });
    elenco.cmdIns_Click();
    QCOMPARE(finestra.aperte, 1);
    QVERIFY(!finestra.rimastaAperta);
    QVERIFY(d.amb.messaggi.Testi().isEmpty());

    // value(0) gives an empty list when no row was stored, so the first comparison fails and ends
    // the test before t.at(12) is reached. The column order matters: the checks below take the
    // values by position, and 12 is IdDocumento.
    const QVariantList t =
        d.c().Righe(QStringLiteral("SELECT Numero, IdClifor, idDestinazione, NColli, DataPart, ACura, idVettore1, Vettore1, "
                                   "SpeseBanca, SpeseTrasporto, ScontoAbituale, ImportoVoci, IdDocumento FROM TestataFattAcc"))
            .value(0);
    // The destination was left empty and is stored as the client's own key, not as null. The
    // carrier is kept twice, by key and by name.
    QCOMPARE(t.mid(0, 8), (QVariantList{1, d.cliente, d.cliente, 3, "2024-03-16", "V", d.vettore, "CORRIERE RAPIDO"}));
    QCOMPARE(t.mid(8, 4), (QVariantList{5.0, 0.0, 2.0, 98.0}));
    QCOMPARE(d.Conta(QStringLiteral("RigheFattAcc")), 1);
    // CreatoDa 'FA' picks the registration written for an accompanying invoice, and its
    // IdDocumento has to lead back to the header just read.
    const QVariantList r =
        d.c().Righe(QStringLiteral("SELECT idPrimanota, NDocumento, IdDocumento FROM PrimanotaDocumenti WHERE CreatoDa = 'FA'")).value(0);
    QCOMPARE(r.mid(1), (QVariantList{"1/2024/A", t.at(12)}));
    QCOMPARE(d.Lati(r.at(0).toInt()), std::make_pair(I("125,66"), I("125,66")));
    // Nothing may reach the ordinary invoices' table, which has its own numbering.
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 0);
    // The parameter stack is shared by the windows: a value left on it would be taken by the next
    // one opened.
    QCOMPARE(StackParametri::Numero(), 0);
}

// Saves an invoice in a first window, reopens it in a second, changes one field and saves again.
// What was not touched must come back and be stored as it was.
void TestFrmEditFattAcc::riapertura()
{
    DittaW d;
    qint64 id = 0;
    {
        auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
        Cliente(*f);
        LasciaDestinazione(*f, QStringLiteral("VERDI"));
        f->optMittente->click();
        f->txtPorto->setText(QStringLiteral("FRANCO"));
        f->txtPeso->setText(QStringLiteral("12"));
        Editor righe;
        f->cmdRighe_Click();
        f->ProponiGiornale();
        f->cmdOk->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        // The key is read here because the window is destroyed at the end of the block.
        id = f->property("idUltimoSalvato").toLongLong();
    }
    // The window hides cmbComunicazioneIVA, so the user could not see this value change. It is set
    // in the table to check that the second save carries it through; the read after OK expects 3
    // again.
    d.c().Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET ComunicazioneIVA = 3"));
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc", id);
    QCOMPARE(f->windowTitle(), QStringLiteral("Modifica fatture accompagnatorie"));
    QVERIFY(!f->txtNumero->isEnabled());
    QCOMPARE(f->txtCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f->txtDestinazione->text(), QStringLiteral("VERDI"));
    QVERIFY(f->optMittente->isChecked());
    QVERIFY(!f->cmbVett1->isVisibleTo(f.get()));
    QCOMPARE(f->txtPorto->text(), QStringLiteral("FRANCO"));
    QCOMPARE(f->txtPeso->text(), QStringLiteral("12"));
    QCOMPARE(f->txtProgrIVA->text(), QStringLiteral("1"));
    // The model counts one row more than the journal holds, hence the - 1. The four are client,
    // revenue, VAT and bank charges.
    QCOMPARE(f->grdConti->model()->rowCount() - 1, 4);
    // Filling the boxes from the stored invoice must not count as an edit by the user.
    QVERIFY(!f->DatiModificati);

    f->txtPorto->setText(QStringLiteral("ASSEGNATO"));
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(d.Valore(QStringLiteral("SELECT Porto FROM TestataFattAcc")).toString(), QStringLiteral("ASSEGNATO"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT idDestinazione FROM TestataFattAcc")).toInt(), d.verdi);
    QCOMPARE(d.Valore(QStringLiteral("SELECT Peso FROM TestataFattAcc")).toDouble(), 12.0);
    // Saving again updates the registration in place: a second row here would book the invoice
    // twice.
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT ComunicazioneIVA FROM PrimanotaDocumenti")).toInt(), 3);
    QCOMPARE(d.Valore(QStringLiteral("SELECT NDocumento FROM PrimanotaDocumenti")).toString(), QStringLiteral("1/2024/A"));
}

// Leaving the destination box: empty with a client, the client; a name, the client of that
// name ("---" is a name here); an unknown name keeps the focus and the save is refused.
void TestFrmEditFattAcc::destinazione_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("mostrata");
    QTest::addColumn<QStringList>("messaggi");
    QTest::newRow("vuota: il cliente") << "" << "ROSSI" << QStringList{};
    QTest::newRow("un altro cliente") << "VERDI" << "VERDI" << QStringList{};
    // The list gathers what leaving the box and pressing OK raise, as it is not cleared between
    // the two. The unknown text stays in the box for the user to correct.
    QTest::newRow("--- cercato come nome") << "---" << "---" << QStringList{"Cliente non registrato", "Destinazione mancante"};
    QTest::newRow("sconosciuta") << "NERI" << "NERI" << QStringList{"Cliente non registrato", "Destinazione mancante"};
}

// The destination is left last, with client, rows and journal already in place, so it is the one
// thing that can stop the save.
void TestFrmEditFattAcc::destinazione()
{
    QFETCH(QString, testo);
    QFETCH(QString, mostrata);
    QFETCH(QStringList, messaggi);
    DittaW d;
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
    Cliente(*f);
    {
        Editor righe;
        f->cmdRighe_Click();
    }
    f->ProponiGiornale();
    LasciaDestinazione(*f, testo);
    QCOMPARE(f->txtDestinazione->text(), mostrata);
    // Yes is queued for whatever might be asked, so a save that does not happen was refused and
    // not declined by an answer.
    d.amb.messaggi.risposte = {true, true, true};
    f->cmdOk->click();
    QCOMPARE(d.amb.messaggi.Testi(), messaggi);
    QCOMPARE(d.Conta(QStringLiteral("TestataFattAcc")), messaggi.isEmpty() ? 1 : 0);
}

// Who carries the goods: only "Vettore" shows the carrier; Delete on a choice clears all three
// (on "Vettore" hiding the carrier too); Delete on the carrier clears it. Stored as chosen.
void TestFrmEditFattAcc::trasportoACura()
{
    DittaW d;
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
    Cliente(*f);
    QVERIFY(!f->cmbVett1->isVisibleTo(f.get()));
    f->optVettore->click();
    QVERIFY(f->cmbVett1->isVisibleTo(f.get()));
    f->optDestinatario->click();
    QVERIFY(!f->cmbVett1->isVisibleTo(f.get()));
    f->optVettore->click();
    Tasto(f->optVettore, Qt::Key_Delete);
    // Clicking cannot bring exclusive radio buttons back to none chosen, so the window has to
    // clear them itself when the key arrives.
    QVERIFY(!f->optMittente->isChecked() && !f->optDestinatario->isChecked() && !f->optVettore->isChecked());
    QVERIFY(!f->cmbVett1->isVisibleTo(f.get()));
    f->optVettore->click();
    // The key goes to the combo's line edit, where typing arrives. One Backspace drops the whole
    // carrier, index -1, and not just its last letter.
    Tasto(f->cmbVett1->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(f->cmbVett1->currentIndex(), -1);
    // "Vettore" without a carrier.
    LasciaDestinazione(*f, QString());
    {
        Editor righe;
        f->cmdRighe_Click();
    }
    f->ProponiGiornale();
    f->cmdOk->click();
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    // The choice "V" is kept without a carrier: the key is stored as null and the name as empty
    // text.
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT ACura, idVettore1, Vettore1 FROM TestataFattAcc")),
             (QList<QVariantList>{{"V", QVariant(QMetaType::fromType<QString>()), ""}}));
}

// Cleared for the next one: its own number, no destination, reason, carriage or choice of who
// carries; the start of transport stays as typed.
void TestFrmEditFattAcc::inserimentiMultipli()
{
    // The same window is read before and after OK, because with multiple entry it stays open and
    // prepares the next invoice.
    DittaW d;
    d.ctx.Opzioni.InserimentiMultipli = true;
    d.ctx.Impostazioni.CausaleTrasportoDefault = QStringLiteral("VENDITA");
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
    QCOMPARE(f->txtCausale->currentText(), QStringLiteral("VENDITA"));
    Cliente(*f);
    LasciaDestinazione(*f, QString());
    f->txtCausale->setEditText(QStringLiteral("CONTO VISIONE"));
    f->txtPorto->setText(QStringLiteral("FRANCO"));
    f->txtDIniTrasp->setText(QStringLiteral("16/03/2024"));
    f->txtHIniTrasp->setText(QStringLiteral("08:30"));
    f->optVettore->click();
    {
        Editor righe;
        f->cmdRighe_Click();
    }
    f->ProponiGiornale();
    f->cmdOk->click();
    QVERIFY(d.amb.messaggi.Testi().isEmpty());
    QCOMPARE(d.Conta(QStringLiteral("TestataFattAcc")), 1);
    QCOMPARE(f->txtNumero->text(), QStringLiteral("2"));
    QVERIFY(f->txtDestinazione->text().isEmpty());
    // The reason goes back to the default of the settings, neither empty nor the "CONTO VISIONE"
    // typed for the first invoice.
    QCOMPARE(f->txtCausale->currentText(), QStringLiteral("VENDITA"));
    QVERIFY(f->txtPorto->text().isEmpty());
    QVERIFY(!f->optVettore->isChecked());
    QVERIFY(!f->cmbVett1->isVisibleTo(f.get()));
    QCOMPARE(f->txtDIniTrasp->text(), QStringLiteral("16/03/2024"));
    QCOMPARE(f->txtHIniTrasp->text(), QStringLiteral("08:30"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT DataPart FROM TestataFattAcc")).toString(), QStringLiteral("2024-03-16"));
}

// The window needs the accompanying invoices' add right (area 10); its "+" the clients' (area 1).
void TestFrmEditFattAcc::diritti()
{
    // The user starts with a name and no rights, then gets only the right to add in area 10, so
    // each refusal can be tied to one missing right.
    DittaW d;
    OpzioniProgramma.ControlloAccessi = true;
    UtenteProgramma u;
    u.Utente = QStringLiteral("MARIO");
    UtenteCorrente = u;
    frmBrDocumenti elenco(nullptr, TipoDocumento::FatturaAcc);
    // Rejects whatever dialog opens. If a check let a window through, the count would show it and
    // the test would not be left waiting on a modal window.
    GestoreFinestre<QDialog> gestore([](QDialog& w, const bool&) { w.reject(); });
    elenco.cmdIns_Click();
    QCOMPARE(gestore.aperte, 0);
    QVERIFY(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));

    // The same words are searched for again below: without clearing, the first refusal's message
    // would satisfy the second check.
    d.amb.messaggi.Pulisci();
    u.Permessi.Moduli[10].Aggiungi = true;
    // u is a separate value, so the added right counts only once it is assigned again.
    UtenteCorrente = u;
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
    Cliente(*f);
    LasciaDestinazione(*f, QString());
    f->cmdNuovaDestinazione->click();
    QCOMPARE(gestore.aperte, 0);
    QVERIFY(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));
    // The refused "+" leaves the destination already chosen.
    QCOMPARE(f->txtDestinazione->text(), QStringLiteral("ROSSI"));
    QCOMPARE(StackParametri::Numero(), 0);
}

// "D.d.t." offers what an invoice offers but the client's orders.
void TestFrmEditFattAcc::vociCarica_data()
{
    QTest::addColumn<bool>("generici");
    QTest::addColumn<QStringList>("voci");
    // The names are compared as a list, so their order in the menu counts too. With generic
    // documents on, two more follow these five.
    const QStringList cinque{"mnuFattPrev", "mnuFattPrevCli", "mnuFattOrdCli", "mnuFattBoll", "mnuFattDdtCli"};
    QTest::newRow("aggiunta") << false << cinque;
    QTest::newRow("documenti generici") << true << (cinque + QStringList{"mnuFattDocGen1", "mnuFattDocGen1Cli"});
}

void TestFrmEditFattAcc::vociCarica()
{
    QFETCH(bool, generici);
    QFETCH(QStringList, voci);
    DittaW d;
    d.ctx.Opzioni.AttivareDocumentiGenerici1 = generici;
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
    QStringList nomi;
    for (const QAction* a : Menu(*f)->actions())
        nomi << a->objectName();
    QCOMPARE(nomi, voci);
    QCOMPARE(f->cmdFattDocumenti->text(), QStringLiteral("D.d.t."));
    QVERIFY(f->cmdFattDocumenti->isVisibleTo(f.get()));
}

// One document loaded into a new accompanying invoice: a delivery note brings its destination,
// a quote or an order leaves the one chosen; nothing is marked before OK, then the source gets
// the accompanying invoice (never the invoice's link) and an order stays open.
void TestFrmEditFattAcc::caricaESegna_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("destinazione");
    QTest::addColumn<QString>("intestazione");
    QTest::newRow("d.d.t.") << TipoDocumento::Ddt << "mnuFattBoll" << "VERDI" << "Nostro d.d.t. n. 12 del 05/03/2024:";
    QTest::newRow("preventivo") << TipoDocumento::Preventivo << "mnuFattPrev" << "ROSSI" << "Nostro preventivo n. 12 del 05/03/2024:";
    // An order's rows come without a heading, so the first description is already an article,
    // unlike the other two rows here.
    QTest::newRow("ordine") << TipoDocumento::OrdineCliente << "mnuFattOrdCli" << "ROSSI" << "Viti";
}

void TestFrmEditFattAcc::caricaESegna()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(QString, voce);
    QFETCH(QString, destinazione);
    QFETCH(QString, intestazione);
    DittaW d;
    // Only the delivery note gets a destination of its own, different from the client: if the
    // window ignored it, the box would still show ROSSI.
    const qint32 id = Sorgente(d, tipo, 12, tipo == TipoDocumento::Ddt ? QVariantMap{{QStringLiteral("idDestinazione"), d.verdi}} : QVariantMap{});
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
    Cliente(*f);
    LasciaDestinazione(*f, QString());
    CaricaUno(*f, voce.toLatin1().constData(), 12);
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(f->txtDestinazione->text(), destinazione);
    QCOMPARE(Descrizioni(*f).first(), intestazione);
    QCOMPARE(f->txtImpVoci->text(), QStringLiteral("95,50"));
    // Still null after loading: giving up the invoice at this point leaves the source free to be
    // loaded elsewhere.
    QVERIFY(Legame(d, tipo, id, "idFattAcc").isNull());

    f->ProponiGiornale();
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(d.Valore(QStringLiteral("SELECT idDestinazione FROM TestataFattAcc")).toString(), destinazione == u"VERDI"
                                                                                                   ? QString::number(d.verdi)
                                                                                                   : QString::number(d.cliente));
    QCOMPARE(Legame(d, tipo, id, "idFattAcc"), d.Valore(QStringLiteral("SELECT IdDocumento FROM TestataFattAcc")));
    // Without a column name Legame reads the ordinary invoice's link, which has to stay empty
    // beside the idFattAcc just checked.
    QVERIFY(Legame(d, tipo, id).isNull());
    if (tipo == TipoDocumento::OrdineCliente)
        QCOMPARE(Legame(d, tipo, id, "Evaso").toString(), QStringLiteral("N"));
}

// "Totale" with stamp duty: the accompanying invoice's total as saved and booked (goods 98,00
// after the 2 % discount, bank 5, VAT 22,66, stamp duty 2); its VAT rows stay the lines'.
void TestFrmEditFattAcc::totaleConBolli()
{
    DittaW d;
    auto f = Apri<frmEditFattAcc>("frmEditFattAcc");
    Cliente(*f);
    LasciaDestinazione(*f, QString());
    // The stamp duty is typed before the rows exist, so the total worked out when they arrive has
    // to pick it up.
    Digita(f->txtSpeseBolli, QStringLiteral("2"));
    {
        Editor righe({{"Viti", "2", "50", "22"}});
        f->cmdRighe_Click();
    }
    QCOMPARE(f->txtTotDocumento->text(), QStringLiteral("127,66"));
    // Adds up the VAT rows alone: 103,00 + 22,66 = 125,66. The 2,00 of stamp duty is the whole
    // difference from the total shown, 127,66.
    Importo righe;
    for (const RigaIVA& r : f->Fattura().Parti.RigheIVA)
        righe += r.Imponibile + r.ImportoIVA;
    QCOMPARE(righe, I("125,66"));
    f->ProponiGiornale();
    QCOMPARE(f->txtTotDare->text().trimmed(), QStringLiteral("127,66"));
    f->cmdOk->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    const qint32 idPrimanota = d.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti")).toInt();
    QCOMPARE(d.Lati(idPrimanota), std::make_pair(I("127,66"), I("127,66")));
    // The due dates have to ask the client for the stamp duty as well, so their sum is the full
    // total and not that of the VAT rows.
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(Importo) FROM PrimanotaMovimenti"))), I("127,66"));
    // Opened again, the same total.
    const qint64 id = f->property("idUltimoSalvato").toLongLong();
    // A second window reads the invoice from the database, so the total cannot come from figures
    // the first one still holds.
    auto riaperta = Apri<frmEditFattAcc>("frmEditFattAcc", id);
    QCOMPARE(riaperta->txtTotDocumento->text(), QStringLiteral("127,66"));
}

// Supplies main() with the application object and runs the private slots. The .moc include after
// it is needed because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestFrmEditFattAcc)
#include "tst_frmEditFattAcc.moc"
