// The commission window: its two modes (any other stops the program), the checks, the viewer,
// the printer with a page per agent, and a report stopped by an article rule that cannot be
// applied: its message, no report file left, the window still open.
#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "FinestreModali.h"
#include "core/StackParametri.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "documents/frmCalcolaProvvigioniAgenti.h"
#include "documents/tests/DittaAgenti.h"
#include "fiscal/tests/ui/UscitaProva.h"

namespace {

// Each test builds its own Prova before the window, so the options, the working date and the two
// invoices are in place when the window starts. The invoices belong to two different agents, which
// is what lets the printer test expect two pages.
struct Prova : Agenti, UscitaProva {
    Prova()
    {
        // Makes the viewer the output already selected: modi() gets its preview without touching
        // the choice, while the printer test has to tick optStampante itself.
        OpzioniProgramma.ProporreElenchiSuVideo = true;
        OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
        // The window derives its default period from this date: 31/03/2024 gives 01/03/2024 to
        // 31/03/2024. Both invoices, of 15 and 21 March, fall inside it, so moving this date would
        // empty the reports.
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 31);
        Fattura(1, QDate(2024, 3, 15), sconti, {Voce("VITE", "105,26", "5")});
        Fattura(2, QDate(2024, 3, 21), fisso, {Voce("VITE", "300", "0")});
    }
};

}  // namespace

class tst_frmCalcolaProvvigioniAgenti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

    void modi_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("emesse") << "F" << "emesse" << "FATTURE EMESSE    DAL 01/03/2024 AL 31/03/2024";
        // The empty title works as a flag: modi() then expects the "nothing to print" message and
        // no preview.
        QTest::newRow("incassate") << "I" << "incassate" << "";
    }
    void modi()
    {
        QFETCH(QString, modo);
        QFETCH(QString, parola);
        QFETCH(QString, titolo);
        Prova d;
        // The mode has to be on the stack before the window is declared, because the constructor
        // reads it.
        StackParametri::Push(modo);
        frmCalcolaProvvigioniAgenti f;
        f.show();
        QCOMPARE(f.lblDescrizione->text(), QStringLiteral("Questa finestra permette di determinare le provvigioni per gli agenti "
                                                          "calcolandole su tutte le fatture %1 nel periodo di tempo specificato.")
                                               .arg(parola));
        QCOMPARE(f.txtDataIni->Text(), QStringLiteral("01/03/2024"));
        QCOMPARE(f.txtDataFin->Text(), QStringLiteral("31/03/2024"));
        f.pulsanti.cmdOk->click();
        if (titolo.isEmpty()) {
            // Nothing collected in March.
            QCOMPARE(d.amb.messaggi.Testi(), QStringList{Provvigioni::TestoNienteDaStampare});
            QVERIFY(d.anteprime.isEmpty());
        } else {
            QCOMPARE(d.anteprime.size(), 1);
            QVERIFY(d.anteprime[0].contains(titolo));
        }
        QVERIFY(d.FileLasciati().isEmpty());
        QVERIFY(f.isVisible());
    }

    void modoErrato()
    {
        Prova d;
        StackParametri::Push(QStringLiteral("X"));
        // The declaration itself is the statement under test: the constructor must end the
        // program, before any show() or click.
        QVERIFY_TERMINA(frmCalcolaProvvigioniAgenti f);
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Errore parametro"));
    }

    void controlli_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("mancante") << "" << "Data iniziale o finale mancante";
        // Well formed but not a day of the calendar, so it gets a different message from the empty
        // date.
        QTest::newRow("errata") << "31/02/2024" << "Data iniziale o finale non corretta";
    }
    void controlli()
    {
        QFETCH(QString, ini);
        QFETCH(QString, messaggio);
        Prova d;
        StackParametri::Push(QStringLiteral("F"));
        frmCalcolaProvvigioniAgenti f;
        f.show();
        // Without an active window QApplication::focusWidget() returns null, and the focus check
        // below would fail whatever the window did.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.txtDataIni->SetText(ini);
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{messaggio});
        // The focus lands on a widget inside the date box, hence a test on ancestry and not on
        // equality.
        QVERIFY(f.txtDataIni->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(d.anteprime.isEmpty());
    }

    void stampantePaginaPerAgente()
    {
        Prova d;
        StackParametri::Push(QStringLiteral("F"));
        frmCalcolaProvvigioniAgenti f;
        f.show();
        f.uscita.optStampante->setChecked(true);
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.pagine.size(), 2);
        // AGENTE FISSO comes first although his invoice is number 2, so pages do not follow the
        // order of the invoices.
        QVERIFY(d.pagine[0].join(u'\n').contains(QStringLiteral("Agente: AGENTE FISSO")));
        QVERIFY(d.pagine[1].join(u'\n').contains(QStringLiteral("Agente: AGENTE SCONTI")));
        // Page numbers run on from one agent to the next instead of starting again at 1.
        QVERIFY(d.pagine[1].join(u'\n').contains(QStringLiteral("Pag.   2")));
        // A successful print closes the window, whereas modi() finds it still open after the
        // preview.
        QVERIFY(!f.isVisible());
        QVERIFY(d.FileLasciati().isEmpty());
    }

    void articoloSenzaCodice_data()
    {
        QTest::addColumn<bool>("stampante");
        QTest::newRow("video") << false;
        QTest::newRow("stampante") << true;
    }
    void articoloSenzaCodice()
    {
        QFETCH(bool, stampante);
        Prova d;
        // Added to the two regular invoices, inside the same period. The empty first value is the
        // missing article code, and one such line must stop the whole report, including the pages
        // of the other two agents.
        d.Fattura(3, QDate(2024, 3, 25), d.articoli, {Agenti::Voce("", "50", "0")});
        StackParametri::Push(QStringLiteral("F"));
        frmCalcolaProvvigioniAgenti f;
        f.show();
        (stampante ? f.uscita.optStampante : f.uscita.optVideo)->setChecked(true);
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Testi(),
                 QStringList{QStringLiteral("IMPOSSIBILE PROSEGUIRE: Si è chiesto di calcolare la provvigione in base agli articoli "
                                            "fatturati, ma una fattura contiene un importo privo di codice di magazzino "
                                            "(fattura n. 3/2024)")});
        QVERIFY(d.anteprime.isEmpty());
        QVERIFY(d.pagine.isEmpty());
        QVERIFY(d.FileLasciati().isEmpty());
        // Holds for the printer row too, where a successful run would have closed the window.
        QVERIFY(f.isVisible());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included at the end,
// after the class definition.
QTEST_MAIN(tst_frmCalcolaProvvigioniAgenti)
#include "tst_frmCalcolaProvvigioniAgenti.moc"
