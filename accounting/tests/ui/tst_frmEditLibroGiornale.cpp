// The entry window without VAT, headless: fields filled by name, OK, the database checked.
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "FinestreModali.h"
#include "SalvaRecord.h"
#include "accounting/ModelloContabile.h"
#include "accounting/frmBrLibroGiornale.h"
#include "accounting/frmEditLibroGiornale.h"
#include "accounting/tests/DittaGiornale.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/StackParametri.h"
#include "core/modErroriCondivisione.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/modArchivi.h"
#include "platform/ui/ModelloPaginato.h"

using dittagiornale::Ditta;
using dittagiornale::I;

namespace {

// Writes a cell through the grid's model, as an editor would when it commits. The tests use column
// 0 for the account, 3 for debit and 4 for credit. A failed check returns from this helper only:
// the test is marked failed but its next lines still run.
void Cella(QWidget* f, int riga, int colonna, const QString& testo)
{
    auto* g = f->findChild<QTableView*>(QStringLiteral("grdConti"));
    QVERIFY(g);
    QVERIFY2(g->model()->setData(g->model()->index(riga, colonna), testo), qPrintable(testo));
}

}  // namespace

class TestFrmEditLibroGiornale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void diversiDalBrowse();
    void modello();
    void rifiutoSenzaChiudere();
    void articoloDiRegistrazione();
    void modificaEScorre();
};

// The whole path of a new article: the browse opens the entry window, the body below fills it and
// presses OK, then the database and the browse are checked.
void TestFrmEditLibroGiornale::diversiDalBrowse()
{
    Ditta d;
    // Has to be in place before cmdIns is clicked, because the window is filled and closed inside
    // that click.
    GestoreFinestre<frmEditLibroGiornale> g([&](frmEditLibroGiornale& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta registrazioni contabili"));
        QCOMPARE(f.findChild<DateGiornoUD*>(QStringLiteral("txtData"))->Text(), QStringLiteral("10/03/2024"));
        f.findChild<QLineEdit*>(QStringLiteral("txtDescrizione"))->setText(QStringLiteral("Spese del mese"));
        // setText does not emit textEdited as typing does, so the test marks the change itself.
        f.DatiModificati = true;
        // Accounts are typed in short form and stored in full: the 1.1.1 of the third row comes
        // back as 001.001.001 in the head.
        Cella(&f, 0, 0, QStringLiteral("5.1.1"));
        Cella(&f, 0, 3, QStringLiteral("100"));
        Cella(&f, 1, 0, QStringLiteral("5.1.2"));
        Cella(&f, 1, 3, QStringLiteral("22,50"));
        Cella(&f, 2, 0, QStringLiteral("1.1.1"));
        // Balances the two debits: 100 + 22,50 = 122,50.
        Cella(&f, 2, 4, QStringLiteral("122,50"));
        QCOMPARE(f.txtTotDare->text().trimmed(), QStringLiteral("122,50"));
        f.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    frmBrLibroGiornale b;
    b.cmdIns->click();
    QCOMPARE(g.aperte, 1);
    QVERIFY(!g.rimastaAperta);
    QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    const auto t = d.c().Righe(QStringLiteral("SELECT ContoDare, ContoAvere, ImportoEuro, Descrizione, idTestata FROM GiornaleTestata"));
    QCOMPARE(t.size(), 1);
    // Two accounts on the debit side cannot be named in one field, so the head says DIVERSI; the
    // credit side has one account and names it.
    QCOMPARE(t.first().at(0).toString(), QStringLiteral("DIVERSI"));
    QCOMPARE(t.first().at(1).toString(), QStringLiteral("001.001.001"));
    QCOMPARE(Importo::DaDb(t.first().at(2)), I("122,50"));
    QCOMPARE(t.first().at(3).toString(), QStringLiteral("Spese del mese"));
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 3);
    // The browse shows the new article, current.
    QCOMPARE(b.Modello()->rowCount(), 1);
    // Column 4 of the query is idTestata, so the browse must stand on the very article just saved.
    QCOMPARE(*b.IdCorrente(), t.first().at(4).toInt());
}

// A saved template fills a new article: the amount is typed, the template chosen, and leaving the
// list writes the rows.
void TestFrmEditLibroGiornale::modello()
{
    Ditta d;
    ModelloContabile m = ModelloContabile::Nuovo(QStringLiteral("N"));
    m.Descrizione = QStringLiteral("Versamento in banca");
    // Both rows take TOT, one in debit and one in credit, so an amount of 500 gives 500 on each
    // side and the article balances.
    m.Righe = {{-1, -1, QStringLiteral("001.002.001"), QStringLiteral("TOT"), QStringLiteral("D")},
               {-1, -1, QStringLiteral("001.001.001"), QStringLiteral("TOT"), QStringLiteral("A")}};
    // The save must also give m its idModello, which the last check reads without testing whether
    // it is set.
    QVERIFY(SalvaRecordSenzaDomande(m, Contesto::Corrente()));
    // For a new article the action alone is pushed; a change needs the id beneath it, as in
    // articoloDiRegistrazione().
    StackParametri::Push(int(modArchivi::AzAggiunta));
    frmEditLibroGiornale f;
    f.show();
    f.activateWindow();
    // Focus changes reach the widgets of an active window only, and the template is applied by
    // one.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto* modelli = f.findChild<QComboBox*>(QStringLiteral("cmbModelli"));
    QCOMPARE(modelli->count(), 1);
    f.findChild<QLineEdit*>(QStringLiteral("txtImporto"))->setText(QStringLiteral("500"));
    // The list must hold the focus before the choice, or moving to txtImporto would not count as
    // leaving it.
    modelli->setFocus();
    modelli->setCurrentIndex(0);
    f.findChild<QLineEdit*>(QStringLiteral("txtImporto"))->setFocus();  // leaving the list applies it
    QCOMPARE(f.Articolo().Righe.size(), 2);
    QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("txtDescrizione"))->text(), m.Descrizione);
    // Debit and credit are both 500, and a difference of nothing is shown as empty text, not as
    // zero.
    QCOMPARE(f.txtDifferenza->text().trimmed(), QString());
    f.cmdOK->click();
    QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    const auto t = d.c().Righe(QStringLiteral("SELECT ContoDare, ContoAvere, ImportoEuro, idModello FROM GiornaleTestata"));
    QCOMPARE(t.size(), 1);
    QCOMPARE(t.first().at(0).toString(), QStringLiteral("001.002.001"));
    QCOMPARE(t.first().at(1).toString(), QStringLiteral("001.001.001"));
    QCOMPARE(Importo::DaDb(t.first().at(2)), I("500"));
    QCOMPARE(t.first().at(3).toInt(), *m.idModello);
}

// Debit 100 against credit 90: OK must give one message, keep the window open for correction and
// write nothing.
void TestFrmEditLibroGiornale::rifiutoSenzaChiudere()
{
    Ditta d;
    StackParametri::Push(int(modArchivi::AzAggiunta));
    frmEditLibroGiornale f;
    f.show();
    f.DatiModificati = true;
    Cella(&f, 0, 0, QStringLiteral("5.1.1"));
    Cella(&f, 0, 3, QStringLiteral("100"));
    Cella(&f, 1, 0, QStringLiteral("1.1.1"));
    Cella(&f, 1, 4, QStringLiteral("90"));
    f.cmdOK->click();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Il totale Dare deve essere uguale al totale Avere")});
    QVERIFY(f.isVisible());
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 0);
}

// An article that belongs to a registration opens for viewing only, even though a change was asked
// for: the notice shows, the fields are disabled, and OK closes without a message.
void TestFrmEditLibroGiornale::articoloDiRegistrazione()
{
    Ditta d;
    const qint32 reg = d.Registrazione(QStringLiteral("2024-02-05"), QStringLiteral("A"), d.fornitore);
    // The third argument ties the article to the registration; the other articles in these tests
    // pass a null QVariant there.
    const qint32 id = d.Articolo(QStringLiteral("2024-02-05"), "1220", reg);
    StackParametri::Push(id);
    // Pushed last, so it is on top of the stack and comes off before the id.
    StackParametri::Push(int(modArchivi::AzModifica));
    frmEditLibroGiornale f;
    f.show();
    QVERIFY(f.lblNonModificabile->isVisible());
    QVERIFY(!f.txtDescrizione->isEnabled());
    QVERIFY(!f.grdConti->isEnabled());
    QCOMPARE(f.txtTotDare->text().trimmed(), QStringLiteral("1.220,00"));
    f.cmdOK->click();
    QVERIFY(!f.isVisible());
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// Moving to another article saves the current one, all within a single opening of the window.
void TestFrmEditLibroGiornale::modificaEScorre()
{
    Ditta d;
    // The two dates set the order: the browse starts on the February article, and cmdSucc goes
    // from there back to the January one.
    const qint32 vecchio = d.Articolo(QStringLiteral("2024-01-10"), "10", QVariant(), QStringLiteral("Primo"));
    const qint32 nuovo = d.Articolo(QStringLiteral("2024-02-10"), "20", QVariant(), QStringLiteral("Secondo"));
    GestoreFinestre<frmEditLibroGiornale> g([&](frmEditLibroGiornale& f, const bool&) {
        QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Secondo"));
        f.txtDescrizione->setText(QStringLiteral("Secondo cambiato"));
        f.DatiModificati = true;
        f.cmdSucc->click();  // saved, then the older article
        QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Primo"));
        f.cmdSucc->click();  // the last stays
        QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Primo"));
        // Cancels after the move, so the change already saved to the newer article must survive.
        f.cmdAbort->click();
    });
    frmBrLibroGiornale b;
    QCOMPARE(*b.IdCorrente(), nuovo);
    b.cmdVar->click();
    QCOMPARE(g.aperte, 1);
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE idTestata = ?"), {nuovo}).toString(),
             QStringLiteral("Secondo cambiato"));
    // The browse follows the window to the article where it stopped, not the one it was opened
    // from.
    QCOMPARE(*b.IdCorrente(), vecchio);
}

QTEST_MAIN(TestFrmEditLibroGiornale)
#include "tst_frmEditLibroGiornale.moc"
