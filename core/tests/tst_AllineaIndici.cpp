// The indexes of a firm database made by an older version, brought to the schema description
// when the firm is opened: the unique VAT progressive waits until the duplicates listed are gone.
#include <QtTest>

#include "Fixture.h"
#include "core/AllineaIndici.h"
#include "core/modDatabase.h"
#include "platform/Database.h"

namespace {

// Used both inside the raw DROP and CREATE statements and as the name looked up afterwards, so the
// index rebuilt by hand is the one the checks ask for.
const QString IndiceProgressivi = QStringLiteral("PrimanotaDocumenti_ProgrIVA");

// Whether the index exists and is unique: -1 missing, 0 plain, 1 unique.
int Indice(db::Connessione& c, const QString& nome)
{
    const QVariant u = c.Valore(QStringLiteral("SELECT \"unique\" FROM pragma_index_list('PrimanotaDocumenti') WHERE name = ?"), {nome});
    return u.isNull() ? -1 : u.toInt();
}

// A firm as an older version left it: the progressives' index not unique, two registrations of
// the purchases register sharing 5 and two of sales register 2 sharing 3.
void DittaVecchia(db::Connessione& c)
{
    // The unique index has to go before the inserts below: with it in place the second
    // registration numbered 5 would be refused.
    c.Esegui(QStringLiteral("DROP INDEX ") + IndiceProgressivi);
    c.Esegui(QStringLiteral("CREATE INDEX %1 ON PrimanotaDocumenti (EsercizioIVA, TipoIVA, NRegistroIVA, progrIVA)").arg(IndiceProgressivi));
    const QString inserisci = QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, NDocumento, TipoIVA, NRegistroIVA, "
                                             "EsercizioIVA, progrIVA) VALUES (?, ?, ?, ?, 2024, ?)");
    // F-9 goes in before F-7 although its date is later, while the expected text names F-7 first:
    // the order of insertion alone can't produce the list.
    c.Esegui(inserisci, {QStringLiteral("2024-03-02"), QStringLiteral("F-9"), QStringLiteral("A"), 1, 5});
    c.Esegui(inserisci, {QStringLiteral("2024-03-01"), QStringLiteral("F-7"), QStringLiteral("A"), 1, 5});
    // Alone on 6, so it must not appear in the list; the last insert of the duplicates test
    // collides with this row.
    c.Esegui(inserisci, {QStringLiteral("2024-03-01"), QStringLiteral("F-8"), QStringLiteral("A"), 1, 6});
    c.Esegui(inserisci, {QStringLiteral("2024-04-10"), QStringLiteral("3"), QStringLiteral("V"), 2, 3});
    // No document number: the expected text gives this registration by date only, with no bracket
    // after it.
    c.Esegui(inserisci, {QStringLiteral("2024-04-11"), QString(), QStringLiteral("V"), 2, 3});
}

// Compared whole, so wording, line ends, date format and order all count: purchases before sales,
// then the registrations of a group by date.
const QString Elenco = QStringLiteral(
    "Gli archivi contengono registrazioni I.V.A. con lo stesso progressivo nello stesso registro:\r\n\r\n"
    "Esercizio I.V.A. 2024, registro acquisti n. 1, progressivo 5: registrazioni del 01/03/2024 (documento n. F-7), "
    "del 02/03/2024 (documento n. F-9)\r\n"
    "Esercizio I.V.A. 2024, registro vendite n. 2, progressivo 3: registrazioni del 10/04/2024 (documento n. 3), del 11/04/2024"
    "\r\n\r\nCorreggere i progressivi delle registrazioni elencate. Le nuove registrazioni non possono comunque ripetere un "
    "progressivo già usato.");

}  // namespace

// Each test makes a firm of its own, so none depends on what another left behind.
class TestAllineaIndici : public QObject {
    Q_OBJECT

private slots:
    void dittaNuovaNonCambia();
    void doppioniElencatiPoiIndiceUnico();
    void indiceMancanteRifatto();
    void aperturaMostraLElenco();
};

void TestAllineaIndici::dittaNuovaNonCambia()
{
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Nuova")) + QStringLiteral("/Brevix.mdb"));
    // The text of the whole schema is kept, not just the one index, so any object added, lost or
    // defined differently shows up below.
    const QList<QVariantList> prima = c.Righe(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
    QCOMPARE(Indice(c, IndiceProgressivi), 1);
    QCOMPARE(modDatabase::AllineaIndici(c), QStringList());
    QCOMPARE(c.Righe(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name")), prima);
}

void TestAllineaIndici::doppioniElencatiPoiIndiceUnico()
{
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb"));
    DittaVecchia(c);

    // Listed at each opening while they are there; the plain index stays.
    QCOMPARE(modDatabase::AllineaIndici(c), QStringList{Elenco});
    QCOMPARE(Indice(c, IndiceProgressivi), 0);
    // F-7 keeps 5 and F-9 moves to 7, which settles the purchases register. The sales pair still
    // shares 3, so a partial correction must leave the index plain.
    c.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET progrIVA = 7 WHERE NDocumento = 'F-9'"));
    QVERIFY(modDatabase::AllineaIndici(c).first().contains(QStringLiteral("registro vendite n. 2, progressivo 3")));
    QCOMPARE(Indice(c, IndiceProgressivi), 0);

    // Put right: the index becomes unique and refuses a duplicate from any writer.
    c.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET progrIVA = 4 WHERE DataRegistrazione = '2024-04-11'"));
    // The registration of 11 April took 4 and left 3 to the other one; with no pair remaining, the
    // same call now returns an empty list and replaces the index.
    QCOMPARE(modDatabase::AllineaIndici(c), QStringList());
    QCOMPARE(Indice(c, IndiceProgressivi), 1);
    int numero = 0;
    try {
        // Purchases register 1 of 2024 already has 6, held by F-8. If the insert went through,
        // `numero` would stay 0 and the comparison would fail.
        c.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (TipoIVA, NRegistroIVA, EsercizioIVA, progrIVA) "
                                "VALUES ('A', 1, 2024, 6)"));
    } catch (const db::ErroreDb& e) {
        numero = e.numero();
    }
    QCOMPARE(numero, int(db::ErrChiaveDuplicata));
}

void TestAllineaIndici::indiceMancanteRifatto()
{
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Senza")) + QStringLiteral("/Brevix.mdb"));
    // One plain and one unique index are dropped, to check that each comes back with its own kind.
    // The table has no rows, so nothing delays the unique one.
    c.Esegui(QStringLiteral("DROP INDEX PrimanotaDocumenti_DataRegistrazione"));
    c.Esegui(QStringLiteral("DROP INDEX ") + IndiceProgressivi);
    QCOMPARE(modDatabase::AllineaIndici(c), QStringList());
    QCOMPARE(Indice(c, QStringLiteral("PrimanotaDocumenti_DataRegistrazione")), 0);
    QCOMPARE(Indice(c, IndiceProgressivi), 1);
}

void TestAllineaIndici::aperturaMostraLElenco()
{
    AmbienteTest amb;
    {
        // The inner block closes this connection before the firm is opened, so the opening finds
        // the old index and the duplicates already in the file.
        db::Connessione c(amb.EntraInDitta(QStringLiteral("Aperta")) + QStringLiteral("/Brevix.mdb"));
        DittaVecchia(c);
    }
    // Duplicates don't stop the opening: it succeeds, the list is shown once as a message, and the
    // index stays plain.
    QVERIFY(modDatabase::ApriDatabase());
    QCOMPARE(amb.messaggi.Testi(), QStringList{Elenco});
    QCOMPARE(Indice(amb.contesto.Db(), IndiceProgressivi), 0);
}

QTEST_GUILESS_MAIN(TestAllineaIndici)
#include "tst_AllineaIndici.moc"
