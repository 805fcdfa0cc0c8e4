// The main window's commands: rights, database opening, parameters, windows, letter keys.
#include <QtTest>
#include <QAction>
#include <QDialog>
#include <QToolBar>
#include <QToolButton>

#include "Fixture.h"
#include "core/DatiSessione.h"
#include "core/StackParametri.h"
#include "core/frmMain.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

namespace {

// One opening of a work window, noted at the moment the main window has it created. The state has
// to be caught then, because the pointer is an arrow again once the command has returned.
struct Apertura {
    QString finestra;
    QVariant parametro;  // what the window popped, if anything was pushed
    bool databaseAperto;
    bool clessidra;  // the main window showed the hourglass while the window was open
};

QList<Apertura> aperture;

// These must be the exact names the main window asks the registry for. A name with nothing
// registered ends in an error message and no opening, as finestraNonRegistrata shows.
const QStringList Finestre = {
    QStringLiteral("frmBrAgenti"), QStringLiteral("frmBrCliFor"), QStringLiteral("frmBrMagazz"), QStringLiteral("frmBrPreventivi"),
    QStringLiteral("frmBrBolle"), QStringLiteral("frmBrFatture"), QStringLiteral("frmBrFattAcc"), QStringLiteral("frmBrOrdCli"),
    QStringLiteral("frmBrOrdForn"), QStringLiteral("frmContabilita"), QStringLiteral("frmVenditaDettaglio"),
    QStringLiteral("frmImpostaStampante"), QStringLiteral("frmCopie"), QStringLiteral("frmManutenzione"),
    QStringLiteral("frmBrTabelle"), QStringLiteral("frmBrBancApp"), QStringLiteral("frmBrCausTrasp"), QStringLiteral("frmBrCDC"),
    QStringLiteral("frmBrCodIVA"), QStringLiteral("frmBrCondPag"), QStringLiteral("frmBrVettori"), QStringLiteral("frmPersonalizzazione"),
    QStringLiteral("frmPersonalizzaDocGen"), QStringLiteral("frmSelezionaFont"), QStringLiteral("frmDatiDitta"),
    QStringLiteral("frmSceltaEsercizio"), QStringLiteral("frmConvertiEuro"), QStringLiteral("frmAbout")};

// Every work window is replaced by one that records how it was opened.
void RegistraFinestreFinte()
{
    // The name is captured by value because the registered function runs long after this loop has
    // ended.
    for (const QString& nome : Finestre)
        RegistroFinestre::Registra(nome, [nome](QWidget* genitore) -> QDialog* {
            QVariant parametro;
            // Many commands push nothing, so the stack is checked before popping. The parameter
            // then stays an invalid QVariant, which is what the rows without a parameter expect.
            // Popping here also keeps the stack balanced for the check in cleanup().
            if (StackParametri::Numero() > 0)
                parametro = StackParametri::Pop();
            // Only the main window waits: the work window keeps its normal pointer.
            aperture.append({nome, parametro, modDatabase::DatabaseDitta() != nullptr,
                             genitore && genitore->cursor().shape() == Qt::WaitCursor && !QApplication::overrideCursor()});
            // A bare dialog is enough: the handler installed by initTestCase() answers for it, so
            // no test waits for a user.
            return new QDialog;
        });
}

}  // namespace

// Every test runs against its own environment with the firm Alfa entered and recording windows in
// place of the real ones. A test builds a frmMain, gives it a command by menu, toolbar or key, and
// then reads what was recorded in aperture and which messages were shown.
class TestFrmMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void comandi_data();
    void comandi();
    void fattureSenzaEsercizio();
    void dirittiRifiutati_data();
    void dirittiRifiutati();
    void lettere_data();
    void lettere();
    void letteraDiVoceNascosta();
    void finestraNonRegistrata();
    void conversioneEuroNascosta();
    void esciChiude();
    void esciAllaDestra();

private:
    // Held by pointer so that init() can build a new environment and cleanup() can destroy it
    // around each test and each data row.
    std::unique_ptr<AmbienteTest> amb;
};

void TestFrmMain::initTestCase()
{
    // Modal windows return Accepted at once instead of blocking. The handler is installed once and
    // serves the whole run.
    Modale::ImpostaGestore([](QDialog*) { return int(QDialog::Accepted); });
}

void TestFrmMain::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    // The options each test sets stand for those read from the firm: its first opening keeps them.
    Contesto::Corrente().OpzioniDellaDitta = true;
    // Openings recorded by the previous test or row would otherwise spoil the counts.
    aperture.clear();
    // Registered again each time because finestraNonRegistrata removes one of the names.
    RegistraFinestreFinte();
}

void TestFrmMain::cleanup()
{
    QCOMPARE(StackParametri::Numero(), 0);  // every push was popped
    amb.reset();
}

// Each row gives a menu item, the window it must open, the parameter that window must find on the
// stack and whether the firm's database must already be open by then.
void TestFrmMain::comandi_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QVariant>("parametro");
    QTest::addColumn<bool>("database");
    const QVariant nulla;
    // The menu name serves both as the row's tag and as its first column, so a failure names the
    // command.
    auto riga = [](const char* voce, const char* finestra, const QVariant& p, bool db) {
        QTest::newRow(voce) << QString::fromLatin1(voce) << QString::fromLatin1(finestra) << p << db;
    };
    const auto t = [](const char* s) { return QVariant(QString::fromLatin1(s)); };
    riga("mnuAgenti", "frmBrAgenti", nulla, true);
    // Customers and suppliers share one window and only the pushed letter tells them apart. The
    // same holds for frmBrPreventivi with P_ and D1, and for frmBrTabelle with A and P.
    riga("mnuClienti", "frmBrCliFor", t("C"), true);
    riga("mnuFornitori", "frmBrCliFor", t("F"), true);
    riga("mnuMagazzino", "frmBrMagazz", nulla, true);
    riga("mnuPreventivi", "frmBrPreventivi", t("P_"), true);
    riga("mnuBolle", "frmBrBolle", nulla, true);
    // The plain invoices command has no row here, because it is refused until both years are
    // chosen. See fattureSenzaEsercizio.
    riga("mnuFattAcc", "frmBrFattAcc", nulla, true);
    riga("mnuOrdCli", "frmBrOrdCli", nulla, true);
    riga("mnuOrdForn", "frmBrOrdForn", nulla, true);
    riga("mnuContabilita", "frmContabilita", nulla, true);
    riga("mnuVendita", "frmVenditaDettaglio", nulla, true);
    riga("mnuDocGen", "frmBrPreventivi", t("D1"), true);
    // The rows with false must leave the firm's database closed: opening the printer, copies,
    // maintenance, font or information window must not open it.
    riga("mnuImpostaStampante", "frmImpostaStampante", nulla, false);
    riga("mnuEsecuzioneCopie", "frmCopie", t("C"), false);
    riga("mnuRipristinoCopie", "frmCopie", t("R"), false);
    riga("mnuVerificaCopie", "frmCopie", t("V"), false);
    riga("mnuManutenzione", "frmManutenzione", nulla, false);
    riga("mnuAspettoBeni", "frmBrTabelle", t("A"), true);
    riga("mnuBanche", "frmBrBancApp", nulla, true);
    riga("mnuCausaliTrasporto", "frmBrCausTrasp", nulla, true);
    riga("mnuCDC", "frmBrCDC", nulla, true);
    riga("mnuCodiciIVA", "frmBrCodIVA", nulla, true);
    riga("mnuCondPag", "frmBrCondPag", nulla, true);
    riga("mnuProduttori", "frmBrTabelle", t("P"), true);
    riga("mnuVettori", "frmBrVettori", nulla, true);
    riga("mnuPersonalizzazione", "frmPersonalizzazione", nulla, true);
    riga("mnuPersDocGen", "frmPersonalizzaDocGen", nulla, true);
    riga("mnuFontStampa", "frmSelezionaFont", nulla, false);
    riga("mnuDatiAzienda", "frmDatiDitta", nulla, true);
    riga("mnuCambioData", "frmSceltaEsercizio", nulla, true);
    riga("mnuOpzEuro", "frmConvertiEuro", nulla, true);
    riga("mnuInformazioni", "frmAbout", nulla, false);
}

void TestFrmMain::comandi()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(QVariant, parametro);
    QFETCH(bool, database);
    frmMain w;
    // A misspelt item name fails here instead of crashing on the next line.
    QVERIFY(w.Voce(voce));
    // Triggering the action itself, rather than calling EseguiComando, also tests that the menu
    // item is connected to its command.
    w.Voce(voce)->trigger();
    QCOMPARE(aperture.size(), 1);
    QCOMPARE(aperture.first().finestra, finestra);
    QCOMPARE(aperture.first().parametro, parametro);
    QCOMPARE(aperture.first().databaseAperto, database);
    // The hourglass does not depend on the database: frmCopie and frmManutenzione open without it
    // and still show the hourglass, while these three do not.
    const QStringList senzaClessidra = {QStringLiteral("frmImpostaStampante"), QStringLiteral("frmSelezionaFont"),
                                        QStringLiteral("frmAbout")};
    QCOMPARE(aperture.first().clessidra, !senzaClessidra.contains(finestra));
    // The pointer must be back to normal once the window has closed.
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// Invoices need both the accounting year and the VAT year. The years are set one at a time to show
// that either one missing is enough for a refusal, with another command in between to show that
// the refusal blocks nothing else.
void TestFrmMain::fattureSenzaEsercizio()
{
    frmMain w;
    w.EseguiComando(QStringLiteral("mnuFatture"));
    QVERIFY(aperture.isEmpty());
    // The refusal, then where years are made and where one is chosen.
    const QStringList parti = amb->messaggi.Ultimo().split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(parti.size(), 2);
    QCOMPARE(parti.first(), QStringLiteral("Impossibile proseguire: non è stato selezionato un esercizio"));
    // The second paragraph must name every place the user can go to. The strings are read as UTF-8
    // because of the accented letter in the first one.
    for (const char* dove : {"\"Contabilità\"", "\"Tabelle/Esercizi contabili\"", "\"Tabelle/Esercizi I.V.A.\"",
                             "\"Registrazioni/Cambio data/esercizio\""})
        QVERIFY2(parti.last().contains(QString::fromUtf8(dove)), dove);
    w.EseguiComando(QStringLiteral("mnuClienti"));  // other commands still work
    QCOMPARE(aperture.size(), 1);
    // With only the accounting year set the command is still refused, so the count stays at the 1
    // left by the customers window.
    DatiSessione.AnnoContabile = 2026;
    w.EseguiComando(QStringLiteral("mnuFatture"));
    QCOMPARE(aperture.size(), 1);  // the VAT year is missing too
    DatiSessione.AnnoIVA = 2026;
    w.EseguiComando(QStringLiteral("mnuFatture"));
    // The customers window and now the invoices window: neither refusal has added an entry.
    QCOMPARE(aperture.size(), 2);
    QCOMPARE(aperture.last().finestra, QStringLiteral("frmBrFatture"));
}

// Each refusal depends on what is being protected: a work area, the tables, the administrator's
// commands or the copies. The first three rows reach invoices by menu, toolbar and letter and must
// get the same text, so no route skips the check.
void TestFrmMain::dirittiRifiutati_data()
{
    QTest::addColumn<QString>("comando");  // "mnu..." menu item, "tb..." toolbar key, "key..." letter
    QTest::addColumn<QString>("rifiuto");
    const QString area = QStringLiteral("L'utente corrente non ha il permesso di eseguire l'operazione richiesta.\r\n\r\n"
                                        "Per eseguire l'operazione è necessario accedere al programma con un altro nome utente.");
    const QString tabelle = QStringLiteral("L'utente corrente non ha il permesso di accedere alle tabelle.\r\n\r\n"
                                           "Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia il permesso di accedere alle tabelle.");
    const QString amministratore = QStringLiteral("L'utente corrente non ha la qualifica di Amministratore.\r\n\r\n"
                                                  "Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia la qualifica da amministratore.");
    const QString copie = QStringLiteral("L'utente corrente non ha il permesso di eseguire le copie dei dati.\r\n\r\n"
                                         "Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia questo permesso.");
    QTest::newRow("fatture menu") << QStringLiteral("mnuFatture") << area;
    QTest::newRow("fatture toolbar") << QStringLiteral("tbFatture") << area;
    QTest::newRow("fatture lettera") << QStringLiteral("keyf") << area;
    QTest::newRow("centri di costo") << QStringLiteral("mnuCDC") << tabelle;
    QTest::newRow("vettori") << QStringLiteral("mnuVettori") << tabelle;
    QTest::newRow("ripristino") << QStringLiteral("mnuRipristinoCopie") << amministratore;
    QTest::newRow("manutenzione") << QStringLiteral("mnuManutenzione") << amministratore;
    // The firm data and the options decide for every user: administrators only.
    QTest::newRow("dati azienda") << QStringLiteral("mnuDatiAzienda") << amministratore;
    QTest::newRow("personalizzazione") << QStringLiteral("mnuPersonalizzazione") << amministratore;
    QTest::newRow("conversione in euro") << QStringLiteral("mnuOpzEuro") << amministratore;
    QTest::newRow("copie") << QStringLiteral("mnuEsecuzioneCopie") << copie;
}

void TestFrmMain::dirittiRifiutati()
{
    QFETCH(QString, comando);
    QFETCH(QString, rifiuto);
    // Rights are looked at only while access control is on. The user gets no administrator, tables
    // or copies permission here, so those rows are refused without further setup.
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Utente = QStringLiteral("MARIO");
    // Only this module is barred. The invoices rows are refused because of it, while mnuClienti
    // still opens at the end of the test.
    UtenteCorrente.Permessi.Moduli[8].NonAccede = true;
    // With the years set, invoices cannot be refused for a missing year, so the message must come
    // from the rights.
    DatiSessione.AnnoContabile = DatiSessione.AnnoIVA = 2026;
    frmMain w;
    // The prefix selects the route and the rest is the target: "tbFatture" clicks the button
    // "Fatture", and "keyf" types "f" into the main window.
    if (comando.startsWith(QLatin1String("mnu")))
        w.EseguiComando(comando);
    else if (comando.startsWith(QLatin1String("tb")))
        QTest::mouseClick(w.Pulsante(comando.mid(2)), Qt::LeftButton);
    else
        QTest::keyClicks(&w, comando.mid(3));
    QVERIFY(aperture.isEmpty());
    QCOMPARE(amb->messaggi.Ultimo(), rifiuto);
    QCOMPARE(amb->messaggi.mostrati.last().tipo, Messaggi::Tipo::Notifica);
    // An area the user may enter opens.
    w.EseguiComando(QStringLiteral("mnuClienti"));
    // Nothing had been recorded before, so the one entry is the customers window, opened by the
    // same user just after a refusal.
    QCOMPARE(aperture.size(), 1);
}

// Letters work in either case: "O" is tried as a capital here, and "e" here is "E" in
// letteraDiVoceNascosta. The letter f is missing because invoices need the years; the "keyf" row
// of dirittiRifiutati covers it.
void TestFrmMain::lettere_data()
{
    QTest::addColumn<QString>("tasto");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("c") << QStringLiteral("c") << QStringLiteral("frmBrCliFor");
    QTest::newRow("O") << QStringLiteral("O") << QStringLiteral("frmBrCliFor");
    QTest::newRow("m") << QStringLiteral("m") << QStringLiteral("frmBrMagazz");
    QTest::newRow("r") << QStringLiteral("r") << QStringLiteral("frmBrPreventivi");
    QTest::newRow("e: ordini, non esci") << QStringLiteral("e") << QStringLiteral("frmBrOrdCli");
    QTest::newRow("d") << QStringLiteral("d") << QStringLiteral("frmBrBolle");
    QTest::newRow("n") << QStringLiteral("n") << QStringLiteral("frmBrOrdForn");
    QTest::newRow("a") << QStringLiteral("a") << QStringLiteral("frmBrFattAcc");
    QTest::newRow("t") << QStringLiteral("t") << QStringLiteral("frmContabilita");
    QTest::newRow("v") << QStringLiteral("v") << QStringLiteral("frmVenditaDettaglio");
    // An empty window name means that the key must open nothing.
    QTest::newRow("x: niente") << QStringLiteral("x") << QString();
}

void TestFrmMain::lettere()
{
    QFETCH(QString, tasto);
    QFETCH(QString, finestra);
    frmMain w;
    QTest::keyClicks(&w, tasto);
    if (finestra.isEmpty()) {
        QVERIFY(aperture.isEmpty());
    } else {
        QCOMPARE(aperture.size(), 1);
        QCOMPARE(aperture.first().finestra, finestra);
    }
}

// A letter follows its menu item: once the item is hidden the key must do nothing, although "e"
// opens frmBrOrdCli in lettere().
void TestFrmMain::letteraDiVoceNascosta()
{
    frmMain w;
    w.Voce(QStringLiteral("mnuOrdCli"))->setVisible(false);
    QTest::keyClicks(&w, QStringLiteral("E"));
    QVERIFY(aperture.isEmpty());
}

void TestFrmMain::finestraNonRegistrata()
{
    // Only the registration goes; the command itself stays valid. The user must get a message
    // naming the window, and the next init() puts the registration back.
    RegistroFinestre::Rimuovi(QStringLiteral("frmBrCliFor"));
    frmMain w;
    w.EseguiComando(QStringLiteral("mnuClienti"));
    QVERIFY(aperture.isEmpty());
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Errore interno: Finestra non registrata: frmBrCliFor"));
}

// The conversion item depends on the currency stored in the firm, which is known only after its
// database is opened. The first part uses a firm in L, where the item must survive the opening.
// The second uses the same firm in E, where it must disappear.
void TestFrmMain::conversioneEuroNascosta()
{
    {
        // The inner block closes this connection before the main window opens the same file.
        db::Connessione c(QDir::current().filePath(QStringLiteral("Brevix.mdb")));
        c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
    }
    {
        frmMain w;
        w.show();
        w.EseguiComando(QStringLiteral("mnuClienti"));
        QVERIFY(w.Voce(QStringLiteral("mnuOpzEuro"))->isVisible());
        // Closing the firm makes the next command open it again, so that it meets the currency
        // changed below.
        modDatabase::ChiudiDatabase();
    }
    {
        db::Connessione c(QDir::current().filePath(QStringLiteral("Brevix.mdb")));
        c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'E'"));
    }
    // A new window starts with the item visible, whatever the previous one had shown.
    frmMain w;
    w.show();
    QVERIFY(w.Voce(QStringLiteral("mnuOpzEuro"))->isVisible());
    w.EseguiComando(QStringLiteral("mnuImpostaStampante"));  // does not open the database
    QVERIFY(w.Voce(QStringLiteral("mnuOpzEuro"))->isVisible());
    // This command opens the database, and only now can the currency E hide the item.
    w.EseguiComando(QStringLiteral("mnuClienti"));
    QVERIFY(!w.Voce(QStringLiteral("mnuOpzEuro"))->isVisible());
    // The separator goes with the item, so the menu is not left with a stray line.
    QVERIFY(!w.Voce(QStringLiteral("mnuOpzSep2"))->isVisible());
}

void TestFrmMain::esciChiude()
{
    frmMain w;
    w.show();
    // A position away from the origin, so that saved zeros could not pass for the right values.
    w.move(150, 90);
    // Opens the database, which stays open after the work window has closed. Without this the
    // check after Esci would prove nothing.
    w.EseguiComando(QStringLiteral("mnuClienti"));
    QVERIFY(modDatabase::DatabaseDitta());
    QTest::mouseClick(w.Pulsante(QStringLiteral("Esci")), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!modDatabase::DatabaseDitta());
    // The place kept is the client area's.
    QCOMPARE(Registro::Leggi(QStringLiteral("frmMain"), QStringLiteral("Left")), QString::number(w.geometry().x() * 15));
    // Positions are stored as text, in pixels times 15: a client area starting at y = 90 is kept
    // as "1350". The window is closed but not destroyed, so its geometry can still be read here.
    QCOMPARE(Registro::Leggi(QStringLiteral("frmMain"), QStringLiteral("Top")), QString::number(w.geometry().y() * 15));
}

// Esci must stay at the right end of the toolbar even after another button has been hidden and the
// row has become shorter.
void TestFrmMain::esciAllaDestra()
{
    frmMain w;
    w.show();
    QToolBar* barra = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QVERIFY(barra);
    for (QAction* a : barra->actions())
        if (a->objectName() == QLatin1String("tbDdt"))
            a->setVisible(false);
    // Hiding the action does not by itself prove the realignment, so it is requested here. The
    // events are then processed to let the layout settle before any position is read.
    w.SistemaToolbar();
    QApplication::processEvents();
    QVERIFY(!w.Pulsante(QStringLiteral("Ddt"))->isVisible());
    QToolButton* esci = w.Pulsante(QStringLiteral("Esci"));
    // The button's right edge in toolbar coordinates. A button 50 wide that starts at 740 ends at
    // 790; in a bar 800 wide that leaves 10, within the 30 pixels allowed for margins.
    const int destra = esci->mapTo(barra, QPoint(esci->width(), 0)).x();
    QVERIFY2(barra->width() - destra < 30, qPrintable(QStringLiteral("Esci ends at %1 of %2").arg(destra).arg(barra->width())));
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmMain.moc"
