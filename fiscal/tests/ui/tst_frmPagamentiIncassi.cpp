/*
 * Drives the payments and receipts window against a throwaway company whose due dates are known,
 * and reads the outcome from the window's boxes, the recorded messages and the tables. Each test
 * builds its own Prova before the window, because the window loads its lists from the company's
 * database. Answers to questions are queued in the message recorder before the click that asks
 * them, so no test waits for a user. The cases go from opening and selecting, through the party
 * field when the side changes, to confirming a payment and having it refused because the fiscal
 * year changed meanwhile.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableView>

#include "accounting/tests/DittaGiornale.h"
#include "core/EsercizioFiscale.h"
#include "core/ui/DateGiornoUD.h"
#include "fiscal/frmPagamentiIncassi.h"

using namespace dittagiornale;

class tst_frmPagamentiIncassi : public QObject {
    Q_OBJECT

    struct Prova : Ditta {
        // Entry of the supplier, the one that carries two due dates.
        qint32 reg = 0;
        // Id of the one accounting template, needed to attach its two lines.
        qint32 modello = 0;
        // Leaves two open due dates on the purchase side and one on the sales side, so the size of
        // the list alone tells which side the window is showing. The two purchase dates differ in
        // amount and link number, which lets a test recognise a row after selection or payment.
        Prova()
        {
            // The supplier's entry has to come first: its id goes into the due dates inserted
            // below.
            reg = Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), fornitore);
            const qint32 vendita = Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("V"), cliente);
            // Amounts are stored in ten-thousandths: 1000000 is 100,00 and 2000000 is 200,00. The
            // last number is the link by which the tests tell the due dates of one entry apart.
            for (const QVariantList& s : QList<QVariantList>{{reg, "2024-03-31", 1000000, 1},
                                                              {reg, "2024-04-30", 2000000, 2},
                                                              {vendita, "2024-03-15", 500000, 1}})
                Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                                      "VALUES (?, ?, ?, ?)"),
                       s);
            // The template has no VAT of its own ('N') and refers to purchases ('A');
            // aperturaEScelta relies on both when it counts the templates offered on either side.
            modello = Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento) "
                                               "VALUES ('Pagamento fornitori', 'N', 'A')"));
            // Both lines take the total, one in debit and one in credit, so an entry made from
            // this template balances.
            Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                                  "(?, 1, '003.001.001', 'TOT', 'D'), (?, 2, '001.002.001', 'TOT', 'A')"),
                   {modello, modello});
        }
    };

    // Adds the row to what is already selected: without the Clear flag a second call keeps the
    // first row, which is how a test builds a selection of several rows in a chosen order.
    static void Seleziona(frmPagamentiIncassi& f, int riga)
    {
        f.TDBGrid1->selectionModel()->select(f.TDBGrid1->model()->index(riga, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // A click by mouse where the button takes it, the focus moving with it.
    static void Clic(QRadioButton* b)
    {
        // A radio button reacts to the mouse just inside its indicator and text. The centre of a
        // widget stretched wider than its text could fall outside that area, so the style is asked
        // for the rectangle that takes the click.
        QStyleOptionButton o;
        o.initFrom(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &o, b).center());
    }

private slots:
    // The negative lookahead lets through warnings that start with "This plugin does not support",
    // which the platform plugin may give without a screen; another warning fails the test that
    // raised it.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*"))); }

    void aperturaEScelta()
    {
        Prova d;
        frmPagamentiIncassi f;
        f.show();
        QCOMPARE(f.lblCliFor->text(), QStringLiteral("Fornitore"));
        QCOMPARE(f.Scadenze().size(), 2);
        QCOMPARE(f.cmbModello->count(), 1);
        // One template is offered but none is chosen in advance: the user has to pick it.
        QCOMPARE(f.cmbModello->currentIndex(), -1);
        // Selected second row first: the order of selection is kept, the total follows.
        Seleziona(f, 1);
        Seleziona(f, 0);
        QCOMPARE(f.Selezionate().size(), 2);
        // Link 2 belongs to the second row, selected first; a list rebuilt in row order would
        // start with link 1.
        QCOMPARE(f.Selezionate().first().Link, qint16(2));
        // 1000000 + 2000000 = 3000000 ten-thousandths, shown as 300,00.
        QCOMPARE(f.txtTotale->text(), QStringLiteral("300,00"));

        // Changing side reloads the list, so the old selection and its total must go with it.
        f.optVendite->setChecked(true);
        QCOMPARE(f.lblCliFor->text(), QStringLiteral("Cliente"));
        QCOMPARE(f.Scadenze().size(), 1);
        QVERIFY(f.Selezionate().isEmpty());
        QCOMPARE(f.txtTotale->text(), QStringLiteral("0,00"));
        // No template refers to sales: every template without VAT is offered.
        QCOMPARE(f.cmbModello->count(), 1);
    }

    // A name left in the party field when a side is clicked: another side clears it unread (it
    // was typed for the side left), the same side reads it as leaving the field does.
    void parteAlCambioLato_data()
    {
        // The first three columns are the starting side, the text typed and the side clicked; the
        // other four are the state expected after the click. The number of due dates follows the
        // side: 1 for sales, 2 for purchases.
        QTest::addColumn<bool>("vendite");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("clicVendite");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<QString>("testoDopo");
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<int>("scadenze");
        QTest::newRow("cliente sotto Acquisti, poi Vendite") << false << "ROSSI" << true << QStringList() << "" << "Cliente" << 1;
        QTest::newRow("fornitore sotto Vendite, poi Acquisti") << true << "BIANCHI" << false << QStringList() << "" << "Fornitore" << 2;
        QTest::newRow("cliente sotto Acquisti, di nuovo Acquisti")
            << false << "ROSSI" << false << QStringList{"Fornitore non registrato"} << "ROSSI" << "Fornitore" << 2;
        // The beginning of a name is enough when it is read: BIAN is completed to BIANCHI, whose
        // two due dates remain listed.
        QTest::newRow("inizio del fornitore, di nuovo Acquisti") << false << "BIAN" << false << QStringList() << "BIANCHI" << "Fornitore" << 2;
    }

    void parteAlCambioLato()
    {
        QFETCH(bool, vendite);
        QFETCH(QString, testo);
        QFETCH(bool, clicVendite);
        QFETCH(QStringList, messaggi);
        QFETCH(QString, testoDopo);
        QFETCH(QString, etichetta);
        QFETCH(int, scadenze);
        Prova d;
        frmPagamentiIncassi f;
        f.show();
        // Without an active window setFocus gives no real focus, and the field would never be left
        // when the button is clicked.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The side is set before typing, so that the name belongs to the side about to be left or
        // clicked again.
        if (vendite)
            f.optVendite->setChecked(true);
        f.txtCliente->setFocus();
        QTest::keyClicks(f.txtCliente, testo);
        // From here the recorder holds just what the click causes.
        d.amb.messaggi.Pulisci();
        QRadioButton* lato = clicVendite ? f.optVendite : f.optAcquisti;
        Clic(lato);
        QCOMPARE(d.amb.messaggi.Testi(), messaggi);
        QVERIFY(lato->isChecked());
        QCOMPARE(f.txtCliente->text(), testoDopo);
        QCOMPARE(f.lblCliFor->text(), etichetta);
        QCOMPARE(f.Scadenze().size(), scadenze);
        // A refused name keeps the focus in its field, so the user can correct it at once,
        // although the click landed on the button.
        if (!messaggi.isEmpty())
            QCOMPARE(QApplication::focusWidget(), f.txtCliente);
        // Each further click on a side asks nothing more of a name it cleared.
        d.amb.messaggi.Pulisci();
        // Going to the other side and back empties the field whatever it held: the refused ROSSI
        // and the completed BIANCHI are both gone, with no message.
        Clic(clicVendite ? f.optAcquisti : f.optVendite);
        Clic(lato);
        QVERIFY(lato->isChecked());
        QCOMPARE(f.txtCliente->text(), QString());
        QVERIFY(d.amb.messaggi.Testi().isEmpty());
    }

    // Reached from the keyboard, a side's button changes no side yet: the name is read on leaving.
    void parteVersoIlLatoDaTastiera()
    {
        Prova d;
        frmPagamentiIncassi f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.txtCliente->setFocus();
        QTest::keyClicks(f.txtCliente, QStringLiteral("BIAN"));
        // The focus is moved without a click, so the field gets its focus-out event while the
        // checked side stays as it was.
        f.optAcquisti->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(f.txtCliente->text(), QStringLiteral("BIANCHI"));
        QCOMPARE(f.Scadenze().size(), 2);
        QVERIFY(d.amb.messaggi.Testi().isEmpty());
    }

    void conferma()
    {
        Prova d;
        frmPagamentiIncassi f;
        f.show();
        // The refusal for an empty selection comes before the template and the date are looked at:
        // both are still unset here and a single message is expected.
        d.amb.messaggi.risposte = {false};
        f.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{"Non è stata selezionata nessuna scadenza"});

        Seleziona(f, 0);
        f.cmbModello->setCurrentIndex(0);
        // setCurrentIndex called from code does not emit activated, which Qt keeps for a choice by
        // the user. The test emits it so that the window fills in the description from the
        // template.
        emit f.cmbModello->activated(0);
        QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Pagamento fornitori"));
        f.txtDataRegistrazione->SetText(QStringLiteral("15/03/2024"));
        d.amb.messaggi.Pulisci();
        d.amb.messaggi.risposte = {false};  // No to the question: nothing written
        f.cmdOk->click();
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 0);
        d.amb.messaggi.Pulisci();
        // Same window and same input as the refused attempt: answering No must have left the
        // selection and the boxes ready for a second try.
        d.amb.messaggi.risposte = {true};
        f.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Testi(),
                 QStringList{"Procedo a registrare il pagamento o l'incasso per la scadenza selezionata utilizzando il "
                             "modello contabile Pagamento fornitori?"});
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Tipo = 'M' AND LinkPrimanotaMovimenti = 1")), 1);
        // The paid due date leaves the list; the window stays open for the next.
        QCOMPARE(f.Scadenze().size(), 1);
        // Link 1 was paid, so link 2 is what remains.
        QCOMPARE(f.Scadenze().first().Link, qint16(2));
        QVERIFY(f.isVisible());
    }

    // Another user deletes or narrows the year while the confirmation is asked: the window
    // tells the refusal, nothing is written and the due dates stay open in the list.
    void esercizioCambiatoAllaConferma_data()
    {
        QTest::addColumn<QString>("altro");
        // The two cases differ in what the window finds on its second look: no year at all, or a
        // year that ends on 14 March, one day before the registration date of 15 March.
        QTest::newRow("eliminato") << QStringLiteral("DELETE FROM EserciziContabili WHERE Anno = 2024");
        QTest::newRow("ristretto") << QStringLiteral("UPDATE EserciziContabili SET DataFin = '2024-03-14' WHERE Anno = 2024");
    }
    void esercizioCambiatoAllaConferma()
    {
        QFETCH(QString, altro);
        Prova d;
        frmPagamentiIncassi f;
        f.show();
        Seleziona(f, 0);
        f.cmbModello->setCurrentIndex(0);
        emit f.cmbModello->activated(0);
        f.txtDataRegistrazione->SetText(QStringLiteral("15/03/2024"));
        // A second connection to the same database file plays the other user, so the change does
        // not pass through the window's own connection.
        db::Connessione altra(d.c().File());
        d.amb.messaggi.Pulisci();
        d.amb.messaggi.risposte = {true};
        // Called as a message is shown, with that message already counted: size 1 is the question
        // itself. The guard keeps the statement from running again when the refusal appears as the
        // second message.
        d.amb.messaggi.mostrando = [&](const GestoreTest::Voce&) {
            if (d.amb.messaggi.mostrati.size() == 1)
                altra.Esegui(altro);
        };
        f.cmdOk->click();
        // The callback holds references to locals of this test, so it is removed before they go.
        d.amb.messaggi.mostrando = nullptr;
        QCOMPARE(d.amb.messaggi.Testi(),
                 QStringList({"Procedo a registrare il pagamento o l'incasso per la scadenza selezionata utilizzando il "
                              "modello contabile Pagamento fornitori?",
                              EsercizioFiscale::TestoDataSenzaEsercizio(QDate(2024, 3, 15), EsercizioFiscale::DataDi::Pagamento)}));
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 0);
        // The due dates must be untouched too: a movement date left on one would mark a payment
        // that has no entry in the journal.
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("DataMovimento IS NOT NULL")), 0);
        QCOMPARE(f.Scadenze().size(), 2);
        QVERIFY(f.isVisible());
    }
};

QTEST_MAIN(tst_frmPagamentiIncassi)
#include "tst_frmPagamentiIncassi.moc"
