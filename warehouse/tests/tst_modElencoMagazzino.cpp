// The article lists of the warehouse browse and the deletion of an article.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"
#include "warehouse/modElencoMagazzino.h"

using namespace modElencoMagazzino;
using modErroriCondivisione::Scrittura;

namespace {

// Relies on the database being open, so a Banco must exist before a test calls it.
db::Connessione& Db() { return modDatabase::Db(); }

// Seven articles chosen to tell the filters apart: codes sharing a prefix, an apostrophe, the two
// LIKE wildcards as plain characters, one article without a family and two without stock beyond
// the wildcard ones' own zero.
struct Banco {
    AmbienteTest amb;
    qint64 fornitore = 0;
    Banco()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        Db().Esegui(QStringLiteral("INSERT INTO TabellaProduttori (idRecord, Descrizione) VALUES (7, 'ACME')"));
        // code | family | description | stock | producer | notes
        for (const char* r : {"AB1|VITI|VITE M4|3|7|", "AB2|VITI|VITE M5|0||", "ABC|BULL|BULLONE|1||acciaio",
                              "D'AB|VITI|VITE D'ACCIAIO|2|7|", "X%1|ALTRO|SCONTO 100%|0||", "X_1|ALTRO|TRATTINO|0||",
                              "Z1||RONDELLA VITE|5||"}) {
            // Empty parts are kept, so a row ending in a bar still has its sixth field and p[5]
            // exists.
            const QStringList p = QString::fromLatin1(r).split(QLatin1Char('|'));
            QVariantMap altri{{QStringLiteral("Descrizione"), p[2]}, {QStringLiteral("Giacenza"), p[3].toDouble()}};
            // Empty fields are left out of the map instead of being passed as empty texts, so Z1
            // is stored without a family.
            if (!p[1].isEmpty())
                altri.insert(QStringLiteral("Famiglia"), p[1]);
            if (!p[4].isEmpty())
                altri.insert(QStringLiteral("idProduttore"), p[4].toInt());
            if (!p[5].isEmpty())
                altri.insert(QStringLiteral("Note"), p[5]);
            datiprova::Articolo(p[0], altri);
        }
        fornitore = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
        // Of the two linked articles AB2 has no stock and Z1 has 5, so the supplier filter gives
        // different results with and without the stock filter.
        for (const char* codice : {"AB2", "Z1"})
            datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                                 {{QStringLiteral("CodiceArticolo"), QString::fromLatin1(codice)}, {QStringLiteral("IdClifor"), fornitore}});
    }
};

// Joins the codes in the order the list returns them, so a comparison checks the sorting as well
// as the selection.
QString Elencati(const Elenco& e) { return Codici(Db(), e).join(QLatin1Char(',')); }

}  // namespace

class TestModElencoMagazzino : public QObject {
    Q_OBJECT

private slots:
    void selezioneRapida_data();
    void selezioneRapida();
    void ricercaAvanzata_data();
    void ricercaAvanzata();
    void colonnaNonPrevista();
    void vuoto();
    void elimina_data();
    void elimina();
    void eliminaComponenteRifiutata();
};

void TestModElencoMagazzino::selezioneRapida_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("famiglia");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<bool>("presenti");
    QTest::addColumn<QString>("attesi");
    // Z1 has no family and comes first, then ALTRO, BULL and VITI, each sorted by code.
    QTest::newRow("tutti per famiglia e codice") << "" << "" << "" << false << "Z1,X%1,X_1,ABC,AB1,AB2,D'AB";
    QTest::newRow("tutti presenti") << "" << "" << "" << true << "Z1,ABC,AB1,D'AB";
    // A code filter sorts by code alone: ABC comes last here, although its family BULL precedes
    // VITI.
    QTest::newRow("codice per codice") << "AB" << "" << "" << false << "AB1,AB2,ABC";
    QTest::newRow("codice in minuscolo") << "ab" << "" << "" << false << "AB1,AB2,ABC";
    // Both conditions must hold: ABC matches the code but its description is BULLONE.
    QTest::newRow("codice e descrizione per descrizione") << "AB" << "" << "VITE" << false << "AB1,AB2";
    // Sorted by description, so VITE D'ACCIAIO puts D'AB ahead of VITE M4 and VITE M5. RONDELLA
    // VITE only contains the word and is left out.
    QTest::newRow("descrizione inizia, non contiene") << "" << "" << "VITE" << false << "D'AB,AB1,AB2";
    // The family is matched by its beginning too. AB2 belongs to VITI but has no stock.
    QTest::newRow("famiglia per famiglia e codice") << "" << "VI" << "" << true << "AB1,D'AB";
    QTest::newRow("apice") << "D'" << "" << "" << false << "D'AB";
    // Taken as a wildcard, the percent sign would bring in X_1 as well.
    QTest::newRow("percento letterale") << "X%" << "" << "" << false << "X%1";
    // As a wildcard, the underscore would stand for any one character and match X%1 too.
    QTest::newRow("trattino basso letterale") << "X_" << "" << "" << false << "X_1";
    // The text must be treated as a value to look for. No code begins with it, so the list is
    // empty.
    QTest::newRow("testo con virgolette e apici") << "\"' OR 1=1 --" << "" << "" << false << "";
}

void TestModElencoMagazzino::selezioneRapida()
{
    QFETCH(QString, codice);
    QFETCH(QString, famiglia);
    QFETCH(QString, descrizione);
    QFETCH(bool, presenti);
    QFETCH(QString, attesi);
    Banco b;
    QCOMPARE(Elencati(SelezioneRapida(codice, famiglia, descrizione, presenti)), attesi);
}

void TestModElencoMagazzino::ricercaAvanzata_data()
{
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("confronto");
    QTest::addColumn<QVariant>("produttore");
    QTest::addColumn<bool>("conFornitore");
    QTest::addColumn<bool>("presenti");
    QTest::addColumn<QString>("attesi");
    // The comparison travels through the test table as an int and is cast back to Confronto in the
    // test.
    const int inizia = int(Confronto::IniziaCon), uguale = int(Confronto::UgualeA), contiene = int(Confronto::Contiene);
    // The advanced search sorts by family and code even when it filters on the description, so Z1
    // leads and D'AB closes, unlike in the quick selection.
    QTest::newRow("descrizione contiene") << "Descrizione" << "VITE" << contiene << QVariant() << false << false
                                          << "Z1,AB1,AB2,D'AB";
    QTest::newRow("descrizione inizia") << "Descrizione" << "VITE" << inizia << QVariant() << false << false << "AB1,AB2,D'AB";
    // Equality needs the whole code: three codes begin with AB but none is AB.
    QTest::newRow("codice uguale") << "Codice" << "AB" << uguale << QVariant() << false << false << "";
    // Case is ignored in an equality as well, and the apostrophe is plain text.
    QTest::newRow("codice uguale con apice") << "Codice" << "d'ab" << uguale << QVariant() << false << false << "D'AB";
    QTest::newRow("note contiene") << "Note" << "ACC" << contiene << QVariant() << false << false << "ABC";
    QTest::newRow("contiene percento") << "Descrizione" << "100%" << contiene << QVariant() << false << false << "X%1";
    // With no text in the criteria only the producer selects, and 7 belongs to AB1 and D'AB.
    QTest::newRow("produttore") << "Codice" << "" << inizia << QVariant(7) << false << false << "AB1,D'AB";
    QTest::newRow("solo fornitore") << "Codice" << "" << inizia << QVariant() << true << false << "Z1,AB2";
    // AB2 is linked to the supplier but has no stock, so only Z1 is left.
    QTest::newRow("fornitore e presenti") << "Codice" << "" << inizia << QVariant() << true << true << "Z1";
    // Z1 drops out because its description begins with RONDELLA.
    QTest::newRow("fornitore e testo") << "Descrizione" << "VITE" << inizia << QVariant() << true << false << "AB2";
}

void TestModElencoMagazzino::ricercaAvanzata()
{
    QFETCH(QString, colonna);
    QFETCH(QString, testo);
    QFETCH(int, confronto);
    QFETCH(QVariant, produttore);
    QFETCH(bool, conFornitore);
    QFETCH(bool, presenti);
    QFETCH(QString, attesi);
    Banco b;
    Ricerca r;
    // Adds a criterion for each searchable column, with text in just one. The blank ones must
    // impose no condition: if they did, an equality on the code would also ask for an empty
    // description and find nothing.
    for (const QString& c : ColonneRicerca())
        r.criteri.append({c, c == colonna ? testo : QString(), static_cast<Confronto>(confronto)});
    r.idProduttore = produttore;
    // The supplier's id is known only once the fixture has been built, so the row carries a flag
    // instead of the value.
    if (conFornitore)
        r.idFornitore = b.fornitore;
    r.soloPresenti = presenti;
    QCOMPARE(Elencati(RicercaAvanzata(r)), attesi);
}

// A column name cannot be bound as a parameter, so it has to be one of the known ones. The refusal
// comes while the search is being built, before any query runs.
void TestModElencoMagazzino::colonnaNonPrevista()
{
    Banco b;
    Ricerca r;
    r.criteri.append({QStringLiteral("Codice; DROP TABLE Magazzino"), QStringLiteral("A"), Confronto::IniziaCon});
    QVERIFY_THROWS_EXCEPTION(Messaggi::ProgrammaTerminato, RicercaAvanzata(r));
}

// An empty result can come from a filter that matches nothing or from an empty table, and both
// must be reported alike.
void TestModElencoMagazzino::vuoto()
{
    Banco b;
    QVERIFY(!Vuoto(Db(), Tutti(false)));
    QVERIFY(Vuoto(Db(), SelezioneRapida(QStringLiteral("QQ"), {}, {}, false)));
    Db().Esegui(QStringLiteral("DELETE FROM Magazzino"));
    QVERIFY(Vuoto(Db(), Tutti(false)));
    QVERIFY(Codici(Db(), Tutti(false)).isEmpty());
}

// The last two columns are the rows left, starting from 7 articles and 2 supplier links. Deleting
// Z1 takes its link along, leaving 6 and 1, while D'AB has none and leaves 6 and 2. A refusal or
// an unknown code leaves 7 and 2.
void TestModElencoMagazzino::elimina_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("distinta");
    QTest::addColumn<int>("esito");
    QTest::addColumn<int>("articoli");
    QTest::addColumn<int>("legami");
    QTest::newRow("con legame") << "Z1" << false << int(Eliminazione::Eliminato) << 6 << 1;
    QTest::newRow("apice") << "D'AB" << false << int(Eliminazione::Eliminato) << 6 << 2;
    QTest::newRow("con distinta") << "AB1" << true << int(Eliminazione::HaDistinta) << 7 << 2;
    QTest::newRow("inesistente") << "NO" << false << int(Eliminazione::NonTrovato) << 7 << 2;
}

void TestModElencoMagazzino::elimina()
{
    QFETCH(QString, codice);
    QFETCH(bool, distinta);
    QFETCH(int, esito);
    QFETCH(int, articoli);
    QFETCH(int, legami);
    Banco b;
    // The article is entered as the parent of a bill of materials, with ABC as its component.
    // HaDistinta must then be true for it, and false in the other rows.
    if (distinta)
        datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), codice},
                                                                    {QStringLiteral("CodFiglio"), QStringLiteral("ABC")},
                                                                    {QStringLiteral("quantita"), 1}});
    QCOMPARE(HaDistinta(Db(), codice), distinta);
    Eliminazione e{};
    // Must return true in the refused and not-found rows too: these are outcomes reported through
    // e, not failures of the write.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) { e = EliminaArticolo(s, codice); }));
    QCOMPARE(int(e), esito);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino")).toInt(), articoli);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM LinkMagazzinoFornitori")).toInt(), legami);
}

// Here the article is a component of AB1 and has no bill of its own, so EliminaArticolo does not
// answer HaDistinta. The database refuses the delete instead, and the error has to pass through
// EseguiSenzaDomande to the caller.
void TestModElencoMagazzino::eliminaComponenteRifiutata()
{
    Banco b;
    datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("AB1")},
                                                                {QStringLiteral("CodFiglio"), QStringLiteral("D'AB")},
                                                                {QStringLiteral("quantita"), 1}});
    try {
        modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) { EliminaArticolo(s, QStringLiteral("D'AB")); });
        // Reached only if nothing was thrown, which would mean the delete went through.
        QFAIL("deleted a component");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), int(db::ErrRiferimento));
    }
    // The article must still be there after the refused delete.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino WHERE Codice = ?"), {QStringLiteral("D'AB")}).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestModElencoMagazzino)
#include "tst_modElencoMagazzino.moc"
