// The trial balance and account cards windows: opened from the accounting menu by name, their
// checks, their output on screen and on the printer, and the access right they ask for.
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "FinestreModali.h"
#include "accounting/tests/LibriContabili.h"
#include "accounting/frmContabilita.h"
#include "accounting/frmStampaSchedeConti.h"
#include "accounting/frmStampaSituazioneContabile.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"

using libricontabili::Libri;

namespace {

// The books' firm open as the program opens it, with the year 2024 chosen.
struct Ambiente {
    // Declared first, so the books exist before the other members are built and are destroyed
    // after them.
    Libri d;
    QStringList anteprime;  // the text of each file given to the viewer
    // One entry for each printed page, holding the texts of that page.
    QList<QStringList> pagine;
    modStampa::AvvioProgramma avvioPrima;
    ProceduraReport::FabbricaLavoro fabbricaPrima;

    // A print job that hands over its pages when it is destroyed, so a test finds them in pagine
    // only after the procedure has released the job. It keeps a reference to the list, which must
    // outlive it.
    class Spia : public StampanteRegistrata {
    public:
        explicit Spia(QList<QStringList>& pagine) : m_pagine(pagine) {}
        ~Spia() override
        {
            // Pages are numbered from 1. The base class is still whole while this destructor runs,
            // so its pages can be read here.
            for (int p = 1; p <= Pagine(); ++p)
                m_pagine << Testi(p);
        }

    private:
        QList<QStringList>& m_pagine;
    };

    Ambiente()
    {
        QDir::setCurrent(d.amb.ProgrammaFile(QStringLiteral("AZ_Contabile")));
        modDatabase::ApriDatabase();
        // Two consecutive years, so that 2024, chosen below, has a previous year for the tests
        // that tick chkEsercPrec.
        d.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2023, '2023-01-01', '2023-12-31'), "
                                "(2024, '2024-01-01', '2024-12-31')"));
        d.Esegui(QStringLiteral("INSERT INTO TabellaCDC (CDC, Descrizione) VALUES ('A1', 'Negozio'), ('Z1', 'Magazzino')"));
        // The options are global: starting again from the defaults stops a test that turned on CDC
        // or ControlloAccessi from changing the next one.
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
        OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
        DatiSessione.AnnoContabile = 2024;
        DatiSessione.DataIniContabile = QDate(2024, 1, 1);
        DatiSessione.DataFinContabile = QDate(2024, 12, 31);
        // The working date differs from the year's end, so a test can tell which of the two a
        // window proposes as its final date.
        DatiSessione.DataDiLavoro = QDate(2024, 3, 31);
        DatiSessione.MonetaEsercizio = QStringLiteral("E");
        // The parameter stack is global too; values left by a test that failed midway are dropped,
        // or a window would take them as its own.
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
        // Stands in for the viewer: the file named by the first argument is read into anteprime
        // and deleted, and true reports a successful start.
        avvioPrima = modStampa::ImpostaAvvioProgramma([this](const QString&, const QStringList& a) {
            QFile f(a.value(0));
            f.open(QIODevice::ReadOnly);
            anteprime << QString::fromUtf8(f.readAll());
            f.close();
            QFile::remove(a.value(0));
            return true;
        });
        fabbricaPrima = ProceduraReport::ImpostaFabbricaLavoro([this](const QString&) { return std::make_unique<Spia>(pagine); });
    }
    ~Ambiente()
    {
        // Both replacements capture this, so they have to be taken out before the object goes.
        modStampa::ImpostaAvvioProgramma(avvioPrima);
        ProceduraReport::ImpostaFabbricaLavoro(fabbricaPrima);
    }
    QStringList Messaggi() const { return d.amb.messaggi.Testi(); }
};

template <class T>
T* Figlio(QWidget* f, const char* nome)
{
    T* w = f->findChild<T*>(QLatin1String(nome));
    // qFatal ends the whole run, so callers use the returned pointer without testing it.
    if (!w)
        qFatal("control %s not found", nome);
    return w;
}

void Data(QWidget* f, const char* nome, const QString& testo) { Figlio<DateGiornoMeseUD>(f, nome)->SetText(testo); }

}  // namespace

class TestFrmStampeContabili : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void menuApreLeFinestre();
    void situazioneAVideo();
    void situazioneInStampante();
    void situazioneAbilitazioni();
    void controlliOk_data();
    void controlliOk();
    void accessoNegato_data();
    void accessoNegato();
    void schedaDelContoPassato();
    void schedeEsercizioPrecedente();
};

void TestFrmStampeContabili::menuApreLeFinestre()
{
    Ambiente a;
    QStringList classi;
    // Each window is answered as rejected without being worked; only its class is noted and, for
    // the cards, the account it opened with.
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* d) {
        if (qobject_cast<frmStampaSituazioneContabile*>(d))
            classi << QStringLiteral("situazione");
        else if (auto* s = qobject_cast<frmStampaSchedeConti*>(d))
            classi << QStringLiteral("schede:") + s->txtContoIni->text();
        return int(QDialog::Rejected);
    });
    frmContabilita menu;
    Figlio<QAction>(&menu, "mnuStampeSitContabile")->trigger();
    Figlio<QAction>(&menu, "mnuStampeSchedeConti")->trigger();
    Modale::ImpostaGestore(prima);
    // Nothing follows "schede:" because the menu passes no account, and the box starts blank.
    QCOMPARE(classi, (QStringList{QStringLiteral("situazione"), QStringLiteral("schede:")}));
    // Whatever the menu pushed for the windows has been taken off again.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmStampeContabili::situazioneAVideo()
{
    Ambiente a;
    ImpostazioniTesto.NonStampareDataInSituazioneContabile = true;
    frmStampaSituazioneContabile f;
    f.show();
    QCOMPARE(f.txtDataIni->Text(), QStringLiteral("01/01/2024"));
    // The final date proposed is the working date, 31/03/2024, and not the end of the year,
    // 31/12/2024.
    QCOMPARE(f.txtDataFin->Text(), QStringLiteral("31/03/2024"));
    QVERIFY(f.uscita.optVideo->isChecked());
    // isVisibleTo tells a box hidden on purpose from one whose window is not shown. controlliOk
    // turns CDC on before it fills these boxes.
    QVERIFY(!f.txtCDCIni->isVisibleTo(&f));
    f.chkEsercPrec->setChecked(true);
    f.pulsanti.cmdOk->click();
    QCOMPARE(a.Messaggi(), QStringList());
    QCOMPARE(a.anteprime.size(), 1);
    // The output ends its lines with CR LF; index 2 is the third line, the title.
    const QStringList righe = a.anteprime.first().split(QStringLiteral("\r\n"));
    QCOMPARE(righe.at(2), QStringLiteral("                        SITUAZIONE CONTABILE DAL 01/01/2024 AL 31/03/2024"));
    QVERIFY(righe.contains(QStringLiteral("TOTALE ESERCIZIO PRECEDENTE                                 1.000,00        1.000,00            0,00")));
    QVERIFY(f.isVisible());  // the window stays open after a print on screen
}

void TestFrmStampeContabili::situazioneInStampante()
{
    Ambiente a;
    frmStampaSituazioneContabile f;
    f.show();
    f.uscita.optStampante->setChecked(true);
    f.pulsanti.cmdOk->click();
    QCOMPARE(a.Messaggi(), QStringList());
    // Output on the printer must not start the viewer as well.
    QVERIFY(a.anteprime.isEmpty());
    QCOMPARE(a.pagine.size(), 2);  // the income statement starts a new page
    QVERIFY(a.pagine.at(0).at(2).endsWith(QStringLiteral("AL 31/03/2024                  Pag.   1")));
    QVERIFY(a.pagine.at(1).at(2).endsWith(QStringLiteral("Pag.   2")));
    QVERIFY(a.pagine.at(1).join(QLatin1Char('\n')).contains(QStringLiteral("TOTALE CONTO ECONOMICO")));
    // A print on the printer closes the window as accepted, while one on screen leaves it open.
    QCOMPARE(f.result(), int(QDialog::Accepted));
}

// Follows the boxes that enable one another, then the account to exclude. The steps build on each
// other: each click toggles the state left by the one before, so moving one changes what the later
// checks see.
void TestFrmStampeContabili::situazioneAbilitazioni()
{
    Ambiente a;
    frmStampaSituazioneContabile f;
    f.show();
    QVERIFY(!f.chkNonStampareSottoconti->isEnabled());
    QVERIFY(f.chkSeparatoreMastri->isEnabled());
    // Ticked first, so that the next click shows the box being cleared as well as disabled.
    f.chkSeparatoreMastri->setChecked(true);
    f.chkTotConto->click();
    QVERIFY(f.chkNonStampareSottoconti->isEnabled());
    QVERIFY(!f.chkSeparatoreMastri->isEnabled());
    QVERIFY(!f.chkSeparatoreMastri->isChecked());
    // With both totals on and the subaccounts left out, the separator box becomes available again.
    f.chkTotMastro->click();
    f.chkNonStampareSottoconti->click();
    QVERIFY(f.chkSeparatoreMastri->isEnabled());
    // Both totals are turned off again; without them the subaccounts cannot be left out, so that
    // box is cleared and disabled.
    f.chkTotMastro->click();
    f.chkTotConto->click();
    QVERIFY(!f.chkNonStampareSottoconti->isEnabled());
    QVERIFY(!f.chkNonStampareSottoconti->isChecked());

    QVERIFY(!f.txtIgnoraConto->isVisibleTo(&f));
    f.chkNonControllareDate->click();
    QVERIFY(f.txtIgnoraConto->isVisibleTo(&f));
    // Each part is padded to three digits: 6.1.1 becomes 006.001.001, and the label takes the
    // description of that account.
    f.txtIgnoraConto->setText(QStringLiteral("6.1.1"));
    QVERIFY(f.ControllaContoDaIgnorare());
    QCOMPARE(f.txtIgnoraConto->text(), QStringLiteral("006.001.001"));
    QCOMPARE(f.lblIgnoraContoDescr->text(), QStringLiteral("Merci c/vendite"));
    f.txtIgnoraConto->setText(QStringLiteral("9.9.9"));
    QVERIFY(!f.ControllaContoDaIgnorare());
    QCOMPARE(a.d.amb.messaggi.Ultimo(), QStringLiteral("Il codice del conto non è presente in archivio"));
    f.txtIgnoraConto->setText(QStringLiteral("006.001.001"));
    // Hidden again, the excluded account still counts; the dates need not lie in the year.
    f.chkNonControllareDate->click();
    f.chkNonControllareDate->click();
    Data(&f, "txtDataIni", QStringLiteral("01/12/2023"));
    f.pulsanti.cmdOk->click();
    // The one message is the refusal of 9.9.9 above: the print added none, although 01/12/2023
    // lies before the year 2024.
    QCOMPARE(a.Messaggi().size(), 1);
    QCOMPARE(a.anteprime.size(), 1);
    QVERIFY(!a.anteprime.first().contains(QStringLiteral("006.001.001")));
    QVERIFY(a.anteprime.first().contains(QStringLiteral("DAL 01/12/2023")));
}

// Each row spoils one thing in a window that is otherwise ready to print, and names the message
// that must come last. The account rows apply to the cards window only, as the other has no
// account range.
void TestFrmStampeContabili::controlliOk_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("casella");  // "dataIni", "dataFin", "contoIni", "contoFin", "cdcIni", "cdcFin"
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio");
    for (const char* f : {"frmStampaSituazioneContabile", "frmStampaSchedeConti"}) {
        const QString n = QLatin1String(f);
        // February has no 31st, so the text is not a date.
        QTest::addRow("%s data errata", f) << n << "dataIni" << "31/02/2024" << "Data iniziale o finale non corretta";
        // The initial date stays at the proposed 01/01/2024, which a final date of 01/12/2023
        // precedes.
        QTest::addRow("%s date invertite", f) << n << "dataFin" << "01/12/2023" << "La data finale è precedente alla data iniziale";
        QTest::addRow("%s fuori esercizio", f) << n << "dataIni" << "01/12/2023"
                                               << "La data inizio non fa parte dell'esercizio contabile selezionato (2024)";
        QTest::addRow("%s un solo centro", f) << n << "cdcIni" << "A1" << "E' necessario specificare entrambi i centri di costo";
        QTest::addRow("%s centro iniziale", f) << n << "cdcIni+" << "ZZ" << "Centro di costo iniziale non registrato";
        QTest::addRow("%s centro finale", f) << n << "cdcFin+" << "ZZ" << "Centro di costo finale non registrato";
        // Z1 and A1 are both registered, so the checks on each centre pass; but the range from Z1
        // to A1 runs backwards and holds neither.
        QTest::addRow("%s nessun centro", f) << n << "cdcIni+" << "Z1" << "Non è stato trovato nessun centro di costo";
    }
    // Four parts are one too many for an account code, and in the next row "x" is not a number.
    QTest::newRow("conto iniziale") << "frmStampaSchedeConti" << "contoIni" << "1.2.3.4"
                                    << "Il codice del conto iniziale non è stato scritto correttamente";
    QTest::newRow("conto finale") << "frmStampaSchedeConti" << "contoFin" << "x.1"
                                  << "Il codice del conto finale non è stato scritto correttamente";
}

void TestFrmStampeContabili::controlliOk()
{
    QFETCH(QString, finestra);
    QFETCH(QString, casella);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);
    Ambiente a;
    OpzioniProgramma.CDC = true;
    // frmStampaSchedeConti takes one parameter off the stack when it is built; an empty one means
    // no account was passed.
    StackParametri::Push(QString());
    // Created by name through the registry, so one test body serves both windows; the unique_ptr
    // deletes the window at the end.
    std::unique_ptr<QDialog> f(RegistroFinestre::Crea(finestra));
    f->show();
    // The initial date is already valid as proposed, so with this one the period is the whole year
    // and only the box changed below can be refused.
    Data(f.get(), "txtDataFin", QStringLiteral("31/12/2024"));
    if (casella == QLatin1String("dataIni"))
        Data(f.get(), "txtDataIni", valore);
    else if (casella == QLatin1String("dataFin"))
        Data(f.get(), "txtDataFin", valore);
    else if (casella.startsWith(QLatin1String("conto")))
        Figlio<QLineEdit>(f.get(), casella == QLatin1String("contoIni") ? "txtContoIni" : "txtContoFin")->setText(valore);
    else {
        // With "+" the other centre is "A1", else it is left blank.
        const bool iniziale = casella.startsWith(QLatin1String("cdcIni"));
        Figlio<QLineEdit>(f.get(), iniziale ? "txtCDCIni" : "txtCDCFin")->setText(valore);
        if (casella.endsWith(QLatin1Char('+')))
            Figlio<QLineEdit>(f.get(), iniziale ? "txtCDCFin" : "txtCDCIni")->setText(QStringLiteral("A1"));
    }
    Figlio<QPushButton>(f.get(), "cmdOk")->click();
    QCOMPARE(a.d.amb.messaggi.Ultimo(), messaggio);
    QVERIFY(a.anteprime.isEmpty());
    // A refusal leaves the window open, so that the user can correct the box.
    QVERIFY(f->isVisible());
}

void TestFrmStampeContabili::accessoNegato_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::newRow("situazione") << "frmStampaSituazioneContabile";
    QTest::newRow("schede") << "frmStampaSchedeConti";
}

void TestFrmStampeContabili::accessoNegato()
{
    QFETCH(QString, finestra);
    Ambiente a;
    OpzioniProgramma.ControlloAccessi = true;
    // All the rights are reset first, so that a refusal can come only from the one entry set
    // below.
    UtenteCorrente.Permessi = PermessiUtente();
    UtenteCorrente.Permessi.Moduli[13].NonAccede = true;
    StackParametri::Push(QString());
    std::unique_ptr<QDialog> f(RegistroFinestre::Crea(finestra));
    // The window opens even without the right; it is OK that asks for it.
    f->show();
    Figlio<QPushButton>(f.get(), "cmdOk")->click();
    QVERIFY(a.Messaggi().join(QLatin1Char(' ')).contains(QStringLiteral("non ha il permesso")));
    QVERIFY(a.anteprime.isEmpty());
    // The right given, the same click prints.
    UtenteCorrente.Permessi.Moduli[13].NonAccede = false;
    // The same window is used again: a refusal must not leave OK disabled, and the right is read
    // afresh at each click.
    Figlio<QPushButton>(f.get(), "cmdOk")->click();
    QCOMPARE(a.anteprime.size(), 1);
}

void TestFrmStampeContabili::schedaDelContoPassato()
{
    Ambiente a;
    // The parameter has to be on the stack before the window is built, since the constructor takes
    // it.
    StackParametri::Push(QStringLiteral("001.001.001"));
    frmStampaSchedeConti f;
    QCOMPARE(StackParametri::Numero(), 0);
    f.show();
    QCOMPARE(f.txtContoIni->text(), QStringLiteral("001.001.001"));
    // The account passed fills both ends of the range, so exactly one card is printed.
    QCOMPARE(f.txtContoFin->text(), QStringLiteral("001.001.001"));
    f.pulsanti.cmdOk->click();
    QCOMPARE(a.anteprime.size(), 1);
    const QString testo = a.anteprime.first();
    QVERIFY(testo.contains(QStringLiteral("001.001.001 - DISPONIBILITA' - Cassa e valori - Cassa")));
    QVERIFY(!testo.contains(QStringLiteral("001.002.001 - ")));  // no other card
    QVERIFY(f.isVisible());
    // A description typed in the box becomes the account's code.
    f.txtContoFin->setText(QStringLiteral("Banca"));
    // Called directly, since setText does not move the focus as a user leaving the box would.
    f.ControllaConto(f.txtContoFin);
    QCOMPARE(f.txtContoFin->text(), QStringLiteral("001.002.001"));
}

void TestFrmStampeContabili::schedeEsercizioPrecedente()
{
    Ambiente a;
    StackParametri::Push(QString());
    frmStampaSchedeConti f;
    f.show();
    QVERIFY(f.chkSaldoIniziale->isEnabled());
    // Asking for the previous year forces the initial balance on and locks it; the second click
    // unlocks it but leaves it ticked.
    f.chkEsercPrec->click();
    QVERIFY(f.chkSaldoIniziale->isChecked());
    QVERIFY(!f.chkSaldoIniziale->isEnabled());
    f.chkEsercPrec->click();
    QVERIFY(f.chkSaldoIniziale->isChecked());
    QVERIFY(f.chkSaldoIniziale->isEnabled());
    // The third click turns the previous year on again, for the print that follows.
    f.chkEsercPrec->click();
    f.uscita.optStampante->setChecked(true);
    f.pulsanti.cmdOk->click();
    QCOMPARE(a.Messaggi(), QStringList());
    QVERIFY(!a.pagine.isEmpty());
    QVERIFY(a.pagine.first().join(QLatin1Char('\n')).contains(QStringLiteral("SALDO ESERCIZIO PRECEDENTE")));
    QCOMPARE(f.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestFrmStampeContabili)
#include "tst_frmStampeContabili.moc"
