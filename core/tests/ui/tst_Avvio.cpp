// The start-up sequence: refusals, profile, firm choice, options, login and fiscal year.
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <tuple>

#include "ComeAltroUtente.h"
#include "Fixture.h"
#include "GuastiArchivio.h"
#include "core/ControlloAccessiRicordato.h"
#include "core/DatiSessione.h"
#include "core/frmChiediUtente.h"
#include "core/frmCopie.h"
#include "core/frmManutenzione.h"
#include "core/frmMain.h"
#include "core/frmSceltaAzienda.h"
#include "core/modCopie.h"
#include "core/modErroriCondivisione.h"
#include "core/modEsercizi.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/Applicazione.h"
#include "core/ui/Avvio.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/CopiaDatabase.h"
#include "platform/Database.h"
#include "platform/IstanzaUnica.h"
#include "platform/Messaggi.h"
#include "platform/Registro.h"
#include "platform/ui/Modale.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// What kept the firm from opening at start-up; or, the firm open at start-up, closed and put
// again at its path by someone else while the program runs (its access control turned on, or
// its users others than those of the administrator logged in); another user who still holds the
// firm when the restore's OK is pressed, and lets it go while its question is on screen; or
// turns its access control on meanwhile.
enum class Ostacolo {
    PaginaDanneggiata,
    UsoEsclusivo,
    AttesaAnnullata,
    Sostituita,
    SostituitaAltriUtenti,
    UsoEsclusivoFinoAllaConferma,
    AttivatoAllaConferma
};

QStringList mostrate;  // modal windows shown, in order
QString aziendaDaScegliere;  // empty: the chooser is left with Annulla, or with Esc
bool escSceltaAzienda = false;
bool sceltaAnnullata = false;  // the chooser took its Annulla
bool bloccoAllaModale = false;  // the single-instance lock was there when a modal window came
int esitoLogin = QDialog::Accepted;
bool annullaLogin = false;  // the real login window is cancelled
QString utenteLogin;  // chosen at the real login window, with passwordLogin; empty: the master password
QString passwordLogin;
const GestoreTest* messaggiDelTest = nullptr;
std::function<void()> allaSceltaAzienda;
bool soloRiparazione = false;  // ticked in the maintenance window  // runs as the firm is chosen (the main window is there)
QStringList testiAlLogin;  // the messages shown before the real login window came
QList<QStringList> elenchiAlLogin;  // the users each real login window listed
QList<bool> noteAlLogin;  // whether it said that only the master password gets in

class FinestraFinta : public QDialog {
public:
    explicit FinestraFinta(const QString& nome) { setObjectName(nome); }
};

int GestoreModale(QDialog* d)
{
    mostrate << d->objectName();
    bloccoAllaModale = bloccoAllaModale || QFileInfo::exists(IstanzaUnica::NomeFileBlocco(QStringLiteral("BrevixC")));
    if (auto* scelta = qobject_cast<frmSceltaAzienda*>(d)) {
        if (aziendaDaScegliere.isEmpty()) {
            if (escSceltaAzienda)
                QTest::keyClick(scelta, Qt::Key_Escape);
            else
                scelta->cmdAnnulla_Click();
            sceltaAnnullata = scelta->Annullata();
            return scelta->result();
        }
        auto* lista = scelta->findChild<QListWidget*>(QStringLiteral("lbAziende"));
        lista->setCurrentItem(lista->findItems(aziendaDaScegliere, Qt::MatchExactly).value(0));
        scelta->cmdOK_Click();
        if (allaSceltaAzienda)
            allaSceltaAzienda();
        return scelta->result();
    }
    // The real login window (where a test puts it back): the master password, as the
    // administrator of a firm whose users cannot be read types it.
    if (auto* login = qobject_cast<frmChiediUtente*>(d)) {
        if (messaggiDelTest)
            testiAlLogin = messaggiDelTest->Testi();
        QStringList elenco;
        for (int i = 0; i < login->lbUtenti->count(); ++i)
            elenco << login->lbUtenti->item(i)->text();
        elenchiAlLogin << elenco;
        auto* nota = login->findChild<QLabel*>(QStringLiteral("lblSoloPasswordPrincipale"));
        noteAlLogin << (nota && !nota->isHidden());
        if (annullaLogin) {
            login->cmdAnnulla->click();
            return login->result();
        }
        if (utenteLogin.isEmpty()) {
            login->txtPassword->setText(QStringLiteral("QIL%DONU"));
        } else {
            login->lbUtenti->setCurrentItem(login->lbUtenti->findItems(utenteLogin, Qt::MatchExactly).value(0));
            login->txtPassword->setText(passwordLogin);
        }
        login->cmdOK_Click();
        return login->result();
    }
    if (d->objectName() == QLatin1String("frmChiediUtente"))
        return esitoLogin;
    if (auto* copie = qobject_cast<frmCopie*>(d)) {
        copie->cmdOk->click();
        return copie->result();
    }
    if (auto* manutenzione = qobject_cast<frmManutenzione*>(d)) {
        manutenzione->chkSoloRiparazione->setChecked(soloRiparazione);
        manutenzione->cmdOk->click();
        return manutenzione->result();
    }
    if (d->objectName() == QLatin1String("frmSollecitaBackup")) {
        d->reject();
        return QDialog::Rejected;
    }
    return QDialog::Accepted;
}

}  // namespace

Q_DECLARE_METATYPE(Ostacolo)

class TestAvvio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void profilo_data();
    void profilo();
    void controllaProfilo_data();
    void controllaProfilo();
    void secondaCopia();
    void profiloNonValidoRifiutato();
    void profiloLungo_data();
    void profiloLungo();
    void annullaSceltaAzienda();
    void uscitaSenzaBlocco_data();
    void uscitaSenzaBlocco();
    void avvioCompleto();
    void profiloSeparaLeImpostazioni();
    void sollecitoCopie();
    void controlloAccessi_data();
    void controlloAccessi();
    void archivioDanneggiatoPrimaDelLogin();
    void dittaVecchiaApertaAltrove();
    void ripristinoDallAvvio_data();
    void ripristinoDallAvvio();
    void controlloAccessiDellaDittaAperta_data();
    void controlloAccessiDellaDittaAperta();
    void aperturaDopoLAvvio_data();
    void aperturaDopoLAvvio();
    void bloccoTraLeDueLetture_data();
    void manutenzioneDellaDittaNonAperta_data();
    void manutenzioneDellaDittaNonAperta();
    void bloccoTraLeDueLetture();
    void eserciziDopoCopieOManutenzione_data();
    void eserciziDopoCopieOManutenzione();
    void traduzioniQt();
    void dateDelDialogoFile();
    void manuali_data();
    void manuali();

private:
    QTemporaryDir m_temp;
    std::unique_ptr<AmbienteTest> amb;
    frmMain* m_principale = nullptr;
};

void TestAvvio::initTestCase()
{
    // The single-instance lock lives in the temporary folder: keep it apart from a real copy.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    for (const char* nome : {"frmSceltaEsercizio", "frmChiediUtente"})
        RegistroFinestre::Registra(QLatin1String(nome), [nome](QWidget*) -> QDialog* { return new FinestraFinta(QLatin1String(nome)); });
}

void TestAvvio::init()
{
    amb = std::make_unique<AmbienteTest>();
    Modale::ImpostaGestore(GestoreModale);
    mostrate.clear();
    aziendaDaScegliere = QStringLiteral("Alfa");
    escSceltaAzienda = false;
    sceltaAnnullata = false;
    bloccoAllaModale = false;
    esitoLogin = QDialog::Accepted;
    annullaLogin = false;
    utenteLogin.clear();
    passwordLogin.clear();
    amb->CreaDitta(QStringLiteral("Alfa"));
    messaggiDelTest = &amb->messaggi;
    testiAlLogin.clear();
    elenchiAlLogin.clear();
    noteAlLogin.clear();
}

void TestAvvio::cleanup()
{
    delete m_principale;
    m_principale = nullptr;
    IstanzaUnica::Rilascia();
    Modale::ImpostaGestore({});
    messaggiDelTest = nullptr;
    allaSceltaAzienda = nullptr;
    soloRiparazione = false;
    amb.reset();
}

void TestAvvio::profilo_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("profilo");
    QTest::newRow("nessuno") << QStringList{QStringLiteral("BrevixC")} << QString();
    QTest::newRow("spazi") << QStringList{QStringLiteral("BrevixC"), QStringLiteral("   ")} << QString();
    QTest::newRow("Prova") << QStringList{QStringLiteral("BrevixC"), QStringLiteral("Prova")} << QStringLiteral("Prova");
    QTest::newRow("non tagliato") << QStringList{QStringLiteral("BrevixC"), QStringLiteral(" Prova ")} << QStringLiteral(" Prova ");
    QTest::newRow("più parole") << QStringList{QStringLiteral("BrevixC"), QStringLiteral("Sede"), QStringLiteral("Due")}
                                << QStringLiteral("Sede Due");
}

void TestAvvio::profilo()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, profilo);
    QCOMPARE(Avvio::ProfiloDaRigaDiComando(argomenti), profilo);
}

void TestAvvio::controllaProfilo_data()
{
    QTest::addColumn<QString>("profilo");
    QTest::addColumn<bool>("valido");
    QTest::newRow("Prova") << QStringLiteral("Prova") << true;
    QTest::newRow("con spazi") << QStringLiteral("Sede Due") << true;
    QTest::newRow("punto interno") << QStringLiteral("v1.2") << true;
    QTest::newRow("barra") << QStringLiteral("a/b") << false;
    QTest::newRow("rovescia") << QStringLiteral("a\\b") << false;
    QTest::newRow("risalita") << QStringLiteral("..") << false;
    QTest::newRow("risalita interna") << QStringLiteral("a..b") << false;
    QTest::newRow("punto iniziale") << QStringLiteral(".nascosto") << false;
    QTest::newRow("controllo") << QStringLiteral("a\tb") << false;
}

void TestAvvio::controllaProfilo()
{
    QFETCH(QString, profilo);
    QFETCH(bool, valido);
    QCOMPARE(Avvio::ControllaProfilo(profilo).isEmpty(), valido);
}

void TestAvvio::secondaCopia()
{
    QLockFile altraCopia(IstanzaUnica::NomeFileBlocco(QStringLiteral("BrevixC")));
    QVERIFY(altraCopia.tryLock(0));
    QVERIFY_TERMINA(Avvio::Avvia({QStringLiteral("BrevixC")}));
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Questa applicazione è già in esecuzione"));
    QVERIFY(mostrate.isEmpty());  // refused before any window
    QVERIFY(altraCopia.isLocked());
}

void TestAvvio::profiloNonValidoRifiutato()
{
    QVERIFY_TERMINA(Avvio::Avvia({QStringLiteral("BrevixC"), QStringLiteral("../altro")}));
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("../altro")));
    QVERIFY(mostrate.isEmpty());
}

void TestAvvio::profiloLungo_data()
{
    QTest::addColumn<int>("lunghezza");
    for (int n : {200, 240, 244, 245, 246, 247, 250, 300})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

// A profile is refused exactly when its settings could not be saved.
void TestAvvio::profiloLungo()
{
    QFETCH(int, lunghezza);
    const QString profilo(lunghezza, QLatin1Char('p'));
    bool salvabile = false;
    {
        Registro::ImpostaApplicazione(profilo);
        Registro::Scrivi(QStringLiteral("Prova"), QStringLiteral("Chiave"), QStringLiteral("valore"));
        QSettings letto(QSettings::IniFormat, QSettings::UserScope, profilo);
        salvabile = QFileInfo::exists(letto.fileName())
                    && QSettings(letto.fileName(), QSettings::IniFormat).value(QStringLiteral("Prova/Chiave")).toString()
                           == QLatin1String("valore");
        QFile::remove(letto.fileName());
        Registro::ImpostaApplicazione(QString());
    }
    // Short names save, names beyond a file name's 255 bytes cannot; between, whatever the
    // file system allows decides, and start-up must agree with it.
    if (lunghezza <= 200)
        QVERIFY(salvabile);
    if (lunghezza >= 252)
        QVERIFY(!salvabile);
    if (salvabile) {
        m_principale = Avvio::Avvia({QStringLiteral("BrevixC"), profilo});
        QVERIFY(m_principale);
        QVERIFY(amb->messaggi.mostrati.isEmpty());
    } else {
        QVERIFY_TERMINA(Avvio::Avvia({QStringLiteral("BrevixC"), profilo}));
        QVERIFY(amb->messaggi.Ultimo().startsWith(
            QStringLiteral("Impossibile proseguire: con il nome del profilo indicato sulla riga di comando (") + profilo));
        QVERIFY(mostrate.isEmpty());
    }
}

void TestAvvio::annullaSceltaAzienda()
{
    aziendaDaScegliere.clear();
    QVERIFY_TERMINA(Avvio::Avvia({QStringLiteral("BrevixC")}));
    QCOMPARE(mostrate, QStringList{QStringLiteral("frmSceltaAzienda")});
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestAvvio::uscitaSenzaBlocco_data()
{
    QTest::addColumn<QString>("uscita");
    QTest::newRow("Esc alla scelta della ditta") << QStringLiteral("esc");
    QTest::newRow("Annulla alla scelta della ditta") << QStringLiteral("annulla");
    QTest::newRow("profilo non valido") << QStringLiteral("profilo");
    QTest::newRow("accesso annullato") << QStringLiteral("accesso");
}

// However start-up ends the program, the single-instance lock it took in the temporary folder
// goes with it.
void TestAvvio::uscitaSenzaBlocco()
{
    QFETCH(QString, uscita);
    const QString blocco = IstanzaUnica::NomeFileBlocco(QStringLiteral("BrevixC"));
    QVERIFY(blocco.startsWith(m_temp.path()));
    QStringList argomenti{QStringLiteral("BrevixC")};
    if (uscita == u"esc" || uscita == u"annulla") {
        aziendaDaScegliere.clear();
        escSceltaAzienda = uscita == u"esc";
    } else if (uscita == u"profilo") {
        argomenti << QStringLiteral("../altro");
    } else {
        db::Connessione c(amb->ProgrammaFile(QStringLiteral("AZ_Alfa/Brevix.mdb")));
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
        esitoLogin = QDialog::Rejected;
    }
    bool bloccoAlMessaggio = false;
    amb->messaggi.mostrando = [&](const GestoreTest::Voce&) { bloccoAlMessaggio = bloccoAlMessaggio || QFileInfo::exists(blocco); };
    QVERIFY_TERMINA(m_principale = Avvio::Avvia(argomenti));
    amb->messaggi.mostrando = nullptr;
    // Held while the program ran, gone once it ended.
    QVERIFY(bloccoAllaModale || bloccoAlMessaggio);
    QVERIFY(!QFileInfo::exists(blocco));
    QCOMPARE(QDir(m_temp.path()).entryList({QStringLiteral("BrevixC*")}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(mostrate.value(0), uscita == u"profilo" ? QString() : QStringLiteral("frmSceltaAzienda"));
    QCOMPARE(sceltaAnnullata, uscita == u"esc" || uscita == u"annulla");
    // The main window shown before the end is closed with the test.
    QList<frmMain*> rimaste;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmMain*>(w))
            rimaste << f;
    qDeleteAll(rimaste);
}

void TestAvvio::avvioCompleto()
{
    Registro::Scrivi(QStringLiteral("Bolle"), QStringLiteral("Mostra pulsante in toolbar"), QStringLiteral("0"));
    Registro::Scrivi(QStringLiteral("Fatturazione"), QStringLiteral("Mostra pulsante in toolbar"), QStringLiteral("-1"));
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    QVERIFY(m_principale);
    QCOMPARE(mostrate, (QStringList{QStringLiteral("frmSceltaAzienda"), QStringLiteral("frmSceltaEsercizio")}));
    QCOMPARE(m_principale->windowTitle(), QStringLiteral("Brevix Ordinaria - Alfa"));
    QCOMPARE(QDir::current().dirName(), QStringLiteral("AZ_Alfa"));
    QVERIFY(m_principale->isVisible());
    QVERIFY(!m_principale->Pulsante(QStringLiteral("Ddt"))->isVisible());
    QVERIFY(m_principale->Pulsante(QStringLiteral("Fatture"))->isVisible());
    QVERIFY(!m_principale->Voce(QStringLiteral("mnuCDC"))->isVisible());   // the firm keeps no cost centres
    QVERIFY(!m_principale->Voce(QStringLiteral("mnuDocGen"))->isVisible());
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // The firm stays as start-up opened it, checks done: the first command works on that opening.
    QVERIFY(modDatabase::DatabaseDitta());
    modDatabase::Db().Esegui(QStringLiteral("CREATE TEMP TABLE DellApertura (x)"));
    m_principale->EseguiComando(QStringLiteral("mnuDatiAzienda"));
    QCOMPARE(mostrate.last(), QStringLiteral("frmDatiDitta"));
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name = 'DellApertura'")).toInt(), 1);
}

void TestAvvio::profiloSeparaLeImpostazioni()
{
    Registro::ImpostaApplicazione(QStringLiteral("Prova"));
    Registro::Scrivi(QStringLiteral("Bolle"), QStringLiteral("Mostra pulsante in toolbar"), QStringLiteral("-1"));
    Registro::ImpostaApplicazione(QString());
    Registro::Scrivi(QStringLiteral("Bolle"), QStringLiteral("Mostra pulsante in toolbar"), QStringLiteral("0"));
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC"), QStringLiteral("Prova")});
    QCOMPARE(Registro::Applicazione(), QStringLiteral("Prova"));
    QVERIFY(m_principale->Pulsante(QStringLiteral("Ddt"))->isVisible());
}

void TestAvvio::sollecitoCopie()
{
    Registro::Scrivi(QStringLiteral("Backup"), QStringLiteral("Data ultimo backup"),
                     QDate::currentDate().addDays(-20).toString(QStringLiteral("dd/MM/yyyy")));
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    // After the login, before the fiscal year.
    QCOMPARE(mostrate, (QStringList{QStringLiteral("frmSceltaAzienda"), QStringLiteral("frmSollecitaBackup"),
                                    QStringLiteral("frmSceltaEsercizio")}));
    QCOMPARE(Registro::Leggi(QStringLiteral("Backup"), QStringLiteral("Data ultimo sollecito backup")),
             QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TestAvvio::controlloAccessi_data()
{
    QTest::addColumn<bool>("loginDisponibile");
    QTest::addColumn<int>("esito");
    QTest::addColumn<bool>("prosegue");
    QTest::newRow("login riuscito") << true << int(QDialog::Accepted) << true;
    QTest::newRow("login annullato") << true << int(QDialog::Rejected) << false;
    QTest::newRow("finestra di login mancante") << false << 0 << false;
}

void TestAvvio::controlloAccessi()
{
    QFETCH(bool, loginDisponibile);
    QFETCH(int, esito);
    QFETCH(bool, prosegue);
    {
        db::Connessione c(amb->ProgrammaFile(QStringLiteral("AZ_Alfa/Brevix.mdb")));
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
    }
    esitoLogin = esito;
    if (!loginDisponibile)
        RegistroFinestre::Rimuovi(QStringLiteral("frmChiediUtente"));
    if (prosegue) {
        m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
        QCOMPARE(mostrate, (QStringList{QStringLiteral("frmSceltaAzienda"), QStringLiteral("frmChiediUtente"),
                                        QStringLiteral("frmSceltaEsercizio")}));
    } else {
        QVERIFY_TERMINA(m_principale = Avvio::Avvia({QStringLiteral("BrevixC")}));
        QVERIFY(!mostrate.contains(QStringLiteral("frmSceltaEsercizio")));
    }
    if (!loginDisponibile)
        RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"),
                                   [](QWidget*) -> QDialog* { return new FinestraFinta(QStringLiteral("frmChiediUtente")); });
    // The window that was shown before the end is closed with the test.
    QList<frmMain*> rimaste;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmMain*>(w); f && f != m_principale)
            rimaste << f;
    qDeleteAll(rimaste);
}

// A firm file of an older version, started while another station has the firm open and reading:
// its new index cannot be committed. Start-up says the firm is open there and that Riprova works
// once it is closed; given up, the program goes on with the firm closed, and once the other
// station closes it the next command opens it with its index.
void TestAvvio::dittaVecchiaApertaAltrove()
{
    const QString file = QFileInfo(amb->ProgrammaFile(QStringLiteral("AZ_Alfa/Brevix.mdb"))).absoluteFilePath();
    const QString indice = QStringLiteral("PrimanotaDocumenti_DataRegistrazione");
    db::Connessione altra(file);
    altra.Esegui(QStringLiteral("DROP INDEX ") + indice);
    altra.Esegui(QStringLiteral("BEGIN"));
    altra.Valore(QStringLiteral("SELECT count(*) FROM DatiAzienda"));
    // The question comes with the main window on screen.
    bool finestra = false;
    amb->messaggi.mostrando = [&](const GestoreTest::Voce& v) {
        if (v.tipo != Messaggi::Tipo::RiprovaAnnulla)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            finestra = finestra || (qobject_cast<frmMain*>(w) && w->isVisible());
    };
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    amb->messaggi.mostrando = nullptr;
    QVERIFY(m_principale);
    QVERIFY(finestra);
    QCOMPARE(amb->messaggi.Testi(), (QStringList{modDatabase::TestoApertaAltrove(), modDatabase::TestoApertaAltroveAnnullata()}));
    QCOMPARE(amb->messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    QVERIFY(!modDatabase::DatabaseDitta());

    altra.Esegui(QStringLiteral("ROLLBACK"));
    amb->messaggi.Pulisci();
    m_principale->EseguiComando(QStringLiteral("mnuDatiAzienda"));
    QCOMPARE(mostrate.last(), QStringLiteral("frmDatiDitta"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"), {indice}).toInt(), 1);
}

// One page of an index spoilt: the settings and the users still read, the opening's check
// does not pass.
void TestAvvio::archivioDanneggiatoPrimaDelLogin()
{
    const QString file = QFileInfo(amb->ProgrammaFile(QStringLiteral("AZ_Alfa/Brevix.mdb"))).absoluteFilePath();
    qint64 pagina = 0, dimensione = 0;
    {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
        pagina = c.Valore(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PrimanotaDocumenti' "
                                         "ORDER BY name LIMIT 1"))
                     .toLongLong();
        dimensione = c.Valore(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    QVERIFY(pagina > 1);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek((pagina - 1) * dimensione);
    f.write(QByteArray(dimensione, '\xA5'));
    f.close();
    // Told, and start-up goes on without a login (the firm did not open: the command that
    // opens it asks it) and with no year to choose: the firm can be restored from the program.
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    QVERIFY(m_principale);
    QCOMPARE(mostrate, QStringList{QStringLiteral("frmSceltaAzienda")});
    QCOMPARE(amb->messaggi.Testi(), QStringList{db::TestoDanneggiato(file)});
    QVERIFY(!modDatabase::DatabaseDitta());
    QVERIFY(OpzioniProgramma.ControlloAccessi);
    QVERIFY(modUtenti::AccessoDaChiedere(Contesto::Corrente()));
}

void TestAvvio::ripristinoDallAvvio_data()
{
    QTest::addColumn<Guasto>("guasto");
    QTest::addColumn<bool>("illeggibile");  // the file whole, but this user may not read it
    QTest::addColumn<QString>("ricordato");  // access control as the firm last said it; null: never read
    const QList<QPair<const char*, QString>> ricordi = {
        {"spento", QStringLiteral("0")}, {"attivo", QStringLiteral("-1")}, {"mai letto", QString()}};
    const QList<std::tuple<const char*, Guasto, bool>> guasti = {{"file mancante", Guasto::Mancante, false},
                                                                 {"file vuoto", Guasto::Vuoto, false},
                                                                 {"pagine danneggiate", Guasto::Pagine, false},
                                                                 {"non SQLite", Guasto::NonSqlite, false},
                                                                 {"file non leggibile", Guasto::Pagine, true}};
    for (const auto& [nomeRicordo, ricordo] : ricordi)
        for (const auto& [nomeGuasto, guasto, illeggibile] : guasti)
            QTest::addRow("%s, %s", nomeRicordo, nomeGuasto) << guasto << illeggibile << ricordo;
}

// From the start-up message to a working firm: the firm's backup, then its file spoilt; the
// program starts, says so, asks for the login only when access control was not last seen off
// (then only the master password gets in: no user can be read), asks no year, refuses the
// firm's commands, and restores it from "Ripristino copie"; the year chooser follows.
void TestAvvio::ripristinoDallAvvio()
{
    QFETCH(Guasto, guasto);
    QFETCH(bool, illeggibile);
    QFETCH(QString, ricordato);
    if (illeggibile)
        RIGA_COME_ALTRO_UTENTE();
    const bool controllo = ricordato != QLatin1String("0");
    const QString cartella = amb->ProgrammaFile(QStringLiteral("AZ_Alfa"));
    const QString file = QFileInfo(cartella + QStringLiteral("/Brevix.mdb")).absoluteFilePath();
    const QString chiavetta = amb->ProgrammaFile(QStringLiteral("chiavetta"));
    QVERIFY(QDir().mkpath(chiavetta));
    {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'ALFA SRL', Citta = 'PRIMA DEL GUASTO'"));
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = ?"),
                 {ricordato == QLatin1String("-1") ? QStringLiteral("S") : QStringLiteral("N")});
    }
    {
        // The backup made on an earlier day, as the program makes it; the firm's settings read
        // by this user then, or never.
        struct : modCopie::Dialogo {
            bool Prosegui(const QString&) override { return true; }
            bool Chiedi(const QString&) override { return false; }
        } dialogo;
        Contesto::Corrente().CartellaDitta = cartella;
        QVERIFY(modDatabase::ApriDatabase());
        if (!ricordato.isNull())
            modOpzioni::LeggiOpzioniArchivio(Contesto::Corrente());
        QVERIFY(modCopie::EseguiCopie(Contesto::Corrente(), dialogo, chiavetta, false).riuscita);
        modDatabase::ChiudiDatabase();
        QCOMPARE(Registro::Chiavi(QStringLiteral("Controllo accessi")),
                 ricordato.isNull() ? QStringList() : QStringList{modOpzioni::ChiaveControlloAccessi(Contesto::Corrente())});
        Contesto::Corrente().CartellaDitta.clear();
        Contesto::Corrente().Opzioni = OpzioniProgrammaT();
    }
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Drive per backup"), chiavetta);
    QString atteso;
    if (illeggibile) {
        QVERIFY(QFile::setPermissions(file, {}));
        atteso = QStringLiteral("Impossibile aprire gli archivi: questo utente non ha il permesso di leggere il file \"") + file
                 + QStringLiteral("\".");
    } else {
        GuastaArchivio(file, guasto);
        atteso = MessaggioGuasto(file, guasto);
    }

    RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"), [](QWidget* g) -> QDialog* { return new frmChiediUtente(g); });
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    QVERIFY(m_principale);
    // No login for a firm that did not open: nobody is in until a command that opens it asks.
    QCOMPARE(mostrate, QStringList{QStringLiteral("frmSceltaAzienda")});
    // The opening's message alone: no year is read, no new year announced.
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY2(amb->messaggi.Ultimo().startsWith(atteso), qPrintable(amb->messaggi.Ultimo()));
    atteso = amb->messaggi.Ultimo();
    QCOMPARE(OpzioniProgramma.ControlloAccessi, controllo);
    QVERIFY(!modDatabase::DatabaseDitta());
    QVERIFY(!UtenteCorrente.Permessi.Amministratore);

    // A command on the firm is told again and shows nothing.
    amb->messaggi.Pulisci();
    mostrate.clear();
    m_principale->EseguiComando(QStringLiteral("mnuDatiAzienda"));
    QCOMPARE(amb->messaggi.Testi(), QStringList{atteso});
    QVERIFY(mostrate.isEmpty());

    amb->messaggi.Pulisci();
    amb->messaggi.risposte = {true, true};  // go on with the restore; the name in use is not known
    m_principale->EseguiComando(QStringLiteral("mnuRipristinoCopie"));
    RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"),
                               [](QWidget*) -> QDialog* { return new FinestraFinta(QStringLiteral("frmChiediUtente")); });
    const QStringList testi = amb->messaggi.Testi();
    // Access control not last seen off: the login before anything is replaced, where nobody is
    // listed (the users cannot be read) and the window says only the master password gets in.
    QVERIFY2(mostrate == (controllo ? QStringList{QStringLiteral("frmCopie"), QStringLiteral("frmChiediUtente"), QStringLiteral("frmSceltaEsercizio")}
                                    : QStringList{QStringLiteral("frmCopie"), QStringLiteral("frmSceltaEsercizio")}),
             qPrintable(mostrate.join(u' ') + u'\n' + testi.join(u'\n')));
    QCOMPARE(elenchiAlLogin, controllo ? QList<QStringList>{QStringList()} : QList<QStringList>());
    QCOMPARE(noteAlLogin, controllo ? QList<bool>{true} : QList<bool>());
    QVERIFY(testiAlLogin.isEmpty());
    QVERIFY2(testi.size() == 3, qPrintable(testi.join(u'\n')));
    QVERIFY(testi.at(0).startsWith(QStringLiteral("Sta per iniziare il ripristino dei dati")));
    QVERIFY(testi.at(1).contains(QStringLiteral("I dati in uso contengono la seguente ragione sociale: NON DETERMINATA \n\n"
                                                "I dati da ripristinare contengono la seguente ragione sociale: ALFA SRL")));
    QCOMPARE(testi.at(2), QStringLiteral("Ripristino terminato"));

    // The firm is open again, whole, with its own settings.
    QVERIFY(modDatabase::DatabaseDitta());
    QCOMPARE(db::IntegritaCompleta(file), QString());
    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT Citta FROM DatiAzienda")).toString(), QStringLiteral("PRIMA DEL GUASTO"));
    QCOMPARE(OpzioniProgramma.ControlloAccessi, ricordato == QLatin1String("-1"));
    modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET Citta = 'DOPO IL RIPRISTINO'"));
    amb->messaggi.Pulisci();
    mostrate.clear();
    m_principale->EseguiComando(QStringLiteral("mnuDatiAzienda"));
    QCOMPARE(mostrate, QStringList{QStringLiteral("frmDatiDitta")});
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// A firm that opens follows its own row, whatever was remembered of it.
void TestAvvio::controlloAccessiDellaDittaAperta_data()
{
    QTest::addColumn<QString>("ricordato");
    QTest::addColumn<QString>("riga");
    QTest::newRow("ricordato spento, riga attiva") << QStringLiteral("0") << QStringLiteral("S");
    QTest::newRow("ricordato attivo, riga spenta") << QStringLiteral("-1") << QStringLiteral("N");
}

void TestAvvio::controlloAccessiDellaDittaAperta()
{
    QFETCH(QString, ricordato);
    QFETCH(QString, riga);
    const QString file = amb->ProgrammaFile(QStringLiteral("AZ_Alfa/Brevix.mdb"));
    {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = ?"), {riga});
    }
    Contesto::Corrente().CartellaDitta = amb->ProgrammaFile(QStringLiteral("AZ_Alfa"));
    const QString chiave = modOpzioni::ChiaveControlloAccessi(Contesto::Corrente());
    Contesto::Corrente().CartellaDitta.clear();
    Registro::Scrivi(QStringLiteral("Controllo accessi"), chiave, ricordato);
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    const bool attivo = riga == QLatin1String("S");
    QCOMPARE(OpzioniProgramma.ControlloAccessi, attivo);
    QCOMPARE(mostrate.contains(QStringLiteral("frmChiediUtente")), attivo);
    QVERIFY(mostrate.contains(QStringLiteral("frmSceltaEsercizio")));
    // And the row read is what is remembered from now on.
    QCOMPARE(Registro::Leggi(QStringLiteral("Controllo accessi"), chiave), attivo ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TestAvvio::aperturaDopoLAvvio_data()
{
    QTest::addColumn<Ostacolo>("ostacolo");
    QTest::addColumn<QString>("ricordato");  // access control as last remembered; null: never read
    QTest::addColumn<QString>("voce");
    QTest::addColumn<bool>("annullaLogin");  // at the login the firm's opening asks
    const QList<std::pair<const char*, Ostacolo>> ostacoli = {{"pagina danneggiata", Ostacolo::PaginaDanneggiata},
                                                              {"uso esclusivo, poi finito", Ostacolo::UsoEsclusivo},
                                                              {"attesa annullata, poi libero", Ostacolo::AttesaAnnullata}};
    const QList<std::pair<const char*, QString>> ricordi = {
        {"ricordato spento", QStringLiteral("0")}, {"ricordato attivo", QStringLiteral("-1")}, {"mai letto", QString()}};
    const QList<std::pair<const char*, QString>> comandi = {{"Fatture", QStringLiteral("mnuFatture")},
                                                            {"Cambio data/esercizio", QStringLiteral("mnuCambioData")},
                                                            {"ripristino", QStringLiteral("mnuRipristinoCopie")}};
    for (const auto& [nomeOstacolo, ostacolo] : ostacoli)
        for (const auto& [nomeRicordo, ricordo] : ricordi)
            for (const auto& [nomeComando, voce] : comandi) {
                QTest::addRow("%s, %s, %s", nomeOstacolo, nomeRicordo, nomeComando) << ostacolo << ricordo << voce << false;
                // Nobody logged in at start-up: the login comes with the opening, and may be cancelled.
                if (ricordo == QLatin1String("0"))
                    QTest::addRow("%s, %s, %s, login annullato", nomeOstacolo, nomeRicordo, nomeComando)
                        << ostacolo << ricordo << voce << true;
            }
    // The firm opened at start-up with access control off (so "off" is what is remembered);
    // closed, another firm whose row says "on" is put at its path.
    for (const auto& [nomeComando, voce] : comandi)
        for (const bool annulla : {false, true})
            QTest::addRow("sostituita con il programma aperto, %s%s", nomeComando, annulla ? ", login annullato" : "")
                << Ostacolo::Sostituita << QStringLiteral("0") << voce << annulla;
    // An administrator of the firm logged in by name at start-up; the firm closed, a copy whose
    // users are others is put at its path (for the restore: the copies restored are such a
    // firm). Its own login is asked, and without it nothing is shown.
    for (const auto& [nomeComando, voce] : comandi)
        for (const bool annulla : {false, true})
            QTest::addRow("sostituita con altri utenti, amministratore dentro, %s%s", nomeComando,
                          annulla ? ", login annullato" : "")
                << Ostacolo::SostituitaAltriUtenti << QStringLiteral("-1") << voce << annulla;
    // The restore's OK meets another user's hold, who lets go while the question is on screen.
    for (const auto& [nomeRicordo, ricordo] : ricordi)
        QTest::addRow("uso esclusivo fino alla conferma, %s, ripristino", nomeRicordo)
            << Ostacolo::UsoEsclusivoFinoAllaConferma << ricordo << QStringLiteral("mnuRipristinoCopie") << false;
    // The firm opened at start-up with access control off; another user turns it on while the
    // restore's question is on screen.
    for (const bool annulla : {false, true})
        QTest::addRow("attivato alla conferma, ripristino%s", annulla ? ", login annullato" : "")
            << Ostacolo::AttivatoAllaConferma << QStringLiteral("0") << QStringLiteral("mnuRipristinoCopie") << annulla;
}

namespace {

// The firm's program users: one administrator with his password.
void ScriviUtenti(const QString& file, const QString& nome, const QString& password)
{
    UtenteProgramma u;
    u.Utente = nome;
    u.Password = modUtenti::CalcolaHashPassword(password);
    u.Permessi.Amministratore = true;
    db::Connessione c(file);
    QVERIFY(modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura& s) { modUtenti::SalvaUtenti(s, {u}); }));
}

}  // namespace

// A firm whose access control is on does not open at start-up (or is put at its path while the
// program runs); then a command needs it. The opening's refusal comes first (never "no year",
// never the end of the program); a firm that opens has its own row decide: nobody logged in, the
// login first, whose Annulla leaves the firm closed and the program open; one refused at
// start-up then offers the year window as start-up does. A restore reads the row of a firm that can be read before it replaces
// anything: the login first, and nothing replaced when it is cancelled; read again after its
// question, before anything is replaced; a firm another user holds is not read as a damaged one.
// A login made for other users than the firm's own does not hold. Never is the firm open with
// access control off or nobody in.
void TestAvvio::aperturaDopoLAvvio()
{
    QFETCH(Ostacolo, ostacolo);
    QFETCH(QString, ricordato);
    QFETCH(QString, voce);
    QFETCH(bool, annullaLogin);
    const QString cartella = amb->ProgrammaFile(QStringLiteral("AZ_Alfa"));
    const QString file = QFileInfo(cartella + QStringLiteral("/Brevix.mdb")).absoluteFilePath();
    const bool altriUtenti = ostacolo == Ostacolo::SostituitaAltriUtenti;
    const bool occupataAllOk = ostacolo == Ostacolo::UsoEsclusivoFinoAllaConferma;
    const bool attivatoAllaConferma = ostacolo == Ostacolo::AttivatoAllaConferma;
    modUtenti::ImpostaCostoHash(modUtenti::CostoHash::Minimo);
    {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'ALFA SRL'"));
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
    }
    // The other firm's users: those of the copies, or of the file put in place.
    if (altriUtenti)
        ScriviUtenti(file, QStringLiteral("BIANCHI"), QStringLiteral("SECONDO"));
    // A firm kept from the start-up has a user of its own, whom its login lists.
    const bool nonAperta = ostacolo == Ostacolo::PaginaDanneggiata || ostacolo == Ostacolo::UsoEsclusivo
                           || ostacolo == Ostacolo::AttesaAnnullata || ostacolo == Ostacolo::UsoEsclusivoFinoAllaConferma;
    if (nonAperta)
        ScriviUtenti(file, QStringLiteral("VERDI"), QStringLiteral("TERZO"));
    const bool ripristino = voce == QLatin1String("mnuRipristinoCopie");
    if (ripristino) {
        // The backup of the same firm, made on an earlier day.
        struct : modCopie::Dialogo {
            bool Prosegui(const QString&) override { return true; }
            bool Chiedi(const QString&) override { return false; }
        } dialogo;
        const QString chiavetta = amb->ProgrammaFile(QStringLiteral("chiavetta"));
        QVERIFY(QDir().mkpath(chiavetta));
        Contesto::Corrente().CartellaDitta = cartella;
        QVERIFY(modDatabase::ApriDatabase());
        QVERIFY(modCopie::EseguiCopie(Contesto::Corrente(), dialogo, chiavetta, false).riuscita);
        modDatabase::ChiudiDatabase();
        Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Drive per backup"), chiavetta);
    }
    {
        // What a restore would undo.
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE DatiAzienda SET Citta = 'DOPO LA COPIA'"));
    }
    Contesto::Corrente().CartellaDitta = cartella;
    const QString chiave = modOpzioni::ChiaveControlloAccessi(Contesto::Corrente());
    Contesto::Corrente().CartellaDitta.clear();
    Contesto::Corrente().Opzioni = OpzioniProgrammaT();
    if (!ricordato.isNull())
        Registro::Scrivi(QStringLiteral("Controllo accessi"), chiave, ricordato);

    db::BloccoFile esclusivo;
    std::unique_ptr<db::Connessione> altro;
    QString rifiuto;
    switch (ostacolo) {
    case Ostacolo::PaginaDanneggiata:
        GuastaArchivio(file, Guasto::Pagine);
        rifiuto = MessaggioGuasto(file, Guasto::Pagine);
        break;
    case Ostacolo::UsoEsclusivo:
    case Ostacolo::UsoEsclusivoFinoAllaConferma:
        esclusivo.Acquisisci(file, true);  // another user's, for the lock
        rifiuto = QStringLiteral("Impossibile proseguire: un altro utente sta utilizzando gli archivi in modo esclusivo");
        break;
    case Ostacolo::AttesaAnnullata:
        altro = std::make_unique<db::Connessione>(file);
        altro->Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
        rifiuto = QStringLiteral("Gli archivi non sono stati aperti: un altro utente li sta aggiornando");
        break;
    case Ostacolo::Sostituita:
    case Ostacolo::AttivatoAllaConferma: {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'N'"));
        break;
    }
    case Ostacolo::SostituitaAltriUtenti:
        // The administrator who logs in at start-up.
        ScriviUtenti(file, QStringLiteral("ROSSI"), QStringLiteral("PRIMO"));
        utenteLogin = QStringLiteral("ROSSI");
        passwordLogin = QStringLiteral("PRIMO");
        break;
    }
    const bool sostituita = ostacolo == Ostacolo::Sostituita || altriUtenti;
    const bool apertaAllAvvio = sostituita || attivatoAllaConferma;
    RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"), [](QWidget* g) -> QDialog* { return new frmChiediUtente(g); });
    // Another user's lock is waited for (the time counted, none passing) and asked about as the
    // program asks about a read; each question notes whether the main window is there.
    int atteso = 0;
    QList<bool> finestraAllaDomanda;
    const db::FunzionePausaBlocchi pausaPrima = db::ImpostaPausaBlocchi([&atteso](int ms) { atteso += ms; });
    const db::DomandaLetturaBloccata domandaPrima = db::ImpostaDomandaLetturaBloccata(Applicazione::ChiediLetturaBloccata);
    amb->messaggi.mostrando = [&finestraAllaDomanda](const GestoreTest::Voce& v) {
        if (v.tipo != Messaggi::Tipo::RiprovaAnnulla)
            return;
        bool visibile = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            visibile = visibile || (qobject_cast<frmMain*>(w) && w->isVisible());
        finestraAllaDomanda << visibile;
    };
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    amb->messaggi.mostrando = nullptr;
    utenteLogin.clear();
    QVERIFY(m_principale);
    // A busy firm: one wait, and (for a lock) one question, with the main window on screen, that
    // speaks of reading.
    const bool occupata = ostacolo == Ostacolo::UsoEsclusivo || occupataAllOk || ostacolo == Ostacolo::AttesaAnnullata;
    QCOMPARE(atteso, occupata ? db::AttesaBlocchi : 0);
    QCOMPARE(finestraAllaDomanda, ostacolo == Ostacolo::AttesaAnnullata ? QList<bool>{true} : QList<bool>());
    if (ostacolo == Ostacolo::AttesaAnnullata) {
        const QString domanda = amb->messaggi.mostrati.first().testo;
        QVERIFY2(domanda.contains(QStringLiteral("Impossibile leggere i dati")) && !domanda.contains(QStringLiteral("registrare")),
                 qPrintable(domanda));
    }
    // A firm that did not open asks no login at start-up, whatever was remembered of it (that
    // decides only whether access control is on meanwhile): nobody is in.
    const bool loginAllAvvio = altriUtenti;
    QCOMPARE(mostrate.contains(QStringLiteral("frmChiediUtente")), loginAllAvvio);
    if (!apertaAllAvvio) {
        QCOMPARE(OpzioniProgramma.ControlloAccessi, ricordato != QLatin1String("0"));
        QVERIFY(UtenteCorrente.Utente.isEmpty());
        QVERIFY(!UtenteCorrente.Permessi.Amministratore);
    }
    if (apertaAllAvvio) {
        QVERIFY(modDatabase::DatabaseDitta());
        QVERIFY(mostrate.contains(QStringLiteral("frmSceltaEsercizio")));
        QVERIFY2(amb->messaggi.mostrati.isEmpty(), qPrintable(amb->messaggi.Testi().join(u'\n')));
        QCOMPARE(OpzioniProgramma.ControlloAccessi, altriUtenti);
        QCOMPARE(Registro::Leggi(QStringLiteral("Controllo accessi"), chiave), altriUtenti ? QStringLiteral("-1") : QStringLiteral("0"));
        if (altriUtenti) {
            QCOMPARE(UtenteCorrente.Utente, QStringLiteral("ROSSI"));
            QVERIFY(UtenteCorrente.Permessi.Amministratore);
        }
    } else {
        QVERIFY(!modDatabase::DatabaseDitta());
        QVERIFY(!mostrate.contains(QStringLiteral("frmSceltaEsercizio")));
        QVERIFY2(amb->messaggi.Ultimo().startsWith(rifiuto), qPrintable(amb->messaggi.Testi().join(u'\n')));
        rifiuto = amb->messaggi.Ultimo();
    }
    if (sostituita && !(altriUtenti && ripristino)) {
        // Closed (as when another user's hold refused the maintenance), and meanwhile another
        // firm, whose access control is on, is put at the same path: for the administrator
        // logged in, one whose users are others.
        modDatabase::ChiudiDatabase();
        const QString nuovo = file + QStringLiteral(".nuovo");
        QVERIFY(QFile::copy(file, nuovo));
        {
            db::Connessione c(nuovo);
            c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
        }
        if (altriUtenti)
            ScriviUtenti(nuovo, QStringLiteral("BIANCHI"), QStringLiteral("SECONDO"));
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(nuovo, file));
    }

    // The other user is gone (for the restore's question: goes while it is on screen, or turns
    // the firm's access control on meanwhile); the damage stays until a restore.
    if (!occupataAllOk)
        esclusivo.Rilascia();
    if (altro) {
        altro->Esegui(QStringLiteral("ROLLBACK"));
        altro.reset();
    }
    amb->messaggi.Pulisci();
    mostrate.clear();
    elenchiAlLogin.clear();
    noteAlLogin.clear();
    atteso = 0;
    const QString conferma = QStringLiteral("Sta per iniziare il ripristino dei dati");
    amb->messaggi.mostrando = [&](const GestoreTest::Voce& v) {
        if (!v.testo.startsWith(conferma))
            return;
        if (occupataAllOk)
            esclusivo.Rilascia();
        if (attivatoAllaConferma) {
            db::Connessione c(file);
            c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
        }
    };
    if (ripristino)
        amb->messaggi.risposte = {true, true};  // go on with the restore, whatever the name in use
    ::annullaLogin = annullaLogin;
    m_principale->EseguiComando(voce);
    amb->messaggi.mostrando = nullptr;
    db::ImpostaPausaBlocchi(pausaPrima);
    db::ImpostaDomandaLetturaBloccata(domandaPrima);
    // A firm still held when the restore's OK is pressed is waited for as the opening does.
    QCOMPARE(atteso, occupataAllOk ? db::AttesaBlocchi : 0);
    esclusivo.Rilascia();

    // The firm's row says "on" wherever it can be read (a restore reads it too, before anything
    // else, and again after its question): nobody in, the login comes first. The damaged firm's
    // row cannot be read: the restore goes by what was remembered (not "off": the login first,
    // where only the master password gets in), and the firm it puts in place asks its own login
    // when nobody is in. A busy one is refused. A login made for other users is gone with them:
    // that of the firm put in place comes, for a restore once it is in place.
    const bool leggibile = ostacolo != Ostacolo::PaginaDanneggiata && !occupataAllOk;
    const bool dentro = loginAllAvvio && !(altriUtenti && !ripristino);
    const bool soloPasswordPrincipale =
        ostacolo == Ostacolo::PaginaDanneggiata && ripristino && ricordato != QLatin1String("0") && !dentro;
    const bool loginPrima = (leggibile && !dentro) || soloPasswordPrincipale;
    const bool ripristinata = ripristino && !occupataAllOk && !(loginPrima && annullaLogin);
    const bool loginDopo = ripristinata && ((!leggibile && !loginPrima && !dentro) || altriUtenti);
    const bool login = loginPrima || loginDopo;
    const bool aperta = ripristino ? ripristinata && !(loginDopo && annullaLogin) : leggibile && !(loginPrima && annullaLogin);
    QStringList attese;
    if (ripristino)
        attese << QStringLiteral("frmCopie");
    if (login)
        attese << QStringLiteral("frmChiediUtente");
    // The command's own, the restore's, or (the firm refused at start-up) as start-up offers it.
    if (aperta && (!apertaAllAvvio || voce != QLatin1String("mnuFatture")))
        attese << QStringLiteral("frmSceltaEsercizio");
    const QStringList testi = amb->messaggi.Testi();
    QVERIFY2(mostrate == attese, qPrintable(mostrate.join(u' ') + u'\n' + testi.join(u'\n')));
    if (ripristino && loginPrima) {
        // Before anything is replaced: before the question too, unless the row changed while it
        // was on screen.
        QVERIFY2(testiAlLogin.size() == (attivatoAllaConferma ? 1 : 0), qPrintable(testiAlLogin.join(u'\n')));
        if (attivatoAllaConferma)
            QVERIFY(testiAlLogin.first().startsWith(conferma));
    }
    if (loginDopo)
        QVERIFY2(testiAlLogin.contains(QStringLiteral("Ripristino terminato")), qPrintable(testiAlLogin.join(u'\n')));
    if (nonAperta) {
        // Each login lists the firm's own users; the damaged firm's none, and says that only the
        // master password gets in.
        QList<QStringList> elenchi;
        QList<bool> note;
        if (loginPrima) {
            elenchi << (leggibile ? QStringList{QStringLiteral("VERDI")} : QStringList());
            note << !leggibile;
        }
        if (loginDopo) {
            elenchi << QStringList{QStringLiteral("VERDI")};
            note << false;
        }
        QCOMPARE(elenchiAlLogin, elenchi);
        QCOMPARE(noteAlLogin, note);
    }
    if (occupataAllOk)
        QCOMPARE(testi, QStringList{modDatabase::TestoUsoEsclusivo(false)});  // never asked, nothing replaced
    else if (ripristinata)
        QVERIFY2(testi.contains(QStringLiteral("Ripristino terminato")), qPrintable(testi.join(u'\n')));
    else if (ripristino && attivatoAllaConferma)
        QVERIFY2(testi.size() == 1 && testi.first().startsWith(conferma), qPrintable(testi.join(u'\n')));
    else if (ripristino)
        QVERIFY2(testi.isEmpty(), qPrintable(testi.join(u'\n')));
    else if (!leggibile)
        QCOMPARE(testi, QStringList{rifiuto});  // told again, with its way back
    else if (aperta && voce == QLatin1String("mnuFatture"))
        QCOMPARE(testi, QStringList{modEsercizi::TestoNessunEsercizio()});  // no year chosen
    else
        QVERIFY2(testi.isEmpty(), qPrintable(testi.join(u'\n')));
    QCOMPARE(modDatabase::DatabaseDitta() != nullptr, aperta);
    if (ripristino && ostacolo != Ostacolo::PaginaDanneggiata) {
        db::Connessione c(file);
        QCOMPARE(c.Valore(QStringLiteral("SELECT Citta FROM DatiAzienda")).toString() == QLatin1String("DOPO LA COPIA"),
                 !ripristinata);
    }
    if (login || aperta)
        QVERIFY(OpzioniProgramma.ControlloAccessi);  // the firm's own row
    if (aperta) {
        // The master password, typed at a login.
        QVERIFY(UtenteCorrente.Permessi.Amministratore);
        QVERIFY(UtenteCorrente.Utente.isEmpty());
    }
    if (!aperta && login) {
        // Still nobody in: the next command asks again.
        ::annullaLogin = false;
        mostrate.clear();
        amb->messaggi.Pulisci();
        m_principale->EseguiComando(QStringLiteral("mnuDatiAzienda"));
        QCOMPARE(mostrate, (apertaAllAvvio ? QStringList{QStringLiteral("frmChiediUtente"), QStringLiteral("frmDatiDitta")}
                                           : QStringList{QStringLiteral("frmChiediUtente"), QStringLiteral("frmSceltaEsercizio"),
                                                         QStringLiteral("frmDatiDitta")}));
        QVERIFY(modDatabase::DatabaseDitta());
    }
    RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"),
                               [](QWidget*) -> QDialog* { return new FinestraFinta(QStringLiteral("frmChiediUtente")); });
}

void TestAvvio::bloccoTraLeDueLetture_data()
{
    QTest::addColumn<bool>("allAvvio");  // else at a command, the firm put at its path meanwhile
    QTest::newRow("all'avvio") << true;
    QTest::newRow("al comando, dopo una sostituzione") << false;
}

// The opening's checks pass; then another user's lock keeps the firm's row and users from being
// read. The opening is refused with the opening's own message, as a busy firm is: no login with
// the users of another reading (or none), nothing open. Once the lock is gone the next command
// opens the firm, whose login lists its own users.
void TestAvvio::bloccoTraLeDueLetture()
{
    QFETCH(bool, allAvvio);
    const QString file = QFileInfo(amb->ProgrammaFile(QStringLiteral("AZ_Alfa/Brevix.mdb"))).absoluteFilePath();
    modUtenti::ImpostaCostoHash(modUtenti::CostoHash::Minimo);
    {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
    }
    ScriviUtenti(file, QStringLiteral("ROSSI"), QStringLiteral("PRIMO"));
    RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"), [](QWidget* g) -> QDialog* { return new frmChiediUtente(g); });
    const db::DomandaLetturaBloccata domandaPrima = db::ImpostaDomandaLetturaBloccata(Applicazione::ChiediLetturaBloccata);
    // Another user's lock, taken once the opening has read the firm's currency (its last check).
    std::unique_ptr<db::Connessione> altro;
    bool bloccare = false;
    const auto bloccaDopoLeVerifiche = [&] {
        auto prima = modOpzioni::AllaLetturaMonetaDefault;
        modOpzioni::AllaLetturaMonetaDefault = [prima, &altro, &bloccare, file](const QString& moneta) {
            if (prima)
                prima(moneta);
            if (!bloccare)
                return;
            bloccare = false;
            altro = std::make_unique<db::Connessione>(file);
            altro->Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
        };
    };
    if (allAvvio) {
        bloccare = true;
        allaSceltaAzienda = bloccaDopoLeVerifiche;
    } else {
        utenteLogin = QStringLiteral("ROSSI");
        passwordLogin = QStringLiteral("PRIMO");
    }
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    QVERIFY(m_principale);
    utenteLogin.clear();
    if (!allAvvio) {
        // ROSSI in; the firm let go, and a copy whose user is VERDI put at its path.
        QCOMPARE(UtenteCorrente.Utente, QStringLiteral("ROSSI"));
        QVERIFY(modDatabase::DatabaseDitta());
        modDatabase::ChiudiDatabase();
        const QString nuovo = file + QStringLiteral(".nuovo");
        QVERIFY(QFile::copy(file, nuovo));
        ScriviUtenti(nuovo, QStringLiteral("VERDI"), QStringLiteral("TERZO"));
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(nuovo, file));
        amb->messaggi.Pulisci();
        mostrate.clear();
        elenchiAlLogin.clear();
        bloccaDopoLeVerifiche();
        bloccare = true;
        m_principale->EseguiComando(QStringLiteral("mnuFatture"));
    }
    QVERIFY(altro);  // the lock was met
    // The read waited for and asked about (Annulla), then the opening's message; no login.
    QVERIFY2(!mostrate.contains(QStringLiteral("frmChiediUtente")), qPrintable(mostrate.join(u' ')));
    QVERIFY(!mostrate.contains(QStringLiteral("frmSceltaEsercizio")));
    QVERIFY(elenchiAlLogin.isEmpty());
    QCOMPARE(amb->messaggi.Ultimo(), modDatabase::TestoAttesaAnnullata());
    QVERIFY(!modDatabase::DatabaseDitta());

    altro->Esegui(QStringLiteral("ROLLBACK"));
    altro.reset();
    amb->messaggi.Pulisci();
    mostrate.clear();
    m_principale->EseguiComando(QStringLiteral("mnuDatiAzienda"));
    db::ImpostaDomandaLetturaBloccata(domandaPrima);
    RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"),
                               [](QWidget*) -> QDialog* { return new FinestraFinta(QStringLiteral("frmChiediUtente")); });
    QCOMPARE(elenchiAlLogin, QList<QStringList>{QStringList{allAvvio ? QStringLiteral("ROSSI") : QStringLiteral("VERDI")}});
    QVERIFY(modDatabase::DatabaseDitta());
    QVERIFY(mostrate.contains(QStringLiteral("frmDatiDitta")));
    QVERIFY(UtenteCorrente.Permessi.Amministratore);
}

void TestAvvio::manutenzioneDellaDittaNonAperta_data()
{
    QTest::addColumn<bool>("danneggiata");  // else held by another user at start-up, then let go
    QTest::addColumn<QString>("ricordato");  // access control as last remembered; null: never read
    for (const bool danneggiata : {true, false})
        for (const auto& [nome, ricordo] : {std::pair{"ricordato attivo", QStringLiteral("-1")}, std::pair{"mai letto", QString()}})
            QTest::addRow("%s, %s", danneggiata ? "pagina danneggiata" : "uso esclusivo, poi finito", nome) << danneggiata << ricordo;
}

// A firm that did not open at start-up, access control not last seen off: nobody is in, and the
// maintenance (which may repair it) is not refused for want of a right: it asks the login once it
// holds the firm alone. The damaged firm's lists nobody and says that only the master password
// gets in; the other lists the firm's users.
void TestAvvio::manutenzioneDellaDittaNonAperta()
{
    QFETCH(bool, danneggiata);
    QFETCH(QString, ricordato);
    const QString cartella = amb->ProgrammaFile(QStringLiteral("AZ_Alfa"));
    const QString file = QFileInfo(cartella + QStringLiteral("/Brevix.mdb")).absoluteFilePath();
    modUtenti::ImpostaCostoHash(modUtenti::CostoHash::Minimo);
    {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
    }
    ScriviUtenti(file, QStringLiteral("VERDI"), QStringLiteral("TERZO"));
    Contesto::Corrente().CartellaDitta = cartella;
    const QString chiave = modOpzioni::ChiaveControlloAccessi(Contesto::Corrente());
    Contesto::Corrente().CartellaDitta.clear();
    if (!ricordato.isNull())
        Registro::Scrivi(QStringLiteral("Controllo accessi"), chiave, ricordato);
    db::BloccoFile esclusivo;
    if (danneggiata)
        GuastaArchivio(file, Guasto::Pagine);
    else
        esclusivo.Acquisisci(file, true);
    RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"), [](QWidget* g) -> QDialog* { return new frmChiediUtente(g); });
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    QVERIFY(m_principale);
    QCOMPARE(mostrate, QStringList{QStringLiteral("frmSceltaAzienda")});
    QVERIFY(!modDatabase::DatabaseDitta());
    esclusivo.Rilascia();

    mostrate.clear();
    amb->messaggi.Pulisci();
    soloRiparazione = danneggiata;
    m_principale->EseguiComando(QStringLiteral("mnuManutenzione"));
    RegistroFinestre::Registra(QStringLiteral("frmChiediUtente"),
                               [](QWidget*) -> QDialog* { return new FinestraFinta(QStringLiteral("frmChiediUtente")); });
    const QStringList testi = amb->messaggi.Testi();
    QVERIFY2(mostrate == (QStringList{QStringLiteral("frmManutenzione"), QStringLiteral("frmChiediUtente")}),
             qPrintable(mostrate.join(u' ') + u'\n' + testi.join(u'\n')));
    QCOMPARE(elenchiAlLogin, QList<QStringList>{danneggiata ? QStringList() : QStringList{QStringLiteral("VERDI")}});
    QCOMPARE(noteAlLogin, QList<bool>{danneggiata});
    QVERIFY(UtenteCorrente.Permessi.Amministratore);
    // The repair ran: it finds the damage (and says it once), or the firm is open again.
    QCOMPARE(testi, danneggiata ? QStringList{MessaggioGuasto(file, Guasto::Pagine)} : QStringList());
    QCOMPARE(modDatabase::DatabaseDitta() != nullptr, !danneggiata);
}

// A late opening made by the backup or the maintenance, which open the firm themselves: the
// next command on the firm still offers the years as start-up does.
void TestAvvio::eserciziDopoCopieOManutenzione_data()
{
    QTest::addColumn<QString>("voce");
    QTest::newRow("Esecuzione copie") << QStringLiteral("mnuEsecuzioneCopie");
    QTest::newRow("Manutenzione archivi") << QStringLiteral("mnuManutenzione");
}

void TestAvvio::eserciziDopoCopieOManutenzione()
{
    QFETCH(QString, voce);
    const QString cartella = amb->ProgrammaFile(QStringLiteral("AZ_Alfa"));
    const QString file = QFileInfo(cartella + QStringLiteral("/Brevix.mdb")).absoluteFilePath();
    const QString chiavetta = amb->ProgrammaFile(QStringLiteral("chiavetta"));
    QVERIFY(QDir().mkpath(chiavetta));
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Drive per backup"), chiavetta);
    Contesto::Corrente().CartellaDitta = cartella;
    Registro::Scrivi(QStringLiteral("Controllo accessi"), modOpzioni::ChiaveControlloAccessi(Contesto::Corrente()), QStringLiteral("0"));
    Contesto::Corrente().CartellaDitta.clear();
    // Another user holds the firm at start-up: refused, no year asked.
    db::BloccoFile esclusivo;
    esclusivo.Acquisisci(file, true);
    const db::FunzionePausaBlocchi pausaPrima = db::ImpostaPausaBlocchi([](int) {});
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    db::ImpostaPausaBlocchi(pausaPrima);
    QVERIFY(m_principale);
    QVERIFY(!modDatabase::DatabaseDitta());
    QVERIFY(!mostrate.contains(QStringLiteral("frmSceltaEsercizio")));
    esclusivo.Rilascia();

    // The command opens the firm for its own work.
    mostrate.clear();
    amb->messaggi.Pulisci();
    amb->messaggi.risposte = {true, true};  // the backup's volume, and its verification
    m_principale->EseguiComando(voce);
    QCOMPARE(mostrate, QStringList{voce == QLatin1String("mnuManutenzione") ? QStringLiteral("frmManutenzione")
                                                                            : QStringLiteral("frmCopie")});
    QVERIFY2(modDatabase::DatabaseDitta(), qPrintable(amb->messaggi.Testi().join(u'\n')));

    // The next one that needs a year: the years offered first (this test's year window chooses
    // none, so the command then says so).
    mostrate.clear();
    amb->messaggi.Pulisci();
    m_principale->EseguiComando(QStringLiteral("mnuFatture"));
    QCOMPARE(mostrate, QStringList{QStringLiteral("frmSceltaEsercizio")});
    QCOMPARE(amb->messaggi.Testi(), QStringList{modEsercizi::TestoNessunEsercizio()});
}

// Qt's file dialog and standard buttons in Italian.
void TestAvvio::traduzioniQt()
{
    QVERIFY(Avvio::CaricaTraduzioniQt());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
}

// The file dialog writes the files' dates in Italian, whatever the system's locale.
void TestAvvio::dateDelDialogoFile()
{
    Avvio::CaricaTraduzioniQt();
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("Registri.pdf"));
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)), QFileDevice::FileModificationTime));
    file.close();
    QFileDialog dialogo(nullptr, QStringLiteral("Salva"), cartella.path());
    dialogo.show();
    QAbstractProxyModel* vista = dialogo.proxyModel();
    QVERIFY(vista);
    auto* modello = qobject_cast<QFileSystemModel*>(vista->sourceModel());
    QVERIFY(modello);
    const QString data = vista->mapFromSource(modello->index(percorso, 3)).data().toString();
    QVERIFY2(data.startsWith(QStringLiteral("15/12/")), qPrintable(data));
    QVERIFY2(!data.contains(QStringLiteral("Dec")), qPrintable(data));
    dialogo.hide();
}

void TestAvvio::manuali_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<bool>("visibili");
    QTest::newRow("nessuno") << QStringList() << false;
    QTest::newRow("solo uno") << QStringList{QStringLiteral("Manuale BrevixC.pdf")} << false;
    QTest::newRow("entrambi") << QStringList{QStringLiteral("Manuale BrevixC.pdf"), QStringLiteral("Manuale BrevixC senza immagini.pdf")}
                              << true;
}

void TestAvvio::manuali()
{
    QFETCH(QStringList, file);
    QFETCH(bool, visibili);
    for (const QString& f : file) {
        QFile m(amb->ProgrammaFile(f));
        QVERIFY(m.open(QIODevice::WriteOnly));
    }
    m_principale = Avvio::Avvia({QStringLiteral("BrevixC")});
    QCOMPARE(m_principale->Voce(QStringLiteral("mnuManuale1"))->isVisible(), visibili);
    QCOMPARE(m_principale->Voce(QStringLiteral("mnuManuale2"))->isVisible(), visibili);
    QCOMPARE(m_principale->Voce(QStringLiteral("mnuHelpSep2"))->isVisible(), visibili);
}

QTEST_MAIN(TestAvvio)
#include "tst_Avvio.moc"
