// The options window, the generic-document options and the final notes.
#include <QtTest>
#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "Fixture.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/frmImpostazioniSeriale.h"
#include "core/frmNoteDocumento.h"
#include "core/frmPersStDocumenti.h"
#include "core/frmPersonalizzaDocGen.h"
#include "core/frmPersonalizzazione.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "DatiProva.h"
#include "GestoreFinestre.h"
#include "platform/Registro.h"

namespace {

// Runs the options window, the generic-document options and the final-notes window against a
// company set up afresh, and checks the record in memory, OpzioniProgramma, and often what a new
// load reads back. Each test builds a Ditta first, which enters the company, opens the database,
// adds two VAT codes, loads the options and clears the user globals, so leftovers in those globals
// do not count. Stato and CambiaTutto read and alter the controls in bulk by object name. Modal
// windows are served by a GestoreFinestre declared before the click that opens them, and
// parameters pushed on the stack must be gone when a test ends.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Opzioni"));
        modDatabase::ApriDatabase();
        datiprova::IVA(10, QStringLiteral("Ridotta"), 10);
        datiprova::IVA(22, QStringLiteral("Ordinaria"), 22);
        modOpzioni::LeggiOpzioni(Contesto::Corrente());
        UtenteCorrente = UtenteProgramma();
        ElencoUtenti.clear();
    }
};

// What every control of the window shows, by object name.
QMap<QString, QString> Stato(QWidget* w)
{
    // The object name is the key, so controls sharing a name would overwrite each other. That is
    // why line edits without a name are left out: they would all land on the empty key.
    QMap<QString, QString> s;
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        s.insert(c->objectName(), c->isChecked() ? "1" : "0");
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
        s.insert(r->objectName(), r->isChecked() ? "1" : "0");
    for (QLineEdit* t : w->findChildren<QLineEdit*>())
        if (!t->objectName().isEmpty())
            s.insert(t->objectName(), t->text());
    // Combos are recorded by index, not by text, so two snapshots agree only if the lists are in
    // the same order.
    for (QComboBox* c : w->findChildren<QComboBox*>())
        s.insert(c->objectName(), QString::number(c->currentIndex()));
    return s;
}

// Every control set to another value than the one shown (the access-control switch apart: it
// needs program users).
void CambiaTutto(QWidget* w)
{
    // Counts the numeric boxes filled so far. Their values run from 11 to 40 and then start again,
    // so neighbouring boxes get different numbers and a mix-up between them shows after a reload.
    int n = 0;
    // findChildren also reaches controls on tabs that are not in front. chkStampaDatiDitta is
    // skipped because the one box serves several tabs and shows the value of the current one, as
    // datiUtentePerPagina checks.
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        if (c->objectName() != QLatin1String("chkControllaUtenti") && c->objectName() != QLatin1String("chkStampaDatiDitta"))
            c->setChecked(!c->isChecked());
    for (QGroupBox* g : w->findChildren<QGroupBox*>()) {
        const QList<QRadioButton*> r = g->findChildren<QRadioButton*>();
        // Checks the first button that is off and stops there. Going on would check one button
        // after another and leave the last one chosen.
        for (QRadioButton* o : r)
            if (!o->isChecked()) {
                o->setChecked(true);
                break;
            }
    }
    for (QLineEdit* t : w->findChildren<QLineEdit*>()) {
        const QString nome = t->objectName();
        // txtStUtY and txtStUtX are skipped for the same reason as chkStampaDatiDitta: what they
        // show depends on the tab in front.
        if (nome.isEmpty() || nome == QLatin1String("txtStUtY") || nome == QLatin1String("txtStUtX"))
            continue;
        // Boxes that take numbers are recognised by name. A new numeric box whose name fits none
        // of these patterns would be given text, and the save would then be tested with the wrong
        // kind of value.
        const bool numero = nome.startsWith(QLatin1String("txtMarg")) || nome.startsWith(QLatin1String("txtNCopie"))
                            || nome.startsWith(QLatin1String("txtAccorcia")) || nome.contains(QLatin1String("BarcodeConPrezzo"))
                            || nome == QLatin1String("txtSollecitareBackupGiorni") || nome == QLatin1String("txtRitAcc");
        // Has to be tested before numero, which is also true for this name because it contains
        // "BarcodeConPrezzo". The other texts keep to the rules of the window: one $ in the
        // wording, a short capital letter after the number. The rest get x and five characters of
        // the name, so txtDriveBackup becomes "xDrive".
        if (nome == QLatin1String("txtPrefissoBarcodeConPrezzo"))
            t->setText(QStringLiteral("2"));
        else if (numero)
            t->setText(QString::number(11 + (n++ % 30)));
        else if (nome.startsWith(QLatin1String("txtPersonalizzaFattDiff")))
            t->setText(QStringLiteral("Rif. $ del %"));
        else if (nome.startsWith(QLatin1String("txtLettera")))
            t->setText(QStringLiteral("B"));
        else
            t->setText(QStringLiteral("x") + nome.mid(3, 5));
    }
    // An index of 1 becomes 2 and every other index becomes 1, so the value always differs from
    // the one shown. A combo standing at 1 needs a third entry for this to choose something.
    for (QComboBox* c : w->findChildren<QComboBox*>())
        c->setCurrentIndex(c->currentIndex() == 1 ? 2 : 1);
}

}  // namespace

// The company is a local of each test instead of a member made in init(), so it is already
// destroyed when cleanup() runs.
class TestFrmPersonalizzazione : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // Runs after every test and every data row. A parameter pushed for a window that did not take
    // it, or left behind by one, fails here instead of misleading the next window.
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }
    void schede();
    void ogniOpzioneSalvataERiletta();
    void annullaNonCambiaNulla();
    void valoreMemorizzatoNonValido();
    void valoreFuoriElenco();
    void datiUtentePerPagina();
    void controlli_data();
    void controlli();
    void cartellaCopieLettera_data();
    void cartellaCopieLettera();
    void controlloAccessi();
    void spessoreRiquadri();
    void regoleDiVisibilita();
    void tabSullaPrimaPagina();
    void tabSullePagineLunghe_data();
    void tabSullePagineLunghe();
    void portaSeriale_data();
    void portaSeriale();
    void documentiGenerici_data();
    void documentiGenerici();
    void noteFinali();
    void noteFinaliCarattere();
    void noteTipoErrato();
    void letteraDopoNumero_data();
    void letteraDopoNumero();
};

// The page number is not the tab index: tab 0 is page 0 but tab 4 is page 8. The help topic
// changes with the tab as well.
void TestFrmPersonalizzazione::schede()
{
    Ditta d;
    frmPersonalizzazione w;
    QStringList titoli;
    for (int i = 0; i < w.TabStrip1->count(); ++i)
        titoli << w.TabStrip1->tabText(i);
    QCOMPARE(titoli, (QStringList{"Generale", "Magazz.", "Dist. base", "Prev.", "Ord. cli", "D.d.t.", "Fatture", "Ord. forn.",
                                  "Fatt. acc.", "Vendite", "Elenchi"}));
    QCOMPARE(w.Pagina(), 0);
    QCOMPARE(w.Guida(), QStringLiteral("PersonalizzazioneGenerale.htm"));
    w.TabStrip1->setCurrentIndex(4);
    QCOMPARE(w.Pagina(), 8);
    QCOMPARE(w.Guida(), QStringLiteral("PersonalizzazioneOrdCli.htm"));
}

// Goes full circle: alter the controls, save, wipe the record, load it, and compare both the
// record and a second window with what was set.
void TestFrmPersonalizzazione::ogniOpzioneSalvataERiletta()
{
    Ditta d;
    QMap<QString, QString> impostato;
    {
        frmPersonalizzazione w;
        w.show();
        CambiaTutto(&w);
        // Taken after the changes and before OK, so it holds what the controls really accepted,
        // including any text a box shortened or altered.
        impostato = Stato(&w);
        w.cmdOk_Click();
        QCOMPARE(d.amb.messaggi.Testi(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    const OpzioniProgrammaT salvate = OpzioniProgramma;
    // Guards against an empty success: if the window had saved nothing but defaults, the
    // comparisons below would prove little.
    QVERIFY(!(salvate == modOpzioni::OpzioniPredefinite()));
    // Wiped so that each value compared below has to come from storage and not from what the save
    // left in memory.
    OpzioniProgramma = OpzioniProgrammaT();
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    // What the window wrote is what a new load reads ...
    OpzioniProgrammaT riletta = OpzioniProgramma;
    // Copies this one field across, which takes it out of the comparison on the next line.
    riletta.MonetaDefault = salvate.MonetaDefault;
    QVERIFY(riletta == salvate);
    // ... and what the window shows again: every control kept its value.
    frmPersonalizzazione w;
    const QMap<QString, QString> mostrato = Stato(&w);
    // A control missing from the second window gives an empty string, so it is reported unless its
    // value was empty too. The message names the control and shows both values.
    for (auto it = impostato.cbegin(); it != impostato.cend(); ++it)
        QVERIFY2(mostrato.value(it.key()) == it.value(), qPrintable(it.key() + ": " + it.value() + " / " + mostrato.value(it.key())));
    // A few values as the record holds them.
    QCOMPARE(OpzioniProgramma.NumeroDecimaliQuantita, qint16(1));
    QVERIFY(OpzioniProgramma.QuantitaConDecimali);
    // The list of cost decimals starts at 2, so index 1, chosen by CambiaTutto, is stored as 3.
    QCOMPARE(OpzioniProgramma.NumeroDecimaliCostiUnitari, qint16(3));
    QCOMPARE(OpzioniProgramma.Fatturazione.TipoModulo, qint16(1));
    QCOMPARE(OpzioniProgramma.Preventivi.TipoModulo, qint16(3));
    QCOMPARE(OpzioniProgramma.ArrotondamentoPrezziVendita, qint16(2));
    QCOMPARE(OpzioniProgramma.CriterioScaricoDistintaArticoli, QStringLiteral("S"));
    QCOMPARE(OpzioniProgramma.RegistratoreDiCassa.Modello, qint16(2));
    QCOMPARE(OpzioniProgramma.VenditaAlDettaglio.NumeroUtenti, qint16(3));
    QVERIFY(!OpzioniProgramma.CodiceIVAPreferenzialeDocumenti.isEmpty());
}

// Every control is altered before cancelling, so an option written as soon as its control changes,
// without waiting for OK, would show up here.
void TestFrmPersonalizzazione::annullaNonCambiaNulla()
{
    Ditta d;
    const OpzioniProgrammaT prima = OpzioniProgramma;
    frmPersonalizzazione w;
    w.show();
    CambiaTutto(&w);
    w.cmdAbort_Click();
    QVERIFY(OpzioniProgramma == prima);
}

// Unreadable text falls back to a usable value without any message: "abc" gives rounding to one
// cent and "tante" gives one copy. The 9 is a number but not in the combo's list, and the first
// entry is shown instead.
void TestFrmPersonalizzazione::valoreMemorizzatoNonValido()
{
    Ditta d;
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Arrotondamento prezzi vendita"), QStringLiteral("abc"));
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Numero decimali costi unitari"), QStringLiteral("9"));
    Registro::Scrivi(QStringLiteral("Fatturazione"), QStringLiteral("Numero copie"), QStringLiteral("tante"));
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    frmPersonalizzazione w;
    QVERIFY(w.findChild<QRadioButton*>(QStringLiteral("opt1Cent"))->isChecked());
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("cmbCostiDecimali"))->currentIndex(), 0);  // 9 is outside 2..7
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtNCopieStampaFattura"))->text(), QStringLiteral("1"));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// A settings file edited by hand may hold a choice outside its list: the window opens with
// nothing chosen in that group, keeps the value until one is chosen, then stores the choice.
void TestFrmPersonalizzazione::valoreFuoriElenco()
{
    Ditta d;
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Criterio ricerca magazzino"), QStringLiteral("7"));
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Arrotondamento prezzi vendita"), QStringLiteral("9"));
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Logica calcolo prezzo di vendita"), QStringLiteral("X"));
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.CriterioRicercaMagazzino, qint16(7));
    {
        frmPersonalizzazione w;
        // Three groups are checked, one for each value written above. Unlike text that cannot be
        // read, a readable value with no button of its own leaves its whole group unchecked.
        for (const char* nome : {"optCercaCodice", "optCercaFamiglia", "optCercaBarcode", "opt1Cent", "opt10Cent", "opt1Euro",
                                 "optRicarico", "optSconto"})
            QVERIFY2(!w.findChild<QRadioButton*>(QLatin1String(nome))->isChecked(), nome);
        w.cmdOk_Click();
    }
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    // The first OK, given with nothing chosen, must not replace the 7 with a default.
    QCOMPARE(OpzioniProgramma.CriterioRicercaMagazzino, qint16(7));
    frmPersonalizzazione w;
    w.findChild<QRadioButton*>(QStringLiteral("optCercaFamiglia"))->setChecked(true);
    w.cmdOk_Click();
    QCOMPARE(OpzioniProgramma.CriterioRicercaMagazzino, qint16(2));
    // Loads again to show that the 2 reached storage and not just the record in memory.
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.CriterioRicercaMagazzino, qint16(2));
}

// One frame of controls serves several tabs. Changing tab has to put away the values of the tab
// being left and show those of the one entered, so the test goes from invoices to delivery notes
// and back before saving.
void TestFrmPersonalizzazione::datiUtentePerPagina()
{
    Ditta d;
    frmPersonalizzazione w;
    w.show();
    w.TabStrip1->setCurrentIndex(6);  // "Fatture"
    QVERIFY(w.frDatiUtente->isVisible());
    QVERIFY(w.chkStampaDatiDitta->isChecked());
    w.txtStUtY->setText(QStringLiteral("33"));
    w.TabStrip1->setCurrentIndex(5);  // "D.d.t."
    // Delivery notes still show their own 20; the 33 typed for invoices has not followed the
    // change of tab.
    QCOMPARE(w.txtStUtY->text(), QStringLiteral("20"));
    w.chkStampaDatiDitta->setChecked(false);
    QVERIFY(!w.txtStUtY->isVisible());
    w.TabStrip1->setCurrentIndex(6);
    QCOMPARE(w.txtStUtY->text(), QStringLiteral("33"));
    QVERIFY(w.chkStampaDatiDitta->isChecked());
    // OK is pressed from a tab where the frame is hidden, so the values must already have been
    // kept when their own tabs were left.
    w.TabStrip1->setCurrentIndex(0);
    QVERIFY(!w.frDatiUtente->isVisible());
    w.cmdOk_Click();
    QCOMPARE(OpzioniProgramma.Fatturazione.MargineSuperioreDatiUtente, qint16(33));
    QVERIFY(!OpzioniProgramma.Bolle.StampareDatiDitta);
    // Quotes were not visited, so switching the box off for delivery notes must not have touched
    // them.
    QVERIFY(OpzioniProgramma.Preventivi.StampareDatiDitta);
}

// The limits are inclusive and differ by document: 50 for invoices, 90 for quotes, none for
// customer orders, where even 500 is saved. A wording is checked only while its box is ticked, so
// "$ $" is refused in one row and saved in the next.
void TestFrmPersonalizzazione::controlli_data()
{
    QTest::addColumn<QStringList>("impostazioni");  // "name=value" or "name" to click
    QTest::addColumn<QString>("messaggio");         // start of the refusal; empty: saved
    const QString accorcia = QStringLiteral("Non è possibile accorciare la stampa ");
    QTest::newRow("fattura 50") << QStringList{"txtAccorciaStampaFatt=50"} << QString();
    QTest::newRow("fattura 51") << QStringList{"txtAccorciaStampaFatt=51"} << accorcia + "fattura di un valore superiore a 50";
    QTest::newRow("ddt 51") << QStringList{"txtAccorciaStampaBoll=51"} << accorcia + "D.D.T. di un valore superiore a 50";
    QTest::newRow("preventivi 90") << QStringList{"txtAccorciaStampaPrev=90"} << QString();
    QTest::newRow("preventivi 91") << QStringList{"txtAccorciaStampaPrev=91"} << accorcia + "preventivi di un valore superiore a 90";
    QTest::newRow("ordini fornitore 91") << QStringList{"txtAccorciaStampaOrdf=91"} << accorcia + "ordini fornitore";
    QTest::newRow("fatture acc. 51") << QStringList{"txtAccorciaStampaFacc=51"} << accorcia + "fatture accompagnatorie";
    QTest::newRow("ordini cliente senza limite") << QStringList{"txtAccorciaStampaOrdCli=500"} << QString();
    QTest::newRow("negativo") << QStringList{"txtAccorciaStampaFatt=-5"} << QString();
    QTest::newRow("dicitura ddt con due $") << QStringList{"chkPersonalizzaFattDiffDDT", "txtPersonalizzaFattDiffDDT=$ $"}
                                            << QStringLiteral("La dicitura personalizzata per l'identificazione dei documenti di trasporto");
    QTest::newRow("dicitura ddt spenta") << QStringList{"txtPersonalizzaFattDiffDDT=$ $"} << QString();
    QTest::newRow("dicitura preventivi vuota") << QStringList{"chkPersonalizzaFattDiffPrev", "txtPersonalizzaFattDiffPrev="}
                                               << QStringLiteral("La dicitura personalizzata per l'identificazione dei preventivi");
    QTest::newRow("distinta senza copie") << QStringList{"chkStampaDistintaVendite", "txtNCopieDistintaVendite=0"}
                                          << QStringLiteral("E' necessario specificare il numero di copie");
    QTest::newRow("cartella copie vuota") << QStringList{"txtDriveBackup="} << QStringLiteral("Non è stata specificata la cartella");
    QTest::newRow("copie vuote: 1") << QStringList{"txtNCopieStampaFattura="} << QString();
    QTest::newRow("margine troppo grande") << QStringList{"txtMargSupFattura=99999"} << QStringLiteral("Valore numerico non corretto");
}

void TestFrmPersonalizzazione::controlli()
{
    QFETCH(QStringList, impostazioni);
    QFETCH(QString, messaggio);
    Ditta d;
    // The row that empties the backup folder needs a real folder stored beforehand. With a drive
    // letter stored, an empty box is saved, as cartellaCopieLettera shows.
    OpzioniProgramma.DrivePerBackup = QStringLiteral("/media/chiavetta");
    const OpzioniProgrammaT prima = OpzioniProgramma;
    frmPersonalizzazione w;
    w.show();
    for (const QString& i : impostazioni) {
        // Splits at the first equals sign. In "txtAccorciaStampaFatt=50" it stands at 21, giving
        // the box name and "50"; an entry without one gives -1 and names a check box to tick.
        // Nothing after the sign means the box is emptied.
        const qsizetype uguale = i.indexOf(QLatin1Char('='));
        if (uguale < 0)
            w.findChild<QCheckBox*>(i)->setChecked(true);
        else
            w.findChild<QLineEdit*>(i.left(uguale))->setText(i.mid(uguale + 1));
    }
    w.cmdOk_Click();
    if (messaggio.isEmpty()) {
        QCOMPARE(d.amb.messaggi.Testi(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Matters for the row that empties the number of copies, which must be stored as 1; the
        // other rows leave that box alone.
        QCOMPARE(OpzioniProgramma.Fatturazione.NumeroCopie, qint16(1));
    } else {
        // A refusal shows one message, not a series, and leaves the whole record as it was, valid
        // fields included.
        QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
        QVERIFY2(d.amb.messaggi.Ultimo().startsWith(messaggio), qPrintable(d.amb.messaggi.Ultimo()));
        QVERIFY(OpzioniProgramma == prima);
    }
}

// A drive letter, the old default, names no folder: the box is empty, the options are saved
// without one (the letter stays, and backups ask for a folder), and a folder typed is kept.
void TestFrmPersonalizzazione::cartellaCopieLettera_data()
{
    QTest::addColumn<QString>("memorizzata");
    QTest::addColumn<QString>("mostrata");
    QTest::addColumn<QString>("digitata");
    QTest::addColumn<QString>("salvata");
    QTest::newRow("A, nessuna cartella") << "A" << QString() << QString() << "A";
    QTest::newRow("A:, nessuna cartella") << "A:" << QString() << QString() << "A:";
    QTest::newRow("A, poi una cartella") << "A" << QString() << "/media/chiavetta" << "/media/chiavetta";
    QTest::newRow("una cartella") << "/media/copie" << "/media/copie" << "/media/copie" << "/media/copie";
}

void TestFrmPersonalizzazione::cartellaCopieLettera()
{
    QFETCH(QString, memorizzata);
    QFETCH(QString, mostrata);
    QFETCH(QString, digitata);
    QFETCH(QString, salvata);
    Ditta d;
    // Set before the window is built, since the box is filled from the record at that point.
    OpzioniProgramma.DrivePerBackup = memorizzata;
    frmPersonalizzazione w;
    w.show();
    auto* casella = w.findChild<QLineEdit*>(QStringLiteral("txtDriveBackup"));
    QCOMPARE(casella->text(), mostrata);
    casella->setText(digitata);
    w.cmdOk_Click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The letter comes back exactly as stored, "A" or "A:", because the empty box does not
    // overwrite it.
    QCOMPARE(OpzioniProgramma.DrivePerBackup, salvata);
}

void TestFrmPersonalizzazione::controlloAccessi()
{
    Ditta d;
    {
        frmPersonalizzazione w;
        w.show();
        // A real click instead of setChecked(), so that the code answering the user's click runs
        // too, and the button for the users becomes available.
        w.findChild<QCheckBox*>(QStringLiteral("chkControllaUtenti"))->click();
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("cmdControllaUtenti"))->isEnabled());
        w.cmdOk_Click();
        QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("E' stato abilitato il controllo degli accessi ma non è stato definito nessun utente.")));
        // A user without a password and with default rights, which takes the check past the
        // missing user and on to the missing administrator. The same window is used again because
        // the refused OK left it open.
        ElencoUtenti << UtenteProgramma{QStringLiteral("MARIO"), QString(), {}};
        w.cmdOk_Click();
        QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("Nessun utente è definito come amministratore.")));
        // Two refused attempts must not have switched the control on in the record.
        QVERIFY(!OpzioniProgramma.ControlloAccessi);
    }
    // A user who is not an administrator cannot switch it off (the window itself asks the
    // administrator from the menu; the box stays disabled all the same).
    OpzioniProgramma.ControlloAccessi = true;
    frmPersonalizzazione w;
    QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("chkControllaUtenti"))->isEnabled());
    // The record is global and outlives this test, so the switch is put back.
    OpzioniProgramma.ControlloAccessi = false;
}

// The check box stands for two states only. A stored 2 is shown as not ticked, and saving without
// touching the box writes 1 in its place.
void TestFrmPersonalizzazione::spessoreRiquadri()
{
    Ditta d;
    OpzioniProgramma.SpessoreRiquadriStampaDocumenti = 2;
    frmPersonalizzazione w;
    QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("chkAumentaSpessoreRiquadriStampaDocumenti"))->isChecked());
    w.cmdOk_Click();
    QCOMPARE(OpzioniProgramma.SpessoreRiquadriStampaDocumenti, qint16(1));
}

// Visibility can only be checked in a shown window and on the tab in front, hence show() and the
// changes of tab before each group of checks.
void TestFrmPersonalizzazione::regoleDiVisibilita()
{
    Ditta d;
    frmPersonalizzazione w;
    w.show();
    w.TabStrip1->setCurrentIndex(6);
    auto* accorcia = w.findChild<QLineEdit*>(QStringLiteral("txtAccorciaStampaFatt"));
    auto* personalizza = w.findChild<QPushButton*>(QStringLiteral("cmdPersStampaFatture"));
    QVERIFY(accorcia->isVisible());
    QVERIFY(!personalizza->isEnabled());
    w.findChild<QRadioButton*>(QStringLiteral("optStaFattModulo"))->click();
    QVERIFY(!accorcia->isVisible());
    QVERIFY(personalizza->isEnabled());
    QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("chkStampaScadenzeFattura"))->isVisible());
    // Has to exist before the click on personalizza, which does not return until the layout window
    // is closed. The handler does that closing, and a comparison inside it also proves that the
    // window was opened for invoices.
    GestoreFinestre<frmPersStDocumenti> editor([](frmPersStDocumenti& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Personalizzazione stampa fatture"));
        e.cmdChiudi->click();
    });
    personalizza->click();
    QCOMPARE(editor.aperte, 1);
    QVERIFY(!editor.rimastaAperta);
    w.TabStrip1->setCurrentIndex(9);
    auto* chiudi = w.findChild<QCheckBox*>(QStringLiteral("chkChiudiScontrino"));
    QVERIFY(!chiudi->isEnabled());
    w.findChild<QCheckBox*>(QStringLiteral("chkStampaScontrino"))->click();
    QVERIFY(chiudi->isEnabled());
    w.findChild<QRadioButton*>(QStringLiteral("optRegOlivettiELA"))->click();
    QVERIFY(!chiudi->isVisible());
    QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("chkRepartoInCollocazione"))->isVisible());
    // The cash register model decides what applies: the one chosen before hides two boxes, this
    // one has no serial port to set.
    w.findChild<QRadioButton*>(QStringLiteral("optRegDitron"))->click();
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("cmdImpostaSeriale"))->isEnabled());
    auto* utenti = w.findChild<QComboBox*>(QStringLiteral("cmbNUtenti"));
    // The first entry stands for a single user, so only the first name box can be typed in.
    utenti->setCurrentIndex(0);
    QVERIFY(w.findChild<QLineEdit*>(QStringLiteral("txtUtente1"))->isEnabled());
    QVERIFY(!w.findChild<QLineEdit*>(QStringLiteral("txtUtente2"))->isEnabled());
}

// The first page, in two columns: from its first field Tab goes down the left column, then down
// the right one, through every stop of the page, before it leaves the page.
void TestFrmPersonalizzazione::tabSullaPrimaPagina()
{
    Ditta d;
    // Set before the window is built so that the box of days is visible and counts as a stop; the
    // walk is then checked with that box in it.
    OpzioniProgramma.SollecitareEsecuzioneCopie = true;  // its box of days shows
    frmPersonalizzazione w;
    w.show();
    w.activateWindow();
    // Focus and Tab work only in an active window, so the test waits for it before reading the
    // focused control.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* pagina = w.TabStrip1->currentWidget();
    QWidget* const primo = QApplication::focusWidget();
    QVERIFY(primo);
    QCOMPARE(primo->objectName(), QStringLiteral("chkEleVideo"));
    QList<QWidget*> giro{primo};
    // The walk normally ends when the focus leaves the page; the limit of 100 keeps a Tab order
    // that circles inside the page from looping for ever.
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* ora = QApplication::focusWidget();
        if (!pagina->isAncestorOf(ora))
            break;
        giro << ora;
    }
    // Column (left or right half of the page), then height.
    const auto posto = [&](QWidget* c) {
        // Pairs compare by their first member and then by the second: any control of the left half
        // comes before any of the right, whatever its height, so (false, 400) precedes (true, 10).
        // Equal heights are allowed, for controls side by side.
        const QPoint p = c->mapTo(pagina, QPoint(0, 0));
        return std::pair{p.x() >= pagina->width() / 2, p.y()};
    };
    for (qsizetype i = 1; i < giro.size(); ++i)
        QVERIFY2(posto(giro.at(i - 1)) <= posto(giro.at(i)),
                 qPrintable(giro.at(i - 1)->objectName() + QStringLiteral(" -> ") + giro.at(i)->objectName()));
    // The order alone would not notice a control that Tab jumps over, so every visible, enabled
    // control that accepts Tab must also have been met.
    for (QWidget* c : pagina->findChildren<QWidget*>())
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
            QVERIFY2(giro.contains(c), qPrintable(c->objectName()));
}

void TestFrmPersonalizzazione::tabSullePagineLunghe_data()
{
    QTest::addColumn<int>("scheda");
    QTest::addColumn<bool>("inFondo");  // the page scrolled to its end before the walk
    QTest::newRow("D.d.t.") << 5 << false;
    QTest::newRow("Fatture") << 6 << false;
    QTest::newRow("Fatture, in fondo") << 6 << true;
    QTest::newRow("Vendite") << 9 << false;
}

// Tab through a page longer than the window, from the tabs round to them again: the page is
// no stop of its own, it follows the control the keys reach, and its order does not change
// with how far it was scrolled.
void TestFrmPersonalizzazione::tabSullePagineLunghe()
{
    QFETCH(int, scheda);
    QFETCH(bool, inFondo);
    Ditta d;
    frmPersonalizzazione w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.TabStrip1->setCurrentIndex(scheda);
    auto* pagina = qobject_cast<QScrollArea*>(w.TabStrip1->currentWidget());
    QVERIFY(pagina);
    QScrollBar* barra = pagina->verticalScrollBar();
    // Makes sure the page really is longer than its view; otherwise the scrolling checks below
    // would pass without testing anything.
    QVERIFY(barra->maximum() > 0);
    if (inFondo)
        barra->setValue(barra->maximum());
    w.TabStrip1->tabBar()->setFocus();
    QWidget* const inizio = QApplication::focusWidget();
    QList<QWidget*> giro;
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* ora = QApplication::focusWidget();
        QVERIFY(ora && ora != pagina);
        // A control met twice means that Tab is caught in a smaller circle that never gets back to
        // the tabs.
        QVERIFY2(!giro.contains(ora), qPrintable(ora->objectName()));
        giro << ora;
        // The control must lie wholly inside the visible area, so the page has to scroll before
        // the next key is pressed, not just bring a corner into view.
        if (pagina->widget()->isAncestorOf(ora))
            QVERIFY2(pagina->viewport()->rect().contains(QRect(ora->mapTo(pagina->viewport(), QPoint(0, 0)), ora->size())),
                     qPrintable(ora->objectName()));
    } while (QApplication::focusWidget() != inizio && giro.size() < 100);
    // Tells a finished round from one stopped by the limit of 100 steps.
    QCOMPARE(QApplication::focusWidget(), inizio);
    // The walk enters the page at its top.
    QVERIFY(pagina->widget()->isAncestorOf(giro.first()));
    // Measured from the page's content and not from its visible part, so the heights stay the same
    // however far the page has scrolled.
    const auto altezza = [&](QWidget* c) { return c->mapTo(pagina->widget(), QPoint(0, 0)).y(); };
    for (QWidget* c : giro)
        if (pagina->widget()->isAncestorOf(c))
            QVERIFY2(altezza(giro.first()) <= altezza(c), qPrintable(c->objectName()));
}

void TestFrmPersonalizzazione::portaSeriale_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("salvato");
    QTest::newRow("ok") << true << "9600,E,7,1";
    QTest::newRow("annulla") << false << "";
}

// Only the speed is changed in the port window: 2400,E,7,1 becomes 9600,E,7,1 with OK, while
// cancelling leaves the option empty instead of storing the default that was shown.
void TestFrmPersonalizzazione::portaSeriale()
{
    // The window gets the model's default while its option is empty and gives back one text.
    QFETCH(bool, ok);
    QFETCH(QString, salvato);
    Ditta d;
    OpzioniProgramma.RegistratoreDiCassa.StampareScontrino = true;
    frmPersonalizzazione w;
    w.findChild<QRadioButton*>(QStringLiteral("optRegSweda"))->click();
    GestoreFinestre<frmImpostazioniSeriale> f([ok](frmImpostazioniSeriale& s, const bool&) {
        QCOMPARE(s.txtSettings->text(), QStringLiteral("2400,E,7,1"));
        for (QAbstractButton* b : s.grpVelocita->buttons())
            if (b->text() == u"9600")
                b->click();
        (ok ? s.cmdOk : s.cmdAbort)->click();
    });
    w.cmdImpostaSeriale_Click();
    QCOMPARE(f.aperte, 1);
    // The options window has not been confirmed, so the port settings go into the record as soon
    // as their own window is accepted.
    QCOMPARE(OpzioniProgramma.RegistratoreDiCassa.ISSweda, salvato);
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmPersonalizzazione::documentiGenerici_data()
{
    QTest::addColumn<QString>("accorcia");
    QTest::addColumn<QString>("copie");
    QTest::addColumn<bool>("salvato");
    QTest::newRow("90") << "90" << "2" << true;
    QTest::newRow("91") << "91" << "2" << false;
    QTest::newRow("negativo") << "-4" << "2" << true;
    QTest::newRow("copie 0") << "" << "0" << true;
    QTest::newRow("copie vuote") << "" << "" << true;
}

// A copy count of 0 or an empty one is stored as 1, and a negative shortening is kept as typed.
// Only a shortening over 90 is refused, and then none of the other changes is kept.
void TestFrmPersonalizzazione::documentiGenerici()
{
    QFETCH(QString, accorcia);
    QFETCH(QString, copie);
    QFETCH(bool, salvato);
    Ditta d;
    {
        frmPersonalizzaDocGen w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Personalizzazione documenti generici"));
        QVERIFY(w.optStaDocGen1CartaRiquadri->isChecked());
        w.txtMargSupDocGen1->setText(QStringLiteral("12"));
        w.txtTestoPersonalizzatoDocGen1->setText(QStringLiteral("NOTA"));
        w.txtAccorciaStampaDocGen1->setText(accorcia);
        w.txtNCopieStampaDocGen1->setText(copie);
        w.chkStampaDatiDittaDocGen1->click();
        QVERIFY(!w.txtStUtDocGen1Y->isVisible());
        w.cmdOk_Click();
        if (!salvato) {
            QVERIFY(d.amb.messaggi.Ultimo().startsWith(
                QStringLiteral("Non è possibile accorciare la stampa documento generico di un valore superiore a 90 millimetri.")));
            // The margin typed was 12; finding 40 shows that the refused OK wrote nothing.
            QCOMPARE(OpzioniProgramma.DocumentoGenerico1.MargineSuperiore, qint16(40));
            return;
        }
    }
    // Saved at once: a new load reads it.
    OpzioniProgramma = OpzioniProgrammaT();
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    const OpzioniDocumento& o = OpzioniProgramma.DocumentoGenerico1;
    QCOMPARE(o.MargineSuperiore, qint16(12));
    QCOMPARE(o.TestoPersonalizzatoScritta, QStringLiteral("NOTA"));
    // An empty text converts to 0, so the rows without a shortening expect 0 here.
    QCOMPARE(o.AccorciareStampa, qint16(accorcia.toInt()));
    QCOMPARE(o.NumeroCopie, copie == QLatin1String("2") ? qint16(2) : qint16(1));
    QVERIFY(!o.StampareDatiDitta);
}

// The notes window writes to the record on its own OK, whatever then happens to the options window
// that opened it, but the notes reach storage only with the next save.
void TestFrmPersonalizzazione::noteFinali()
{
    Ditta d;
    frmPersonalizzazione opzioni;
    opzioni.show();
    opzioni.TabStrip1->setCurrentIndex(6);
    GestoreFinestre<frmNoteDocumento> f([](frmNoteDocumento& n, const bool&) {
        QCOMPARE(n.windowTitle(), QStringLiteral("Note finali fatture"));
        QVERIFY(!n.txtRiga1->isEnabled());
        // The lines of text are disabled until this box is ticked, so it has to come before typing
        // in them.
        n.chkStampaRighe->click();
        Scrivi(n.txtRiga1, QStringLiteral("Grazie"));
        // An emptied margin must be read as 0, which is checked after the window closes.
        Scrivi(n.txtMargSup, QString());
        QCOMPARE(n.lblFont->text(), QStringLiteral("Courier New,  10 punti, non grassetto"));
        Premi(&n, "cmdOk");
    });
    Premi(&opzioni, "cmdNoteFattura");
    QCOMPARE(f.aperte, 1);
    // Kept in the record even when the options window is cancelled ...
    opzioni.cmdAbort_Click();
    QVERIFY(OpzioniProgramma.NoteFinaliFatture.Stampa);
    QCOMPARE(OpzioniProgramma.NoteFinaliFatture.Riga1, QStringLiteral("Grazie"));
    QCOMPARE(OpzioniProgramma.NoteFinaliFatture.MargineSuperiore, qint16(0));
    // ... and stored by the next save.
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
    OpzioniProgramma = OpzioniProgrammaT();
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.NoteFinaliFatture.Riga1, QStringLiteral("Grazie"));
}

void TestFrmPersonalizzazione::noteFinaliCarattere()
{
    Ditta d;
    StackParametri::Push(QStringLiteral("OF"));
    frmNoteDocumento n;
    QCOMPARE(n.windowTitle(), QStringLiteral("Note finali ordini fornitore"));
    {
        // The inner block ends this handler, which cancels, before the one that accepts is
        // created, so each font window meets only its own.
        GestoreFinestre<QFontDialog> annulla([](QFontDialog& f, const bool&) { f.reject(); });
        n.cmdModificaFont_Click();
    }
    QCOMPARE(n.lblFont->text(), QStringLiteral("Courier New,  10 punti, non grassetto"));
    GestoreFinestre<QFontDialog> scegli([](QFontDialog& f, const bool&) {
        QFont c(QStringLiteral("Liberation Serif"));
        // The size is kept in whole points, so 11.6 becomes 12 in the label and in the record.
        c.setPointSizeF(11.6);
        c.setBold(true);
        f.setCurrentFont(c);
        f.accept();
    });
    n.cmdModificaFont_Click();
    // Only the end of the label is compared, which leaves out the font name.
    QVERIFY(n.lblFont->text().endsWith(QStringLiteral(",  12 punti, grassetto")));
    n.cmdOk_Click();
    QCOMPARE(OpzioniProgramma.NoteFinaliOrdiniFornitore.Carattere.Punti, qint16(12));
    QVERIFY(OpzioniProgramma.NoteFinaliOrdiniFornitore.Carattere.Grassetto);
}

// A document type this window does not accept must end its construction with a message. The
// parameter has to be taken off the stack even so, or cleanup() would fail.
void TestFrmPersonalizzazione::noteTipoErrato()
{
    Ditta d;
    StackParametri::Push(QStringLiteral("OC"));
    QVERIFY_TERMINA(frmNoteDocumento n);
    QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("Errore parametro")));
}

// The letter after the number goes into the documents' two-character column: a longer one
// typed is cut in the box and saved cut.
void TestFrmPersonalizzazione::letteraDopoNumero_data()
{
    QTest::addColumn<QString>("spunta");
    QTest::addColumn<QString>("casella");
    QTest::addColumn<bool>("bolle");
    QTest::newRow("d.d.t.") << "chkStampaLetteraDopoNumeroBolla" << "txtLetteraDopoNumeroBolla" << true;
    QTest::newRow("fatture") << "chkStampaLetteraDopoNumeroFattura" << "txtLetteraDopoNumeroFattura" << false;
}

void TestFrmPersonalizzazione::letteraDopoNumero()
{
    QFETCH(QString, spunta);
    QFETCH(QString, casella);
    QFETCH(bool, bolle);
    Ditta d;
    frmPersonalizzazione w;
    w.show();
    w.findChild<QCheckBox*>(spunta)->setChecked(true);
    QLineEdit* t = w.findChild<QLineEdit*>(casella);
    // Typed key by key over the selected text, as a user would, so the limits on typing apply:
    // "bis" is cut to two characters and shown in capitals as "BI".
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, QStringLiteral("bis"));
    QCOMPARE(t->text(), QStringLiteral("BI"));
    w.cmdOk_Click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Each row has its own field in the record, and bolle selects the one belonging to the box
    // that was typed in.
    QCOMPARE(bolle ? OpzioniProgramma.Bolle.LetteraDopoNumero : OpzioniProgramma.Fatturazione.LetteraDopoNumero, QStringLiteral("BI"));
}

QTEST_MAIN(TestFrmPersonalizzazione)
#include "tst_frmPersonalizzazione.moc"
