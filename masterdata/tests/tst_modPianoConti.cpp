// The chart of accounts: the edit window's checks, the children of a node and the cascade of
// a mastro's kind.
#include <QtTest>

#include "Fixture.h"
#include "accounting/modConti.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "masterdata/modPianoConti.h"
#include "platform/Database.h"

using namespace modPianoConti;

namespace {

// Tests the checks on an account's code, the search for accounts beneath a node and the spread of
// a mastro's kind to its descendants. Ditta enters a test company and loads a small chart whose
// gaps are deliberate, such as a sottoconto without parents. The validation and the search read
// that chart, while the cascade writes to it and compares the whole table afterwards. The tests
// that use the chart build a new one for each run, so rows they add or change do not carry over.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Piano"));
        modDatabase::ApriDatabase();
        // Each entry is code, three level numbers and Tipo, with -1 for a level the account does
        // not have: "001.002" is 1, 2, -1. Mastro 003 has no row although 003.001.001 does, and
        // 004 has nothing beneath it.
        for (const char* r : {"001|1|-1|-1|SP", "001.001|1|1|-1|SP", "001.001.001|1|1|1|SP", "001.002|1|2|-1|SP",
                              "002|2|-1|-1|CE", "003.001.001|3|1|1|SP", "100|100|-1|-1|SP", "100.001|100|1|-1|SP",
                              "004|4|-1|-1|SP"}) {
            const QStringList p = QString::fromLatin1(r).split(QLatin1Char('|'));
            Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Conto, SConto, SSConto, Descrizione, Tipo, Tipo2) "
                                       "VALUES (?, ?, ?, ?, ?, ?, 'AC')"),
                        {p[0], p[1].toInt(), p[2].toInt(), p[3].toInt(), QStringLiteral("conto ") + p[0], p[4]});
        }
    }
    db::Connessione& Db() { return modDatabase::Db(); }
    // Lists one column for every account as "code=value", in order of code, so a comparison also
    // shows rows that should have stayed as they were. The column name is put into the SQL text,
    // as it cannot be bound.
    QStringList Tipi(const QString& campo)
    {
        QStringList t;
        for (const QVariantList& r : Db().Righe(QStringLiteral("SELECT idConto, %1 FROM PianoConti ORDER BY idConto").arg(campo)))
            t << r.at(0).toString() + QLatin1Char('=') + r.at(1).toString();
        return t;
    }
};

// The expected texts are written out here rather than taken from the module, so a change of
// wording makes the tests fail.
const QString Mastro = QStringLiteral(
    "Non è stato trovato il mastro per questo conto: è necessario inserire prima il mastro e poi i conti corrispondenti");
const QString Conto = QStringLiteral(
    "Non è stato trovato il conto per questo sottoconto: è necessario inserire prima il conto e poi i sottoconti corrispondenti");
const QString Scritto = QStringLiteral("Il codice del conto non è stato scritto correttamente");

}  // namespace

class TestModPianoConti : public QObject {
    Q_OBJECT

private slots:
    void livello();
    void validazione_data();
    void validazione();
    void dipendenti_data();
    void dipendenti();
    void cascata();
};

void TestModPianoConti::livello()
{
    QCOMPARE(LivelloNodo(-1, -1), Livello::Mastro);
    // Zero is a real number for a level; only -1 means that the level is absent.
    QCOMPARE(LivelloNodo(0, -1), Livello::Conto);
    QCOMPARE(LivelloNodo(3, 0), Livello::Sottoconto);
}

void TestModPianoConti::validazione_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("precedente");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("normale");
    QTest::addColumn<QString>("tipoMastro");
    // Groups are padded to three digits, so "7" becomes "007". A mastro has no mastro above it,
    // hence the empty last column.
    QTest::newRow("nuovo mastro") << "7" << "x" << "" << "" << "007" << "";
    // "2.5" becomes 002.005, and its kind CE is read from mastro 002.
    QTest::newRow("conto sotto mastro CE") << "2.5" << "x" << "" << "" << "002.005" << "CE";
    QTest::newRow("sottoconto") << "1.2.9" << "x" << "" << "" << "001.002.009" << "SP";
    // Both fields are blank but one message is returned, the one on the code: this check stops at
    // the first error.
    QTest::newRow("codice mancante") << "  " << "" << "" << "Codice mancante" << "" << "";
    QTest::newRow("descrizione mancante") << "1.9" << " " << "" << "Descrizione mancante" << "" << "";
    QTest::newRow("quattro gruppi") << "1.2.3.4" << "x" << "" << Scritto << "" << "";
    QTest::newRow("punto iniziale") << ".1" << "x" << "" << Scritto << "" << "";
    QTest::newRow("punto finale") << "1." << "x" << "" << Scritto << "" << "";
    QTest::newRow("punti di seguito") << "1..2" << "x" << "" << Scritto << "" << "";
    QTest::newRow("quattro cifre") << "1234.1.1" << "x" << "" << Scritto << "" << "";
    QTest::newRow("segno") << "-1.2.3" << "x" << "" << Scritto << "" << "";
    QTest::newRow("conto senza mastro") << "5.5" << "x" << "" << Mastro << "" << "";
    // Both parents are missing and the mastro is reported, as it has to be entered first.
    QTest::newRow("sottoconto senza mastro") << "5.5.5" << "x" << "" << Mastro << "" << "";
    // Mastro 001 exists but 001.005 does not, so the message is about the conto.
    QTest::newRow("sottoconto senza conto") << "1.5.1" << "x" << "" << Conto << "" << "";
    // A filled precedente means an existing account is being edited. Giving 001 a new code would
    // leave its children without a parent.
    QTest::newRow("cambio codice con figli") << "9" << "x" << "001" << TestoCodiceConDipendenti() << "" << "";
    QTest::newRow("cambio codice senza figli") << "1.3" << "x" << "001.002" << "" << "001.003" << "SP";
    // "1" is the same code as "001" once padded, so the comparison with the previous code must
    // come after padding, or an unchanged mastro with children could not be saved.
    QTest::newRow("stesso codice con figli") << "1" << "x" << "001" << "" << "001" << "";
}

void TestModPianoConti::validazione()
{
    QFETCH(QString, codice);
    QFETCH(QString, descrizione);
    QFETCH(QString, precedente);
    QFETCH(QString, messaggio);
    QFETCH(QString, normale);
    QFETCH(QString, tipoMastro);
    Ditta d;
    const EsitoValidazione e = ValidaConto(d.Db(), codice, descrizione, precedente);
    QCOMPARE(e.messaggio, messaggio);
    QCOMPARE(e.Valido(), messaggio.isEmpty());
    // The normalised code and the kind are compared for valid rows only; refused rows leave those
    // columns blank.
    if (e.Valido()) {
        QCOMPARE(e.conto.Codice, normale);
        QCOMPARE(e.tipoMastro, tipoMastro);
    }
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());  // the window shows the message
}

void TestModPianoConti::dipendenti_data()
{
    QTest::addColumn<QString>("conto");
    QTest::addColumn<bool>("dipendenti");
    QTest::newRow("mastro con conti") << "001" << true;
    QTest::newRow("conto con sottoconto") << "001.001" << true;
    QTest::newRow("conto senza sottoconti") << "001.002" << false;
    QTest::newRow("mastro senza righe") << "002" << false;
    QTest::newRow("sottoconto") << "001.001.001" << false;
    // The answer is true because of its own conto 100.001.
    QTest::newRow("mastro 100 non vede 001") << "100" << true;
    // A code that is not in the chart gives false rather than an error.
    QTest::newRow("inesistente") << "009" << false;
}

void TestModPianoConti::dipendenti()
{
    QFETCH(QString, conto);
    QFETCH(bool, dipendenti);
    Ditta d;
    QCOMPARE(HaContiDipendenti(d.Db(), conto), dipendenti);
    // Only sottoconti beneath a mastro still count.
    d.Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Conto, SConto, SSConto, Descrizione) VALUES ('004.001.001', 4, 1, 1, 'x')"));
    // There is no row 004.001, so a search limited to the next level down would miss 004.001.001.
    QVERIFY(HaContiDipendenti(d.Db(), QStringLiteral("004")));
}

void TestModPianoConti::cascata()
{
    Ditta d;
    // The empty last argument stands for no choice of Tipo2, so only Tipo is written.
    QVERIFY(modErroriCondivisione::EseguiScrittura(d.Db(), [](modErroriCondivisione::Scrittura& s) {
        AggiornaTipoMastro(s, QStringLiteral("001"), QStringLiteral("CE"), QString());
    }));
    // The kind reaches both levels beneath 001. 002 was CE from the start, and 003, 004 and 100
    // keep SP.
    QCOMPARE(d.Tipi(QStringLiteral("Tipo")),
             (QStringList{"001=CE", "001.001=CE", "001.001.001=CE", "001.002=CE", "002=CE", "003.001.001=SP", "004=SP", "100=SP",
                          "100.001=SP"}));
    QCOMPARE(d.Tipi(QStringLiteral("Tipo2")).first(), QStringLiteral("001=AC"));  // untouched without a choice
    QVERIFY(modErroriCondivisione::EseguiScrittura(d.Db(), [](modErroriCondivisione::Scrittura& s) {
        AggiornaTipoMastro(s, QStringLiteral("100"), QStringLiteral("CE"), QStringLiteral("PR"));
    }));
    // PR lands on 100 and 100.001 alone; the accounts under 001 keep AC, so the two families are
    // not confused.
    QCOMPARE(d.Tipi(QStringLiteral("Tipo2")),
             (QStringList{"001=AC", "001.001=AC", "001.001.001=AC", "001.002=AC", "002=AC", "003.001.001=AC", "004=AC", "100=PR",
                          "100.001=PR"}));
}

QTEST_GUILESS_MAIN(TestModPianoConti)
#include "tst_modPianoConti.moc"
