// The closing windows and the balance sheet window as an administrator uses them: opened from
// the accounting menu, their proposals and checks, the closing written from OK, a year closed
// meanwhile on another workstation, a lock held by another user, and the right they ask for.
#include <QtTest>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

#include "FinestreModali.h"
#include "accounting/frmChiudiContoEconomico.h"
#include "accounting/frmChiudiStatoPatrimoniale.h"
#include "accounting/frmContabilita.h"
#include "accounting/frmStampaBilancioContabile.h"
#include "accounting/modBilancioContabile.h"
#include "accounting/tests/DittaChiusure.h"
#include "core/modDatabase.h"
#include "core/tests/ui/StampeCatturate.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "platform/Stampante.h"
#include "platform/ui/Modale.h"

using dittachiusure::Ditta;
using dittacontabile::I;

namespace {

// The closings' firm open as the program opens it, the year chosen, the user an administrator.
struct Ambiente {
    // Declared first, so it is built before the other members and destroyed after them; the
    // constructor needs its folder at once.
    Ditta d;
    StampeCatturate stampe;
    // The pause function in force before the constructor replaced it, kept so that the destructor
    // can put it back.
    modErroriCondivisione::FunzionePausa pausaPrima;

    // Order matters here: the working directory moves into the firm's AZ_Contabile folder before
    // ApriDatabase, which is given no path. The options start from the defaults, so a value
    // changed by an earlier test, such as ControlloAccessi, does not carry over. The two printing
    // options are then switched off explicitly.
    explicit Ambiente(int anno = 2024)
    {
        QDir::setCurrent(d.amb.ProgrammaFile(QStringLiteral("AZ_Contabile")));
        modDatabase::ApriDatabase();
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
        OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
        Anno(anno);
        // Code that pauses while it waits for a lock returns at once, so a test never really
        // sleeps. The setter hands back the previous function.
        pausaPrima = modErroriCondivisione::ImpostaPausa([](int) {});
    }
    ~Ambiente() { modErroriCondivisione::ImpostaPausa(pausaPrima); }
    // Sets the session as if this year had been chosen, with the year running from 1 January to 31
    // December. The currency follows the year: 2001 and earlier give "L", 2002 and later "E",
    // which is what the lire cases of the balance sheet closing rest on.
    static void Anno(int anno)
    {
        DatiSessione.AnnoContabile = anno;
        DatiSessione.DataIniContabile = QDate(anno, 1, 1);
        DatiSessione.DataFinContabile = QDate(anno, 12, 31);
        // Deliberately different from the last day of the year, so a test can tell which date a
        // window proposes: 20/12 comes from the working date, 31/12 from the end of the year.
        DatiSessione.DataDiLavoro = QDate(anno, 12, 20);
        DatiSessione.MonetaEsercizio = anno <= 2001 ? QStringLiteral("L") : QStringLiteral("E");
    }
    QStringList Messaggi() const { return d.amb.messaggi.Testi(); }
    // Counts the articles a closing wrote, leaving out the fixture's own, which are described as
    // 'Prova'. A row with a null description would not be counted either, because in SQL NULL <>
    // 'Prova' is not true.
    int Articoli() { return d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Descrizione <> 'Prova'")); }
};

// Finds a control by type and object name at any depth below the window. A wrong name or type
// stops the whole program through qFatal, so callers can use the result without checking it for
// null.
template <class T>
T* Figlio(QWidget* f, const char* nome)
{
    T* w = f->findChild<T*>(QLatin1String(nome));
    if (!w)
        qFatal("control %s not found", nome);
    return w;
}

void Testo(QWidget* f, const char* nome, const QString& testo) { Figlio<QLineEdit>(f, nome)->setText(testo); }
void Data(QWidget* f, const char* nome, const QString& testo) { Figlio<DateGiornoMeseUD>(f, nome)->SetText(testo); }

// Fills the three accounts with valid codes in short form. The window completes them itself:
// contoEconomicoDallaFinestra expects 7.1.1 to have become 007.001.001 after OK.
void ContiCE(frmChiudiContoEconomico& f)
{
    Testo(&f, "txtContoTransitorio", QStringLiteral("7.1.1"));
    Testo(&f, "txtContoUtile", QStringLiteral("8.1.1"));
    Testo(&f, "txtContoPerdita", QStringLiteral("8.2.1"));
}

// Fills the four accounts with valid codes. The last two take the rounding differences when lire
// become euro: 9.4.1 is the account statoPatrimonialeLireInEuro looks up as 009.004.001.
void ContiSP(frmChiudiStatoPatrimoniale& f)
{
    Testo(&f, "txtContoChiusura", QStringLiteral("9.1.1"));
    Testo(&f, "txtContoApertura", QStringLiteral("9.2.1"));
    Testo(&f, "txtContoCorrezDare", QStringLiteral("9.3.1"));
    Testo(&f, "txtContoCorrezAvere", QStringLiteral("9.4.1"));
}

// The income statement closed from the fixture's own connection: another workstation.
bool ChiudiCEAltrove(Ambiente& a)
{
    // Calls the closing module directly, within one unit of writing on the fixture's connection,
    // so no window, question or message is involved. The caller checks the returned value to be
    // sure the year really was closed.
    return a.d.Unita([&](modErroriCondivisione::Scrittura& s) {
        modChiusure::ChiudiContoEconomico(s, a.d.amb.contesto, Ditta::ContoEconomico(2024));
    });
}

// Expected both when the window loads on a closed year and when OK finds the year closed in the
// meantime.
const QString GiaChiusoCE = QStringLiteral("ATTENZIONE: il conto economico è già stato chiuso per questo esercizio");

using Prepara = std::function<void(Ambiente&, QWidget*)>;

}  // namespace

// Lets the test tables hold a Prepara as a column and QFETCH read it back. The macro specialises a
// Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Prepara)

class TestFrmChiusure : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // Runs before every test function and every data row. It is repeated here because Qt Test
    // forgets the pattern when a test ends; with it, any warning Qt prints makes the test fail.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void menuApreLeFinestre();
    void contoEconomicoDallaFinestra();
    void controlliContoEconomico_data();
    void controlliContoEconomico();
    void contoEconomicoGiaChiusoAllaCarica();
    void chiusoNelFrattempoDaUnAltro();
    void bloccoDiUnAltroUtenteERiprova();
    void soloAmministratore();
    void statoPatrimonialeCarica_data();
    void statoPatrimonialeCarica();
    void statoPatrimonialeLireInEuro();
    void controlliStatoPatrimoniale_data();
    void controlliStatoPatrimoniale();
    void bilancioAVideo();
    void bilancioRifiutaSenzaClassificazione();
    void bilancioInStampante();
};

void TestFrmChiusure::menuApreLeFinestre()
{
    Ambiente a;
    QStringList nomi;
    // Stands in for the running of modal dialogs: it notes the name of the dialog and answers
    // Rejected, so trigger() returns at once instead of waiting for a user.
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* d) {
        nomi << d->objectName();
        return int(QDialog::Rejected);
    });
    frmContabilita menu;
    for (const char* voce : {"mnuRegChiudiEconomico", "mnuRegChiudiPatrimoniale", "mnuStampeBilContabile"})
        Figlio<QAction>(&menu, voce)->trigger();
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // the handler would stay installed with a reference to the dead list.
    Modale::ImpostaGestore(prima);
    QCOMPARE(nomi, (QStringList{QStringLiteral("frmChiudiContoEconomico"), QStringLiteral("frmChiudiStatoPatrimoniale"),
                                QStringLiteral("frmStampaBilancioContabile")}));
}

void TestFrmChiusure::contoEconomicoDallaFinestra()
{
    Ambiente a;
    // Each row gives account, debit and credit. The cost account 005 takes 1000 here and the
    // revenue account 006 takes 1500 in the next article, so the year ends with a profit of 1500 -
    // 1000 = 500, the amount looked for below.
    a.d.Articolo(QStringLiteral("2024-03-01"), {{"005.001.001", "1000"}, {"001.001.001", "", "1000"}});
    a.d.Articolo(QStringLiteral("2024-04-01"), {{"001.001.001", "1500"}, {"006.001.001", "", "1500"}});
    frmChiudiContoEconomico f;
    f.show();
    QCOMPARE(f.lblEsercizio->text(), QStringLiteral("Esercizio 2024"));
    QCOMPARE(f.txtDataReg->Text(), QStringLiteral("20/12/2024"));
    QCOMPARE(f.txtDataCompetenza->Text(), QStringLiteral("31/12/2024"));
    QVERIFY(f.cmdOk->isEnabled());
    ContiCE(f);
    // The answer to the confirmation has to be queued before the click, since click() returns only
    // when the whole closing is over.
    a.d.amb.messaggi.risposte << true;
    f.cmdOk->click();
    QCOMPARE(a.Messaggi(), (QStringList{modChiusure::TestoConferma(), modChiusure::TestoSuccesso()}));
    QCOMPARE(f.contoTransitorio.txt->text(), QStringLiteral("007.001.001"));
    QCOMPARE(f.contoUtile.lbl->text(), QStringLiteral("Utile d'esercizio"));
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(a.Articoli(), 3);
    // The profit article must carry the registration date, 20 December, and not the competence
    // date of 31 December.
    QCOMPARE(a.d.c().Valore(QStringLiteral("SELECT ImportoEuro FROM GiornaleTestata WHERE Descrizione = 'RILEVATO UTILE D''ESERCIZIO' "
                                           "AND DataArticolo = '2024-12-20'")),
             QVariant(I("500").PerDb()));
    // The first letter tells whether the income statement is closed, the second the balance sheet:
    // "SN" means only the first.
    QCOMPARE(a.d.Marche(2024), QStringLiteral("SN"));
}

// Each row spoils one thing in a window that is otherwise ready, then gives the message expected
// and the control that should receive the focus. An empty focus means that it is not checked.
void TestFrmChiusure::controlliContoEconomico_data()
{
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");

    QTest::newRow("competenza non valida") << Prepara([](Ambiente&, QWidget* f) { Data(f, "txtDataCompetenza", QStringLiteral("31/02/2024")); })
                                           << QStringLiteral("Data di competenza non corretta") << "txtDataCompetenza";
    QTest::newRow("registrazione non valida") << Prepara([](Ambiente&, QWidget* f) { Data(f, "txtDataReg", QString()); })
                                              << QStringLiteral("Data di registrazione non corretta") << "txtDataReg";
    QTest::newRow("competenza fuori esercizio")
        << Prepara([](Ambiente&, QWidget* f) { Data(f, "txtDataCompetenza", QStringLiteral("01/01/2025")); })
        << QStringLiteral("La data di competenza non fa parte dell'esercizio contabile selezionato (2024)")
        << "txtDataCompetenza";
    // Not a refusal: a registration date in the next year passes the checks, so the message is the
    // confirmation itself. No answer is queued and the closing goes no further, which lets this
    // row share the checks that nothing was written.
    QTest::newRow("registrazione fuori esercizio accettata")
        << Prepara([](Ambiente&, QWidget* f) { Data(f, "txtDataReg", QStringLiteral("15/01/2025")); }) << modChiusure::TestoConferma()
        << "";
    QTest::newRow("conto utile mancante") << Prepara([](Ambiente&, QWidget* f) { Testo(f, "txtContoUtile", QString()); })
                                          << QStringLiteral("Il conto non è stato specificato") << "txtContoUtile";
    QTest::newRow("conto perdita sconosciuto") << Prepara([](Ambiente&, QWidget* f) { Testo(f, "txtContoPerdita", QStringLiteral("9.9.9")); })
                                               << QStringLiteral("Il codice del conto non è presente in archivio") << "txtContoPerdita";
    // The header points to a first-note record, 999, that the fixture does not hold. It is
    // described as 'Prova' so that Articoli() still gives 0.
    QTest::newRow("pagamento orfano") << Prepara([](Ambiente& a, QWidget*) {
        a.d.Esegui(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, Tipo, LinkPrimanotaMovimenti, "
                                  "idPrimanota) VALUES ('2024-05-01', '2024-05-01', 'Prova', 'M', 1, 999)"));
    }) << modChiusure::TestoMovimentiOrfani() << "";
}

// Each refusal shows its message, writes nothing and keeps the window open.
void TestFrmChiusure::controlliContoEconomico()
{
    QFETCH(Prepara, prepara);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    Ambiente a;
    frmChiudiContoEconomico f;
    f.show();
    // QApplication::focusWidget() is null unless one of the program's windows is active, so the
    // focus check below depends on this.
    QApplication::setActiveWindow(&f);
    // The valid accounts go in first, so that the preparation can then overwrite just the one it
    // wants wrong.
    ContiCE(f);
    prepara(a, &f);
    f.cmdOk->click();
    // With no message at all, value(-1) gives an empty string, so the comparison fails cleanly
    // where at() would go out of range.
    QCOMPARE(a.Messaggi().value(a.Messaggi().size() - 1), messaggio);
    QCOMPARE(a.Messaggi().size(), 1);
    // A compound control such as the date box may pass the focus to a field inside it, so either
    // the named control or one of its descendants is accepted.
    if (!fuoco.isEmpty())
        QVERIFY(Figlio<QWidget>(&f, qPrintable(fuoco))->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == Figlio<QWidget>(&f, qPrintable(fuoco)));
    QVERIFY(f.isVisible());
    QCOMPARE(a.Articoli(), 0);
    QCOMPARE(a.d.Marche(2024), QStringLiteral("NN"));
}

void TestFrmChiusure::contoEconomicoGiaChiusoAllaCarica()
{
    Ambiente a;
    // The mark has to be set before the window is created, because the window looks at it while
    // loading.
    a.d.Segna(2024, true, false);
    frmChiudiContoEconomico f;
    f.show();
    QCOMPARE(a.Messaggi(), QStringList{GiaChiusoCE});
    QVERIFY(!f.cmdOk->isEnabled());
}

// Two workstations load the window on the same year; the first closes it; the second's OK
// finds it closed inside its unit, tells so and writes nothing.
void TestFrmChiusure::chiusoNelFrattempoDaUnAltro()
{
    Ambiente a;
    a.d.Articolo(QStringLiteral("2024-03-01"), {{"005.001.001", "1000"}, {"001.001.001", "", "1000"}});
    frmChiudiContoEconomico f;
    f.show();
    QVERIFY(f.cmdOk->isEnabled());
    QCOMPARE(ChiudiCEAltrove(a), true);
    // Taken after the other workstation's closing, so a match at the end proves that the second OK
    // added nothing. The three articles counted there are the first closing's.
    const QList<QVariantList> prima = a.d.Istantanea();
    ContiCE(f);
    a.d.amb.messaggi.risposte << true;
    f.cmdOk->click();
    // The confirmation still comes first: the window loaded while the year was open, and only the
    // check made after the answer finds it closed.
    QCOMPARE(a.Messaggi(), (QStringList{modChiusure::TestoConferma(), GiaChiusoCE}));
    QVERIFY(!f.cmdOk->isEnabled());
    QVERIFY(f.isVisible());
    QCOMPARE(a.d.Istantanea(), prima);
    QCOMPARE(a.Articoli(), 3);
}

// Another user holds the write lock: the closing waits, then offers Retry; Retry, once the
// lock is gone, writes one set of articles.
void TestFrmChiusure::bloccoDiUnAltroUtenteERiprova()
{
    Ambiente a;
    a.d.Articolo(QStringLiteral("2024-03-01"), {{"005.001.001", "1000"}, {"001.001.001", "", "1000"}});
    db::Connessione altra(a.d.amb.ProgrammaFile(QStringLiteral("AZ_Contabile/Brevix.mdb")));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and keeps it
    // until the COMMIT in the message hook below.
    QCOMPARE(sqlite3_exec(altra.Motore(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    BloccoPerUnPo attesa(1 << 30, {});
    int domande = 0;
    // Called for each message as it appears. The confirmation is passed over because the lock must
    // still be held when the closing first tries to write. The next message is the Retry question,
    // and there the COMMIT frees the lock, so the new attempt finds it gone.
    a.d.amb.messaggi.mostrando = [&](const GestoreTest::Voce& v) {
        if (v.testo == modChiusure::TestoConferma())
            return;
        // The Retry question: the other user has finished meanwhile.
        if (++domande == 1)
            sqlite3_exec(altra.Motore(), "COMMIT", nullptr, nullptr, nullptr);
    };
    frmChiudiContoEconomico f;
    f.show();
    ContiCE(f);
    // One answer for the confirmation, one for Retry.
    a.d.amb.messaggi.risposte << true << true;
    f.cmdOk->click();
    // The closing must have waited at least the program's own limit for locks, and not given up at
    // the first refusal.
    QVERIFY(attesa.attesa >= db::AttesaBlocchi);
    QCOMPARE(domande, 2);  // the Retry question, then the closing's success
    QCOMPARE(a.Messaggi().last(), modChiusure::TestoSuccesso());
    QCOMPARE(a.Articoli(), 3);
    QCOMPARE(a.d.Marche(2024), QStringLiteral("SN"));
}

// The right is checked after the confirmation: the first message is the question, answered yes,
// and the second is the refusal naming the administrator. Nothing is written and both marks stay
// "N".
void TestFrmChiusure::soloAmministratore()
{
    Ambiente a;
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Amministratore = false;
    frmChiudiContoEconomico f;
    f.show();
    ContiCE(f);
    a.d.amb.messaggi.risposte << true;
    f.cmdOk->click();
    QCOMPARE(a.Messaggi().size(), 2);
    QVERIFY(a.Messaggi().at(1).contains(QStringLiteral("Amministratore")));
    QCOMPARE(a.Articoli(), 0);
    QCOMPARE(a.d.Marche(2024), QStringLiteral("NN"));
}

// The conversion is expected only where the year is in lire and the next one in euro, so for 2001
// to 2002 but not for 2000 to 2001 or 2024 to 2025. For 2025 the list has no following year, so
// the choice and the opening date stay empty.
void TestFrmChiusure::statoPatrimonialeCarica_data()
{
    QTest::addColumn<int>("anno");
    QTest::addColumn<bool>("chiusoCE");
    QTest::addColumn<bool>("chiusoSP");
    QTest::addColumn<QStringList>("avvisi");
    QTest::addColumn<QString>("successivo");
    QTest::addColumn<bool>("conversione");

    const QString apertoCE = QStringLiteral("ATTENZIONE: il conto economico non è ancora stato chiuso per questo esercizio.\r\n\r\n"
                                            "E' necessario chiudere per primo il conto economico.");
    const QString giaSP = QStringLiteral("ATTENZIONE: lo stato patrimoniale è già stato chiuso per questo esercizio");
    QTest::newRow("euro, pronto") << 2024 << true << false << QStringList() << "2025" << false;
    QTest::newRow("conto economico aperto") << 2024 << false << false << QStringList{apertoCE} << "2025" << false;
    QTest::newRow("già chiuso") << 2024 << true << true << QStringList{giaSP} << "2025" << false;
    QTest::newRow("lire verso euro") << 2001 << true << false << QStringList() << "2002" << true;
    QTest::newRow("lire verso lire") << 2000 << true << false << QStringList() << "2001" << false;
    QTest::newRow("nessun anno successivo") << 2025 << true << false << QStringList() << "" << false;
}

// Checks what the window shows on loading, before OK is touched.
void TestFrmChiusure::statoPatrimonialeCarica()
{
    QFETCH(int, anno);
    QFETCH(bool, chiusoCE);
    QFETCH(bool, chiusoSP);
    QFETCH(QStringList, avvisi);
    QFETCH(QString, successivo);
    QFETCH(bool, conversione);
    Ambiente a(anno);
    a.d.Segna(anno, chiusoCE, chiusoSP);
    frmChiudiStatoPatrimoniale f;
    f.show();
    QCOMPARE(a.Messaggi(), avvisi);
    // OK is off exactly when a warning was shown. A missing following year gives no warning here;
    // it is refused only on OK, as controlliStatoPatrimoniale checks.
    QCOMPARE(f.cmdOk->isEnabled(), avvisi.isEmpty());
    QCOMPARE(f.lblEsercizio->text(), QStringLiteral("Esercizio corrente da chiudere: %1").arg(anno));
    QCOMPARE(f.txtDataChiusura->Text(), QStringLiteral("31/12/%1").arg(anno));
    QCOMPARE(f.cmbEsercizioSuccessivo->count(), 5);
    // The years run from the newest to the oldest, so index 4 below is 2000.
    QCOMPARE(f.cmbEsercizioSuccessivo->itemText(0), QStringLiteral("2025"));
    QCOMPARE(f.cmbEsercizioSuccessivo->itemText(4), QStringLiteral("2000"));
    QCOMPARE(f.cmbEsercizioSuccessivo->currentText(), successivo);
    QCOMPARE(f.txtDataApertura->Text(), successivo.isEmpty() ? QString() : QStringLiteral("01/01/") + successivo);
    QCOMPARE(f.Conversione(), conversione);
    // isVisibleTo reads the group's own state relative to the window, whether or not the window is
    // really on screen.
    QCOMPARE(f.frEuro->isVisibleTo(&f), conversione);
    // Another year chosen: only its start changes.
    f.cmbEsercizioSuccessivo->setCurrentIndex(4);
    // The opening date follows the chosen year, while the conversion stays as decided on loading:
    // for 2001 the euro group remains visible even with 2000 chosen.
    QCOMPARE(f.txtDataApertura->Text(), QStringLiteral("01/01/2000"));
    QCOMPARE(f.frEuro->isVisibleTo(&f), conversione);
}

void TestFrmChiusure::statoPatrimonialeLireInEuro()
{
    Ambiente a(2001);
    a.d.Segna(2001, true, false);
    // The amounts are chosen to leave a rounding difference. At 1936,27 lire to the euro, 1000
    // lire become 0,52, and three such accounts make 1,56, while 3000 lire converted together
    // become 1,55. The 0,01 between them is what the credit correction account must receive.
    a.d.Articolo(QStringLiteral("2001-03-01"),
                 {{"001.001.001", "1000"}, {"001.003.001", "1000"}, {"001.004.001", "1000"}, {"006.001.001", "", "3000"}}, true);
    frmChiudiStatoPatrimoniale f;
    f.show();
    ContiSP(f);
    a.d.amb.messaggi.risposte << true;
    f.cmdOk->click();
    QCOMPARE(a.Messaggi(), (QStringList{QStringLiteral("Sei sicuro di voler procedere alla chiusura dello stato patrimoniale?"),
                                        modChiusure::TestoSuccesso()}));
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(a.Articoli(), 4);
    QCOMPARE(a.d.c().Valore(QStringLiteral("SELECT ImportoAvereEuro FROM GiornaleRighe WHERE idConto = '009.004.001'")),
             QVariant(I("0,01").PerDb()));
    QCOMPARE(a.d.Marche(2001), QStringLiteral("SS"));
}

void TestFrmChiusure::controlliStatoPatrimoniale_data()
{
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("data non valida") << Prepara([](Ambiente&, QWidget* f) { Data(f, "txtDataApertura", QString()); })
                                     << QStringLiteral("Data non corretta");
    // The opening date is typed after the year is cleared, because a change of year rewrites it.
    // It has to be valid, or the date check of the row above would answer first.
    QTest::newRow("nessun anno successivo")
        << Prepara([](Ambiente&, QWidget* f) { Figlio<QComboBox>(f, "cmbEsercizioSuccessivo")->setCurrentIndex(-1); Data(f, "txtDataApertura", QStringLiteral("01/01/2025")); })
        << QStringLiteral("Non è stato selezionato l'esercizio successivo");
    QTest::newRow("chiusura fuori esercizio")
        << Prepara([](Ambiente&, QWidget* f) { Data(f, "txtDataChiusura", QStringLiteral("01/01/2025")); })
        << QStringLiteral("La data di chiusura non fa parte dell'esercizio contabile selezionato (2024)");
    QTest::newRow("conto di apertura mancante") << Prepara([](Ambiente&, QWidget* f) { Testo(f, "txtContoApertura", QString()); })
                                                << QStringLiteral("Il conto non è stato specificato");
    // A client account is used in a row without the client's name. The UPDATE gives the header the
    // amount that the message quotes. This check comes after the confirmation, so a yes is queued
    // to reach it.
    QTest::newRow("riga di cliente senza nominativo") << Prepara([](Ambiente& a, QWidget*) {
        const qint32 t = a.d.Articolo(QStringLiteral("2024-03-05"), {{"001.001.001", "250"}, {"002.001.001", "", "250"}});
        a.d.Esegui(QStringLiteral("UPDATE GiornaleTestata SET ImportoEuro = ? WHERE idTestata = ?"), {I("250").PerDb(), t});
        a.d.amb.messaggi.risposte << true;
    }) << QStringLiteral("Impossibile proseguire: le seguenti registrazioni senza I.V.A. fanno riferimento ad un conto clienti o fornitori "
                         "ma manca il nominativo del corrispondente cliente o fornitore:\r\n\r\nData: 05/03/2024 - Importo: 250\r\n");
}

// Each case must end with its message, the window open and the year still marked "SN".
void TestFrmChiusure::controlliStatoPatrimoniale()
{
    QFETCH(Prepara, prepara);
    QFETCH(QString, messaggio);
    Ambiente a;
    // With the income statement still open the window would load with OK disabled, and the click
    // would do nothing.
    a.d.Segna(2024, true, false);
    frmChiudiStatoPatrimoniale f;
    f.show();
    ContiSP(f);
    prepara(a, &f);
    f.cmdOk->click();
    // Only the last message is compared, with no count, since one row passes through the
    // confirmation first.
    QCOMPARE(a.Messaggi().value(a.Messaggi().size() - 1), messaggio);
    QVERIFY(f.isVisible());
    QCOMPARE(a.Articoli(), 0);
    QCOMPARE(a.d.Marche(2024), QStringLiteral("SN"));
}

void TestFrmChiusure::bilancioAVideo()
{
    Ambiente a;
    ImpostazioniTesto.NonStampareDataInSituazioneContabile = true;
    a.d.Articolo(QStringLiteral("2024-03-01"), {{"001.001.001", "1000"}, {"006.001.001", "", "1000"}});
    frmStampaBilancioContabile f;
    f.show();
    QCOMPARE(f.txtDataIni->Text(), QStringLiteral("01/01/2024"));
    // The proposed period ends on the working date, not on the last day of the year.
    QCOMPARE(f.txtDataFin->Text(), QStringLiteral("20/12/2024"));
    f.uscita.optVideo->setChecked(true);
    f.pulsanti.cmdOk->click();
    QCOMPARE(a.Messaggi(), QStringList());
    QCOMPARE(a.stampe.anteprime.size(), 1);
    const QStringList righe = a.stampe.anteprime.first().split(QStringLiteral("\r\n"));
    QCOMPARE(righe.at(2), QStringLiteral("                       BILANCIO CONTABILE DAL 01/01/2024 AL 20/12/2024"));
    // Debit and credit totals must agree; the single article puts 1000 on each side.
    QVERIFY(righe.contains(QStringLiteral("QUADRATURA                                                  1.000,00        1.000,00")));
    // A preview leaves the window open, whereas printing closes it.
    QVERIFY(f.isVisible());
}

void TestFrmChiusure::bilancioRifiutaSenzaClassificazione()
{
    Ambiente a;
    // Takes the classification away from an account that the article below uses. The balance must
    // then stop with its message and produce no preview.
    a.d.Esegui(QStringLiteral("UPDATE PianoConti SET Tipo2 = NULL WHERE idConto = '006.001.001'"));
    a.d.Articolo(QStringLiteral("2024-03-01"), {{"001.001.001", "1000"}, {"006.001.001", "", "1000"}});
    frmStampaBilancioContabile f;
    f.show();
    f.uscita.optVideo->setChecked(true);
    f.pulsanti.cmdOk->click();
    QCOMPARE(a.Messaggi(), QStringList{modBilancioContabile::TestoClassificazione()});
    QVERIFY(a.stampe.anteprime.isEmpty());
}

// On the printer the income statement starts a new page, each page with its number, and the
// window closes.
void TestFrmChiusure::bilancioInStampante()
{
    // The printing code owns the job and destroys it before the test can look at it, so the texts
    // are copied out in the destructor, while the recording base is still whole. Pages are
    // numbered from 1. The list is held by reference and must outlive the job.
    class Spia : public StampanteRegistrata {
    public:
        explicit Spia(QList<QStringList>& pagine) : m_pagine(pagine) {}
        ~Spia() override
        {
            for (int p = 1; p <= Pagine(); ++p)
                m_pagine << Testi(p);
        }

    private:
        QList<QStringList>& m_pagine;
    };
    Ambiente a;
    a.d.Articolo(QStringLiteral("2024-03-01"), {{"001.001.001", "1000"}, {"006.001.001", "", "1000"}});
    QList<QStringList> pagine;
    const ProceduraReport::FabbricaLavoro prima =
        ProceduraReport::ImpostaFabbricaLavoro([&](const QString&) { return std::make_unique<Spia>(pagine); });
    frmStampaBilancioContabile f;
    f.show();
    f.uscita.optStampante->setChecked(true);
    f.pulsanti.cmdOk->click();
    // Restored before the checks, because a failing one returns at once and would leave a factory
    // that refers to this function's list.
    ProceduraReport::ImpostaFabbricaLavoro(prima);
    QCOMPARE(a.Messaggi(), QStringList());
    QCOMPARE(pagine.size(), 2);
    // Only the end of the heading is compared, so whatever stands before the closing date does not
    // matter.
    QVERIFY(pagine.at(0).at(2).endsWith(QStringLiteral("AL 20/12/2024                  Pag.   1")));
    // The saldo difference closes the first page, and the final totals appear only on the second,
    // after the income statement.
    QVERIFY(pagine.at(0).join(QLatin1Char('\n')).contains(QStringLiteral("DIFFERENZA SALDI")));
    QVERIFY(pagine.at(1).at(2).endsWith(QStringLiteral("Pag.   2")));
    QVERIFY(pagine.at(1).join(QLatin1Char('\n')).contains(QStringLiteral("QUADRATURA                                                  1.000,00        1.000,00")));
    QCOMPARE(f.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestFrmChiusure)
#include "tst_frmChiusure.moc"
