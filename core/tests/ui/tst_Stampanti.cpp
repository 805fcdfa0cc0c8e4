/*
 * Drives the printer choice and print font windows as a user would and checks what they leave
 * behind. Each modal call blocks, so a test first creates a GestoreFinestre with a lambda that
 * works the window once it opens, then makes the call, then checks the result. Results are read
 * from shared state: StampanteCorrente for the printer, OpzioniProgramma for the options, Registro
 * for stored values. That state is global, so init sets it afresh before each data row and cleanup
 * puts the printer list back.
 */
#include <QtTest>

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/frmImpostaStampante.h"
#include "core/frmSelezionaFont.h"
#include "core/frmclsPrintDialog.h"
#include "core/Contesto.h"
#include "core/modOpzioni.h"
#include "core/ui/PannelloStampanti.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/clsPrintDialog.h"
#include "platform/Registro.h"
#include "platform/ui/FrecceSuGiu.h"
#include "platform/ui/StampanteCorrente.h"

namespace {

// The order matters: tests address printers by row. The first is the current one after a reset,
// and the PDF entry follows these three, at row 3.
const QStringList Stampanti = {QStringLiteral("Ufficio"), QStringLiteral("Magazzino"), QStringLiteral("Amministrazione")};

enum class Chiusura { OK, Annulla, Esc, X };

// Needs a dialog whose buttons carry these object names. Esc and X go through the dialog itself,
// so they cover the ways out that bypass the buttons.
void Chiudi(QDialog& d, Chiusura come)
{
    switch (come) {
    case Chiusura::OK: d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); break;
    case Chiusura::Annulla: d.findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click(); break;
    case Chiusura::Esc: QTest::keyClick(&d, Qt::Key_Escape); break;
    case Chiusura::X: d.close(); break;
    }
}

}  // namespace

// Lets QTest columns and QFETCH carry a Chiusura in a QVariant. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Chiusura)

class TestStampanti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QTest runs init and cleanup around each data row, not just once per test function.
    void init();
    void cleanup();

    void sceltaSenzaOpzioneNonChiede();
    void sceltaChiusura_data();
    void sceltaChiusura();
    void primaStampanteSelezionata();
    void sceltaDaTastiera();
    void okSenzaToccareTieneLaStampante();
    void copie_data();
    void copie();
    void copieRestituite();
    void orientamentoEBozza();
    void impostaStampante_data();
    void impostaStampante();
    void impostaStampanteDoppioClick();
    void senzaStampantiSoloPdf();
    void nomePdfProposto_data();
    void nomePdfProposto();

    void caratteriMostrati();
    void selezioneAutomaticaNascondeElenchi();
    void tabInOrdineDiLettura_data();
    void tabInOrdineDiLettura();
    void modificaCarattere();
    void annullaTieneIlCambioInMemoria();

private:
    std::unique_ptr<AmbienteTest> amb;
};

void TestStampanti::initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

void TestStampanti::init()
{
    amb = std::make_unique<AmbienteTest>();
    StampanteCorrente::Ripristina();
    StampanteCorrente::ImpostaStampantiDiProva(Stampanti);
    // The options are a global, so a font or flag changed by one test would otherwise reach the
    // next.
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    // Without this flag SceltaStampante returns true with no window, and the handlers of the
    // choice tests would have nothing to work on.
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = true;
}

void TestStampanti::cleanup()
{
    // A window or print that leaves parameters on the stack fails the test that ran it, not a
    // later one.
    QCOMPARE(StackParametri::Numero(), 0);
    // nullopt ends the use of a test list. It is not the same as an empty list, which stands for a
    // machine without printers.
    StampanteCorrente::ImpostaStampantiDiProva(std::nullopt);
    StampanteCorrente::Ripristina();
    amb.reset();
}

void TestStampanti::nomePdfProposto_data()
{
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("proposto");
    // The title's own final dot serves as the separator: "I.V.A." gives "I.V.A.pdf", not
    // "I.V.A..pdf".
    QTest::newRow("titolo con il punto finale") << "Stampa registri I.V.A." << "Stampa registri I.V.A.pdf";
    QTest::newRow("titolo semplice") << "Libro giornale" << "Libro giornale.pdf";
    // A slash would be read as a folder separator, so it becomes a hyphen.
    QTest::newRow("barra") << "Fatture 1/2026" << "Fatture 1-2026.pdf";
    QTest::newRow("senza titolo") << "" << "Stampa.pdf";
}

// The save dialog of a print on the PDF file proposes the job's title as the file name.
void TestStampanti::nomePdfProposto()
{
    QFETCH(QString, titolo);
    QFETCH(QString, proposto);
    // With the PDF entry current, NuovoLavoro has to ask for a file, which is what opens the save
    // dialog.
    StampanteCorrente::ImpostaNome(StampanteCorrente::NomePdf());
    QString nome;
    GestoreFinestre<QFileDialog> g([&](QFileDialog& d, const bool&) {
        // This is the object name of the line edit inside Qt's own file dialog; a native dialog
        // has no such child. A QVERIFY that fails here leaves only the lambda, so nome stays empty
        // and the comparison below fails too.
        auto* casella = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(casella);
        nome = casella->text();
    });
    // The lambda only reads the name and confirms nothing, so no job starts and the result is
    // false.
    QVERIFY(!StampanteCorrente::NuovoLavoro(titolo));
    QCOMPARE(g.aperte, 1);
    QCOMPARE(nome, proposto);
}

void TestStampanti::sceltaSenzaOpzioneNonChiede()
{
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
    // The handler does nothing; it is there to count windows, and the count must stay 0.
    GestoreFinestre<frmclsPrintDialog> g([](frmclsPrintDialog&, const bool&) {});
    QVERIFY(modStampanti::SceltaStampante());
    QCOMPARE(g.aperte, 0);
}

void TestStampanti::sceltaChiusura_data()
{
    QTest::addColumn<Chiusura>("come");
    QTest::addColumn<bool>("prosegue");
    QTest::newRow("OK") << Chiusura::OK << true;
    QTest::newRow("Annulla") << Chiusura::Annulla << false;
    QTest::newRow("Esc") << Chiusura::Esc << false;
    QTest::newRow("chiusura della finestra") << Chiusura::X << false;
}

void TestStampanti::sceltaChiusura()
{
    QFETCH(Chiusura, come);
    QFETCH(bool, prosegue);
    QString titolo;
    GestoreFinestre<frmclsPrintDialog> g([&](frmclsPrintDialog& f, const bool&) {
        titolo = f.windowTitle();
        // Row 1 is picked whichever way the window closes, so the three cancelling rows prove that
        // the pick is dropped and the printer stays the one at row 0.
        f.pannello->lbStampanti->setCurrentRow(1);
        Chiudi(f, come);
    });
    QCOMPARE(modStampanti::SceltaStampante(), prosegue);
    QCOMPARE(g.aperte, 1);
    QVERIFY(!g.rimastaAperta);
    QCOMPARE(titolo, QStringLiteral("Scelta stampante"));
    QCOMPARE(StampanteCorrente::Nome(), prosegue ? Stampanti.at(1) : Stampanti.at(0));

    // Without CancelError a cancel returns normally.
    clsPrintDialog d;
    GestoreFinestre<frmclsPrintDialog> h([&](frmclsPrintDialog& f, const bool&) { Chiudi(f, Chiusura::X); });
    d.ShowPrinter();
    QCOMPARE(h.aperte, 1);
}

void TestStampanti::primaStampanteSelezionata()
{
    QStringList elenco;
    QString selezionata;
    bool verticale = false;
    GestoreFinestre<frmclsPrintDialog> g([&](frmclsPrintDialog& f, const bool&) {
        // The values are copied out while the window is open and compared after the call.
        for (int i = 0; i < f.pannello->lbStampanti->count(); ++i)
            elenco << f.pannello->lbStampanti->item(i)->text();
        selezionata = f.pannello->Selezionata();
        verticale = f.pannello->optPortrait->isChecked();
        QCOMPARE(f.txtCopie->text(), QStringLiteral("1"));
        QVERIFY(!f.chkBozza->isChecked());
    });
    // The lambda does not press OK, so the choice counts as cancelled.
    QVERIFY(!modStampanti::SceltaStampante());
    QCOMPARE(elenco, Stampanti + QStringList{StampanteCorrente::NomePdf()});
    QCOMPARE(selezionata, Stampanti.at(0));
    QVERIFY(verticale);
}

void TestStampanti::sceltaDaTastiera()
{
    GestoreFinestre<frmclsPrintDialog> g([&](frmclsPrintDialog& f, const bool&) {
        QListWidget* lista = f.pannello->lbStampanti;
        lista->setFocus();
        // The list opens on row 0, so two Down keys reach row 2.
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Down);
        QCOMPARE(f.pannello->Selezionata(), Stampanti.at(2));
        QTest::keyClick(lista, Qt::Key_Return);  // Enter is OK
    });
    QVERIFY(modStampanti::SceltaStampante());
    QVERIFY(!g.rimastaAperta);
    QCOMPARE(StampanteCorrente::Nome(), Stampanti.at(2));
}

void TestStampanti::okSenzaToccareTieneLaStampante()
{
    // Starts from a printer that is not the first, to tell "opens on the current one" from "opens
    // on the first row".
    StampanteCorrente::ImpostaNome(Stampanti.at(1));
    GestoreFinestre<frmclsPrintDialog> g([&](frmclsPrintDialog& f, const bool&) {
        QCOMPARE(f.pannello->Selezionata(), Stampanti.at(1));
        Chiudi(f, Chiusura::OK);
    });
    QVERIFY(modStampanti::SceltaStampante());
    QCOMPARE(StampanteCorrente::Nome(), Stampanti.at(1));
}

void TestStampanti::copie_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("accettato");
    QTest::addColumn<int>("copie");
    QTest::newRow("tre") << "3" << true << 3;
    QTest::newRow("una dopo tre") << "1" << true << 1;
    // Zero and an empty box are refused: the window stays open and the printer keeps its 3 copies.
    QTest::newRow("zero") << "0" << false << 3;
    QTest::newRow("vuoto") << "" << false << 3;
    // The box drops the letter as it is typed, leaving "2", which is valid.
    QTest::newRow("lettere scartate") << "2x" << true << 2;
}

void TestStampanti::copie()
{
    QFETCH(QString, digitato);
    QFETCH(bool, accettato);
    QFETCH(int, copie);
    // Set to 3 rather than the usual 1, so that a refused entry can be told from a reset.
    StampanteCorrente::ImpostaCopie(3);
    bool restaAperta = false;
    GestoreFinestre<frmclsPrintDialog> g([&](frmclsPrintDialog& f, const bool& chiusa) {
        f.txtCopie->clear();
        f.txtCopie->setFocus();
        QTest::keyClicks(f.txtCopie, digitato);
        Chiudi(f, Chiusura::OK);
        // chiusa is a reference, so reading it after the click tells whether OK really closed the
        // window. After a refusal the focus must be back on the copies box.
        restaAperta = !chiusa;
        if (restaAperta)
            QCOMPARE(f.focusWidget(), f.txtCopie);
    });
    QCOMPARE(modStampanti::SceltaStampante(), accettato);
    QCOMPARE(restaAperta, !accettato);
    QCOMPARE(amb->messaggi.Testi(), accettato ? QStringList() : QStringList{"Numero di copie non corretto"});
    QCOMPARE(StampanteCorrente::Copie(), copie);
}

void TestStampanti::copieRestituite()
{
    StampanteCorrente::ImpostaCopie(2);
    clsPrintDialog d;
    // With this flag the window takes its copies from nCopie and gives them back there. Here 4 is
    // shown instead of the printer's 2, the arrow makes it 5, and 5 returns to nCopie.
    d.RestituisciNCopie = true;
    d.nCopie = 4;
    GestoreFinestre<frmclsPrintDialog> g([&](frmclsPrintDialog& f, const bool&) {
        QCOMPARE(f.txtCopie->text(), QStringLiteral("4"));
        f.udCopie->Su()->click();
        QCOMPARE(f.txtCopie->text(), QStringLiteral("5"));
        Chiudi(f, Chiusura::OK);
    });
    d.ShowPrinter();
    QCOMPARE(d.nCopie, qint16(5));
    QCOMPARE(StampanteCorrente::Copie(), 2);  // the copies went back to the caller instead

    // The same clsPrintDialog is used again, so the box starts from the 5 returned by the first
    // round.
    GestoreFinestre<frmclsPrintDialog> h([&](frmclsPrintDialog& f, const bool&) {
        f.udCopie->Giu()->click();  // 5 -> 4
        f.txtCopie->setText(QStringLiteral("1"));
        f.udCopie->Giu()->click();  // never below 1
        QCOMPARE(f.txtCopie->text(), QStringLiteral("1"));
        Chiudi(f, Chiusura::Annulla);
    });
    d.ShowPrinter();
    QCOMPARE(d.nCopie, qint16(5));  // unchanged by a cancel
}

void TestStampanti::orientamentoEBozza()
{
    GestoreFinestre<frmclsPrintDialog> g([&](frmclsPrintDialog& f, const bool&) {
        const QPixmap verticale = f.pannello->pctIcon->pixmap();
        f.pannello->optLandscape->click();
        // Compared as images because QPixmap has no equality operator. The icon must change at the
        // click, before OK.
        QVERIFY(f.pannello->pctIcon->pixmap().toImage() != verticale.toImage());
        f.chkBozza->click();
        Chiudi(f, Chiusura::OK);
    });
    QVERIFY(modStampanti::SceltaStampante());
    QCOMPARE(StampanteCorrente::Orientamento(), StampanteCorrente::Orizzontale);
    QVERIFY(StampanteCorrente::Bozza());

    // The next choice shows the printer as it is now; an unticked box means no draft.
    GestoreFinestre<frmclsPrintDialog> h([&](frmclsPrintDialog& f, const bool&) {
        // The orientation persists from one choice to the next, while the draft box does not come
        // back ticked.
        QVERIFY(f.pannello->optLandscape->isChecked());
        Chiudi(f, Chiusura::OK);
    });
    QVERIFY(modStampanti::SceltaStampante());
    QVERIFY(!StampanteCorrente::Bozza());
}

void TestStampanti::impostaStampante_data()
{
    QTest::addColumn<Chiusura>("come");
    QTest::addColumn<QString>("stampante");
    // The test presses Down once from row 0, so OK stores row 1 and the other two keep row 0.
    QTest::newRow("OK") << Chiusura::OK << Stampanti.at(1);
    QTest::newRow("Annulla") << Chiusura::Annulla << Stampanti.at(0);
    QTest::newRow("Esc") << Chiusura::Esc << Stampanti.at(0);
}

void TestStampanti::impostaStampante()
{
    QFETCH(Chiusura, come);
    QFETCH(QString, stampante);
    // Landscape is set beforehand because this window shows the orientation in a disabled frame:
    // it must display it and leave it unchanged.
    StampanteCorrente::ImpostaOrientamento(StampanteCorrente::Orizzontale);
    GestoreFinestre<frmImpostaStampante> g([&](frmImpostaStampante& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Imposta stampante"));
        QVERIFY(!f.pannello->fraOrientamento->isEnabled());
        QVERIFY(f.pannello->optLandscape->isChecked());
        QVERIFY(f.findChild<QLabel*>(QStringLiteral("lblOrientamento")));
        QVERIFY(!f.findChild<QPushButton*>(QStringLiteral("cmdAiuto")));
        QCOMPARE(f.focusWidget(), f.pannello->lbStampanti);
        QTest::keyClick(f.pannello->lbStampanti, Qt::Key_Down);
        Chiudi(f, come);
    });
    // True in all rows, cancelled ones included: it does not report how the window was closed.
    // Apri, used in the next test, returns the dialog's result instead.
    QVERIFY(RegistroFinestre::ApriComando(QStringLiteral("frmImpostaStampante")));
    QCOMPARE(g.aperte, 1);
    QCOMPARE(StampanteCorrente::Nome(), stampante);
    QCOMPARE(StampanteCorrente::Orientamento(), StampanteCorrente::Orizzontale);
}

void TestStampanti::impostaStampanteDoppioClick()
{
    GestoreFinestre<frmImpostaStampante> g([&](frmImpostaStampante& f, const bool&) {
        QListWidget* lista = f.pannello->lbStampanti;
        QListWidgetItem* voce = lista->item(3);
        // Emitting the signal does not move the selection as a real double click would, so the
        // item is made current first. Row 3 is the PDF entry.
        lista->setCurrentItem(voce);
        emit lista->itemDoubleClicked(voce);
    });
    QCOMPARE(RegistroFinestre::Apri(QStringLiteral("frmImpostaStampante")), int(QDialog::Accepted));
    QVERIFY(!g.rimastaAperta);
    QCOMPARE(StampanteCorrente::Nome(), StampanteCorrente::NomePdf());
}

void TestStampanti::senzaStampantiSoloPdf()
{
    // A machine without printers: the PDF file is listed, current and selected.
    StampanteCorrente::ImpostaStampantiDiProva(QStringList());
    QCOMPARE(StampanteCorrente::Elenco(), QStringList{StampanteCorrente::NomePdf()});
    QCOMPARE(StampanteCorrente::Nome(), StampanteCorrente::NomePdf());
    PannelloStampanti p;
    QCOMPARE(p.lbStampanti->count(), 1);
    QCOMPARE(p.Selezionata(), StampanteCorrente::NomePdf());
}

void TestStampanti::caratteriMostrati()
{
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
    OpzioniProgramma.CarattereStampaSuCartaIntestata = {QStringLiteral("Times New Roman"), 11, true};
    // The 14 points are deliberate: the framed letterhead font is shown at 10 whatever size is
    // stored, while its name and weight are used.
    OpzioniProgramma.CarattereStampaSuCartaIntestataConRiquadri = {QStringLiteral("Arial"), 14, false};
    frmSelezionaFont f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Tipi di carattere per stampe"));
    QCOMPARE(f.txtFont[0]->text(), QStringLiteral("Courier New,  8 punti, non grassetto"));
    QCOMPARE(f.txtFont[1]->text(), QStringLiteral("Times New Roman,  11 punti, grassetto"));
    QCOMPARE(f.txtFont[2]->text(), QStringLiteral("Arial,  10 punti, non grassetto"));
    QCOMPARE(f.txtFont[4]->text(), QStringLiteral("Courier New,  8 punti, non grassetto"));
    QVERIFY(!f.chkFontEleAuto->isChecked());
}

void TestStampanti::selezioneAutomaticaNascondeElenchi()
{
    frmSelezionaFont f;
    // isVisible is false for the children of a window not yet shown, so without this the checks
    // for hidden fields would prove nothing.
    f.show();
    QVERIFY(f.chkFontEleAuto->isChecked());
    QVERIFY(!f.txtFont[0]->isVisible());
    QVERIFY(!f.cmdModifica[0]->isVisible());
    QVERIFY(f.txtFont[1]->isVisible());
    f.chkFontEleAuto->click();
    QVERIFY(f.txtFont[0]->isVisible());
    QVERIFY(f.cmdModifica[0]->isVisible());
    f.cmdOK->click();
    QVERIFY(!OpzioniProgramma.SceltaAutomaticaCarattereCompresso);
    QCOMPARE(Registro::Leggi(QStringLiteral("Carattere compresso elenchi"), QStringLiteral("Scelta automatica")), QStringLiteral("0"));
}

void TestStampanti::tabInOrdineDiLettura_data()
{
    QTest::addColumn<bool>("automatica");
    QTest::addColumn<QStringList>("giro");  // from the first stop, once round
    // The stops common to both rows. Only the start differs: with automatic selection the list
    // font and its button are hidden and Tab skips them.
    const QStringList dopoElenchi = {"txtFontCartaIntestata", "cmdModificaCartaIntestata", "txtFontRiquadri", "cmdModificaRiquadri",
                                     "txtFontModuliNormale",  "cmdModificaModuliNormale",  "txtFontModuliCompresso",
                                     "cmdModificaModuliCompresso", "cmdOK", "cmdAnnulla", "cmdAiuto"};
    QTest::newRow("selezione automatica") << true << QStringList{"chkFontEleAuto"} + dopoElenchi;
    QTest::newRow("carattere degli elenchi") << false
                                             << QStringList{"txtFontElenchi", "cmdModificaElenchi", "chkFontEleAuto"} + dopoElenchi;
}

void TestStampanti::tabInOrdineDiLettura()
{
    // Row by row, each font then its "Modifica", the commands last: never across the two columns of buttons.
    QFETCH(bool, automatica);
    QFETCH(QStringList, giro);
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = automatica;
    frmSelezionaFont f;
    f.show();
    QApplication::setActiveWindow(&f);
    // Key focus follows the active window; without the wait focusWidget could still be null.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QWidget* primo = f.findChild<QWidget*>(giro.first());
    QVERIFY(primo);
    primo->setFocus();
    QStringList visti;
    // As many Tabs as there are stops: the walk starts on the first, so it visits the second to
    // the last and then the first again, hence mid(1) plus the first.
    for (qsizetype i = 0; i < giro.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visti << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visti, giro.mid(1) + QStringList{giro.first()});
    // Shift+Tab walks back the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), giro.last());
    f.reject();
}

void TestStampanti::modificaCarattere()
{
    frmSelezionaFont f;
    // Opens the font dialog from the "Modifica" button of one row, sets the font and confirms or
    // cancels. The click returns only once that dialog has closed.
    auto scegli = [&](int riga, const QFont& font, bool conferma) {
        GestoreFinestre<QFontDialog> g([&](QFontDialog& d, const bool&) {
            QVERIFY(d.testOption(QFontDialog::MonospacedFonts));
            d.setCurrentFont(font);
            conferma ? d.accept() : d.reject();
        });
        f.cmdModifica[riga]->click();
        QCOMPARE(g.aperte, 1);
    };
    QFont mono(QStringLiteral("Liberation Mono"));
    // A fractional size, to check rounding: 11.6 becomes 12 in row 1, while row 2 stays at its
    // fixed 10.
    mono.setPointSizeF(11.6);
    mono.setBold(true);
    scegli(1, mono, true);
    QCOMPARE(f.txtFont[1]->text(), QStringLiteral("Liberation Mono,  12 punti, grassetto"));
    scegli(2, mono, true);
    QCOMPARE(f.txtFont[2]->text(), QStringLiteral("Liberation Mono,  10 punti, grassetto"));
    QFont altro(QStringLiteral("Liberation Mono"), 20);
    // Cancelled, so row 3 must keep its default of 10 points and not take the 20.
    scegli(3, altro, false);
    QCOMPARE(f.txtFont[3]->text(), QStringLiteral("Courier New,  10 punti, non grassetto"));
    f.cmdOK->click();
    QCOMPARE(Registro::Leggi(QStringLiteral("Carattere stampa su carta intestata"), QStringLiteral("Nome")), QStringLiteral("Liberation Mono"));
    QCOMPARE(Registro::Leggi(QStringLiteral("Carattere stampa su carta intestata"), QStringLiteral("Punti")), QStringLiteral("12"));
    // True is stored as -1, not 1; the automatic choice switched off in the earlier test is stored
    // as 0.
    QCOMPARE(Registro::Leggi(QStringLiteral("Carattere stampa su carta intestata"), QStringLiteral("Grassetto")), QStringLiteral("-1"));
    QCOMPARE(OpzioniProgramma.CarattereStampaSuCartaIntestataConRiquadri.Punti, qint16(10));
}

void TestStampanti::annullaTieneIlCambioInMemoria()
{
    frmSelezionaFont f;
    GestoreFinestre<QFontDialog> g([&](QFontDialog& d, const bool&) {
        d.setCurrentFont(QFont(QStringLiteral("Liberation Mono"), 9));
        d.accept();
    });
    // A confirmed font goes into OpzioniProgramma at once, and only OK in the outer window writes
    // it to Registro. After Annulla the 9 points therefore hold in memory with no stored value.
    f.cmdModifica[4]->click();
    f.cmdAnnulla->click();
    QCOMPARE(OpzioniProgramma.CarattereCompressoModuli.Punti, qint16(9));
    QVERIFY(!Registro::Esiste(QStringLiteral("Carattere compresso moduli"), QStringLiteral("Punti")));
}

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp and
// not in a header.
QTEST_MAIN(TestStampanti)
#include "tst_Stampanti.moc"
