/*
 * Runs the searches of modRicerche against a test company's database and compares the names or
 * codes they return with fixed lists. QtTest calls init() and cleanup() around each data row, so a
 * row works on records it inserted itself. The functions ending in _data supply the rows, and the
 * function of the same name inserts the records, runs the search and reads one column back through
 * Nomi() or Codici(). The query plans are checked as well, because a condition can find the right
 * records and still read the whole table.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/RifiutoOperazione.h"
#include "core/modRicerche.h"
#include "DatiProva.h"

using namespace modRicerche;
using namespace datiprova;

namespace {

// Walks the recordset from first to last and returns one field as text, in the order of the query.
// Tests that compare this list without sorting it therefore check the order too. A search that
// found nothing gives an empty list.
QStringList Colonna(db::Recordset rs, const QString& campo)
{
    QStringList l;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        l << rs.Campo(campo).toString();
    return l;
}

QStringList Nomi(const db::Recordset& rs) { return Colonna(rs, QStringLiteral("nomeAbituale")); }
QStringList Codici(const db::Recordset& rs) { return Colonna(rs, QStringLiteral("Codice")); }

// Names with a special character stand beside a near twin that only a wildcard would match: "50%
// SCONTI" and "500 PEZZI", "A_B" and "AXB", "BACK\SLASH" and "BACKXSLASH". ELITE does the same for
// ÈLITE, as accents must count. The rows of iniziaCon and contiene list complete results, so a
// name added here has to be checked against each of their texts.
const QStringList NomiProva = {
    QStringLiteral("ROSSI MARIO"), QStringLiteral("rossini"),     QStringLiteral("ZANZARA ROSSA"), QStringLiteral("L'AQUILA SRL"),
    QStringLiteral("50% SCONTI"),  QStringLiteral("500 PEZZI"),   QStringLiteral("A_B"),           QStringLiteral("AXB"),
    QStringLiteral("ÈLITE"),       QStringLiteral("èlite bassa"), QStringLiteral("ELITE"),         QStringLiteral("PERCHÉ SÌ"),
    QStringLiteral("perché no"),   QStringLiteral("BACK\\SLASH"), QStringLiteral("BACKXSLASH"),    QStringLiteral("ΣΙΓΜΑ")};

}  // namespace

// QtTest finds the tests through these private slots, so a new test must be declared here to run.
// A slot gets its rows from the slot of the same name with _data added, and a change to one of the
// two names breaks that link.
class TestModRicerche : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void escapeLike_data();
    void escapeLike();
    void forme();
    void iniziaCon_data();
    void iniziaCon();
    void contiene_data();
    void contiene();
    void usaGliIndici_data();
    void usaGliIndici();
    void cliForPerTipo_data();
    void cliForPerTipo();
    void cliForDaPartitaIva();
    void articoli_data();
    void articoli();
    void articoliTipoErrato();
    void testoLungo_data();
    void testoLungo();

private:
    // Lives from init() to cleanup(). The tests reach the database both through its contesto and
    // through modDatabase::Db(), so neither may be used outside that span.
    std::unique_ptr<AmbienteTest> amb;
};

void TestModRicerche::init()
{
    amb = std::make_unique<AmbienteTest>();
    // ApriDatabase() takes no argument, so the company has to be entered before it is called.
    amb->EntraInDitta(QStringLiteral("Alfa"));
    // When this check fails in init(), QtTest records the failure and does not run the test
    // function, so no search meets a closed database.
    QVERIFY(modDatabase::ApriDatabase());
}

// The environment must go before the next init(): there make_unique builds the new one before the
// assignment destroys the old one, and two would exist at once.
void TestModRicerche::cleanup() { amb.reset(); }

void TestModRicerche::escapeLike_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("semplice") << QStringLiteral("ROSSI") << QStringLiteral("ROSSI");
    // In the C++ source the backslash is doubled; the expected text is the four characters 50\%.
    QTest::newRow("percento") << QStringLiteral("50%") << QStringLiteral("50\\%");
    QTest::newRow("sottolineato") << QStringLiteral("A_B") << QStringLiteral("A\\_B");
    // The escape character must itself be escaped, or it would change the meaning of whatever
    // follows it in the pattern. The four characters typed here, C, colon and one backslash being
    // three of them at most, come back with that backslash doubled.
    QTest::newRow("barra") << QStringLiteral("C:\\") << QStringLiteral("C:\\\\");
    // The asterisk and the question mark mean nothing to LIKE. The apostrophe needs no doubling
    // because the text reaches the query as a bound value, not inside the SQL.
    QTest::newRow("asterisco e apice restano") << QStringLiteral("L'A*?") << QStringLiteral("L'A*?");
}

void TestModRicerche::escapeLike()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(EscapeLike(testo), atteso);
}

void TestModRicerche::forme()
{
    // The form that was typed comes first and the other case follows; with À on the next line the
    // order is capital, then small.
    QCOMPARE(FormeMaiuscoleMinuscole(U'è'), (QStringList{QStringLiteral("è"), QStringLiteral("È")}));
    QCOMPARE(FormeMaiuscoleMinuscole(U'À'), (QStringList{QStringLiteral("À"), QStringLiteral("à")}));
    // A character without case gives a list of one, with no duplicate of itself.
    QCOMPARE(FormeMaiuscoleMinuscole(U'€'), QStringList{QStringLiteral("€")});
    QCOMPARE(FormeMaiuscoleMinuscole(U'ǆ').size(), 3);  // lower, upper and title case differ
}

void TestModRicerche::iniziaCon_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("trovati");
    QTest::newRow("minuscole") << QStringLiteral("ros") << QStringList{QStringLiteral("ROSSI MARIO"), QStringLiteral("rossini")};
    QTest::newRow("maiuscole") << QStringLiteral("ROSSIN") << QStringList{QStringLiteral("rossini")};
    QTest::newRow("apostrofo") << QStringLiteral("l'aq") << QStringList{QStringLiteral("L'AQUILA SRL")};
    // Unescaped, the percent sign would match any characters after 50 and "500 PEZZI" would be
    // found too.
    QTest::newRow("percento letterale") << QStringLiteral("50%") << QStringList{QStringLiteral("50% SCONTI")};
    // Unescaped, the underscore would stand for any one character and let "AXB" in.
    QTest::newRow("sottolineato letterale") << QStringLiteral("a_") << QStringList{QStringLiteral("A_B")};
    QTest::newRow("barra letterale") << QStringLiteral("back\\") << QStringList{QStringLiteral("BACK\\SLASH")};
    // Read as a wildcard, the asterisk would bring back the names that begin with R; taken
    // literally it finds none.
    QTest::newRow("asterisco letterale") << QStringLiteral("R*") << QStringList();
    // SQLite's LIKE ignores case for ASCII letters only, so è and È match each other only because
    // the condition asks for both forms. ELITE stays out.
    QTest::newRow("è minuscola") << QStringLiteral("è") << QStringList{QStringLiteral("ÈLITE"), QStringLiteral("èlite bassa")};
    QTest::newRow("È maiuscola") << QStringLiteral("Èl") << QStringList{QStringLiteral("ÈLITE"), QStringLiteral("èlite bassa")};
    // The accented letter is the last of six, after five ASCII ones: both the part before it and
    // the letter itself must ignore case.
    QTest::newRow("accento in mezzo") << QStringLiteral("perchÉ")
                                      << QStringList{QStringLiteral("PERCHÉ SÌ"), QStringLiteral("perché no")};
    QTest::newRow("due accenti") << QStringLiteral("PERCHÉ sì") << QStringList{QStringLiteral("PERCHÉ SÌ")};
    // Case is ignored but accents are not: a plain e does not find é.
    QTest::newRow("senza accento non trova") << QStringLiteral("perche") << QStringList();
    // No letter here is ASCII, so LIKE's own case folding helps with none of them and each one
    // depends on its alternative forms.
    QTest::newRow("greco") << QStringLiteral("σιγ") << QStringList{QStringLiteral("ΣΙΓΜΑ")};
}

void TestModRicerche::iniziaCon()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, trovati);
    for (const QString& n : NomiProva)
        CliFor(n);
    // The condition comes as SQL text and the values to bind to it. The two belong together and
    // must reach the same query.
    const Condizione c = IniziaCon(QStringLiteral("nomeAbituale"), testo);
    const db::Recordset rs = db::Recordset::Apri(modDatabase::Db(),
                                                 QStringLiteral("SELECT * FROM CliFor WHERE ") + c.sql
                                                     + QStringLiteral(" ORDER BY nomeAbituale"),
                                                 c.valori);
    QStringList nomi = Nomi(rs);
    // Both lists are sorted the same way, so the order of the database plays no part here. A name
    // returned twice, for instance by two alternative patterns, still fails because the lists
    // would differ in length.
    nomi.sort(Qt::CaseInsensitive);
    trovati.sort(Qt::CaseInsensitive);
    QCOMPARE(nomi, trovati);
}

void TestModRicerche::contiene_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("trovati");
    QTest::newRow("in mezzo") << QStringLiteral("rossa") << QStringList{QStringLiteral("ZANZARA ROSSA")};
    // The accented letter ends the text and sits inside both names, so nothing anchored at the
    // start of the name can find them.
    QTest::newRow("accento in ogni forma") << QStringLiteral("ché")
                                           << QStringList{QStringLiteral("PERCHÉ SÌ"), QStringLiteral("perché no")};
    // Two accented letters, typed in different cases, both have to match the capitals of the name.
    QTest::newRow("due accenti") << QStringLiteral("É Sì") << QStringList{QStringLiteral("PERCHÉ SÌ")};
    // Left as a wildcard, a single underscore would match every name that isn't empty, so the
    // whole list would come back.
    QTest::newRow("sottolineato letterale") << QStringLiteral("_") << QStringList{QStringLiteral("A_B")};
}

void TestModRicerche::contiene()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, trovati);
    for (const QString& n : NomiProva)
        CliFor(n);
    const Condizione c = Contiene(QStringLiteral("nomeAbituale"), testo);
    QStringList nomi = Nomi(db::Recordset::Apri(modDatabase::Db(), QStringLiteral("SELECT * FROM CliFor WHERE ") + c.sql, c.valori));
    // This query has no ORDER BY, so its rows may come in any order and both lists are sorted
    // before the comparison.
    nomi.sort(Qt::CaseInsensitive);
    trovati.sort(Qt::CaseInsensitive);
    QCOMPARE(nomi, trovati);
}

// Each query has %1 where the condition goes. The last column is text that must appear in the
// plan, normally the name of the index.
void TestModRicerche::usaGliIndici_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("indice");
    // The index on nomeAbituale has to serve twice, to narrow the rows and to give them in order;
    // the test on ClienteOFornitore must not draw the planner away from it.
    QTest::newRow("clienti") << QStringLiteral("SELECT * FROM CliFor WHERE ClienteOFornitore IN ('C', 'E') AND %1 ORDER BY nomeAbituale")
                             << QStringLiteral("nomeAbituale") << QStringLiteral("ros") << QStringLiteral("CliFor_nomeAbituale");
    // An accented second letter needs more than one form, and the alternatives must still leave
    // the index usable.
    QTest::newRow("accento dopo due lettere")
        << QStringLiteral("SELECT * FROM CliFor WHERE %1") << QStringLiteral("nomeAbituale") << QStringLiteral("pè")
        << QStringLiteral("CliFor_nomeAbituale");
    // Only the word INDEX is asked for, so any index that narrows the search by Codice will do.
    QTest::newRow("codice articolo") << QStringLiteral("SELECT * FROM Magazzino WHERE %1 ORDER BY Codice")
                                     << QStringLiteral("Codice") << QStringLiteral("vi") << QStringLiteral("INDEX");
    // The order has a second column: to avoid a sort, the index must also yield the articles by
    // Codice within each family.
    QTest::newRow("famiglia") << QStringLiteral("SELECT * FROM Magazzino WHERE %1 ORDER BY Famiglia, Codice")
                              << QStringLiteral("Famiglia") << QStringLiteral("fe") << QStringLiteral("Magazzino_Famiglia");
}

// Puts the condition into the query, asks SQLite for its plan instead of the records and looks for
// words in that plan. No records are inserted, since the plan is made without running the query.
void TestModRicerche::usaGliIndici()
{
    QFETCH(QString, sql);
    QFETCH(QString, colonna);
    QFETCH(QString, testo);
    QFETCH(QString, indice);
    const Condizione c = IniziaCon(colonna, testo);
    const auto piano = modDatabase::Db().Righe(QStringLiteral("EXPLAIN QUERY PLAN ") + sql.arg(c.sql), c.valori);
    QStringList passi;
    // The last column of each row of EXPLAIN QUERY PLAN holds the readable description of the
    // step.
    for (const QVariantList& r : piano)
        passi << r.last().toString();
    const QString testoPiano = passi.join(u'\n');
    // SQLite writes SEARCH when it goes straight to part of a table or index, and SCAN when it
    // reads all of it. The plan is printed on failure.
    QVERIFY2(testoPiano.contains(QStringLiteral("SEARCH")) && testoPiano.contains(indice), qPrintable(testoPiano));
    // A TEMP B-TREE step means that SQLite sorts the rows itself instead of reading them in index
    // order.
    QVERIFY2(!testoPiano.contains(QStringLiteral("TEMP B-TREE")), qPrintable(testoPiano));
}

void TestModRicerche::cliForPerTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("soloNonAnnullati");
    QTest::addColumn<QStringList>("trovati");
    // A record of type E counts both as customer and as supplier, so BIANCHI E is in this list and
    // in that of the suppliers. The lists are in name order because the test compares them
    // unsorted.
    QTest::newRow("clienti") << QStringLiteral("C") << false
                             << QStringList{QStringLiteral("BIANCHI ANNULLATO"), QStringLiteral("BIANCHI CLIENTE"), QStringLiteral("BIANCHI E")};
    QTest::newRow("clienti non annullati") << QStringLiteral("C") << true
                                           << QStringList{QStringLiteral("BIANCHI CLIENTE"), QStringLiteral("BIANCHI E")};
    // The agent is found among the suppliers too, while type A below narrows the search to agents
    // alone.
    QTest::newRow("fornitori") << QStringLiteral("F") << false
                               << QStringList{QStringLiteral("BIANCHI AGENTE"), QStringLiteral("BIANCHI E"), QStringLiteral("BIANCHI FORNITORE")};
    QTest::newRow("agenti") << QStringLiteral("A") << false << QStringList{QStringLiteral("BIANCHI AGENTE")};
}

void TestModRicerche::cliForPerTipo()
{
    QFETCH(QString, tipo);
    QFETCH(bool, soloNonAnnullati);
    QFETCH(QStringList, trovati);
    CliFor(QStringLiteral("BIANCHI CLIENTE"), QStringLiteral("C"));
    CliFor(QStringLiteral("BIANCHI FORNITORE"), QStringLiteral("F"));
    CliFor(QStringLiteral("BIANCHI E"), QStringLiteral("E"));
    CliFor(QStringLiteral("BIANCHI ANNULLATO"), QStringLiteral("C"), {{QStringLiteral("Annullato"), 1}});
    CliFor(QStringLiteral("VERDI"), QStringLiteral("C"));
    Agente(QStringLiteral("BIANCHI AGENTE"));
    // VERDI has the right type but the wrong name, and must be missing from the customers. The
    // text is in small letters, so case is ignored here as well.
    QCOMPARE(Nomi(CercaCliFor(amb->contesto.Db(), QStringLiteral("bianchi"), tipo, soloNonAnnullati)), trovati);
}

void TestModRicerche::cliForDaPartitaIva()
{
    CliFor(QStringLiteral("UNO"), QStringLiteral("C"), {{QStringLiteral("PartitaIVA"), QStringLiteral("01234567897")}});
    CliFor(QStringLiteral("DUE"), QStringLiteral("F"), {{QStringLiteral("PartitaIVA"), QStringLiteral("01234567897")}});
    // Type E puts this record in reach of both searches, and the Annullato flag decides whether it
    // is returned.
    CliFor(QStringLiteral("TRE"), QStringLiteral("E"),
           {{QStringLiteral("PartitaIVA"), QStringLiteral("01234567897")}, {QStringLiteral("Annullato"), 1}});
    // Cancelled records are allowed, so TRE appears beside UNO. It comes first although it was
    // inserted last: the result is in name order.
    QCOMPARE(Nomi(CercaCliForDaPartitaIva(amb->contesto.Db(), QStringLiteral("01234567897"), QStringLiteral("C"), false)),
             (QStringList{QStringLiteral("TRE"), QStringLiteral("UNO")}));
    // TRE would match as type E but is cancelled, and only records not cancelled are wanted, so
    // DUE is left alone.
    QCOMPARE(Nomi(CercaCliForDaPartitaIva(amb->contesto.Db(), QStringLiteral("01234567897"), QStringLiteral("F"), true)), QStringList{QStringLiteral("DUE")});
    // The first ten of the eleven digits find nothing: the number must match whole, unlike a name.
    QCOMPARE(Nomi(CercaCliForDaPartitaIva(amb->contesto.Db(), QStringLiteral("0123456789"), QStringLiteral("C"), false)), QStringList());
}

void TestModRicerche::articoli_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("trovati");
    // Codes are ordered as text, so VITE10 comes before VITE8: the character 1 sorts before 8.
    QTest::newRow("codice") << QStringLiteral("vi") << QStringLiteral("C") << QStringList{QStringLiteral("VITE10"), QStringLiteral("VITE8")};
    // A blank is not searched for literally; it counts as no text and lists all the articles.
    QTest::newRow("codice tutto") << QStringLiteral(" ") << QStringLiteral("C")
                                  << QStringList{QStringLiteral("BULL"), QStringLiteral("NOTE"), QStringLiteral("VITE10"), QStringLiteral("VITE8")};
    QTest::newRow("famiglia") << QStringLiteral("fe") << QStringLiteral("F") << QStringList{QStringLiteral("BULL"), QStringLiteral("VITE8")};
    // With no text, the article without a family is listed too and sorts first. Then come AUTO
    // with VITE10 and FERR with BULL and VITE8, by code inside the family.
    QTest::newRow("famiglia tutto, anche senza") << QString() << QStringLiteral("F")
                                                 << QStringList{QStringLiteral("NOTE"), QStringLiteral("VITE10"), QStringLiteral("BULL"),
                                                                QStringLiteral("VITE8")};
    // The order follows the supplier's codes, F-1 for VITE8 before F-9 for BULL, not the article
    // codes. F-2 also begins with the text but belongs to the other supplier.
    QTest::newRow("codice del fornitore") << QStringLiteral("f-") << QStringLiteral("P")
                                          << QStringList{QStringLiteral("VITE8"), QStringLiteral("BULL")};
    QTest::newRow("descrizione") << QStringLiteral("DA 8") << QStringLiteral("D") << QStringList{QStringLiteral("VITE8")};
    // Matches "àccIaio" inside the description: the leading accent is typed in the other case, and
    // the letters after it differ in case too.
    QTest::newRow("descrizione con accento") << QStringLiteral("ÀCCIA") << QStringLiteral("D") << QStringList{QStringLiteral("BULL")};
    QTest::newRow("note al posto della descrizione") << QStringLiteral("nascosto") << QStringLiteral("D")
                                                     << QStringList{QStringLiteral("NOTE")};
    QTest::newRow("descrizione ignorata se contano le note") << QStringLiteral("visibile") << QStringLiteral("D") << QStringList();
}

void TestModRicerche::articoli()
{
    QFETCH(QString, testo);
    QFETCH(QString, tipo);
    QFETCH(QStringList, trovati);
    // The same supplier is passed for every type, but only type P may depend on it: the other rows
    // expect articles linked to the second supplier or to none.
    const qint64 fornitore = CliFor(QStringLiteral("FORN"), QStringLiteral("F"));
    const qint64 altro = CliFor(QStringLiteral("ALTRO"), QStringLiteral("F"));
    Articolo(QStringLiteral("VITE8"), {{QStringLiteral("Famiglia"), QStringLiteral("FERR")},
                                       {QStringLiteral("Descrizione"), QStringLiteral("Vite da 8")}});
    Articolo(QStringLiteral("VITE10"), {{QStringLiteral("Famiglia"), QStringLiteral("AUTO")},
                                        {QStringLiteral("Descrizione"), QStringLiteral("Vite da 10")}});
    Articolo(QStringLiteral("BULL"), {{QStringLiteral("Famiglia"), QStringLiteral("FERR")},
                                      {QStringLiteral("Descrizione"), QStringLiteral("Bullone d'àccIaio")}});
    // With Note2Descr set to 1 the notes take the place of the description in a search. The word
    // "visibile" is in the description only, so it must not be found.
    Articolo(QStringLiteral("NOTE"), {{QStringLiteral("Descrizione"), QStringLiteral("visibile")},
                                      {QStringLiteral("Note"), QStringLiteral("testo NASCOSTO qui")},
                                      {QStringLiteral("Note2Descr"), 1}});
    const auto link = [](const char* codice, qint64 forn, const char* suo) {
        Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QLatin1String(codice)},
                                                             {QStringLiteral("IdClifor"), forn},
                                                             {QStringLiteral("CodPForn"), QLatin1String(suo)}});
    };
    link("BULL", fornitore, "F-9");
    link("VITE8", fornitore, "F-1");
    link("VITE10", altro, "F-2");
    QCOMPARE(Codici(CercaArticoli(amb->contesto.Db(), testo, tipo, fornitore)), trovati);
}

void TestModRicerche::articoliTipoErrato()
{
    // A type letter outside the known ones is an internal error, not a search without results.
    QVERIFY_TERMINA(CercaArticoli(amb->contesto.Db(), QStringLiteral("A"), QStringLiteral("X"), QVariant()));
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Errore interno: Errore parametro"));
}

void TestModRicerche::testoLungo_data()
{
    QTest::addColumn<QString>("ricerca");
    QTest::addColumn<QString>("testo");
    // testoLungo() compares these strings to choose what to insert and which search to run. One
    // that it doesn't recognise ends in its last case, the search by supplier code, so both places
    // must change together.
    const char* const ricerche[] = {"inizia con", "contiene", "clienti", "fornitori", "agenti", "articoli per codice",
                                    "articoli per famiglia", "articoli per codice del fornitore", "articoli per descrizione"};
    // Nine searches, four lengths and two letters make 72 rows. The limit and the limit plus one
    // fix the exact boundary; 1000 and 5000 go far beyond it.
    for (const char* r : ricerche)
        for (const int n : {LunghezzaMassima, LunghezzaMassima + 1, 1000, 5000})
            for (const QChar c : {QChar(u'è'), QChar(u'a')})
                QTest::addRow("%s, %d %s", r, n, c == u'a' ? "lettere" : "lettere accentate") << QString::fromLatin1(r) << QString(n, c);
}

// Every search takes a text up to the longest it allows, of accented letters too, and finds it in
// any case; a longer one is refused with the program's own message before the database sees it.
void TestModRicerche::testoLungo()
{
    QFETCH(QString, ricerca);
    QFETCH(QString, testo);
    // What each search finds: the text in capitals; a "contains" search, which ignores the case
    // of its first accented letters only, the text as typed.
    const bool contiene = ricerca == u"contiene" || ricerca == u"articoli per descrizione";
    const QString valore = contiene ? testo : testo.toUpper();
    const qint64 fornitore = CliFor(QStringLiteral("FORNITORE"), QStringLiteral("F"));
    // Adds a record of the kind that the search looks at. FORNITORE, inserted above, is there in
    // every row and can't match a text made of one repeated letter.
    if (ricerca == u"agenti")
        Agente(valore);
    else if (!ricerca.startsWith(u"articoli"))
        CliFor(valore, ricerca == u"fornitori" ? QStringLiteral("F") : QStringLiteral("C"));
    // Only the search by code needs an article whose code is the long text; the other article
    // searches look for it in the fields of A1.
    if (ricerca == u"articoli per codice")
        Articolo(valore);
    // A1 carries the text as its family and inside its description. The angle brackets keep it
    // away from both ends, so the search by description has to match in the middle.
    Articolo(QStringLiteral("A1"), {{QStringLiteral("Famiglia"), valore}, {QStringLiteral("Descrizione"), QStringLiteral("<") + valore + u'>'}});
    // Matches nothing, so a search that ignored its text would count two articles instead of one.
    Articolo(QStringLiteral("A2"), {{QStringLiteral("Famiglia"), QStringLiteral("ALTRA")}, {QStringLiteral("Descrizione"), QStringLiteral("altra")}});
    Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")},
                                                         {QStringLiteral("IdClifor"), fornitore},
                                                         {QStringLiteral("CodPForn"), valore}});
    db::Connessione& c = amb->contesto.Db();
    // Runs the search named by the row and returns the number of records. It is a lambda so that
    // building the condition and running the query both happen inside the try below, and a refusal
    // from either is caught.
    const auto trovati = [&]() -> int {
        if (ricerca == u"inizia con" || ricerca == u"contiene") {
            const Condizione k = ricerca == u"inizia con" ? IniziaCon(QStringLiteral("nomeAbituale"), testo)
                                                          : Contiene(QStringLiteral("nomeAbituale"), testo);
            return db::Recordset::Apri(c, QStringLiteral("SELECT * FROM CliFor WHERE ") + k.sql, k.valori).RecordCount();
        }
        if (ricerca == u"clienti" || ricerca == u"fornitori" || ricerca == u"agenti")
            return CercaCliFor(c, testo, ricerca == u"clienti" ? QStringLiteral("C") : ricerca == u"fornitori" ? QStringLiteral("F") : QStringLiteral("A"),
                               true)
                .RecordCount();
        const QString tipo = ricerca == u"articoli per codice"    ? QStringLiteral("C")
                             : ricerca == u"articoli per famiglia" ? QStringLiteral("F")
                             : ricerca == u"articoli per descrizione" ? QStringLiteral("D")
                                                                      : QStringLiteral("P");
        return CercaArticoli(c, testo, tipo, fornitore).RecordCount();
    };
    // A refused search leaves n at -1, which tells it apart from a search that ran and found 0
    // records.
    QString rifiuto;
    int n = -1;
    try {
        n = trovati();
    } catch (const RifiutoOperazione& e) {
        rifiuto = e.Messaggio();
    }
    // size() counts UTF-16 units, and è is one of them though it takes two bytes in UTF-8.
    // Accented and plain texts therefore reach the limit at the same length.
    if (testo.size() <= LunghezzaMassima) {
        QCOMPARE(rifiuto, QString());
        QCOMPARE(n, 1);
    } else {
        QCOMPARE(rifiuto, TestoTroppoLungo());
        QCOMPARE(n, -1);
    }
    QCOMPARE(TestoTroppoLungo(), QStringLiteral("Testo da cercare troppo lungo: sono ammessi al massimo 255 caratteri"));
}

// Runs with a QCoreApplication, so no display is needed. The include after it brings in the moc
// output, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestModRicerche)
#include "tst_modRicerche.moc"
