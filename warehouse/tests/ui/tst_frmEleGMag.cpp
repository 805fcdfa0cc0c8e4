// The stock movement report window: the "only totals" box follows the order and the layout, a
// client and a supplier exclude each other, the date checks, and the report on screen.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/tests/ui/StampeCatturate.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "platform/Database.h"
#include "warehouse/frmEleGMag.h"

// Drives the stock movement report window through its widgets, without showing it, and judges the
// outcome by what the environment recorded. Message boxes end up in amb->messaggi and print
// previews in stampe->anteprime, so a test clicks OK and then compares those two lists. Qt Test
// calls init before a test function and again for each of its data rows, and cleanup afterwards,
// so the rows of a table share no database, messages or previews. A window is built inside the
// test body, after init has entered the company, opened the database and set the options.
class TestFrmEleGMag : public QObject {
    Q_OBJECT
    std::unique_ptr<AmbienteTest> amb;
    // Declared after amb so that, even without cleanup, it would be destroyed first.
    std::unique_ptr<StampeCatturate> stampe;

private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        amb->EntraInDitta(QStringLiteral("Alfa"));
        // A failure returns from init at once, leaving stampe null; cleanup can still run, because
        // reset on a null pointer does nothing.
        QVERIFY(modDatabase::ApriDatabase());
        // The options are a global that outlives the test, so they go back to the defaults here.
        // The on-screen setting has to follow, or this assignment would overwrite it.
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.ProporreElenchiSuVideo = true;
        stampe = std::make_unique<StampeCatturate>();
    }
    void cleanup()
    {
        // Reverse order of creation: the print capture goes while the environment still exists.
        stampe.reset();
        amb.reset();
    }

    void soloTotali_data()
    {
        QTest::addColumn<QString>("ordine");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("visibile");
        // The box shows when both conditions hold, order by code and the "sintetica" layout. The
        // other rows break one condition at a time.
        QTest::newRow("codice sintetica") << "optOrdCodice" << "optSintetica" << true;
        QTest::newRow("codice completa") << "optOrdCodice" << "optCompleta" << false;
        QTest::newRow("data sintetica") << "optOrdData" << "optSintetica" << false;
        QTest::newRow("cliente/fornitore sintetica") << "optOrdCliFor" << "optSintetica" << false;
    }
    void soloTotali()
    {
        QFETCH(QString, ordine);
        QFETCH(QString, tipo);
        QFETCH(bool, visibile);
        frmEleGMag w;
        // Pins the starting state, which the first row relies on: it clicks two buttons that are
        // already checked and expects the box to stay visible.
        QVERIFY(w.optOrdCodice->isChecked());
        QVERIFY(w.optSintetica->isChecked());
        // The window is not shown here, so isVisible would be false whatever the form decided;
        // isVisibleTo tells whether the box would appear if the window did.
        QVERIFY(w.chkSoloTotali->isVisibleTo(&w));
        // The strings in the table are Qt object names and must match those of the radio buttons,
        // since findChild returns null for a name it does not find.
        w.findChild<QRadioButton*>(ordine)->click();
        w.findChild<QRadioButton*>(tipo)->click();
        QCOMPARE(w.chkSoloTotali->isVisibleTo(&w), visibile);
    }

    void clienteEscludeFornitore()
    {
        frmEleGMag w;
        w.txtCliente->setText(QStringLiteral("ROS"));
        QVERIFY(!w.txtFornitore->isEnabled());
        // Emptying the client has to free the supplier again, otherwise the opposite direction
        // could not be tried on the same window.
        w.txtCliente->clear();
        QVERIFY(w.txtFornitore->isEnabled());
        w.txtFornitore->setText(QStringLiteral("BIA"));
        QVERIFY(!w.txtCliente->isEnabled());
    }

    // A party typed and never chosen stops "OK" without a word.
    void clienteNonScelto()
    {
        frmEleGMag w;
        w.txtCliente->setText(QStringLiteral("NESSUNO"));
        w.cmdOk->click();
        QVERIFY(stampe->anteprime.isEmpty());
        QVERIFY(amb->messaggi.mostrati.isEmpty());
    }

    void date_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("iniziale vuota") << "" << "31/03/2026" << "Data iniziale o finale mancante";
        QTest::newRow("finale vuota") << "01/03/2026" << "" << "Data iniziale o finale mancante";
        // Both fields are filled, but February 2026 has 28 days, so the 31st gets the "not
        // correct" message instead of the "missing" one.
        QTest::newRow("finale errata") << "01/03/2026" << "31/02/2026" << "Data iniziale o finale non corretta";
    }
    void date()
    {
        QFETCH(QString, ini);
        QFETCH(QString, fin);
        QFETCH(QString, messaggio);
        frmEleGMag w;
        w.txtDataIni->SetText(ini);
        w.txtDataFin->SetText(fin);
        w.cmdOk->click();
        // Comparing the whole list also fails if a second message follows the expected one.
        QCOMPARE(amb->messaggi.Testi(), QStringList{messaggio});
        QVERIFY(stampe->anteprime.isEmpty());
    }

    void video()
    {
        datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Famiglia"), QStringLiteral("VITI")},
                                                   {QStringLiteral("Descrizione"), QStringLiteral("Vite")}, {QStringLiteral("UM"), QStringLiteral("PZ")}});
        // Inserted before the window is built, because the test expects the combo of reasons to be
        // filled already. The id 71 links this reason to the movement below.
        datiprova::Inserisci(QStringLiteral("CausMovMag"), {{QStringLiteral("idCausale"), 71}, {QStringLiteral("Descrizione"), QStringLiteral("Carico")},
                                                            {QStringLiteral("CaricoScarico"), QStringLiteral("C")}});
        // The date is stored as year-month-day while the window takes day/month/year; 10 March
        // lies inside the range 01/03/2026 to 31/03/2026 typed below.
        datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), QStringLiteral("A1")}, {QStringLiteral("quantita"), 2},
                                                                   {QStringLiteral("PrezzoNetto"), 3}, {QStringLiteral("DataMovimento"), QStringLiteral("2026-03-10")},
                                                                   {QStringLiteral("idCausale"), 71}});
        frmEleGMag w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Elenco movimenti di magazzino"));
        QVERIFY(w.cmbCausali->count() > 0);
        // The list has entries but none is selected, so the report runs without a chosen reason.
        QCOMPARE(w.cmbCausali->currentIndex(), -1);
        w.txtDataIni->SetText(QStringLiteral("01/03/2026"));
        w.txtDataFin->SetText(QStringLiteral("31/03/2026"));
        w.chkSoloTotali->setChecked(true);
        w.cmdOk->click();
        // Must come before at(0): on an empty list the macro returns from the test and the access
        // is not reached.
        QCOMPARE(stampe->anteprime.size(), 1);
        const QString testo = stampe->anteprime.at(0);
        QVERIFY2(testo.contains(QString(46, u' ') + QStringLiteral("ELENCO MOVIMENTI DI MAGAZZINO")), qPrintable(testo));
        // The spacing is part of the check. The movement of 2 under a reason marked "C" gives 2 in
        // the first quantity column and 0 in the second. On failure the whole page is printed.
        QVERIFY2(testo.contains(QStringLiteral("VITI  A1               Vite                      PZ                   2        0")), qPrintable(testo));
        QCOMPARE(w.result(), 0);
    }
};

QTEST_MAIN(TestFrmEleGMag)
#include "tst_frmEleGMag.moc"
