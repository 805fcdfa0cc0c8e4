/*
 * Opens the customer and supplier edit window the ways the program does, from the browse list or
 * by name with its parameters on the shared stack, then works its controls and checks messages,
 * focus, layout and the saved row. Banco prepares the firm and its lookup rows and reads CliFor
 * back. Finestre takes over the showing of modal windows, so it must exist before anything opens
 * one; its action runs inside that call. Parameters have to be pushed in a set order, and the
 * window gives back one value. Because checks in an action end just the action, several tests copy
 * what they saw into variables and compare them afterwards.
 */
#include <QtTest>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/StackParametri.h"
#include "core/ui/modFinestre.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmBrCliFor.h"
#include "masterdata/frmEditCliFor.h"
#include "masterdata/frmIndirizzoSedeLegale.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Registro.h"
#include "platform/ui/Modale.h"

using modDatabase::Db;

namespace {

// Compared in full with the message shown, carriage returns included.
const QString NomeDoppio = QStringLiteral(
    "Questo nome abituale è già presente in archivio.\r\r"
    "Tenete presente che non è necessario registrare due volte lo stesso nominativo come cliente e fornitore: esiste una "
    "casella che permette di specificare che il nominativo è contemporaneamente cliente e fornitore.");
const QString DomandaPiva =
    QStringLiteral("Negli archivi è già presente un altro nominativo con questa partita IVA: sei sicuro di voler proseguire?");
const QString ContoAssente = QStringLiteral("Il codice del conto non è presente in archivio");

// One row in each lookup table, so index 0 of a combo box, or the first Down key, picks a known
// entry. CliFor is left for the tests to fill. The account 001.002.003, "Clienti Italia", is the
// single one that exists: any other code must be refused.
struct Banco {
    AmbienteTest amb;
    Banco()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, Tipo) VALUES ('001.002.003', 'Clienti Italia', 'CE')"));
        Db().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione) VALUES ('Rimessa diretta')"));
        Db().Esegui(QStringLiteral("INSERT INTO TabellaVettori (Descrizione) VALUES ('Corriere Rapido')"));
        Db().Esegui(QStringLiteral("INSERT INTO BancheAppoggio (BancaAppoggio, BancaAppoggio2, ABI, CAB) "
                                   "VALUES ('Banca Uno', 'Filiale di Lodi', '01234', '56789')"));
    }
    // Writes straight to the table, past the checks of the window, which is how two parties with
    // the same VAT number can be set up. The address "Via Roma 1" is the value the tests look for
    // to show that nothing was saved. An empty VAT number is stored as NULL.
    qint64 Aggiungi(const QString& nome, const QString& tipo, const QString& piva = QString())
    {
        Db().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, ClienteOFornitore, RagioneSociale1, PartitaIVA, Indirizzo, "
                                   "FasciaDiPrezzo) VALUES (?, ?, ?, ?, 'Via Roma 1', '2')"),
                    {nome, tipo, nome + QStringLiteral(" srl"), piva.isEmpty() ? QVariant() : QVariant(piva)});
        // Has to follow the insertion at once: another one in between would change the last id.
        return Db().UltimoId();
    }
    // A column name cannot be a bound parameter, so it is put into the statement, in quotes; the
    // id is bound.
    QVariant Campo(qint64 id, const QString& campo)
    {
        return Db().Valore(QStringLiteral("SELECT \"%1\" FROM CliFor WHERE idCliFor = ?").arg(campo), {id});
    }
    QVariant IdDi(const QString& nome)
    {
        return Db().Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = ?"), {nome});
    }
    int Righe() { return Db().Valore(QStringLiteral("SELECT count(*) FROM CliFor")).toInt(); }
};

// Works each modal window the code under test shows; a window still open afterwards is closed
// with Annulla.
class Finestre {
public:
    using Azione = std::function<void(QDialog*)>;
    // Installs its own handler for modal windows and keeps the one it replaces.
    explicit Finestre(Azione azione) : m_azione(std::move(azione))
    {
        // Stands in for the modal loop: shows the window, runs the action and gives back the
        // result to the code that opened it. It can be entered again while an action is running,
        // as happens when the edit window opens the registered-office window.
        m_prima = Modale::ImpostaGestore([this](QDialog* d) {
            d->show();
            // Checks made on entering or leaving a box depend on focus, and focus moves only in an
            // active window.
            QApplication::setActiveWindow(d);
            // The warning is enough to fail the test, because init makes every warning a failure.
            if (!QTest::qWaitForWindowActive(d))
                qWarning("window not active");
            ++aperte;
            m_azione(d);
            // A refused save leaves the window visible. Rejecting it here lets the call that
            // opened it return, as a cancellation.
            if (d->isVisible())
                d->reject();
            return d->result();
        });
    }
    // Gives back the previous handler. Where a test has two of these objects, the later one is
    // destroyed first, so the handlers are restored in the right order.
    ~Finestre() { Modale::ImpostaGestore(m_prima); }
    int aperte = 0;

private:
    Azione m_azione;
    Modale::Gestore m_prima;
};

// Stops the program when the control is missing or of another type, so the callers can use the
// pointer without testing it.
template <class T>
T* Controllo(QWidget* f, const char* nome)
{
    T* c = f->findChild<T*>(QLatin1String(nome));
    if (!c)
        qFatal("missing control %s", nome);
    return c;
}
QLineEdit* Casella(QWidget* f, const char* nome) { return Controllo<QLineEdit>(f, nome); }
// Works as a user does: taking the focus makes the box left behind run its checks on leaving,
// selecting all makes the text replace the old one, and single keys pass through the limits of the
// box. An empty text has no keys to send, hence Delete.
void Scrivi(QWidget* f, const char* nome, const QString& testo)
{
    QLineEdit* c = Casella(f, nome);
    c->setFocus();
    c->selectAll();
    if (testo.isEmpty())
        QTest::keyClick(c, Qt::Key_Delete);
    else
        QTest::keyClicks(c, testo);
}
void Premi(QWidget* f, const char* nome) { Controllo<QPushButton>(f, nome)->click(); }

// The edit window opened by another window: push, open by name, pop the result.
QVariant ApriDaAltraFinestra(int azione, const QString& tipo, const QVariant& id = QVariant())
{
    // The last value pushed is the first one taken: the action lies on top, below it the kind, and
    // below that the id, which goes with action 5 alone. The value popped at the end is the
    // window's answer: for action 4 the new id or -1, for action 5 the party's name.
    if (azione == 5)
        StackParametri::Push(id);
    StackParametri::Push(tipo);
    StackParametri::Push(azione);
    RegistroFinestre::Apri(QStringLiteral("frmEditCliFor"));
    return StackParametri::Pop();
}

}  // namespace

class TestFrmEditCliFor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void aggiuntaDalElenco();
    void datiSalvatiERiletti();
    void pilaAzione4_data();
    void pilaAzione4();
    void pilaAzione5();
    void nomeAbitualeDoppio();
    void partitaIvaDoppia_data();
    void partitaIvaDoppia();
    void contoRifiutato_data();
    void contoRifiutato();
    void contoDaDescrizione();
    void controlliInUscita_data();
    void controlliInUscita();
    void nomeInRagioneSociale_data();
    void nomeInRagioneSociale();
    void layoutPerTipo_data();
    void layoutPerTipo();
    void etichetteDaFileImpostazioni();
    void annullato();
    void sedeLegale();
    void bancaDallaLista();
    void etichettaRapida();
    void tipoNonValido();
    void paginaGiuSalvaESposta();
    void agenteNonTrovato();
    void noteIngrandite();
    void tabEsceDalleNote();
    void tabSegueIDati_data();
    void tabSegueIDati();
    void caratteriDiControlloTolti();
    void testoOltreLaColonna_data();
    void testoOltreLaColonna();
};

// Adds a customer from the list and looks at what is saved in the fields nobody filled in.
void TestFrmEditCliFor::aggiuntaDalElenco()
{
    Banco b;
    b.Aggiungi(QStringLiteral("ALFA"), QStringLiteral("C"));
    // The browse window takes its kind from the stack, so this comes before it is built.
    StackParametri::Push(QStringLiteral("C"));
    frmBrCliFor br;
    Finestre finestre([](QDialog* d) {
        auto* f = qobject_cast<frmEditCliFor*>(d);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Aggiunta clienti"));
        QVERIFY(!Controllo<QPushButton>(f, "cmdPrec")->isVisible());
        // Typed in small letters; the row is looked up below as ZETA, so the name must have been
        // turned into capitals.
        Scrivi(f, "txtNomeAbit", QStringLiteral("zeta"));
        Scrivi(f, "txtRagSoc1", QStringLiteral("Zeta spa"));
        Premi(f, "cmdOK");
        QVERIFY(!f->isVisible());
    });
    Premi(&br, "cmdIns");
    QCOMPARE(finestre.aperte, 1);
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    const qint64 id = b.IdDi(QStringLiteral("ZETA")).toLongLong();
    QVERIFY(id > 0);
    QCOMPARE(b.Campo(id, QStringLiteral("ClienteOFornitore")).toString(), QStringLiteral("C"));
    // Defaults of a new party: price band 1, amounts 0, no withholding. The account and the agent
    // left blank are NULL, not 0 or an empty text.
    QCOMPARE(b.Campo(id, QStringLiteral("FasciaDiPrezzo")).toString(), QStringLiteral("1"));
    QCOMPARE(b.Campo(id, QStringLiteral("SpeseBanca")).toLongLong(), 0);
    QCOMPARE(b.Campo(id, QStringLiteral("ScontoAbituale")).toDouble(), 0.0);
    QCOMPARE(b.Campo(id, QStringLiteral("Ritenuta")).toString(), QStringLiteral("N"));
    QVERIFY(b.Campo(id, QStringLiteral("idContoCliente")).isNull());
    QVERIFY(b.Campo(id, QStringLiteral("idAgente")).isNull());
    // The grid shows the party just added.
    QCOMPARE(br.Data1().Recordset().Campo(QStringLiteral("idCliFor")).toLongLong(), id);
    // The kind pushed above was consumed and nothing else was left behind.
    QCOMPARE(StackParametri::Numero(), 0);
}

// Two rounds on the same row: filled in and saved as a customer, then opened as a supplier to see
// that every value comes back in its displayed form.
void TestFrmEditCliFor::datiSalvatiERiletti()
{
    Banco b;
    const qint64 agente = b.Aggiungi(QStringLiteral("AGENTE UNO"), QStringLiteral("F"));
    // An agent is a party with a row of its own in Agenti; without it the name would not be found
    // as an agent.
    Db().Esegui(QStringLiteral("INSERT INTO Agenti (idCliFor) VALUES (?)"), {agente});
    const qint64 id = b.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("C"));
    Finestre finestre([&](QDialog* d) {
        auto* f = qobject_cast<frmEditCliFor*>(d);
        QVERIFY(f);
        // Amounts are stored as integers in ten-thousandths: 1234.5 x 10000 = 12345000. On
        // reopening, the same amount reads 1.234,50.
        Scrivi(f, "txtSpeseBanca", QStringLiteral("1234,5"));
        Scrivi(f, "txtScontoAbituale", QStringLiteral("12,5"));
        // Part of the name in small letters is enough: it is resolved to AGENTE UNO.
        Scrivi(f, "txtAgente", QStringLiteral("agente"));
        Scrivi(f, "txtDNascita", QStringLiteral("05/03/1961"));
        // Each group is filled with zeros to three digits, so 1.2.3 becomes 001.002.003.
        Scrivi(f, "txtContoCliente", QStringLiteral("1.2.3"));
        // Ticked on a customer, it makes the party both customer and supplier, saved as E.
        Controllo<QCheckBox>(f, "chkCliFor")->click();
        Controllo<QRadioButton>(f, "optFasciaPrezzo3")->click();
        Controllo<QComboBox>(f, "cmbCondPag")->setCurrentIndex(0);
        Controllo<QComboBox>(f, "cmbVett1")->setCurrentIndex(0);
        Controllo<QPlainTextEdit>(f, "txtNote")->setPlainText(QStringLiteral("riga 1\nriga 2"));
        Premi(f, "cmdOK");
    });
    QCOMPARE(ApriDaAltraFinestra(5, QStringLiteral("C"), id).toString(), QStringLiteral("ROSSI"));
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(b.Campo(id, QStringLiteral("ClienteOFornitore")).toString(), QStringLiteral("E"));
    QCOMPARE(b.Campo(id, QStringLiteral("SpeseBanca")).toLongLong(), 12345000);
    QCOMPARE(b.Campo(id, QStringLiteral("ScontoAbituale")).toDouble(), 12.5);
    QCOMPARE(b.Campo(id, QStringLiteral("idAgente")).toLongLong(), agente);
    QCOMPARE(b.Campo(id, QStringLiteral("DNascita")).toString(), QStringLiteral("1961-03-05"));
    QCOMPARE(b.Campo(id, QStringLiteral("idContoCliente")).toString(), QStringLiteral("001.002.003"));
    QCOMPARE(b.Campo(id, QStringLiteral("FasciaDiPrezzo")).toString(), QStringLiteral("3"));
    QVERIFY(!b.Campo(id, QStringLiteral("idCondPag")).isNull());
    QVERIFY(!b.Campo(id, QStringLiteral("idVettore1")).isNull());
    QCOMPARE(b.Campo(id, QStringLiteral("Note")).toString(), QStringLiteral("riga 1\nriga 2"));
    // A box nobody touched keeps its stored value through the save.
    QCOMPARE(b.Campo(id, QStringLiteral("Indirizzo")).toString(), QStringLiteral("Via Roma 1"));

    // Opened again from the supplier side: what was saved is shown; blanks stay blank.
    Db().Esegui(QStringLiteral("UPDATE CliFor SET ScontoAbituale = 0, SpeseTrasporto = 0 WHERE idCliFor = ?"), {id});
    Finestre riletta([&](QDialog* d) {
        auto* f = qobject_cast<frmEditCliFor*>(d);
        QCOMPARE(f->windowTitle(), QStringLiteral("Modifica fornitori"));
        QCOMPARE(Casella(f, "txtSpeseBanca")->text(), QStringLiteral("1.234,50"));
        // The stored 0 written just above is shown as an empty box.
        QCOMPARE(Casella(f, "txtScontoAbituale")->text(), QString());
        QCOMPARE(Casella(f, "txtSpeseTrasporto")->text(), QString());
        QCOMPARE(Casella(f, "txtAgente")->text(), QStringLiteral("AGENTE UNO"));
        QCOMPARE(f->IdAgente(), int(agente));
        QCOMPARE(Casella(f, "txtDNascita")->text(), QStringLiteral("05/03/1961"));
        QCOMPARE(Casella(f, "txtContoCliente")->toolTip(), QStringLiteral("Clienti Italia"));
        QVERIFY(Controllo<QCheckBox>(f, "chkCliFor")->isChecked());
        QVERIFY(Controllo<QRadioButton>(f, "optFasciaPrezzo3")->isChecked());
        QCOMPARE(Controllo<QComboBox>(f, "cmbCondPag")->currentText(), QStringLiteral("Rimessa diretta"));
        QCOMPARE(Controllo<QComboBox>(f, "cmbVett1")->currentText(), QStringLiteral("Corriere Rapido"));
        // "E" seen from suppliers shows both accounts.
        QVERIFY(Casella(f, "txtContoCliente")->isVisible());
        QVERIFY(Casella(f, "txtContoFornitore")->isVisible());
        // Filling the boxes from the row must not count as a change made by the user.
        QVERIFY(!f->DatiModificati);
        // Unticking "Cliente/Fornitore" saves the window's kind.
        Controllo<QCheckBox>(f, "chkCliFor")->click();
        QVERIFY(!Casella(f, "txtContoCliente")->isVisible());
        Premi(f, "cmdOK");
    });
    QCOMPARE(ApriDaAltraFinestra(5, QStringLiteral("F"), id).toString(), QStringLiteral("ROSSI"));
    QCOMPARE(b.Campo(id, QStringLiteral("ClienteOFornitore")).toString(), QStringLiteral("F"));
    // The hidden client account is still saved.
    QCOMPARE(b.Campo(id, QStringLiteral("idContoCliente")).toString(), QStringLiteral("001.002.003"));
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestFrmEditCliFor::pilaAzione4_data()
{
    QTest::addColumn<bool>("conferma");
    QTest::newRow("OK") << true;
    QTest::newRow("Annulla") << false;
}

void TestFrmEditCliFor::pilaAzione4()
{
    QFETCH(bool, conferma);
    Banco b;
    b.Aggiungi(QStringLiteral("ESISTENTE"), QStringLiteral("F"));
    const int righe = b.Righe();
    // A marker below the parameters. Finding it on top at the end proves that the window took just
    // its own values and gave back one.
    StackParametri::Push(QStringLiteral("sotto"));
    Finestre finestre([&](QDialog* d) {
        auto* f = qobject_cast<frmEditCliFor*>(d);
        QCOMPARE(f->windowTitle(), QStringLiteral("Aggiunta fornitori"));
        QCOMPARE(f->CurAz, 4);
        Scrivi(f, "txtNomeAbit", QStringLiteral("NUOVO"));
        Scrivi(f, "txtRagSoc1", QStringLiteral("Nuovo srl"));
        Premi(f, conferma ? "cmdOK" : "cmdAnnulla");
        QVERIFY(!f->isVisible());
    });
    const QVariant risultato = ApriDaAltraFinestra(4, QStringLiteral("F"));
    if (conferma) {
        // The answer is the key of the new row, so the caller can select the party at once.
        QCOMPARE(risultato.toLongLong(), b.IdDi(QStringLiteral("NUOVO")).toLongLong());
        QCOMPARE(b.Righe(), righe + 1);
        QCOMPARE(b.Campo(risultato.toLongLong(), QStringLiteral("ClienteOFornitore")).toString(), QStringLiteral("F"));
    } else {
        // -1 cannot be the key of a party; the row count confirms that nothing was written.
        QCOMPARE(risultato.toInt(), -1);
        QCOMPARE(b.Righe(), righe);
    }
    // Exactly one value came back, above what the caller had.
    QCOMPARE(StackParametri::Pop().toString(), QStringLiteral("sotto"));
    QCOMPARE(StackParametri::Numero(), 0);
}

// Action 5 opens an existing party and answers with its name, not its id.
void TestFrmEditCliFor::pilaAzione5()
{
    Banco b;
    const qint64 id = b.Aggiungi(QStringLiteral("VECCHIO"), QStringLiteral("C"));
    Finestre finestre([&](QDialog* d) {
        auto* f = qobject_cast<frmEditCliFor*>(d);
        QCOMPARE(f->CurAz, 5);
        QCOMPARE(Casella(f, "txtNomeAbit")->text(), QStringLiteral("VECCHIO"));
        // Opened for one party, the window has no list to move through, so the button for the next
        // one is hidden.
        QVERIFY(!Controllo<QPushButton>(f, "cmdSucc")->isVisible());
        Scrivi(f, "txtNomeAbit", QStringLiteral("NUOVO NOME"));
        Premi(f, "cmdOK");
    });
    // The answer is the name after the change. The second opening is cancelled and gives the
    // stored name, by now the new one.
    QCOMPARE(ApriDaAltraFinestra(5, QStringLiteral("C"), id).toString(), QStringLiteral("NUOVO NOME"));
    QCOMPARE(b.Campo(id, QStringLiteral("nomeAbituale")).toString(), QStringLiteral("NUOVO NOME"));
    // Closed without saving: the name as stored.
    Finestre annulla([](QDialog* d) { Premi(d, "cmdAnnulla"); });
    QCOMPARE(ApriDaAltraFinestra(5, QStringLiteral("C"), id).toString(), QStringLiteral("NUOVO NOME"));
    QCOMPARE(StackParametri::Numero(), 0);
}

// The existing ROSSI is a supplier and the new one a customer typed in small letters: the name
// must be unique across both kinds and whatever the case typed.
void TestFrmEditCliFor::nomeAbitualeDoppio()
{
    Banco b;
    b.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("F"));
    const int righe = b.Righe();
    bool rimastaAperta = false;
    Finestre finestre([&](QDialog* d) {
        Scrivi(d, "txtNomeAbit", QStringLiteral("rossi"));
        Scrivi(d, "txtRagSoc1", QStringLiteral("Rossi di Mario"));
        Premi(d, "cmdOK");
        rimastaAperta = d->isVisible();
    });
    // OK was refused, and closing the window afterwards counts as a cancellation.
    QCOMPARE(ApriDaAltraFinestra(4, QStringLiteral("C")).toInt(), -1);
    QVERIFY(rimastaAperta);
    QCOMPARE(b.amb.messaggi.Testi(), QStringList{NomeDoppio});
    QCOMPARE(b.Righe(), righe);
}

void TestFrmEditCliFor::partitaIvaDoppia_data()
{
    QTest::addColumn<QString>("tipoEsistente");
    QTest::addColumn<bool>("ridigita");
    // An empty list leaves the question without an answer, which the expected results treat as a
    // no.
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<bool>("domanda");
    QTest::addColumn<bool>("salvato");
    // The number is already shared, but nobody typed in its box, so saving another field asks
    // nothing.
    QTest::newRow("solo indirizzo cambiato") << "C" << false << QList<bool>{} << false << true;
    QTest::newRow("numero ridigitato, no") << "C" << true << QList<bool>{} << true << false;
    QTest::newRow("numero ridigitato, sì") << "C" << true << QList<bool>{true} << true << true;
    // For a customer, a supplier with the same number is no duplicate; a party that is both is
    // one, as the next row shows.
    QTest::newRow("l'altro è un fornitore") << "F" << true << QList<bool>{} << false << true;
    QTest::newRow("l'altro è entrambi") << "E" << true << QList<bool>{} << true << false;
}

void TestFrmEditCliFor::partitaIvaDoppia()
{
    QFETCH(QString, tipoEsistente);
    QFETCH(bool, ridigita);
    QFETCH(QList<bool>, risposte);
    QFETCH(bool, domanda);
    QFETCH(bool, salvato);
    Banco b;
    b.Aggiungi(QStringLiteral("ALTRO"), tipoEsistente, QStringLiteral("01234567897"));
    const qint64 id = b.Aggiungi(QStringLiteral("QUESTO"), QStringLiteral("C"), QStringLiteral("01234567897"));
    b.amb.messaggi.risposte = risposte;
    Finestre finestre([&](QDialog* d) {
        // The address tells whether the save took place: Via Nuova 2 if it did, Via Roma 1 if not.
        Scrivi(d, "txtIndirizzo", QStringLiteral("Via Nuova 2"));
        // The same digits are typed again. The text ends up equal to the stored one, yet the
        // typing is enough for the question to be asked.
        if (ridigita)
            Scrivi(d, "txtPIva", QStringLiteral("01234567897"));
        Premi(d, "cmdOK");
        QCOMPARE(d->isVisible(), !salvato);
    });
    ApriDaAltraFinestra(5, QStringLiteral("C"), id);
    QCOMPARE(b.amb.messaggi.Testi().contains(DomandaPiva), domanda);
    QCOMPARE(b.Campo(id, QStringLiteral("Indirizzo")).toString(), salvato ? QStringLiteral("Via Nuova 2") : QStringLiteral("Via Roma 1"));
}

void TestFrmEditCliFor::contoRifiutato_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");
    // Left empty, it means that some message must appear, whatever its text.
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("conto cliente inesistente") << "txtContoCliente" << "9.9.9" << ContoAssente;
    QTest::newRow("descrizione senza conti") << "txtContoCliente" << "nessuno" << "Conto non registrato";
    QTest::newRow("conto fornitore malformato") << "txtContoFornitore" << "1.2" << "";
}

void TestFrmEditCliFor::contoRifiutato()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    Banco b;
    // A party of kind E has both account boxes visible, so the same test can type in either.
    const qint64 id = b.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("E"));
    QString fuoco;
    bool aperta = false;
    Finestre finestre([&](QDialog* d) {
        Scrivi(d, "txtIndirizzo", QStringLiteral("Via Nuova 2"));
        Scrivi(d, casella.toLatin1().constData(), testo);
        // Drops what was shown during the typing, so the messages checked below come from OK.
        b.amb.messaggi.Pulisci();
        Premi(d, "cmdOK");
        aperta = d->isVisible();
        fuoco = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    });
    ApriDaAltraFinestra(5, QStringLiteral("C"), id);
    QVERIFY(aperta);
    // The refusal must bring the user back to the wrong account.
    QCOMPARE(fuoco, casella);
    QVERIFY(!b.amb.messaggi.mostrati.isEmpty());
    if (!messaggio.isEmpty())
        QVERIFY(b.amb.messaggi.Testi().contains(messaggio));
    // Nothing was written.
    QCOMPARE(b.Campo(id, QStringLiteral("Indirizzo")).toString(), QStringLiteral("Via Roma 1"));
    // The address, valid in itself, was not saved either: one wrong account holds back the whole
    // row.
    QVERIFY(b.Campo(id, QStringLiteral("idContoCliente")).isNull());
    QVERIFY(b.Campo(id, QStringLiteral("idContoFornitore")).isNull());
}

// "clienti" is enough to find "Clienti Italia", whatever the case. The text is set directly and
// the box is not left before OK, so the check made on leaving cannot have done the work.
void TestFrmEditCliFor::contoDaDescrizione()
{
    Banco b;
    const qint64 id = b.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("C"));
    Finestre finestre([&](QDialog* d) {
        // Typed and saved at once: the check of OK turns the description into the code.
        Casella(d, "txtContoCliente")->setText(QStringLiteral("clienti"));
        Premi(d, "cmdOK");
    });
    ApriDaAltraFinestra(5, QStringLiteral("C"), id);
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(b.Campo(id, QStringLiteral("idContoCliente")).toString(), QStringLiteral("001.002.003"));
}

void TestFrmEditCliFor::controlliInUscita_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("messaggi");
    // The last digit is the check digit. For 0123456789 the digits in odd places add up to 20,
    // those in even places, doubled and reduced by 9 when above 9, to 23; 43 needs 7 to reach the
    // next ten. So 01234567897 is right and 01234567890 is not.
    QTest::newRow("partita iva errata") << "txtPIva" << "01234567890" << QStringList{"Partita I.V.A. non corretta"};
    QTest::newRow("partita iva giusta") << "txtPIva" << "01234567897" << QStringList{};
    // The two tax codes differ just in the last character, the check character.
    QTest::newRow("codice fiscale errato") << "txtCodFisc" << "RSSMRA80A01H501X" << QStringList{"Codice fiscale non corretto"};
    QTest::newRow("codice fiscale giusto") << "txtCodFisc" << "RSSMRA80A01H501U" << QStringList{};
    // The tax code box also accepts the eleven digits of a VAT number.
    QTest::newRow("codice fiscale come partita iva") << "txtCodFisc" << "01234567897" << QStringList{};
}

void TestFrmEditCliFor::controlliInUscita()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(QStringList, messaggi);
    Banco b;
    Finestre finestre([&](QDialog* d) {
        Scrivi(d, casella.toLatin1().constData(), testo);
        // Taking the focus away is what starts the check.
        Casella(d, "txtTelef1")->setFocus();
        // A notice, not a stop: the focus moved on.
        QVERIFY(Casella(d, "txtTelef1")->hasFocus());
    });
    ApriDaAltraFinestra(4, QStringLiteral("C"));
    QCOMPARE(b.amb.messaggi.Testi(), messaggi);
}

// On entering the empty company name, a new party gets the usual name, in capitals, as a proposal;
// a party being changed keeps the box empty.
void TestFrmEditCliFor::nomeInRagioneSociale_data()
{
    QTest::addColumn<int>("azione");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("aggiunta") << 4 << "BIANCHI";
    QTest::newRow("modifica") << 5 << "";
}

void TestFrmEditCliFor::nomeInRagioneSociale()
{
    QFETCH(int, azione);
    QFETCH(QString, atteso);
    Banco b;
    const qint64 id = b.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("C"));
    // Aggiungi fills in the company name. It is emptied so that both actions start from an empty
    // box and differ in the action alone.
    Db().Esegui(QStringLiteral("UPDATE CliFor SET RagioneSociale1 = '' WHERE idCliFor = ?"), {id});
    Finestre finestre([&](QDialog* d) {
        Scrivi(d, "txtNomeAbit", QStringLiteral("bianchi"));
        QLineEdit* r = Casella(d, "txtRagSoc1");
        r->setFocus();
        QCOMPARE(r->text(), atteso);
        // The proposal is selected, so typing replaces it; on leaving, the selection must be gone.
        QCOMPARE(r->selectedText(), atteso);
        Casella(d, "txtIndirizzo")->setFocus();
        QVERIFY(!r->hasSelectedText());
    });
    ApriDaAltraFinestra(azione, QStringLiteral("C"), id);
}

void TestFrmEditCliFor::layoutPerTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("perCassa");
    QTest::newRow("clienti") << "C" << false;
    QTest::newRow("clienti con liquidazione per cassa") << "C" << true;
    QTest::newRow("fornitori") << "F" << false;
}

void TestFrmEditCliFor::layoutPerTipo()
{
    QFETCH(QString, tipo);
    QFETCH(bool, perCassa);
    Banco b;
    // Read when the window is laid out, so it is set before opening. It matters for customers
    // alone.
    ImpostazioniTesto.LiquidazioneIVAPerCassaCliente = perCassa;
    const bool clienti = tipo == u"C";
    Finestre finestre([&](QDialog* d) {
        auto* f = qobject_cast<frmEditCliFor*>(d);
        QCOMPARE(f->ArgomentoGuida(), clienti ? QStringLiteral("InsVarClienti.htm") : QStringLiteral("InsVarFornitori.htm"));
        QCOMPARE(Controllo<QGroupBox>(f, "fraFasciaPrezzo")->isVisible(), clienti);
        QCOMPARE(Controllo<QPushButton>(f, "cmdSedeLegale")->isVisible(), clienti);
        QCOMPARE(Controllo<QCheckBox>(f, "chkNoteInFattura")->isVisible(), clienti);
        QCOMPARE(Controllo<QComboBox>(f, "cmbIva")->isVisible(), clienti);
        QCOMPARE(Casella(f, "txtAgente")->isVisible(), clienti);
        // Bank charges belong to both kinds, unlike the controls around them.
        QCOMPARE(Casella(f, "txtSpeseBanca")->isVisible(), true);
        QCOMPARE(Controllo<QCheckBox>(f, "chkRitenuta")->isVisible(), !clienti);
        // Needs both conditions: a customer and the setting turned on.
        QCOMPARE(Controllo<QCheckBox>(f, "chkLiquidazioneIVAPerCassa")->isVisible(), clienti && perCassa);
        QCOMPARE(Casella(f, "txtContoCliente")->isVisible(), clienti);
        QCOMPARE(Casella(f, "txtContoFornitore")->isVisible(), !clienti);
        QWidget* ritenuta = f->findChild<QWidget*>(QStringLiteral("fraRitenuta"));
        // The withholding data stay hidden until their box is ticked, and that box is there for
        // suppliers only.
        QVERIFY(!ritenuta->isVisible());
        if (!clienti) {
            Controllo<QCheckBox>(f, "chkRitenuta")->click();
            QVERIFY(ritenuta->isVisible());
        }
        // Ticking "both" shows the two accounts at once, whichever kind the window was opened for.
        Controllo<QCheckBox>(f, "chkCliFor")->click();
        QVERIFY(Casella(f, "txtContoCliente")->isVisible());
        QVERIFY(Casella(f, "txtContoFornitore")->isVisible());
    });
    ApriDaAltraFinestra(4, tipo);
}

// The labels set for customers must not reach the suppliers' window, and those not set keep their
// standard text.
void TestFrmEditCliFor::etichetteDaFileImpostazioni()
{
    Banco b;
    ImpostazioniTesto.LabelClientiRagioneSociale1 = QStringLiteral("Cognome");
    ImpostazioniTesto.LabelClientiRagioneSociale2 = QStringLiteral("Nome");
    ImpostazioniTesto.LabelClientiPartitaIva = QStringLiteral("P.IVA/VAT");
    QStringList clienti, fornitori;
    Finestre finestre([&](QDialog* d) {
        // One action serves both openings; the kind of the window decides which list is filled.
        QStringList& t = qobject_cast<frmEditCliFor*>(d)->Tipo() == u"C" ? clienti : fornitori;
        for (const char* l : {"lblRagSoc1", "lblRagSoc2", "lblIndirizzo2", "lblPIva", "lblCodFisc"})
            t << Controllo<QLabel>(d, l)->text();
    });
    ApriDaAltraFinestra(4, QStringLiteral("C"));
    ApriDaAltraFinestra(4, QStringLiteral("F"));
    QCOMPARE(clienti, (QStringList{"Cognome", "Nome", "", "P.IVA/VAT", "Cod. fisc."}));
    QCOMPARE(fornitori, (QStringList{"Ragione sociale", "", "", "Partita I.V.A.", "Cod. fisc."}));
}

void TestFrmEditCliFor::annullato()
{
    Banco b;
    const qint64 id = b.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("F"));
    Db().Esegui(QStringLiteral("UPDATE CliFor SET Annullato = 1 WHERE idCliFor = ?"), {id});
    Finestre finestre([&](QDialog* d) {
        // Loading a cancelled party says nothing; ticking the box does.
        QVERIFY(Controllo<QCheckBox>(d, "chkAnnullato")->isChecked());
        QVERIFY(b.amb.messaggi.mostrati.isEmpty());
        // The first click unticks the box and the second ticks it again. One message is expected,
        // so unticking says nothing, and the party is saved as cancelled.
        Controllo<QCheckBox>(d, "chkAnnullato")->click();
        Controllo<QCheckBox>(d, "chkAnnullato")->click();
        Premi(d, "cmdOK");
    });
    ApriDaAltraFinestra(5, QStringLiteral("F"), id);
    QCOMPARE(b.amb.messaggi.Testi(),
             QStringList{QStringLiteral("E' stata selezionata la casella di annullamento per questo fornitore: non sarà più possibile "
                                        "selezionarlo nelle altre parti dell'applicazione.\r\rSe non si desidera che questo avvenga "
                                        "è necessario deselezionare la casella.")});
    QCOMPARE(b.Campo(id, QStringLiteral("Annullato")).toInt(), 1);
}

// The label lblSedeLegale tells the user that a registered office exists: hidden at first, visible
// once the address has been saved and the party is opened again.
void TestFrmEditCliFor::sedeLegale()
{
    Banco b;
    const qint64 id = b.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("C"));
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    Finestre finestre([&](QDialog* d) {
        // The same action is called for both windows. Pressing cmdSedeLegale below runs it again
        // from within itself, this time with the smaller window, and the press returns when that
        // one has closed.
        if (auto* s = qobject_cast<frmIndirizzoSedeLegale*>(d)) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Indirizzo sede legale"));
            Scrivi(s, "txtRagSoc1", QStringLiteral("Rossi holding"));
            Scrivi(s, "txtCitta", QStringLiteral("Pavia"));
            Scrivi(s, "txtProv", QStringLiteral("pv"));
            Premi(s, "cmdOK");
            return;
        }
        QVERIFY(!Controllo<QLabel>(d, "lblSedeLegale")->isVisible());
        Premi(d, "cmdSedeLegale");
        // The boxes of the edit window were not touched: confirming the other window is what marks
        // the party as changed. The address is then saved together with the party.
        QVERIFY(qobject_cast<frmEditCliFor*>(d)->DatiModificati);
        Premi(d, "cmdOK");
    });
    ApriDaAltraFinestra(5, QStringLiteral("C"), id);
    QCOMPARE(b.Campo(id, QStringLiteral("SLRagioneSociale1")).toString(), QStringLiteral("Rossi holding"));
    QCOMPARE(b.Campo(id, QStringLiteral("SLCitta")).toString(), QStringLiteral("Pavia"));
    // The province typed as pv is stored in capitals.
    QCOMPARE(b.Campo(id, QStringLiteral("SLProvincia")).toString(), QStringLiteral("PV"));
    Finestre riletta([&](QDialog* d) { QVERIFY(Controllo<QLabel>(d, "lblSedeLegale")->isVisible()); });
    ApriDaAltraFinestra(5, QStringLiteral("C"), id);
}

// Choosing a bank from the list also fills in its branch and its ABI and CAB codes.
void TestFrmEditCliFor::bancaDallaLista()
{
    Banco b;
    Finestre finestre([&](QDialog* d) {
        auto* banca = Controllo<QComboBox>(d, "cmbBancApp");
        QCOMPARE(banca->currentText(), QString());
        banca->setFocus();
        QTest::keyClick(banca, Qt::Key_Down);  // chooses the first bank
        QCOMPARE(banca->currentText(), QStringLiteral("Banca Uno"));
        QCOMPARE(Casella(d, "txtBancApp2")->text(), QStringLiteral("Filiale di Lodi"));
        QCOMPARE(Casella(d, "txtABI")->text(), QStringLiteral("01234"));
        QCOMPARE(Casella(d, "txtCAB")->text(), QStringLiteral("56789"));
        // ABI takes digits only.
        Scrivi(d, "txtABI", QStringLiteral("0a3b0"));
        // The letters are refused one key at a time and the digits around them remain.
        QCOMPARE(Casella(d, "txtABI")->text(), QStringLiteral("030"));
    });
    ApriDaAltraFinestra(4, QStringLiteral("C"));
}

void TestFrmEditCliFor::etichettaRapida()
{
    Banco b;
    // An ordinary file takes the place of the printer device, so the bytes sent can be read back.
    const QString file = b.amb.ProgrammaFile(QStringLiteral("lp0"));
    Registro::Scrivi(QStringLiteral("Etichette"), QStringLiteral("Dispositivo"), file);
    Finestre finestre([&](QDialog* d) {
        // Set directly, since an escape character would not come from ordinary typing.
        Casella(d, "txtRagSoc1")->setText(QStringLiteral("Caffè Rossi"));
        Casella(d, "txtRagSoc2")->setText(QStringLiteral("\x1b@srl"));
        Scrivi(d, "txtIndirizzo", QStringLiteral("Via Po 1"));
        Scrivi(d, "txtCitta", QStringLiteral("Torino"));
        Scrivi(d, "txtProv", QStringLiteral("to"));
        // The focus is on a button, to show that Ctrl+T works from outside the text boxes too.
        QPushButton* aiuto = Controllo<QPushButton>(d, "cmdAiuto");
        aiuto->setFocus();
        QTest::keyClick(aiuto, Qt::Key_T, Qt::ControlModifier);
    });
    ApriDaAltraFinestra(4, QStringLiteral("C"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The label is nine lines long whatever the number of filled ones, here four plus five empty,
    // each ended by carriage return and line feed. The è goes out as the single byte 8A, its place
    // in code pages 437 and 850, and the escape character is removed from the second line.
    QCOMPARE(f.readAll(), QByteArray("Caff\x8a Rossi\r\n@srl\r\nVia Po 1\r\nTorino (TO)\r\n\r\n\r\n\r\n\r\n\r\n"));
}

// A kind the window does not know is expected to end the program, not to open a window with a
// wrong layout.
void TestFrmEditCliFor::tipoNonValido()
{
    Banco b;
    StackParametri::Push(QStringLiteral("X"));
    StackParametri::Push(4);
    QVERIFY_TERMINA(frmEditCliFor f);
    // init does not empty the stack in this class, so values left here would be taken by the next
    // test.
    while (StackParametri::Numero() > 0)
        StackParametri::Pop();
}

// BETA is both customer and supplier, so it follows ALFA in the customers' list. Page Down saves
// the changed address and moves on, a second one on the last party stays there, and Page Up goes
// back to ALFA.
void TestFrmEditCliFor::paginaGiuSalvaESposta()
{
    Banco b;
    const qint64 primo = b.Aggiungi(QStringLiteral("ALFA"), QStringLiteral("C"));
    b.Aggiungi(QStringLiteral("BETA"), QStringLiteral("E"));
    StackParametri::Push(QStringLiteral("C"));
    frmBrCliFor br;
    QStringList mostrati;
    Finestre finestre([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Modifica clienti"));
        Scrivi(d, "txtIndirizzo", QStringLiteral("Via Nuova 2"));
        QTest::keyClick(Casella(d, "txtIndirizzo"), Qt::Key_PageDown);
        mostrati << Casella(d, "txtNomeAbit")->text();
        QTest::keyClick(Casella(d, "txtIndirizzo"), Qt::Key_PageDown);
        mostrati << Casella(d, "txtNomeAbit")->text();
        QTest::keyClick(Casella(d, "txtIndirizzo"), Qt::Key_PageUp);
        mostrati << Casella(d, "txtNomeAbit")->text();
    });
    br.cmdVar->click();
    QCOMPARE(mostrati, (QStringList{"BETA", "BETA", "ALFA"}));
    QCOMPARE(b.Campo(primo, QStringLiteral("Indirizzo")).toString(), QStringLiteral("Via Nuova 2"));
}

void TestFrmEditCliFor::agenteNonTrovato()
{
    Banco b;
    bool fuocoTornato = false;
    // Starts from 0 so that the -1 expected at the end, no agent, can only come from the window.
    int agente = 0;
    Finestre finestre([&](QDialog* d) {
        Scrivi(d, "txtAgente", QStringLiteral("nessuno"));
        Casella(d, "txtTelef1")->setFocus();
        // The focus comes back a moment later, not within the change of focus itself, so the check
        // is repeated until it holds.
        QTRY_VERIFY(Casella(d, "txtAgente")->hasFocus());
        // Reached only if the check above succeeded; a failure there leaves the action and the
        // flag stays false.
        fuocoTornato = true;
        agente = qobject_cast<frmEditCliFor*>(d)->IdAgente();
        // Leaving towards Annulla looks nothing up.
        b.amb.messaggi.Pulisci();
        Controllo<QPushButton>(d, "cmdAnnulla")->setFocus();
        QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    });
    ApriDaAltraFinestra(4, QStringLiteral("C"));
    QVERIFY(fuocoTornato);
    QCOMPARE(agente, -1);
}

void TestFrmEditCliFor::noteIngrandite()
{
    Banco b;
    Finestre finestre([&](QDialog* d) {
        auto* note = Controllo<QPlainTextEdit>(d, "txtNote");
        const QRect prima = note->geometry();
        // Mouse events of a text area go to its viewport, not to the control itself.
        QTest::mouseClick(note->viewport(), Qt::LeftButton);
        // The top edge goes up by 80 pixels while the bottom stays put, so the notes grow over
        // what lies above them.
        QCOMPARE(note->geometry(), prima.adjusted(0, -80, 0, 0));
        // While the notes are being written, Enter must start a new line, so OK gives up being the
        // default button and takes it back when the notes are left.
        QVERIFY(!Controllo<QPushButton>(d, "cmdOK")->isDefault());
        Casella(d, "txtTelef1")->setFocus();
        QCOMPARE(note->geometry(), prima);
        QVERIFY(Controllo<QPushButton>(d, "cmdOK")->isDefault());
    });
    ApriDaAltraFinestra(4, QStringLiteral("C"));
}

// Tab moves on from the notes (they never store a tab); Enter starts a new line there.
void TestFrmEditCliFor::tabEsceDalleNote()
{
    // The name and company name are filled in because the window is saved at the end.
    Banco b;
    Finestre finestre([&](QDialog* d) {
        Scrivi(d, "txtNomeAbit", QStringLiteral("NOTE"));
        Scrivi(d, "txtRagSoc1", QStringLiteral("Note srl"));
        auto* note = Controllo<QPlainTextEdit>(d, "txtNote");
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("prima"));
        // The window must still be open after this key: Enter went to the text and not to OK.
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral("seconda"));
        QVERIFY(d->isVisible());
        QTest::keyClick(note, Qt::Key_Tab);
        QVERIFY(!note->hasFocus());
        QCOMPARE(note->toPlainText(), QStringLiteral("prima\nseconda"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // OK is the default again
        QVERIFY(!d->isVisible());
    });
    const qint64 id = ApriDaAltraFinestra(4, QStringLiteral("C")).toLongLong();
    QCOMPARE(b.Campo(id, QStringLiteral("Note")).toString(), QStringLiteral("prima\nseconda"));
}

void TestFrmEditCliFor::tabSegueIDati_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("clienti") << "C";
    QTest::newRow("fornitori") << "F";
}

// Tab goes through the data as a card is filled in: what is typed after each Tab lands in the
// next box of the data, never in a check box beside them; the check boxes come last.
void TestFrmEditCliFor::tabSegueIDati()
{
    // Both kinds are run because the controls shown differ between them.
    QFETCH(QString, tipo);
    Banco b;
    QStringList giro;
    // Starts as true, the failing value, so an action that stops early cannot pass for a good
    // result.
    bool annullato = true;
    Finestre finestre([&](QDialog* d) {
        auto* nome = Casella(d, "txtNomeAbit");
        nome->setFocus();
        const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
        const auto scrivi = [](const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); };
        scrivi(QStringLiteral("ROSSI"));
        tab();
        scrivi(QStringLiteral("A"));
        tab();
        scrivi(QStringLiteral("Rossi srl"));
        // Two Tabs in a row pass over the second line of the company name, and the address must be
        // next.
        tab();
        tab();
        scrivi(QStringLiteral("Via Roma 1"));
        QCOMPARE(Casella(d, "txtTipo")->text(), QStringLiteral("A"));
        QCOMPARE(Casella(d, "txtRagSoc1")->text(), QStringLiteral("Rossi srl"));
        QCOMPARE(Casella(d, "txtIndirizzo")->text(), QStringLiteral("Via Roma 1"));
        annullato = Controllo<QCheckBox>(d, "chkAnnullato")->isChecked();
        // Once round from the first box to OK.
        nome->setFocus();
        // The limit of 80 steps ends the loop even if Tab runs in circles without meeting OK.
        for (int i = 0; i < 80 && QApplication::focusWidget() != Controllo<QPushButton>(d, "cmdOK"); ++i) {
            giro << QApplication::focusWidget()->objectName();
            // In the notes the focus is moved on by the program's own function instead of a Tab
            // key; the other controls get a real Tab.
            if (qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
                modFinestre::SpostaFuoco(QApplication::focusWidget(), true);
            else
                tab();
        }
    });
    ApriDaAltraFinestra(4, tipo);
    QVERIFY(!annullato);
    // A short round would satisfy the checks below without having visited the data; the whole path
    // is printed when it fails.
    QVERIFY2(giro.size() > 20, qPrintable(giro.join(u' ')));
    const QStringList inizio{"txtNomeAbit", "txtTipo", "txtRagSoc1", "txtRagSoc2", "txtIndirizzo", "txtIndirizzo2",
                             "txtCAP",      "txtCitta", "txtProv"};
    QCOMPARE(giro.mid(0, inizio.size()), inizio);
    // After the first check box only check boxes, the withholding data after its own, and buttons.
    const qsizetype primaSpunta = giro.indexOf(QStringLiteral("chkAnnullato"));
    QVERIFY2(primaSpunta > 0, qPrintable(giro.join(u' ')));
    QVERIFY2(!giro.at(primaSpunta - 1).startsWith(u"chk"), qPrintable(giro.join(u' ')));
    // Customers do not have this box, so the index is -1 and the exception in the loop cannot
    // apply to them.
    const qsizetype ritenuta = giro.indexOf(QStringLiteral("chkRitenuta"));
    for (qsizetype i = primaSpunta; i < giro.size(); ++i)
        QVERIFY2(giro.at(i).startsWith(u"chk") || giro.at(i).startsWith(u"cmd") || (ritenuta > 0 && i > ritenuta),
                 qPrintable(giro.join(u' ')));
}

// Pasted control characters never reach the party's fields: none in single-line boxes, line
// breaks only in the notes.
void TestFrmEditCliFor::caratteriDiControlloTolti()
{
    Banco b;
    Finestre finestre([&](QDialog* d) {
        // A tab inside the word, a line end after it and a bell character. Single-line boxes must
        // keep ROSSI; the notes keep the line end as one newline, giving "ROSSI\n".
        QApplication::clipboard()->setText(QStringLiteral("RO\tSSI\r\n\x07"));
        for (const char* nome : {"txtNomeAbit", "txtRagSoc1", "txtIndirizzo", "txtCitta"}) {
            QLineEdit* t = Casella(d, nome);
            t->setFocus();
            t->paste();
        }
        auto* banca = Controllo<QComboBox>(d, "cmbBancApp");
        // The bank is a combo box, and what is pasted goes into the line edit inside it.
        banca->lineEdit()->paste();
        auto* note = Controllo<QPlainTextEdit>(d, "txtNote");
        note->setFocus();
        note->paste();
        Premi(d, "cmdOK");
    });
    const qint64 id = ApriDaAltraFinestra(4, QStringLiteral("C")).toLongLong();
    QVERIFY(id > 0);
    for (const char* campo : {"nomeAbituale", "RagioneSociale1", "Indirizzo", "Citta", "BancaAppoggio"})
        QCOMPARE(b.Campo(id, QLatin1String(campo)).toString(), QStringLiteral("ROSSI"));
    QCOMPARE(b.Campo(id, QStringLiteral("Note")).toString(), QStringLiteral("ROSSI\n"));
}

// A text longer than its column, typed or pasted, is cut in the box to the column's length
// and saved cut; the rest never reaches the database.
void TestFrmEditCliFor::testoOltreLaColonna_data()
{
    // The cut has to work along two paths, single keys and the clipboard, and in combo boxes as
    // well as plain boxes.
    QTest::addColumn<QString>("casella");
    QTest::addColumn<bool>("incollato");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("salvato");
    const QString banca = QStringLiteral("Banca Popolare di Sondrio e della Valtellina, filiale di Lodi centro");
    // Ten digits for a column of five: the first five stay.
    QTest::newRow("ABI battuto") << "txtABI" << false << "0521605216" << "ABI" << "05216";
    QTest::newRow("CAB incollato") << "txtCAB" << true << "123456789" << "CAB" << "12345";
    // Twelve characters for a column of eleven: without the final 9 what remains is the existing
    // account, so the save goes through.
    QTest::newRow("conto battuto") << "txtContoCliente" << false << "001.002.0039" << "idContoCliente" << "001.002.003";
    // The text has 68 characters and the column 60, so it ends in the middle of the last words, at
    // "di Lod".
    QTest::newRow("banca incollata") << "cmbBancApp" << true << banca << "BancaAppoggio" << banca.left(60);
    QTest::newRow("banca battuta") << "cmbBancApp" << false << banca << "BancaAppoggio" << banca.left(60);
}

void TestFrmEditCliFor::testoOltreLaColonna()
{
    QFETCH(QString, casella);
    QFETCH(bool, incollato);
    QFETCH(QString, testo);
    QFETCH(QString, colonna);
    QFETCH(QString, salvato);
    Banco b;
    const qint64 id = b.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("C"));
    Finestre finestre([&](QDialog* d) {
        // Found as a plain widget because it may be a box or a combo box; for the latter the text
        // is in its inner line edit.
        QWidget* w = d->findChild<QWidget*>(casella);
        QVERIFY(w);
        auto* lista = qobject_cast<QComboBox*>(w);
        QLineEdit* t = lista ? lista->lineEdit() : qobject_cast<QLineEdit*>(w);
        QVERIFY(t);
        t->setFocus();
        t->selectAll();
        if (incollato) {
            QApplication::clipboard()->setText(testo);
            // Pasted with the keyboard shortcut, as a user would, and not by calling paste.
            QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(t, testo);
        }
        // The cut is already visible before OK, so the user sees what will be saved.
        QCOMPARE(t->text(), salvato);
        Premi(d, "cmdOK");
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(ApriDaAltraFinestra(5, QStringLiteral("C"), id).toString(), QStringLiteral("ROSSI"));
    // The cut raises no message, neither while typing nor on saving.
    QVERIFY(b.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(b.Campo(id, colonna).toString(), salvato);
}

QTEST_MAIN(TestFrmEditCliFor)
#include "tst_frmEditCliFor.moc"
