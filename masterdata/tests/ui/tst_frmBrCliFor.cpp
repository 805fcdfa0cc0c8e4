/*
 * Drives the register of clients and suppliers, frmBrCliFor, through its own widgets against a
 * small database, and checks the rows shown, the messages and the windows opened. A test builds a
 * Banco, then opens the register with Apri, which hands over the type through StackParametri.
 * Modal windows would block a test, so a Finestre object installs a handler that shows each one,
 * runs the test's action on it and closes it. Answers to questions are queued in amb.messaggi
 * before the click, and the message texts are read back after it.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/RecordCondivisi.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modScelte.h"
#include "masterdata/frmBrCliFor.h"
#include "masterdata/frmEditCliFor.h"
#include "masterdata/frmRicercaCliFor.h"
#include "masterdata/frmScCliFor.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/ui/Modale.h"

using modDatabase::Db;

namespace {

// The firm and its six parties. The four clients are those of type "C" or "E", the three suppliers
// those of type "F" or "E", so ROSSINI belongs to both registers.
struct Banco {
    AmbienteTest amb;
    Banco()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        // The names are chosen for the searches: "R_SSO" and "100% BIO" hold the wildcard
        // characters of SQL LIKE, and ROSSI and ROSSINI share a beginning. Each party gets the
        // city Milano, which the advanced search relies on.
        for (const auto& [nome, tipo, categoria] : QList<std::tuple<QString, QString, QString>>{
                 {"ROSSI", "C", "GROSSISTA"},
                 {"ROSSINI", "E", "DETTAGLIO"},
                 {"R_SSO", "C", ""},
                 {"100% BIO", "C", ""},
                 {"BIANCHI", "F", "GROSSISTA"},
                 {"VERDI", "F", ""}})
            Db().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, ClienteOFornitore, Tipo, RagioneSociale1, Citta) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {nome, tipo, categoria, nome + QStringLiteral(" srl"), QStringLiteral("Milano")});
    }
    // Gives a null value once the party is gone, which is how the deletion tests tell whether the
    // row is still there.
    QVariant IdDi(const QString& nome)
    {
        return Db().Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = ?"), {nome});
    }
};

// Takes the place of the user for modal windows as long as it lives. It must be created before the
// click that opens a window; afterwards aperte and nomi tell how many were opened and which.
class Finestre {
public:
    using Azione = std::function<void(QDialog*)>;
    explicit Finestre(Azione azione) : m_azione(std::move(azione))
    {
        // The handler found in place is kept so that the destructor can put it back. The new one
        // captures this, so the object must not be moved while it is installed.
        m_prima = Modale::ImpostaGestore([this](QDialog* d) {
            d->show();
            ++aperte;
            nomi << d->objectName();
            // The action may be empty. Windows are then just counted, named and closed again.
            if (m_azione)
                m_azione(d);
            // A window that the action has left open is rejected, so the caller sees a cancel. One
            // that the action has already accepted keeps its result.
            if (d->isVisible())
                d->reject();
            return d->result();
        });
    }
    // Without this, windows opened after the test would call into a destroyed object.
    ~Finestre() { Modale::ImpostaGestore(m_prima); }
    int aperte = 0;
    QStringList nomi;

private:
    Azione m_azione;
    Modale::Gestore m_prima;
};

// Reads the names from column 1 of the grid, in the order shown, so comparing the result checks
// the sort order as well as the rows.
QStringList Griglia(frmBrCliFor& br)
{
    QStringList n;
    QAbstractItemModel* m = br.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        n << m->index(r, 1).data().toString();
    return n;
}

// The name on the current record, or an empty string when the recordset stands before the first or
// after the last one and so has no record to read.
QString Corrente(frmBrCliFor& br)
{
    const db::Recordset& rs = br.Data1().Recordset();
    return rs.Bof() || rs.Eof() ? QString() : rs.Campo(QStringLiteral("nomeAbituale")).toString();
}

// Makes the named party the current record, on which the change, delete and print commands act.
// Aggiorna follows the search so that the data control takes up the new position.
void Posiziona(frmBrCliFor& br, const QString& nome)
{
    // A failed search marks the test as failed but returns only from this helper; the calling test
    // goes on.
    QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("nomeAbituale")}, {nome}));
    br.Data1().Aggiorna();
}

std::unique_ptr<frmBrCliFor> Apri(const QString& tipo)
{
    // The type has to be on the stack before the window is built, because the constructor takes it
    // from there.
    StackParametri::Push(tipo);
    return std::make_unique<frmBrCliFor>();
}

}  // namespace

class TestFrmBrCliFor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    // Turns any warning into a failure. Qt forgets the pattern when a test function ends, so it is
    // set in init, before each one, and not once in initTestCase.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void registri_data();
    void registri();
    void tipoNonValido();
    void registratoPerNome();
    void selezione_data();
    void selezione();
    void selezioneVuotaTieneLeRighe();
    void ricercaAvanzata();
    void ricercaAvanzataSenzaRisultati();
    void eliminaEntrambiDaFornitori();
    void eliminaInUso();
    void programmaEsterno();
    void tastoInGrigliaVaNelNome();
    void insInCasellaNonAggiunge();
    void aggiuntaFuoriSelezione();
    void sceltaDaElenco_data();
    void sceltaDaElenco();
    void stampe_data();
    void stampe();
    void finestraNonRegistrata();
    void permessi_data();
    void permessi();
};

void TestFrmBrCliFor::registri_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<bool>("scheda");
    // ROSSINI appears in both rows, being client and supplier. "R_SSO" comes before "ROSSI",
    // though in plain character codes the underscore (0x5F) follows the capital O (0x4F), so the
    // order is not a bytewise one.
    QTest::newRow("clienti") << "C" << "Selezione cliente" << QStringList{"100% BIO", "R_SSO", "ROSSI", "ROSSINI"} << false;
    QTest::newRow("fornitori") << "F" << "Selezione fornitore" << QStringList{"BIANCHI", "ROSSINI", "VERDI"} << true;
}

void TestFrmBrCliFor::registri()
{
    QFETCH(QString, tipo);
    QFETCH(QString, titolo);
    QFETCH(QStringList, righe);
    QFETCH(bool, scheda);
    Banco b;
    auto br = Apri(tipo);
    QCOMPARE(br->windowTitle(), titolo);
    QCOMPARE(Griglia(*br), righe);
    QCOMPARE(br->mnuSchedaFornitore->isVisible(), scheda);
    // No label sheet file in the firm folder.
    QVERIFY(!br->mnuStampaEtichette->isVisible());
    // The window must have taken off the stack the type that Apri pushed.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrCliFor::tipoNonValido()
{
    Banco b;
    // "E" is valid for a party but not for a register, which is either clients or suppliers.
    // Opening one with it must end the program.
    QVERIFY_TERMINA(Apri(QStringLiteral("E")));
}

void TestFrmBrCliFor::registratoPerNome()
{
    Banco b;
    QVERIFY(RegistroFinestre::Esiste(QStringLiteral("frmBrCliFor")));
    QVERIFY(RegistroFinestre::Esiste(QStringLiteral("frmScCliFor")));
    QVERIFY(RegistroFinestre::Esiste(QStringLiteral("frmEditCliFor")));
    QString titolo;
    Finestre f([&](QDialog* d) { titolo = d->windowTitle(); });
    StackParametri::Push(QStringLiteral("F"));
    // The window is opened by name alone and is modal, so the handler has already filled titolo
    // when this call returns.
    RegistroFinestre::Apri(QStringLiteral("frmBrCliFor"));
    QCOMPARE(titolo, QStringLiteral("Selezione fornitore"));
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrCliFor::selezione_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QStringList>("righe");
    // The case of the letters is ignored and the text must match the beginning of the name, so
    // "ross" finds ROSSI and ROSSINI.
    QTest::newRow("nome") << "ross" << "" << QStringList{"ROSSI", "ROSSINI"};
    // As a wildcard the underscore would stand for any character and bring in ROSSI and ROSSINI
    // too. Taken literally it leaves only R_SSO.
    QTest::newRow("sottolineato letterale") << "R_" << "" << QStringList{"R_SSO"};
    QTest::newRow("percentuale letterale") << "100%" << "" << QStringList{"100% BIO"};
    QTest::newRow("tipo") << "" << "D" << QStringList{"ROSSINI"};
    // Both conditions must hold: "R" alone fits three clients, and of these only ROSSI has a
    // category beginning with "GR". BIANCHI has that category too but is a supplier.
    QTest::newRow("nome e tipo") << "R" << "GR" << QStringList{"ROSSI"};
}

void TestFrmBrCliFor::selezione()
{
    QFETCH(QString, nome);
    QFETCH(QString, categoria);
    QFETCH(QStringList, righe);
    Banco b;
    auto br = Apri(QStringLiteral("C"));
    br->show();
    // Key presses and hasFocus depend on an active window, so the test waits for it before typing.
    QVERIFY(QTest::qWaitForWindowActive(br.get()));
    QTest::keyClicks(br->txtSeleziona, nome);
    QTest::keyClicks(br->txtSelTipo, categoria);
    // Typing in the boxes makes the select button the default one, so Return starts the selection.
    QVERIFY(br->cmdSeleziona->isDefault());
    QTest::keyClick(br->txtSeleziona, Qt::Key_Return);
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(Griglia(*br), righe);
    // After a selection that finds something, the default moves to the change button and the focus
    // to the grid, so a further Return would act on the current row.
    QVERIFY(br->cmdVar->isDefault());
    QVERIFY(br->DBGrid1->hasFocus());
    // Both boxes blank again: the whole register.
    br->txtSeleziona->clear();
    br->txtSelTipo->clear();
    br->cmdSeleziona->click();
    QCOMPARE(Griglia(*br).size(), 4);
}

void TestFrmBrCliFor::selezioneVuotaTieneLeRighe()
{
    Banco b;
    auto br = Apri(QStringLiteral("C"));
    br->show();
    QVERIFY(QTest::qWaitForWindowActive(br.get()));
    br->txtSeleziona->setText(QStringLiteral("ROSSI"));
    br->cmdSeleziona->click();
    QCOMPARE(Griglia(*br), (QStringList{"ROSSI", "ROSSINI"}));
    // No client name begins with the literal text "R%". The search finds nothing, gives its
    // message and leaves the two rows of the previous selection in place.
    br->txtSeleziona->setText(QStringLiteral("R%"));
    br->cmdSeleziona->click();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{QStringLiteral("Non è stato trovato nessun nominativo")});
    QCOMPARE(Griglia(*br), (QStringList{"ROSSI", "ROSSINI"}));
    QVERIFY(br->txtSeleziona->hasFocus());
    // Now only the category is filled in, so after the failed search the focus must go to that box
    // and not to the name.
    br->txtSeleziona->clear();
    br->txtSelTipo->setText(QStringLiteral("NESSUNO"));
    br->cmdSeleziona->click();
    QVERIFY(br->txtSelTipo->hasFocus());
}

void TestFrmBrCliFor::ricercaAvanzata()
{
    Banco b;
    Db().Esegui(QStringLiteral("UPDATE CliFor SET Note = 'sconto 10% fisso' WHERE nomeAbituale = 'ROSSINI'"));
    Db().Esegui(QStringLiteral("UPDATE CliFor SET Note = 'sconto 10 fisso' WHERE nomeAbituale = 'ROSSI'"));
    auto br = Apri(QStringLiteral("F"));
    QString titolo;
    Finestre f([&](QDialog* d) {
        auto* r = qobject_cast<frmRicercaCliFor*>(d);
        QVERIFY(r);
        titolo = r->windowTitle();
        QLineEdit* note = r->findChild<QLineEdit*>(QStringLiteral("txtNote"));
        QComboBox* modo = r->findChild<QComboBox*>(QStringLiteral("cmbNote"));
        QVERIFY(note && modo);
        // The action runs at both openings. The first time the box is empty and the criteria are
        // entered; the second time they are still there, so only OK is pressed.
        if (note->text().isEmpty()) {
            QCOMPARE(modo->currentText(), QStringLiteral("Inizia con"));
            note->setText(QStringLiteral("10%"));
            modo->setCurrentIndex(modo->findText(QStringLiteral("Contiene")));
        }
        r->cmdOK->click();
        QVERIFY(!r->isVisible());
    });
    br->mnuRicercaAvanzata->trigger();
    QCOMPARE(titolo, QStringLiteral("Ricerca avanzata fornitori"));
    // The typed "%" is a percent sign; ROSSINI is also a supplier ("E").
    QCOMPARE(Griglia(*br), QStringList{"ROSSINI"});
    // Shown again: the same window, criteria kept, and nothing left on the stack.
    frmRicercaCliFor* prima = br->FinestraRicerca();
    br->mnuRicercaAvanzata->trigger();
    QCOMPARE(br->FinestraRicerca(), prima);
    QCOMPARE(f.aperte, 2);
    QCOMPARE(prima->findChild<QLineEdit*>(QStringLiteral("txtNote"))->text(), QStringLiteral("10%"));
    QCOMPARE(Griglia(*br), QStringList{"ROSSINI"});
    QCOMPARE(StackParametri::Numero(), 0);
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    // A QPointer turns null when its object is destroyed. It shows that closing the register also
    // deletes the search window, which until then was only hidden.
    QPointer<frmRicercaCliFor> ricerca = prima;
    br->cmdChiudi->click();
    QVERIFY(!ricerca);
}

void TestFrmBrCliFor::ricercaAvanzataSenzaRisultati()
{
    Banco b;
    auto br = Apri(QStringLiteral("C"));
    bool restaAperta = false;
    Finestre f([&](QDialog* d) {
        auto* r = qobject_cast<frmRicercaCliFor*>(d);
        // As a wildcard pattern "Mil_no" would match Milano, the city of every party. Compared
        // literally it matches none.
        r->findChild<QLineEdit*>(QStringLiteral("txtCitta"))->setText(QStringLiteral("Mil_no"));
        r->findChild<QComboBox*>(QStringLiteral("cmbCitta"))->setCurrentIndex(1);  // "Uguale a"
        r->cmdOK->click();
        // Read before Finestre closes the window by itself; checking after the trigger would
        // always find it closed.
        restaAperta = r->isVisible();
    });
    br->mnuRicercaAvanzata->trigger();
    QVERIFY(restaAperta);
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{QStringLiteral("Non sono stati trovati nominativi")});
    QCOMPARE(Griglia(*br).size(), 4);
}

void TestFrmBrCliFor::eliminaEntrambiDaFornitori()
{
    Banco b;
    auto br = Apri(QStringLiteral("F"));
    Posiziona(*br, QStringLiteral("ROSSINI"));
    b.amb.messaggi.risposte = {true};
    br->cmdDel->click();
    // The question speaks of a supplier because the register is that of suppliers, even though
    // ROSSINI is a client as well.
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{QStringLiteral("Sei sicuro di voler eliminare questo fornitore ?")});
    QVERIFY(b.IdDi(QStringLiteral("ROSSINI")).isNull());
    QCOMPARE(Griglia(*br), (QStringList{"BIANCHI", "VERDI"}));
    // The current record becomes the one that followed the deleted row: in BIANCHI, ROSSINI, VERDI
    // that is VERDI.
    QCOMPARE(Corrente(*br), QStringLiteral("VERDI"));
    // Gone from the clients too.
    auto clienti = Apri(QStringLiteral("C"));
    QVERIFY(!Griglia(*clienti).contains(QStringLiteral("ROSSINI")));
}

void TestFrmBrCliFor::eliminaInUso()
{
    Banco b;
    // A row in Agenti now refers to ROSSI, so the deletion is refused even after the user has
    // confirmed it.
    Db().Esegui(QStringLiteral("INSERT INTO Agenti (idCliFor) VALUES (?)"), {b.IdDi(QStringLiteral("ROSSI"))});
    auto br = Apri(QStringLiteral("C"));
    Posiziona(*br, QStringLiteral("ROSSI"));
    b.amb.messaggi.risposte = {true};
    br->cmdDel->click();
    QCOMPARE(b.amb.messaggi.Testi(), (QStringList{QStringLiteral("Sei sicuro di voler eliminare questo cliente ?"),
                                                  QStringLiteral("Impossibile eliminare questo cliente: è utilizzato in altri archivi")}));
    // The refusal is a plain notice; only the message before it was a question.
    QCOMPARE(b.amb.messaggi.mostrati.last().tipo, Messaggi::Tipo::Notifica);
    QVERIFY(!b.IdDi(QStringLiteral("ROSSI")).isNull());
    QCOMPARE(Griglia(*br).size(), 4);
    // Answering No deletes nothing either.
    b.amb.messaggi.Pulisci();
    Posiziona(*br, QStringLiteral("R_SSO"));
    br->cmdDel->click();
    QVERIFY(!b.IdDi(QStringLiteral("R_SSO")).isNull());
}

void TestFrmBrCliFor::programmaEsterno()
{
    Banco b;
    const QString uscita = b.amb.ProgrammaFile(QStringLiteral("argomenti.txt"));
    // The blank in the file name checks that the path is passed as a whole and not split into
    // program and argument.
    const QString programma = b.amb.ProgrammaFile(QStringLiteral("scheda clienti.sh"));
    {
        QFile f(programma);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each run appends a line with the number of arguments and the first of them: "0:" for an
        // addition, "1:" and the party's id for a change.
        f.write(QStringLiteral("#!/bin/sh\necho \"$#:$1\" >> '%1'\n").arg(uscita).toUtf8());
    }
    QFile::setPermissions(programma, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProgrammiEsterni.ProgrammaInserimentoVariazioneClienti = programma;
    Finestre f({});
    auto clienti = Apri(QStringLiteral("C"));
    Posiziona(*clienti, QStringLiteral("ROSSI"));
    clienti->cmdIns->click();
    // The program runs on its own, so the test waits for its first line before starting the second
    // run. Otherwise the two lines could come in either order.
    QTRY_VERIFY(QFileInfo(uscita).size() > 0);
    clienti->cmdVar->click();
    const QString atteso = QStringLiteral("0:\n1:%1\n").arg(b.IdDi(QStringLiteral("ROSSI")).toLongLong());
    // The file is read again at each attempt, until the second line has arrived or the wait runs
    // out.
    QTRY_COMPARE(([&] {
                     QFile u(uscita);
                     return u.open(QIODevice::ReadOnly) ? QString::fromUtf8(u.readAll()) : QString();
                 }()),
                 atteso);
    QCOMPARE(f.aperte, 0);
    // The supplier register still has its own window.
    auto fornitori = Apri(QStringLiteral("F"));
    fornitori->cmdIns->click();
    QCOMPARE(f.nomi, QStringList{QStringLiteral("frmEditCliFor")});
}

void TestFrmBrCliFor::tastoInGrigliaVaNelNome()
{
    Banco b;
    auto br = Apri(QStringLiteral("C"));
    br->show();
    QVERIFY(QTest::qWaitForWindowActive(br.get()));
    br->DBGrid1->setFocus();
    // A letter typed in the grid moves to the name box and appears there as a capital.
    QTest::keyClick(br->DBGrid1, 'r');
    QVERIFY(br->txtSeleziona->hasFocus());
    QCOMPARE(br->txtSeleziona->text(), QStringLiteral("R"));
    // The second letter must be added to the first. If the move of focus had selected the text,
    // "O" would replace "R".
    QTest::keyClick(br->txtSeleziona, 'o');
    QCOMPARE(br->txtSeleziona->text(), QStringLiteral("RO"));
    QVERIFY(br->cmdSeleziona->isDefault());
}

void TestFrmBrCliFor::insInCasellaNonAggiunge()
{
    Banco b;
    auto br = Apri(QStringLiteral("C"));
    br->show();
    QVERIFY(QTest::qWaitForWindowActive(br.get()));
    Finestre f({});
    br->txtSeleziona->setFocus();
    // Insert adds a party only from the grid. In a text box the key must not open the edit window.
    QTest::keyClick(br->txtSeleziona, Qt::Key_Insert);
    QCOMPARE(f.aperte, 0);
    br->DBGrid1->setFocus();
    QTest::keyClick(br->DBGrid1, Qt::Key_Insert);
    QCOMPARE(f.nomi, QStringList{QStringLiteral("frmEditCliFor")});
}

void TestFrmBrCliFor::aggiuntaFuoriSelezione()
{
    Banco b;
    auto br = Apri(QStringLiteral("C"));
    // The list is narrowed to names beginning with "ROSS", so the party ZETA added below can't
    // appear in it. It is saved all the same, and a message explains why it isn't shown.
    br->txtSeleziona->setText(QStringLiteral("ROSS"));
    br->cmdSeleziona->click();
    Finestre f([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtNomeAbit"))->setText(QStringLiteral("ZETA"));
        d->findChild<QLineEdit*>(QStringLiteral("txtRagSoc1"))->setText(QStringLiteral("Zeta"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    br->cmdIns->click();
    QVERIFY(!b.IdDi(QStringLiteral("ZETA")).isNull());
    QCOMPARE(b.amb.messaggi.Testi(),
             QStringList{QStringLiteral("Non è possibile visualizzare il nominativo appena aggiunto: probabilmente avete chiesto di "
                                        "visualizzare solo alcuni nominativi mediante il pulsante SELEZIONA.")});
    QCOMPARE(Griglia(*br), (QStringList{"ROSSI", "ROSSINI"}));
}

void TestFrmBrCliFor::sceltaDaElenco_data()
{
    QTest::addColumn<bool>("conferma");
    QTest::newRow("OK sulla seconda riga") << true;
    QTest::newRow("Annulla") << false;
}

void TestFrmBrCliFor::sceltaDaElenco()
{
    QFETCH(bool, conferma);
    Banco b;
    QString titolo;
    QStringList candidati;
    Finestre f([&](QDialog* d) {
        auto* s = qobject_cast<frmScCliFor*>(d);
        QVERIFY(s);
        titolo = s->windowTitle();
        // The names are in column 0 of this window, not in column 1 as in the register. They are
        // collected here because the window is gone once ScegliCliente returns.
        for (int r = 0; r < s->DBGrid1->model()->rowCount(); ++r)
            candidati << s->DBGrid1->model()->index(r, 0).data().toString();
        QCOMPARE(s->DBGrid1->currentIndex().row(), 0);
        if (conferma) {
            // The first row is already current, so the second is chosen to show that the result
            // follows the grid.
            s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(1, 0));
            s->cmdOK->click();
        } else {
            s->cmdAnnulla->click();
        }
    });
    // "ross" fits two clients, so the choice is put to the user. Cancelling gives no value at all.
    const auto scelto = modScelte::ScegliCliente(QStringLiteral("ross"), false);
    QCOMPARE(scelto.has_value(), conferma);
    QCOMPARE(titolo, QStringLiteral("Selezione Cliente"));
    QCOMPARE(candidati, (QStringList{"ROSSI", "ROSSINI"}));
    if (conferma) {
        QCOMPARE(scelto->nomeAbituale, QStringLiteral("ROSSINI"));
        QCOMPARE(scelto->idCliFor, b.IdDi(QStringLiteral("ROSSINI")).toInt());
    }
}

void TestFrmBrCliFor::stampe_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("finestra");
    // Popping reverses the order of pushing: for "C", "E" the register pushes "E" first and "C"
    // last.
    QTest::addColumn<QStringList>("argomenti");  // as the window pops them
    QTest::newRow("elenco completo") << "C" << "mnuElencoCompleto" << "frmEleCliFor" << QStringList{"C", "E"};
    QTest::newRow("rubrica") << "F" << "mnuRubrica" << "frmEleCliFor" << QStringList{"F", "R"};
    QTest::newRow("scheda fornitore") << "F" << "mnuSchedaFornitore" << "frmSchedaFornitore" << QStringList{"id"};
    QTest::newRow("etichette") << "C" << "mnuStampaEtichette" << "frmStampaEtichette" << QStringList{};
    QTest::newRow("etichetta in coda") << "F" << "cmdAiuto" << "frmStampaEtichetteIndirizzi" << QStringList{"VERDI"};
}

void TestFrmBrCliFor::stampe()
{
    QFETCH(QString, tipo);
    QFETCH(QString, comando);
    QFETCH(QString, finestra);
    QFETCH(QStringList, argomenti);
    Banco b;
    // An empty file is enough to make the label command visible. It has to exist before the
    // register is opened.
    QFile foglio(QStringLiteral("BrevixFoglioEtichette.txt"));
    QVERIFY(foglio.open(QIODevice::WriteOnly));
    foglio.close();
    QStringList presi;
    QWidget* genitore = nullptr;
    // Registers a plain dialog under the name of the print window. It takes the expected number of
    // parameters off the stack and notes its parent, so the call is checked without the real
    // window.
    RegistroFinestre::Registra(finestra, [&](QWidget* g) {
        genitore = g;
        for (int i = 0; i < argomenti.size(); ++i)
            presi << StackParametri::Pop().toString();
        return new QDialog(g);
    });
    Finestre f({});
    auto br = Apri(tipo);
    br->show();
    QVERIFY(QTest::qWaitForWindowActive(br.get()));
    Posiziona(*br, tipo == u"C" ? QStringLiteral("ROSSI") : QStringLiteral("VERDI"));
    QVERIFY(br->mnuStampaEtichette->isVisible());
    // This one is reached with Ctrl+T on the help button, not through a menu action.
    if (comando == u"cmdAiuto") {
        br->cmdHelp->setFocus();
        QTest::keyClick(br->cmdHelp, Qt::Key_T, Qt::ControlModifier);
    } else {
        br->findChild<QAction*>(comando)->trigger();
    }
    // The registered function refers to local variables of this test, so it is removed before they
    // go out of scope.
    RegistroFinestre::Rimuovi(finestra);
    QCOMPARE(f.aperte, 1);
    QCOMPARE(genitore, br.get());
    // The id exists only after Banco has inserted the parties, so the word "id" in the row is
    // replaced here by the real value.
    if (argomenti == QStringList{"id"})
        argomenti = QStringList{b.IdDi(QStringLiteral("VERDI")).toString()};
    QCOMPARE(presi, argomenti);
    // Pushing more than the window takes would leave a remainder here.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrCliFor::finestraNonRegistrata()
{
    Banco b;
    // The test needs this name to be free, which holds because stampe removes its own
    // registration.
    QVERIFY(!RegistroFinestre::Esiste(QStringLiteral("frmSchedaFornitore")));
    auto br = Apri(QStringLiteral("F"));
    Posiziona(*br, QStringLiteral("VERDI"));
    br->mnuSchedaFornitore->trigger();
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{QStringLiteral("Errore interno: Finestra non registrata: frmSchedaFornitore")});
    // No window took the parameters, so the register itself must have cleared them after the
    // error.
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmBrCliFor::permessi_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<bool>("permesso");
    QTest::addColumn<int>("finestre");
    QTest::newRow("aggiunta clienti negata") << "C" << "cmdIns" << false << 0;
    QTest::newRow("aggiunta fornitori permessa") << "F" << "cmdIns" << true << 1;
    QTest::newRow("modifica clienti negata") << "C" << "cmdVar" << false << 0;
    QTest::newRow("modifica fornitori permessa") << "F" << "cmdVar" << true << 1;
    QTest::newRow("eliminazione clienti negata") << "C" << "cmdDel" << false << 0;
}

void TestFrmBrCliFor::permessi()
{
    QFETCH(QString, tipo);
    QFETCH(QString, pulsante);
    QFETCH(bool, permesso);
    QFETCH(int, finestre);
    Banco b;
    OpzioniProgramma.ControlloAccessi = true;
    // Area 1 clients: nothing but access; area 2 suppliers: everything.
    UtenteCorrente.Permessi.Moduli[2] = PermessiModulo{false, true, true, true};
    Finestre f({});
    auto br = Apri(tipo);
    // Counted beforehand, because the number of rows must stay the same in each case: a refused
    // command changes nothing, and a window that does open is closed by Finestre without saving.
    const int righe = Griglia(*br).size();
    br->findChild<QPushButton*>(pulsante)->click();
    QCOMPARE(f.aperte, finestre);
    // A refusal gives exactly one message, and a permitted command none.
    QCOMPARE(b.amb.messaggi.mostrati.size(), permesso ? 0 : 1);
    QCOMPARE(Griglia(*br).size(), righe);
}

QTEST_MAIN(TestFrmBrCliFor)
#include "tst_frmBrCliFor.moc"
