#include <QtTest>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "FinestreModali.h"
#include "core/modStampa.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "fiscal/frmEleRiBa.h"
#include "fiscal/tests/DittaRiBa.h"

using dittariba::DittaRiBa;

class tst_frmEleRiBa : public QObject {
    Q_OBJECT

    struct Prova : DittaRiBa {
        QList<qint32> scadenze;
        QStringList anteprime;
        modStampa::AvvioProgramma prima;
        Prova()
        {
            OpzioniProgramma.ProporreElenchiSuVideo = true;
            scadenze = Fattura(7, QStringLiteral("2024-03-05"), riba,
                               {{QStringLiteral("2024-04-30"), 100}, {QStringLiteral("2024-05-31"), 200}, {QStringLiteral("2024-06-30"), 300}});
            Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_ABI = '03069', RIBA_CAB = '01600', RIBA_CC = '1234', "
                                  "RIBA_CodAzienda = 'AB', RIBA_RagioneSociale = 'ALFA'"));
            prima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
                QFile f(a.value(0));
                anteprime << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
                f.remove();  // as the viewer does once it has shown the file
                return true;
            });
        }
        ~Prova() { modStampa::ImpostaAvvioProgramma(prima); }
        int Segnate() { return Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("StampatoRIBA = 'S'")); }
    };

    static void Periodo(frmEleRiBa& f)
    {
        f.txtDataIni->SetText(QStringLiteral("01/03/2024"));
        f.txtDataFin->SetText(QStringLiteral("31/03/2024"));
    }
    static void Seleziona(frmEleRiBa& f, int riga)
    {
        f.TDBGrid1->selectionModel()->select(f.TDBGrid1->model()->index(riga, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

    void apertura()
    {
        Prova d;
        frmEleRiBa f;
        f.show();
        QVERIFY(f.optDataFattura->isChecked());
        QVERIFY(f.optVideo->isChecked());
        QVERIFY(!f.TDBGrid1->isVisible());
        QVERIFY(!f.Picture1->isVisible());
        QCOMPARE(f.txtABI->text(), QStringLiteral("03069"));
        f.optDischetto->setChecked(true);
        QVERIFY(f.Picture1->isVisible());
    }

    // Choosing the output or ticking the list changes the window's height only: OK stays under
    // the mouse, and every part shown fits.
    void larghezzaFissa()
    {
        Prova d;
        frmEleRiBa f;
        Periodo(f);
        f.show();
        QCoreApplication::processEvents();
        const int larghezza = f.width();
        const QPoint ok = f.cmdOk->mapTo(&f, QPoint());
        const auto stessa = [&](const char* dopo) {
            QCoreApplication::processEvents();
            QVERIFY2(f.width() == larghezza, dopo);
            QVERIFY2(f.cmdOk->mapTo(&f, QPoint()) == ok, dopo);
            QVERIFY2(f.width() >= f.minimumSizeHint().width(), dopo);
        };
        f.optDischetto->click();
        QVERIFY(f.Picture1->isVisible());
        stessa("dischetto");
        f.chkScegliScadenze->click();
        QVERIFY(f.TDBGrid1->isVisible());
        stessa("scelta delle ricevute");
        f.optStampante->click();
        QVERIFY(!f.Picture1->isVisible());
        stessa("stampante");
        f.chkScegliScadenze->click();
        stessa("senza scelta");
    }

    // Only some receipts, in the order they were picked; marked when the output is declared final.
    void parzialeDefinitiva_data()
    {
        QTest::addColumn<bool>("definitiva");
        QTest::newRow("si") << true;
        QTest::newRow("no") << false;
    }
    void parzialeDefinitiva()
    {
        QFETCH(bool, definitiva);
        Prova d;
        frmEleRiBa f;
        f.show();
        Periodo(f);
        f.cmdOk->click();  // unticked: every receipt, no question at closing
        QCOMPARE(d.anteprime.size(), 1);
        QCOMPARE(d.anteprime[0].count(QStringLiteral("Data di pagamento")), 3);

        frmEleRiBa g;
        g.show();
        Periodo(g);
        g.chkScegliScadenze->setChecked(true);
        QVERIFY(g.TDBGrid1->isVisible());
        g.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Non è stata selezionata nessuna scadenza.\n\nE' possibile consultare la "
                                                         "guida in linea (pulsante ?) per ottenere istruzioni dettagliate."));
        Seleziona(g, 2);
        Seleziona(g, 0);
        QCOMPARE(g.txtTotale->text(), QStringLiteral("400,00"));
        g.cmdOk->click();
        QCOMPARE(g.Raccolte().size(), 2);
        QCOMPARE(g.Raccolte()[0].idMovimento, d.scadenze[2]);
        QVERIFY(!g.TDBGrid1->isEnabled());
        QVERIFY(!g.chkScegliScadenze->isEnabled());

        f.reject();
        QCOMPARE(d.Segnate(), 0);
        d.amb.messaggi.Pulisci();
        d.amb.messaggi.risposte = {definitiva};
        g.reject();
        QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("Sono state stampate le ricevute bancarie per alcune scadenze.")));
        QCOMPARE(d.Segnate(), definitiva ? 2 : 0);
        if (definitiva)
            QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("StampatoRIBA = 'S' AND idMovimento = ?"), {d.scadenze[1]}), 0);
    }

    void dischetto()
    {
        Prova d;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("RIBA.txt"));
        frmEleRiBa f;
        f.show();
        Periodo(f);
        f.optDischetto->setChecked(true);
        f.txtABI->clear();
        f.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Codice ABI mancante"));
        QCOMPARE(f.focusWidget(), f.txtABI);

        // A cancelled file dialog writes no file but keeps the presenter data.
        f.txtABI->setText(QStringLiteral("05034"));
        {
            GestoreFinestre<QFileDialog> g([](QFileDialog&, const bool&) {});
            f.cmdOk->click();
        }
        QVERIFY(!QFile::exists(file));
        QCOMPARE(d.Valore(QStringLiteral("SELECT RIBA_ABI FROM KZER00")).toString(), QStringLiteral("05034"));

        GestoreFinestre<QFileDialog> g([&](QFileDialog& dlg, const bool&) {
            dlg.selectFile(file);
            static_cast<QDialog&>(dlg).accept();
        });
        f.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Il dischetto è stato creato con successo"));
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(letto.size(), qint64((3 * 7 + 2) * 122));
        // A whole output without ticking: nothing asked or marked at closing.
        d.amb.messaggi.Pulisci();
        f.reject();
        QVERIFY(d.amb.messaggi.mostrati.isEmpty());
        QCOMPARE(d.Segnate(), 0);
    }
};

QTEST_MAIN(tst_frmEleRiBa)
#include "tst_frmEleRiBa.moc"
