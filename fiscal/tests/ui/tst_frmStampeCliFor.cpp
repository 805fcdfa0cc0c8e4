// The client and supplier print windows: their proposals, their checks in order (the box
// refused takes the focus, nothing printed), the viewer leaving the window open and the
// printer closing it.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "FinestreModali.h"
#include "core/tests/ui/StampeCatturate.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "fiscal/frmEleContabCliFor.h"
#include "fiscal/frmStampaEstrattoCliFor.h"
#include "fiscal/frmStampaSchedeCliFor.h"
#include "fiscal/frmStampaSitContCliFor.h"
#include "fiscal/tests/DittaEstratti.h"

namespace {

// Joins a company that has client and supplier movements with the capture of previews and print
// jobs, so one object gives a test both its data and its results.
struct Prova : MovimentiCliFor, StampeCatturate {
    Prova()
    {
        OpzioniProgramma.ProporreElenchiSuVideo = true;
        // Without this the printer run could stop to ask which printer to use.
        OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
        // Gives the proposed end date of 30/06/2024; the start is the first day of that year.
        ctx.Sessione.DataDiLavoro = QDate(2024, 6, 30);
    }
};

// 0 the statement, 1 the cards, 2 the situation.
std::unique_ptr<QDialog> Finestra(int n)
{
    // The windows share no base class beyond QDialog here, so the tests that use this function
    // reach the controls by object name.
    if (n == 0)
        return std::make_unique<frmStampaEstrattoCliFor>();
    if (n == 1)
        return std::make_unique<frmStampaSchedeCliFor>();
    return std::make_unique<frmStampaSitContCliFor>();
}

}  // namespace

class tst_frmStampeCliFor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

    void estrattoVideoEStampante()
    {
        Prova d;
        frmStampaEstrattoCliFor f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Stampa estratto conto clienti/fornitori"));
        QCOMPARE(f.txtDataIni->Text(), QStringLiteral("01/01/2024"));
        QCOMPARE(f.txtDataFin->Text(), QStringLiteral("30/06/2024"));
        QVERIFY(f.tipo.optClienti->isChecked());
        QVERIFY(!f.chkSaldoDivZero->isChecked() && !f.chkCambioPagina->isChecked());
        QVERIFY(f.uscita.optVideo->isChecked());
        // With this box on, the invoice already settled drops out together with its receipt, while
        // the credit note stays.
        f.chkSaldoDivZero->setChecked(true);
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.anteprime.size(), 1);
        QVERIFY(d.anteprime[0].contains(QStringLiteral("ESTRATTO CONTO CLIENTI   DAL 01/01/2024 AL 30/06/2024")));
        QVERIFY(d.anteprime[0].contains(QStringLiteral("Nota di accredito")));
        QVERIFY(!d.anteprime[0].contains(QStringLiteral("Incasso")));  // the settled invoice left out
        QVERIFY(f.isVisible());

        // The same window is used again: the viewer left it open, and the change of output is what
        // makes the next run close it.
        f.uscita.optStampante->setChecked(true);
        f.tipo.optFornitori->setChecked(true);
        f.chkSaldoDivZero->setChecked(false);
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.lavori.size(), 1);
        // One page is expected, so the texts joined below are the whole print.
        QCOMPARE(d.lavori[0].pagine, 1);
        QVERIFY(d.lavori[0].testi.join(u'\n').contains(QStringLiteral("ESTRATTO CONTO FORNITORI DAL")));
        QVERIFY(d.lavori[0].testi.join(u'\n').contains(QStringLiteral("BIANCHI")));
        QVERIFY(!f.isVisible());  // closed after printing
    }

    // "Video" first in the output frame of the statement, the ledger cards and the situation.
    void videoPrima_data()
    {
        QTest::addColumn<int>("finestra");
        QTest::newRow("estratto") << 0;
        QTest::newRow("schede") << 1;
        QTest::newRow("situazione") << 2;
    }
    void videoPrima()
    {
        QFETCH(int, finestra);
        Prova d;
        const std::unique_ptr<QDialog> f = Finestra(finestra);
        f->show();
        // The layout sets the final positions when the window is shown; geometry read earlier
        // could be meaningless.
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        auto* video = f->findChild<QRadioButton*>(QStringLiteral("optVideo"));
        auto* stampante = f->findChild<QRadioButton*>(QStringLiteral("optStampante"));
        // geometry() is relative to the parent, so the comparison below holds only if both buttons
        // have the same one.
        QCOMPARE(video->parentWidget(), stampante->parentWidget());
        QVERIFY(video->geometry().right() < stampante->geometry().left());
    }

    void controlli_data()
    {
        QTest::addColumn<int>("finestra");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("messaggio");
        // True when the start date must take the focus, false for the end date.
        QTest::addColumn<bool>("fuocoIni");
        // The first two refusals are common to the three windows, which gives six rows; the two
        // after the loop concern the fiscal year.
        for (int w : {0, 1, 2}) {
            const char* n = w == 0 ? "estratto" : w == 1 ? "schede" : "situazione";
            QTest::addRow("%s data errata", n) << w << "31/02/2024" << "30/06/2024" << "Data iniziale o finale non corretta" << true;
            // With valid dates in the wrong order it is the end date that gets the focus.
            QTest::addRow("%s fine prima dell'inizio", n)
                << w << "30/06/2024" << "01/06/2024" << "La data finale è precedente alla data iniziale" << false;
        }
        // One day before the year starts is enough to be refused; the row below does the same with
        // one day after it ends.
        QTest::newRow("schede inizio fuori esercizio")
            << 1 << "31/12/2023" << "30/06/2024" << "La data inizio non fa parte dell'esercizio contabile selezionato (2024)" << true;
        QTest::newRow("situazione fine fuori esercizio")
            << 2 << "01/01/2024" << "01/01/2025" << "La data fine non fa parte dell'esercizio contabile selezionato (2024)" << false;
    }
    void controlli()
    {
        QFETCH(int, finestra);
        QFETCH(QString, ini);
        QFETCH(QString, fin);
        QFETCH(QString, messaggio);
        QFETCH(bool, fuocoIni);
        Prova d;
        const std::unique_ptr<QDialog> f = Finestra(finestra);
        f->show();
        // The focus check at the end needs an active window, otherwise the application has no
        // focus widget.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        auto* dataIni = f->findChild<DateGiornoMeseUD*>(QStringLiteral("txtDataIni"));
        auto* dataFin = f->findChild<DateGiornoMeseUD*>(QStringLiteral("txtDataFin"));
        dataIni->SetText(ini);
        dataFin->SetText(fin);
        f->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        // Exactly one message: a wrong date must not go on to the check of the order or of the
        // year.
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{messaggio});
        QVERIFY(d.anteprime.isEmpty());
        // The date box is made of several widgets and the focus lies in one inside it, so the test
        // asks for an ancestor, not for the box itself.
        QVERIFY((fuocoIni ? dataIni : dataFin)->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(f->isVisible());
    }

    void schede()
    {
        Prova d;
        frmStampaSchedeCliFor f;
        f.show();
        QVERIFY(f.chkSaldoIniziale->isChecked());
        QVERIFY(!f.chkEsercPrec->isChecked());
        // The start left at the year's start: no opening line of the part of the year.
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.anteprime.size(), 1);
        QVERIFY(d.anteprime[0].contains(QStringLiteral("SCHEDE CLIENTI   DAL 01/01/2024 AL 30/06/2024")));
        QVERIFY(!d.anteprime[0].contains(QStringLiteral("SALDO PARTE INIZIALE")));
        // Starting on 1 March leaves January and February out of the cards, and their movements
        // are summed in an opening line. Starting on 1 January there was nothing to sum.
        f.txtDataIni->SetText(QStringLiteral("01/03/2024"));
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.anteprime.size(), 2);
        QVERIFY(d.anteprime[1].contains(QStringLiteral("SALDO PARTE INIZIALE ESERCIZIO")));
    }

    void situazione()
    {
        Prova d;
        frmStampaSitContCliFor f;
        f.show();
        f.chkEsercPrec->setChecked(true);
        // Leaves out the parties whose balance is zero: ROSSI disappears from the print and VERDI
        // stays.
        f.chkSaldoNoZero->setChecked(true);
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.anteprime.size(), 1);
        // The previous year found: no notice; its rows counted, the typed dates in the title.
        QVERIFY(d.amb.messaggi.mostrati.isEmpty());
        QVERIFY(d.anteprime[0].contains(QStringLiteral("SITUAZIONE CONTABILE CLIENTI   DAL 01/01/2024 AL 30/06/2024")));
        QVERIFY(d.anteprime[0].contains(QStringLiteral("VERDI")));
        QVERIFY(!d.anteprime[0].contains(QStringLiteral("ROSSI")));
    }

    void elenco()
    {
        Prova d;
        frmEleContabCliFor f;
        f.show();
        // Needed for the focus check on the year box below.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.txtAnno->text(), QStringLiteral("2024"));
        QVERIFY(f.optNominTutti->isChecked());
        f.txtAnno->clear();
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("E' necessario specificare l'anno"));
        QCOMPARE(QApplication::focusWidget(), f.txtAnno);
        // The missing year stops the run before a preview is made; the same window is then
        // corrected and used again.
        QVERIFY(d.anteprime.isEmpty());

        f.txtAnno->setText(QStringLiteral("2024"));
        // Restricts the list to parties with a VAT number, and the title must say so.
        f.optNominPIVA->setChecked(true);
        f.uscita.optStampante->setChecked(true);
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.lavori.size(), 1);
        QCOMPARE(d.lavori[0].pagine, 1);
        const QString pagina = d.lavori[0].testi.join(u'\n');
        QVERIFY(pagina.contains(QStringLiteral("SOLO PARTITA IVA")));
        QVERIFY(pagina.contains(QStringLiteral("ROSSI")));
        QVERIFY(!pagina.contains(QStringLiteral("AUTOFATTURE")));
        // Closed after the printer run, as for the statement.
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(tst_frmStampeCliFor)
#include "tst_frmStampeCliFor.moc"
