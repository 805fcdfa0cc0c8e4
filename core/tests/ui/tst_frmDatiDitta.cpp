// The firm-data window and its reverse-charge window driven through their controls.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QLayout>
#include <QStyleOptionFrame>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/Contesto.h"
#include "core/frmDatiDitta.h"
#include "core/frmDatiReverseCharge.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "DatiProva.h"

using modDatabase::Db;

namespace {

// Base state for the tests of the firm-data window. The firm is entered and its database opened
// before the options are read and rows inserted, since both later steps need the open database.
// Declare it ahead of the windows in a test: locals are destroyed in reverse order, so the windows
// go while the environment still exists.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Dati"));
        modDatabase::ApriDatabase();
        modOpzioni::LeggiOpzioni(Contesto::Corrente());
        // Accounts have three levels, each parent inserted before its children: 070, then 070.001,
        // then 070.001.001. The leaf accounts are the ones the tests type in short form.
        for (const auto& [codice, descrizione] : {std::pair{"070", "Costi"}, std::pair{"070.001", "Servizi"},
                                                  std::pair{"070.001.001", "Spese bancarie"}, std::pair{"070.001.002", "Trasporti"},
                                                  std::pair{"040", "Ricavi"}, std::pair{"040.001", "Transitori"},
                                                  std::pair{"040.001.001", "Transitorio reverse charge"}}) {
            datiprova::Inserisci(QStringLiteral("PianoConti"), {{QStringLiteral("idConto"), QLatin1String(codice)},
                                                               {QStringLiteral("Descrizione"), QLatin1String(descrizione)}});
        }
        // The customer that typing "ros" in the reverse-charge window must resolve to.
        datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"));
        // Two codes with opposite rates: 15 at zero is acceptable for exempt bank charges, 20 at
        // twenty per cent is not.
        datiprova::IVA(15, QStringLiteral("Esente"), 0);
        datiprova::IVA(20, QStringLiteral("Ordinaria"), 20);
    }
};

}  // namespace

class TestFrmDatiDitta : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void andataERitornoConReverseCharge();
    void registriCambiatiChiedeConferma();
    void codiceIvaSpeseBancarie();
    void contoInesistente();
    void visibilita();
    void partitaIvaErrata();
    void contiInteriAccantoAlleDescrizioni();
};

void TestFrmDatiDitta::andataERitornoConReverseCharge()
{
    // The first window lives in an inner block so that it is gone before the second is built; what
    // the second shows must then come from the database.
    Ditta d;
    {
        frmDatiDitta w;
        w.show();
        Scrivi(w.txtRagSoc1, QStringLiteral("Rossi S.r.l."));
        Scrivi(w.txtPIva, QStringLiteral("01234567897"));
        // Typed in lower case, expected as "MI" in the saved row.
        Scrivi(w.txtProv, QStringLiteral("mi"));
        w.optTrimestrali->click();
        // The comma is the decimal separator on screen: "12,5" is stored as the number 12.5 and
        // shown as "12,5" again on reopening.
        Scrivi(w.txtProRata, QStringLiteral("12,5"));
        Scrivi(w.txtNRegistroIVAProRata, QStringLiteral("1"));
        // An account may be typed without its leading zeros. Leaving the box pads each group to
        // three digits, so 70.1.1 becomes 070.001.001, and fills the label beside it with the
        // description.
        Scrivi(w.txtContoSpeseBancarie, QStringLiteral("70.1.1"));
        w.ContoLostFocus(w.txtContoSpeseBancarie, w.lblContoSpeseBancarie);
        QCOMPARE(w.txtContoSpeseBancarie->text(), QStringLiteral("070.001.001"));
        QCOMPARE(w.lblContoSpeseBancarie->text(), QStringLiteral("Spese bancarie"));
        w.chkReverseCharge->click();
        QVERIFY(w.cmdImpostazioni->isVisible());
        // The handler has to exist before the button is clicked, because it works the
        // reverse-charge window while that window is open; by the time click() returns, the window
        // has been dealt with.
        GestoreFinestre<frmDatiReverseCharge> rc([](frmDatiReverseCharge& r, const bool&) {
            QCOMPARE(r.windowTitle(), QStringLiteral("Dati per reverse charge"));
            Scrivi(r.txtRCRegIVA, QStringLiteral("1"));
            Scrivi(r.txtRCidConto, QStringLiteral("40.1.1"));
            r.ContoLostFocus(r.txtRCidConto);
            Scrivi(r.txtRCidContoCliente, QStringLiteral("70.1.2"));
            r.ContoLostFocus(r.txtRCidContoCliente);
            Scrivi(r.txtRCidContoIvaVendite, QStringLiteral("70.1.1"));
            r.ContoLostFocus(r.txtRCidContoIvaVendite);
            // Part of the name is enough: leaving the box replaces "ros" with the full ROSSI.
            Scrivi(r.txtCliente, QStringLiteral("ros"));
            r.txtCliente_LostFocus();
            QCOMPARE(r.txtCliente->text(), QStringLiteral("ROSSI"));
            Scrivi(r.txtRCDescrVendita, QStringLiteral("Autofattura"));
            Scrivi(r.txtRCDescrVenditaIncasso, QStringLiteral("Incasso"));
            Scrivi(r.txtRCDescrSenzaIVA, QStringLiteral("Giroconto"));
            Premi(&r, "cmdOK");
        });
        w.cmdImpostazioni->click();
        QCOMPARE(rc.aperte, 1);
        // OK in the reverse-charge window hands its values to the firm-data window without writing
        // them. They reach the table together with the other fields when the firm-data window is
        // confirmed.
        QVERIFY(Db().Valore(QStringLiteral("SELECT RCidConto FROM DatiAzienda")).isNull());  // nothing saved yet
        w.cmdOK_Click();
        QCOMPARE(d.amb.messaggi.Testi(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    // The customer is stored by id, so the subquery turns it back into the name and the expected
    // list need not know the number.
    const auto r = Db().Righe(QStringLiteral("SELECT RagioneSociale1, PartitaIVA, Provincia, IVATrimestraleMensile, IVAProRata, "
                                             "ContoSpeseBancarie, ReverseCharge, RCRegIva, RCidConto, RCidContoCliente, "
                                             "RCidContoIvaVendite, RCDescrVendita, RCDescrVenditaIncasso, RCDescrSenzaIva, "
                                             "(SELECT nomeAbituale FROM CliFor WHERE idCliFor = RCidCliFor) FROM DatiAzienda"))
                       .first();
    // The quarterly option is stored as "T" and the ticked reverse charge as "S"; the account
    // codes are stored in their padded form.
    QCOMPARE(r, (QVariantList{"Rossi S.r.l.", "01234567897", "MI", "T", 12.5, "070.001.001", "S", 1, "040.001.001", "070.001.002",
                              "070.001.001", "Autofattura", "Incasso", "Giroconto", "ROSSI"}));
    // The options were read again.
    QVERIFY(OpzioniProgramma.ReverseCharge);
    QCOMPARE(OpzioniProgramma.RCidConto, QStringLiteral("040.001.001"));
    QCOMPARE(OpzioniProgramma.ContoSpeseBancarie, QStringLiteral("070.001.001"));

    // Opened again, the window shows what was saved.
    frmDatiDitta w;
    QCOMPARE(w.txtProRata->text(), QStringLiteral("12,5"));
    QVERIFY(w.optTrimestrali->isChecked());
    QCOMPARE(w.lblContoSpeseBancarie->text(), QStringLiteral("Spese bancarie"));
    QString cliente;
    // The handler copies the customer's name out and then cancels, so this second visit is purely
    // a reading of the saved data.
    GestoreFinestre<frmDatiReverseCharge> rc([&](frmDatiReverseCharge& f, const bool&) {
        cliente = f.txtCliente->text();
        Premi(&f, "cmdAnnulla");
    });
    w.show();
    w.cmdImpostazioni->click();
    QCOMPARE(cliente, QStringLiteral("ROSSI"));
}

// The text of a box fits what the box shows of it.
bool TestoIntero(const QLineEdit* casella)
{
    // QLineEdit keeps its own method for filling a style option protected, so the option is built
    // by hand. The line width must be set explicitly because initFrom() copies only general widget
    // state, and the style takes the frame into account when it computes the contents rectangle.
    QStyleOptionFrame opt;
    opt.initFrom(casella);
    opt.lineWidth = casella->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, casella);
    const QRect testo = casella->style()->subElementRect(QStyle::SE_LineEditContents, &opt, casella)
                            .marginsRemoved(casella->textMargins());
    // Two pixels are taken off on each side. With a contents rectangle 70 pixels wide, 66 remain:
    // a text of 66 passes, one of 67 fails.
    return casella->fontMetrics().horizontalAdvance(casella->text()) <= testo.width() - 2 * 2;  // the box's side margins
}

// Long account descriptions beside the reverse-charge account boxes leave the codes whole.
void TestFrmDatiDitta::contiInteriAccantoAlleDescrizioni()
{
    Ditta d;
    // Long enough to compete for width with the code boxes if the layout let the description push
    // them.
    const QString lunga = QStringLiteral("Erario conto I.V.A. vendite in regime di inversione contabile per le cessioni di rottami");
    for (const auto& [codice, descrizione] : {std::pair{"002", QStringLiteral("Debiti")}, std::pair{"002.003", QStringLiteral("Erario")},
                                              std::pair{"002.003.001", lunga}})
        datiprova::Inserisci(QStringLiteral("PianoConti"),
                             {{QStringLiteral("idConto"), QLatin1String(codice)}, {QStringLiteral("Descrizione"), descrizione}});
    frmDatiDitta w;
    w.show();
    w.chkReverseCharge->click();
    // Counts the boxes that passed all the checks. A failing QCOMPARE or QVERIFY2 inside the
    // lambda leaves just the lambda, and a handler that never ran would check nothing; the final
    // comparison with 3 catches both.
    int viste = 0;
    GestoreFinestre<frmDatiReverseCharge> rc([&](frmDatiReverseCharge& r, const bool&) {
        for (QLineEdit* t : {r.txtRCidConto, r.txtRCidContoCliente, r.txtRCidContoIvaVendite}) {
            Scrivi(t, QStringLiteral("2.3.1"));
            r.ContoLostFocus(t);
            // Changing the description can leave a layout pass pending until the event loop runs.
            // Activating the layout applies it now, so the width measured below is the one the
            // user would see.
            r.layout()->activate();
            QCOMPARE(t->text(), QStringLiteral("002.003.001"));
            QVERIFY2(TestoIntero(t), qPrintable(t->objectName()));
            ++viste;
        }
    });
    w.cmdImpostazioni->click();
    QCOMPARE(viste, 3);
}

void TestFrmDatiDitta::registriCambiatiChiedeConferma()
{
    Ditta d;
    frmDatiDitta w;
    w.show();
    // Confirming without edits must not trigger the question about the registers, which depends on
    // the number having changed.
    w.cmdOK_Click();  // untouched: no question
    QCOMPARE(d.amb.messaggi.mostrati.size(), 0);
    frmDatiDitta w2;
    w2.show();
    Scrivi(w2.txtNRegistriIVA, QStringLiteral("2"));
    // The answer is queued before OK is pressed, because the message is answered during the click.
    d.amb.messaggi.risposte = {false};
    w2.cmdOK_Click();
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::ChiediConfermaNo);
    // Refusing the question leaves the stored number at 1.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT NRegistriIVA FROM DatiAzienda")).toInt(), 1);
    d.amb.messaggi.Pulisci();
    d.amb.messaggi.risposte = {true};
    // The same window is confirmed again: after the refusal it still holds the typed 2, and this
    // time the answer lets it through to the table and to the options in memory.
    w2.cmdOK_Click();
    QCOMPARE(Db().Valore(QStringLiteral("SELECT NRegistriIVA FROM DatiAzienda")).toInt(), 2);
    QCOMPARE(OpzioniProgramma.NRegistriIVA, qint16(2));
}

void TestFrmDatiDitta::codiceIvaSpeseBancarie()
{
    Ditta d;
    frmDatiDitta w;
    w.show();
    // Looks the entry up by the code in its item data, so the test does not depend on the order of
    // the list.
    for (int i = 0; i < w.cmbCodIVASpBancEsenti->count(); ++i)
        if (w.cmbCodIVASpBancEsenti->itemData(i).toInt() == 20)
            w.cmbCodIVASpBancEsenti->setCurrentIndex(i);
    w.cmdOK_Click();
    QCOMPARE(d.amb.messaggi.Ultimo(),
             QStringLiteral("Il codice I.V.A. per spese bancarie esenti in fattura deve avere aliquota uguale a zero"));
    // A refused OK puts the focus on the control at fault.
    QCOMPARE(w.focusWidget(), w.cmbCodIVASpBancEsenti);
    // Delete clears the choice, stored as Null.
    QTest::keyClick(w.cmbCodIVASpBancEsenti, Qt::Key_Delete);
    QCOMPARE(w.cmbCodIVASpBancEsenti->currentIndex(), -1);
    // Writes a valid code straight to the table, so the next window opens with a choice to clear;
    // Backspace must then work as Delete did, and saving must replace 15 with Null.
    Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = 15"));
    frmDatiDitta w2;
    w2.show();
    QTest::keyClick(w2.cmbCodIVASpBancEsenti, Qt::Key_Backspace);
    w2.cmdOK_Click();
    QVERIFY(Db().Valore(QStringLiteral("SELECT CodIVASpBancEsenti FROM DatiAzienda")).isNull());
}

void TestFrmDatiDitta::contoInesistente()
{
    Ditta d;
    frmDatiDitta w;
    w.show();
    // Well formed, but 099.001.001 is not in the chart set up by the fixture.
    Scrivi(w.txtContoSpeseTrasporto, QStringLiteral("99.1.1"));
    // False tells the caller that the account was not accepted.
    QVERIFY(!w.ContoLostFocus(w.txtContoSpeseTrasporto, w.lblContoSpeseTrasporto));
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Il codice del conto non è presente in archivio"));
    w.cmdOK_Click();
    // Rejected is also the value a dialog has before it is closed, so this shows that OK did not
    // accept the window, with the column still Null.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(Db().Valore(QStringLiteral("SELECT ContoSpeseTrasporto FROM DatiAzienda")).isNull());
}

void TestFrmDatiDitta::visibilita()
{
    Ditta d;
    frmDatiDitta w;
    // isVisible() is true only when the parents are visible too, so the window must be shown
    // before these checks mean anything.
    w.show();
    QVERIFY(!w.cmdImpostazioni->isVisible());
    QVERIFY(!w.txtIntestazioneGiornale->isVisible());
    w.chkBollatiNonPreintestati->click();
    QVERIFY(w.txtIntestazioneGiornale->isVisible());
    Scrivi(w.txtIntestazioneGiornale, QStringLiteral("Libro"));
    w.cmdOK_Click();
    // The books read the option at once.
    QVERIFY(OpzioniProgramma.BollatiNonPreintestati);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT IntestazioneGiornale FROM DatiAzienda")).toString(), QStringLiteral("Libro"));
}

void TestFrmDatiDitta::partitaIvaErrata()
{
    Ditta d;
    frmDatiDitta w;
    w.show();
    Scrivi(w.txtPIva, QStringLiteral("12345"));
    // Leaving the box reports the bad number at once. The message is then cleared so that the next
    // check sees what OK reports by itself.
    w.txtPIva_LostFocus();
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Partita I.V.A. non corretta"));
    d.amb.messaggi.Pulisci();
    w.cmdOK_Click();
    // The whole list is compared, so a repeated message would fail the test too.
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Partita I.V.A. non corretta")});
    QCOMPARE(w.focusWidget(), w.txtPIva);
    // A Null column also reads as an empty string here; either way the wrong number was not
    // written.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT PartitaIVA FROM DatiAzienda")).toString(), QString());
}

QTEST_MAIN(TestFrmDatiDitta)
#include "tst_frmDatiDitta.moc"
