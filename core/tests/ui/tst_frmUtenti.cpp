// The login window, the users list and the user window, driven through their controls.
#include <QtTest>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/frmChiediUtente.h"
#include "core/frmUtentiBrowse.h"
#include "core/frmUtentiEdit.h"
#include "core/frmVersioniDLL.h"
#include "core/modSistema.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "platform/Registro.h"

namespace {

// An empty password is stored as an empty string and not as the hash of one; that is how ZENO can
// enter with a blank box. Passwords are given here in capitals because the login box turns typed
// text into capitals: "rosa" is checked as "ROSA". The single right set on area 3 gives the edit
// window one ticked action to load.
UtenteProgramma Utente(const QString& nome, const QString& password)
{
    UtenteProgramma u;
    u.Utente = nome;
    u.Password = password.isEmpty() ? QString() : modUtenti::CalcolaHashPassword(password);
    u.Permessi.Moduli[3].Aggiungi = true;
    return u;
}

}  // namespace

// The windows under test work on the globals ElencoUtenti, UtenteCorrente and OpzioniProgramma,
// which init() sets again before each test and each data row. The login window turns a list choice
// and a password into UtenteCorrente. The edit window takes from the parameter stack the one-based
// position of the user to change, and writes to ElencoUtenti when OK is accepted. The messages
// raised along the way are collected in amb.
class TestFrmUtenti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    void init();
    void cleanup();
    void accesso_data();
    void accesso();
    void accessoNonListaDisabilitati();
    void accessoSenzaUtenti();
    void elencoAggiungiModificaElimina();
    void aggiuntaAnnullata();
    void modificaNonMostraPassword();
    void dipendenzeMagazzino();
    void amministratoreSpuntaTutto();
    void nuovoUtente();
    void conferme_data();
    void conferme();
    void tabDopoIlNome();
    void versioni();

private:
    // Held by pointer so that init() can build a fresh environment for each run and cleanup() can
    // destroy it, which also empties the list of messages.
    std::unique_ptr<AmbienteTest> amb;
};

void TestFrmUtenti::init()
{
    amb = std::make_unique<AmbienteTest>();
    // Set before the first hash is computed, so that both the master password and ANNA's are
    // hashed at the lowest cost.
    modUtenti::ImpostaCostoHash(modUtenti::CostoHash::Minimo);
    // The master password is kept in the registry as a hash, outside the list of users. It too is
    // hashed in capitals, to match what the login box produces.
    Registro::Scrivi(QLatin1String(modUtenti::SezionePasswordPrincipale), QLatin1String(modUtenti::ChiavePasswordPrincipale),
                     modUtenti::CalcolaHashPassword(QStringLiteral("QIL%DONU")));
    OpzioniProgramma = OpzioniProgrammaT();
    UtenteCorrente = UtenteProgramma{};
    // The tests rely on this order: ANNA is index 0 and has a password, ZENO is index 1 and has
    // none.
    ElencoUtenti = {Utente(QStringLiteral("ANNA"), QStringLiteral("ROSA")), Utente(QStringLiteral("ZENO"), QString())};
}

void TestFrmUtenti::cleanup()
{
    // A window that was given a position on the stack must have taken it off by now.
    QCOMPARE(StackParametri::Numero(), 0);
    amb.reset();
}

// An empty messaggio means that the login succeeds. An empty corrente together with an empty
// messaggio stands for the master password, which enters without a user name. Row -1 means that
// nobody is selected.
void TestFrmUtenti::accesso_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("corrente");
    QTest::newRow("giusta, digitata in minuscolo") << 0 << QStringLiteral("rosa") << QString() << QStringLiteral("ANNA");
    QTest::newRow("sbagliata") << 0 << QStringLiteral("rose") << QStringLiteral("Password non corretta") << QString();
    QTest::newRow("vuota per chi non ne ha") << 1 << QString() << QString() << QStringLiteral("ZENO");
    QTest::newRow("nessuno scelto") << -1 << QStringLiteral("rosa") << QStringLiteral("E' necessario selezionare un utente") << QString();
    QTest::newRow("password principale") << -1 << QStringLiteral("qil%donu") << QString() << QString();
}

void TestFrmUtenti::accesso()
{
    QFETCH(int, riga);
    QFETCH(QString, digitato);
    QFETCH(QString, messaggio);
    QFETCH(QString, corrente);
    frmChiediUtente f;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Scelta utente"));
    QCOMPARE(f.lbUtenti->count(), 2);
    QCOMPARE(f.lbUtenti->currentRow(), 0);
    QVERIFY(f.cmdOK->isDefault());
    // Passing -1 clears the selection that the window made on its own when it opened.
    f.lbUtenti->setCurrentRow(riga);
    // Typed key by key, as a user would, and the box must show capitals: "rosa" becomes "ROSA".
    QTest::keyClicks(f.txtPassword, digitato);
    QCOMPARE(f.txtPassword->text(), digitato.toUpper());
    QCOMPARE(f.txtPassword->echoMode(), QLineEdit::Password);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(amb->messaggi.Ultimo(), messaggio);
    // A refused login leaves the window open, and a QDialog that has not been closed still has its
    // initial result, which equals Rejected.
    QCOMPARE(f.result(), messaggio.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(f.isVisible(), !messaggio.isEmpty());
    QCOMPARE(UtenteCorrente.Utente, corrente);
    // Administrator rights come only with the master password. For that row both strings are
    // empty, so true is expected; for "sbagliata" the message is not empty, so false is expected
    // even though corrente is empty.
    QCOMPARE(UtenteCorrente.Permessi.Amministratore, messaggio.isEmpty() && corrente.isEmpty());
    QVERIFY(f.txtPassword->text().isEmpty());  // never kept
}

// With ANNA disabled, ZENO moves to row 0 of the list but stays at index 1 of ElencoUtenti. The
// window therefore cannot use the row as an index: it would pick ANNA. OK works with no typing
// because ZENO has no password and the first row is already selected.
void TestFrmUtenti::accessoNonListaDisabilitati()
{
    ElencoUtenti[0].Disabilitato = true;
    frmChiediUtente f;
    QCOMPARE(f.lbUtenti->count(), 1);
    QCOMPARE(f.lbUtenti->item(0)->text(), QStringLiteral("ZENO"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(UtenteCorrente.Utente, QStringLiteral("ZENO"));
}

// A firm whose users could not be read: only the master password opens, a wrong one is told as
// such and the password box keeps the focus.
void TestFrmUtenti::accessoSenzaUtenti()
{
    ElencoUtenti.clear();
    frmChiediUtente f;
    f.show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // check below needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.lbUtenti->count(), 0);
    f.txtPassword->setFocus();
    QTest::keyClicks(f.txtPassword, QStringLiteral("rosa"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    // The whole list is compared, so a further message, such as the one asking to select a user,
    // would make the test fail.
    QCOMPARE(amb->messaggi.Testi(), QStringList{QStringLiteral("Password non corretta")});
    QVERIFY(f.isVisible());
    QCOMPARE(QApplication::focusWidget(), f.txtPassword);
    // Typing starts again in an emptied box. Had "ROSA" been left there, the two texts would be
    // joined and the master password refused.
    QTest::keyClicks(f.txtPassword, QStringLiteral("qil%donu"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(UtenteCorrente.Permessi.Amministratore);
}

// Takes one list window through adding, changing and deleting, each step starting from what the
// previous one left. The edit window opens inside the click on the button, so its lambda has
// finished by the time the click returns.
void TestFrmUtenti::elencoAggiungiModificaElimina()
{
    frmUtentiBrowse b;
    QCOMPARE(b.windowTitle(), QStringLiteral("Selezione utente"));
    QCOMPARE(b.lbUtenti->count(), 2);
    QVERIFY(b.cmdModifica->isEnabled());

    {
        GestoreFinestre<frmUtentiEdit> g([](frmUtentiEdit& e, const bool&) {
            QVERIFY(e.txtUsername->text().isEmpty());
            QTest::keyClicks(e.txtUsername, QStringLiteral("CARLO"));
            // The two entries differ only in case and still match, because both boxes turn letters
            // into capitals. The password saved is "X1".
            QTest::keyClicks(e.txtPassword, QStringLiteral("x1"));
            QTest::keyClicks(e.txtPassword2, QStringLiteral("X1"));
            e.chkAggiungi[1]->setChecked(true);
            QTest::mouseClick(e.cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(b.cmdAggiungi, Qt::LeftButton);
        QCOMPARE(g.aperte, 1);
        QVERIFY(!g.rimastaAperta);
    }
    QCOMPARE(ElencoUtenti.size(), 3);
    QCOMPARE(ElencoUtenti.at(2).Utente, QStringLiteral("CARLO"));
    // The stored value is a hash, so it is verified with PasswordCorretta instead of being
    // compared with the text.
    QVERIFY(modUtenti::PasswordCorretta(ElencoUtenti.at(2).Password, QStringLiteral("X1")));
    QVERIFY(ElencoUtenti.at(2).Permessi.Moduli[1].Aggiungi);
    QCOMPARE(b.lbUtenti->count(), 3);
    // The new user becomes the selected one: three users, so row 2.
    QCOMPARE(b.lbUtenti->currentRow(), 2);

    {
        // A second handler in its own block, so that the one for adding is gone before Modifica is
        // pressed.
        GestoreFinestre<frmUtentiEdit> g([](frmUtentiEdit& e, const bool&) {
            QCOMPARE(e.txtUsername->text(), QStringLiteral("ZENO"));
            e.txtUsername->setText(QStringLiteral("ZENONE"));
            QTest::mouseClick(e.cmdOK, Qt::LeftButton);
        });
        b.lbUtenti->setCurrentRow(1);
        QTest::mouseClick(b.cmdModifica, Qt::LeftButton);
    }
    QCOMPARE(ElencoUtenti.at(1).Utente, QStringLiteral("ZENONE"));
    QCOMPARE(b.lbUtenti->item(1)->text(), QStringLiteral("ZENONE"));

    // The queued answer is No: the question must appear and nobody may be deleted.
    amb->messaggi.risposte = {false};
    QTest::mouseClick(b.cmdElimina, Qt::LeftButton);
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Sei sicuro di voler eliminare questo utente?"));
    QCOMPARE(amb->messaggi.mostrati.last().tipo, Messaggi::Tipo::ChiediConfermaNo);
    QCOMPARE(ElencoUtenti.size(), 3);
    // Each deletion asks again, so each turn queues its own Yes. No row is selected in between, so
    // the list itself has to keep a current row after a deletion for the count to go 3, 2, 1, 0.
    for (int i = 0; i < 3; ++i) {
        amb->messaggi.risposte = {true};
        QTest::mouseClick(b.cmdElimina, Qt::LeftButton);
    }
    QVERIFY(ElencoUtenti.isEmpty());
    QVERIFY(!b.cmdModifica->isEnabled());
    QVERIFY(!b.cmdElimina->isEnabled());
}

// Cancelling must leave both ElencoUtenti and the visible list at the two users they had, even
// though a name had been typed.
void TestFrmUtenti::aggiuntaAnnullata()
{
    const int prima = int(ElencoUtenti.size());
    frmUtentiBrowse b;
    GestoreFinestre<frmUtentiEdit> g([](frmUtentiEdit& e, const bool&) {
        QTest::keyClicks(e.txtUsername, QStringLiteral("NESSUNO"));
        QTest::mouseClick(e.cmdAnnulla, Qt::LeftButton);
    });
    QTest::mouseClick(b.cmdAggiungi, Qt::LeftButton);
    QCOMPARE(ElencoUtenti.size(), prima);
    QCOMPARE(b.lbUtenti->count(), prima);
}

// The password is never shown; left blank it stays as it was.
void TestFrmUtenti::modificaNonMostraPassword()
{
    const QString hash = ElencoUtenti.at(0).Password;
    // Positions on the stack count from 1, so 1 means ElencoUtenti.at(0). It has to be pushed
    // before the window is built.
    StackParametri::Push(qint16(1));
    frmUtentiEdit e;
    QCOMPARE(e.windowTitle(), QStringLiteral("Utenti"));
    QVERIFY(e.txtPassword->text().isEmpty());
    QVERIFY(e.txtPassword2->text().isEmpty());
    QCOMPARE(e.txtPassword->echoMode(), QLineEdit::Password);
    QVERIFY(e.cmdOK->isDefault());
    // One unrelated right is changed, to show that OK really saves while the blank password boxes
    // leave the hash alone.
    e.chkTabelle->setChecked(true);
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    QCOMPARE(ElencoUtenti.at(0).Password, hash);
    QVERIFY(ElencoUtenti.at(0).Permessi.Tabelle);
}

// Bills of materials and stock movements follow the warehouse; actions follow access.
void TestFrmUtenti::dipendenzeMagazzino()
{
    StackParametri::Push(qint16(1));
    frmUtentiEdit e;
    // isVisible() is false for children of a window that has not been shown, so the visibility
    // checks below need this.
    e.show();
    // The box says the opposite of the stored field: ticked means NonAccede is false, which is the
    // default for ANNA.
    QVERIFY(e.chkAccesso[3]->isChecked());
    QVERIFY(e.chkAccesso[4]->isEnabled());
    QVERIFY(e.chkAggiungi[4]->isEnabled());
    QVERIFY(e.chkAggiungi[3]->isChecked());
    QVERIFY(!e.chkAccesso[10]->isVisible());
    QVERIFY(e.chkAccesso[9]->isVisible());

    // Taking access away from area 3 disables its own actions and everything in areas 4 and 5,
    // access boxes included. Area 6 stays enabled, so the effect does not spread to the areas that
    // follow.
    e.chkAccesso[3]->click();
    QVERIFY(!e.chkAccesso[3]->isChecked());
    for (int area : {4, 5}) {
        QVERIFY(!e.chkAccesso[area]->isEnabled());
        QVERIFY(!e.chkAggiungi[area]->isEnabled());
        QVERIFY(!e.chkModifica[area]->isEnabled());
        QVERIFY(!e.chkElimina[area]->isEnabled());
    }
    QVERIFY(!e.chkAggiungi[3]->isEnabled());
    QVERIFY(e.chkAccesso[6]->isEnabled());

    // Giving access back must enable the dependent areas again, down to their action boxes.
    e.chkAccesso[3]->click();
    QVERIFY(e.chkAccesso[4]->isEnabled());
    QVERIFY(e.chkElimina[5]->isEnabled());

    // Area 7 shows the plain case, where losing access disables the area's own actions.
    e.chkAccesso[7]->click();
    QVERIFY(!e.chkModifica[7]->isEnabled());
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    // The unticked box is saved as NonAccede true. Area 3 was clicked twice, so it ends as it
    // began, with access.
    QVERIFY(ElencoUtenti.at(0).Permessi.Moduli[7].NonAccede);
    QVERIFY(!ElencoUtenti.at(0).Permessi.Moduli[3].NonAccede);
}

void TestFrmUtenti::amministratoreSpuntaTutto()
{
    // Access is denied everywhere first. Otherwise the access boxes would start out ticked, and
    // finding them ticked later would prove nothing.
    for (PermessiModulo& m : ElencoUtenti[0].Permessi.Moduli)
        m.NonAccede = true;
    StackParametri::Push(qint16(1));
    frmUtentiEdit e;
    e.show();
    e.chkAmministratore->click();
    QVERIFY(e.chkTabelle->isChecked());
    QVERIFY(e.chkCopie->isChecked());
    // Areas are numbered from 1 to NumeroAree inclusive, and the arrays of boxes are indexed with
    // those same numbers.
    for (int area = 1; area <= modUtenti::NumeroAree; ++area)
        for (QCheckBox* c : {e.chkAccesso[area], e.chkAggiungi[area], e.chkModifica[area], e.chkElimina[area]})
            QVERIFY(c->isChecked());
    // Unticking keeps the other boxes, and still ticks tables and backups.
    e.chkTabelle->setChecked(false);
    // Tables was cleared just before, so finding it ticked afterwards can only come from this
    // click.
    e.chkAmministratore->click();
    QVERIFY(!e.chkAmministratore->isChecked());
    QVERIFY(e.chkTabelle->isChecked());
    QVERIFY(e.chkElimina[10]->isChecked());
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    // The first value is NonAccede, so access is granted, followed by the three actions. Area 10
    // is saved like the others although its access box is hidden in the window.
    QCOMPARE(ElencoUtenti.at(0).Permessi.Moduli[10], (PermessiModulo{false, true, true, true}));
}

// A new user starts with access to all the areas but may not add, change or delete in them, and
// has no general rights.
void TestFrmUtenti::nuovoUtente()
{
    ElencoUtenti.append(modUtenti::NuovoUtente());
    // The new user is last, so its one-based position equals the size of the list: two users plus
    // one gives 3, which is index 2.
    StackParametri::Push(qint32(ElencoUtenti.size()));
    frmUtentiEdit e;
    for (int area = 1; area <= modUtenti::NumeroAree; ++area) {
        QVERIFY(e.chkAccesso[area]->isChecked());
        QVERIFY(!e.chkAggiungi[area]->isChecked());
        QVERIFY(!e.chkModifica[area]->isChecked());
        QVERIFY(!e.chkElimina[area]->isChecked());
    }
    QVERIFY(!e.chkAmministratore->isChecked());
    QVERIFY(!e.chkTabelle->isChecked());
    QVERIFY(!e.chkCopie->isChecked());
    QCOMPARE(e.chkAccesso[13]->text(), QStringLiteral("Contabilità"));
}

// The rows all edit ANNA, and each breaks one rule. In the second she keeps her own name, which
// does not count as a duplicate. In the third "zeno" must clash with ZENO despite the different
// case. The fuoco column names the box where the user is sent to correct the entry.
void TestFrmUtenti::conferme_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("conferma");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");
    QTest::newRow("nome mancante") << QString() << QString() << QString() << QStringLiteral("Nome utente mancante")
                                   << QStringLiteral("txtUsername");
    QTest::newRow("conferma diversa") << QStringLiteral("ANNA") << QStringLiteral("a") << QStringLiteral("b")
                                      << QStringLiteral("La password e la conferma password non diverse") << QStringLiteral("txtPassword");
    QTest::newRow("nome già usato") << QStringLiteral("zeno") << QString() << QString()
                                    << QStringLiteral("Esiste già un utente con questo nome") << QStringLiteral("txtUsername");
}

void TestFrmUtenti::conferme()
{
    QFETCH(QString, nome);
    QFETCH(QString, password);
    QFETCH(QString, conferma);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    const QString hash = ElencoUtenti.at(0).Password;
    StackParametri::Push(qint16(1));
    frmUtentiEdit e;
    e.show();
    QApplication::setActiveWindow(&e);
    e.txtUsername->setText(nome);
    QTest::keyClicks(e.txtPassword, password);
    QTest::keyClicks(e.txtPassword2, conferma);
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    QCOMPARE(amb->messaggi.Ultimo(), messaggio);
    QVERIFY(e.isVisible());
    // This asks the window for its own focus child, which is known even when the window is not the
    // active one.
    QCOMPARE(e.focusWidget()->objectName(), fuoco);
    // A refused OK must write nothing: neither the name nor the password hash may have changed.
    QCOMPARE(ElencoUtenti.at(0).Utente, QStringLiteral("ANNA"));
    QCOMPARE(ElencoUtenti.at(0).Password, hash);
}

// Tab from the name goes through the password and its confirmation before any right: a new
// user typed name, Tab, password, Tab, confirmation is saved with that password and no right
// ticked by the keys.
void TestFrmUtenti::tabDopoIlNome()
{
    ElencoUtenti.append(modUtenti::NuovoUtente());
    StackParametri::Push(qint32(ElencoUtenti.size()));
    frmUtentiEdit e;
    e.show();
    QApplication::setActiveWindow(&e);
    // The keys below are sent to whichever widget has the focus, so the window must be active or
    // there would be none to receive them.
    QVERIFY(QTest::qWaitForWindowActive(&e));
    e.txtUsername->setFocus();
    QStringList percorso{QApplication::focusWidget()->objectName()};
    // Five Tabs after the starting box give the six names compared below.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        percorso << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(percorso, (QStringList{"txtUsername", "txtPassword", "txtPassword2", "chkAmministratore", "chkTabelle", "chkCopie"}));

    e.txtUsername->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CARLO"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The space in the password matters: Space toggles a focused check box, so if Tab had landed
    // on a right instead of the password, this text would have ticked it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PW 1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PW 1"));
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    QVERIFY(!e.isVisible());
    QCOMPARE(ElencoUtenti.last().Utente, QStringLiteral("CARLO"));
    QVERIFY(modUtenti::PasswordCorretta(ElencoUtenti.last().Password, QStringLiteral("PW 1")));
    // All the rights are compared with those of an untouched new user, so a single box toggled by
    // the typing would show up.
    QVERIFY(ElencoUtenti.last().Permessi == modUtenti::NuovoUtente().Permessi);
}

// The text lists loaded libraries by file name, so this check expects a Linux system with Qt 6
// linked dynamically.
void TestFrmUtenti::versioni()
{
    frmVersioniDLL f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Informazioni sul sistema"));
    QVERIFY(f.txtTesto->isReadOnly());
    QVERIFY(f.txtTesto->toPlainText().contains(QLatin1String("libQt6Widgets.so")));
    QVERIFY(!f.txtTesto->toPlainText().contains(QLatin1Char('\r')));
    // The clipboard is compared with the text from modSistema and not with the box, so the copy
    // must match the source exactly.
    QTest::mouseClick(f.cmdCopia, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), modSistema::ElencoVersioniDll());
}

QTEST_MAIN(TestFrmUtenti)
#include "tst_frmUtenti.moc"
