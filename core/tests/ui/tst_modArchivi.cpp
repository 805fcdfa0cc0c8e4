/*
 * Works a list window and the edit window it opens through adding, changing, deleting and paging
 * on a real database, then checks the stored rows, the messages, the grid's place and that no
 * transaction stays open. A Banco comes first in each test, since the list window reads the
 * database it opens. The edit window is worked by a handler that must be registered before the
 * button is pressed: it runs during the press, and the checks after the press see its results. A
 * second connection plays another user who changes rows or holds a lock while the window is open,
 * and recorded pauses replace real waiting.
 */
#include <optional>
#include <stdexcept>
#include <QtTest>

#include "CondizioniDisco.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "FinestreProva.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/RifiutoOperazione.h"
#include "core/modOpzioni.h"
#include "platform/ui/Modale.h"

using prova::frmBrProva;
using prova::frmEditProva;

namespace {

const QString ModificatiDaAltri = QStringLiteral(
    "Questi stessi dati sono stati appena modificati da un altro utente. E' impossibile registrare le modifiche.");

// A firm with the test register, the program's connection `a` and a second user's `b` on the
// same file.
struct Banco {
    // Declared first, so destroyed last: the second connection is closed before the test
    // environment goes away.
    AmbienteTest amb;
    // Not owned: it points at the connection modDatabase holds, and is null until ApriDatabase has
    // succeeded.
    db::Connessione* a = nullptr;
    std::unique_ptr<db::Connessione> b;
    explicit Banco(const QStringList& codici = {QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")})
    {
        // EntraInDitta must come before ApriDatabase; the folder it returns also gives the path
        // that the second connection opens.
        const QString file = amb.EntraInDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
        // Ends the whole program, because a constructor has no result to report and the next lines
        // need an open database.
        if (!modDatabase::ApriDatabase())
            qFatal("database");
        a = &modDatabase::Db();
        // A separate connection to the same file, so its writes and locks meet the program's as
        // those of another user would.
        b = std::make_unique<db::Connessione>(file);
        prova::CreaTabelle(*a);
        // Code A1 gets "descrizione A1" and "nota A1". The tests compare against these exact texts
        // to tell an untouched row, so changing the pattern here means changing them too.
        for (const QString& c : codici)
            a->Esegui(QStringLiteral("INSERT INTO Prova (Codice, Descrizione, Note) VALUES (?, ?, ?)"),
                      {c, QStringLiteral("descrizione ") + c, QStringLiteral("nota ") + c});
        // The option is global and would carry over from a test that turned it on. A test that
        // needs it on must set it after building its Banco.
        OpzioniProgramma.InserimentiMultipli = false;
    }
    // The column name is put into the statement text, since a placeholder can stand for a value
    // but not for a name; the code is bound. The tests count on a null result when no row has that
    // code.
    QVariant Campo(const QString& codice, const QString& campo)
    {
        return a->Valore(QStringLiteral("SELECT \"%1\" FROM Prova WHERE Codice = ?").arg(campo), {codice});
    }
    int Righe(const QString& tabella = QStringLiteral("Prova"))
    {
        return a->Valore(QStringLiteral("SELECT count(*) FROM ") + tabella).toInt();
    }
};

// Answers each edit window the framework shows: `azione` works it; a window still open after
// that is closed with Annulla.
using Finestre = GestoreFinestre<frmEditProva>;

// Records the pauses of the lock retries instead of sleeping.
class PausaFinta {
public:
    // The action receives the total of the pauses so far, not the length of the latest one, so a
    // test can say "after 1500 ms" whatever the single steps are.
    explicit PausaFinta(std::function<void(int)> azione = {}) : m_azione(std::move(azione))
    {
        // The installed function holds a pointer to this object, which must therefore outlive the
        // save or deletion under test. The former function is kept, and the destructor puts it
        // back.
        m_prima = modErroriCondivisione::ImpostaPausa([this](int ms) {
            pause << ms;
            m_totale += ms;
            if (m_azione)
                m_azione(m_totale);
        });
    }
    ~PausaFinta() { modErroriCondivisione::ImpostaPausa(m_prima); }
    QList<int> pause;

private:
    std::function<void(int)> m_azione;
    modErroriCondivisione::FunzionePausa m_prima;
    int m_totale = 0;
};

// Replaces the text by key presses, as a user would, so the box reports an edit made by hand,
// which setText does not. An empty text presses no key and leaves the old content in place: use
// clear() to empty a box.
void Scrivi(QLineEdit* casella, const QString& testo)
{
    casella->selectAll();
    QTest::keyClicks(casella, testo);
}

// The name must be that of an existing push button, as the search result is used unchecked.
// click() emits its signal before returning, so whatever the slot does, a modal window included,
// is over when this returns. A disabled button ignores it.
void Premi(QWidget* finestra, const char* nome) { finestra->findChild<QPushButton*>(QLatin1String(nome))->click(); }

// Gives an empty string when there is no current row, which is what the deletion test expects for
// a list left empty.
QString Corrente(frmBrProva& br)
{
    db::Recordset& rs = br.Data1().Recordset();
    if (rs.Bof() || rs.Eof())
        return QString();
    return rs.Campo(QStringLiteral("Codice")).toString();
}

// The grid shows the recordset's current row.
bool GrigliaSuCorrente(frmBrProva& br)
{
    const db::Recordset& rs = br.Data1().Recordset();
    // Positions count from zero in both, so the two numbers compare directly. For an empty list
    // only the row count is checked, as there is no current row to match.
    return br.DBGrid1->model()->rowCount() == rs.RecordCount()
           && (rs.RecordCount() == 0 || br.DBGrid1->currentIndex().row() == rs.AbsolutePosition());
}

void Posiziona(frmBrProva& br, const QString& codice)
{
    // A code that is not found marks the test as failed but returns from this helper only; the
    // calling test goes on.
    QVERIFY(br.Data1().Recordset().Cerca({QStringLiteral("Codice")}, {codice}));
    br.Data1().Aggiorna();
}

}  // namespace

// QtTest runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the slot named before the suffix, which then runs once per row.
class TestModArchivi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(); }
    // Makes a Qt warning fail the test in which it appears. QtTest drops the pattern when a test
    // ends, so it is set again before each one.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void aggiunta_data();
    void aggiunta();
    void okSenzaModificheNonScrive();
    void modificaSalvata();
    void modificatoDaAltri_data();
    void modificatoDaAltri();
    void eliminatoDaAltri();
    void bloccoBreveAttesoInSilenzio();
    void bloccoLungo_data();
    void bloccoLungo();
    void chiaveDuplicata();
    void discoPieno_data();
    void discoPieno();
    void erroreNonGestitoTermina();
    void erroreDelSalvataggio_data();
    void erroreDelSalvataggio();
    void altreIstruzioni_data();
    void altreIstruzioni();
    void pagine_data();
    void pagine();
    void pagineInAggiunta();
    void elimina_data();
    void elimina();
    void eliminaInUso();
    void eliminaConBloccoBreve();
    void eliminaFallitaTieneRigaEIstruzioni();
    void tastiInsCanc();
};

void TestModArchivi::aggiunta_data()
{
    QTest::addColumn<bool>("multipli");
    QTest::newRow("inserimenti multipli spento") << false;
    QTest::newRow("inserimenti multipli acceso") << true;
}

// The same handler serves both settings. With the option off the first OK closes the window, so 3
// rows become 4 and B0 stands at position 1 in A1 B0 B2 C3. With it on the window stays open for a
// second row: 5 rows, and BB at position 3.
void TestModArchivi::aggiunta()
{
    QFETCH(bool, multipli);
    Banco banco;
    OpzioniProgramma.InserimentiMultipli = multipli;
    frmBrProva br;
    Posiziona(br, QStringLiteral("A1"));
    QStringList vuotiDopoOk;
    bool fuocoSulCodice = false;
    // `chiusa` is a reference, so reading it after OK tells whether that press closed the window.
    // The boxes are read again only while it is false.
    Finestre finestre([&](frmEditProva& f, const bool& chiusa) {
        QCOMPARE(f.CurAz, 1);
        QCOMPARE(f.windowTitle(), QStringLiteral("Aggiunta prove"));
        for (const QString& codice : {QStringLiteral("B0"), QStringLiteral("BB")}) {
            Scrivi(f.txtCodice, codice);
            Scrivi(f.txtDescr, QStringLiteral("nuova"));
            Scrivi(f.txtNote, QStringLiteral("nota"));
            Premi(&f, "cmdOK");
            if (chiusa)
                return;
            // The three texts are joined, so the entry is empty only if OK cleared all three
            // boxes.
            vuotiDopoOk << f.txtCodice->text() + f.txtDescr->text() + f.txtNote->text();
            fuocoSulCodice = f.focusWidget() == f.txtCodice;
            QVERIFY(f.AggiuntiRecords);
        }
        // Reached only with the option on. Annulla ends the series of additions, and the two rows
        // already saved must survive it.
        Premi(&f, "cmdAbort");
    });
    Premi(&br, "cmdIns");
    QVERIFY(banco.amb.messaggi.mostrati.isEmpty());
    QVERIFY(!finestre.rimastaAperta);
    if (multipli) {
        QCOMPARE(vuotiDopoOk, (QStringList{QString(), QString()}));
        QVERIFY(fuocoSulCodice);
        QCOMPARE(banco.Righe(), 5);
        QCOMPARE(Corrente(br), QStringLiteral("BB"));  // the row added last
    } else {
        // The handler returned before its first entry, which shows that the window closed at the
        // first OK.
        QVERIFY(vuotiDopoOk.isEmpty());
        QCOMPARE(banco.Righe(), 4);
        QCOMPARE(Corrente(br), QStringLiteral("B0"));
    }
    QCOMPARE(banco.Campo(QStringLiteral("B0"), QStringLiteral("Descrizione")).toString(), QStringLiteral("nuova"));
    QVERIFY(GrigliaSuCorrente(br));
    QCOMPARE(br.DBGrid1->model()->rowCount(), banco.Righe());
    // In the order of the query: A1 B0 B2 BB C3.
    QCOMPARE(br.Data1().Recordset().AbsolutePosition(), multipli ? 3 : 1);
}

// The other user's lock is held throughout, so an attempt to write would have to wait and leave a
// recorded pause. An empty list of pauses therefore shows that OK did not try to write at all.
void TestModArchivi::okSenzaModificheNonScrive()
{
    Banco banco;
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    std::optional<db::Transazione> altra(std::in_place, *banco.b);  // any write would meet this lock
    PausaFinta pausa;
    Finestre finestre([&](frmEditProva& f, const bool&) {
        QCOMPARE(f.txtCodice->text(), QStringLiteral("B2"));
        QVERIFY(!f.DatiModificati);
        Premi(&f, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QVERIFY(!finestre.rimastaAperta);
    QVERIFY(pausa.pause.isEmpty());
    QVERIFY(banco.amb.messaggi.mostrati.isEmpty());
    altra.reset();
}

void TestModArchivi::modificaSalvata()
{
    Banco banco;
    frmBrProva br;
    br.show();
    // The cell's place on the screen is asked for below, so the grid must be laid out and visible
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&br));
    // The list starts on A1 while the double click falls on B2, so an edit window showing B2
    // proves that the click moved the current row first.
    Posiziona(br, QStringLiteral("A1"));
    Finestre finestre([&](frmEditProva& f, const bool&) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Modifica prove"));
        QCOMPARE(f.txtCodice->text(), QStringLiteral("B2"));  // the row double-clicked
        f.txtNote->clear();  // stored as Null
        Scrivi(f.txtDescr, QStringLiteral("cambiata"));
        Premi(&f, "cmdOK");
    });
    // A double click is a click followed by the double-click event.
    const QPoint punto = br.DBGrid1->visualRect(br.DBGrid1->model()->index(1, 0)).center();
    // visualRect gives coordinates of the viewport, so the mouse events go to the viewport and not
    // to the grid itself. Index 1 is the second row, B2.
    QTest::mouseClick(br.DBGrid1->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(br.DBGrid1->viewport(), Qt::LeftButton, {}, punto);
    QCOMPARE(finestre.aperte, 1);
    QVERIFY(!finestre.rimastaAperta);
    QCOMPARE(banco.Campo(QStringLiteral("B2"), QStringLiteral("Descrizione")).toString(), QStringLiteral("cambiata"));
    QVERIFY(banco.Campo(QStringLiteral("B2"), QStringLiteral("Note")).isNull());
    // The grid shows the new description without being reopened.
    QCOMPARE(br.DBGrid1->model()->index(1, 1).data().toString(), QStringLiteral("cambiata"));
}

void TestModArchivi::modificatoDaAltri_data()
{
    // `prima` runs before the list opens and may be empty; `altroUtente` runs while the edit
    // window is open. `rifiutato` says whether OK must then refuse to save.
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("altroUtente");
    QTest::addColumn<bool>("rifiutato");
    QTest::newRow("testo cambiato") << QString() << QStringLiteral("UPDATE Prova SET Descrizione = 'altra' WHERE Codice = 'B2'")
                                    << true;
    // The comparison with the data first shown must be exact: "descrizione B2" against
    // "DESCRIZIONE B2" counts as a change, although codes ignore case.
    QTest::newRow("solo maiuscole") << QString()
                                    << QStringLiteral("UPDATE Prova SET Descrizione = 'DESCRIZIONE B2' WHERE Codice = 'B2'")
                                    << true;
    // Null needs a row of its own in both directions, because in SQL a plain comparison with Null
    // is neither true nor false and a change could pass unnoticed.
    QTest::newRow("da Null a valore") << QStringLiteral("UPDATE Prova SET Descrizione = NULL WHERE Codice = 'B2'")
                                      << QStringLiteral("UPDATE Prova SET Descrizione = 'scritta' WHERE Codice = 'B2'") << true;
    QTest::newRow("da valore a Null") << QString() << QStringLiteral("UPDATE Prova SET Descrizione = NULL WHERE Codice = 'B2'")
                                      << true;
    // A change to a different row must not stop the save: the check concerns the edited row, not
    // the whole table.
    QTest::newRow("altra riga") << QString() << QStringLiteral("UPDATE Prova SET Descrizione = 'altra' WHERE Codice = 'C3'")
                                << false;
}

void TestModArchivi::modificatoDaAltri()
{
    QFETCH(QString, prima);
    QFETCH(QString, altroUtente);
    QFETCH(bool, rifiutato);
    Banco banco;
    if (!prima.isEmpty())
        banco.a->Esegui(prima);
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    // A description is typed too: an empty one would be asked about.
    Finestre finestre([&](frmEditProva& f, const bool& chiusa) {
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        Scrivi(f.txtNote, QStringLiteral("mia"));
        // Written after the window has loaded the row and before OK, so the stored data no longer
        // match what the window was opened with.
        banco.b->Esegui(altroUtente);
        Premi(&f, "cmdOK");
        if (!chiusa)
            QCOMPARE(f.txtNote->text(), QStringLiteral("mia"));  // the typed data stay
    });
    Premi(&br, "cmdVar");
    QCOMPARE(finestre.rimastaAperta, rifiutato);
    if (!rifiutato) {
        QVERIFY(banco.amb.messaggi.mostrati.isEmpty());
        QCOMPARE(banco.Campo(QStringLiteral("B2"), QStringLiteral("Note")).toString(), QStringLiteral("mia"));
        return;
    }
    QCOMPARE(banco.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(banco.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::Messaggio);
    QCOMPARE(banco.amb.messaggi.Ultimo(), ModificatiDaAltri);
    // The note is still the one Banco wrote, so nothing of the refused save reached the table.
    QCOMPARE(banco.Campo(QStringLiteral("B2"), QStringLiteral("Note")).toString(), QStringLiteral("nota B2"));
    // A refusal must also end its own transaction; one left open could go on holding a lock on the
    // file.
    QVERIFY(!banco.a->InTransazione());

    // Opened again, the window shows the other user's data, and the change can then be saved.
    const QString suaDescrizione =
        banco.b->Valore(QStringLiteral("SELECT ifnull(Descrizione, '') FROM Prova WHERE Codice = 'B2'")).toString();
    QString descrizioneMostrata;
    Finestre ancora([&](frmEditProva& f, const bool&) {
        descrizioneMostrata = f.txtDescr->text();
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        Scrivi(f.txtNote, QStringLiteral("mia"));
        Premi(&f, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QVERIFY(!ancora.rimastaAperta);
    // For the row changed to Null, ifnull gives an empty string, which is what the empty box
    // shows. For "testo cambiato" both sides are "altra".
    QCOMPARE(descrizioneMostrata, suaDescrizione);
    QCOMPARE(banco.Campo(QStringLiteral("B2"), QStringLiteral("Note")).toString(), QStringLiteral("mia"));
}

// A row that has vanished is told apart from one that was changed: the message differs and is a
// Notifica instead of a Messaggio. Two rows remain from three, so the save did not put the deleted
// row back.
void TestModArchivi::eliminatoDaAltri()
{
    Banco banco;
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    Finestre finestre([&](frmEditProva& f, const bool&) {
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        banco.b->Esegui(QStringLiteral("DELETE FROM Prova WHERE Codice = 'B2'"));
        Premi(&f, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QVERIFY(finestre.rimastaAperta);
    QCOMPARE(banco.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(banco.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::Notifica);
    QVERIFY(banco.amb.messaggi.Ultimo().contains(
        QStringLiteral("Impossibile registrare i dati: questa riga è stata eliminata da un altro utente")));
    QCOMPARE(banco.Righe(), 2);
}

void TestModArchivi::bloccoBreveAttesoInSilenzio()
{
    Banco banco;
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    // The other user holds the database for 1.5 s, writing another row.
    std::optional<db::Transazione> altra;
    PausaFinta pausa([&](int totale) {
        // After the first pause the total is 1000 and the lock stays; after the second it is 2000
        // and the other user commits, so the next attempt succeeds. InTransazione is false before
        // the lock is taken and after the commit, which keeps an empty or finished transaction
        // from being used.
        if (totale >= 1500 && banco.b->InTransazione())
            altra->Conferma();
    });
    Finestre finestre([&](frmEditProva& f, const bool&) {
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        altra.emplace(*banco.b);
        // Another row on purpose: a change to B2 would have the save refused as modified by
        // others, once the lock was gone.
        banco.b->Esegui(QStringLiteral("UPDATE Prova SET Descrizione = 'altra' WHERE Codice = 'C3'"));
        Premi(&f, "cmdOK");
    });
    Premi(&br, "cmdVar");
    QVERIFY(!finestre.rimastaAperta);
    QCOMPARE(pausa.pause, (QList<int>{1000, 1000}));
    QVERIFY(banco.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(banco.Campo(QStringLiteral("B2"), QStringLiteral("Descrizione")).toString(), QStringLiteral("mia"));
    QCOMPARE(banco.Campo(QStringLiteral("C3"), QStringLiteral("Descrizione")).toString(), QStringLiteral("altra"));
}

void TestModArchivi::bloccoLungo_data()
{
    QTest::addColumn<bool>("riprova");
    QTest::newRow("annulla") << false;
    QTest::newRow("riprova") << true;
}

// Two pauses of a second pass before the user is asked. With Annulla it ends there, with 2 pauses
// recorded. With Riprova two more follow, the total reaches 4000, the other transaction is dropped
// and the save goes through: 4 pauses and still a single question.
void TestModArchivi::bloccoLungo()
{
    QFETCH(bool, riprova);
    Banco banco;
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    std::optional<db::Transazione> altra;
    PausaFinta pausa([&](int totale) {
        if (totale >= 4000 && banco.b->InTransazione())
            altra.reset();
    });
    banco.amb.messaggi.risposte = {riprova};
    Finestre finestre([&](frmEditProva& f, const bool& chiusa) {
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        altra.emplace(*banco.b);
        Premi(&f, "cmdOK");
        if (!chiusa)
            QCOMPARE(f.txtDescr->text(), QStringLiteral("mia"));
    });
    Premi(&br, "cmdVar");
    QCOMPARE(banco.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(banco.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    // Holds for both answers: giving up must leave no transaction open, just as a completed save
    // does.
    QVERIFY(!banco.a->InTransazione());
    QCOMPARE(finestre.rimastaAperta, !riprova);
    QCOMPARE(pausa.pause.size(), riprova ? 4 : 2);
    QCOMPARE(banco.Campo(QStringLiteral("B2"), QStringLiteral("Descrizione")).toString(),
             riprova ? QStringLiteral("mia") : QStringLiteral("descrizione B2"));
    altra.reset();
}

void TestModArchivi::chiaveDuplicata()
{
    Banco banco;
    frmBrProva br;
    Finestre finestre([&](frmEditProva& f, const bool&) {
        Scrivi(f.txtCodice, QStringLiteral("b2"));  // codes ignore case
        Scrivi(f.txtDescr, QStringLiteral("nuova"));
        Premi(&f, "cmdOK");
        QCOMPARE(f.txtCodice->text(), QStringLiteral("b2"));
    });
    Premi(&br, "cmdIns");
    QVERIFY(finestre.rimastaAperta);
    QCOMPARE(banco.amb.messaggi.Testi(), QStringList{prova::MessaggioDoppio});
    QCOMPARE(banco.Righe(), 3);
    // The failed addition leaves no extra row in the list's recordset either, not just in the
    // table.
    QCOMPARE(br.Data1().Recordset().RecordCount(), 3);
    QVERIFY(GrigliaSuCorrente(br));
}

void TestModArchivi::discoPieno_data()
{
    QTest::addColumn<bool>("riprova");
    QTest::newRow("annulla") << false;
    QTest::newRow("riprova") << true;
}

void TestModArchivi::discoPieno()
{
    // A full disk at OK: Annulla leaves the window open with what was typed; Retry, once space
    // is freed, saves it.
    QFETCH(bool, riprova);
    DiscoPieno disco;  // before the connections, which write through it
    Banco banco;
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    banco.amb.messaggi.risposte = {riprova};
    // Called while the message is shown, so the space is free before the answer Riprova is acted
    // on and the second attempt can succeed.
    banco.amb.messaggi.mostrando = [&](const GestoreTest::Voce&) {
        if (riprova)
            disco.Libera();
    };
    Finestre finestre([&](frmEditProva& f, const bool& chiusa) {
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        // Filled just before OK: opening the database, the list and the window need no free space
        // by then, and the save is what fails.
        disco.Riempi();
        Premi(&f, "cmdOK");
        if (!chiusa)
            QCOMPARE(f.txtDescr->text(), QStringLiteral("mia"));
    });
    Premi(&br, "cmdVar");
    QCOMPARE(banco.amb.messaggi.Testi(), QStringList{modErroriCondivisione::TestoDiscoPieno()});
    QCOMPARE(banco.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    // Shows that writes really were refused, so the test cannot pass on a disk that was never
    // full.
    QVERIFY(disco.rifiutate > 0);
    QVERIFY(!banco.a->InTransazione());
    QCOMPARE(finestre.rimastaAperta, !riprova);
    // After Annulla the disk is still full, as the message did not free it; space is given back
    // before the last checks.
    disco.Libera();
    QCOMPARE(banco.Campo(QStringLiteral("B2"), QStringLiteral("Descrizione")).toString(),
             riprova ? QStringLiteral("mia") : QStringLiteral("descrizione B2"));
    QCOMPARE(br.Data1().Recordset().RecordCount(), 3);
}

void TestModArchivi::erroreNonGestitoTermina()
{
    Banco banco;
    // The trigger makes every UPDATE on Prova fail with an error that is neither a lock, a
    // duplicate nor a full disk, which leads to the unexpected-error path.
    banco.a->Esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON Prova BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    frmBrProva br;
    Finestre finestre([&](frmEditProva& f, const bool&) {
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        // The slot itself, not the button: the end of the program a test sees is an exception,
        // which Qt's code, built without exceptions, would pass through without freeing.
        QVERIFY_TERMINA(f.cmdOK_Click());
    });
    Premi(&br, "cmdVar");
    QVERIFY(!banco.a->InTransazione());
    QVERIFY(banco.amb.messaggi.Ultimo().startsWith(
        QStringLiteral("Si è verificato un errore imprevisto di condivisione dei dati.\r\n")));
    QVERIFY(banco.amb.messaggi.Ultimo().contains(QStringLiteral("rifiutato")));
}

void TestModArchivi::erroreDelSalvataggio_data()
{
    QTest::addColumn<bool>("rifiuto");
    QTest::addColumn<QString>("messaggio");
    // A general exception is shown with the prefix "Errore interno: ", while a RifiutoOperazione
    // is shown with its own text alone.
    QTest::newRow("altra eccezione") << false << QStringLiteral("Errore interno: guasto");
    QTest::newRow("rifiuto") << true << QStringLiteral("Rifiutato.");
}

// An error leaving the save is told by OK's own slot, as the application object would tell it,
// and does not leave the button: the window stays open with what was typed, nothing written.
void TestModArchivi::erroreDelSalvataggio()
{
    QFETCH(bool, rifiuto);
    QFETCH(QString, messaggio);
    Banco banco;
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    // Runs as part of the save, so its exception starts inside the open transaction; the checks at
    // the end require that to be closed and B2 to be unchanged.
    br.altreSalvataggio = [rifiuto](modErroriCondivisione::Scrittura&) {
        if (rifiuto)
            throw RifiutoOperazione(QStringLiteral("Rifiutato."));
        throw std::runtime_error("guasto");
    };
    bool uscita = false;
    Finestre finestre([&](frmEditProva& f, const bool&) {
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        // Catches whatever might leave the click, so that it is recorded here and does not travel
        // on through Qt's event code.
        try {
            Premi(&f, "cmdOK");
        } catch (...) {
            uscita = true;
        }
        QCOMPARE(f.txtDescr->text(), QStringLiteral("mia"));
    });
    Premi(&br, "cmdVar");
    QVERIFY(!uscita);
    QCOMPARE(banco.amb.messaggi.Testi(), QStringList{messaggio});
    QVERIFY(finestre.rimastaAperta);
    QVERIFY(!banco.a->InTransazione());
    QCOMPARE(banco.Campo(QStringLiteral("B2"), QStringLiteral("Descrizione")).toString(), QStringLiteral("descrizione B2"));
}

void TestModArchivi::altreIstruzioni_data()
{
    QTest::addColumn<bool>("aggiunta");
    QTest::addColumn<bool>("fallisce");
    QTest::newRow("aggiunta riuscita") << true << false;
    QTest::newRow("aggiunta, istruzione fallita") << true << true;
    QTest::newRow("modifica riuscita") << false << false;
    QTest::newRow("modifica, istruzione fallita") << false << true;
}

// The further statement and the row itself must be saved together or not at all. The failing cases
// reuse the text "esistente", which the table already holds and refuses to hold twice.
void TestModArchivi::altreIstruzioni()
{
    QFETCH(bool, aggiunta);
    QFETCH(bool, fallisce);
    Banco banco;
    banco.a->Esegui(QStringLiteral("INSERT INTO ProvaUso (idProva, Testo) VALUES (NULL, 'esistente')"));
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    const QString testo = fallisce ? QStringLiteral("esistente") : QStringLiteral("nuovo");
    br.altreSalvataggio = [&](modErroriCondivisione::Scrittura& s) {
        // The id is looked up by code inside the statement. For an addition Z9 exists only once
        // the main row has been inserted, so the further statement has to run after it and on the
        // same connection.
        s.Esegui(QStringLiteral("INSERT INTO ProvaUso (idProva, Testo) VALUES ((SELECT id FROM Prova WHERE Codice = ?), ?)"),
                 {aggiunta ? QStringLiteral("Z9") : QStringLiteral("B2"), testo});
    };
    Finestre finestre([&](frmEditProva& f, const bool&) {
        if (aggiunta)
            Scrivi(f.txtCodice, QStringLiteral("Z9"));
        Scrivi(f.txtDescr, QStringLiteral("mia"));
        Premi(&f, "cmdOK");
    });
    Premi(&br, aggiunta ? "cmdIns" : "cmdVar");
    QCOMPARE(finestre.rimastaAperta, fallisce);
    const QString codice = aggiunta ? QStringLiteral("Z9") : QStringLiteral("B2");
    if (fallisce) {
        // The duplicate of the further statement reached the window; the row was not written.
        QCOMPARE(banco.amb.messaggi.Testi(), QStringList{prova::MessaggioDoppio});
        // Only the row inserted at the start of the test is left.
        QCOMPARE(banco.Righe(QStringLiteral("ProvaUso")), 1);
        if (aggiunta)
            QVERIFY(banco.Campo(codice, QStringLiteral("id")).isNull());
        else
            QCOMPARE(banco.Campo(codice, QStringLiteral("Descrizione")).toString(), QStringLiteral("descrizione B2"));
        QCOMPARE(br.Data1().Recordset().RecordCount(), 3);
    } else {
        QVERIFY(banco.amb.messaggi.mostrati.isEmpty());
        QCOMPARE(banco.Campo(codice, QStringLiteral("Descrizione")).toString(), QStringLiteral("mia"));
        // The row inserted at the start has a Null idProva and drops out of the join, so the value
        // comes from the new row and proves that it points at the right record.
        QCOMPARE(banco.a->Valore(QStringLiteral("SELECT p.Codice FROM ProvaUso u JOIN Prova p ON p.id = u.idProva")).toString(),
                 codice);
    }
}

void TestModArchivi::pagine_data()
{
    QTest::addColumn<QString>("partenza");
    QTest::addColumn<int>("tasto");
    QTest::addColumn<bool>("cambia");
    QTest::addColumn<QString>("arrivo");
    QTest::newRow("PgDn sull'ultima") << "C3" << int(Qt::Key_PageDown) << false << "C3";
    QTest::newRow("PgUp sulla prima") << "A1" << int(Qt::Key_PageUp) << false << "A1";
    QTest::newRow("PgDn") << "A1" << int(Qt::Key_PageDown) << false << "B2";
    QTest::newRow("PgUp") << "C3" << int(Qt::Key_PageUp) << false << "B2";
    QTest::newRow("PgDn con modifiche") << "B2" << int(Qt::Key_PageDown) << true << "C3";
    // There is no next row to go to, yet the typed change must still be saved.
    QTest::newRow("PgDn sull'ultima con modifiche") << "C3" << int(Qt::Key_PageDown) << true << "C3";
}

void TestModArchivi::pagine()
{
    QFETCH(QString, partenza);
    QFETCH(int, tasto);
    QFETCH(bool, cambia);
    QFETCH(QString, arrivo);
    Banco banco;
    frmBrProva br;
    Posiziona(br, partenza);
    QString mostrato;
    // Starts as true so that the later check fails unless the handler has run and found the window
    // without pending changes.
    bool modificati = true;
    Finestre finestre([&](frmEditProva& f, const bool&) {
        if (cambia)
            Scrivi(f.txtDescr, QStringLiteral("mia"));
        // Sent to a text box and not to the window, since the page keys must work while the user
        // is typing in a field.
        QTest::keyClick(f.txtNote, Qt::Key(tasto));
        mostrato = f.txtCodice->text();
        modificati = f.DatiModificati;
    });
    Premi(&br, "cmdVar");
    QCOMPARE(mostrato, arrivo);
    QVERIFY(!modificati);
    QCOMPARE(Corrente(br), arrivo);
    QVERIFY(GrigliaSuCorrente(br));
    // The handler presses no button, so the window is closed with Annulla. A description found in
    // the table was therefore saved by the page key itself, on the row that was left.
    QCOMPARE(banco.Campo(partenza, QStringLiteral("Descrizione")).toString(),
             cambia ? QStringLiteral("mia") : QStringLiteral("descrizione ") + partenza);
}

// A row being added has no neighbours, so the page key must leave the typed code where it is. The
// window is then closed with Annulla and the three rows remain.
void TestModArchivi::pagineInAggiunta()
{
    Banco banco;
    frmBrProva br;
    Finestre finestre([&](frmEditProva& f, const bool&) {
        Scrivi(f.txtCodice, QStringLiteral("Z9"));
        QTest::keyClick(f.txtNote, Qt::Key_PageDown);
        QCOMPARE(f.txtCodice->text(), QStringLiteral("Z9"));
    });
    Premi(&br, "cmdIns");
    QCOMPARE(banco.Righe(), 3);  // nothing saved, no row shown in its place
}

void TestModArchivi::elimina_data()
{
    QTest::addColumn<QStringList>("codici");
    QTest::addColumn<QString>("eliminato");
    QTest::addColumn<QString>("dopo");
    const QStringList tre{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")};
    // The row after the deleted one becomes current, or the one before it if the last was deleted.
    // With no rows left the expected code is empty, matching what Corrente returns.
    QTest::newRow("in mezzo: la successiva") << tre << "B2" << "C3";
    QTest::newRow("l'ultima: la precedente") << tre << "C3" << "B2";
    QTest::newRow("l'unica: elenco vuoto") << QStringList{QStringLiteral("A1")} << "A1" << "";
}

void TestModArchivi::elimina()
{
    QFETCH(QStringList, codici);
    QFETCH(QString, eliminato);
    QFETCH(QString, dopo);
    Banco banco(codici);
    frmBrProva br;
    br.show();
    Posiziona(br, eliminato);
    // A single answer is queued, and the first deletion uses it up. The second deletion further
    // down finds none, which counts as No.
    banco.amb.messaggi.risposte = {true};
    Premi(&br, "cmdDel");
    QCOMPARE(banco.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(banco.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::ChiediConfermaNo);
    QCOMPARE(banco.amb.messaggi.Ultimo(), prova::DomandaElimina);
    QVERIFY(banco.Campo(eliminato, QStringLiteral("id")).isNull());
    QCOMPARE(Corrente(br), dopo);
    QVERIFY(GrigliaSuCorrente(br));
    // With nothing left to delete, cmdDel is disabled and the focus goes to cmdIns; otherwise it
    // returns to the grid.
    if (dopo.isEmpty()) {
        QCOMPARE(br.focusWidget(), br.cmdIns);
        QVERIFY(!br.cmdDel->isEnabled());
    } else {
        QCOMPARE(br.focusWidget(), br.DBGrid1);
    }
    // Answering No deletes nothing.
    if (!dopo.isEmpty()) {
        banco.amb.messaggi.Pulisci();
        Premi(&br, "cmdDel");
        QCOMPARE(banco.Righe(), codici.size() - 1);
        QCOMPARE(Corrente(br), dopo);
    }
}

void TestModArchivi::eliminaInUso()
{
    Banco banco;
    // Ties a row of ProvaUso to B2, so the database refuses to delete B2.
    banco.a->Esegui(QStringLiteral("INSERT INTO ProvaUso (idProva, Testo) SELECT id, 'uso' FROM Prova WHERE Codice = 'B2'"));
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    banco.amb.messaggi.risposte = {true};
    // Called directly to check the returned value as well, which a press of cmdDel would not give.
    // Two messages are expected: the question, then the notice that the row is in use.
    QVERIFY(!modArchivi::EliminaRecord(br, prova::DomandaElimina, prova::MessaggioInUso));
    QCOMPARE(banco.amb.messaggi.mostrati.size(), 2);
    QCOMPARE(banco.amb.messaggi.mostrati.last().tipo, Messaggi::Tipo::Notifica);
    QCOMPARE(banco.amb.messaggi.Ultimo(), prova::MessaggioInUso);
    QCOMPARE(banco.Righe(), 3);
    QCOMPARE(br.Data1().Recordset().RecordCount(), 3);
    QCOMPARE(Corrente(br), QStringLiteral("B2"));
    QVERIFY(!banco.a->InTransazione());
}

void TestModArchivi::eliminaConBloccoBreve()
{
    Banco banco;
    frmBrProva br;
    Posiziona(br, QStringLiteral("A1"));
    // Locked from the start, unlike in the tests on saving, because there is no edit window to
    // open first. The deletion waits as a save does: the lock goes at a total of 2000 ms, after
    // two pauses.
    std::optional<db::Transazione> altra(std::in_place, *banco.b);
    PausaFinta pausa([&](int totale) {
        if (totale >= 1500 && banco.b->InTransazione())
            altra->Conferma();
    });
    banco.amb.messaggi.risposte = {true};
    QVERIFY(modArchivi::EliminaRecord(br, prova::DomandaElimina, prova::MessaggioInUso));
    QCOMPARE(pausa.pause, (QList<int>{1000, 1000}));
    QCOMPARE(banco.amb.messaggi.mostrati.size(), 1);  // the question only
    QCOMPARE(banco.Righe(), 2);
    QCOMPARE(Corrente(br), QStringLiteral("B2"));
}

void TestModArchivi::eliminaFallitaTieneRigaEIstruzioni()
{
    Banco banco;
    banco.a->Esegui(QStringLiteral("INSERT INTO ProvaUso (idProva, Testo) SELECT id, 'uso' FROM Prova WHERE Codice = 'B2'"));
    frmBrProva br;
    Posiziona(br, QStringLiteral("B2"));
    int esecuzioni = 0;
    // The further statement runs first, in the same transaction: its change is undone too.
    br.altreEliminazione = [&](modErroriCondivisione::Scrittura& s) {
        ++esecuzioni;
        s.Esegui(QStringLiteral("UPDATE Prova SET Descrizione = 'toccata' WHERE Codice = 'A1'"));
    };
    banco.amb.messaggi.risposte = {true};
    Premi(&br, "cmdDel");
    // The statement ran exactly once, so the unchanged description of A1 comes from undoing it and
    // not from skipping it.
    QCOMPARE(esecuzioni, 1);
    QCOMPARE(banco.amb.messaggi.Ultimo(), prova::MessaggioInUso);
    QCOMPARE(banco.Campo(QStringLiteral("A1"), QStringLiteral("Descrizione")).toString(), QStringLiteral("descrizione A1"));
    QCOMPARE(banco.Righe(), 3);
}

void TestModArchivi::tastiInsCanc()
{
    Banco banco;
    frmBrProva br;
    br.show();
    Posiziona(br, QStringLiteral("A1"));
    QList<int> azioni;
    // Notes the action and presses nothing, so the window is closed with Annulla and Ins adds no
    // row.
    Finestre finestre([&](frmEditProva& f, const bool&) { azioni << f.CurAz; });
    // Shift+Ins and Ctrl+Canc must do nothing here; only the plain keys add and delete.
    QTest::keyClick(br.DBGrid1, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(br.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(azioni.isEmpty());
    QVERIFY(banco.amb.messaggi.mostrati.isEmpty());
    QTest::keyClick(br.DBGrid1, Qt::Key_Insert);
    QCOMPARE(azioni, QList<int>{1});
    QTest::keyClick(br.DBGrid1, Qt::Key_Delete);  // answered No
    QCOMPARE(banco.amb.messaggi.Testi(), QStringList{prova::DomandaElimina});
    QCOMPARE(banco.Righe(), 3);
}

QTEST_MAIN(TestModArchivi)
#include "tst_modArchivi.moc"
