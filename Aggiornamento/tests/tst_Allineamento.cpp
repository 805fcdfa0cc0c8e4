// One database brought to the template: what changes, what is kept, and what is left exactly as
// it was when the update may not go through.
#include <QtTest>

#include "Aggiornamento/modAggiornamento.h"
#include "Aggiornamento/modAllineamento.h"
#include "DittaVecchia.h"
#include "Fixture.h"
#include "core/Schema.h"
#include "core/modDatabase.h"
#include "platform/Database.h"

using namespace dittavecchia;
using db::Connessione;

namespace {

// Folds the names to lower case because SQLite treats names that differ only in case as the same.
// Order and repeats are lost, so two sets are equal when the same names are present.
QSet<QString> InsiemeMinuscolo(const QStringList& nomi)
{
    QSet<QString> s;
    for (const QString& n : nomi) s.insert(n.toLower());
    return s;
}

// Compares by name alone; the columns of the indexes are left to ConfrontaDatabase.
QSet<QString> NomiIndici(const modAllineamento::TabellaCatalogo& t)
{
    QStringList n;
    for (const auto& i : t.indici) n << i.nome;
    return InsiemeMinuscolo(n);
}

// The raw schema rows with their SQL text, a stricter measure than ConfrontaDatabase, which
// ignores types and defaults. Sorting by type and name keeps the order of creation out of the
// comparison.
QList<QVariantList> Catalogo(Connessione& c)
{
    return c.Righe(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
}

}  // namespace

// The slots that update a database make their own firm, spoil it in a known way, close their
// connection and call AggiornaDatabase, then look at the result or at the file's bytes. Nothing is
// shared between slots, so they can run singly. A slot ending in _data supplies the rows for the
// slot of the same name.
class TestAllineamento : public QObject {
    Q_OBJECT

private slots:
    void dittaVecchia();
    void soloLaRelazioneMancante();
    void secondaVoltaNessunaScrittura_data();
    void secondaVoltaNessunaScrittura();
    void indiceUnicoConRigheDoppie();
    void pesoMancante();
    void lasciatoComEra_data();
    void lasciatoComEra();
    void versioneRichiesta();
};

// Takes the firm aged by Rendi through one update and checks each kind of damage listed there. The
// expected numbers below come from Rendi's default of three registrations, so a change there must
// be followed here.
void TestAllineamento::dittaVecchia()
{
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
    Rendi(file);
    QVariantList rigaUtente, rigaStampa;
    qint64 sequenzaPrima = 0;
    {
        Connessione c(file);
        // Proves that the firm really starts out incomplete; otherwise the checks after the update
        // could pass with nothing done. The connection is confined to this block because an open
        // one makes the update refuse the file, as the "in uso" case shows.
        QVERIFY(!modDatabase::MancantiNellaStruttura(c).isEmpty());
        sequenzaPrima = c.Valore(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'PrimanotaIVA'")).toLongLong();
        // Rendi deleted the newest row, so the counter is ahead of the highest id left. Without
        // this gap, a rebuild that restarted the counter from the rows would go unnoticed.
        QVERIFY(sequenzaPrima > c.Valore(QStringLiteral("SELECT MAX(idRegistrazione) FROM PrimanotaIVA")).toLongLong());
        // The user's X and Y after Rendi moved them, kept with the row's NumeroOrdine so that the
        // same row can be found again after the update.
        rigaStampa = c.Righe(QStringLiteral("SELECT NumeroOrdine, X, Y FROM StampaPersonalizzata WHERE TipoDocumento = 'F_' AND "
                                            "TestataRighe = 'T' ORDER BY NumeroOrdine LIMIT 1"))
                         .first();
    }

    const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
    QVERIFY2(e.aggiornato, qPrintable(e.motivo));
    // The orphan found before is kept and told, not blamed on the update.
    QCOMPARE(e.avvisi.size(), 1);
    QVERIFY(e.avvisi.first().contains(QLatin1String("rel_PrimanotaDocumenti_PrimanotaIVA_idPrimanota")));
    QVERIFY(e.avvisi.first().contains(QLatin1String("idPrimanota = 999999")));

    Connessione c(file);
    QCOMPARE(modDatabase::MancantiNellaStruttura(c), QStringList());
    QCOMPARE(c.Valore(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Versione());
    QCOMPARE(c.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Old rows read the default of a column added; without one they stay Null.
    QCOMPARE(c.Valore(QStringLiteral("SELECT ChiusoContoEconomico FROM EserciziContabili WHERE Anno = 2024")).toString(), QStringLiteral("N"));
    QCOMPARE(c.Valore(QStringLiteral("SELECT Fallimenti FROM Utenti WHERE Utente = 'mario'")), QVariant(0LL));
    // The article had 7 here before Rendi dropped the column. The update adds the column back but
    // cannot bring the value back, and with no default the row reads Null.
    QVERIFY(c.Valore(QStringLiteral("SELECT ScortaMinima FROM Magazzino WHERE Codice = 'ART1'")).isNull());
    // The price column is left as it was, where it was.
    QCOMPARE(c.Valore(QStringLiteral("SELECT PrezzoListino FROM Magazzino WHERE Codice = 'ART1'")).toDouble(), 1234.5);
    QCOMPARE(c.Valore(QStringLiteral("SELECT type FROM pragma_table_info('Magazzino') WHERE name = 'PrezzoListino'")).toString(),
             QStringLiteral("REAL"));
    QVERIFY(!c.EsisteColonna(QStringLiteral("Magazzino"), QStringLiteral("tmp")));

    // Every template table has the template's indexes and no other; the relations are all there.
    const modAllineamento::Catalogo modello = Modello();
    const modAllineamento::Catalogo dopo = modAllineamento::LeggiCatalogo(c);
    // Goes through the template's tables and not the firm's, so NoteMie stays out of the
    // comparison. On CliFor this requires both that CliFor_PartitaIVA is back and that the user's
    // CliFor_Mio is gone.
    for (const auto& t : modello.tabelle) {
        // QVERIFY2 leaves the test on failure, so the pointer is not null when the next line
        // dereferences it.
        QVERIFY2(dopo.Tabella(t.nome), qPrintable(t.nome));
        QCOMPARE(NomiIndici(*dopo.Tabella(t.nome)), NomiIndici(t));
    }
    // Equal counts, together with every template relation being found by name below, leave no room
    // for an extra relation trigger.
    QCOMPARE(dopo.relazioni.size(), modello.relazioni.size());
    for (const auto& r : modello.relazioni) {
        QVERIFY2(dopo.Relazione(r.nome), qPrintable(r.nome));
        QCOMPARE(dopo.Relazione(r.nome)->sql, r.sql);
    }
    QCOMPARE(modAllineamento::ConfrontaDatabase(dopo, modello), QStringList());

    // The user's table and index are untouched.
    QCOMPARE(c.Valore(QStringLiteral("SELECT group_concat(Testo, ',') FROM (SELECT Testo FROM NoteMie ORDER BY id)")).toString(),
             QStringLiteral("prima,seconda,terza"));
    QVERIFY(dopo.Tabella(QStringLiteral("NoteMie"))->Indice(QStringLiteral("NoteMie_Testo")));

    // The rebuilt table keeps its rows and its auto-number, and the cascade that names it works.
    QCOMPARE(c.Valore(QStringLiteral("SELECT \"notnull\" FROM pragma_table_info('PrimanotaIVA') WHERE name = 'nOrdine'")).toInt(), 0);
    // Three registrations with two VAT rows each, plus the orphan of registration 999999: 3 * 2 +
    // 1 = 7.
    QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA")).toInt(), 7);
    QCOMPARE(c.Valore(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'PrimanotaIVA'")).toLongLong(), sequenzaPrima);
    // Registration 2 had two VAT rows, counted among the seven above, so finding none afterwards
    // shows that the trigger deleted them.
    c.Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti WHERE idPrimanota = 2"));
    QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA WHERE idPrimanota = 2")).toInt(), 0);
    // The orphan is still there.
    QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA WHERE idPrimanota = 999999")).toInt(), 1);

    // Fixed rows: the pre-printed positions are the user's, the boxes set the template's.
    Connessione m(AmbienteTest::Modello(), Connessione::Modo::SolaLettura);
    const QString layout = QStringLiteral("SELECT X, Y, X2, Y2, InUso FROM StampaPersonalizzata WHERE TipoDocumento = 'F_' AND "
                                          "TestataRighe = 'T' AND NumeroOrdine = ?");
    const QVariantList riga = c.Righe(layout, {rigaStampa.at(0)}).first();
    const QVariantList modelloRiga = m.Righe(layout, {rigaStampa.at(0)}).first();
    // rigaStampa starts with NumeroOrdine, so its X and Y are one place further on than in the
    // layout query: 0 against 1, and 1 against 2.
    QCOMPARE(riga.at(0), rigaStampa.at(1));
    QCOMPARE(riga.at(1), rigaStampa.at(2));
    // Rendi had added 3 to X2 and 4 to Y2; both must be back at the template's values while X and
    // Y keep their shifts of 11 and 7.
    QCOMPARE(riga.at(2), modelloRiga.at(2));
    QCOMPARE(riga.at(3), modelloRiga.at(3));
    const QString conta = QStringLiteral("SELECT COUNT(*) FROM StampaPersonalizzata");
    // Rendi deleted the second "F_" row, so equal counts mean that it was added again and that no
    // other row was doubled.
    QCOMPARE(c.Valore(conta), m.Valore(conta));
    // OFFSET 1 picks that second row, newly inserted and so switched off in the pre-printed set
    // whatever the template says.
    QCOMPARE(c.Valore(QStringLiteral("SELECT InUso FROM StampaPersonalizzata WHERE TipoDocumento = 'F_' AND TestataRighe = 'T' "
                                     "ORDER BY NumeroOrdine LIMIT 1 OFFSET 1"))
                 .toString(),
             QStringLiteral("N"));
    const QString banda = QStringLiteral("SELECT InizioRighe, InizioRighe2 FROM StampaPersonalizzata2 WHERE TipoDocumento = ?");
    // Only InizioRighe had been set to 0 for "F_", so the pair must equal the template's again.
    // For "B_" the 35 is the user's and stays, while the 99 in InizioRighe2 gives way to the
    // template.
    QCOMPARE(c.Righe(banda, {QStringLiteral("F_")}), m.Righe(banda, {QStringLiteral("F_")}));
    const QVariantList bolle = c.Righe(banda, {QStringLiteral("B_")}).first();
    QCOMPARE(bolle.at(0).toInt(), 35);
    QCOMPARE(bolle.at(1), m.Righe(banda, {QStringLiteral("B_")}).first().at(1));
    QCOMPARE(c.Valore(QStringLiteral("SELECT Descrizione FROM CausMovMag WHERE idCausale = 1")).toString(), QStringLiteral("Carico mio"));
    QCOMPARE(c.Valore(QStringLiteral("SELECT Descrizione FROM CausMovMag WHERE idCausale = 8")),
             m.Valore(QStringLiteral("SELECT Descrizione FROM CausMovMag WHERE idCausale = 8")));
}

// The smallest structural difference: one trigger missing. The update must still notice it and put
// it back without altering anything else in the schema.
void TestAllineamento::soloLaRelazioneMancante()
{
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Quasi")) + QStringLiteral("/Brevix.mdb");
    const QString relazione = QStringLiteral("rel_Magazzino_LinkMagazzinoFornitori_CodiceArticolo");
    QList<QVariantList> prima;
    {
        Connessione c(file);
        prima = Catalogo(c);
        c.Esegui(QStringLiteral("DROP TRIGGER ") + relazione);
        c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione) VALUES ('A', 'Articolo')"));
    }
    const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
    QVERIFY2(e.aggiornato, qPrintable(e.motivo));
    QCOMPARE(e.avvisi, QStringList());
    Connessione c(file);
    // Compares the SQL text too, so the trigger must be made again with exactly the statement it
    // had before, and every other object must be unchanged.
    QCOMPARE(Catalogo(c), prima);
    QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM Magazzino")).toInt(), 1);
}

void TestAllineamento::secondaVoltaNessunaScrittura_data()
{
    QTest::addColumn<bool>("vecchia");
    QTest::newRow("modello") << false;
    QTest::newRow("ditta vecchia allineata") << true;
}

// An update that finds nothing to do must not write at all. The bytes show this better than the
// rows would: in rollback-journal mode SQLite raises a counter in the file header at a committed
// change, even if the rows end up equal.
void TestAllineamento::secondaVoltaNessunaScrittura()
{
    QFETCH(bool, vecchia);
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Due")) + QStringLiteral("/Brevix.mdb");
    if (vecchia) {
        Rendi(file);
        // The first update must succeed, or the one measured below would not be a second run.
        QVERIFY(modAggiornamento::AggiornaDatabase(file, Modello()).aggiornato);
    }
    const QByteArray prima = LeggiFile(file);
    const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
    QVERIFY2(e.aggiornato, qPrintable(e.motivo));
    QVERIFY(LeggiFile(file) == prima);
}

// A unique index that the stored rows break must not stop the update. The dropped column is a
// second, unrelated difference, there to show that the rest of the alignment still goes through.
void TestAllineamento::indiceUnicoConRigheDoppie()
{
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Doppie")) + QStringLiteral("/Brevix.mdb");
    {
        Connessione c(file);
        c.Esegui(QStringLiteral("DROP INDEX CliFor_nomeAbituale"));
        c.Esegui(QStringLiteral("ALTER TABLE EserciziContabili DROP COLUMN ChiusoStatoPatrimoniale"));
        for (const char* r : {"Rossi uno", "Rossi due"})
            c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1) VALUES ('ROSSI', ?)"), {QString::fromLatin1(r)});
    }
    const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
    QVERIFY2(e.aggiornato, qPrintable(e.motivo));
    QCOMPARE(e.avvisi.size(), 1);
    QVERIFY(e.avvisi.first().contains(QLatin1String("CliFor")));
    // The notice has to give the user the repeated value and how many rows hold it, here the two
    // 'ROSSI' rows inserted above.
    QVERIFY(e.avvisi.first().contains(QLatin1String("nomeAbituale = ROSSI: 2 righe")));
    Connessione c(file);
    QVERIFY(c.EsisteColonna(QStringLiteral("EserciziContabili"), QStringLiteral("ChiusoStatoPatrimoniale")));
    // The index stays absent and both rows stay stored: the update leaves the choice between
    // duplicates to the user.
    QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'CliFor_nomeAbituale'")).toInt(), 0);
    QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM CliFor")).toInt(), 2);
}

// Drops one weight and one price column. Both must come back as REAL, but the single expected
// notice is the weight's, since ConvertiCampiValuta passes over a missing price in silence.
void TestAllineamento::pesoMancante()
{
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Peso")) + QStringLiteral("/Brevix.mdb");
    {
        Connessione c(file);
        c.Esegui(QStringLiteral("ALTER TABLE TestataBolle DROP COLUMN Peso"));
        c.Esegui(QStringLiteral("ALTER TABLE RigheFatture DROP COLUMN Prezzo"));
    }
    const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
    QVERIFY2(e.aggiornato, qPrintable(e.motivo));
    QCOMPARE(e.avvisi, QStringList{QStringLiteral("Impossibile trovare il campo da modificare: Peso")});
    Connessione c(file);
    QCOMPARE(c.Valore(QStringLiteral("SELECT type FROM pragma_table_info('TestataBolle') WHERE name = 'Peso'")).toString(), QStringLiteral("REAL"));
    QCOMPARE(c.Valore(QStringLiteral("SELECT type FROM pragma_table_info('RigheFatture') WHERE name = 'Prezzo'")).toString(), QStringLiteral("REAL"));
}

// Each failure leaves that database byte for byte as it was.
void TestAllineamento::lasciatoComEra_data()
{
    // caso selects the preparation in lasciatoComEra and motivo is a piece of text the refusal
    // must contain, so a case cannot pass by failing for some other reason.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("riga orfana nuova") << QStringLiteral("orfano") << QStringLiteral("rel_PrimanotaDocumenti_PrimanotaIVA_idPrimanota");
    QTest::newRow("riga orfana dalle sole righe fisse") << QStringLiteral("orfano allineata")
                                                       << QStringLiteral("rel_PrimanotaDocumenti_PrimanotaIVA_idPrimanota");
    QTest::newRow("in uso") << QStringLiteral("in uso") << db::DescrizioneErrore(db::ErrUsoEsclusivo);
    QTest::newRow("versione piu' recente") << QStringLiteral("versione")
                                          << QStringLiteral("La versione di Brevix contabilità presente sul computer è più recente");
    QTest::newRow("NOT NULL che i dati violano") << QStringLiteral("richiesta") << QStringLiteral("NOT NULL");
    QTest::newRow("file vuoto") << QStringLiteral("vuoto") << QStringLiteral("è danneggiato");
}

// Prepares one obstacle for each case, records the file's bytes last, then expects a refusal with
// the right reason and the same bytes. Preparations must come before that reading, or their own
// writes would look like the update's.
void TestAllineamento::lasciatoComEra()
{
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Ferma")) + QStringLiteral("/Brevix.mdb");
    if (caso == QLatin1String("orfano allineata")) {
        // Aligned but for a stock movement reason: only that row is to be written.
        Connessione c(file);
        c.Esegui(QStringLiteral("DELETE FROM CausMovMag WHERE idCausale = 8"));
        // From here the case shares the trigger set-up of "orfano"; the difference is that Rendi
        // was not run, so the structure is already aligned.
        caso = QStringLiteral("orfano");
    } else {
        Rendi(file);
    }
    {
        Connessione c(file);
        // Reason 8 is missing in both orphan cases, so adding it fires this trigger. Orphans then
        // go from 1 to 2 in the aged firm and from 0 to 1 in the aligned one, and the increase is
        // what must stop the update.
        if (caso == QLatin1String("orfano")) {
            // The database's own trigger writes a VAT row of no registration while a reason is added.
            c.Esegui(QStringLiteral("CREATE TRIGGER MioControllo AFTER INSERT ON CausMovMag BEGIN "
                                    "INSERT INTO PrimanotaIVA (idPrimanota, nOrdine) VALUES (424242, 1); END"));
        } else if (caso == QLatin1String("versione")) {
            c.Esegui(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Versione() + 1));
        } else if (caso == QLatin1String("richiesta")) {
            c.Esegui(QStringLiteral("PRAGMA legacy_alter_table = ON"));
            // Removes the NOT NULL marks from CliFor so that the row below, which gives only
            // nomeAbituale, can be stored. Rebuilding the table with the template's marks then
            // fails on that row.
            TabellaDiversa(c, QStringLiteral("CliFor"), [](Schema::Tabella& t) {
                for (Schema::Colonna& col : t.colonne) col.richiesta = false;
            });
            c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale) VALUES ('SENZA NOME')"));
        }
    }
    // SQLite opens a file of zero length as an empty database without complaint. This case expects
    // it to be reported as damaged and left empty, not filled with the template's tables.
    if (caso == QLatin1String("vuoto"))
        QFile::resize(file, 0);
    // Declared outside the if so that the second connection stays open through the update and the
    // checks after it.
    std::unique_ptr<Connessione> altroUtente;
    if (caso == QLatin1String("in uso"))
        altroUtente = std::make_unique<Connessione>(file);
    const QByteArray prima = LeggiFile(file);
    const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
    QVERIFY(!e.aggiornato);
    QVERIFY2(e.motivo.contains(motivo), qPrintable(e.motivo));
    QVERIFY(LeggiFile(file) == prima);
    // A journal left beside the file could be played back by SQLite at the next opening and change
    // it, so equal bytes alone would not be enough.
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
}

// A change of the structure that forgets to raise the version would leave older firms without
// the opening's additions.
void TestAllineamento::versioneRichiesta()
{
    // The highest version marked on a table or column must equal the schema's own. With a table at
    // 2 and one of its columns at 3, Schema::Versione() must be 3; a higher number with no element
    // marked for it fails as well.
    int massima = 1;
    for (const Schema::Tabella& t : Schema::Tabelle()) {
        massima = std::max(massima, t.versione);
        for (const Schema::Colonna& c : t.colonne) massima = std::max(massima, c.versione);
    }
    QCOMPARE(Schema::Versione(), massima);
}

// Runs the slots under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestAllineamento)
#include "tst_Allineamento.moc"
