/*
 * Tests CliFor and PianoConti records with no window: they are filled in, validated, saved and
 * read back in code. Each test body builds its own Ditta, which enters a test firm, opens its
 * database and adds a small chart of accounts and one existing party. Questions raised by Valida
 * go to a scripted or fixed Domande, and saving goes through SalvaRecord or, where a database
 * error is expected, SalvaSenzaDomande. The tests with a second connection must read the record
 * first, then let the other connection act, then save, or there would be no conflict to refuse.
 */
#include <QtTest>

#include "Fixture.h"
#include "SalvaRecord.h"
#include "accounting/modConti.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "masterdata/CliFor.h"
#include "masterdata/PianoConti.h"
#include "platform/Database.h"

using modDatabase::Db;
using modErroriCondivisione::Scrittura;

namespace {

// Answers the questions from a script, in order (none left: No), and keeps them.
class DomandeScript : public Domande {
public:
    // With no script every question is answered No, which also suits tests that expect no question
    // at all.
    explicit DomandeScript(QList<bool> risposte = {}) : m_risposte(std::move(risposte)) {}
    bool Chiedi(const QString& domanda) override
    {
        // The text is kept before the answer is chosen, so a question beyond the end of the script
        // is recorded too.
        chieste << domanda;
        // takeFirst needs a list that is not empty, hence the test before it. Each answer is used
        // up: a script of one Yes accepts the first question and refuses the second.
        return m_risposte.isEmpty() ? false : m_risposte.takeFirst();
    }
    QStringList chieste;

private:
    QList<bool> m_risposte;
};

// The starting state of a test: two complete trees, 001 of kind SP and 005 of kind CE, each with
// one mastro, one conto and one sottoconto, where -1 marks a level the row does not have. Tests
// count rows against this state, so a row added here changes the totals they expect.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        // The inserts below go through Db(), so the firm must be entered and its database opened
        // first.
        QVERIFY(modDatabase::ApriDatabase());
        // A balance-sheet tree and an income-statement one (the kind of a party's account).
        for (const auto& [codice, conto, sconto, ssconto, tipo] :
             {std::tuple{"001", 1, -1, -1, "SP"}, std::tuple{"001.002", 1, 2, -1, "SP"}, std::tuple{"001.002.003", 1, 2, 3, "SP"},
              std::tuple{"005", 5, -1, -1, "CE"}, std::tuple{"005.001", 5, 1, -1, "CE"}, std::tuple{"005.001.001", 5, 1, 1, "CE"}})
            Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Conto, SConto, SSConto, Descrizione, Tipo) VALUES (?, ?, ?, ?, ?, ?)"),
                        {QLatin1String(codice), conto, sconto, ssconto, QStringLiteral("conto ") + QLatin1String(codice),
                         QLatin1String(tipo)});
        // The one party already present. Its VAT number is the one the duplicate tests type again,
        // and row counts of CliFor start from 1 because of it.
        Db().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, ClienteOFornitore, RagioneSociale1, PartitaIVA) "
                                   "VALUES ('ESISTENTE', 'C', 'Esistente spa', '01234567897')"));
    }
    Contesto& c() { return amb.contesto; }
    // A template, so that the same call saves a CliFor or a PianoConti.
    template <class R>
    bool Salva(R& r)
    {
        return SalvaRecord(r, c());
    }
    // A table name cannot be bound as an SQL parameter, so it is joined into the text; callers
    // pass fixed names.
    int Righe(const char* tabella) { return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabella)).toInt(); }
};

// Saves with nobody to ask; the number of the database error, 0 when saved.
int SalvaSenzaDomande(CliFor& r)
{
    // Only a database error becomes a number. Another kind of exception passes through and fails
    // the test.
    try {
        SalvaRecordSenzaDomande(r, Contesto::Corrente());
    } catch (const db::ErroreDb& e) {
        return e.numero();
    }
    return 0;
}

// The least a party needs to be valid. Each case then spoils or adds a field, so the messages it
// gets come from that change.
CliFor Nuovo()
{
    CliFor r = CliFor::Nuovo(TipoCliFor::Cliente);
    r.nomeAbituale = QStringLiteral("NUOVO");
    r.RagioneSociale1 = QStringLiteral("Nuovo srl");
    return r;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name without the ending. A new test must be declared here to be run.
class TestCliFor : public QObject {
    Q_OBJECT

private slots:
    void validazione_data();
    void validazione();
    void creaSenzaFinestra();
    void domandaConScript();
    void modificatoDaAltraConnessione();
    void eliminatoDaAltraConnessione();
    void unitaAbbandonataERipetuta();
    void pianoContiSenzaFinestra();
    void pianoContiValidazione_data();
    void pianoContiValidazione();
};

void TestCliFor::validazione_data()
{
    namespace C = Colonne::CliFor;
    // These names and types must match the QFETCH lines of validazione, and each row must give its
    // values in this order. The column caso selects which fields are changed; the others are the
    // script of answers and the expected outcome.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<QStringList>("messaggi");
    const QList<bool> no;
    const QString piva = CliFor::TestoPartitaIvaDoppia();
    const QString ritenuta = CliFor::TestoRitenutaIncompleta();
    const QString assente = CliFor::TestoContoAssente();
    QTest::newRow("completo") << "" << no << true << QString() << QStringList{};
    QTest::newRow("nome mancante") << "nome" << no << false << QString(C::nomeAbituale) << QStringList{"Nome abituale mancante"};
    QTest::newRow("ragione sociale mancante") << "ragsoc" << no << false << QString(C::RagioneSociale1)
                                              << QStringList{"Ragione sociale mancante"};
    QTest::newRow("partita iva doppia, no") << "piva" << no << false << QString(C::PartitaIVA) << QStringList{piva};
    // The same record as the row above with the answer Yes: the question still appears among the
    // messages, but the record is valid and no control is named.
    QTest::newRow("partita iva doppia, sì") << "piva" << QList<bool>{true} << true << QString() << QStringList{piva};
    QTest::newRow("conto cliente inesistente") << "contoCliente" << no << false << QString(C::idContoCliente) << QStringList{assente};
    // The code 1.2 has only two levels. It is refused as badly written although 001.002 is in the
    // chart, because a party's account must be a sottoconto.
    QTest::newRow("conto scritto male") << "contoMale" << no << false << QString(C::idContoFornitore)
                                        << QStringList{modConti::TestoCodiceErrato()};
    // Both accounts are checked even after an earlier refusal; the focus ends on the last refused.
    QTest::newRow("nome mancante, due conti") << "nomeEConti" << no << false << QString(C::idContoFornitore)
                                              << QStringList{"Nome abituale mancante", assente, assente};
    QTest::newRow("partita iva no, conto") << "pivaEConto" << no << false << QString(C::idContoCliente) << QStringList{piva, assente};
    // The account exists, but in the tree of kind SP; a party's account must be of kind CE. The
    // flag passed to the text tells the client's account from the supplier's.
    QTest::newRow("conto cliente patrimoniale") << "contoClienteSP" << no << false << QString(C::idContoCliente)
                                                << QStringList{CliFor::TestoContoNonEconomico(true)};
    QTest::newRow("conto fornitore patrimoniale") << "contoFornitoreSP" << no << false << QString(C::idContoFornitore)
                                                  << QStringList{CliFor::TestoContoNonEconomico(false)};
    QTest::newRow("conto esistente, non normalizzato") << "contoBuono" << no << true << QString() << QStringList{};
    // Refusing this question makes the record invalid without naming a control, unlike the
    // question about the VAT number.
    QTest::newRow("ritenuta incompleta, no") << "ritenuta" << no << false << QString() << QStringList{ritenuta};
    QTest::newRow("ritenuta incompleta, sì") << "ritenuta" << QList<bool>{true} << true << QString() << QStringList{ritenuta};
    QTest::newRow("ritenuta completa") << "ritenutaCompleta" << no << true << QString() << QStringList{};
}

void TestCliFor::validazione()
{
    QFETCH(QString, caso);
    QFETCH(QList<bool>, risposte);
    QFETCH(bool, valido);
    QFETCH(QString, fuoco);
    QFETCH(QStringList, messaggi);
    // Built anew for every row of the table, so no row sees what an earlier one did.
    Ditta d;
    CliFor r = Nuovo();
    // Blanks alone must count as a missing name.
    if (caso == u"nome" || caso == u"nomeEConti")
        r.nomeAbituale = QStringLiteral("  ");
    if (caso == u"ragsoc")
        r.RagioneSociale1.clear();
    // Matches both piva and pivaEConto; the latter also gets the absent account just below.
    if (caso.startsWith(u"piva"))
        r.PartitaIVA = QStringLiteral("01234567897");
    // Well written, as it normalises to 009.009.009, but no such account is in the chart. This
    // separates the absent account from the badly written one.
    if (caso == u"contoCliente" || caso == u"pivaEConto" || caso == u"nomeEConti")
        r.idContoCliente = QStringLiteral("9.9.9");
    if (caso == u"nomeEConti")
        r.idContoFornitore = QStringLiteral("009.009.009");
    if (caso == u"contoMale")
        r.idContoFornitore = QStringLiteral("1.2");
    if (caso == u"contoClienteSP")
        r.idContoCliente = QStringLiteral("001.002.003");
    if (caso == u"contoFornitoreSP")
        r.idContoFornitore = QStringLiteral("1.2.3");
    // Normalises to 005.001.001, an existing sottoconto of kind CE, so it passes although it is
    // typed in short form.
    if (caso == u"contoBuono")
        r.idContoCliente = QStringLiteral("5.1.1");
    if (caso.startsWith(u"ritenuta")) {
        r.Ritenuta = true;
        r.DNascita = QDate(1960, 2, 1);
        r.LNascita = QStringLiteral("Roma");
        r.PNascita = QStringLiteral("RM");
        r.ResIndirizzo = QStringLiteral("Via Po 1");
        r.ResCitta = QStringLiteral("Torino");
        // The province is the one field that differs between the two outcomes: left empty it
        // raises the question, filled in it raises none.
        r.ResProvincia = caso == u"ritenutaCompleta" ? QStringLiteral("TO") : QString();
    }
    DomandeScript domande(risposte);
    const Esiti e = r.Valida(d.c(), domande);
    // The lists are compared in order, so this also fixes the sequence in which the checks run.
    QCOMPARE(e.Messaggi(), messaggi);
    QCOMPARE(e.Valido(), valido);
    QCOMPARE(e.CampoFuoco(), fuoco);
    // Validation shows nothing: every text came back as an outcome or went to the script.
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    // An outcome must be marked as a question exactly when its text reached the script. A question
    // never asked, or a plain error that was asked, fails here.
    for (const Esito& x : e.Elenco())
        QCOMPARE(x.tipo == Esito::Tipo::Domanda, domande.chieste.contains(x.messaggio));
}

// A client created, validated and saved with no window, then read back and changed.
void TestCliFor::creaSenzaFinestra()
{
    Ditta d;
    CliFor r = Nuovo();
    // A party that is both client and supplier is stored as E, and must still be found below when
    // it is read as a client.
    r.ClienteOFornitore = TipoCliFor::Entrambi;
    r.EMail = QStringLiteral("a@b.it");
    r.SpeseBanca = *Importo::DaTesto(QStringLiteral("2,50"));
    r.idContoCliente = QStringLiteral("5.1.1");
    r.DNascita = QDate(1970, 5, 6);
    DomandePolitica no(false);
    QVERIFY(r.Valida(d.c(), no).Valido());
    QVERIFY(d.Salva(r));
    // Saving turns the record from a new one into an existing one, so a later save changes the row
    // and does not add another.
    QVERIFY(!r.Aggiunta());
    const auto letto = CliFor::Leggi(d.c(), {r.idCliFor, TipoCliFor::Cliente});
    QVERIFY(letto);
    QCOMPARE(letto->nomeAbituale, QStringLiteral("NUOVO"));
    QCOMPARE(letto->ClienteOFornitore, TipoCliFor::Entrambi);
    QCOMPARE(letto->EMail, QStringLiteral("a@b.it"));
    QCOMPARE(letto->SpeseBanca, *Importo::DaTesto(QStringLiteral("2,50")));
    QCOMPARE(letto->idContoCliente, QStringLiteral("005.001.001"));  // written normalised
    QCOMPARE(letto->DNascita, QDate(1970, 5, 6));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT ClienteOFornitore FROM CliFor WHERE idCliFor = ?"), {r.idCliFor}).toString(),
             QStringLiteral("E"));
    // An account left empty is stored as NULL, not as an empty text.
    QVERIFY(Db().Valore(QStringLiteral("SELECT idContoFornitore FROM CliFor WHERE idCliFor = ?"), {r.idCliFor}).isNull());
    // Saved twice from the same copy: the second save compares with what the first wrote.
    CliFor cambiato = *letto;
    cambiato.Citta = QStringLiteral("Torino");
    QVERIFY(d.Salva(cambiato));
    cambiato.Citta = QStringLiteral("Milano");
    QVERIFY(d.Salva(cambiato));
    QCOMPARE(CliFor::Leggi(d.c(), {r.idCliFor, TipoCliFor::Cliente})->Citta, QStringLiteral("Milano"));
    // The party of the fixture and this one: the two later saves changed the row and added none.
    QCOMPARE(d.Righe("CliFor"), 2);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// The question about a VAT number another party has is answered by the script; No leaves the
// database untouched.
void TestCliFor::domandaConScript()
{
    Ditta d;
    // The number belongs to the party ESISTENTE of the fixture, so Valida has something to ask.
    CliFor r = Nuovo();
    r.PartitaIVA = QStringLiteral("01234567897");
    DomandeScript rifiuta({false});
    QVERIFY(!r.Valida(d.c(), rifiuta).Valido());
    QCOMPARE(rifiuta.chieste, QStringList{CliFor::TestoPartitaIvaDoppia()});
    DomandeScript accetta({true});
    QVERIFY(r.Valida(d.c(), accetta).Valido());
    QVERIFY(d.Salva(r));
    // Accepting the question is enough for the save: the second row is written with the same VAT
    // number as the first.
    QCOMPARE(d.Righe("CliFor"), 2);
    // Unchanged, the same number asks nothing any more.
    DomandeScript nessuna;
    QVERIFY(r.Valida(d.c(), nessuna).Valido());
    QVERIFY(nessuna.chieste.isEmpty());
}

// Another connection changes the party after it was read: the save is refused with 3197 and
// nothing of this copy is written.
void TestCliFor::modificatoDaAltraConnessione()
{
    Ditta d;
    // No condition is needed, as the fixture holds a single party.
    const QVariant id = Db().Valore(QStringLiteral("SELECT idCliFor FROM CliFor"));
    CliFor r = *CliFor::Leggi(d.c(), {id, TipoCliFor::Cliente});
    {
        // The block destroys the second connection before the save, so the refusal comes from the
        // changed row and not from a connection still open.
        db::Connessione altra(modDatabase::NomeFileDatabase());
        // A different column from the one changed below. The save must be refused even though the
        // two changes do not touch the same field.
        altra.Esegui(QStringLiteral("UPDATE CliFor SET Telefono1 = '011' WHERE idCliFor = ?"), {id});
    }
    r.Citta = QStringLiteral("Genova");
    QCOMPARE(SalvaSenzaDomande(r), int(db::ErrRecordModificato));
    // The refused save must not leave its transaction open.
    QVERIFY(!Db().InTransazione());
    // IFNULL is needed because joining a NULL gives NULL. The expected |011 means that Citta is
    // still empty and that the other connection's telephone number has survived.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT IFNULL(Citta, '') || '|' || Telefono1 FROM CliFor WHERE idCliFor = ?"), {id}).toString(),
             QStringLiteral("|011"));
}

void TestCliFor::eliminatoDaAltraConnessione()
{
    Ditta d;
    const QVariant id = Db().Valore(QStringLiteral("SELECT idCliFor FROM CliFor"));
    CliFor r = *CliFor::Leggi(d.c(), {id, TipoCliFor::Cliente});
    {
        db::Connessione altra(modDatabase::NomeFileDatabase());
        altra.Esegui(QStringLiteral("DELETE FROM CliFor WHERE idCliFor = ?"), {id});
    }
    // A deleted row has its own error number, apart from the one for a changed row.
    QCOMPARE(SalvaSenzaDomande(r), int(db::ErrRecordEliminato));
    QCOMPARE(d.Righe("CliFor"), 0);  // not written again as a new row
}

// A write whose unit is given up leaves the record as it was: the same record written again
// adds its one row, as if the first attempt had never run.
void TestCliFor::unitaAbbandonataERipetuta()
{
    Ditta d;
    CliFor r = Nuovo();
    // The unit reports false because it was given up, although Scrivi had already run inside it.
    QVERIFY(!modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
        r.Scrivi(s, d.c());
        s.Rinuncia();
    }));
    // The record must still count as new. Otherwise the next save would try to change a row that
    // was never kept.
    QVERIFY(r.Aggiunta());
    QCOMPARE(d.Righe("CliFor"), 1);
    QVERIFY(d.Salva(r));
    QVERIFY(!r.Aggiunta());
    QCOMPARE(d.Righe("CliFor"), 2);
    QCOMPARE(CliFor::Leggi(d.c(), {r.idCliFor, TipoCliFor::Cliente})->nomeAbituale, QStringLiteral("NUOVO"));
}

// An account and a mastro created and changed with no window: levels from the code, the
// mastro's kind carried to the accounts beneath it.
void TestCliFor::pianoContiSenzaFinestra()
{
    Ditta d;
    DomandePolitica no(false);
    PianoConti conto;
    // Normalised to 001.002.004, whose mastro 001 and conto 001.002 are in the fixture, so the
    // parent checks pass.
    conto.idConto = QStringLiteral("1.2.4");
    conto.Descrizione = QStringLiteral("Clienti estero");
    conto.ClienteFornitore = QStringLiteral("C");
    conto.Tipo = QStringLiteral("CE");  // a sottoconto takes its mastro's kind instead
    QVERIFY(conto.Valida(d.c(), no).Valido());
    QVERIFY(d.Salva(conto));
    // The three levels were never set by the test: they come from the code. Tipo is SP, from
    // mastro 001, and not the CE given above.
    QCOMPARE(Db().Righe(QStringLiteral("SELECT Conto, SConto, SSConto, Tipo, ClienteFornitore FROM PianoConti WHERE idConto = '001.002.004'"))
                 .value(0),
             (QVariantList{1, 2, 4, QStringLiteral("SP"), QStringLiteral("C")}));

    PianoConti mastro = *PianoConti::Leggi(d.c(), QStringLiteral("001"));
    mastro.Tipo = QStringLiteral("CE");
    mastro.Tipo2 = QStringLiteral("PR");
    QVERIFY(mastro.Valida(d.c(), no).Valido());
    QVERIFY(d.Salva(mastro));
    // The four rows are 001, 001.002, 001.002.003 and the 001.002.004 just added. Those under 005
    // are of kind CE too but have no Tipo2, so the count also shows that the change stayed within
    // its own tree.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE Tipo = 'CE' AND Tipo2 = 'PR'")).toInt(), 4);

    // A changed code of an account without dependants moves the row.
    PianoConti foglia = *PianoConti::Leggi(d.c(), QStringLiteral("001.002.004"));
    foglia.idConto = QStringLiteral("1.2.5");
    QVERIFY(foglia.Valida(d.c(), no).Valido());
    QVERIFY(d.Salva(foglia));
    QVERIFY(PianoConti::Leggi(d.c(), QStringLiteral("001.002.005")));
    // Together with the line above, this shows that the row was moved and not copied.
    QVERIFY(!PianoConti::Leggi(d.c(), QStringLiteral("001.002.004")));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

void TestCliFor::pianoContiValidazione_data()
{
    // The order of these columns is the order of the values in each row below. The code in letto
    // decides whether the test starts from a new account or from a stored one.
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("letto");  // the code as read, empty for a new account
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");
    namespace C = Colonne::PianoConti;
    QTest::newRow("codice mancante") << "" << "x" << "" << "Codice mancante" << QString(C::idConto);
    QTest::newRow("descrizione mancante") << "1.2.9" << "" << "" << "Descrizione mancante" << QString(C::Descrizione);
    QTest::newRow("scritto male") << "1..2" << "x" << "" << "Il codice del conto non è stato scritto correttamente" << QString(C::idConto);
    // The code is well written, but the chart has only the mastri 001 and 005, so 007 is not
    // found.
    QTest::newRow("senza mastro") << "7.1" << "x" << ""
                                  << "Non è stato trovato il mastro per questo conto: è necessario inserire prima il mastro e poi i conti "
                                     "corrispondenti"
                                  << QString(C::idConto);
    // Normalised, 9 becomes 009, which differs from the stored 001, and 001 has rows beneath it.
    // The code itself would be acceptable for a new mastro.
    QTest::newRow("codice con dipendenti") << "9" << "x" << "001" << "Impossibile modificare il codice di questo conto: esistono dei "
                                                                     "conti dipendenti."
                                           << QString(C::idConto);
    // The parent 001.002 is in the chart, so nothing is refused and no control is named.
    QTest::newRow("buono") << "1.2.9" << "x" << "" << "" << QString();
}

void TestCliFor::pianoContiValidazione()
{
    QFETCH(QString, codice);
    QFETCH(QString, descrizione);
    QFETCH(QString, letto);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    Ditta d;
    // Reading the stored row first gives the record its previous code; without it the change of
    // code could not be noticed. The codes in letto must exist in the fixture, since the result is
    // dereferenced unchecked.
    PianoConti r = letto.isEmpty() ? PianoConti() : *PianoConti::Leggi(d.c(), letto);
    r.idConto = codice;
    r.Descrizione = descrizione;
    DomandePolitica si(true);
    const Esiti e = r.Valida(d.c(), si);
    // No message means an empty list; a list holding one empty text would not compare equal.
    QCOMPARE(e.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(e.CampoFuoco(), fuoco);
}

// Starts a QCoreApplication, so the tests run without a display. The moc output is included after
// it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestCliFor)
#include "tst_CliFor.moc"
