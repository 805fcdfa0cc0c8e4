// The document list window of each kind: what it shows and proposes, its exclusive boxes and the
// totals frame, the list on screen (the window stays) and on paper (the window closes), and the
// checks that stop it.
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "documents/frmEleBollFatt.h"
#include "platform/Stampante.h"
#include "platform/ui/StampanteCorrente.h"

namespace {

// The texts of the printed pages, kept after the job ends.
class Spia : public StampanteRegistrata {
public:
    // The list is held by reference, so it must outlive the print job. The fixture passes its own
    // member, which is still there when the test reads it.
    explicit Spia(QStringList& testi) : m_testi(testi) {}
    ~Spia() override
    {
        // A job that never reached its end leaves nothing in the list, so a test that finds text
        // there also knows that the job was completed.
        if (!finito)
            return;
        // Pages count from 1. Their texts are joined in page order into one flat list, so the
        // tests look for a line without knowing its page.
        for (int p = 1; p <= Pagine(); ++p) m_testi << Testi(p);
    }

private:
    QStringList& m_testi;
};

// The code must be on the parameter stack before the window is constructed, because the
// constructor takes its kind from there. The window is returned without being shown.
std::unique_ptr<frmEleBollFatt> Apri(const char* codice)
{
    StackParametri::Push(QString::fromLatin1(codice));
    return std::make_unique<frmEleBollFatt>();
}

}  // namespace

// Each test starts with a new company holding one invoice, and with the printer and the viewer
// replaced by recorders. A click on cmdOk therefore ends up in stampati or in anteprime, and the
// tests compare those two lists.
class tst_frmEleBollFatt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        amb->EntraInDitta(QStringLiteral("Elenchi"));
        modDatabase::ApriDatabase();
        tmp = std::make_unique<QTemporaryDir>();
        // The old value has to be read before the next line overwrites it, since cleanup puts it
        // back. In between, temporary files go to a directory that disappears with the test.
        tmpPrima = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp->path()));
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
        // The date ranges proposed by the window derive from this day: with 20 March 2024 they run
        // from 01/03/2024 to 20/03/2024.
        DatiSessione.DataDiLavoro = QDate(2024, 3, 20);
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
        // Dated 5 March, the invoice falls inside the proposed range, so a test can press OK
        // without touching the dates. Its amounts give the row checked later: 100 plus 22 makes
        // 122.
        datiprova::Inserisci(QStringLiteral("TestataFatture"),
                             {{QStringLiteral("Numero"), 1}, {QStringLiteral("Anno"), 2024}, {QStringLiteral("Data"), QStringLiteral("2024-03-05")},
                              {QStringLiteral("IdClifor"), rossi}, {QStringLiteral("TipoDocumento"), QStringLiteral("F")},
                              {QStringLiteral("ImportoTotale"), 100.0}, {QStringLiteral("ImportoIVA"), 22.0}});
        // One test object serves all the test functions, so what an earlier one recorded would
        // otherwise still be counted here.
        stampati.clear();
        anteprime.clear();
        // The previous factory is kept for cleanup. The lambda captures this object, so it must
        // not stay installed after the tests.
        fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) -> std::unique_ptr<Stampante> {
            return std::make_unique<Spia>(stampati);
        });
        avvioPrima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
            QFile f(a.value(0));
            // The first argument is the path of the file to show. If it cannot be opened an empty
            // text is added, so the number of launches stays right and the comparison of the
            // content fails.
            anteprime << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
            f.remove();  // as the viewer does once it has shown the file
            return true;
        });
        StampanteCorrente::Ripristina();
    }
    void cleanup()
    {
        // The replaced functions are put back first, while the environment still exists. The
        // temporary directory goes last, after TMPDIR has stopped pointing to it.
        ProceduraReport::ImpostaFabbricaLavoro(fabbricaPrima);
        modStampa::ImpostaAvvioProgramma(avvioPrima);
        StampanteCorrente::Ripristina();
        qputenv("TMPDIR", tmpPrima);
        amb.reset();
        tmp.reset();
    }

    // The last two columns say which extra boxes appear. The invoice boxes belong to F_ and not to
    // FA, although both list invoices; the box for orders still to be fulfilled belongs to OC.
    void apertura_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QString>("guida");
        QTest::addColumn<bool>("fatture");
        QTest::addColumn<bool>("daEvadere");
        QTest::newRow("B_") << "B_" << "Elenco documenti di trasporto" << "Cliente" << "ElencoDdt.htm" << false << false;
        QTest::newRow("F_") << "F_" << "Elenco fatture" << "Cliente" << "ElencoFatture.htm" << true << false;
        QTest::newRow("FA") << "FA" << "Elenco fatture accompagnatorie" << "Cliente" << "ElencoFattAcc.htm" << false << false;
        QTest::newRow("OF") << "OF" << "Elenco ordini fornitore" << "Fornitore" << "ElencoOrdiniFornitore.htm" << false << false;
        QTest::newRow("P_") << "P_" << "Elenco preventivi" << "Cliente" << "ElencoPreventivi.htm" << false << false;
        QTest::newRow("OC") << "OC" << "Elenco ordini cliente" << "Cliente" << "ElencoOrdCli.htm" << false << true;
        QTest::newRow("D1") << "D1" << "Elenco documenti generici" << "Cliente" << "ElencoDocumentiGenerici.htm" << false << false;
    }
    void apertura()
    {
        QFETCH(QString, codice);
        QFETCH(QString, titolo);
        QFETCH(QString, parte);
        QFETCH(QString, guida);
        QFETCH(bool, fatture);
        QFETCH(bool, daEvadere);
        // The temporary byte array lives until the end of this statement, long enough for Apri to
        // copy the code into a QString.
        const auto w = Apri(codice.toLatin1().constData());
        QCOMPARE(w->windowTitle(), titolo);
        // The label carries an ampersand for its keyboard shortcut, which is removed before
        // comparing; the radio button's text is compared as it is.
        QCOMPARE(w->lblCliFor->text().remove(u'&'), parte);
        QCOMPARE(w->optOrdCliFor->text(), parte);
        QCOMPARE(modFinestre::ArgomentoGuida(w.get()), guida);
        QCOMPARE(w->txtDataIni->Text(), QStringLiteral("01/03/2024"));
        QCOMPARE(w->txtDataFin->Text(), QStringLiteral("20/03/2024"));
        QVERIFY(w->optOrdData->isChecked());
        QVERIFY(w->optNoTotale->isChecked());
        QVERIFY(w->optVideo->isChecked());
        // The window is never shown, so isVisible would be false for every box. isVisibleTo tells
        // whether the box would appear if the window did.
        QCOMPARE(w->txtTipoCliente->isVisibleTo(w.get()), fatture);
        QCOMPARE(w->chkStampaRitenuteAcconto->isVisibleTo(w.get()), fatture);
        QCOMPARE(w->chkStampaCondPag->isVisibleTo(w.get()), fatture);
        QCOMPARE(w->chkStampaSoloOrdiniDaEvadere->isVisibleTo(w.get()), daEvadere);
        QVERIFY(!w->chkStampaRitenuteAcconto->isChecked());
        QVERIFY(!w->chkStampaCondPag->isChecked());
        QVERIFY(!w->chkStampaSoloOrdiniDaEvadere->isChecked());
        // The party boxes write capitals.
        QTest::keyClicks(w->txtTipoCliente, QStringLiteral("ab"));
        QCOMPARE(w->txtTipoCliente->text(), QStringLiteral("AB"));
    }

    void nomeSostitutivoDelleBolle()
    {
        ImpostazioniTesto.NomeSostitutivoDDTPlurale = QStringLiteral("BOLLE DI CONSEGNA");
        // The title takes the replacement name in lower case after "Elenco", so the capitals of
        // the setting do not reach it. The setting must be in place before the window is built.
        QCOMPARE(Apri("B_")->windowTitle(), QStringLiteral("Elenco bolle di consegna"));
    }

    void codiceErrato()
    {
        // The code is pushed by hand instead of through Apri, so that the macro encloses just the
        // construction, which is the step expected to stop.
        StackParametri::Push(QStringLiteral("XX"));
        QVERIFY_TERMINA(frmEleBollFatt());
        QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("Errore parametro")));
    }

    // Ticking one column box clears the other.
    void ritenuteOCondizioni()
    {
        // Both boxes start clear. The clicks go one way and then back, so the exclusion is checked
        // in both directions.
        const auto w = Apri("F_");
        w->chkStampaRitenuteAcconto->click();
        w->chkStampaCondPag->click();
        QVERIFY(w->chkStampaCondPag->isChecked());
        QVERIFY(!w->chkStampaRitenuteAcconto->isChecked());
        w->chkStampaRitenuteAcconto->click();
        QVERIFY(!w->chkStampaCondPag->isChecked());
    }

    // The totals frame: invoices and accompanying invoices sorted by party only.
    void riquadroDeiTotali_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("visibile");
        QTest::newRow("F_") << "F_" << true;
        QTest::newRow("FA") << "FA" << true;
        QTest::newRow("B_") << "B_" << false;
        QTest::newRow("OC") << "OC" << false;
    }
    void riquadroDeiTotali()
    {
        QFETCH(QString, codice);
        QFETCH(bool, visibile);
        const auto w = Apri(codice.toLatin1().constData());
        // The window opens sorted by date, so the frame is hidden at first even for the kinds that
        // have it.
        QVERIFY(!w->frTotali->isVisibleTo(w.get()));
        w->optOrdCliFor->click();
        QCOMPARE(w->frTotali->isVisibleTo(w.get()), visibile);
        w->optOrdData->click();
        QVERIFY(!w->frTotali->isVisibleTo(w.get()));
    }

    // On screen: the viewer gets the list, the window stays open for another.
    void video()
    {
        const auto w = Apri("F_");
        w->cmdOk->click();
        QCOMPARE(anteprime.size(), 1);
        // Lines end with CR and LF. Reading them with value gives an empty text when the list is
        // too short, so the comparison fails instead of the program stopping.
        const QStringList righe = anteprime.at(0).split(QStringLiteral("\r\n"));
        QCOMPARE(righe.value(2), QStringLiteral("                 ELENCO FATTURE DAL 01/03/2024 AL 20/03/2024"));
        QCOMPARE(righe.value(6), QStringLiteral("     1 05/03/2024 ROSSI                            100,00         22,00        122,00"));
        QVERIFY(stampati.isEmpty());
        // A dialog that has not been closed keeps result 0, whereas the printing test expects
        // Accepted, which is 1.
        QCOMPARE(w->result(), 0);
    }

    // On paper: the page headers with the page number, then the window closes.
    void stampante()
    {
        const auto w = Apri("F_");
        w->optStampante->click();
        w->cmdOk->click();
        QVERIFY(anteprime.isEmpty());
        // The match is on a whole text, spaces included, so the title, the range and the page
        // number must be in their exact columns. On failure all the recorded texts are printed.
        QVERIFY2(stampati.contains(QStringLiteral("                 ELENCO FATTURE DAL 01/03/2024 AL 20/03/2024                 Pag.   1")),
                 qPrintable(stampati.join(u'\n')));
        QVERIFY(stampati.contains(QStringLiteral("     1 05/03/2024 ROSSI                            100,00         22,00        122,00")));
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    // Each row has one thing wrong. The second keeps a valid start date, so the run gets past the
    // date check and stops at the unknown client.
    void controlli_data()
    {
        QTest::addColumn<QString>("dataIni");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("data mancante") << "" << "" << "Data iniziale o finale non corretta";
        QTest::newRow("cliente non registrato") << "01/03/2024" << "ZZ" << "Cliente non registrato";
    }
    void controlli()
    {
        QFETCH(QString, dataIni);
        QFETCH(QString, cliente);
        QFETCH(QString, messaggio);
        const auto w = Apri("F_");
        w->txtDataIni->SetText(dataIni);
        QTest::keyClicks(w->txtCliFor, cliente);
        w->cmdOk->click();
        QVERIFY(anteprime.isEmpty());
        QVERIFY(stampati.isEmpty());
        QCOMPARE(amb->messaggi.Ultimo(), messaggio);
    }

    // A confirmed party: only its documents.
    void clienteScelto()
    {
        const auto w = Apri("F_");
        w->show();
        w->txtCliFor->setFocus();
        QTest::keyClicks(w->txtCliFor, QStringLiteral("rossi"));
        // The focus event is sent directly, so leaving the box does not depend on the platform
        // activating the window. This is the moment when the typed name is confirmed, before OK.
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w->txtCliFor, &uscita);
        QCOMPARE(w->txtCliFor->text(), QStringLiteral("ROSSI"));
        w->cmdOk->click();
        QCOMPARE(anteprime.size(), 1);
        // The two trailing spaces match the name as padded in its column of a row.
        QVERIFY(anteprime.at(0).contains(QStringLiteral("ROSSI  ")));
    }

private:
    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<QTemporaryDir> tmp;
    QByteArray tmpPrima;
    // Key of the client inserted by init, to which the test invoice belongs.
    qint64 rossi = 0;
    QStringList stampati;
    QStringList anteprime;
    ProceduraReport::FabbricaLavoro fabbricaPrima;
    modStampa::AvvioProgramma avvioPrima;
};

QTEST_MAIN(tst_frmEleBollFatt)
#include "tst_frmEleBollFatt.moc"
