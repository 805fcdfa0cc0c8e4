// The bill-of-materials windows: components added and refused, copy, the two reports through
// the viewer and the commitment of an article.
#include <QtTest>
#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

#include "DatiProva.h"
#include "Fixture.h"
#include "GestoreFinestre.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "warehouse/frmBrDistintaArticolo.h"
#include "warehouse/frmBrMagazz.h"
#include "warehouse/frmCopiaDistinta.h"
#include "warehouse/frmEditDistintaArticolo.h"
#include "warehouse/frmEleDistinte.h"
#include "warehouse/frmImpegnaArticolo.h"

using modDatabase::Db;

namespace {

// Set-up that each test builds first: firm, database, global options, user, work date and three
// articles without a bill. The tests add the components they need through Componente, and the
// options they change are set again by the next Ditta.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Distinte"));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.InserimentiMultipli = false;
        // Makes the report window open with the screen already chosen as destination, which the
        // materials test checks.
        OpzioniProgramma.ProporreElenchiSuVideo = true;
        UtenteCorrente = UtenteProgramma();
        DatiSessione.DataDiLavoro = QDate(2026, 12, 14);
        datiprova::Articolo(QStringLiteral("TAVOLO"), {{QStringLiteral("Descrizione"), QStringLiteral("Tavolo")}});
        // The stock of 15 is what the materials report sets against the quantity needed, and the
        // apostrophe shows whether the code gets through the SQL intact.
        datiprova::Articolo(QStringLiteral("GAMBA'A"), {{QStringLiteral("Descrizione"), QStringLiteral("Gamba")},
                                                        {QStringLiteral("Giacenza"), 15},
                                                        {QStringLiteral("PrezzoNetto"), 2.5}});
        datiprova::Articolo(QStringLiteral("PIANO"), {{QStringLiteral("Descrizione"), QStringLiteral("Piano")}});
    }
    // Writes the row straight to the table, past the checks of the edit window, so a test can
    // prepare whatever bill it needs. The quantity is for one unit of the parent, and the sequence
    // is passed as text.
    void Componente(const QString& padre, const QString& figlio, double q, const QString& seq)
    {
        datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), padre},
                                                                   {QStringLiteral("CodFiglio"), figlio},
                                                                   {QStringLiteral("quantita"), q},
                                                                   {QStringLiteral("Sequenza"), seq}});
    }
};

// The list window takes the parent's code from the parameter stack while it is constructed, so the
// push must come first.
std::unique_ptr<frmBrDistintaArticolo> Distinta(const QString& codice)
{
    StackParametri::Push(codice);
    return std::make_unique<frmBrDistintaArticolo>();
}

// Gives a bill as one string such as "PIANO:1.0 GAMBA'A:4.5". The inner query orders by
// idDistinte, so rows come in the order they were added, not by sequence. A parent without
// components gives NULL, which becomes an empty string.
QString Componenti(const QString& padre)
{
    return Db().Valore(QStringLiteral("SELECT group_concat(CodFiglio || ':' || quantita, ' ') FROM "
                                      "(SELECT * FROM DistinteMagazzino WHERE CodPadre = ? ORDER BY idDistinte)"),
                       {padre})
        .toString();
}

}  // namespace

class TestFrmDistinte : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // Runs after each test and data row: the windows must have used up what was pushed, or the
    // next one would start with a wrong parameter.
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }
    void elencoEAggiunta();
    void componentiRifiutati_data();
    void componentiRifiutati();
    void modificaEScorre();
    void copia();
    void copiaSenzaDiritto();
    void materialiSulVideo();
    void impegno();
};

void TestFrmDistinte::elencoEAggiunta()
{
    Ditta d;
    // Sequence 2 leaves room for the new component to come first in the list although it is added
    // later.
    d.Componente(QStringLiteral("TAVOLO"), QStringLiteral("PIANO"), 1, QStringLiteral("2"));
    auto br = Distinta(QStringLiteral("TAVOLO"));
    QCOMPARE(br->windowTitle(), QStringLiteral("Distinta articolo TAVOLO"));
    // The handler works the edit window while the click on cmdIns is still running, so it must be
    // installed before the button is pressed.
    GestoreFinestre<frmEditDistintaArticolo> f([&](frmEditDistintaArticolo& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Aggiunta componenti distinta"));
        Scrivi(e.txtCodice, QStringLiteral("gam"));
        e.txtCodice_LostFocus();
        QCOMPARE(e.txtCodice->text(), QStringLiteral("GAMBA'A"));
        QCOMPARE(e.lblDescrizione->text(), QStringLiteral("Gamba"));
        Scrivi(e.txtQuantita, QStringLiteral("4.5"));
        // A decimal point typed is turned into the comma while typing.
        QCOMPARE(e.txtQuantita->text(), QStringLiteral("4,5"));
        Scrivi(e.txtSequenza, QStringLiteral("1"));
        Premi(&e, "cmdOK");
    });
    Premi(br.get(), "cmdIns");
    QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    // Order of insertion, so PIANO comes first here, while the grid checked below goes by sequence
    // and starts with GAMBA'A.
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QStringLiteral("PIANO:1.0 GAMBA'A:4.5"));
    // By sequence: the new component first, with its stock and description.
    const QAbstractItemModel* m = br->DBGrid1->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("GAMBA'A"));
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("15"));
    QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("Gamba"));
}

// The parent itself, a code not registered, and a component whose bill holds the parent.
void TestFrmDistinte::componentiRifiutati_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("messaggio");
    QTest::addRow("se stesso") << "TAVOLO" << "Non è possibile aggiungere un articolo alla propria distinta";
    // The loop is not direct. The test gives PIANO the component GAMBA'A, and GAMBA'A the
    // component TAVOLO, so adding PIANO to TAVOLO would close the ring TAVOLO, PIANO, GAMBA'A,
    // TAVOLO. The check has to go down more than one level.
    QTest::addRow("ciclo") << "PIANO" << "La distinta dell'articolo PIANO contiene già l'articolo TAVOLO: la distinta base diventerebbe ciclica";
    QTest::addRow("non registrato") << "SEDIA" << "Articolo non registrato";
}

void TestFrmDistinte::componentiRifiutati()
{
    Ditta d;
    d.Componente(QStringLiteral("PIANO"), QStringLiteral("GAMBA'A"), 1, QStringLiteral("1"));
    d.Componente(QStringLiteral("GAMBA'A"), QStringLiteral("TAVOLO"), 1, QStringLiteral("1"));
    auto br = Distinta(QStringLiteral("TAVOLO"));
    QFETCH(QString, codice);
    GestoreFinestre<frmEditDistintaArticolo> f([&](frmEditDistintaArticolo& e, const bool&) {
        Scrivi(e.txtCodice, codice);
        Scrivi(e.txtQuantita, QStringLiteral("1"));
        Premi(&e, "cmdOK");
    });
    Premi(br.get(), "cmdIns");
    // A refusal leaves the edit window open when the handler returns, so the user can correct the
    // entry.
    QVERIFY(f.rimastaAperta);
    QTEST(d.amb.messaggi.Ultimo(), "messaggio");
    // An empty string means that no row was written for TAVOLO.
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QString());
}

// A component changed from the list: read by key, saved on "&Succ.", the list followed to its
// end; a row another user changed meanwhile refuses the save and keeps that user's value.
void TestFrmDistinte::modificaEScorre()
{
    Ditta d;
    d.Componente(QStringLiteral("TAVOLO"), QStringLiteral("PIANO"), 1, QStringLiteral("1"));
    d.Componente(QStringLiteral("TAVOLO"), QStringLiteral("GAMBA'A"), 4, QStringLiteral("2"));
    auto br = Distinta(QStringLiteral("TAVOLO"));
    // Kept outside the handler, because the state right after the refused save is lost once the
    // window is cancelled.
    bool aperta = false;
    GestoreFinestre<frmEditDistintaArticolo> f([&](frmEditDistintaArticolo& e, const bool& chiusa) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Modifica componenti distinta"));
        QCOMPARE(e.txtCodice->text(), QStringLiteral("PIANO"));
        QCOMPARE(e.lblDescrizione->text(), QStringLiteral("Piano"));
        // The component's code cannot be changed on an existing row; only its other data can.
        QVERIFY(!e.txtCodice->isEnabled());
        Scrivi(e.txtQuantita, QStringLiteral("3"));
        Premi(&e, "cmdSucc");  // saved, then the next component
        QCOMPARE(e.txtCodice->text(), QStringLiteral("GAMBA'A"));
        QCOMPARE(e.lblDescrizione->text(), QStringLiteral("Gamba"));
        Premi(&e, "cmdSucc");  // the last stays
        QCOMPARE(e.txtCodice->text(), QStringLiteral("GAMBA'A"));
        // Changes the row behind the window, which still holds the quantity 4 it read. The doubled
        // apostrophe is the SQL form of the one in the code.
        Db().Esegui(QStringLiteral("UPDATE DistinteMagazzino SET quantita = 6 WHERE CodFiglio = 'GAMBA''A'"));
        Scrivi(e.txtQuantita, QStringLiteral("5"));
        Premi(&e, "cmdOK");
        // Noted before cmdAbort, which then closes the window so that the click on cmdVar can
        // return.
        aperta = !chiusa;
        Premi(&e, "cmdAbort");
    });
    Premi(br.get(), "cmdVar");
    QCOMPARE(f.aperte, 1);
    QVERIFY(aperta);
    // One message in all: the first save and the step past the last row raised none.
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{FinestraRecordBase::TestoModificatiDaAltri()});
    // The save made by "&Succ." stands at 3, while the refused one leaves the other user's 6 and
    // not the 5 typed here.
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QStringLiteral("PIANO:3.0 GAMBA'A:6.0"));
}

// The copied components follow the target's own; the list shows them at once.
void TestFrmDistinte::copia()
{
    Ditta d;
    d.Componente(QStringLiteral("PIANO"), QStringLiteral("GAMBA'A"), 4, QStringLiteral("1"));
    // The target already has GAMBA'A with a high sequence, so the test shows both that copied rows
    // go after it and that the same component is not merged.
    d.Componente(QStringLiteral("TAVOLO"), QStringLiteral("GAMBA'A"), 1, QStringLiteral("9"));
    auto br = Distinta(QStringLiteral("TAVOLO"));
    GestoreFinestre<frmCopiaDistinta> f([&](frmCopiaDistinta& c, const bool&) {
        QCOMPARE(c.windowTitle(), QStringLiteral("Copia distinta base - Articolo TAVOLO"));
        // Typed in lower case, the article's own code is still recognised as the one the bill
        // belongs to.
        Scrivi(c.txtCodice, QStringLiteral("tavolo"));
        Premi(&c, "cmdOK");
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Non è possibile copiare la distinta dello stesso articolo"));
        // A part of a code goes through the chooser.
        Scrivi(c.txtCodice, QStringLiteral("pia"));
        c.txtCodice_LostFocus();
        QCOMPARE(c.txtCodice->text(), QStringLiteral("PIANO"));
        Premi(&c, "cmdOK");
    });
    Premi(br.get(), "cmdCopia");
    QVERIFY(!f.rimastaAperta);
    // Two separate rows, 1 and 4, not a single row of 5.
    QCOMPARE(Componenti(QStringLiteral("TAVOLO")), QStringLiteral("GAMBA'A:1.0 GAMBA'A:4.0"));
    QCOMPARE(br->DBGrid1->model()->rowCount(), 2);
}

// Copying adds components: it needs the add right of the bills of materials.
void TestFrmDistinte::copiaSenzaDiritto()
{
    Ditta d;
    OpzioniProgramma.ControlloAccessi = true;
    // Set after Ditta, which gives a new user, and together with ControlloAccessi, which turns the
    // rights check on.
    UtenteCorrente.Permessi.Moduli[4].Aggiungi = false;
    auto br = Distinta(QStringLiteral("TAVOLO"));
    // This handler runs only if the window opens, so QFAIL reports an opening that the right
    // should have stopped.
    GestoreFinestre<frmCopiaDistinta> f([](frmCopiaDistinta&, const bool&) { QFAIL("the copy window must not open"); });
    Premi(br.get(), "cmdCopia");
    QCOMPARE(f.aperte, 0);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    OpzioniProgramma.ControlloAccessi = false;
}

// From the print menu: the quantity is required; the report reaches the viewer as text.
void TestFrmDistinte::materialiSulVideo()
{
    Ditta d;
    d.Componente(QStringLiteral("TAVOLO"), QStringLiteral("GAMBA'A"), 2, QStringLiteral("1"));
    QStringList righe;
    // Takes the place of starting the viewer. The first argument is the report's path; the text is
    // split into lines and the file removed, and true tells the caller that the program started.
    // The handler being replaced is kept in prima.
    const auto prima = modStampa::ImpostaAvvioProgramma([&](const QString&, const QStringList& a) {
        QFile f(a.value(0));
        if (f.open(QIODevice::ReadOnly))
            righe = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        f.remove();
        return true;
    });
    auto br = Distinta(QStringLiteral("TAVOLO"));
    GestoreFinestre<frmEleDistinte> f([&](frmEleDistinte& e, const bool&) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Elenco materiali necessari"));
        QCOMPARE(e.lblArticolo->text(), QStringLiteral("TAVOLO"));
        QVERIFY(e.optVideo->isChecked());
        Premi(&e, "cmdOK");
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Quantità da produrre mancante"));
        Scrivi(e.txtQProd, QStringLiteral("10"));
        Premi(&e, "cmdOK");
    });
    br->findChild<QAction*>(QStringLiteral("mnuMateriali"))->trigger();
    // Must be put back before the test ends, because the replacement holds a reference to the
    // local righe.
    modStampa::ImpostaAvvioProgramma(prima);
    QCOMPARE(f.aperte, 1);
    QVERIFY(f.rimastaAperta);  // the window stays open after a report
    // Guards the at() calls below, which would abort on a report that is too short.
    QVERIFY(righe.size() > 8);
    QCOMPARE(righe.at(2), QStringLiteral("                                  ELENCO MATERIALI NECESSARI"));
    QCOMPARE(righe.at(4), QStringLiteral("Quantità da produrre: 10"));
    QVERIFY(righe.at(8).startsWith(QStringLiteral("1     GAMBA'A          Gamba")));
    // For 10 tables at 2 legs each the report needs 20, finds 15 in stock and lists 5 as missing.
    QVERIFY2(righe.at(8).contains(QStringLiteral("      20         15          5")), qPrintable(righe.at(8)));
}

// From the article browse's menu, on its current article: the article and its components.
void TestFrmDistinte::impegno()
{
    Ditta d;
    // Switched on before the browse window is built, whose menu item for committing is used below.
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    d.Componente(QStringLiteral("TAVOLO"), QStringLiteral("GAMBA'A"), 4, QStringLiteral("1"));
    frmBrMagazz br;
    // The commitment works on the browse's current article, so the browse must stand on TAVOLO
    // before the menu item is triggered.
    QVERIFY(br.VaiAlCodice(QStringLiteral("TAVOLO")));
    GestoreFinestre<frmImpegnaArticolo> f([&](frmImpegnaArticolo& i, const bool&) {
        QCOMPARE(i.windowTitle(), QStringLiteral("Impegna articolo"));
        QCOMPARE(i.txtCodice->text(), QStringLiteral("TAVOLO"));
        QCOMPARE(i.txtDescrizione->text(), QStringLiteral("Tavolo"));
        Premi(&i, "cmdOK");
        // The empty quantity is refused with one message and the window stays, so the next lines
        // can type a quantity into it.
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Quantità da impegnare mancante")});
        Scrivi(i.txtQuantita, QStringLiteral("2"));
        Premi(&i, "cmdOK");
    });
    br.findChild<QAction*>(QStringLiteral("mnuImpegnaArticolo"))->trigger();
    QCOMPARE(f.aperte, 1);
    QVERIFY(!f.rimastaAperta);
    // Committing 2 tables commits 2 of TAVOLO and 2 x 4 = 8 of its component. PIANO is not in the
    // bill and stays at 0.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT group_concat(Codice || '=' || QImpegnata, ' ') FROM "
                                        "(SELECT * FROM Magazzino ORDER BY Codice)")).toString(),
             QStringLiteral("GAMBA'A=8.0 PIANO=0.0 TAVOLO=2.0"));
}

QTEST_MAIN(TestFrmDistinte)
#include "tst_frmDistinte.moc"
