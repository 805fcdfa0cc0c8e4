// The maintenance and euro conversion windows used through their controls.
#include <QtTest>
#include <cstdio>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "GuastiArchivio.h"
#include "core/Contesto.h"
#include "core/frmChiediUtente.h"
#include "core/frmConvertiEuro.h"
#include "core/frmManutenzione.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modManutenzione.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

namespace {

struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Prova"));
        modOpzioni::LeggiOpzioni(Contesto::Corrente());
        UtenteCorrente = UtenteProgramma();
        QVERIFY(modDatabase::ApriDatabase());
    }
    QVariant Valore(const QString& sql) { return modDatabase::Db().Valore(sql); }
};

}  // namespace

class TestFrmManutenzione : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }

    void dataEliminazione_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QList<bool>>("risposte");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("movimenti");  // left of the two, dated 2003 and 2004
        QTest::newRow("non valida") << "31/13/2003" << QList<bool>{} << "Data eliminazione movimenti non corretta" << 2;
        QTest::newRow("No") << "31/12/2003" << QList<bool>{false} << "Verranno eliminati i movimenti di magazzino fino a tutto il 31/12/2003. Proseguo ?" << 2;
        QTest::newRow("Sì") << "31/12/2003" << QList<bool>{true} << "" << 1;
    }
    void dataEliminazione()
    {
        QFETCH(QString, data);
        QFETCH(QList<bool>, risposte);
        QFETCH(QString, messaggio);
        QFETCH(int, movimenti);
        Ditta d;
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (DataMovimento) VALUES ('2003-12-31'), ('2004-01-01')"));
        frmManutenzione w;
        w.show();
        QTest::keyClicks(w.txtDMovMag, data);
        d.amb.messaggi.risposte = risposte;
        w.cmdOk->click();
        if (!messaggio.isEmpty())
            QCOMPARE(d.amb.messaggi.mostrati.first().testo, messaggio);
        QCOMPARE(w.isVisible(), movimenti == 2);
        QVERIFY(modDatabase::DatabaseDitta());
        QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), movimenti);
    }

    void altriUtenti_data()
    {
        QTest::addColumn<bool>("aperta");     // the firm open here when OK is pressed
        QTest::addColumn<bool>("esclusiva");  // the other user holds it alone (else shares it)
        QTest::addColumn<bool>("blocco");     // and takes a lock while it is opened again
        QTest::newRow("ditta aperta, altro utente dentro") << true << false << false;
        QTest::newRow("ditta chiusa, altro utente dentro") << false << false << false;
        QTest::newRow("ditta chiusa, tenuta in esclusiva da un altro") << false << true << false;
        QTest::newRow("ditta aperta, bloccata alla riapertura") << true << false << true;
    }
    // Another user in: nothing changes and the window stays; the refusal is said once. A firm
    // that was open is open again (unless the other user keeps it from this one too, which is
    // then what is said); one that was closed stays closed.
    void altriUtenti()
    {
        QFETCH(bool, aperta);
        QFETCH(bool, esclusiva);
        QFETCH(bool, blocco);
        Ditta d;
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (DataMovimento) VALUES ('2003-12-31')"));
        const QString file = modDatabase::Db().File();
        if (!aperta)
            modDatabase::ChiudiDatabase();
        db::BloccoFile tenuta;
        std::unique_ptr<db::Connessione> altro;
        if (esclusiva)
            tenuta.Acquisisci(file, true);
        else
            altro = std::make_unique<db::Connessione>(file);
        if (blocco)
            altro->Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
        frmManutenzione w;
        w.show();
        QTest::keyClicks(w.txtDMovMag, QStringLiteral("31/12/2003"));
        d.amb.messaggi.risposte = {true};
        w.cmdOk->click();
        QStringList detti;  // what is said, not asked
        for (const GestoreTest::Voce& v : d.amb.messaggi.mostrati)
            if (v.tipo == Messaggi::Tipo::Messaggio)
                detti << v.testo;
        QCOMPARE(detti, QStringList{blocco ? modDatabase::TestoAttesaAnnullata() : modManutenzione::TestoAltriUtenti});
        QVERIFY(w.isVisible());
        QCOMPARE(modDatabase::DatabaseDitta() != nullptr, aperta && !blocco);
        if (altro && blocco)
            altro->Esegui(QStringLiteral("ROLLBACK"));
        altro.reset();
        tenuta.Rilascia();
        db::Connessione c(file);
        QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), 1);
    }

    // A damaged firm given to the repair alone: the damage is said once, and the firm is left
    // closed for the restore. Damaged pages are found by the repair's check, once the firm is
    // held alone; a file the exclusive opening itself refuses is said by the opening.
    void riparazioneDittaDanneggiata_data()
    {
        QTest::addColumn<Guasto>("guasto");
        QTest::addColumn<bool>("login");  // held alone before the damage shows
        QTest::newRow("pagine danneggiate") << Guasto::Pagine << true;
        QTest::newRow("non SQLite") << Guasto::NonSqlite << false;
        QTest::newRow("file mancante") << Guasto::Mancante << false;
    }
    void riparazioneDittaDanneggiata()
    {
        QFETCH(Guasto, guasto);
        QFETCH(bool, login);
        Ditta d;
        const QString file = QFileInfo(modDatabase::NomeFileDatabase()).absoluteFilePath();
        modDatabase::ChiudiDatabase();
        GuastaArchivio(file, guasto);
        // Its row cannot be read: the login, where only the master password gets in.
        QStringList mostrate;
        const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* f) {
            mostrate << f->objectName();
            auto* login = qobject_cast<frmChiediUtente*>(f);
            if (!login)
                return int(QDialog::Rejected);
            login->txtPassword->setText(QStringLiteral("QIL%DONU"));
            login->cmdOK_Click();
            return login->result();
        });
        frmManutenzione w;
        w.show();
        w.chkSoloRiparazione->setChecked(true);
        w.cmdOk->click();
        Modale::ImpostaGestore(prima);
        QCOMPARE(mostrate, login ? QStringList{QStringLiteral("frmChiediUtente")} : QStringList());
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{MessaggioGuasto(file, guasto)});
        QVERIFY(w.isVisible());
        QVERIFY(!modDatabase::DatabaseDitta());
    }

    void loginDellaDitta_data()
    {
        QTest::addColumn<bool>("entra");  // the master password typed, or Annulla
        QTest::newRow("password principale") << true;
        QTest::newRow("login annullato") << false;
    }
    // Access control on in the firm's row, but off in this session (the firm had not opened and
    // this user's settings remembered it off): held alone, the firm asks the login before the work.
    void loginDellaDitta()
    {
        QFETCH(bool, entra);
        Ditta d;
        modDatabase::Db().Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (DataMovimento) VALUES ('2003-12-31')"));
        modDatabase::ChiudiDatabase();
        Contesto::Corrente().OpzioniDellaDitta = false;
        OpzioniProgramma.ControlloAccessi = false;
        QStringList mostrate;
        const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* f) {
            mostrate << f->objectName();
            auto* login = qobject_cast<frmChiediUtente*>(f);
            if (!login)
                return int(QDialog::Rejected);
            if (!entra) {
                login->cmdAnnulla->click();
                return login->result();
            }
            login->txtPassword->setText(QStringLiteral("QIL%DONU"));
            login->cmdOK_Click();
            return login->result();
        });
        frmManutenzione w;
        w.show();
        QTest::keyClicks(w.txtDMovMag, QStringLiteral("31/12/2003"));
        d.amb.messaggi.risposte = {true};
        w.cmdOk->click();
        Modale::ImpostaGestore(prima);
        QCOMPARE(mostrate, QStringList{QStringLiteral("frmChiediUtente")});
        QVERIFY(OpzioniProgramma.ControlloAccessi);
        QCOMPARE(w.isVisible(), !entra);
        QCOMPARE(modDatabase::DatabaseDitta() != nullptr, entra);
        QCOMPARE(UtenteCorrente.Permessi.Amministratore, entra);
        db::Connessione c(modDatabase::NomeFileDatabase());
        QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), entra ? 0 : 1);
    }

    void sostituitaDuranteLaDomanda_data()
    {
        QTest::addColumn<bool>("conversione");
        QTest::addColumn<bool>("entra");  // the master password typed at the login, or Annulla
        QTest::addColumn<bool>("inEuro");  // the copy put in place already works in euro
        QTest::newRow("manutenzione, password principale") << false << true << false;
        QTest::newRow("manutenzione, login annullato") << false << false << false;
        QTest::newRow("conversione, password principale") << true << true << false;
        QTest::newRow("conversione, login annullato") << true << false << false;
        QTest::newRow("conversione, ditta già in euro") << true << true << true;
    }
    // An administrator logged in by name; while the window's question is on screen a copy of the
    // firm whose users are others is put at its path. Held alone, the firm asks its own login
    // before the work, and without it the work is not done. A copy already in euro is not
    // converted again.
    void sostituitaDuranteLaDomanda()
    {
        QFETCH(bool, conversione);
        QFETCH(bool, entra);
        QFETCH(bool, inEuro);
        Ditta d;
        modUtenti::ImpostaCostoHash(modUtenti::CostoHash::Minimo);
        const QString file = QFileInfo(modDatabase::NomeFileDatabase()).absoluteFilePath();
        const auto utenti = [](db::Connessione& c, const QString& nome, const QString& password) {
            UtenteProgramma u;
            u.Utente = nome;
            u.Password = modUtenti::CalcolaHashPassword(password);
            u.Permessi.Amministratore = true;
            QVERIFY(modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura& s) { modUtenti::SalvaUtenti(s, {u}); }));
        };
        utenti(modDatabase::Db(), QStringLiteral("ROSSI"), QStringLiteral("PRIMO"));
        modDatabase::Db().Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
        if (conversione) {
            modDatabase::Db().Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
            modDatabase::Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, PrezzoListino) VALUES ('A1', 1936.27)"));
        } else {
            modDatabase::Db().Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (DataMovimento) VALUES ('2003-12-31')"));
        }
        // Opened with its own settings, ROSSI logged in.
        modDatabase::ChiudiDatabase();
        QVERIFY(modDatabase::ApriDatabase());
        modOpzioni::LeggiOpzioni(Contesto::Corrente());
        Contesto::Corrente().OpzioniDellaDitta = true;
        QCOMPARE(ElencoUtenti.size(), 1);
        UtenteCorrente = ElencoUtenti.first();
        QVERIFY(OpzioniProgramma.ControlloAccessi);
        // The other firm: the same data, another administrator.
        const QString altra = file + QStringLiteral(".altra");
        QVERIFY(QFile::copy(file, altra));
        {
            db::Connessione c(altra);
            utenti(c, QStringLiteral("BIANCHI"), QStringLiteral("SECONDO"));
            if (inEuro)
                c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'E'"));
        }
        const QString domanda = conversione ? QStringLiteral("Prima di procedere con la conversione")
                                            : QStringLiteral("Verranno eliminati i movimenti di magazzino");
        d.amb.messaggi.mostrando = [&](const GestoreTest::Voce& v) {
            if (v.testo.startsWith(domanda))
                QCOMPARE(std::rename(QFile::encodeName(altra).constData(), QFile::encodeName(file).constData()), 0);
        };
        // What the work changes, read without taking the firm.
        const auto lavoro = [&] {
            db::Connessione c(file, db::Connessione::Modo::SolaLettura);
            return conversione ? c.Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00")).toString()
                               : c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toString();
        };
        const QString primaDelLavoro = lavoro();
        QString alLogin;
        QStringList mostrate;
        const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* f) {
            mostrate << f->objectName();
            auto* login = qobject_cast<frmChiediUtente*>(f);
            if (!login)
                return int(QDialog::Rejected);
            alLogin = lavoro();
            if (!entra) {
                login->cmdAnnulla->click();
                return login->result();
            }
            login->txtPassword->setText(QStringLiteral("QIL%DONU"));
            login->cmdOK_Click();
            return login->result();
        });
        std::unique_ptr<QDialog> w;
        if (conversione) {
            auto* f = new frmConvertiEuro;
            w.reset(f);
            w->show();
            d.amb.messaggi.risposte = {true, true};
            f->cmdOk->click();
        } else {
            auto* f = new frmManutenzione;
            w.reset(f);
            w->show();
            QTest::keyClicks(f->txtDMovMag, QStringLiteral("31/12/2003"));
            d.amb.messaggi.risposte = {true};
            f->cmdOk->click();
        }
        Modale::ImpostaGestore(prima);
        d.amb.messaggi.mostrando = nullptr;
        QVERIFY(!QFileInfo::exists(altra));  // put in place
        QCOMPARE(mostrate, QStringList{QStringLiteral("frmChiediUtente")});
        QCOMPARE(alLogin, inEuro ? QStringLiteral("E") : primaDelLavoro);  // before the work
        const bool fatto = entra && !inEuro;
        QCOMPARE(w->isVisible(), !fatto);
        QCOMPARE(d.amb.messaggi.Testi().contains(QStringLiteral("La conversione ad EURO è già stata effettuata")), inEuro);
        QVERIFY(UtenteCorrente.Utente != QLatin1String("ROSSI"));
        QCOMPARE(UtenteCorrente.Permessi.Amministratore, entra);
        modDatabase::ChiudiDatabase();
        db::Connessione c(file);
        QCOMPARE(c.Valore(QStringLiteral("SELECT Utente FROM Utenti")).toString(), QStringLiteral("BIANCHI"));
        if (conversione) {
            QCOMPARE(c.Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00")).toString(),
                     entra || inEuro ? QStringLiteral("E") : QStringLiteral("L"));
            QCOMPARE(c.Valore(QStringLiteral("SELECT PrezzoListino FROM Magazzino")).toDouble(), fatto ? 1.0 : 1936.27);
        } else {
            QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt(), entra ? 0 : 1);
        }
    }

    void conversione()
    {
        Ditta d;
        modDatabase::Db().Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, PrezzoListino) VALUES ('A1', 1936.27)"));
        modDatabase::ChiudiDatabase();
        QVERIFY(modDatabase::ApriDatabase());
        QCOMPARE(OpzioniProgramma.MonetaDefault, QStringLiteral("L"));
        frmConvertiEuro w;
        w.show();
        // The first question answered No: nothing happens.
        w.cmdOk->click();
        QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("Sei sicuro di voler procedere con la conversione ad EURO?")));
        QCOMPARE(d.Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00")).toString(), QStringLiteral("L"));
        d.amb.messaggi.risposte = {true, true};
        w.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Conversione terminata, ora Brevix è predisposto per il funzionamento in EURO."));
        QVERIFY(!w.isVisible());
        QCOMPARE(OpzioniProgramma.MonetaDefault, QStringLiteral("E"));
        QCOMPARE(d.Valore(QStringLiteral("SELECT PrezzoListino FROM Magazzino")).toDouble(), 1.0);
        // A second time only the notice.
        frmConvertiEuro ancora;
        ancora.show();
        d.amb.messaggi.Pulisci();
        ancora.cmdOk->click();
        QCOMPARE(d.amb.messaggi.Testi(), QStringList{QStringLiteral("La conversione ad EURO è già stata effettuata")});
        QVERIFY(ancora.isVisible());
    }
};

QTEST_MAIN(TestFrmManutenzione)
#include "tst_frmManutenzione.moc"
