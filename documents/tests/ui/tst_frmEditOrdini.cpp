// The customer and supplier order windows: fulfilment ticked and cleared, its date checked even
// while hidden, a quote read into a new order, carriers typed outside their list, the supplier as
// party with the suppliers' rights.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "FinestreDocumenti.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/frmEditOrdCli.h"
#include "documents/frmEditOrdForn.h"
#include "documents/frmRigheDocumenti.h"
#include "documents/ui/ModelloRigheDocumento.h"

using M = ModelloRigheDocumento;

namespace {

// Asks modDatabase at each call instead of keeping a reference, so it follows the database that
// the running test's Ditta has opened.
db::Connessione& Db() { return modDatabase::Db(); }

// One firm for one test: each test builds its own, so no test depends on rows left by another. The
// order in the constructor matters: the firm is entered, its database opened, and only then are
// rows inserted. The options, text settings and session are globals, so they are set again here;
// otherwise a change such as the access control switched on in dirittiFornitori would reach the
// next test.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0, fornitore = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Ordini"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.InserimentiMultipli = false;
        ImpostazioniTesto = ImpostazioniTestoT();
        // The date a tick on the fulfilment box must propose: evaso expects it as 10/03/2014.
        DatiSessione.DataDiLavoro = QDate(2014, 3, 10);
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0);
        // The one carrier inserted: ordineFornitore counts one entry in the list and takes
        // CORRIERE at index 0.
        datiprova::Inserisci(QStringLiteral("TabellaVettori"), {{QStringLiteral("Descrizione"), QStringLiteral("CORRIERE")}});
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
        // The bank is given here so that ordineFornitore can see it proposed from the supplier's
        // record. ROSSI is created without naming one, which lets preventivoLetto tell that its
        // bank came from the quote.
        fornitore = datiprova::CliFor(QStringLiteral("FORNI"), QStringLiteral("F"),
                                      {{QStringLiteral("BancaAppoggio"), QStringLiteral("BANCA DUE")}});
    }
};

using finestredocumenti::Apri;
using finestredocumenti::Editor;

// First row of the query as text, to compare several columns at once. A null becomes the word
// NULL, so it cannot pass for an empty string. With no rows value(0) gives an empty list, and the
// comparison fails instead of reading out of range.
QStringList Riga(const QString& sql)
{
    QStringList t;
    for (const QVariant& v : Db().Righe(sql).value(0))
        t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return t;
}

// A new document of the window with a party and one row.
template <class F>
std::unique_ptr<F> NuovoCon(const char* nome, const QString& parte)
{
    auto f = Apri<F>(nome);
    // Setting the text does not by itself stand for a user leaving the field, so the lookup is
    // called directly. The name may be partial: ordineFornitore passes FOR and finds FORNI.
    f->txtCliente->setText(parte);
    f->CercaCliente();
    // Must exist before the click and live through it, since the rows editor is answered while
    // cmdRighe_Click is still running.
    Editor editor;
    f->cmdRighe_Click();
    return f;
}

}  // namespace

class TestFrmEditOrdini : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void evaso();
    void dataEvasioneNascosta();
    void preventivoLetto();
    void ordineFornitore();
    void dirittiFornitori();
};

// Follows one order through two windows: saved as fulfilled with no date, then reopened with links
// and a date and unticked. The second half works on the row written by the first.
void TestFrmEditOrdini::evaso()
{
    Ditta d;
    auto f = NuovoCon<frmEditOrdCli>("frmEditOrdCli", QStringLiteral("ROSSI"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Aggiunta ordini cliente"));
    QCOMPARE(f->chkEvaso->focusPolicy(), Qt::NoFocus);
    // isVisibleTo asks whether the field would show if the window did, so the check holds without
    // the window being on screen; isVisible would be false in either case.
    QVERIFY(!f->txtDataEvasione->isVisibleTo(f.get()));
    // Ticking proposes the work date; clearing the box and saving stores Null with "S".
    f->chkEvaso->setChecked(true);
    QVERIFY(f->txtDataEvasione->isVisibleTo(f.get()));
    QCOMPARE(f->txtDataEvasione->text(), QStringLiteral("10/03/2014"));
    f->txtDataEvasione->clear();
    f->chkIgnoraBolleFatture->setChecked(true);
    // click() runs the whole save before it returns, so the messages and the stored row can be
    // read on the next lines.
    f->cmdOK->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{});
    // The saved order's id is read from the window's property, and used below to open the same
    // order for a change.
    const qint64 id = f->property("idUltimoSalvato").toLongLong();
    // No WHERE is needed: the firm is new and this is its one order.
    QCOMPARE(Riga(QStringLiteral("SELECT Evaso, DataEvasione, IgnoraBolleFatture FROM TestataOrdCli")), (QStringList{"S", "NULL", "S"}));
    // Fulfilled later by a note and an invoice; unticking clears both links and the date.
    Db().Esegui(QStringLiteral("UPDATE TestataOrdCli SET idBolla = 3, idFattura = 4, DataEvasione = '2014-03-20'"));
    auto g = Apri<frmEditOrdCli>("frmEditOrdCli", id);
    QCOMPARE(g->windowTitle(), QStringLiteral("Modifica ordini cliente"));
    // Reading another document in belongs to a new order; the button is hidden when a stored one
    // is changed.
    QVERIFY(!g->cmdOrdDocumenti->isVisibleTo(g.get()));
    // Stored as 2014-03-20 and shown day first.
    QCOMPARE(g->txtDataEvasione->text(), QStringLiteral("20/03/2014"));
    g->chkEvaso->setChecked(false);
    QVERIFY(!g->txtDataEvasione->isVisibleTo(g.get()));
    // Unticking alone must count as a change, though nothing was typed.
    QVERIFY(g->DatiModificati);
    g->cmdOK->click();
    QCOMPARE(Riga(QStringLiteral("SELECT Evaso, DataEvasione, idBolla, idFattura FROM TestataOrdCli")),
             (QStringList{"N", "NULL", "NULL", "NULL"}));
}

// Unticking hides the date but does not remove its text, and the save still checks it. 31 February
// does not exist, so the order is refused although the user no longer sees the field.
void TestFrmEditOrdini::dataEvasioneNascosta()
{
    Ditta d;
    auto f = NuovoCon<frmEditOrdCli>("frmEditOrdCli", QStringLiteral("ROSSI"));
    f->chkEvaso->setChecked(true);
    f->txtDataEvasione->setText(QStringLiteral("31/02/2014"));
    f->chkEvaso->setChecked(false);
    f->cmdOK->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{"Data di evasione non corretta"});
    QVERIFY(f->result() != QDialog::Accepted);
    // The refusal must come before any write, so the table is still empty.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM TestataOrdCli")).toInt(), 0);
}

// Quote 4 of 2014 is written straight into the tables, then called up from a new order by number
// and year. The test follows its fields into the window, then into the saved order, and last
// checks the link set on the quote.
void TestFrmEditOrdini::preventivoLetto()
{
    Ditta d;
    // The header is given no amounts, so the total shown later has to come from the row.
    const qint64 idPrev = datiprova::Inserisci(QStringLiteral("TestataPreventivi"), {{QStringLiteral("Anno"), 2014},
                                                                                     {QStringLiteral("Numero"), 4},
                                                                                     {QStringLiteral("Data"), QStringLiteral("2014-03-01")},
                                                                                     {QStringLiteral("IdClifor"), d.rossi},
                                                                                     {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                                     {QStringLiteral("BancaAppoggio"), QStringLiteral("BANCA UNO")},
                                                                                     {QStringLiteral("ConsegnaPrevista"), QStringLiteral("aprile")},
                                                                                     {QStringLiteral("Note3"), QStringLiteral("terza")},
                                                                                     {QStringLiteral("StampaNote"), QStringLiteral("S")}});
    datiprova::Inserisci(QStringLiteral("RighePreventivi"), {{QStringLiteral("idDocumento"), idPrev},
                                                             {QStringLiteral("NumeroRiga"), 1},
                                                             {QStringLiteral("Descrizione"), QStringLiteral("Bulloni")},
                                                             {QStringLiteral("quantita"), 3},
                                                             {QStringLiteral("Prezzo"), 4}});
    auto f = Apri<frmEditOrdCli>("frmEditOrdCli");
    // The click below opens this question and waits for it, so the answer has to be prepared
    // first. Number and year together pick the quote.
    GestoreFinestre<frmChiediNumeroAnno> chiedi([](frmChiediNumeroAnno& c, const bool&) {
        c.txtNumero->setText(QStringLiteral("4"));
        c.txtAnno->setText(QStringLiteral("2014"));
        c.cmdOk_Click();
    });
    f->cmdOrdDocumenti->click();
    QCOMPARE(f->txtCliente->text(), QStringLiteral("ROSSI"));
    QCOMPARE(f->cmbBancApp->currentText(), QStringLiteral("BANCA UNO"));
    QCOMPARE(f->txtConsegnaPrevista->text(), QStringLiteral("aprile"));
    QCOMPARE(f->txtNote3->text(), QStringLiteral("terza"));
    QVERIFY(f->chkStampaNote->isChecked());
    // 3 bolts at 4 each make 12,00, worked out from the row that was read in.
    QCOMPARE(f->txtImpVoci->text(), QStringLiteral("12,00"));
    f->cmdOK->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{});
    const qint64 id = f->property("idUltimoSalvato").toLongLong();
    // Saving the order also writes its id on the quote, which ties the two documents together.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idOrdCli FROM TestataPreventivi")).toLongLong(), id);
    QCOMPARE(Riga(QStringLiteral("SELECT BancaAppoggio, ConsegnaPrevista, Note3, StampaNote, ImportoVoci FROM TestataOrdCli")),
             (QStringList{"BANCA UNO", "aprile", "terza", "S", "12"}));
}

// The order window with a supplier as party: lookup, proposed bank, and the two ways of giving a
// carrier, chosen from the list or typed freely.
void TestFrmEditOrdini::ordineFornitore()
{
    Ditta d;
    auto f = NuovoCon<frmEditOrdForn>("frmEditOrdForn", QStringLiteral("FOR"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Aggiunta ordini fornitore"));
    QCOMPARE(f->txtCliente->text(), QStringLiteral("FORNI"));
    QCOMPARE(f->cmbBancApp->currentText(), QStringLiteral("BANCA DUE"));
    QCOMPARE(f->cmbVett1->count(), 1);
    f->cmbVett1->setCurrentIndex(0);
    // This name is not in the carriers' table. It must be kept as typed, neither refused nor
    // replaced by a list entry.
    f->cmbVett2->setEditText(QStringLiteral("Padroncino di zona"));
    f->txtNote2->setText(QStringLiteral("urgente"));
    f->cmdOK->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{});
    const qint64 id = f->property("idUltimoSalvato").toLongLong();
    // Both carriers are stored as text, whichever way they were given. Caricato is null on a new
    // order.
    QCOMPARE(Riga(QStringLiteral("SELECT IdClifor, Vettore1, Vettore2, Note2, Caricato FROM TestataOrdForn")),
             (QStringList{QString::number(d.fornitore), "CORRIERE", "Padroncino di zona", "urgente", "NULL"}));
    // Received into stock meanwhile: a change keeps the mark, and the typed carrier comes back.
    Db().Esegui(QStringLiteral("UPDATE TestataOrdForn SET Caricato = 'S'"));
    auto g = Apri<frmEditOrdForn>("frmEditOrdForn", id);
    QCOMPARE(g->cmbVett2->currentText(), QStringLiteral("Padroncino di zona"));
    g->txtNote1->setText(QStringLiteral("cambiata"));
    g->cmdOK->click();
    QCOMPARE(Riga(QStringLiteral("SELECT Caricato, Note1, Vettore2 FROM TestataOrdForn")), (QStringList{"S", "cambiata", "Padroncino di zona"}));
}

// The new-party button of the supplier order must look at the suppliers' right, not the clients'.
// The user and options are set before the window is built, so it sees them from the start.
void TestFrmEditOrdini::dirittiFornitori()
{
    Ditta d;
    OpzioniProgramma.ControlloAccessi = true;
    UtenteProgramma u;
    u.Utente = QStringLiteral("MARIO");
    // Clients may be added, suppliers not.
    u.Permessi.Moduli[1].Aggiungi = true;
    u.Permessi.Moduli[9].Aggiungi = true;
    UtenteCorrente = u;
    int aperte = 0;
    // Registered for plain QDialog, to count a window opened by the button whatever its class; the
    // count must stay at zero.
    GestoreFinestre<QDialog> gestore([&](QDialog&, const bool&) { ++aperte; });
    auto f = Apri<frmEditOrdForn>("frmEditOrdForn");
    f->cmdNuovoCliente->click();
    QVERIFY(d.amb.messaggi.Testi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));
    QCOMPARE(aperte, 0);
    // A refused window must leave no parameters behind: they would be taken by the next window
    // opened as if they were its own.
    QCOMPARE(StackParametri::Numero(), 0);
    // Without a supplier the rows do not open.
    d.amb.messaggi.Pulisci();
    // The message about the permission was cleared first, so the list compared below holds only
    // what this click says. The wording names a supplier, not a client.
    f->cmdRighe_Click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{"E' necessario aver selezionato un fornitore"});
}

// Supplies main with the application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFrmEditOrdini)
#include "tst_frmEditOrdini.moc"
