// The bulk windows over the article browse's list, headless.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "platform/Database.h"
#include "warehouse/frmAggiungiFornitoreArticoli.h"
#include "warehouse/frmBrMagazz.h"
#include "warehouse/frmModificaCostoArticoli.h"
#include "warehouse/frmModificaProvvigioneArticoli.h"
#include "warehouse/frmModificaRicaricoArticoli.h"
#include "warehouse/frmModificaScontiArticoli.h"
#include "warehouse/modModificheMassive.h"

using modDatabase::Db;
namespace mm = modModificheMassive;

namespace {

// Ground for each test: a company with its database open, default options with the sale price
// logic set to "R", one supplier and three articles. Each article starts with list price 100, net
// price 80 and first markup 25, the figures that the expected values are worked from. It is
// declared before the windows in each test, so it is destroyed after them.
struct Banco {
    AmbienteTest amb;
    qint64 bianchi = 0;
    Banco()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.LogicaCalcoloPrezzoDiVendita = QStringLiteral("R");
        // Options and user are globals shared by the tests of the program, so each is set afresh
        // here.
        UtenteCorrente = UtenteProgramma();
        bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
        // The family is the first letter of the code: A1 and A2 fall in family A, B1 in family B.
        for (const char* c : {"A1", "A2", "B1"})
            datiprova::Articolo(QString::fromLatin1(c), {{QStringLiteral("Famiglia"), QString::fromLatin1(c).left(1)},
                                                         {QStringLiteral("Descrizione"), QString::fromLatin1(c)},
                                                         {QStringLiteral("PrezzoListino"), 100.0}, {QStringLiteral("PrezzoNetto"), 80.0},
                                                         {QStringLiteral("Ricar1"), 25.0}});
    }
};

// Reads the stored value from the database, so a test checks what was written and not what a
// window shows. The column name goes into the SQL text because an identifier cannot be a bound
// parameter; the code is bound.
double Campo(const QString& codice, const QString& colonna)
{
    return Db().Valore(QStringLiteral("SELECT \"%1\" FROM Magazzino WHERE Codice = ?").arg(colonna), {codice}).toDouble();
}

}  // namespace

// Each test builds its own Banco and windows, so none depends on the order of the slots. A slot
// ending in _data supplies the rows for the slot of the same name.
class TestFrmModificheMassive : public QObject {
    Q_OBJECT
private slots:
    void costiMancanti_data();
    void costiMancanti();
    void costi_data();
    void costi();
    void costiNonConfermati();
    void ricarichi();
    void provvigione();
    void scontiVuoti_data();
    void scontiVuoti();
    void aggiungiFornitore();
    void fornitoreSvuotato();
};

// One row for each way to give the change, with the message expected when its box is left empty.
void TestFrmModificheMassive::costiMancanti_data()
{
    QTest::addColumn<bool>("euro");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("percentuale") << false << mm::TestoPercentualeMancante();
    QTest::newRow("importo") << true << mm::TestoImportoMancante();
}

// OK with nothing typed gives one message, puts the focus on the missing box and leaves the window
// open.
void TestFrmModificheMassive::costiMancanti()
{
    QFETCH(bool, euro);
    QFETCH(QString, messaggio);
    Banco b;
    frmBrMagazz br;
    frmModificaCostoArticoli f(&br);
    f.show();
    (euro ? f.optEuro : f.optPercento)->setChecked(true);
    // The chosen option enables its own box and disables the other.
    QCOMPARE(f.txtEuro->isEnabled(), euro);
    QCOMPARE(f.txtPerc->isEnabled(), !euro);
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{messaggio});
    // The window's own focusWidget is asked, because it answers even when the window is not the
    // active one, as can happen headless.
    QCOMPARE(f.focusWidget(), euro ? f.txtEuro : f.txtPerc);
    QVERIFY(f.isVisible());
}

// With 10% more the list price goes from 100 to 110. With 150% less it would be 100 - 150 = -50,
// so the second row expects the message on negatives and the price still at 100.
void TestFrmModificheMassive::costi_data()
{
    QTest::addColumn<bool>("diminuisco");
    QTest::addColumn<QString>("percento");
    QTest::addColumn<QString>("domanda");
    QTest::addColumn<QString>("esito");
    QTest::addColumn<double>("listino");
    QTest::newRow("aumento") << false << "10" << "Questa operazione aumenterà del 10% sia i costi di acquisto che i prezzi di vendita di "
                             << mm::TestoCostiModificati() << 110.0;
    QTest::newRow("negativi") << true << "150" << "Questa operazione diminuirà del 150% sia i costi di acquisto che i prezzi di vendita di "
                              << mm::TestoNegativi() << 100.0;
}

// Two messages are expected in order: the question, which counts the 3 articles of the list, then
// the outcome. The window closes in both rows, also when the prices are left as they were.
void TestFrmModificheMassive::costi()
{
    QFETCH(bool, diminuisco);
    QFETCH(QString, percento);
    QFETCH(QString, domanda);
    QFETCH(QString, esito);
    QFETCH(double, listino);
    Banco b;
    frmBrMagazz br;
    frmModificaCostoArticoli f(&br);
    f.show();
    // The increase row sets nothing and so relies on the window opening with the increase chosen.
    if (diminuisco)
        f.optDiminuisco->setChecked(true);
    f.txtPerc->setText(percento);
    // The answer must be queued before the click, as the question is asked and answered while
    // click() runs.
    b.amb.messaggi.risposte = {true};
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Testi(),
             (QStringList{mm::TestoConferma(domanda, 3, QStringLiteral("Premere SI per procedere con la modifica, premere NO per "
                                                                       "interrompere l'operazione.")),
                          esito}));
    QVERIFY(!f.isVisible());
    for (const char* c : {"A1", "A2", "B1"})
        QCOMPARE(Campo(QString::fromLatin1(c), QStringLiteral("PrezzoListino")), listino);
}

// No answer is queued here, so the question counts as not confirmed: it is the only message, the
// window stays open and the price remains 100.
void TestFrmModificheMassive::costiNonConfermati()
{
    Banco b;
    frmBrMagazz br;
    frmModificaCostoArticoli f(&br);
    f.show();
    // The supplier box is of use only when costs change, so it hides for prices alone and comes
    // back for costs alone. The window must be shown first, since a child of a hidden window is
    // never visible.
    f.optSoloPrezzi->click();
    QVERIFY(!f.txtFornitore->isVisible());
    f.optSoloCosti->click();
    QVERIFY(f.txtFornitore->isVisible());
    f.txtPerc->setText(QStringLiteral("10"));
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.mostrati.size(), 1);
    QVERIFY(f.isVisible());
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("PrezzoListino")), 100.0);
}

// First OK with all boxes empty, which is refused, then with one markup filled in.
void TestFrmModificheMassive::ricarichi()
{
    Banco b;
    frmBrMagazz br;
    frmModificaRicaricoArticoli f(&br);
    f.show();
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{mm::TestoRicaricoMancante()});
    // Drops the first message, so that what follows is judged on its own.
    b.amb.messaggi.Pulisci();
    // The array counts from 0 and the columns from 1: txtRicar[1] is written to Ricar2. The text
    // has a decimal comma, the stored value is 12.5.
    f.txtRicar[1]->setText(QStringLiteral("12,5"));
    b.amb.messaggi.risposte = {true};
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Ultimo(), mm::TestoRicarichiModificati());
    QVERIFY(!f.isVisible());
    // A box left empty is written as 0 and does not keep the old markup: Ricar1 was 25.
    QCOMPARE(Campo(QStringLiteral("B1"), QStringLiteral("Ricar1")), 0.0);
    QCOMPARE(Campo(QStringLiteral("B1"), QStringLiteral("Ricar2")), 12.5);
}

void TestFrmModificheMassive::provvigione()
{
    Banco b;
    frmBrMagazz br;
    frmModificaProvvigioneArticoli f(&br);
    f.show();
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{mm::TestoProvvigioneMancante()});
    b.amb.messaggi.Pulisci();
    // Typed key by key and not with setText, which would pass by the key handling that turns the
    // point into a comma.
    QTest::keyClicks(f.txtProvvigione, QStringLiteral("12.5"));
    QCOMPARE(f.txtProvvigione->text(), QStringLiteral("12,5"));
    b.amb.messaggi.risposte = {true};
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Ultimo(), mm::TestoProvvigioniModificate());
    QCOMPARE(Campo(QStringLiteral("A2"), QStringLiteral("provvigione")), 12.5);
}

// The rows differ in the answer to the first question, whether to go on with no discounts.
void TestFrmModificheMassive::scontiVuoti_data()
{
    QTest::addColumn<bool>("prosegue");
    QTest::newRow("no") << false;
    QTest::newRow("si") << true;
}

// Two questions may come: the one on the missing discounts, then the confirmation. With No to the
// first the window stays open and the net price stays 80; with Yes to both, no discount is left
// and the net price becomes the full list price, 100.
void TestFrmModificheMassive::scontiVuoti()
{
    QFETCH(bool, prosegue);
    Banco b;
    // The preferred supplier has a 10% discount and so a net price of 90. A result of 90 in the
    // article would mean that the old discount still counted.
    datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                         {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")}, {QStringLiteral("IdClifor"), b.bianchi},
                          {QStringLiteral("Preferenziale"), QStringLiteral("S")}, {QStringLiteral("Sc1"), 10},
                          {QStringLiteral("PrezzoNetto"), 90}});
    frmBrMagazz br;
    frmModificaScontiArticoli f(&br);
    f.show();
    b.amb.messaggi.risposte = {prosegue, true};
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.mostrati.first().testo, mm::TestoScontiMancanti());
    QCOMPARE(f.isVisible(), !prosegue);
    QCOMPARE(Campo(QStringLiteral("A1"), QStringLiteral("PrezzoNetto")), prosegue ? 100.0 : 80.0);
}

// Discounts of 10 and 5 apply one after the other: 100 less 10% is 90, less 5% is 85.5. Added
// together they would give 85.
void TestFrmModificheMassive::aggiungiFornitore()
{
    Banco b;
    frmBrMagazz br;
    frmAggiungiFornitoreArticoli f(&br);
    f.show();
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{mm::TestoFornitoreMancante()});
    b.amb.messaggi.Pulisci();
    f.txtFornitore->setText(QStringLiteral("BIANCHI"));
    f.txtSc[0]->setText(QStringLiteral("10"));
    f.txtSc[1]->setText(QStringLiteral("5"));
    b.amb.messaggi.risposte = {true};
    f.cmdOk->click();
    // Only the first 46 characters are compared, up to and including the count of articles.
    QCOMPARE(b.amb.messaggi.mostrati.first().testo.left(46), QStringLiteral("Questa operazione aggiungerà un fornitore a 3 "));
    QCOMPARE(b.amb.messaggi.Ultimo(), mm::TestoOperazioneTerminata());
    QVERIFY(!f.isVisible());
    // Each of the three articles must have its link to the supplier, marked preferred and with the
    // discounted price.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT count(*) FROM LinkMagazzinoFornitori WHERE IdClifor = ? AND Preferenziale = 'S' "
                                        "AND PrezzoNetto = 85.5"),
                         {b.bianchi})
                 .toInt(),
             3);
    // The article's own net price follows its new preferred supplier, from 80 to 85.5.
    QCOMPARE(Campo(QStringLiteral("B1"), QStringLiteral("PrezzoNetto")), 85.5);
}

void TestFrmModificheMassive::fornitoreSvuotato()
{
    // A supplier chosen, then the box cleared: no supplier.
    Banco b;
    frmBrMagazz br;
    frmAggiungiFornitoreArticoli f(&br);
    f.show();
    f.txtFornitore->setText(QStringLiteral("BIANCHI"));
    // The focus leaves the box with the name in it, as when a user has made the choice, then
    // returns so that the clearing is a second visit.
    f.txtSc[0]->setFocus();
    f.txtFornitore->setFocus();
    f.txtFornitore->clear();
    f.txtSc[0]->setFocus();
    f.cmdOk->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{mm::TestoFornitoreMancante()});
    QVERIFY(f.isVisible());
}

// Makes the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestFrmModificheMassive)
#include "tst_frmModificheMassive.moc"
