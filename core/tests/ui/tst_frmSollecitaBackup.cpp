// The backup reminder at start-up and the about box.
#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "Fixture.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/frmAbout.h"
#include "core/frmMain.h"
#include "core/frmSollecitaBackup.h"
#include "core/modOpzioni.h"
#include "core/modSistema.h"
#include "core/modUtenti.h"
#include "core/ui/RegistroFinestre.h"
#include "GestoreFinestre.h"

namespace {

struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Copie"));
        modOpzioni::LeggiOpzioni(Contesto::Corrente());
        UtenteCorrente = UtenteProgramma();
    }
};

// Sets the date of the last backup and saves it, because the tests read the options again later
// and a date held only in memory could be lost. UltimoBackup(30) stores today minus 30 days. A
// Ditta must already exist, since the save goes to the current firm.
void UltimoBackup(int giorniFa)
{
    OpzioniProgramma.DataUltimoBackup = QDate::currentDate().addDays(-giorniFa);
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
}

}  // namespace

// Each test builds its own Ditta, then sets up a GestoreFinestre whose lambda plays the user once
// the window opens. That object must exist before the call that opens the window, or nobody would
// press its buttons.
class TestFrmSollecitaBackup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // A window may leave its result on the parameter stack, so a test that causes a push has to
    // pop it, or this check fails.
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }
    void sollecitoPerGiorni_data();
    void sollecitoPerGiorni();
    void nonPresentarePiu();
    void eseguiCopieApreIlComando();
    void eseguiCopieSenzaDiritto();
    void informazioni();
};

// One age on either side of the limit: 20 days must open the reminder, 10 must not. The exact
// limit is not pinned down here.
void TestFrmSollecitaBackup::sollecitoPerGiorni_data()
{
    QTest::addColumn<int>("giorniFa");
    QTest::addColumn<bool>("mostrato");
    QTest::newRow("20 giorni") << 20 << true;
    QTest::newRow("10 giorni") << 10 << false;
}

void TestFrmSollecitaBackup::sollecitoPerGiorni()
{
    QFETCH(int, giorniFa);
    QFETCH(bool, mostrato);
    Ditta d;
    UltimoBackup(giorniFa);
    QString data;
    // The lambda runs while ControllaSollecitoCopie is still executing, so the label text has to
    // be copied out before the window closes.
    GestoreFinestre<frmSollecitaBackup> f([&](frmSollecitaBackup& w, const bool&) {
        QCOMPARE(w.windowTitle(), QStringLiteral("Brevix"));
        data = w.lblData->text();
        Premi(&w, "cmdChiudi");
    });
    frmSollecitaBackup::ControllaSollecitoCopie(nullptr);
    QCOMPARE(f.aperte, mostrato ? 1 : 0);
    // Read back from storage, so that the checks below see what was saved and not just what was
    // left in memory.
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    if (mostrato) {
        QCOMPARE(data, QStringLiteral("Le copie di sicurezza dei dati sono state eseguite per l'ultima volta in data ")
                           + QDate::currentDate().addDays(-giorniFa).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("."));
        QCOMPARE(OpzioniProgramma.DataUltimoSollecitoBackup, QDate::currentDate());
        // A second start on the same day shows nothing.
        frmSollecitaBackup::ControllaSollecitoCopie(nullptr);
        QCOMPARE(f.aperte, 1);
    } else {
        QVERIFY(OpzioniProgramma.DataUltimoSollecitoBackup.isNull());
    }
}

void TestFrmSollecitaBackup::nonPresentarePiu()
{
    Ditta d;
    UltimoBackup(30);
    GestoreFinestre<frmSollecitaBackup> f([](frmSollecitaBackup& w, const bool&) {
        w.chkNonPresentare->click();
        Premi(&w, "cmdChiudi");
    });
    frmSollecitaBackup::ControllaSollecitoCopie(nullptr);
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QVERIFY(!OpzioniProgramma.SollecitareEsecuzioneCopie);
    // Without this reset the same-day rule alone could keep the window away, and the test would
    // prove nothing about the check box.
    OpzioniProgramma.DataUltimoSollecitoBackup = QDate();  // even on another day
    frmSollecitaBackup::ControllaSollecitoCopie(nullptr);
    QCOMPARE(f.aperte, 1);
}

void TestFrmSollecitaBackup::eseguiCopieApreIlComando()
{
    Ditta d;
    UltimoBackup(30);
    QStringList aperte;
    // The comma operator records the name first and then returns Accepted. The reminder itself is
    // taken by the GestoreFinestre below, so only the window opened by the command reaches this
    // list.
    const auto prima = Modale::ImpostaGestore([&](QDialog* w) { return aperte << w->objectName(), int(QDialog::Accepted); });
    RegistroFinestre::Registra(QStringLiteral("frmCopie"), [](QWidget*) -> QDialog* {
        auto* d = new QDialog;
        d->setObjectName(QStringLiteral("frmCopie"));
        return d;
    });
    {
        GestoreFinestre<frmSollecitaBackup> f([](frmSollecitaBackup& w, const bool&) { Premi(&w, "cmdEseguiCopie"); });
        frmMain principale;
        frmSollecitaBackup::ControllaSollecitoCopie(&principale);
        QCOMPARE(f.aperte, 1);
        QCOMPARE(aperte, QStringList{QStringLiteral("frmCopie")});
        QCOMPARE(StackParametri::Pop().toString(), QStringLiteral("C"));  // what the backup command pushes
    }
    RegistroFinestre::Rimuovi(QStringLiteral("frmCopie"));
    Modale::ImpostaGestore(prima);
}

void TestFrmSollecitaBackup::eseguiCopieSenzaDiritto()
{
    Ditta d;
    // The missing right counts only while access control is on. The option is global, so it is
    // turned off again at the end.
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Copie = false;
    // chiusa is a reference, so reading it after the click tells whether that click closed the
    // window.
    GestoreFinestre<frmSollecitaBackup> f([&](frmSollecitaBackup& w, const bool& chiusa) {
        Premi(&w, "cmdEseguiCopie");
        QVERIFY(!chiusa);
    });
    frmSollecitaBackup w;
    Modale::Mostra(&w);
    QVERIFY(f.rimastaAperta);
    QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("L'utente corrente non ha il permesso di eseguire le copie dei dati.")));
    // The refused command leaves false on the stack; popping it also satisfies cleanup().
    QCOMPARE(StackParametri::Pop().toBool(), false);
    OpzioniProgramma.ControlloAccessi = false;
}

void TestFrmSollecitaBackup::informazioni()
{
    Ditta d;
    frmAbout w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Informazioni su Brevix contabilità"));
    // The version is that of the running test program. If it has none, the title must say "(non
    // definita)".
    const QString versione = modSistema::VersioneFile(QCoreApplication::applicationFilePath());
    QCOMPARE(frmAbout::TitoloVersione(),
             QStringLiteral("Brevix contabilità Versione ") + (versione.isEmpty() ? QStringLiteral("(non definita)") : versione));
    QVERIFY(!w.txtPercorso->text().isEmpty());
    QVERIFY(w.txtPercorso->isReadOnly());
    QStringList aperte;
    const auto prima = Modale::ImpostaGestore([&](QDialog* f) { return aperte << f->objectName(), int(QDialog::Accepted); });
    w.cmdInfoSistema->click();
    Modale::ImpostaGestore(prima);
    QCOMPARE(aperte, QStringList{QStringLiteral("frmVersioniDLL")});
}

QTEST_MAIN(TestFrmSollecitaBackup)
#include "tst_frmSollecitaBackup.moc"
