// Rows that refer to a row that is not there, found relation by relation.
#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "platform/Database.h"

class TestOrfaniRelazioni : public QObject {
    Q_OBJECT

private slots:
    void righe_data();
    void righe();
    void colonnaMancante();
};

// Each row stores one record through righe(), which binds valore to the placeholder. The fixed
// keys 41 and 7 come back in the example text, so the expected string can be written out in full.
void TestOrfaniRelazioni::righe_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<QString>("trovato");  // "relation|example", empty for none
    const QString iva = QStringLiteral("INSERT INTO PrimanotaIVA (idRegistrazione, idPrimanota) VALUES (41, ?)");
    const QString link = QStringLiteral("INSERT INTO LinkMagazzinoFornitori (idMagazzinoFornitori, CodiceArticolo) VALUES (7, ?)");
    QTest::newRow("registrazione che non c'e'") << iva << QVariant(77)
                                                << "rel_PrimanotaDocumenti_PrimanotaIVA_idPrimanota|PrimanotaIVA: idRegistrazione = 41, idPrimanota = 77";
    // Key 1 is the registration that righe() inserts beforehand, so this reference is met.
    QTest::newRow("registrazione esistente") << iva << QVariant(1) << "";
    // Zero, minus one and null count as no reference, so these rows expect nothing although no
    // registration has such a key.
    QTest::newRow("zero") << iva << QVariant(0) << "";
    QTest::newRow("meno uno") << iva << QVariant(-1) << "";
    QTest::newRow("nulla") << iva << QVariant(QMetaType::fromType<QString>()) << "";
    QTest::newRow("codice di un altro articolo") << link << QVariant(QStringLiteral("XYZ"))
                                                 << "rel_Magazzino_LinkMagazzinoFornitori_CodiceArticolo|"
                                                    "LinkMagazzinoFornitori: idMagazzinoFornitori = 7, CodiceArticolo = XYZ";
    // Codes match without regard to case: art1 finds the article ART1.
    QTest::newRow("codice con altre maiuscole") << link << QVariant(QStringLiteral("art1")) << "";
    QTest::newRow("codice vuoto") << link << QVariant(QString(QLatin1String(""))) << "";
}

void TestOrfaniRelazioni::righe()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, valore);
    QFETCH(QString, trovato);
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (idPrimanota, DataRegistrazione) VALUES (1, '2024-01-02')"));
    c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione) VALUES ('ART1', 'Vite')"));
    // The two base rows must give no orphans by themselves, or a later find could not be put down
    // to the inserted row.
    QVERIFY(modDatabase::OrfaniRelazioni(c).isEmpty());
    c.Esegui(sql, {valore});
    QStringList trovati;
    for (const modDatabase::Orfani& o : modDatabase::OrfaniRelazioni(c)) {
        QCOMPARE(o.righe, 1);
        trovati << o.relazione + QLatin1Char('|') + o.esempio;
    }
    // An empty list joins to an empty string, which is what the rows without orphans expect; a
    // second orphan would add a semicolon and fail.
    QCOMPARE(trovati.join(QLatin1Char(';')), trovato);
}

// An older file without a relation's column: that relation is not looked at.
void TestOrfaniRelazioni::colonnaMancante()
{
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    // Registration 5 does not exist, so one relation is left to report and the test shows that the
    // search goes on without the missing column.
    c.Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, idTabIVA) VALUES (5, 9)"));
    // SQLite refuses to drop a column that an index still uses, so the index goes first.
    c.Esegui(QStringLiteral("DROP INDEX PrimanotaIVA_rel_idTabIVA"));
    c.Esegui(QStringLiteral("ALTER TABLE PrimanotaIVA DROP COLUMN idTabIVA"));
    QStringList trovate;
    for (const modDatabase::Orfani& o : modDatabase::OrfaniRelazioni(c)) trovate << o.relazione;
    QCOMPARE(trovate, QStringList{QStringLiteral("rel_PrimanotaDocumenti_PrimanotaIVA_idPrimanota")});
}

QTEST_GUILESS_MAIN(TestOrfaniRelazioni)
#include "tst_OrfaniRelazioni.moc"
