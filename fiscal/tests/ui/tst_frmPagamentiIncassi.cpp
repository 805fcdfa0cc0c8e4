#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "accounting/tests/DittaGiornale.h"
#include "core/ui/DateGiornoUD.h"
#include "fiscal/frmPagamentiIncassi.h"

using namespace dittagiornale;

class tst_frmPagamentiIncassi : public QObject {
    Q_OBJECT

    struct Prova : Ditta {
        qint32 reg = 0;
        qint32 modello = 0;
        Prova()
        {
            reg = Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("A"), fornitore);
            const qint32 vendita = Registrazione(QStringLiteral("2024-02-01"), QStringLiteral("V"), cliente);
            for (const QVariantList& s : QList<QVariantList>{{reg, "2024-03-31", 1000000, 1},
                                                              {reg, "2024-04-30", 2000000, 2},
                                                              {vendita, "2024-03-15", 500000, 1}})
                Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                                      "VALUES (?, ?, ?, ?)"),
                       s);
            modello = Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento) "
                                               "VALUES ('Pagamento fornitori', 'N', 'A')"));
            Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                                  "(?, 1, '003.001.001', 'TOT', 'D'), (?, 2, '001.002.001', 'TOT', 'A')"),
                   {modello, modello});
        }
    };

    static void Seleziona(frmPagamentiIncassi& f, int riga)
    {
        f.TDBGrid1->selectionModel()->select(f.TDBGrid1->model()->index(riga, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*"))); }

    void aperturaEScelta()
    {
        Prova d;
        frmPagamentiIncassi f;
        f.show();
        QCOMPARE(f.lblCliFor->text(), QStringLiteral("Fornitore"));
        QCOMPARE(f.Scadenze().size(), 2);
        QCOMPARE(f.cmbModello->count(), 1);
        QCOMPARE(f.cmbModello->currentIndex(), -1);
        // Selected second row first: the order of selection is kept, the total follows.
        Seleziona(f, 1);
        Seleziona(f, 0);
        QCOMPARE(f.Selezionate().size(), 2);
        QCOMPARE(f.Selezionate().first().Link, qint16(2));
        QCOMPARE(f.txtTotale->text(), QStringLiteral("300,00"));

        f.optVendite->setChecked(true);
        QCOMPARE(f.lblCliFor->text(), QStringLiteral("Cliente"));
        QCOMPARE(f.Scadenze().size(), 1);
        QVERIFY(f.Selezionate().isEmpty());
        QCOMPARE(f.txtTotale->text(), QStringLiteral("0,00"));
        // No template refers to sales: every template without VAT is offered.
        QCOMPARE(f.cmbModello->count(), 1);
    }

    void conferma()
    {
        Prova d;
        frmPagamentiIncassi f;
        f.show();
        d.amb.messaggi.risposte = {false};
        f.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{"Non è stata selezionata nessuna scadenza"});

        Seleziona(f, 0);
        f.cmbModello->setCurrentIndex(0);
        emit f.cmbModello->activated(0);
        QCOMPARE(f.txtDescrizione->text(), QStringLiteral("Pagamento fornitori"));
        f.txtDataRegistrazione->SetText(QStringLiteral("15/03/2024"));
        d.amb.messaggi.Pulisci();
        d.amb.messaggi.risposte = {false};  // No to the question: nothing written
        f.cmdOk->click();
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 0);
        d.amb.messaggi.Pulisci();
        d.amb.messaggi.risposte = {true};
        f.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Testi(),
                 QStringList{"Procedo a registrare il pagamento o l'incasso per la scadenza selezionata utilizzando il "
                             "modello contabile Pagamento fornitori?"});
        QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Tipo = 'M' AND LinkPrimanotaMovimenti = 1")), 1);
        // The paid due date leaves the list; the window stays open for the next.
        QCOMPARE(f.Scadenze().size(), 1);
        QCOMPARE(f.Scadenze().first().Link, qint16(2));
        QVERIFY(f.isVisible());
    }
};

QTEST_MAIN(tst_frmPagamentiIncassi)
#include "tst_frmPagamentiIncassi.moc"
