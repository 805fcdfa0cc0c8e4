// The backup window in its three modes, used through its controls: what it says, what OK does
// with the backup folder of the options, and the restore that asks first.
#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ContenutoArchivio.h"
#include "Fixture.h"
#include "GuastiArchivio.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/frmCopie.h"
#include "core/modCopie.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "platform/Database.h"
#include "GestoreFinestre.h"
#include "platform/ui/Modale.h"

namespace {

struct Ditta {
    AmbienteTest amb;
    QString cartella, copie;
    Ditta()
    {
        cartella = amb.EntraInDitta(QStringLiteral("Copie"));
        modOpzioni::LeggiOpzioni(Contesto::Corrente());
        UtenteCorrente = UtenteProgramma();
        copie = amb.Programma() + QStringLiteral("/chiavetta");
        QDir().mkpath(copie);
        OpzioniProgramma.DrivePerBackup = copie;
        QVERIFY(modDatabase::ApriDatabase());
        modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'ROSSI SRL'"));
    }
    int Righe() { return modDatabase::Db().Valore(QStringLiteral("SELECT count(*) FROM TabellaIVA")).toInt(); }
};

std::unique_ptr<frmCopie> Apri(const QString& modo)
{
    StackParametri::Push(modo);
    return std::make_unique<frmCopie>();
}

// A backup of one volume through the window, verification off.
void Copia(Ditta& d)
{
    auto w = Apri(QStringLiteral("C"));
    w->show();
    w->chkVerifica->setChecked(false);
    d.amb.messaggi.risposte = {true};  // volume 1
    w->cmdOk->click();
    QVERIFY2(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("Copie eseguite.")), qPrintable(d.amb.messaggi.Ultimo()));
}

// Every file of the backup folder with its bytes.
QMap<QString, QByteArray> Contenuto(const QString& cartella)
{
    QMap<QString, QByteArray> tutto;
    for (const QString& nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
        tutto.insert(nome, LeggiFile(QDir(cartella).filePath(nome)));
    return tutto;
}

}  // namespace

class TestFrmCopie : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void cleanup() { QCOMPARE(StackParametri::Numero(), 0); }

    void modi_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<bool>("verifica");
        QTest::newRow("C") << "C" << "Esecuzione copie" << "Premere OK per procedere con l'esecuzione copie" << true;
        QTest::newRow("R") << "R" << "Ripristino copie" << "Premere OK per procedere al ripristino delle copie contenute nella cartella indicata qui sotto" << false;
        QTest::newRow("V") << "V" << "Verifica copie" << "Premere OK per procedere alla verifica delle copie contenute nella cartella indicata qui sotto" << false;
    }
    void modi()
    {
        QFETCH(QString, modo);
        QFETCH(QString, titolo);
        QFETCH(QString, descrizione);
        QFETCH(bool, verifica);
        Ditta d;
        auto w = Apri(modo);
        w->show();
        QCOMPARE(w->windowTitle(), titolo);
        QVERIFY(w->lblDescr->text().startsWith(descrizione));
        QVERIFY(w->lblDescr->text().contains(d.copie));
        QCOMPARE(w->chkVerifica->isVisible(), verifica);
        QVERIFY(w->chkVerifica->isChecked());
        QVERIFY(w->cmdOk->isDefault());
        QVERIFY(w->lblStatus->text().isEmpty());
    }

    void modoErrato()
    {
        Ditta d;
        StackParametri::Push(QStringLiteral("X"));
        QVERIFY_TERMINA(frmCopie w);
        QVERIFY(d.amb.messaggi.Ultimo().endsWith(QStringLiteral("Errore parametro")));
    }

    void verificaDisabilitata()
    {
        Ditta d;
        auto w = Apri(QStringLiteral("C"));
        w->chkVerifica->click();
        QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("E' appena stata disabilitata la verifica delle copie.")));
        const int mostrati = d.amb.messaggi.mostrati.size();
        w->chkVerifica->click();  // ticked again: nothing to say
        QCOMPARE(d.amb.messaggi.mostrati.size(), mostrati);
    }

    // A folder that cannot be used is said before anything runs, and the window stays; a drive
    // letter, the old default, names no folder.
    void cartellaNonUsabile_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("finestra");  // what the window says of the folder
        QTest::newRow("lettera") << "A" << "Non è stata specificata la cartella per l'esecuzione copie"
                                 << "Non è stata specificata la cartella per l'esecuzione copie.";
        QTest::newRow("inesistente") << "/non/esiste" << "La cartella per le copie non esiste: impostarla dal menu Opzioni/Personalizzazione"
                                     << "Verrà utilizzata la cartella /non/esiste";
    }
    void cartellaNonUsabile()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, messaggio);
        QFETCH(QString, finestra);
        Ditta d;
        OpzioniProgramma.DrivePerBackup = cartella;
        auto w = Apri(QStringLiteral("C"));
        w->show();
        QVERIFY2(w->lblDescr->text().contains(QStringLiteral("\n\n") + finestra + QStringLiteral("\n\n")), qPrintable(w->lblDescr->text()));
        w->cmdOk->click();
        QCOMPARE(d.amb.messaggi.Ultimo(), messaggio);
        QVERIFY(w->isVisible());
        QVERIFY(!QFileInfo::exists(modCopie::NomeVolume(d.copie, 1)));
    }

    // Backup, a change, then the restore: the change is gone and the firm is open again.
    void copiaERipristino()
    {
        Ditta d;
        {
            auto w = Apri(QStringLiteral("C"));
            w->show();
            w->chkVerifica->setChecked(false);
            d.amb.messaggi.risposte = {true};  // volume 1
            w->cmdOk->click();
            QVERIFY(!w->isVisible());
            QVERIFY2(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("Copie eseguite.")), qPrintable(d.amb.messaggi.Ultimo()));
            QVERIFY(QFileInfo::exists(modCopie::NomeVolume(d.copie, 1)));
            QCOMPARE(OpzioniProgramma.DataUltimoBackup, QDate::currentDate());
        }
        const int righe = d.Righe();
        modDatabase::Db().Esegui(QStringLiteral("DELETE FROM TabellaIVA"));
        {
            // No: nothing changes and the window stays open.
            auto w = Apri(QStringLiteral("R"));
            w->show();
            d.amb.messaggi.Pulisci();
            w->cmdOk->click();
            QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("Sta per iniziare il ripristino dei dati da dischetto/chiavetta.")));
            QVERIFY(w->isVisible());
            QCOMPARE(d.Righe(), 0);
            d.amb.messaggi.risposte = {true};
            w->cmdOk->click();
            QVERIFY(!w->isVisible());
            QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Ripristino terminato"));
        }
        QVERIFY(modDatabase::DatabaseDitta());
        QCOMPARE(d.Righe(), righe);
    }

    // A firm that does not open is not backed up: the last good backup stays as it was.
    void copieDittaNonApribile_data() { RigheGuasti(); }
    void copieDittaNonApribile()
    {
        QFETCH(Guasto, guasto);
        Ditta d;
        Copia(d);
        const QMap<QString, QByteArray> prima = Contenuto(d.copie);
        QVERIFY(prima.contains(QStringLiteral("Brevix.001")));
        const QString file = d.cartella + QStringLiteral("/Brevix.mdb");
        modDatabase::ChiudiDatabase();
        GuastaArchivio(file, guasto);
        d.amb.messaggi.Pulisci();
        auto w = Apri(QStringLiteral("C"));
        w->show();
        w->chkVerifica->setChecked(false);
        d.amb.messaggi.risposte = {true, true};
        w->cmdOk->click();
        QCOMPARE(d.amb.messaggi.Testi(),
                 QStringList{MessaggioGuasto(file, guasto)});
        QVERIFY(Contenuto(d.copie) == prima);
        QVERIFY(!modDatabase::DatabaseDitta());
        QVERIFY(w->isVisible());
    }

    // A restore over a firm that does not open, answered No when the name differs: the program
    // goes on, the firm stays closed and as it was.
    void ripristinoAltraDittaNo()
    {
        Ditta d;
        Copia(d);
        const QString file = d.cartella + QStringLiteral("/Brevix.mdb");
        modDatabase::ChiudiDatabase();
        GuastaArchivio(file, Guasto::NonSqlite);
        const QByteArray guastato = LeggiFile(file);
        d.amb.messaggi.Pulisci();
        auto w = Apri(QStringLiteral("R"));
        w->show();
        d.amb.messaggi.risposte = {true, false};  // go on; not with another firm's data
        w->cmdOk->click();
        const QStringList testi = d.amb.messaggi.Testi();
        QCOMPARE(testi.size(), 3);
        QVERIFY(testi.at(1).contains(QStringLiteral("I dati in uso contengono la seguente ragione sociale: NON DETERMINATA \n\n")));
        QCOMPARE(testi.at(2), QStringLiteral("Il ripristino non è stato effettuato"));
        QVERIFY(!w->isVisible());
        QVERIFY(!modDatabase::DatabaseDitta());
        QVERIFY(LeggiFile(file) == guastato);
    }

    // A verify or restore refused by a folder named like a volume: the window closes, and the
    // window the user was in has the keyboard again, in the field he left.
    void cartellaVolumeFuoco_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("coda");
        QTest::newRow("verifica") << "V" << "Impossibile effettuare la verifica.";
        QTest::newRow("ripristino") << "R" << "Ripristino non eseguito.";
    }
    void cartellaVolumeFuoco()
    {
        QFETCH(QString, modo);
        QFETCH(QString, coda);
        Ditta d;
        QVERIFY(QDir(d.copie).mkdir(QStringLiteral("Brevix.001")));
        QWidget principale;
        auto* primo = new QLineEdit(&principale);
        auto* lasciato = new QLineEdit(&principale);
        auto* disposizione = new QVBoxLayout(&principale);
        disposizione->addWidget(primo);
        disposizione->addWidget(lasciato);
        principale.show();
        QApplication::setActiveWindow(&principale);
        QVERIFY(QTest::qWaitForWindowActive(&principale));
        lasciato->setFocus();
        QCOMPARE(QApplication::focusWidget(), lasciato);
        d.amb.messaggi.risposte = {true};  // the restore's question
        StackParametri::Push(modo);
        frmCopie w(&principale);
        // Shown as the program shows it, OK pressed once it is on screen.
        QTimer::singleShot(0, &w, [&w] { w.cmdOk->click(); });
        QCOMPARE(Modale::Mostra(&w), int(QDialog::Accepted));
        QVERIFY2(d.amb.messaggi.Ultimo().contains(QStringLiteral("\"Brevix.001\"")) && d.amb.messaggi.Ultimo().endsWith(coda),
                 qPrintable(d.amb.messaggi.Ultimo()));
        QTRY_COMPARE(QApplication::activeWindow(), &principale);
        QCOMPARE(QApplication::focusWidget(), lasciato);
    }

    void ripristinoSenzaDiritto()
    {
        Ditta d;
        // Logged in, without the administrator's right.
        OpzioniProgramma.ControlloAccessi = true;
        UtenteCorrente.Utente = QStringLiteral("MARIO");
        UtenteCorrente.Permessi.Amministratore = false;
        auto w = Apri(QStringLiteral("R"));
        w->show();
        w->cmdOk->click();
        QVERIFY(w->isVisible());
        QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
        QVERIFY(!d.amb.messaggi.Ultimo().startsWith(QStringLiteral("Sta per iniziare")));
        OpzioniProgramma.ControlloAccessi = false;
    }
};

QTEST_MAIN(TestFrmCopie)
#include "tst_frmCopie.moc"
