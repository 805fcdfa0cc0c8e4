/*
 * Tests the layer that runs a database write as one unit and deals with locks, rows changed by
 * others, duplicate keys and lack of space. Many tests build a Ditta with two connections to one
 * file: a does the writing under test, while b plays another user who holds locks or reads what
 * was committed. Prepared answers stand in for the user's clicks, the boxes shown are recorded,
 * and PausaFinta counts the waits without sleeping. A typical test then checks the result, the
 * waits, the boxes and the rows left in table T.
 */
#include <optional>
#include <QtTest>

#include "CondizioniDisco.h"
#include "Fixture.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

using namespace modErroriCondivisione;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Spells out the whole box in the order the user reads it: what happened, the engine's own
// description, what can be done now. Since the text is written here and not taken from the module,
// a changed word or line break there makes a test fail.
QString TestoAtteso(const QString& specifica, const QString& descrizione, const QString& chiusura)
{
    return QStringLiteral("Si è verificato un problema di condivisione dei dati.") + CRLF
           + QStringLiteral("La descrizione dell'errore è la seguente:") + CRLF + CRLF + specifica + CRLF + CRLF
           + QStringLiteral("Una descrizione dell'errore fornita dal motore di accesso ai dati è la seguente:") + CRLF + CRLF
           + descrizione + CRLF + CRLF + chiusura;
}

const QString Bloccato = QStringLiteral(
    "Impossibile registrare i dati: l'archivio è attualmente bloccato da un altro utente. E' possibile riprovare per "
    "vedere se il blocco è terminato.");
const QString ChiusuraRiprova = QStringLiteral(
    "E' possibile premere il pulsante Riprova per ritentare l'operazione o il pulsante Annulla per rinunciare a terminare "
    "l'operazione.");
const QString ChiusuraAbbandono = QStringLiteral("A causa di questo errore sarà impossibile registrare le modifiche apportate.");

// Records the pauses instead of sleeping; `azione` runs after each one with the total waited.
class PausaFinta {
public:
    explicit PausaFinta(std::function<void(int)> azione = {}) : m_azione(std::move(azione))
    {
        // ImpostaPausa hands back the function it replaces, which the destructor needs. The new
        // one captures this, so the object must stay alive and in place as long as it is
        // installed.
        m_prima = ImpostaPausa([this](int ms) {
            pause << ms;
            // The total is raised before the action runs, so the action sees the current wait
            // included: 1000 after the first, 2000 after the second.
            m_totale += ms;
            if (m_azione)
                m_azione(m_totale);
        });
    }
    // Without this the module would go on calling a function that refers to a destroyed object.
    ~PausaFinta() { ImpostaPausa(m_prima); }
    QList<int> pause;

private:
    std::function<void(int)> m_azione;
    FunzionePausa m_prima;
    int m_totale = 0;
};

}  // namespace

class TestErroriCondivisione : public QObject {
    Q_OBJECT

private slots:
    // Makes a test fail on any Qt warning it emits, so a problem merely written to the log does
    // not pass unseen.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void bloccoRiprovabile_data();
    void bloccoRiprovabile();
    void classificazione_data();
    void classificazione();
    void testoFatale_data();
    void testoFatale();

    void bloccoBreveAttesoInSilenzio();
    void bloccoLungoRiprovaAnnulla_data();
    void bloccoLungoRiprovaAnnulla();
    void salvataggioBloccatoSenzaAttese();
    void salvataggioAttesoSenzaRiquadro();
    void soloIstruzioneFallitaRipetuta();
    void erroreNonCondivisione_data();
    void erroreNonCondivisione();
    void erroreNonGestitoTermina();
    void rinunciaSenzaMessaggi();
    void discoPieno_data();
    void discoPieno();
    void recordsetRipristinato();

    void unitaInternaAbbandonata_data();
    void unitaInternaAbbandonata();
    void scritturaDentroTransazioneRifiutata();
    void treLivelliAnnullatiDalPiuInterno_data();
    void treLivelliAnnullatiDalPiuInterno();
    void senzaDomande();

private:
    // A firm's database opened twice. The members are destroyed in reverse order, so both
    // connections close before the environment that holds the file goes away; keep amb first.
    struct Ditta {
        AmbienteTest amb;
        QString file;
        std::unique_ptr<db::Connessione> a, b;
        Ditta()
        {
            file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
            a = std::make_unique<db::Connessione>(file);
            b = std::make_unique<db::Connessione>(file);
            // The UNIQUE column lets a test raise a duplicate-key error at will by inserting the
            // same x twice.
            a->Esegui(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, x TEXT UNIQUE)"));
        }
        // Counts through a, so rows of a unit still open on that connection are included; tests
        // that must see committed rows alone query b.
        int Righe() { return a->Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(); }
    };
};

// Lists which lock errors are waited out automatically. 3186, the lock met while saving, is not
// among them, although classificazione expects a Retry box for it.
void TestErroriCondivisione::bloccoRiprovabile_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<bool>("riprovabile");
    QTest::newRow("3260") << 3260 << true;
    QTest::newRow("3262") << 3262 << true;
    QTest::newRow("3186") << 3186 << false;
    QTest::newRow("3167") << 3167 << false;
    QTest::newRow("3197") << 3197 << false;
    QTest::newRow("3022") << 3022 << false;
}

void TestErroriCondivisione::bloccoRiprovabile()
{
    QFETCH(int, numero);
    QFETCH(bool, riprovabile);
    QCOMPARE(ErroreBloccoRiprovabile(numero), riprovabile);
}

// The esito column is what the caller acts on: 1 means the error is not a sharing matter and shows
// no box, 2 means give up, 3 means try again. The tipo column is -1 where no box is expected.
void TestErroriCondivisione::classificazione_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<int>("esito");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("testo");

    const QString d = QStringLiteral("descrizione del motore");
    const int notifica = int(Messaggi::Tipo::Notifica), riprova = int(Messaggi::Tipo::RiprovaAnnulla);
    // A row deleted or changed by someone else cannot be cured by trying again, so the user is
    // merely informed, no answer is prepared and the result is 2.
    QTest::newRow("3167") << 3167 << QList<bool>{} << 2 << notifica
                          << TestoAtteso(QStringLiteral("Impossibile registrare i dati: questa riga è stata eliminata da un altro utente"),
                                         d, ChiusuraAbbandono);
    QTest::newRow("3197") << 3197 << QList<bool>{} << 2 << notifica
                          << TestoAtteso(QStringLiteral("Impossibile registrare i dati: questi dati sono già stati modificati da un altro utente"),
                                         d, ChiusuraAbbandono);
    QTest::newRow("3186 riprova") << 3186 << QList<bool>{true} << 3 << riprova << TestoAtteso(Bloccato, d, ChiusuraRiprova);
    QTest::newRow("3260 annulla") << 3260 << QList<bool>{false} << 2 << riprova << TestoAtteso(Bloccato, d, ChiusuraRiprova);
    QTest::newRow("3262 riprova") << 3262 << QList<bool>{true} << 3 << riprova << TestoAtteso(Bloccato, d, ChiusuraRiprova);
    const QString pieno = QStringLiteral("Spazio su disco esaurito: liberare spazio e riprovare");
    QTest::newRow("3026 riprova") << 3026 << QList<bool>{true} << 3 << riprova << pieno;
    QTest::newRow("3026 annulla") << 3026 << QList<bool>{false} << 2 << riprova << pieno;
    // The lost write permission is told in the database layer's own words, which name the file.
    QTest::newRow("3027 riprova") << 3027 << QList<bool>{true} << 3 << riprova << d;
    QTest::newRow("3027 annulla") << 3027 << QList<bool>{false} << 2 << riprova << d;
    QTest::newRow("3022") << 3022 << QList<bool>{} << 1 << -1 << QString();
    QTest::newRow("3200") << 3200 << QList<bool>{} << 1 << -1 << QString();
}

void TestErroriCondivisione::classificazione()
{
    QFETCH(int, numero);
    QFETCH(QList<bool>, risposte);
    QFETCH(int, esito);
    QFETCH(int, tipo);
    QFETCH(QString, testo);
    AmbienteTest amb;
    // The answers must be in place before the call, because the Retry box is answered from this
    // list.
    amb.messaggi.risposte = risposte;
    QCOMPARE(ClassificaErroreCondivisione(numero, QStringLiteral("descrizione del motore")), esito);
    if (tipo < 0) {
        QVERIFY(amb.messaggi.mostrati.isEmpty());
        return;
    }
    QCOMPARE(amb.messaggi.mostrati.size(), 1);
    QCOMPARE(int(amb.messaggi.mostrati.first().tipo), tipo);
    QCOMPARE(amb.messaggi.mostrati.first().testo, testo);
}

// The number is written after one space and a place for the sign, which is blank for a positive
// number. So 3022 has two spaces before it and -7 has one.
void TestErroriCondivisione::testoFatale_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("numeroScritto");
    QTest::newRow("positivo") << 3022 << QStringLiteral("  3022");
    QTest::newRow("negativo") << -7 << QStringLiteral(" -7");
}

void TestErroriCondivisione::testoFatale()
{
    QFETCH(int, numero);
    QFETCH(QString, numeroScritto);
    AmbienteTest amb;
    // The call is expected to end the program; the macro lets the test go on so that it can look
    // at the message shown.
    QVERIFY_TERMINA(ErroreCondivisioneFatale(numero, QStringLiteral("chiave doppia")));
    QCOMPARE(amb.messaggi.mostrati.size(), 1);
    QCOMPARE(amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::Messaggio);
    QCOMPARE(amb.messaggi.Ultimo(),
             QStringLiteral("Si è verificato un errore imprevisto di condivisione dei dati.\r\n"
                            "La descrizione dell'errore è la seguente:\r\n\r\nErrore numero")
                 + numeroScritto
                 + QStringLiteral(" - chiave doppia\r\n\r\nA causa di questo errore il programma verrà terminato."));
}

// A lock that ends within the automatic waits must pass unnoticed. The first try fails, and so
// does the one after 1000 ms; the second wait brings the total to 2000, the other user commits,
// and the third try succeeds.
void TestErroriCondivisione::bloccoBreveAttesoInSilenzio()
{
    Ditta d;
    std::optional<db::Transazione> altra(std::in_place, *d.b);  // another user writes for 1.5 s
    d.b->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('altro')"));
    // InTransazione keeps the other unit from being confirmed twice, should further waits follow.
    PausaFinta pausa([&](int totale) {
        if (totale >= 1500 && d.b->InTransazione())
            altra->Conferma();
    });
    const bool ok = EseguiScrittura(*d.a, [](Scrittura& s) { s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('mio')")); });
    QVERIFY(ok);
    QCOMPARE(pausa.pause, (QList<int>{1000, 1000}));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(d.Righe(), 2);
    QVERIFY(!d.a->InTransazione());
}

void TestErroriCondivisione::bloccoLungoRiprovaAnnulla_data()
{
    QTest::addColumn<bool>("riprova");
    QTest::newRow("annulla") << false;
    QTest::newRow("riprova") << true;
}

// A lock that outlasts the automatic waits leads to one question. After two waits the box appears:
// Cancel ends there with 2000 ms waited, while Retry starts a second round of two, and the other
// user leaves when the total reaches 4000.
void TestErroriCondivisione::bloccoLungoRiprovaAnnulla()
{
    QFETCH(bool, riprova);
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('prima')"));
    // Opening the transaction is enough to take the write lock, as no statement follows. Being
    // declared after d, it also ends before the connection it uses.
    std::optional<db::Transazione> altra(std::in_place, *d.b);
    // After the Retry the other user finishes during the second round of waits.
    PausaFinta pausa([&](int totale) {
        if (totale >= 4000 && d.b->InTransazione())
            altra.reset();
    });
    // Holds a single answer, so just one box is provided for, and the count below confirms that
    // there was no other.
    d.amb.messaggi.risposte = {riprova};
    int esecuzioni = 0;
    const bool ok = EseguiScrittura(*d.a, [&](Scrittura& s) {
        ++esecuzioni;
        s.Esegui(QStringLiteral("UPDATE T SET x = 'dopo'"));
    });
    QCOMPARE(ok, riprova);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    QCOMPARE(d.amb.messaggi.Ultimo(), TestoAtteso(Bloccato, db::DescrizioneErrore(db::ErrBloccato), ChiusuraRiprova));
    QVERIFY(!d.a->InTransazione());
    if (riprova) {
        QCOMPARE(pausa.pause.size(), 4);  // a fresh count of automatic waits after Retry
        QCOMPARE(esecuzioni, 1);          // the begin failed each time, the operation ran once
        QCOMPARE(d.a->Valore(QStringLiteral("SELECT x FROM T")).toString(), QStringLiteral("dopo"));
    } else {
        QCOMPARE(pausa.pause.size(), 2);
        QCOMPARE(esecuzioni, 0);
        QCOMPARE(d.a->Valore(QStringLiteral("SELECT x FROM T")).toString(), QStringLiteral("prima"));
        altra.reset();
    }
}

// The user is asked at once when the commit itself finds a reader in the way, without the pauses
// used for the other locks. After Cancel the update is rolled back.
void TestErroriCondivisione::salvataggioBloccatoSenzaAttese()
{
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('prima')"));
    // Another user is reading: the commit is refused (3186), which is never waited out.
    d.b->Esegui(QStringLiteral("BEGIN"));
    // In SQLite a plain BEGIN locks nothing. This read takes the shared lock, and the open
    // transaction holds it until the ROLLBACK below; without the query the commit would find no
    // obstacle.
    QCOMPARE(d.b->Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
    PausaFinta pausa;
    d.amb.messaggi.risposte = {false};
    const bool ok = EseguiScrittura(*d.a, [](Scrittura& s) { s.Esegui(QStringLiteral("UPDATE T SET x = 'dopo'")); });
    QVERIFY(!ok);
    QVERIFY(pausa.pause.isEmpty());
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    QVERIFY(d.amb.messaggi.Ultimo().contains(db::DescrizioneErrore(db::ErrSalvataggioBloccato)));
    QVERIFY(!d.a->InTransazione());
    d.b->Esegui(QStringLiteral("ROLLBACK"));
    QCOMPARE(d.a->Valore(QStringLiteral("SELECT x FROM T")).toString(), QStringLiteral("prima"));
}

void TestErroriCondivisione::salvataggioAttesoSenzaRiquadro()
{
    // Another user reads for less than the lock wait: the commit waits, nobody is asked.
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('prima')"));
    d.b->Esegui(QStringLiteral("BEGIN"));
    QCOMPARE(d.b->Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
    // The reader lets go 500 ms before the lock wait runs out, so the commit still has time to
    // succeed on its first try.
    BloccoPerUnPo lettura(db::AttesaBlocchi - 500, [&] { d.b->Esegui(QStringLiteral("COMMIT")); });
    PausaFinta pausa;
    QVERIFY(EseguiScrittura(*d.a, [](Scrittura& s) { s.Esegui(QStringLiteral("UPDATE T SET x = 'dopo'")); }));
    QVERIFY(pausa.pause.isEmpty());
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    // Shows that the commit really met the reader and waited; without this the test could pass
    // with no lock at all.
    QVERIFY(lettura.attesa >= db::AttesaBlocchi - 500);
    QCOMPARE(d.b->Valore(QStringLiteral("SELECT x FROM T")).toString(), QStringLiteral("dopo"));
}

// When one step hits a lock, that step alone is tried again inside the open unit, and the steps
// already done are kept.
void TestErroriCondivisione::soloIstruzioneFallitaRipetuta()
{
    Ditta d;
    PausaFinta pausa;
    int tentativi = 0;
    const bool ok = EseguiScrittura(*d.a, [&](Scrittura& s) {
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('uno')"));
        // Passo gives arbitrary code the same retries that Esegui gives a statement, so the code
        // passed in must bear being run more than once.
        s.Passo([&] {
            // The first two tries throw a table-lock error by hand and the third inserts the row,
            // which accounts for the two pauses expected below.
            if (++tentativi < 3)
                throw db::ErroreDb(db::ErrTabellaBloccata, db::DescrizioneErrore(db::ErrTabellaBloccata));
            d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('due')"));
        });
    });
    QVERIFY(ok);
    QCOMPARE(tentativi, 3);
    QCOMPARE(pausa.pause, (QList<int>{1000, 1000}));
    QCOMPARE(d.Righe(), 2);  // the first statement was not repeated
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// The first column is what the error handler answers: 2 means it has dealt with the error and the
// write is given up, 3 asks for the whole operation to run again.
void TestErroriCondivisione::erroreNonCondivisione_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("riuscito");
    QTest::addColumn<int>("esecuzioni");
    QTest::newRow("gestito") << 2 << false << 1;
    QTest::newRow("di nuovo") << 3 << true << 2;
}

// An error that is not about sharing goes to the caller's handler after the rollback, and the
// handler's number decides what follows.
void TestErroriCondivisione::erroreNonCondivisione()
{
    QFETCH(int, risposta);
    QFETCH(bool, riuscito);
    QFETCH(int, esecuzioni);
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('doppio')"));
    int volte = 0;
    QList<int> numeri;
    const bool ok = EseguiScrittura(
        *d.a,
        [&](Scrittura& s) {
            ++volte;
            s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('nuovo')"));
            // The duplicate is inserted in the first run only, so a second run can succeed.
            if (volte == 1)
                s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('doppio')"));
        },
        [&](const db::ErroreDb& e) {
            // If the rollback had not taken place, the handler would answer 1, not handled, and
            // the test would fail. QVERIFY cannot be used here, because it returns without a value
            // and this lambda must give an int.
            numeri << e.numero();
            // The rollback came first: the row of the first statement is gone.
            if (d.a->InTransazione() || d.Righe() != 1)
                return 1;
            return risposta;
        });
    QCOMPARE(ok, riuscito);
    QCOMPARE(volte, esecuzioni);
    QCOMPARE(numeri, QList<int>{db::ErrChiaveDuplicata});
    // After the second run the table holds "doppio" and one "nuovo"; the "nuovo" of the first run
    // went with the rollback.
    QCOMPARE(d.Righe(), riuscito ? 2 : 1);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// The same duplicate key without a handler ends the program with the fatal message, and even then
// the unit has been rolled back, first statement included.
void TestErroriCondivisione::erroreNonGestitoTermina()
{
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('doppio')"));
    QVERIFY_TERMINA(EseguiScrittura(*d.a, [](Scrittura& s) {
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('nuovo')"));
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('doppio')"));
    }));
    QVERIFY(!d.a->InTransazione());
    QCOMPARE(d.Righe(), 1);
    QCOMPARE(d.amb.messaggi.Ultimo(), TestoErroreCondivisioneFatale(db::ErrChiaveDuplicata, db::DescrizioneErrore(db::ErrChiaveDuplicata)));
}

// The operation can give up on its own account: Rinuncia undoes what was written, the result is
// false and the user sees nothing.
void TestErroriCondivisione::rinunciaSenzaMessaggi()
{
    Ditta d;
    const bool ok = EseguiScrittura(*d.a, [](Scrittura& s) {
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('uno')"));
        s.Rinuncia();
    });
    QVERIFY(!ok);
    QVERIFY(!d.a->InTransazione());
    QCOMPARE(d.Righe(), 0);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// A recordset passed as the last argument must be put back in step with the database when the
// write fails. Here a row is deleted and a new one refused, so without that it would show rows and
// an edit that the rollback has undone.
void TestErroriCondivisione::recordsetRipristinato()
{
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('a')"));
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('b')"));
    // Sorted by x, so MoveLast stops on "b", the row expected to be current again at the end.
    db::Recordset rs = db::Recordset::ApriTabella(*d.a, QStringLiteral("T"), QStringLiteral("SELECT * FROM T ORDER BY x"));
    rs.MoveLast();
    const bool ok = EseguiScrittura(
        *d.a,
        [&](Scrittura& s) {
            rs.MoveFirst();
            s.Passo([&] { rs.Delete(); });
            // The pending new row repeats "b", so Update fails on the unique column after the
            // deletion of "a" has already gone through.
            rs.AddNew();
            rs.Imposta(QStringLiteral("x"), QStringLiteral("b"));
            s.Passo([&] { rs.Update(); });
        },
        [](const db::ErroreDb&) { return 2; }, &rs);
    QVERIFY(!ok);
    // The shown rows are those of the database again, on the row that was current.
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.Campo(QStringLiteral("x")).toString(), QStringLiteral("b"));
    // No half-finished AddNew may remain, or a later Update would try to write it.
    QCOMPARE(rs.EditMode(), db::Recordset::Modifica::Nessuna);
    QCOMPARE(d.Righe(), 2);
}

// The inner unit can end in two ways, by giving up or by an exception that the outer code catches;
// the outer unit is lost in both.
void TestErroriCondivisione::unitaInternaAbbandonata_data()
{
    QTest::addColumn<bool>("conErrore");
    QTest::newRow("rinuncia") << false;
    QTest::newRow("errore catturato") << true;
}

void TestErroriCondivisione::unitaInternaAbbandonata()
{
    // An outer unit writes row A; an inner protected write is given up; the outer one writes
    // row B and tries to commit: nothing of it may stay.
    QFETCH(bool, conErrore);
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('doppio')"));
    try {
        db::Transazione esterna(*d.a);
        d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('A')"));
        try {
            // This form may run inside an open transaction. Its failure cannot undo the inner rows
            // alone, so it marks the whole unit as doomed and leaves the ending to the outer
            // owner.
            const bool fatto = EseguiSenzaDomande(*d.a, [&](Scrittura& s) {
                s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('interna')"));
                if (conErrore)
                    s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('doppio')"));
                else
                    s.Rinuncia();
            });
            // Reached when the call returns normally, so it must be the case of giving up, with
            // false as the result.
            QVERIFY(!conErrore);
            QVERIFY(!fatto);
        } catch (const db::ErroreDb& e) {
            QVERIFY(conErrore);
            QCOMPARE(e.numero(), int(db::ErrChiaveDuplicata));
        }
        QVERIFY(d.a->InTransazione());  // the inner unit did not end the outer one
        QVERIFY(d.a->Condannata());
        // A doomed unit still accepts statements; the refusal comes at Conferma.
        d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('B')"));
        esterna.Conferma();
        QFAIL("a doomed unit was committed");
    } catch (const db::ErroreDb& e) {
        // The generic number tells the refused commit apart from the duplicate key raised inside.
        // By now esterna has been destroyed on the way out, which is why no transaction is open
        // below.
        QCOMPARE(e.numero(), int(db::ErrGenerico));
    }
    QVERIFY(!d.a->InTransazione());
    // Read through the other connection, which sees committed rows alone: neither A, B nor the
    // inner row may be there.
    QCOMPARE(d.b->Righe(QStringLiteral("SELECT x FROM T")), (QList<QVariantList>{{QStringLiteral("doppio")}}));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// EseguiScrittura must own its transaction. Called while one is already open, it ends with an
// internal error before the operation starts; nested work goes through EseguiSenzaDomande.
void TestErroriCondivisione::scritturaDentroTransazioneRifiutata()
{
    Ditta d;
    {
        db::Transazione esterna(*d.a);
        d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('A')"));
        int eseguita = 0;
        QVERIFY_TERMINA(EseguiScrittura(*d.a, [&](Scrittura& s) {
            ++eseguita;
            s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('interna')"));
        }));
        // A count of zero shows that the refusal came before the operation and not from a
        // statement in it.
        QCOMPARE(eseguita, 0);
        QVERIFY(d.amb.messaggi.Ultimo().startsWith(QStringLiteral("Errore interno: ")));
        // The shell left alone the unit it does not own: the program ends, the unit rolls back.
        QVERIFY(d.a->InTransazione());
        QVERIFY(!d.a->Condannata());
    }
    QVERIFY(!d.a->InTransazione());
    QCOMPARE(d.Righe(), 0);
}

// The error of the third level either travels up through all three or is swallowed by the second,
// which then carries on as if nothing had happened.
void TestErroriCondivisione::treLivelliAnnullatiDalPiuInterno_data()
{
    QTest::addColumn<bool>("catturato");
    QTest::newRow("errore propagato") << false;
    QTest::newRow("errore catturato al secondo livello") << true;
}

void TestErroriCondivisione::treLivelliAnnullatiDalPiuInterno()
{
    QFETCH(bool, catturato);
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('doppio')"));
    // Each level notes its number on entry and the negative number on reaching its end, so the
    // list tells how far each one got.
    QList<int> livelli;
    // The second insert always breaks the unique column, so -3 is not added in either case.
    const auto terzo = [&](Scrittura& s) {
        livelli << 3;
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('3')"));
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('doppio')"));
        livelli << -3;
    };
    const auto secondo = [&](Scrittura& s) {
        livelli << 2;
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('2')"));
        try {
            // Nested levels take the connection from s, so the three share one transaction, which
            // belongs to the outermost call.
            EseguiSenzaDomande(s.Connessione(), terzo);
        } catch (const db::ErroreDb&) {
            if (!catturato)
                throw;
        }
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('2 dopo')"));
        livelli << -2;
    };
    try {
        EseguiSenzaDomande(*d.a, [&](Scrittura& s) {
            livelli << 1;
            s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('1')"));
            EseguiSenzaDomande(s.Connessione(), secondo);
            s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('1 dopo')"));
            livelli << -1;
        });
        QFAIL("the unit was committed");
    } catch (const db::ErroreDb& e) {
        // Left to travel, the duplicate-key error arrives with its own number. Once caught, the
        // outer levels finish and the failure shows at the outermost commit, with the generic
        // number.
        QCOMPARE(e.numero(), catturato ? int(db::ErrGenerico) : int(db::ErrChiaveDuplicata));
    }
    // With the error caught the order is 1, 2, 3, -2, -1; otherwise it stops after 1, 2, 3. The
    // rows "2 dopo" and "1 dopo" are written in the first case and lost all the same.
    QCOMPARE(livelli, catturato ? (QList<int>{1, 2, 3, -2, -1}) : (QList<int>{1, 2, 3}));
    QVERIFY(!d.a->InTransazione());
    QCOMPARE(d.b->Righe(QStringLiteral("SELECT x FROM T")), (QList<QVariantList>{{QStringLiteral("doppio")}}));
}

// Two causes, two answers: a disk without room or a database at its page limit, each with Retry
// and Cancel. The user gets the same text for both causes.
void TestErroriCondivisione::discoPieno_data()
{
    QTest::addColumn<bool>("disco");    // the disk has no space left, else the database reached its size limit
    QTest::addColumn<bool>("riprova");
    QTest::newRow("disco, riprova") << true << true;
    QTest::newRow("disco, annulla") << true << false;
    QTest::newRow("limite del database, riprova") << false << true;
    QTest::newRow("limite del database, annulla") << false << false;
}

void TestErroriCondivisione::discoPieno()
{
    // No space for the unit: it is rolled back whole and the user asked; Retry, once space is
    // freed, runs it again from the start; Annulla leaves everything as it was.
    QFETCH(bool, disco);
    QFETCH(bool, riprova);
    std::optional<DiscoPieno> pieno;
    if (disco)
        pieno.emplace();  // before the connections, which write through it
    Ditta d;
    d.a->Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('prima')"));
    const QString righe = QStringLiteral("SELECT group_concat(x, ',') FROM (SELECT x FROM T ORDER BY id)");
    // Larger than every free page: the database must grow.
    const int grande = (d.a->Valore(QStringLiteral("PRAGMA freelist_count")).toInt() + 4)
                       * d.a->Valore(QStringLiteral("PRAGMA page_size")).toInt();
    // Undoes whichever limit was set: it frees the simulated disk or raises the page limit again.
    const auto libera = [&] {
        if (pieno)
            pieno->Libera();
        else
            d.a->Esegui(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    };
    // Space is taken away only after the table and its first row exist. Without the simulated
    // disk, the page limit is set to the current page count, so any growth of the file fails.
    if (pieno)
        pieno->Riempi();
    else
        d.a->Valore(QStringLiteral("PRAGMA max_page_count = ") + d.a->Valore(QStringLiteral("PRAGMA page_count")).toString());
    d.amb.messaggi.risposte = {riprova};
    // Runs while the box is being shown, like a user who makes room before pressing Retry. With
    // Cancel the shortage remains, and nothing can succeed by accident.
    d.amb.messaggi.mostrando = [&](const GestoreTest::Voce&) {
        if (riprova)
            libera();
    };
    int esecuzioni = 0;
    const bool ok = EseguiScrittura(*d.a, [&](Scrittura& s) {
        ++esecuzioni;
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('nuova')"));
        // The text is made long enough to need new pages: with no free page and pages of 4096
        // bytes, grande is (0 + 4) * 4096 = 16384 characters.
        s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES (?)"), {QString(grande, QLatin1Char('g'))});
    });
    QCOMPARE(ok, riprova);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    QCOMPARE(d.amb.messaggi.Ultimo(), QStringLiteral("Spazio su disco esaurito: liberare spazio e riprovare"));
    // Unlike a lock, which repeats the failed step, lack of space undoes the unit, so Retry runs
    // the operation a second time from its first statement.
    QCOMPARE(esecuzioni, riprova ? 2 : 1);
    QVERIFY(!d.a->InTransazione());
    if (pieno)
        QVERIFY(pieno->rifiutate > 0);
    const QString lunga = QString(grande, QLatin1Char('g'));
    // The word "nuova" must appear once even after two runs, which proves that the first run was
    // rolled back.
    QCOMPARE(d.b->Valore(righe).toString(),
             riprova ? QStringLiteral("prima,nuova,") + lunga : QStringLiteral("prima"));
    // Once space is freed the firm goes on as before.
    libera();
    QVERIFY(EseguiScrittura(*d.a, [](Scrittura& s) { s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('dopo')")); }));
    QVERIFY(d.a->ControllaIntegrita());
    // Still the one box from before: the write made once space was back asked nothing.
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
}

// The form without questions commits like the other, but where the other would ask, it throws the
// error to its caller.
void TestErroriCondivisione::senzaDomande()
{
    Ditta d;
    QVERIFY(EseguiSenzaDomande(*d.a, [](Scrittura& s) { s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('uno')")); }));
    QVERIFY(!d.a->InTransazione());
    QCOMPARE(d.b->Valore(QStringLiteral("SELECT x FROM T")).toString(), QStringLiteral("uno"));
    // Another user writing beyond the waits: the lock error is thrown, nothing is asked.
    std::optional<db::Transazione> altra(std::in_place, *d.b);
    // No action is given, so the other user does not leave and the automatic waits run out.
    PausaFinta pausa;
    try {
        EseguiSenzaDomande(*d.a, [](Scrittura& s) { s.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('due')")); });
        QFAIL("written under another user's lock");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), int(db::ErrBloccato));
    }
    // The usual number of waits is still made before the lock error is thrown.
    QCOMPARE(pausa.pause.size(), RiproveAutomatiche);
    QVERIFY(!d.a->InTransazione());
    altra.reset();
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(d.Righe(), 1);
}

QTEST_GUILESS_MAIN(TestErroriCondivisione)
#include "tst_modErroriCondivisione.moc"
