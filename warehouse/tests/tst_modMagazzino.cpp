/*
 * Books stock movements against a fresh database and reads the tables back to check stock,
 * committed quantity, journal, supplier links, prices and the components of a bill of materials.
 * Movimento fills in a standard movement and Muovi runs it in a write unit, leaving its notices in
 * the shared variable avvisi. The tests set the global options they need, which init puts back to
 * defaults together with a new environment and article A. Refusals and lock failures are checked
 * too: a refused unit must leave the tables as they were, and a locked one is repeated without
 * booking anything twice.
 */
#include <QtTest>
#include <dlfcn.h>
#include <sqlite3.h>
#include <QSqlDriver>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "DatiProva.h"
#include "warehouse/modGiornaleMagazzino.h"
#include "warehouse/modMagazzino.h"

using namespace modMagazzino;
using modErroriCondivisione::Scrittura;

namespace {

// Asked for again at each use, because init opens a database for each test and a kept reference
// could outlive the one it came from.
db::Connessione& Db() { return modDatabase::Db(); }

// Reads the number as a user would type it, with a decimal comma, into an exact decimal: "2,5" is
// two and a half. The tests use an empty text for zero.
decimale::Numero N(const QString& testo) { return modTesto::ValoreDecimale(testo); }

// A blank text gives an invalid QDate, which the journal test uses for a movement without a
// document date.
QDate Data(const QString& testo) { return QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy")); }

// The three dates differ on purpose (10, 11 and 12 March), so a date written to the wrong column
// shows up. The value -1 means no customer or supplier. Prices, discounts and update flags keep
// their defaults until a test sets them.
MovimentoMagazzino Movimento(const QString& codice, const QString& quantita, int causale, qint32 cliFor = -1)
{
    MovimentoMagazzino m;
    m.Codice = codice;
    m.Quantita = N(quantita);
    m.idCausale = causale;
    m.IdClifor = cliFor;
    m.NDocumento = QStringLiteral("15");
    m.DataDocumento = Data(QStringLiteral("10/03/2026"));
    m.DataRegistrazione = Data(QStringLiteral("11/03/2026"));
    m.DataMovimento = Data(QStringLiteral("12/03/2026"));
    return m;
}

// The notices of the last movement.
Esiti avvisi;

// Books one movement and returns the below-minimum flag as the engine left it; the argument is the
// value the flag has beforehand. Exceptions from the engine pass through to the caller, as
// distintaCiclica needs.
bool Muovi(const MovimentoMagazzino& m, bool sottoScorta = false)
{
    modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
        // Emptied inside the unit rather than before it, so that a run of the block never starts
        // with notices from an earlier one.
        avvisi = Esiti();
        MovimentaMagazzino(s, Contesto::Corrente(), m, sottoScorta, avvisi);
    });
    return sottoScorta;
}

// The column name is pasted into the statement because SQL cannot bind an identifier; pass nothing
// but a literal column name. The code is bound as a value.
QVariant Articolo(const QString& codice, const char* colonna)
{
    return Db().Valore(QStringLiteral("SELECT %1 FROM Magazzino WHERE Codice = ?").arg(QLatin1String(colonna)), {codice});
}

// Counts the journal rows of one article, or of the whole journal when no code is given.
int Giornale(const QString& codice = QString())
{
    if (codice.isEmpty())
        return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino")).toInt();
    return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleMagazzino WHERE Codice = ?"), {codice}).toInt();
}

// The quantity is what one unit of the parent takes: with 0.5, two parents use 1. The sequence
// sets the order in which components are booked, whatever the order of insertion.
void Distinta(const QString& padre, const QString& figlio, double quantita, const QString& sequenza = QStringLiteral("1"))
{
    datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), padre},
                                                                {QStringLiteral("CodFiglio"), figlio},
                                                                {QStringLiteral("quantita"), quantita},
                                                                {QStringLiteral("Sequenza"), sequenza}});
}

// The SQLite library the Qt driver loaded; the test reaches it by name, without linking it.
struct ApiSqlite {
    // These stay null until InstallaFallimenti has found them, and the SQL function calls them
    // without a check. The trigger must therefore not be created unless that function returned
    // true.
    void (*risultatoErrore)(sqlite3_context*, const char*, int) = nullptr;
    void (*codiceErrore)(sqlite3_context*, int) = nullptr;
    void (*risultatoIntero)(sqlite3_context*, int) = nullptr;
} api;

// The next `fallimentiRestanti` statements that fire the test trigger fail as if another user
// held a lock.
int fallimentiRestanti = 0;
// Runs inside SQLite whenever the trigger fires. It uses up one planned failure per call, so a
// counter of 2 fails two inserts and lets the third through.
void FallisciSeRichiesto(sqlite3_context* ctx, int, sqlite3_value**)
{
    if (fallimentiRestanti > 0) {
        --fallimentiRestanti;
        // The order matters: setting the message also resets the code to a general error, so the
        // busy code has to follow it. Without that code the failure would not look like a lock.
        api.risultatoErrore(ctx, "database is locked", -1);
        api.codiceErrore(ctx, SQLITE_BUSY);
        return;
    }
    // The trigger discards the value; returning without an error is what lets the insert go on.
    api.risultatoIntero(ctx, 0);
}

// Registers the failing function on the given connection. It returns false when the library, one
// of its functions or the driver's handle is not as expected, and the test is then skipped instead
// of failed.
bool InstallaFallimenti(db::Connessione& c)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process. Loading a second
    // copy would be wrong, because the connection handle belongs to the copy the driver uses.
    void* lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!lib)
        return false;
    using Crea = int (*)(sqlite3*, const char*, int, int, void*, void (*)(sqlite3_context*, int, sqlite3_value**),
                         void (*)(sqlite3_context*, int, sqlite3_value**), void (*)(sqlite3_context*));
    auto crea = reinterpret_cast<Crea>(dlsym(lib, "sqlite3_create_function"));
    api.risultatoErrore = reinterpret_cast<decltype(api.risultatoErrore)>(dlsym(lib, "sqlite3_result_error"));
    api.codiceErrore = reinterpret_cast<decltype(api.codiceErrore)>(dlsym(lib, "sqlite3_result_error_code"));
    api.risultatoIntero = reinterpret_cast<decltype(api.risultatoIntero)>(dlsym(lib, "sqlite3_result_int"));
    // The driver returns its connection inside a QVariant. The type name is compared before the
    // cast below, since reading a different type as sqlite3* would be undefined behaviour.
    const QVariant h = c.Qt().driver()->handle();
    if (!crea || !api.risultatoErrore || !api.codiceErrore || !api.risultatoIntero || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* db = *static_cast<sqlite3* const*>(h.data());
    return crea(db, "fallisci_se_richiesto", 0, SQLITE_UTF8, nullptr, FallisciSeRichiesto, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

class TestMagazzino : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void caricoEScarico_data();
    void caricoEScarico();
    void quattroDecimali();
    void quantitaImpegnata();
    void giornale_data();
    void giornale();
    void legamiFornitore();
    void caricoSenzaAggiornare();
    void caricoSenzaFornitore();
    void listinoSuScarico();
    void famigliaNonScaricata();
    void articoloMancanteECausale();
    void causaleNonRegistrata_data();
    void causaleNonRegistrata();
    void distintaPrimoLivello();
    void distintaDueLivelli();
    void distintaCiclica_data();
    void distintaCiclica();
    void impegnoComponenti();
    void impegnataEsatta_data();
    void impegnataEsatta();
    void bloccoRipetutoUnaVolta();

private:
    std::unique_ptr<AmbienteTest> amb;
};

// Prepares the state the tests count on: article A with stock 10, minimum 5, list price 3, net
// cost 2 and family FERRO. Many expected figures below start from these.
void TestMagazzino::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    // Both are globals that the tests change, such as the bill criterion or the list of excluded
    // families, so a value left over would alter the next test.
    OpzioniProgramma = OpzioniProgrammaT();
    ImpostazioniTesto = ImpostazioniTestoT();
    QVERIFY(modDatabase::ApriDatabase());
    datiprova::Articolo(QStringLiteral("A"), {{QStringLiteral("Giacenza"), 10}, {QStringLiteral("ScortaMinima"), 5},
                                              {QStringLiteral("PrezzoListino"), 3.0}, {QStringLiteral("PrezzoNetto"), 2.0},
                                              {QStringLiteral("Famiglia"), QStringLiteral("FERRO")}});
}

// Ends the old environment before init builds the next. The assignment in init alone would
// construct the new one while the old was still alive.
void TestMagazzino::cleanup() { amb.reset(); }

// Reason 1 adds to the stock, while 2, 3, 5 and 6 take from it. The flag is about being strictly
// below the minimum of 5: unloading 6 leaves 4 and sets it, unloading 5 leaves exactly 5 and does
// not. Stock may go negative, as 10 - 12 = -2 shows.
void TestMagazzino::caricoEScarico_data()
{
    QTest::addColumn<int>("causale");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<double>("giacenza");
    QTest::addColumn<bool>("sottoScorta");
    QTest::newRow("scarico 6") << 2 << "6" << 4.0 << true;
    QTest::newRow("scarico 12") << 2 << "12" << -2.0 << true;
    QTest::newRow("scarico 5") << 2 << "5" << 5.0 << false;
    QTest::newRow("carico 1") << 1 << "1" << 11.0 << false;
    QTest::newRow("fattura") << 6 << "2,5" << 7.5 << false;
    QTest::newRow("componente") << 5 << "1" << 9.0 << false;
    QTest::newRow("ddt") << 3 << "10" << 0.0 << true;
}

void TestMagazzino::caricoEScarico()
{
    QFETCH(int, causale);
    QFETCH(QString, quantita);
    QFETCH(double, giacenza);
    QFETCH(bool, sottoScorta);
    // The flag goes in with the opposite of the expected value, so the movement has to set it or
    // clear it; one that left it alone would fail.
    QCOMPARE(Muovi(Movimento(QStringLiteral("A"), quantita, causale), !sottoScorta), sottoScorta);
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), giacenza);
}

// The stock is rounded to four decimals, but the journal keeps the quantity as entered: 1,23456 is
// added as 1,2346 and recorded in full.
void TestMagazzino::quattroDecimali()
{
    datiprova::Articolo(QStringLiteral("Z"));
    Muovi(Movimento(QStringLiteral("Z"), QStringLiteral("1,23456"), 1));
    QCOMPARE(Articolo(QStringLiteral("Z"), "Giacenza").toDouble(), 1.2346);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT quantita FROM GiornaleMagazzino")).toDouble(), 1.23456);
    Muovi(Movimento(QStringLiteral("Z"), QStringLiteral("0,00005"), 2));
    QCOMPARE(Articolo(QStringLiteral("Z"), "Giacenza").toDouble(), 1.2346);  // 1,23455 halves away from zero
}

// With the option off, an unload leaves the committed quantity at 2. With it on, unloading 3 gives
// 2 - 3 = -1, with no stop at zero, and a later load of 3 does not give it back.
void TestMagazzino::quantitaImpegnata()
{
    Db().Esegui(QStringLiteral("UPDATE Magazzino SET QImpegnata = 2"));
    Muovi(Movimento(QStringLiteral("A"), QStringLiteral("3"), 2));
    QCOMPARE(Articolo(QStringLiteral("A"), "QImpegnata").toDouble(), 2.0);
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    Muovi(Movimento(QStringLiteral("A"), QStringLiteral("3"), 2));
    QCOMPARE(Articolo(QStringLiteral("A"), "QImpegnata").toDouble(), -1.0);
    Muovi(Movimento(QStringLiteral("A"), QStringLiteral("3"), 1));
    QCOMPARE(Articolo(QStringLiteral("A"), "QImpegnata").toDouble(), -1.0);
}

void TestMagazzino::giornale_data()
{
    QTest::addColumn<bool>("attivo");
    QTest::newRow("con giornale") << true;
    QTest::newRow("senza giornale") << false;
}

void TestMagazzino::giornale()
{
    QFETCH(bool, attivo);
    // The option governs the journal alone: with or without it, two unloads of 2 bring the stock
    // from 10 to 6.
    OpzioniProgramma.GestireGiornaleDiMagazzino = attivo;
    const qint64 cliente = datiprova::CliFor(QStringLiteral("ROSSI"));
    MovimentoMagazzino m = Movimento(QStringLiteral("A"), QStringLiteral("2"), 3, qint32(cliente));
    m.PrezzoNetto = N(QStringLiteral("7,25"));
    Muovi(m);
    // The second movement has no party, document date or number. The date and the party must be
    // stored as NULL, while the number reads back as an empty text.
    m.IdClifor = -1;
    m.DataDocumento = Data(QStringLiteral(" "));
    m.NDocumento.clear();
    Muovi(m);
    QCOMPARE(Giornale(), attivo ? 2 : 0);
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), 6.0);
    if (!attivo)
        return;
    const QList<QVariantList> r = Db().Righe(QStringLiteral("SELECT Codice, quantita, DataMovimento, DataRegistrazione, idCausale, "
                                                            "NDocumento, DataDocumento, IdClifor, PrezzoNetto FROM GiornaleMagazzino "
                                                            "ORDER BY idGiornaleMagazzino"));
    // Dates are stored as ISO text, and each of the three must have landed in its own column. The
    // party is the id of the customer created above.
    QCOMPARE(r.at(0), (QVariantList{QStringLiteral("A"), 2.0, QStringLiteral("2026-03-12"), QStringLiteral("2026-03-11"), 3,
                                    QStringLiteral("15"), QStringLiteral("2026-03-10"), cliente, 7.25}));
    QCOMPARE(r.at(1).at(5).toString(), QString(""));
    QVERIFY(r.at(1).at(6).isNull());
    QVERIFY(r.at(1).at(7).isNull());
}

// Follows the links between an article and its suppliers through four movements. The first
// supplier to deliver becomes the preferred one (S) and the next gets N; the cost of the article
// follows the preferred supplier alone. The steps share one movement object, so a field set
// earlier stays in force.
void TestMagazzino::legamiFornitore()
{
    const qint32 a = qint32(datiprova::CliFor(QStringLiteral("FORN A"), QStringLiteral("F")));
    const qint32 b = qint32(datiprova::CliFor(QStringLiteral("FORN B"), QStringLiteral("F")));
    MovimentoMagazzino m = Movimento(QStringLiteral("A"), QStringLiteral("5"), 1, a);
    // The figures agree with each other: 4 less 10% is 3,60, and less 5% is 3,42. The third
    // discount is left unset and is stored as 0.
    m.PrezzoListino = N(QStringLiteral("4"));
    m.Sc1 = N(QStringLiteral("10"));
    m.Sc2 = N(QStringLiteral("5"));
    m.PrezzoNetto = N(QStringLiteral("3,42"));
    m.AggiornaCostiPrezzi = true;
    Muovi(m);
    // Reads the link of one supplier. The callers use value(0), which gives an empty row when no
    // link exists, so a missing link fails the comparison instead of reading past the end.
    auto legame = [&](qint32 f) {
        return Db().Righe(QStringLiteral("SELECT Preferenziale, Sc1, Sc2, Sc3, PrezzoNetto, UltimoCarico FROM LinkMagazzinoFornitori "
                                         "WHERE CodiceArticolo = 'A' AND IdClifor = ?"),
                          {f});
    };
    QCOMPARE(legame(a).value(0), (QVariantList{QStringLiteral("S"), 10.0, 5.0, 0.0, 3.42, QStringLiteral("2026-03-12")}));
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoNetto").toDouble(), 3.42);
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoListino").toDouble(), 4.0);

    // The load from B records 3,10 on its own link, but the article stays at 3,42 because A is
    // still preferred.
    m.IdClifor = b;
    m.PrezzoNetto = N(QStringLiteral("3,10"));
    Muovi(m);
    QCOMPARE(legame(b).value(0).value(0).toString(), QStringLiteral("N"));
    QCOMPARE(legame(b).value(0).value(4).toDouble(), 3.10);
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoNetto").toDouble(), 3.42);

    // Updated: a later load from A with the discounts kept.
    m.IdClifor = a;
    // Cost and date of the last load move on to 3,50 and 20 April, while the new discount of 1 is
    // ignored and the link keeps 10 and 5. The row count afterwards shows that the existing link
    // was updated and none added.
    m.PrezzoNetto = N(QStringLiteral("3,50"));
    m.Sc1 = N(QStringLiteral("1"));
    m.DataMovimento = Data(QStringLiteral("20/04/2026"));
    m.NonAggiornareSconti = true;
    Muovi(m);
    QCOMPARE(legame(a).value(0), (QVariantList{QStringLiteral("S"), 10.0, 5.0, 0.0, 3.5, QStringLiteral("2026-04-20")}));
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoNetto").toDouble(), 3.5);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM LinkMagazzinoFornitori")).toInt(), 2);
    // Unloads never touch links.
    m.idCausale = 2;
    m.PrezzoNetto = N(QStringLiteral("9"));
    Muovi(m);
    QCOMPARE(legame(a).value(0).value(4).toDouble(), 3.5);
}

// Without AggiornaCostiPrezzi a load still creates the supplier link, marked as preferred and
// dated, but its cost stays NULL and the article keeps its net cost of 2 and list price of 3.
void TestMagazzino::caricoSenzaAggiornare()
{
    const qint32 a = qint32(datiprova::CliFor(QStringLiteral("FORN A"), QStringLiteral("F")));
    MovimentoMagazzino m = Movimento(QStringLiteral("A"), QStringLiteral("5"), 1, a);
    m.PrezzoNetto = N(QStringLiteral("9"));
    m.PrezzoListino = N(QStringLiteral("9"));
    Muovi(m);
    const QList<QVariantList> l =
        Db().Righe(QStringLiteral("SELECT Preferenziale, PrezzoNetto, UltimoCarico FROM LinkMagazzinoFornitori"));
    QCOMPARE(l.size(), 1);
    QCOMPARE(l.at(0).at(0).toString(), QStringLiteral("S"));
    QVERIFY(l.at(0).at(1).isNull());
    QCOMPARE(l.at(0).at(2).toString(), QStringLiteral("2026-03-12"));
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoNetto").toDouble(), 2.0);
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoListino").toDouble(), 3.0);
    // The preferred supplier at net 0 sets the reference cost to 0; the link keeps its cost.
    m.AggiornaCostiPrezzi = true;
    // A first load at 4 puts a cost on the link, so that the load at zero which follows can show
    // the difference: the article drops to 0 and the link stays at 4.
    m.PrezzoNetto = N(QStringLiteral("4"));
    Muovi(m);
    m.PrezzoNetto = N(QString());
    Muovi(m);
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoNetto").toDouble(), 0.0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT PrezzoNetto FROM LinkMagazzinoFornitori")).toDouble(), 4.0);
}

// With no supplier on the movement, the cost goes straight to the article and no link is created.
// That holds only while the article has no preferred supplier: once one is inserted, a load at 8
// leaves the cost at 2,75.
void TestMagazzino::caricoSenzaFornitore()
{
    MovimentoMagazzino m = Movimento(QStringLiteral("A"), QStringLiteral("1"), 1);
    m.PrezzoNetto = N(QStringLiteral("2,75"));
    m.AggiornaCostiPrezzi = true;
    Muovi(m);
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoNetto").toDouble(), 2.75);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM LinkMagazzinoFornitori")).toInt(), 0);
    datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                         {{QStringLiteral("CodiceArticolo"), QStringLiteral("A")},
                          {QStringLiteral("IdClifor"), datiprova::CliFor(QStringLiteral("F1"), QStringLiteral("F"))},
                          {QStringLiteral("Preferenziale"), QStringLiteral("S")}});
    m.PrezzoNetto = N(QStringLiteral("8"));
    Muovi(m);
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoNetto").toDouble(), 2.75);
}

// An unload can change the list price too, from 3 to 6,5, when prices are to be updated. Setting
// NonAggiornareSconti as well blocks it, so the later 7 is not taken.
void TestMagazzino::listinoSuScarico()
{
    MovimentoMagazzino m = Movimento(QStringLiteral("A"), QStringLiteral("1"), 2);
    m.PrezzoListino = N(QStringLiteral("6,5"));
    m.AggiornaCostiPrezzi = true;
    Muovi(m);
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoListino").toDouble(), 6.5);
    m.PrezzoListino = N(QStringLiteral("7"));
    m.NonAggiornareSconti = true;
    Muovi(m);
    QCOMPARE(Articolo(QStringLiteral("A"), "PrezzoListino").toDouble(), 6.5);
}

// An article of an excluded family is passed over entirely: no stock change, no journal row and no
// explosion of its bill, even though the criterion set here would explode it.
void TestMagazzino::famigliaNonScaricata()
{
    ImpostazioniTesto.FamigliaArticoliNonScaricare = {QStringLiteral("FERRO")};
    datiprova::Articolo(QStringLiteral("C"), {{QStringLiteral("Famiglia"), QStringLiteral("ferro")}});
    Distinta(QStringLiteral("A"), QStringLiteral("C"), 1);
    OpzioniProgramma.CriterioScaricoDistintaArticoli = QStringLiteral("T");
    QVERIFY(Muovi(Movimento(QStringLiteral("A"), QStringLiteral("9"), 2), true));  // keeps the flag it had
    // Unloading 9 from 10 would leave 1, below the minimum of 5. Getting false back shows that the
    // flag was not worked out at all.
    QVERIFY(!Muovi(Movimento(QStringLiteral("A"), QStringLiteral("9"), 2), false));
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), 10.0);
    QCOMPARE(Articolo(QStringLiteral("C"), "Giacenza").toDouble(), 0.0);
    QCOMPARE(Giornale(), 0);
    // The case counts: "ferro" is moved.
    Muovi(Movimento(QStringLiteral("C"), QStringLiteral("1"), 2));
    QCOMPARE(Articolo(QStringLiteral("C"), "Giacenza").toDouble(), -1.0);
    // A listed empty family matches a missing article: no notice.
    ImpostazioniTesto.FamigliaArticoliNonScaricare << QString();
    Muovi(Movimento(QStringLiteral("NONCE"), QStringLiteral("1"), 2));
    QVERIFY(avvisi.Messaggi().isEmpty());
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// Unloading a code that is not in the register raises no exception. The movement leaves a notice
// in avvisi and no journal row.
void TestMagazzino::articoloMancanteECausale()
{
    Muovi(Movimento(QStringLiteral("NONCE"), QStringLiteral("1"), 2));
    // Told by the window once the unit has ended: the engine shows nothing.
    QCOMPARE(avvisi.Messaggi(),
             QStringList{QStringLiteral("L'Articolo di codice NONCE non è più presente in archivio: impossibile effettuarne lo scarico")});
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(Giornale(), 0);
}

void TestMagazzino::causaleNonRegistrata_data()
{
    QTest::addColumn<int>("causale");   // the movement's reason
    QTest::addColumn<int>("cancella");  // the CausMovMag row deleted first, 0 none
    QTest::addColumn<bool>("eliminazione");  // the reason met deleting a journal movement
    QTest::newRow("mai registrata") << 99 << 0 << false;
    QTest::newRow("carico, riga cancellata") << 1 << 1 << false;
    QTest::newRow("scarico, riga cancellata") << 2 << 2 << false;
    // The article moves, then its component's reason is missing: the article's writes go too.
    QTest::newRow("componente della distinta") << 2 << 5 << false;
    // Here the reason is removed after a movement was booked with it, and the deletion of that
    // movement is what must be refused.
    QTest::newRow("eliminazione di un movimento") << 2 << 2 << true;
}

// A reason the firm's CausMovMag lacks refuses the movement: the unit is rolled back whole,
// nothing is shown by the engine and the program goes on with the firm as it was.
void TestMagazzino::causaleNonRegistrata()
{
    // The order of the preparation is fixed: the movement to be deleted needs its reason to be
    // booked, the snapshot must include that movement, and the reason is removed last. The checks
    // after the refusal compare with this snapshot.
    QFETCH(int, causale);
    QFETCH(int, cancella);
    QFETCH(bool, eliminazione);
    OpzioniProgramma.CriterioScaricoDistintaArticoli = QStringLiteral("T");
    datiprova::Articolo(QStringLiteral("C"), {{QStringLiteral("Giacenza"), 4}});
    Distinta(QStringLiteral("A"), QStringLiteral("C"), 1);
    // Takes 3 of the 4 pieces of C. The component row is booked directly, so A is not involved.
    if (eliminazione)
        Muovi(Movimento(QStringLiteral("C"), QStringLiteral("3"), causale));
    // The highest id is the movement just booked. In the other rows the journal is empty, MAX
    // yields NULL and the result is 0, which is not used there.
    const qint32 movimento = Db().Valore(QStringLiteral("SELECT MAX(idGiornaleMagazzino) FROM GiornaleMagazzino")).toInt();
    const double giacenzaA = Articolo(QStringLiteral("A"), "Giacenza").toDouble();
    const double giacenzaC = Articolo(QStringLiteral("C"), "Giacenza").toDouble();
    const int giornale = Giornale();
    if (cancella)
        Db().Esegui(QStringLiteral("DELETE FROM CausMovMag WHERE idCausale = ?"), {cancella});

    QString rifiuto;
    // Starts as true, so the check below passes only if the unit reported a failure or the refusal
    // was caught.
    bool scritto = true;
    try {
        scritto = modErroriCondivisione::EseguiScrittura(Db(), [&](Scrittura& s) {
            avvisi = Esiti();
            bool sotto = false;
            if (eliminazione)
                modGiornaleMagazzino::EliminaMovimento(s, movimento, true);
            else
                MovimentaMagazzino(s, Contesto::Corrente(), Movimento(QStringLiteral("A"), QStringLiteral("1"), causale), sotto, avvisi);
        });
    } catch (const RifiutoOperazione& e) {
        rifiuto = e.Messaggio();
        scritto = false;
    }
    // The text must name the reason that is missing, which need not be that of the movement: for
    // the component row the movement has reason 2, but the refusal speaks of 5.
    QCOMPARE(rifiuto, TestoCausaleNonRegistrata(cancella ? cancella : causale));
    QVERIFY(rifiuto.startsWith(QStringLiteral("Codice causale movimento non registrato")));
    QVERIFY(!scritto);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // A transaction left open would keep the changes pending and spoil the next unit, so its end
    // is checked apart from the figures.
    QVERIFY(!Db().InTransazione());
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), giacenzaA);
    QCOMPARE(Articolo(QStringLiteral("C"), "Giacenza").toDouble(), giacenzaC);
    QCOMPARE(Giornale(), giornale);
    // The firm goes on: a movement with a registered reason is booked.
    Muovi(Movimento(QStringLiteral("C"), QStringLiteral("1"), 3));
    // Reason 3 is deleted by no data row, so this movement must succeed in every case: C goes from
    // 4 to 3, or from 1 to 0 when a movement was booked first.
    QCOMPARE(Articolo(QStringLiteral("C"), "Giacenza").toDouble(), giacenzaC - 1);
}

// Covers a bill of one level under the criteria "C" and "N". Stocks carry over from one step to
// the next, so the later figures build on the earlier ones.
void TestMagazzino::distintaPrimoLivello()
{
    datiprova::Articolo(QStringLiteral("P"));
    datiprova::Articolo(QStringLiteral("B"), {{QStringLiteral("ScortaMinima"), 1}});
    // B is inserted first but has sequence 2, so the journal must list A before it.
    Distinta(QStringLiteral("P"), QStringLiteral("B"), 0.5, QStringLiteral("2"));
    Distinta(QStringLiteral("P"), QStringLiteral("A"), 3, QStringLiteral("1"));
    // "C": a load of 2 composites unloads 6 of A and 1 of B with reason 5.
    QVERIFY(Muovi(Movimento(QStringLiteral("P"), QStringLiteral("2"), 1)));  // B ends at -1
    QCOMPARE(Articolo(QStringLiteral("P"), "Giacenza").toDouble(), 2.0);
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), 4.0);
    QCOMPARE(Articolo(QStringLiteral("B"), "Giacenza").toDouble(), -1.0);
    // Component rows take the quantity from the bill (3 x 2 = 6 of A, 0.5 x 2 = 1 of B) and the
    // date from the movement, but not its document, party or price.
    const QList<QVariantList> g = Db().Righe(QStringLiteral("SELECT Codice, quantita, idCausale, NDocumento, DataDocumento, IdClifor, "
                                                            "PrezzoNetto, DataMovimento FROM GiornaleMagazzino WHERE idCausale = 5 "
                                                            "ORDER BY idGiornaleMagazzino"));
    QCOMPARE(g.size(), 2);
    QCOMPARE(g.at(0).at(0).toString(), QStringLiteral("A"));
    QCOMPARE(g.at(0).at(1).toDouble(), 6.0);
    QCOMPARE(g.at(0).at(3).toString(), QString(""));
    QVERIFY(g.at(0).at(4).isNull());
    QVERIFY(g.at(0).at(5).isNull());
    QCOMPARE(g.at(0).at(6).toDouble(), 0.0);
    QCOMPARE(g.at(0).at(7).toString(), QStringLiteral("2026-03-12"));
    QCOMPARE(g.at(1).at(0).toString(), QStringLiteral("B"));
    QCOMPARE(g.at(1).at(1).toDouble(), 1.0);
    // An unload explodes nothing under "C"; under "N" nothing explodes at all.
    Muovi(Movimento(QStringLiteral("P"), QStringLiteral("1"), 2));
    OpzioniProgramma.CriterioScaricoDistintaArticoli = QStringLiteral("N");
    Muovi(Movimento(QStringLiteral("P"), QStringLiteral("1"), 1));
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), 4.0);
    // With quantity decimals the components keep them.
    OpzioniProgramma.CriterioScaricoDistintaArticoli = QStringLiteral("C");
    OpzioniProgramma.QuantitaConDecimali = true;
    OpzioniProgramma.NumeroDecimaliQuantita = 2;
    // The 0,63 comes from 1,25 x 0,5 rounded to the two decimals just set. B stood at -1, hence
    // -1,63.
    Muovi(Movimento(QStringLiteral("P"), QStringLiteral("1,25"), 1));
    QCOMPARE(Articolo(QStringLiteral("B"), "Giacenza").toDouble(), -1.63);  // 0,625 to 0,63
}

// Criterion "S" explodes the bill on an unload and goes down through the levels: 3 x 2 = 6 of M,
// then 6 x 1.5 = 9 of A, which leaves 10 - 9 = 1. The journal gets one row for each of the three
// articles.
void TestMagazzino::distintaDueLivelli()
{
    OpzioniProgramma.CriterioScaricoDistintaArticoli = QStringLiteral("S");
    datiprova::Articolo(QStringLiteral("P"));
    datiprova::Articolo(QStringLiteral("M"));
    Distinta(QStringLiteral("P"), QStringLiteral("M"), 2);
    Distinta(QStringLiteral("M"), QStringLiteral("A"), 1.5);
    // Unloading 3 composites unloads 6 of M and, through M's own bill, 9 of A.
    QVERIFY(Muovi(Movimento(QStringLiteral("P"), QStringLiteral("3"), 6)));
    QCOMPARE(Articolo(QStringLiteral("P"), "Giacenza").toDouble(), -3.0);
    QCOMPARE(Articolo(QStringLiteral("M"), "Giacenza").toDouble(), -6.0);
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), 1.0);
    QCOMPARE(Giornale(), 3);
}

void TestMagazzino::distintaCiclica_data()
{
    QTest::addColumn<QString>("criterio");
    QTest::addColumn<bool>("diretta");
    QTest::newRow("attraverso un altro, S") << "S" << false;
    QTest::newRow("se stesso, C") << "C" << true;
}

// A bill that leads back to its own article would explode without end, so the engine must refuse
// it, whether the article contains itself directly or through M.
void TestMagazzino::distintaCiclica()
{
    QFETCH(QString, criterio);
    QFETCH(bool, diretta);
    OpzioniProgramma.CriterioScaricoDistintaArticoli = criterio;
    datiprova::Articolo(QStringLiteral("P"));
    datiprova::Articolo(QStringLiteral("M"));
    if (diretta) {
        Distinta(QStringLiteral("P"), QStringLiteral("P"), 1);
    } else {
        Distinta(QStringLiteral("P"), QStringLiteral("M"), 1);
        Distinta(QStringLiteral("M"), QStringLiteral("A"), 1);
        // Written in lower case, this component must still be recognised as the article P. It sits
        // next to A, so the check on A's stock below also covers a sibling of the component that
        // closes the cycle.
        Distinta(QStringLiteral("M"), QStringLiteral("p"), 1);
    }
    try {
        // The kind of movement follows the criterion: an unload for "S" and a load for "C", since
        // a load is what explodes the bill under the latter.
        Muovi(Movimento(QStringLiteral("P"), QStringLiteral("1"), criterio == u"S" ? 2 : 1));
        QFAIL("the cycle should be refused");
    } catch (const DistintaCiclica& e) {
        QVERIFY(e.Messaggio().contains(QStringLiteral("contiene l'articolo stesso")));
    }
    // Nothing of the movement remains.
    QCOMPARE(Articolo(QStringLiteral("P"), "Giacenza").toDouble(), 0.0);
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), 10.0);
    QCOMPARE(Giornale(), 0);
    // Committing components walks the same bill, so it has to refuse the cycle as well.
    QVERIFY_THROWS_EXCEPTION(DistintaCiclica, modErroriCondivisione::EseguiSenzaDomande(Db(), [](Scrittura& s) {
                                 ImpegnaComponentiDistinta(s, Contesto::Corrente(), QStringLiteral("P"), N(QStringLiteral("1")));
                             }));
}

// Committing 2 of P commits 2 x 2 = 4 of M and 4 x 1.5 = 6 of A, down both levels; P itself is not
// committed. The option for committed quantities is left at its default here, so this call does
// not depend on it being switched on.
void TestMagazzino::impegnoComponenti()
{
    datiprova::Articolo(QStringLiteral("P"));
    datiprova::Articolo(QStringLiteral("M"));
    Distinta(QStringLiteral("P"), QStringLiteral("M"), 2);
    Distinta(QStringLiteral("M"), QStringLiteral("A"), 1.5);
    modErroriCondivisione::EseguiSenzaDomande(Db(), [](Scrittura& s) { ImpegnaComponentiDistinta(s, Contesto::Corrente(), QStringLiteral("P"), N(QStringLiteral("2"))); });
    QCOMPARE(Articolo(QStringLiteral("M"), "QImpegnata").toDouble(), 4.0);
    QCOMPARE(Articolo(QStringLiteral("A"), "QImpegnata").toDouble(), 6.0);
    QCOMPARE(Articolo(QStringLiteral("P"), "QImpegnata").toDouble(), 0.0);
}

// The committed quantity moves by exact decimals: 0,3 - 0,1 is 0,2, not the binary 0,1999...
void TestMagazzino::impegnataEsatta_data()
{
    QTest::addColumn<bool>("componente");  // committed through a bill (0,1 per unit) or unloaded
    QTest::addColumn<double>("prima");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<double>("attesa");
    QTest::newRow("scarico di 0,1 da 0,3") << false << 0.3 << "0,1" << 0.2;
    QTest::newRow("scarico di 0,7 da 1") << false << 1.0 << "0,7" << 0.3;
    QTest::newRow("3 composti") << true << 0.0 << "3" << 0.3;
    QTest::newRow("0,7 composti") << true << 0.0 << "0,7" << 0.07;
}

void TestMagazzino::impegnataEsatta()
{
    QFETCH(bool, componente);
    QFETCH(double, prima);
    QFETCH(QString, quantita);
    QFETCH(double, attesa);
    // There is no WHERE clause, so this must run before P is added; otherwise P would receive the
    // starting quantity too.
    Db().Esegui(QStringLiteral("UPDATE Magazzino SET QImpegnata = ?"), {prima});
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    if (componente) {
        datiprova::Articolo(QStringLiteral("P"));
        // One tenth of A per composite: 3 composites commit 0,3 and 0,7 composites commit 0,07.
        Distinta(QStringLiteral("P"), QStringLiteral("A"), 0.1);
        modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
            ImpegnaComponentiDistinta(s, Contesto::Corrente(), QStringLiteral("P"), N(quantita));
        });
    } else {
        Muovi(Movimento(QStringLiteral("A"), quantita, 2));
    }
    QCOMPARE(Articolo(QStringLiteral("A"), "QImpegnata").toDouble(), attesa);
}

// Makes the journal insert fail with a lock at a point where the stock has already changed, then
// checks that the unit is rolled back and repeated as a whole. Repeating without the rollback
// would add the 4 pieces more than once.
void TestMagazzino::bloccoRipetutoUnaVolta()
{
    if (!InstallaFallimenti(Db()))
        QSKIP("the SQLite library of the driver cannot be reached");
    // Replaces the wait between attempts with one that records its length, so the test does not
    // really sleep. The destructor puts the former function back even when a check returns early,
    // which matters because the replacement points to this local object.
    struct Pausa {
        Pausa() { prima = modErroriCondivisione::ImpostaPausa([this](int ms) { pause << ms; }); }
        ~Pausa() { modErroriCondivisione::ImpostaPausa(prima); }
        modErroriCondivisione::FunzionePausa prima;
        QList<int> pause;
    } pausa;
    const qint32 a = qint32(datiprova::CliFor(QStringLiteral("FORN A"), QStringLiteral("F")));
    // The journal row fails twice with a lock, after the stock has changed.
    Db().Esegui(QStringLiteral("CREATE TEMP TRIGGER prova_giornale BEFORE INSERT ON GiornaleMagazzino "
                               "BEGIN SELECT fallisci_se_richiesto(); END"));
    // The first two attempts fail and the third goes through, hence two waits of 1000 ms. The
    // trigger is temporary, so it belongs to this connection and is not stored in the firm's
    // database.
    fallimentiRestanti = 2;
    MovimentoMagazzino m = Movimento(QStringLiteral("A"), QStringLiteral("4"), 1, a);
    m.PrezzoNetto = N(QStringLiteral("2"));
    m.AggiornaCostiPrezzi = true;
    bool sotto = false;
    Esiti avvisiUnita;
    const bool ok =
        modErroriCondivisione::EseguiScrittura(Db(), [&](Scrittura& s) { MovimentaMagazzino(s, Contesto::Corrente(), m, sotto, avvisiUnita); });
    QVERIFY(ok);
    QCOMPARE(pausa.pause, (QList<int>{1000, 1000}));
    // One load of 4 on a stock of 10 gives 14. One journal row and one supplier link confirm that
    // the failed attempts left nothing behind.
    QCOMPARE(Articolo(QStringLiteral("A"), "Giacenza").toDouble(), 14.0);
    QCOMPARE(Giornale(), 1);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM LinkMagazzinoFornitori")).toInt(), 1);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// Starts the tests with a QCoreApplication, so no display is needed; messages are checked through
// the list kept by the environment instead of through windows.
QTEST_GUILESS_MAIN(TestMagazzino)
#include "tst_modMagazzino.moc"
