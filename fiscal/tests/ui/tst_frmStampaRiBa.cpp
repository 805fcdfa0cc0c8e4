/*
 * Checks the window that prints bank receipts for an invoice, from the two values it takes off the
 * parameter stack to the text on the page. Each test creates an invoice with two due dates and
 * installs a job that keeps its pages. It then pushes the document kind and id before the window
 * is built, since the window reads them as it opens. The cases cover a normal print with a
 * corrected amount, the refusal of wrong boxes, and a document kind the window does not accept.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "FinestreModali.h"
#include "core/StackParametri.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/ProceduraReport.h"
#include "fiscal/frmStampaRiBa.h"
#include "fiscal/tests/DittaRiBa.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"

class tst_frmStampaRiBa : public QObject {
    Q_OBJECT

    // A job that leaves its pages behind when the window drops it.
    struct Lavoro {
        // Tells a completed print from a job that was dropped halfway.
        bool finito = false;
        QStringList testi;
    };
    struct Spia : StampanteRegistrata {
        QList<Lavoro>& lavori;
        explicit Spia(QList<Lavoro>& l) : lavori(l) {}
        // Unfinished jobs are recorded as well, so an empty list proves that no job was even
        // created and dropped.
        ~Spia() override { lavori << Lavoro{finito, Testi(1)}; }
    };
    struct Prova : dittariba::DittaRiBa {
        qint32 id = 0;
        QList<Lavoro> lavori;
        // The factory to put back; the one installed captures this object and must not outlive it.
        ProceduraReport::FabbricaLavoro prima;
        Prova()
        {
            // The later due date is given first on purpose: the window has to list 30/04 (620)
            // before 31/05 (600). Together they make the 1.220,00 shown for the invoice.
            Fattura(7, QStringLiteral("2024-03-05"), riba, {{QStringLiteral("2024-05-31"), 600}, {QStringLiteral("2024-04-30"), 620}});
            id = Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture WHERE Numero = 7")).toInt();
            prima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) {
                return std::make_unique<Spia>(lavori);
            });
        }
        ~Prova() { ProceduraReport::ImpostaFabbricaLavoro(prima); }
    };

    static void Apri(const QString& tipo, qint32 id)
    {
        // Kind first, then id: the window expects them in this order on the stack.
        StackParametri::Push(tipo);
        StackParametri::Push(id);
    }

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

    void stampa()
    {
        Prova d;
        Apri(QStringLiteral("F_"), d.id);
        frmStampaRiBa f;
        f.show();
        QCOMPARE(f.lblDatiFattura->text(), QStringLiteral("Fattura n. 7 del 05/03/2024 importo 1.220,00"));
        QCOMPARE(f.lblCliente->text(), QStringLiteral("Cliente: ROSSI"));
        QCOMPARE(f.lbScadenze->count(), 2);
        QCOMPARE(f.txtImporto->text(), QStringLiteral("620,00"));
        QCOMPARE(f.txtScadenza->text(), QStringLiteral("30/04/2024"));
        // Moving in the list refills the boxes, so the amount has to be typed after this step, not
        // before.
        f.lbScadenze->setCurrentRow(1);
        QCOMPARE(f.txtScadenza->text(), QStringLiteral("31/05/2024"));
        // The amount typed wins over the 600 of the due date. 599,5 is printed with two decimals
        // as 599,50, and in words with the cents as a fraction, /50.
        f.txtImporto->setText(QStringLiteral("599,5"));
        f.cmdOk->click();
        QCOMPARE(d.lavori.size(), 1);
        QVERIFY(d.lavori[0].finito);
        const QStringList testi = d.lavori[0].testi;
        QVERIFY(testi.contains(QStringLiteral("31/05/2024")));
        QVERIFY(testi.contains(QStringLiteral("       599,50")));
        QVERIFY(testi.contains(QStringLiteral("Cinquecentonovantanove/50")));
        // Nothing is stored by a paper receipt.
        QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("StampatoRIBA = 'S'")), 0);
        // The window stays open after printing, ready for the other due date.
        QVERIFY(f.isVisible());
    }

    void controlli_data()
    {
        QTest::addColumn<QString>("importo");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("importo vuoto") << "" << "30/04/2024" << "Importo ricevuta mancante";
        // A single space counts as a missing date, while 31/04 in the next row is present but not
        // a real day: the two get different messages.
        QTest::newRow("data vuota") << "10" << " " << "Data di scadenza mancante";
        QTest::newRow("data errata") << "10" << "31/04/2024" << "Data di scadenza non corretta";
    }
    void controlli()
    {
        QFETCH(QString, importo);
        QFETCH(QString, data);
        QFETCH(QString, messaggio);
        Prova d;
        Apri(QStringLiteral("F_"), d.id);
        frmStampaRiBa f;
        f.show();
        // Set after show, so they replace what the window proposed from the first due date.
        f.txtImporto->setText(importo);
        f.txtScadenza->setText(data);
        f.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Ultimo(), messaggio);
        QVERIFY(d.lavori.isEmpty());
    }

    // A kind the window does not print: the internal error is told, the window does not open
    // and the program goes on with the stack emptied of both values.
    void tipoErrato_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("bolla") << "B_";
        QTest::newRow("vuoto") << "";
    }
    void tipoErrato()
    {
        QFETCH(QString, tipo);
        Prova d;
        Apri(tipo, d.id);
        int mostrate = 0;
        // Stands in for running a dialog: it counts the call and would answer Accepted. A result
        // of Rejected with a count of 0 therefore shows that the refusal came before the window
        // was run.
        const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog*) {
            ++mostrate;
            return int(QDialog::Accepted);
        });
        const int esito = RegistroFinestre::Apri(QStringLiteral("frmStampaRiBa"));
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // behind a handler that refers to a local of this test.
        Modale::ImpostaGestore(prima);
        QCOMPARE(esito, int(QDialog::Rejected));
        QCOMPARE(mostrate, 0);
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("Errore interno: Tipo documento non valido")});
        // Values left on the stack would be taken by the next window as its own parameters.
        QCOMPARE(StackParametri::Numero(), 0);
        QVERIFY(d.lavori.isEmpty());
    }
};

QTEST_MAIN(tst_frmStampaRiBa)
#include "tst_frmStampaRiBa.moc"
