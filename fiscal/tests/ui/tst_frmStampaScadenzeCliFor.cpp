/*
 * Prints the schedule of client due dates to the screen viewer and checks the text it would show,
 * then the refusal of a wrong period. The fixture replaces the program launcher, so the file meant
 * for the viewer is read into a list instead of being opened. The length of that list tells the
 * tests whether anything was printed.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "FinestreModali.h"
#include "accounting/tests/DittaGiornale.h"
#include "core/modStampa.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "fiscal/frmStampaScadenzeCliFor.h"
#include "platform/ui/StampanteCorrente.h"

using namespace dittagiornale;

class tst_frmStampaScadenzeCliFor : public QObject {
    Q_OBJECT

    struct Prova : Ditta {
        // Text of each file sent to the viewer, in order.
        QStringList anteprime;
        modStampa::AvvioProgramma prima;
        Prova()
        {
            // Makes the screen the proposed output, which the tests rely on without choosing it.
            OpzioniProgramma.ProporreElenchiSuVideo = true;
            // The payment terms are linked to the document of the entry, so that their description
            // can be printed beside the amount.
            const qint32 cp = Inserisci(QStringLiteral("INSERT INTO CondPag (Descrizione) VALUES ('RIMESSA')"));
            const qint32 r = Registrazione(QStringLiteral("2024-03-01"), QStringLiteral("V"), cliente);
            Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET idCondPag = ? WHERE idPrimanota = ?"), {cp, r});
            Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                                  "VALUES (?, '2024-03-31', 123450000, 1)"),
                   {r});
            // The file is read inside the call because it is removed straight after. If it cannot
            // be opened an empty text is added: the count still grows and the checks on the
            // content fail.
            prima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
                QFile f(a.value(0));
                anteprime << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
                f.remove();  // as the viewer does once it has shown the file
                return true;
            });
            // A made-up printer list keeps the window independent of the printers installed on the
            // machine.
            StampanteCorrente::ImpostaStampantiDiProva(QStringList{QStringLiteral("Prova")});
        }
        ~Prova()
        {
            // The launcher captures this object, so it is put back before the list it fills is
            // destroyed.
            modStampa::ImpostaAvvioProgramma(prima);
            StampanteCorrente::ImpostaStampantiDiProva(std::nullopt);
        }
    };

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

    void video()
    {
        Prova d;
        frmStampaScadenzeCliFor f;
        f.show();
        QVERIFY(f.optClienti->isChecked());
        QVERIFY(f.chkSospeso->isChecked());
        QVERIFY(!f.cmbCondPag->isVisible());
        // The box for the payment terms appears just when their printing is asked for.
        f.chkStampaCondPag->setChecked(true);
        QVERIFY(f.cmbCondPag->isVisible());
        f.txtDataIni->SetText(QStringLiteral("01/03/2024"));
        // The due date is 31/03/2024, the last day of the period: finding it in the print shows
        // that the end is included.
        f.txtDataFin->SetText(QStringLiteral("31/03/2024"));
        f.cmdOk->click();
        QCOMPARE(d.anteprime.size(), 1);
        QVERIFY(d.anteprime[0].contains(QStringLiteral("SCADENZARIO CLIENTI   DAL 01/03/2024 AL 31/03/2024")));
        QVERIFY(d.anteprime[0].contains(QStringLiteral("ROSSI")));
        // The stored 123450000 is in ten-thousandths, so it prints as 12.345,00.
        QVERIFY(d.anteprime[0].contains(QStringLiteral("12.345,00 RIMESSA")));
        QVERIFY(f.isVisible());  // the screen output leaves the window open

        // An agent typed but not chosen: nothing printed, the focus on the start date.
        f.txtAgente->setText(QStringLiteral("NESSUNO"));
        // The count stays at 1, the print made before: a name that matches no chosen agent must
        // not be ignored and give a schedule of all of them.
        f.cmdOk->click();
        QCOMPARE(d.anteprime.size(), 1);
    }

    void periodoErrato_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("data errata") << "31/02/2024" << "31/03/2024" << "Data iniziale o finale non corretta";
        // Both dates are valid here, and the order of the two is what is refused.
        QTest::newRow("fine prima dell'inizio") << "31/03/2024" << "01/03/2024" << "La data finale è precedente alla data iniziale";
    }
    void periodoErrato()
    {
        QFETCH(QString, ini);
        QFETCH(QString, fin);
        QFETCH(QString, messaggio);
        Prova d;
        frmStampaScadenzeCliFor f;
        f.show();
        f.txtDataIni->SetText(ini);
        f.txtDataFin->SetText(fin);
        f.cmdOk->click();
        // Just the last message is compared; the empty preview list shows that the refusal stopped
        // the print.
        QCOMPARE(d.amb.messaggi.Ultimo(), messaggio);
        QVERIFY(d.anteprime.isEmpty());
    }
};

QTEST_MAIN(tst_frmStampaScadenzeCliFor)
#include "tst_frmStampaScadenzeCliFor.moc"
