// The firm window as a user drives it.
#include <QtTest>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "Fixture.h"
#include "core/frmSceltaAzienda.h"
#include "core/modSistema.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

// Each test builds an AmbienteTest, adds firms with CreaDitta and only then constructs the window,
// because the list is already filled when the constructor returns. Modal boxes are answered by the
// handler given to Modale::ImpostaGestore, and the messages shown are read back from amb.messaggi.
class TestFrmSceltaAzienda : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row, also when a check has ended the test
    // early. The handlers capture addresses of the test's local variables, so one left in place
    // would write to dead variables when a later test opens a box.
    void cleanup() { Modale::ImpostaGestore({}); }
    void elencoEScelta();
    void okSenzaSelezione();
    void frecceEInvio();
    void domandaNuovaAziendaNelloSchermo();
    void chiusuraComeAnnulla();
    void aggiungi_data();
    void aggiungi();
    void aggiungiNonConsentitaNonElencata();
    void elimina_data();
    void elimina();

private:
    // Widgets are found by object name, so renaming one in the window makes these lookups return
    // null, and the callers use the result without a test.
    static QListWidget* Lista(frmSceltaAzienda& w) { return w.findChild<QListWidget*>(QStringLiteral("lbAziende")); }
    static QPushButton* Pulsante(frmSceltaAzienda& w, const char* nome) { return w.findChild<QPushButton*>(QLatin1String(nome)); }
    // The name must match the whole text of the row. A failed QVERIFY here returns from this
    // helper only: the test is marked as failed, but its next lines still run.
    static void Seleziona(frmSceltaAzienda& w, const QString& nome)
    {
        const auto voci = Lista(w)->findItems(nome, Qt::MatchExactly);
        QVERIFY(!voci.isEmpty());
        Lista(w)->setCurrentItem(voci.first());
    }
    // Answers the input box with a text (or cancels it when the text is null), recording its prompt.
    static void RispondiInputBox(const QString& testo, QString* domanda)
    {
        // The text is captured by value because the handler runs after this function has returned.
        // The string behind domanda belongs to the caller and must live until the box has been
        // answered.
        Modale::ImpostaGestore([testo, domanda](QDialog* d) {
            auto* box = qobject_cast<QInputDialog*>(d);
            if (!box) return int(QDialog::Rejected);
            // The prompt is stored before the null check, so the row that cancels can check it
            // too.
            if (domanda) *domanda = box->labelText();
            // Null and blank differ: QString() cancels the box, while a text of three spaces is
            // typed and accepted.
            if (testo.isNull()) return int(QDialog::Rejected);
            box->setTextValue(testo);
            return int(QDialog::Accepted);
        });
    }
};

// The long question of the new firm wraps: the box, its answer and its buttons fit a 1280 px
// screen, its text whole, in a box of a fixed size as every other window the user may not resize.
void TestFrmSceltaAzienda::domandaNuovaAziendaNelloSchermo()
{
    AmbienteTest amb;
    frmSceltaAzienda w;
    QSize dimensione, minima, massima;
    bool pulsantiDentro = false, testoIntero = false;
    Modale::ImpostaGestore([&](QDialog* d) {
        // The handler shows the box itself, so that the layout has run and the sizes and positions
        // read below are real ones.
        d->show();
        // Takes the larger of the actual size and the smallest size the layout asks for, side by
        // side. A box of 400x150 whose layout needs 420x160 gives 420x160, which then differs from
        // its maximum size and fails the last comparison.
        dimensione = d->size().expandedTo(d->minimumSizeHint());
        minima = d->minimumSize();
        massima = d->maximumSize();
        pulsantiDentro = true;
        // Buttons may sit inside a nested container, so their corner is mapped to the box's
        // coordinates before testing that they lie within it.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            pulsantiDentro = pulsantiDentro && d->rect().contains(QRect(b->mapTo(d, QPoint(0, 0)), b->size()));
        // The label is recognised by the start of its text. It must be at least as high as its
        // wrapped text needs at its present width; testoIntero starts false, so a question that is
        // not found fails as well.
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("Introdurre il nome della nuova azienda")))
                testoIntero = l->isVisible() && l->height() >= l->heightForWidth(l->width());
        return int(QDialog::Rejected);
    });
    // The call returns only after the handler has run, so the values it filled in can be checked
    // straight away.
    w.cmdAggiungi_Click();
    // A default QSize is -1x-1 and not valid, so this proves that the box was really opened.
    QVERIFY(dimensione.isValid());
    QVERIFY2(dimensione.width() <= 1280 && dimensione.height() <= 768, qPrintable(QStringLiteral("%1x%2").arg(dimensione.width()).arg(dimensione.height())));
    QVERIFY(pulsantiDentro);
    QVERIFY(testoIntero);
    // Equal minimum and maximum sizes are what makes a Qt window impossible to resize.
    QCOMPARE(minima, massima);
    QCOMPARE(massima, dimensione);
}

void TestFrmSceltaAzienda::elencoEScelta()
{
    AmbienteTest amb;
    // Beta is created before Alfa, so finding Alfa in the first row proves that the list is sorted
    // and not in order of creation.
    amb.CreaDitta(QStringLiteral("Beta"));
    amb.CreaDitta(QStringLiteral("Alfa"));
    frmSceltaAzienda w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Brevix: Scelta azienda"));
    QCOMPARE(Lista(w)->count(), 2);
    QCOMPARE(Lista(w)->item(0)->text(), QStringLiteral("Alfa"));
    // Nothing is selected at opening, even with firms in the list, and both buttons depend on a
    // selection.
    QVERIFY(!Pulsante(w, "cmdOK")->isEnabled());
    QVERIFY(!Pulsante(w, "cmdElimina")->isEnabled());
    Seleziona(w, QStringLiteral("Beta"));
    QVERIFY(Pulsante(w, "cmdOK")->isEnabled());
    QVERIFY(Pulsante(w, "cmdElimina")->isEnabled());
    // Help lives in the program folder, before and after a firm folder becomes current.
    const QString guida = QDir(amb.Programma()).absoluteFilePath(QStringLiteral("Guida/html/SceltaAzienda.htm"));
    QCOMPARE(modFinestre::FileGuida(QStringLiteral("SceltaAzienda.htm")), guida);
    QTest::mouseClick(Pulsante(w, "cmdOK"), Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.AziendaScelta(), QStringLiteral("Beta"));
    // OK also makes the firm's folder the current directory. A help path resolved against the
    // current directory would change here, hence the same FileGuida check on both sides of the
    // click.
    QCOMPARE(QDir::current().dirName(), QStringLiteral("AZ_Beta"));
    QCOMPARE(modFinestre::FileGuida(QStringLiteral("SceltaAzienda.htm")), guida);
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

// Arrows choose the firm they move to; Enter opens it.
void TestFrmSceltaAzienda::frecceEInvio()
{
    AmbienteTest amb;
    amb.CreaDitta(QStringLiteral("Alfa"));
    amb.CreaDitta(QStringLiteral("Beta"));
    frmSceltaAzienda w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Lista(w)->setFocus();
    // No firm is selected at opening; with two rows, two presses end on the last one, Beta.
    QTest::keyClick(Lista(w), Qt::Key_Down);
    QTest::keyClick(Lista(w), Qt::Key_Down);
    QCOMPARE(Lista(w)->currentItem()->text(), QStringLiteral("Beta"));
    QVERIFY(Lista(w)->currentItem()->isSelected());
    QVERIFY(Pulsante(w, "cmdOK")->isEnabled());
    // Return is sent to the list, not to the button, and must give the same result as a click on
    // OK.
    QTest::keyClick(Lista(w), Qt::Key_Return);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.AziendaScelta(), QStringLiteral("Beta"));
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

void TestFrmSceltaAzienda::okSenzaSelezione()
{
    AmbienteTest amb;
    amb.CreaDitta(QStringLiteral("Alfa"));
    frmSceltaAzienda w;
    // The slot is called directly because OK is disabled without a selection, and a simulated
    // click on a disabled button would do nothing.
    w.cmdOK_Click();
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("E' necessario selezionare un'azienda"));
    QVERIFY(w.AziendaScelta().isEmpty());
    // A refused OK must leave the current directory on the program folder.
    QCOMPARE(QDir::currentPath(), amb.Programma());
}

void TestFrmSceltaAzienda::chiusuraComeAnnulla()
{
    AmbienteTest amb;
    frmSceltaAzienda w;
    w.show();
    QVERIFY(w.close());  // the close box
    QVERIFY(w.Annullata());
    QVERIFY(w.AziendaScelta().isEmpty());
}

// Every row starts from a program folder holding only Alfa. The columns are the text typed, the
// last message expected and the firms listed afterwards.
void TestFrmSceltaAzienda::aggiungi_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QStringList>("elenco");
    QTest::newRow("nuova") << QStringLiteral("Rossi") << QStringLiteral("La nuova azienda è stata creata con successo")
                           << QStringList{QStringLiteral("Alfa"), QStringLiteral("Rossi")};
    QTest::newRow("esistente") << QStringLiteral("Alfa")
                               << QStringLiteral("Impossibile proseguire: esiste già una azienda con il nome appena introdotto")
                               << QStringList{QStringLiteral("Alfa")};
    const QString doppia = QStringLiteral("Impossibile proseguire: esiste già una azienda con il nome appena introdotto");
    const QString lettere = QStringLiteral("Impossibile proseguire: il nome azienda specificato contiene delle lettere non accettabili");
    // Names that look like an existing one get the duplicate message, not a failed creation.
    QTest::newRow("altre maiuscole") << QStringLiteral("ALFA") << doppia << QStringList{QStringLiteral("Alfa")};
    // Spaces around the name are dropped and case is ignored before the comparison, so " alfa "
    // collides with Alfa.
    QTest::newRow("spazi intorno") << QStringLiteral(" alfa ") << doppia << QStringList{QStringLiteral("Alfa")};
    // The name holds a zero-width space between "Al" and "fa". It looks like Alfa on screen, but
    // is refused for its characters and not as a duplicate.
    QTest::newRow("invisibile") << QStringLiteral("Al\u200Bfa") << lettere << QStringList{QStringLiteral("Alfa")};
    // The trimmed name is the one used for the folder too: the test looks for AZ_Rossi.
    QTest::newRow("nuova tagliata") << QStringLiteral("  Rossi ") << QStringLiteral("La nuova azienda è stata creata con successo")
                                    << QStringList{QStringLiteral("Alfa"), QStringLiteral("Rossi")};
    QTest::newRow("punto") << QStringLiteral("A.B")
                           << QStringLiteral("Impossibile proseguire: il nome azienda specificato contiene delle lettere non accettabili")
                           << QStringList{QStringLiteral("Alfa")};
    // Three spaces trim down to nothing, which ends the operation without a message, just like the
    // cancelled box in the next row.
    QTest::newRow("vuoto") << QStringLiteral("   ") << QString() << QStringList{QStringLiteral("Alfa")};
    QTest::newRow("annulla") << QString() << QString() << QStringList{QStringLiteral("Alfa")};
}

void TestFrmSceltaAzienda::aggiungi()
{
    QFETCH(QString, nome);
    QFETCH(QString, messaggio);
    QFETCH(QStringList, elenco);
    AmbienteTest amb;
    amb.CreaDitta(QStringLiteral("Alfa"));
    frmSceltaAzienda w;
    QString domanda;
    // The answer must be in place before the click, because the click opens the box and waits for
    // its result.
    RispondiInputBox(nome, &domanda);
    QTest::mouseClick(Pulsante(w, "cmdAggiungi"), Qt::LeftButton);
    QVERIFY(domanda.startsWith(QStringLiteral("Introdurre il nome della nuova azienda da creare.\r\n\r\nIl nome deve essere più corto di 15 lettere e non deve contenere le seguenti dieci lettere: \\/:*?.<>|\"\r\n\r\n")));
    QCOMPARE(amb.messaggi.Ultimo(), messaggio);
    QStringList vista;
    for (int i = 0; i < Lista(w)->count(); ++i)
        vista << Lista(w)->item(i)->text();
    QCOMPARE(vista, elenco);
    // The folders are checked besides the list: each firm shown must have its own database file.
    for (const QString& n : elenco)
        QVERIFY(QFileInfo::exists(amb.ProgrammaFile(QStringLiteral("AZ_") + n + QStringLiteral("/Brevix.mdb"))));
    // A new firm is the chosen one.
    if (elenco.size() > 1) {
        QVERIFY(Lista(w)->currentItem() && Lista(w)->currentItem()->isSelected());
        QCOMPARE(Lista(w)->currentItem()->text(), elenco.last());
    }
}

// Creating a firm and being allowed to see it are separate: the folder is made and success is
// reported, but the list leaves out a firm that the user's groups do not include.
void TestFrmSceltaAzienda::aggiungiNonConsentitaNonElencata()
{
    AmbienteTest amb;
    amb.CreaDitta(QStringLiteral("Alfa"));
    {
        const QString file = amb.ProgrammaFile(QStringLiteral("Utenti.mdb"));
        QFile f(file);
        // An empty file is a valid empty SQLite database, so the tables can be created in it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        db::Connessione c(file);
        c.Esegui(QStringLiteral("CREATE TABLE Utenti (Utente TEXT, AccessoTotale INTEGER)"));
        c.Esegui(QStringLiteral("CREATE TABLE UtentiGruppi (Utente TEXT, Gruppo TEXT)"));
        c.Esegui(QStringLiteral("CREATE TABLE GruppiAziende (Gruppo TEXT, Azienda TEXT)"));
        // The current user has no full access and belongs to group G, which is granted only ALFA.
        // The folder is named Alfa, so the single row found below also shows that case is ignored
        // in the match.
        c.Esegui(QStringLiteral("INSERT INTO Utenti VALUES (?, 0)"), {modSistema::NomeUtenteWindows()});
        c.Esegui(QStringLiteral("INSERT INTO UtentiGruppi VALUES (?, 'G')"), {modSistema::NomeUtenteWindows()});
        c.Esegui(QStringLiteral("INSERT INTO GruppiAziende VALUES ('G', 'ALFA')"));
    }
    frmSceltaAzienda w;
    QCOMPARE(Lista(w)->count(), 1);
    RispondiInputBox(QStringLiteral("Nascosta"), nullptr);
    w.cmdAggiungi_Click();
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("La nuova azienda è stata creata con successo"));
    QVERIFY(QFileInfo::exists(amb.ProgrammaFile(QStringLiteral("AZ_Nascosta/Brevix.mdb"))));
    QCOMPARE(Lista(w)->count(), 1);
}

// Each row gives the answers in order, whether the firm is gone at the end and how many questions
// were asked. Only two yeses delete; a first no stops before the second question.
void TestFrmSceltaAzienda::elimina_data()
{
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<bool>("eliminata");
    QTest::addColumn<int>("domande");
    QTest::newRow("sì sì") << QList<bool>{true, true} << true << 2;
    QTest::newRow("sì no") << QList<bool>{true, false} << false << 2;
    QTest::newRow("no") << QList<bool>{false} << false << 1;
}

void TestFrmSceltaAzienda::elimina()
{
    QFETCH(QList<bool>, risposte);
    QFETCH(bool, eliminata);
    QFETCH(int, domande);
    AmbienteTest amb;
    amb.CreaDitta(QStringLiteral("Alfa"));
    amb.CreaDitta(QStringLiteral("Beta"));
    frmSceltaAzienda w;
    Seleziona(w, QStringLiteral("Alfa"));
    // The answers must be set before the click, since the questions are asked while it is being
    // handled.
    amb.messaggi.risposte = risposte;
    QTest::mouseClick(Pulsante(w, "cmdElimina"), Qt::LeftButton);
    QCOMPARE(amb.messaggi.mostrati.size(), domande);
    QCOMPARE(amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::ChiediConfermaNo);
    QCOMPARE(amb.messaggi.mostrati.first().testo, QStringLiteral("Sei sicuro di voler eliminare l'azienda selezionata?"));
    // With a single question the list of messages has no entry 1, so the second text is read only
    // when two were expected.
    if (domande == 2)
        QCOMPARE(amb.messaggi.mostrati.at(1).testo,
                 QStringLiteral("Se si elimina una azienda tutti i dati verranno persi e non saranno più recuperabili in alcun modo.\r\n\r\n"
                                "Sei veramente sicuro di voler eliminare l'azienda selezionata e perdere tutti i dati dell'azienda?"));
    // The whole folder must be gone, not only its database, and Beta must be untouched in either
    // case.
    QCOMPARE(QFileInfo::exists(amb.ProgrammaFile(QStringLiteral("AZ_Alfa"))), !eliminata);
    QCOMPARE(Lista(w)->count(), eliminata ? 1 : 2);
    QVERIFY(QFileInfo::exists(amb.ProgrammaFile(QStringLiteral("AZ_Beta/Brevix.mdb"))));
}

// Provides main() and runs the private slots. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFrmSceltaAzienda)
#include "tst_frmSceltaAzienda.moc"
