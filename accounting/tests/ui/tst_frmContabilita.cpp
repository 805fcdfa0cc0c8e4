// The accounting menu window: checks, pushes and the windows its commands open.
#include <QtTest>
#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include "FinestreModali.h"
#include "Fixture.h"
#include "accounting/frmContabilita.h"
#include "core/DatiSessione.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/ui/Modale.h"

namespace {

// The refusal says where years are made and chosen.
const QString NessunEsercizio = QStringLiteral(
    "Impossibile proseguire: non è stato selezionato un esercizio\r\n\r\nGli esercizi si creano nella finestra \"Contabilità\", "
    "menu \"Tabelle/Esercizi contabili\" e \"Tabelle/Esercizi I.V.A.\"; quello su cui lavorare si sceglie con "
    "\"Registrazioni/Cambio data/esercizio\".");
// The row "finestra non registrata" expects this text: mnuStampeIntest asks for frmStampaBollati,
// and initTestCase takes that name out of the register.
const QString NonRegistrata = QStringLiteral("Errore interno: Finestra non registrata: frmStampaBollati");

// Stands in for the windows the commands open: each records its name and what was pushed.
struct Aperture {
    // One entry for each window run, in order. It grows together with parametri, so the same index
    // in both lists is the same opening.
    QStringList finestre;
    QStringList parametri;  // the value pushed, "-" for none
    // Read while the window is being run, before the command goes on, and overwritten at the next
    // opening. It stays false when nothing opens, so it means something only next to a recorded
    // window.
    bool databaseAperto = false;
    // The handler found in place, put back by the destructor; the one installed here captures this
    // object and must not outlive it.
    Modale::Gestore prima;
    Aperture()
    {
        // Runs in place of the dialog's own loop, so a command returns at once and the test does
        // not wait for a user.
        prima = Modale::ImpostaGestore([this](QDialog* d) {
            finestre << d->objectName();
            // Takes one value at most, as the opened window would. A second value pushed by
            // mistake stays on the stack and fails the count at the end of comandi().
            parametri << (StackParametri::Numero() > 0 ? StackParametri::Pop().toString() : QStringLiteral("-"));
            databaseAperto = modDatabase::DatabaseDitta() != nullptr;
            if (d->objectName() == QLatin1String("frmSceltaEsercizio"))
                modDatabase::ChiudiDatabase();  // as the year window may leave it
            return int(QDialog::Accepted);
        });
    }
    ~Aperture() { Modale::ImpostaGestore(prima); }
};

// Registers a bare dialog under the given name. The object name is what Aperture records, so it
// has to be the registered one; the name is captured by value because the factory runs long after
// the caller's string is gone.
void RegistraFinta(const QString& nome)
{
    RegistroFinestre::Registra(nome, [nome](QWidget* g) {
        auto* d = new QDialog(g);
        d->setObjectName(nome);
        return d;
    });
}

// The firm every test works in. It is declared before Aperture and the window, so it is destroyed
// after them: the window goes first, then the old handler comes back, then the firm.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Contabile"));
        // The options each test sets stand for those read from the firm.
        Contesto::Corrente().OpzioniDellaDitta = true;
        // Both years count as chosen unless a test sets them to 0, which stands for "none".
        DatiSessione.AnnoContabile = 2024;
        DatiSessione.AnnoIVA = 2024;
        // The parameter stack is shared by the whole program, and a failed check leaves a test
        // early. Values left there would be read as the next window's parameter.
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
};

}  // namespace

class TestFrmContabilita : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IgnoraAvvisiOffscreen();
        for (const char* n : {"frmBrPrimanota", "frmBrLibroGiornale", "frmPagamentiIncassi", "frmChiudiContoEconomico",
                              "frmBrCodIVA", "frmBrModelliPrimanota", "frmBrPianoConti", "frmBrEsercizi", "frmSceltaEsercizio",
                              "frmStampaSchedeConti", "frmCalcolaProvvigioniAgenti", "frmStampaLibroGiornale"})
            RegistraFinta(QLatin1String(n));
        // This name has to be absent for the "finestra non registrata" row, whether or not
        // something linked into the test had registered it.
        RegistroFinestre::Rimuovi(QStringLiteral("frmStampaBollati"));
    }
    // Qt Test calls init before each test function and each row of its data, so one unexpected
    // warning fails the row that caused it.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void registrata();
    void comandi_data();
    void comandi();
    void dirittoPrimaDellEsercizio();
    void altC();
    void cambioEsercizio();
};

// The window is known to the register under its own name. The compared menu texts include the "&",
// so the underlined letters (n in "Piano", d in "data") are checked too.
void TestFrmContabilita::registrata()
{
    Ditta d;
    Aperture a;
    QVERIFY(RegistroFinestre::Esiste(QStringLiteral("frmContabilita")));
    frmContabilita f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Contabilità"));
    QCOMPARE(f.Voce(QStringLiteral("mnuTabellePianoConti"))->text(), QStringLiteral("Pia&no dei conti"));
    QCOMPARE(f.Voce(QStringLiteral("mnuRegCambioEsercizio"))->text(), QStringLiteral("Cambio &data/esercizio"));
}

// A row either opens a window or shows a message, not both: the refused rows leave finestra empty
// and give the text in messaggio.
void TestFrmContabilita::comandi_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<int>("anni");  // 0 none chosen, 1 accounting year only, 2 both
    QTest::addColumn<QString>("finestra");  // empty: nothing opens
    QTest::addColumn<QString>("parametro");
    QTest::addColumn<QString>("messaggio");
    // Whether the firm's database is open when the window runs: true for the registration and
    // table windows in these rows, false for the prints. In the refused rows it is not compared.
    QTest::addColumn<bool>("database");
    QTest::newRow("con iva") << "mnuRegIVA" << 2 << "frmBrPrimanota" << "-" << "" << true;
    // The same single year is enough for mnuRegNoIVA in the next row, while mnuRegIVA also wants
    // the VAT year.
    QTest::newRow("con iva, solo contabile") << "mnuRegIVA" << 1 << "" << "" << NessunEsercizio << false;
    QTest::newRow("senza iva") << "mnuRegNoIVA" << 1 << "frmBrLibroGiornale" << "-" << "" << true;
    QTest::newRow("senza iva, nessun anno") << "mnuRegNoIVA" << 0 << "" << "" << NessunEsercizio << false;
    QTest::newRow("pagamenti, nessun anno") << "mnuRegPagInc" << 0 << "" << "" << NessunEsercizio << false;
    QTest::newRow("chiusura economico, nessun anno") << "mnuRegChiudiEconomico" << 0 << "" << "" << NessunEsercizio << false;
    QTest::newRow("chiusura economico") << "mnuRegChiudiEconomico" << 1 << "frmChiudiContoEconomico" << "-" << "" << true;
    // The table windows open with no year chosen. They have to, since the refusal sends the user
    // to two of them to create the years.
    QTest::newRow("piano dei conti") << "mnuTabellePianoConti" << 0 << "frmBrPianoConti" << "-" << "" << true;
    QTest::newRow("codici iva") << "mnuTabelleIVA" << 0 << "frmBrCodIVA" << "-" << "" << true;
    // Two commands share one window and the pushed letter tells them apart: "I" or "N" here, "C"
    // or "I" for frmBrEsercizi below.
    QTest::newRow("modelli con iva") << "mnuTabelleModelliIVA" << 0 << "frmBrModelliPrimanota" << "I" << "" << true;
    QTest::newRow("modelli senza iva") << "mnuTabelleModelliNoIVA" << 0 << "frmBrModelliPrimanota" << "N" << "" << true;
    QTest::newRow("esercizi contabili") << "mnuTabEsercCont" << 0 << "frmBrEsercizi" << "C" << "" << true;
    QTest::newRow("esercizi iva") << "mnuTabEsercIVA" << 0 << "frmBrEsercizi" << "I" << "" << true;
    QTest::newRow("libro giornale") << "mnuStampeGiornale" << 1 << "frmStampaLibroGiornale" << "-" << "" << false;
    QTest::newRow("libro giornale, nessun anno") << "mnuStampeGiornale" << 0 << "" << "" << NessunEsercizio << false;
    // An empty parameter is not "-": something was pushed and reads as empty text, whereas "-"
    // means the stack was empty.
    QTest::newRow("schede conti") << "mnuStampeSchedeConti" << 0 << "frmStampaSchedeConti" << "" << "" << false;
    QTest::newRow("provvigioni") << "mnuStaProvvigioni" << 0 << "frmCalcolaProvvigioniAgenti" << "I" << "" << false;
    QTest::newRow("finestra non registrata") << "mnuStampeIntest" << 0 << "" << "" << NonRegistrata << false;
}

void TestFrmContabilita::comandi()
{
    QFETCH(QString, voce);
    QFETCH(int, anni);
    QFETCH(QString, finestra);
    QFETCH(QString, parametro);
    QFETCH(QString, messaggio);
    QFETCH(bool, database);
    Ditta d;
    // The years are set before the window is built. With anni = 1 the accounting year is 2024 and
    // the VAT year 0; with anni = 2 both are 2024.
    DatiSessione.AnnoContabile = anni >= 1 ? 2024 : 0;
    DatiSessione.AnnoIVA = anni >= 2 ? 2024 : 0;
    Aperture a;
    frmContabilita f;
    f.Voce(voce)->trigger();
    // Whole lists are compared, so a second window or an extra message fails the row as much as a
    // wrong one.
    QCOMPARE(a.finestre, finestra.isEmpty() ? QStringList() : QStringList{finestra});
    QCOMPARE(a.parametri, finestra.isEmpty() ? QStringList() : QStringList{parametro});
    QCOMPARE(d.amb.messaggi.Testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (!finestra.isEmpty())
        QCOMPARE(a.databaseAperto, database);
    // A refused command must push nothing, and an accepted one no more than the single value its
    // window takes.
    QCOMPARE(StackParametri::Numero(), 0);
    // A wait cursor set while the command works must be gone afterwards, on the refused paths too.
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
}

// Two reasons to refuse hold at once, no right and no year, and only the first may speak. With the
// right given back, the same command falls through to the year check.
void TestFrmContabilita::dirittoPrimaDellEsercizio()
{
    Ditta d;
    DatiSessione.AnnoContabile = 0;
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Utente = QStringLiteral("MARIO");
    UtenteCorrente.Permessi.Moduli[13].Modifica = false;
    Aperture a;
    frmContabilita f;
    f.Voce(QStringLiteral("mnuRegPagInc"))->trigger();
    QVERIFY(a.finestre.isEmpty());
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);  // the rights message, not the year's
    QVERIFY(d.amb.messaggi.Ultimo() != NessunEsercizio);
    // Changed while the window is open: the second trigger must see it, so rights have to be read
    // at each command and not once when the window is built.
    UtenteCorrente.Permessi.Moduli[13].Modifica = true;
    // Cleared so that the list compared below holds the second refusal alone.
    d.amb.messaggi.Pulisci();
    f.Voce(QStringLiteral("mnuRegPagInc"))->trigger();
    QCOMPARE(d.amb.messaggi.Testi(), QStringList{NessunEsercizio});
}

void TestFrmContabilita::altC()
{
    Ditta d;
    Aperture a;
    frmContabilita f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The focus sits on the button whose caption also begins with C, where Alt+C could be taken as
    // its own shortcut and close the window.
    f.cmdChiudi->setFocus();
    QTest::keyClick(f.cmdChiudi, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(f.cmdChiudi, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(f.cmdChiudi, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(f.cmdChiudi, Qt::Key_C, Qt::ControlModifier);  // not a command
    // Alt+C, Alt+S and Alt+P in that order; Ctrl+C must add nothing.
    QCOMPARE(a.finestre, (QStringList{"frmBrPrimanota", "frmBrLibroGiornale", "frmPagamentiIncassi"}));
    QVERIFY(f.isVisible());  // "Chiudi" never saw the keys
    // The last window recorded was frmPagamentiIncassi, so finding frmBrLibroGiornale at the end
    // proves a new opening by the button.
    f.cmdRegNoIVA->click();
    QCOMPARE(a.finestre.last(), QStringLiteral("frmBrLibroGiornale"));
    f.cmdChiudi->click();
    QVERIFY(!f.isVisible());
}

void TestFrmContabilita::cambioEsercizio()
{
    Ditta d;
    Aperture a;
    modDatabase::ApriDatabase();
    frmContabilita f;
    f.Voce(QStringLiteral("mnuRegCambioEsercizio"))->trigger();
    QCOMPARE(a.finestre, QStringList{QStringLiteral("frmSceltaEsercizio")});
    QVERIFY(modDatabase::DatabaseDitta());  // opened again after the year window closed it
}

QTEST_MAIN(TestFrmContabilita)
#include "tst_frmContabilita.moc"
