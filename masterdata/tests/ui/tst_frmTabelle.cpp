// The small code tables driven through their windows: add, duplicate, delete of a row in use.
#include <QtTest>
#include <QCheckBox>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "DatiProva.h"
#include "masterdata/frmBrBancApp.h"
#include "masterdata/frmBrCDC.h"
#include "masterdata/frmBrCausTrasp.h"
#include "masterdata/frmBrTabelle.h"
#include "masterdata/frmBrVettori.h"
#include "masterdata/frmEditBancApp.h"
#include "masterdata/frmEditCDC.h"
#include "masterdata/frmEditCausTrasp.h"
#include "masterdata/frmEditTabelle.h"
#include "masterdata/frmEditVettori.h"
#include "masterdata/modTabelle.h"
#include "platform/Recordset.h"

using modDatabase::Db;

namespace {

// The company each test works in. Constructing it enters the test company, opens its database and
// puts the global OpzioniProgramma back to the defaults, so an option one test turns on, such as
// InserimentiMultipli, does not reach the next test that builds a Ditta.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Tabelle"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    }
    // The table name is joined into the SQL as it stands, so pass only fixed names from the tests.
    int Conta(const QString& tabella) { return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella).toInt(); }
};

// True only when all three are enabled, so !Abilitati passes as soon as one of them is disabled.
bool Abilitati(ElencoTabella& br) { return br.cmdVar->isEnabled() && br.cmdDel->isEnabled() && br.DBGrid1->isEnabled(); }

}  // namespace

class TestFrmTabelle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // Qt Test runs this after each test function and each data row: a parameter pushed for a
    // window must be off the stack again by then, even when the window could not be built.
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }
    void vettori();
    void vettoriInUso();
    void vettoriInserimentiMultipli();
    void banche();
    void causaliTrasporto();
    void centriDiCosto();
    void centriDiCostoDoppio();
    void centriDiCostoVuoto();
    void centriDiCostoInUso();
    void tabelleGeneriche_data();
    void tabelleGeneriche();
    void tipoTabellaErrato();
};

void TestFrmTabelle::vettori()
{
    // Declared before the window, so it is destroyed after it and the database stays open for as
    // long as the window lives.
    Ditta d;
    frmBrVettori br;
    QCOMPARE(br.windowTitle(), QStringLiteral("Selezione vettore"));
    QVERIFY(!Abilitati(br));
    // The handler has to exist before cmdIns is pressed, because the checks after Premi already
    // count on its work being done.
    GestoreFinestre<frmEditVettori> f([](frmEditVettori& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta vettori"));
        Scrivi(e.txtDescr, QStringLiteral("Trasporti Bianchi"));
        Scrivi(e.txtDescr2, QStringLiteral("Via Po 3"));
        Scrivi(e.txtPIva, QStringLiteral("01234567890"));  // wrong check digit: noticed, kept
        e.txtPIva_LostFocus();
        Scrivi(e.txtNAlbo, QStringLiteral("MI123"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    // Exactly one message: the wrong number is reported when the box loses focus, and pressing OK
    // neither repeats the notice nor blocks the save.
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Partita I.V.A. non corretta")});
    const auto r = Db().Righe(QStringLiteral("SELECT Descrizione, Descrizione2, Descrizione3, PartitaIVA, IscrizioneAlbo FROM TabellaVettori"));
    QCOMPARE(r.size(), 1);
    // Descrizione3 was not typed and reads back as an empty text; the wrong VAT number is stored
    // as it was entered.
    QCOMPARE(r.first(), (QVariantList{"Trasporti Bianchi", "Via Po 3", "", "01234567890", "MI123"}));
    QVERIFY(Abilitati(br));

    // Only the VAT number changed: saved.
    d.amb.messaggi.Pulisci();
    GestoreFinestre<frmEditVettori> g([](frmEditVettori& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Modifica vettori"));
        // The right check digit for 0123456789: the 1st, 3rd, 5th, 7th and 9th digits add up to
        // 20, the others doubled (less 9 when above 9) give 2+6+1+5+9 = 23, and 43 needs 7 more to
        // reach a multiple of ten.
        Scrivi(e.txtPIva, QStringLiteral("01234567897"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QCOMPARE(Db().Valore(QStringLiteral("SELECT PartitaIVA FROM TabellaVettori")).toString(), QStringLiteral("01234567897"));

    // A carrier without a name is refused.
    GestoreFinestre<frmEditVettori> h([](frmEditVettori& e, const bool&) {
        Scrivi(e.txtDescr2, QStringLiteral("solo indirizzo"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Nominativo mancante"));
    QVERIFY(h.rimastaAperta);
    // The refused carrier left no row behind; only the one added at the start is there.
    QCOMPARE(d.Conta(QStringLiteral("TabellaVettori")), 1);
}

void TestFrmTabelle::vettoriInUso()
{
    Ditta d;
    const qint64 id = datiprova::Inserisci(QStringLiteral("TabellaVettori"), {{QStringLiteral("Descrizione"), QStringLiteral("Usato")}});
    datiprova::Inserisci(QStringLiteral("TabellaVettori"), {{QStringLiteral("Descrizione"), QStringLiteral("Libero")}});
    // A customer that refers to the first carrier through idVettore1; this reference is what makes
    // "Usato" a row in use.
    datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"), {{QStringLiteral("idVettore1"), id}});
    frmBrVettori br;
    for (const QString& nome : {QStringLiteral("Usato"), QStringLiteral("Libero")}) {
        // Puts the list on the wanted carrier, since cmdDel works on the current row.
        QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("Descrizione")}, {nome}));
        br.Data1().Aggiorna();
        d.amb.messaggi.Pulisci();
        // One "yes" for the confirmation question, set again on each pass after the messages are
        // cleared.
        d.amb.messaggi.risposte = {true};
        Premi(&br, "cmdDel");
        // The question comes first in both cases. Only the carrier in use gets a second message,
        // so the refusal follows the user's confirmation and does not replace it.
        QStringList attesi{modTabelle::Vettori().domandaElimina};
        if (nome == QLatin1String("Usato"))
            attesi << modTabelle::Vettori().messaggioInUso;
        QCOMPARE(d.amb.messaggi.Testi(), attesi);
    }
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Descrizione FROM TabellaVettori")).toString(), QStringLiteral("Usato"));
}

// With InserimentiMultipli on, one press of cmdIns adds several carriers: the edit window saves
// the first on OK and takes the second without being reopened.
void TestFrmTabelle::vettoriInserimentiMultipli()
{
    Ditta d;
    OpzioniProgramma.InserimentiMultipli = true;
    frmBrVettori br;
    QStringList vuote;
    GestoreFinestre<frmEditVettori> f([&](frmEditVettori& e, const bool&) {
        Scrivi(e.txtDescr, QStringLiteral("Primo"));
        Scrivi(e.txtPIva, QStringLiteral("01234567897"));
        Scrivi(e.txtNAlbo, QStringLiteral("A1"));
        Premi(&e, "cmdOK");
        // Read between the two saves, while the window is still open: the first OK must have
        // emptied the boxes for the next carrier.
        vuote << e.txtPIva->text() << e.txtNAlbo->text();
        Scrivi(e.txtDescr, QStringLiteral("Secondo"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QCOMPARE(vuote, (QStringList{QString(), QString()}));
    // Only a name was typed for the second carrier, so an empty number here shows that the first
    // one's was not carried over into the record.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT PartitaIVA FROM TabellaVettori WHERE Descrizione = 'Secondo'")).toString(), QString());
    QCOMPARE(d.Conta(QStringLiteral("TabellaVettori")), 2);
}

void TestFrmTabelle::banche()
{
    Ditta d;
    frmBrBancApp br;
    QCOMPARE(br.windowTitle(), QStringLiteral("Banche di appoggio"));
    GestoreFinestre<frmEditBancApp> f([](frmEditBancApp& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta banche di appoggio"));
        Scrivi(e.txtDescr, QStringLiteral("Banca Popolare"));
        Scrivi(e.txtDescr2, QStringLiteral("Filiale 2"));
        Scrivi(e.txtABI, QStringLiteral("05a034"));  // letters cannot be typed
        Scrivi(e.txtCAB, QStringLiteral("11701"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    const auto r = Db().Righe(QStringLiteral("SELECT BancaAppoggio, BancaAppoggio2, ABI, CAB FROM BancheAppoggio"));
    // Of the six characters typed in txtABI, "05a034", the letter is dropped and 05034 remains;
    // the leading zero survives because the codes are compared as text.
    QCOMPARE(r.first(), (QVariantList{"Banca Popolare", "Filiale 2", "05034", "11701"}));
    GestoreFinestre<frmEditBancApp> g([](frmEditBancApp& e, const bool&) {
        Scrivi(e.txtDescr, QString());
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Prima riga mancante"));
    // Emptying the first line of an existing bank is refused just as on a new one, and the window
    // stays open for the correction.
    QVERIFY(g.rimastaAperta);
}

void TestFrmTabelle::causaliTrasporto()
{
    Ditta d;
    frmBrCausTrasp br;
    bool spuntata = false;
    GestoreFinestre<frmEditCausTrasp> f([&](frmEditCausTrasp& e, const bool&) {
        // Taken before anything is typed, so it shows the state the window opens with.
        spuntata = e.chkFatturareDDt->isChecked();
        Scrivi(e.txtDescr, QStringLiteral("Vendita"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QVERIFY(spuntata);  // a new reason is invoiced by default
    GestoreFinestre<frmEditCausTrasp> g([&](frmEditCausTrasp& e, const bool&) {
        Scrivi(e.txtDescr, QStringLiteral("Conto visione"));
        // The box starts ticked, so one click clears it and the record gets "N" where the first
        // reason got "S".
        e.chkFatturareDDt->click();
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    const auto r = Db().Righe(QStringLiteral("SELECT Descrizione, FatturareDDT FROM TabellaCausaliTrasporto ORDER BY Descrizione"));
    // The rows come sorted by description, so the reason added second stands first.
    QCOMPARE(r, (QList<QVariantList>{{"Conto visione", "N"}, {"Vendita", "S"}}));
}

void TestFrmTabelle::centriDiCosto()
{
    Ditta d;
    frmBrCDC br;
    QCOMPARE(br.windowTitle(), QStringLiteral("Selezione centro di costo"));
    GestoreFinestre<frmEditCDC> f([](frmEditCDC& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta centri di costo"));
        Scrivi(e.txtCodice, QStringLiteral("amm"));
        QCOMPARE(e.txtCodice->text(), QStringLiteral("AMM"));  // upper case while typing
        // setText does not pass through the keyboard, so the upper-casing of typed characters is
        // not what is tested here: " prod " must be trimmed and turned into "PROD" by the time it
        // is saved.
        e.txtCodice->setText(QStringLiteral(" prod "));       // pasted
        Scrivi(e.txtDescr, QStringLiteral("Produzione"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QCOMPARE(Db().Valore(QStringLiteral("SELECT CDC FROM TabellaCDC")).toString(), QStringLiteral("PROD"));
    // After the insert the list's current record is the new cost centre.
    QCOMPARE(br.Data1().Recordset().Campo(QStringLiteral("CDC")).toString(), QStringLiteral("PROD"));
}

void TestFrmTabelle::centriDiCostoDoppio()
{
    Ditta d;
    datiprova::Inserisci(QStringLiteral("TabellaCDC"), {{QStringLiteral("CDC"), QStringLiteral("AMM")}, {QStringLiteral("Descrizione"), QStringLiteral("Amministrazione")}});
    frmBrCDC br;
    GestoreFinestre<frmEditCDC> f([](frmEditCDC& e, const bool&) {
        // Becomes "AMM" while typing and so collides with the row inserted above.
        Scrivi(e.txtCodice, QStringLiteral("amm"));
        Scrivi(e.txtDescr, QStringLiteral("Doppio"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modTabelle::TestoCodiceDoppio()});
    QVERIFY(f.rimastaAperta);
    QCOMPARE(d.Conta(QStringLiteral("TabellaCDC")), 1);
    // The grid shows no extra row for the refused cost centre either.
    QCOMPARE(br.DBGrid1->model()->rowCount(), 1);
}

void TestFrmTabelle::centriDiCostoVuoto()
{
    Ditta d;
    frmBrCDC br;
    QString fuoco;
    GestoreFinestre<frmEditCDC> f([&](frmEditCDC& e, const bool&) {
        Scrivi(e.txtDescr, QStringLiteral("x"));
        // Typed and then cleared, so the window has been edited but both boxes are empty when OK
        // is pressed.
        Scrivi(e.txtDescr, QString());
        Premi(&e, "cmdOK");
        // Must be read inside the handler, while the window is still open; without a focused
        // widget the name stays empty and the comparison below fails.
        fuoco = e.focusWidget() ? e.focusWidget()->objectName() : QString();
    });
    Premi(&br, "cmdIns");
    // One OK reports both missing fields, code first, and the focus goes to the first of them, not
    // to the last one reported.
    QCOMPARE(d.amb.messaggi.Testi(), (QStringList{QStringLiteral("Codice mancante"), QStringLiteral("Descrizione mancante")}));
    QCOMPARE(fuoco, QStringLiteral("txtCodice"));
    QCOMPARE(d.Conta(QStringLiteral("TabellaCDC")), 0);
}

void TestFrmTabelle::centriDiCostoInUso()
{
    Ditta d;
    datiprova::Inserisci(QStringLiteral("TabellaCDC"), {{QStringLiteral("CDC"), QStringLiteral("AMM")}, {QStringLiteral("Descrizione"), QStringLiteral("Amministrazione")}});
    // The journal line holds the code itself, "AMM". Deleting the cost centre or changing its code
    // would leave the line pointing at nothing, so both are refused.
    datiprova::Inserisci(QStringLiteral("GiornaleRighe"), {{QStringLiteral("CDC"), QStringLiteral("AMM")}});
    frmBrCDC br;
    d.amb.messaggi.risposte = {true};
    Premi(&br, "cmdDel");
    QCOMPARE(d.amb.messaggi.Testi(), (QStringList{modTabelle::CentriDiCosto().domandaElimina, modTabelle::CentriDiCosto().messaggioInUso}));
    QCOMPARE(d.Conta(QStringLiteral("TabellaCDC")), 1);
    // Its code cannot change either.
    d.amb.messaggi.Pulisci();
    GestoreFinestre<frmEditCDC> f([](frmEditCDC& e, const bool&) {
        Scrivi(e.txtCodice, QStringLiteral("ALTRO"));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modTabelle::TestoCodiceCDCInUso()});
    QCOMPARE(Db().Valore(QStringLiteral("SELECT CDC FROM TabellaCDC")).toString(), QStringLiteral("AMM"));
}

// One row for each type of generic table. "lunghezza" is how much of a 30-character description is
// kept: all 30 for producers, 25 for the appearance of goods. The values of a row must follow the
// order of the addColumn calls.
void TestFrmTabelle::tabelleGeneriche_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("lunghezza");
    QTest::newRow("produttori") << "P" << "TabellaProduttori" << "Selezione produttore" << 30;
    QTest::newRow("aspetto beni") << "A" << "TabellaAspettoBeni" << "Selezione aspetto beni" << 25;
}

void TestFrmTabelle::tabelleGeneriche()
{
    QFETCH(QString, tipo);
    QFETCH(QString, tabella);
    QFETCH(QString, titolo);
    QFETCH(int, lunghezza);
    Ditta d;
    // The window takes its table type from the stack, so the push must come before its
    // construction.
    StackParametri::Push(tipo);
    frmBrTabelle br;
    QCOMPARE(br.windowTitle(), titolo);
    QVERIFY(!Abilitati(br));
    GestoreFinestre<frmEditTabelle> f([&](frmEditTabelle& e, const bool&) {
        QCOMPARE(e.windowTitle(), modTabelle::Generica(tipo)->titoloAggiunta);
        // Thirty characters for both types: with "A" the last five must be lost, so 25 are stored.
        Scrivi(e.txtDescr, QString(30, QLatin1Char('x')));
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QCOMPARE(Db().Valore(QStringLiteral("SELECT Descrizione FROM ") + tabella).toString(), QString(lunghezza, QLatin1Char('x')));
    QVERIFY(Abilitati(br));
    d.amb.messaggi.risposte = {true};
    Premi(&br, "cmdDel");
    // Just the question: the row is not in use, so no refusal follows and the table ends up empty.
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{modTabelle::Generica(tipo)->domandaElimina});
    QCOMPARE(d.Conta(tabella), 0);
}

// "X" is neither of the types used in tabelleGeneriche_data. Building the window must end with the
// error message, and cleanup() still requires the pushed "X" to be gone from the stack.
void TestFrmTabelle::tipoTabellaErrato()
{
    Ditta d;
    StackParametri::Push(QStringLiteral("X"));
    QVERIFY_TERMINA(frmBrTabelle br);
    QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("Errore tipo tabella")));
}

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFrmTabelle)
#include "tst_frmTabelle.moc"
