/*
 * Checks that the database files match the structure described in Schema, and that the keys and
 * relations behave as the program expects. Structure is read back from SQLite's own catalogue and
 * compared with the description, for the firm's file and for the two side files. Behaviour is
 * checked by running statements on a new firm and comparing the error number and the rows left
 * behind. Tests that only read share one copy of the template, made before the first test runs;
 * tests that write to a firm's file create their own firm, so no row of data sees another's
 * changes.
 */
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "Fixture.h"
#include "core/Schema.h"
#include "platform/Database.h"

using namespace db;

namespace {

// Gives the start of the SQLite type expected for a described type. Counters, amounts and yes/no
// values are all whole numbers in the file, and types not listed, Codice among them, are text. The
// caller compares with startsWith because a declaration may go on after the type name.
QString TipoDichiarato(Schema::Tipo t)
{
    switch (t) {
    case Schema::Tipo::Contatore:
    case Schema::Tipo::Intero:
    case Schema::Tipo::Importo:
    case Schema::Tipo::SiNo: return QStringLiteral("INTEGER");
    case Schema::Tipo::Reale: return QStringLiteral("REAL");
    case Schema::Tipo::Binario: return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT");
    }
}

// The file's table against its description: columns in order with type, NOT NULL, key
// position and case-blind collation, then the named indexes.
void ConfrontaTabella(Connessione& c, const Schema::Tabella& t)
{
    const auto info = c.Righe(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"), {t.nome});
    // The sizes must agree before the loop, which uses one index for both lists. A failed check
    // here leaves only this function, so a caller that goes on must ask QTest whether the test has
    // failed.
    QCOMPARE(info.size(), t.colonne.size());
    const QString crea = c.Valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {t.nome}).toString();
    const QStringList chiave = Schema::ChiaveTabella(t);
    for (int i = 0; i < info.size(); ++i) {
        const Schema::Colonna& col = t.colonne.at(i);
        QCOMPARE(info.at(i).at(0).toString(), col.nome);
        QVERIFY2(info.at(i).at(1).toString().startsWith(TipoDichiarato(col.tipo)), qPrintable(t.nome + QLatin1Char('.') + col.nome));
        // A column is NOT NULL for one of three reasons: it is required, it is a yes/no value, or
        // it belongs to a key listed in chiavePrimaria. When that list is empty, a column that
        // ChiaveTabella() returns is not expected to be NOT NULL on that account.
        const bool nonNullo = col.richiesta || col.tipo == Schema::Tipo::SiNo || (!t.chiavePrimaria.isEmpty() && chiave.contains(col.nome));
        QCOMPARE(info.at(i).at(2).toInt() != 0, nonNullo);
        // SQLite numbers key columns from 1 and gives 0 to the others. indexOf gives -1 outside
        // the key, so adding 1 yields 0 there, and the second key column yields 2.
        QCOMPARE(info.at(i).at(3).toInt(), int(chiave.indexOf(col.nome) + 1));
        // This is a plain text search, so it depends on the CREATE statement writing the quoted
        // name, the type and the collation with exactly this spacing.
        const bool nocase = crea.contains(QLatin1Char('"') + col.nome + QStringLiteral("\" TEXT COLLATE NOCASE"));
        // Compared both ways: a code without the collation fails, and so does another kind of
        // column that has it.
        QCOMPARE(nocase, col.tipo == Schema::Tipo::Codice);
    }
    for (const Schema::Indice& i : t.indici) {
        const QString nome = Schema::NomeIndiceSql(t.nome, i.nome);
        // An invalid value is taken to mean that the file has no index of that name on this table.
        const QVariant unico = c.Valore(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"), {t.nome, nome});
        QVERIFY2(unico.isValid(), qPrintable(nome));
        QCOMPARE(unico.toInt() != 0, i.unico);
        // seqno is the position inside the index, and that order has to match the description. For
        // an expression SQLite gives cid -2 and no column name.
        const auto colonne = c.Righe(QStringLiteral("SELECT cid, name FROM pragma_index_info(?) ORDER BY seqno"), {nome});
        QCOMPARE(colonne.size(), i.colonne.size());
        for (int k = 0; k < colonne.size(); ++k) {
            // A missing-as-empty text key is an expression over the column.
            if (colonne.at(k).at(0).toInt() == -2)
                QVERIFY(i.nullComeVuoto);
            else
                QCOMPARE(colonne.at(k).at(1).toString(), i.colonne.at(k));
        }
    }
}

// Makes a side database file from its statements.
bool CreaFile(const QString& file, const QStringList& istruzioni)
{
    bool ok = true;
    {
        // The inner block destroys the database handle and the query before removeDatabase() is
        // called; Qt warns that the connection is still in use if either is alive at that point.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_schema_file"));
        d.setDatabaseName(file);
        ok = d.open();
        QSqlQuery q(d);
        // After the first failure ok is false, so the remaining statements are passed over and the
        // logged error is the one that started the trouble.
        for (const QString& sql : istruzioni)
            if (ok && !q.exec(sql)) {
                qWarning() << q.lastError().text() << sql;
                ok = false;
            }
        // Ends the last statement so that it does not hold the file when the connection closes.
        q.finish();
        d.close();
    }
    // Frees the fixed connection name, so the next call can register it again.
    QSqlDatabase::removeDatabase(QStringLiteral("tst_schema_file"));
    return ok;
}

// Turns the outcome of a statement into a number that a data row can state: 0 when it succeeds,
// otherwise the number carried by ErroreDb. The tests below expect 3200 when a relation blocks a
// change and 3022 when a unique key is repeated. Other exception types are not caught here.
int NumeroErrore(Connessione& c, const QString& sql)
{
    try {
        c.Esegui(sql);
        return 0;
    } catch (const ErroreDb& e) {
        return e.numero();
    }
}

}  // namespace

// Qt Test calls initTestCase() first and then the private slots in order of declaration, running a
// slot once for each row of the _data slot that bears its name.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void modello();
    void colonneDescritte_data();
    void colonneDescritte();
    void databaseSecondari_data();
    void databaseSecondari();
    void righeFisse();
    void ordiniModuli_data();
    void ordiniModuli();
    void relazioni_data();
    void relazioni();
    void chiaviUniche_data();
    void chiaviUniche();
    void indiciPerNome();

private:
    // A copy of the template for the tests that only read it.
    QTemporaryDir m_dir;
    // Only builds the path; the file is there once initTestCase() has copied it, and it goes away
    // with m_dir.
    QString Copia() const { return m_dir.filePath(QStringLiteral("Brevix.mdb")); }
};

// Prepares the shared copy of the template. If a check fails here, Qt Test does not run the test
// functions, so they can count on the file being present.
void TestSchema::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::copy(AmbienteTest::Modello(), Copia()), qPrintable(AmbienteTest::Modello()));
    // QFile::copy carries over the permissions of the source, so a read-only template would give a
    // read-only copy. This makes the copy writable by its owner.
    QFile::setPermissions(Copia(), QFile::ReadOwner | QFile::WriteOwner);
}

// Looks at a newly created firm as a whole: version, integrity, set of tables and relations. The
// columns of each table are left to colonneDescritte().
void TestSchema::modello()
{
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    // The structure check of the program.
    c.Valore(QStringLiteral("SELECT ECF_Fax FROM DatiAzienda"));
    // The version stored in the file must be the one the description declares, so the two have to
    // change together.
    QCOMPARE(c.Valore(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Versione());
    QCOMPARE(c.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QStringList nelFile;
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                        "AND name NOT LIKE 'sqlite_%' ORDER BY name")))
        nelFile << r.first().toString();
    QStringList descritte;
    for (const Schema::Tabella& t : Schema::Tabelle()) descritte << t.nome;
    // Sorted to match the ORDER BY of the query. Both orders are case-sensitive, and they agree
    // for plain ASCII names.
    descritte.sort();
    QCOMPARE(nelFile, descritte);
    // The comparison above would still hold if a table vanished from the file and the description
    // together. The fixed counts catch that, and they must be updated when a table is added or
    // removed.
    QCOMPARE(descritte.size(), 46);
    QCOMPARE(Schema::TabelleUtenti().size(), 3);
    QCOMPARE(Schema::TabelleMovim().size(), 2);
    // Every relation names columns that exist.
    for (const Schema::Relazione& r : Schema::Relazioni()) {
        // Both ends are checked, because a misspelt name in a relation is not noticed by comparing
        // tables with the file.
        QVERIFY2(Schema::TrovaColonna(r.tabella, r.colonna), qPrintable(r.tabella + QLatin1Char('.') + r.colonna));
        QVERIFY2(Schema::TrovaColonna(r.tabellaRiferita, r.colonnaRiferita), qPrintable(r.tabellaRiferita));
    }
}

// One row for each table, so a failure is reported under the table's name and does not keep the
// others from being checked.
void TestSchema::colonneDescritte_data()
{
    QTest::addColumn<QString>("tabella");
    for (const Schema::Tabella& t : Schema::Tabelle())
        QTest::newRow(qPrintable(t.nome)) << t.nome;
}

void TestSchema::colonneDescritte()
{
    QFETCH(QString, tabella);
    Connessione c(Copia(), Connessione::Modo::SolaLettura);
    // The names come from Schema::Tabelle(), so the lookup is expected to find its table and the
    // result is dereferenced directly.
    ConfrontaTabella(c, *Schema::TrovaTabella(tabella));
}

void TestSchema::databaseSecondari_data()
{
    QTest::addColumn<bool>("utenti");
    QTest::newRow("Utenti.mdb") << true;
    QTest::newRow("Movim.mdb") << false;
}

// Builds each side file from its creation statements alone, without a template, then checks both
// its structure and one query on its contents.
void TestSchema::databaseSecondari()
{
    QFETCH(bool, utenti);
    QTemporaryDir dir;
    const QString file = dir.filePath(utenti ? QStringLiteral("Utenti.mdb") : QStringLiteral("Movim.mdb"));
    // CreaFile() has closed its own connection by the time it returns, so the Connessione below is
    // opened on a finished file.
    QVERIFY(CreaFile(file, utenti ? Schema::IstruzioniCreazioneUtenti() : Schema::IstruzioniCreazioneMovim()));
    Connessione c(file);
    const QList<Schema::Tabella>& tabelle = utenti ? Schema::TabelleUtenti() : Schema::TabelleMovim();
    for (const Schema::Tabella& t : tabelle) {
        ConfrontaTabella(c, t);
        // A failed check inside ConfrontaTabella() returns only from that function. Without this
        // line the loop would go on to the next table after a failure.
        if (QTest::currentTestFailed()) return;
    }
    // There is no name filter here, unlike in modello(). An AUTOINCREMENT column would make SQLite
    // add its sqlite_sequence table, and the count would no longer match.
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt(), int(tabelle.size()));
    if (utenti) {
        // The firm list's query compares names as the Windows user types them.
        c.Esegui(QStringLiteral("INSERT INTO Utenti (Utente, AccessoTotale) VALUES ('Mario', 1)"));
        // Stored as Mario and sought as MARIO: the row is found only if the column compares
        // without regard to case.
        QCOMPARE(c.Valore(QStringLiteral("SELECT AccessoTotale FROM Utenti WHERE Utente = ?"), {QStringLiteral("MARIO")}).toInt(), 1);
    } else {
        c.Esegui(QStringLiteral("INSERT INTO RigheListe (idLista, NumeroRiga, Barcode, quantita) VALUES (1, 2, 'b', 1.5), (1, 1, 'a', 2)"));
        const auto righe = c.Righe(QStringLiteral("SELECT Barcode FROM RigheListe WHERE idLista = ? ORDER BY NumeroRiga"), {1});
        QCOMPARE(righe.size(), 2);
        QCOMPARE(righe.first().first().toString(), QStringLiteral("a"));
    }
}

// Checks the rows that the template already holds and that a new firm starts with: settings,
// movement reasons and print layouts.
void TestSchema::righeFisse()
{
    Connessione c(Copia(), Connessione::Modo::SolaLettura);
    const auto kz = c.Righe(QStringLiteral("SELECT MonetaDefault, RIBA_Flag FROM KZER00"));
    // The settings must be a single row; the checks below read the first row and would say nothing
    // about a second one.
    QCOMPARE(kz.size(), 1);
    QVERIFY(QStringList({QStringLiteral("L"), QStringLiteral("E")}).contains(kz.first().at(0).toString()));
    QVERIFY(kz.first().at(1).toString() != QLatin1String("S"));  // a new firm starts without program users
    const auto ditta = c.Righe(QStringLiteral("SELECT NRegistriIVA, CDC, ReverseCharge FROM DatiAzienda"));
    QCOMPARE(ditta.size(), 1);
    // At least one VAT register and at most five, both ends included.
    QVERIFY(ditta.first().at(0).toInt() >= 1 && ditta.first().at(0).toInt() <= 5);

    // The movement reasons the program passes: 1 loads, 2 to 8 unload.
    for (int id = 1; id <= 8; ++id)
        QCOMPARE(c.Valore(QStringLiteral("SELECT CaricoScarico FROM CausMovMag WHERE idCausale = ?"), {id}).toString(),
                 id == 1 ? QStringLiteral("C") : QStringLiteral("S"));

    // Every kind has its rows band and its layout, and the layout passes the editor's check:
    // a numeric datum in use needs a width.
    const QStringList tipi = {QStringLiteral("F_"), QStringLiteral("FA"), QStringLiteral("B_"), QStringLiteral("P_"),
                              QStringLiteral("D1"), QStringLiteral("OC"), QStringLiteral("OF")};
    // Each kind is checked separately, so the counts below refer to one document type at a time.
    for (const QString& tipo : tipi) {
        const auto banda = c.Righe(QStringLiteral("SELECT InizioRighe, FineRighe, InizioRighe2, FineRighe2 "
                                                  "FROM StampaPersonalizzata2 WHERE TipoDocumento = ?"), {tipo});
        QCOMPARE(banda.size(), 1);
        // Both bands must start strictly before they end; equal values would leave no room for
        // rows and fail.
        QVERIFY(banda.first().at(0).toInt() < banda.first().at(1).toInt());
        QVERIFY(banda.first().at(2).toInt() < banda.first().at(3).toInt());
        // Counts the rows that break the rule, so the expected result is 0. The two pairs are
        // tested on their own: a datum with InUso 'S' and Lung 10 is still counted if InUso2 is
        // 'S' and Lung2 is 0.
        QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM StampaPersonalizzata WHERE TipoDocumento = ? AND Numerico = 'S' "
                                         "AND ((InUso = 'S' AND Lung = 0) OR (InUso2 = 'S' AND Lung2 = 0))"), {tipo}).toInt(), 0);
        // The null test is written out because in SQL a null description is not equal to an empty
        // one and would slip past the second condition.
        QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM StampaPersonalizzata WHERE TipoDocumento = ? "
                                         "AND (Descrizione IS NULL OR Descrizione = '' OR InizioFine NOT IN ('I', 'F'))"), {tipo}).toInt(), 0);
        // The number of columns in the rows band is fixed by type: ten for FA and B_, nine for the
        // other five.
        const int colonne = (tipo == QLatin1String("FA") || tipo == QLatin1String("B_")) ? 10 : 9;
        QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM StampaPersonalizzata WHERE TipoDocumento = ? AND TestataRighe = 'R'"),
                          {tipo}).toInt(), colonne);
    }
    // Each of the seven kinds was found exactly once above, so a total of seven leaves no band for
    // an unknown kind.
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM StampaPersonalizzata2")).toInt(), int(tipi.size()));
}

void TestSchema::ordiniModuli_data()
{
    // The ordinals each renderer reads, in order.
    auto passi = [](int da, int a, int passo) {
        // Each number gets a space in front and the upper limit is included: from 4500 to 4700 by
        // 100 gives " 4500 4600 4700". The leading space lets the result be appended straight to a
        // literal.
        QString s;
        for (int i = da; i <= a; i += passo) s += QLatin1Char(' ') + QString::number(i);
        return s;
    };
    // The two ranges join without a gap, 16 numbers up to 3600 and 8 from 3700, so the block
    // covers 2100 to 4400 in hundreds. Both invoice layouts share it.
    const QString iva = passi(2100, 3600, 100) + passi(3700, 4400, 100);
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("ordini");
    QTest::newRow("fatture") << "F_"
                             << "0 100 200 250 300 350 400 500 700 800 900 1000 1100 1150 1168 1185 1200 1230 1270 1300 1400 "
                                "1500 1600 1650 1700 1800 1900 2000 2050" + iva + " 4500 4600 4700";
    QTest::newRow("fatture accompagnatorie")
        << "FA"
        << "0 100 200 250 300 400 450 500 525 550 680 690 700 800 900 1000 1100 1150 1200 1230 1270 1300 1400 1500 1600 1700 2000"
               + iva + passi(4500, 6000, 100);
    // Unlike the other lists, this one starts at 100 and has no ordinal 0.
    QTest::newRow("documenti di trasporto") << "B_"
                                            << "100 200 300 350 400 450 500 600 700 750 800 900 1000 1100 1200 1300 1400 1500 1600 "
                                               "1700 1750 1800 1900 2000 2100 2200 2300 2400 2430 2460 2500";
    // The same as the two lists that follow, with the addition of 1115.
    QTest::newRow("preventivi") << "P_"
                                << "0 100 200 250 300 400 450 700 800 900 1000 1100 1105 1110 1115 1120 1130 1140 1150 1200 1600 2000";
    QTest::newRow("documenti generici") << "D1"
                                        << "0 100 200 250 300 400 450 700 800 900 1000 1100 1105 1110 1120 1130 1140 1150 1200 1600 2000";
    QTest::newRow("ordini cliente") << "OC"
                                    << "0 100 200 250 300 400 450 700 800 900 1000 1100 1105 1110 1120 1130 1140 1150 1200 1600 2000";
    // The list of the customer orders without 400 and 450.
    QTest::newRow("ordini fornitore") << "OF"
                                      << "0 100 200 250 300 700 800 900 1000 1100 1105 1110 1120 1130 1140 1150 1200 1600 2000";
}

void TestSchema::ordiniModuli()
{
    QFETCH(QString, tipo);
    QFETCH(QString, ordini);
    Connessione c(Copia(), Connessione::Modo::SolaLettura);
    QStringList letti;
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT NumeroOrdine FROM StampaPersonalizzata WHERE TipoDocumento = ? "
                                                        "AND TestataRighe = 'T' ORDER BY NumeroOrdine"), {tipo}))
        letti << r.first().toString();
    // simplified() evens out the spacing of the expected text. The lists are compared whole, so a
    // missing, additional or repeated ordinal fails. Only rows marked T are read here; those
    // marked R are counted in righeFisse().
    QCOMPARE(letti.join(QLatin1Char(' ')), ordini.simplified());
}

// Each row prepares some records, runs one statement, and states the error number and a count to
// be read afterwards. The cases fall into three groups: changes blocked by rows that refer to the
// record, deletions that take dependent rows along, and a rename that is carried over to the
// referring rows.
void TestSchema::relazioni_data()
{
    QTest::addColumn<QStringList>("preparazione");
    QTest::addColumn<QString>("operazione");
    QTest::addColumn<int>("errore");
    QTest::addColumn<QString>("verifica");
    QTest::addColumn<int>("atteso");

    const QString iva = QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione) VALUES (22, 'Ordinaria')");
    // arg() replaces each occurrence of %1, so fattura.arg(2) gives id 2 and number 2. The
    // customer is -1, which stands for no reference, so no CliFor row is needed.
    const QString fattura = QStringLiteral("INSERT INTO TestataFatture (IdDocumento, Anno, Numero, IdClifor) VALUES (%1, 2024, %1, -1)");
    const QString cliente = QStringLiteral("INSERT INTO CliFor (idCliFor, nomeAbituale, RagioneSociale1) VALUES (%1, 'C%1', 'Cliente %1')");

    QTest::newRow("codice IVA di una riga di fattura")
        << QStringList{iva, fattura.arg(1), QStringLiteral("INSERT INTO RigheFatture (idDocumento, NumeroRiga, idTabIVA) VALUES (1, 1, 22)")}
        << "DELETE FROM TabellaIVA WHERE idTabIVA = 22" << 3200 << "SELECT count(*) FROM TabellaIVA" << 1;
    // The counterpart of the case above: 0 and null in the referring column do not hold on to the
    // code, so the deletion goes through.
    QTest::newRow("codice IVA libero, righe senza codice")
        << QStringList{iva, fattura.arg(1),
                       QStringLiteral("INSERT INTO RigheFatture (idDocumento, NumeroRiga, idTabIVA) VALUES (1, 1, 0), (1, 2, NULL)")}
        << "DELETE FROM TabellaIVA WHERE idTabIVA = 22" << 0 << "SELECT count(*) FROM TabellaIVA" << 0;
    // The document has no customer, so the destination alone is what blocks the deletion.
    QTest::newRow("cliente destinazione di un documento di trasporto")
        << QStringList{cliente.arg(7), QStringLiteral("INSERT INTO TestataBolle (Anno, Numero, IdClifor, idDestinazione) VALUES (2024, 1, -1, 7)")}
        << "DELETE FROM CliFor" << 3200 << "SELECT count(*) FROM CliFor" << 1;
    // An agent is a row that points to a CliFor record. Here record 1 is the agent and record 2
    // uses it, so it is the agent's row that cannot be deleted.
    QTest::newRow("agente di un cliente")
        << QStringList{cliente.arg(1), cliente.arg(2), QStringLiteral("INSERT INTO Agenti (idCliFor) VALUES (1)"),
                       QStringLiteral("UPDATE CliFor SET idAgente = 1 WHERE idCliFor = 2")}
        << "DELETE FROM Agenti" << 3200 << "SELECT count(*) FROM Agenti" << 1;
    // 'MAG' in the journal refers to 'mag' in the table, so relations follow the same case-blind
    // comparison as the keys.
    QTest::newRow("centro di costo scritto con altre maiuscole")
        << QStringList{QStringLiteral("INSERT INTO TabellaCDC (CDC) VALUES ('mag')"),
                       QStringLiteral("INSERT INTO GiornaleRighe (idTestata, CDC) VALUES (1, 'MAG')")}
        << "DELETE FROM TabellaCDC" << 3200 << "SELECT count(*) FROM TabellaCDC" << 1;
    // A cost centre in use cannot be renamed, whereas an article can, as the last row shows. The
    // count looks for the old name to prove that nothing was changed.
    QTest::newRow("centro di costo rinominato mentre è usato")
        << QStringList{QStringLiteral("INSERT INTO TabellaCDC (CDC) VALUES ('mag')"),
                       QStringLiteral("INSERT INTO GiornaleRighe (idTestata, CDC) VALUES (1, 'mag')")}
        << "UPDATE TabellaCDC SET CDC = 'ven'" << 3200 << "SELECT count(*) FROM TabellaCDC WHERE CDC = 'mag'" << 1;
    QTest::newRow("conto di un modello")
        << QStringList{QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione) VALUES ('001.001.001', 'Cassa')"),
                       QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto) VALUES (1, 1, '001.001.001')")}
        << "DELETE FROM PianoConti" << 3200 << "SELECT count(*) FROM PianoConti" << 1;
    QTest::newRow("esercizio IVA con utilizzi F24")
        << QStringList{QStringLiteral("INSERT INTO EserciziIVA (Anno) VALUES (2024)"),
                       QStringLiteral("INSERT INTO UtilizziIVA (Anno, Data, Importo) VALUES (2024, '2024-03-16', 1000000)")}
        << "DELETE FROM EserciziIVA" << 3200 << "SELECT count(*) FROM EserciziIVA" << 1;
    // The bill of materials names the component as 'f', which is enough to hold article 'F'; both
    // articles remain, hence 2.
    QTest::newRow("componente di una distinta")
        << QStringList{QStringLiteral("INSERT INTO Magazzino (Codice) VALUES ('P'), ('F')"),
                       QStringLiteral("INSERT INTO DistinteMagazzino (CodPadre, CodFiglio) VALUES ('P', 'f')")}
        << "DELETE FROM Magazzino WHERE Codice = 'F'" << 3200 << "SELECT count(*) FROM Magazzino" << 2;
    // Three invoice lines exist and two belong to invoice 1. They go with it, and the line of
    // invoice 2 stays.
    QTest::newRow("righe della fattura eliminata")
        << QStringList{fattura.arg(1), fattura.arg(2),
                       QStringLiteral("INSERT INTO RigheFatture (idDocumento, NumeroRiga) VALUES (1, 1), (1, 2), (2, 1)")}
        << "DELETE FROM TestataFatture WHERE IdDocumento = 1" << 0 << "SELECT count(*) FROM RigheFatture" << 1;
    // The deletion runs through two levels: GiornaleRighe depends on GiornaleTestata, which
    // depends on the registration. The query packs four counts into one number, a digit position
    // for each table: 3234 before the deletion and 1111 after it, when only the records of
    // registration 2 are left.
    QTest::newRow("registrazione IVA con righe, scadenze e articoli")
        << QStringList{QStringLiteral("INSERT INTO PrimanotaDocumenti (idPrimanota) VALUES (1), (2)"),
                       QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine) VALUES (1, 1), (1, 2), (2, 1)"),
                       QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota) VALUES (1), (2)"),
                       QStringLiteral("INSERT INTO GiornaleTestata (idTestata, idPrimanota, Tipo) VALUES (1, 1, 'D'), (2, 1, 'M'), (3, 2, 'D')"),
                       QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga) VALUES (1, 1), (1, 2), (2, 1), (3, 1)")}
        << "DELETE FROM PrimanotaDocumenti WHERE idPrimanota = 1" << 0
        << "SELECT (SELECT count(*) FROM PrimanotaIVA) * 1000 + (SELECT count(*) FROM PrimanotaMovimenti) * 100 "
           "+ (SELECT count(*) FROM GiornaleTestata) * 10 + (SELECT count(*) FROM GiornaleRighe)"
        << 1111;
    QTest::newRow("righe del modello eliminato")
        << QStringList{QStringLiteral("INSERT INTO ModelliTestata (idModello, Descrizione) VALUES (1, 'Vendite')"),
                       QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga) VALUES (1, 1), (1, 2)")}
        << "DELETE FROM ModelliTestata" << 0 << "SELECT count(*) FROM ModelliRighe" << 0;
    // A model's own lines go with it, as in the row above, but a registration made from the model
    // blocks the deletion.
    QTest::newRow("modello usato da una registrazione")
        << QStringList{QStringLiteral("INSERT INTO ModelliTestata (idModello, Descrizione) VALUES (1, 'Vendite')"),
                       QStringLiteral("INSERT INTO PrimanotaDocumenti (idModello) VALUES (1)")}
        << "DELETE FROM ModelliTestata" << 3200 << "SELECT count(*) FROM ModelliTestata" << 1;
    // The link written as 'a1' goes with article 'A1', and the link of 'A2' is the one that
    // remains.
    QTest::newRow("legami fornitore dell'articolo eliminato")
        << QStringList{QStringLiteral("INSERT INTO Magazzino (Codice) VALUES ('A1'), ('A2')"),
                       QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor) VALUES ('a1', 1), ('A2', 1)")}
        << "DELETE FROM Magazzino WHERE Codice = 'A1'" << 0 << "SELECT count(*) FROM LinkMagazzinoFornitori" << 1;
    // The new code is carried into both referring tables, one row in each, hence 2. The parent 'X'
    // has no article, and the insert is still expected to succeed.
    QTest::newRow("articolo rinominato")
        << QStringList{QStringLiteral("INSERT INTO Magazzino (Codice) VALUES ('A1')"),
                       QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor) VALUES ('A1', 1)"),
                       QStringLiteral("INSERT INTO DistinteMagazzino (CodPadre, CodFiglio) VALUES ('X', 'A1')")}
        << "UPDATE Magazzino SET Codice = 'B1'" << 0
        << "SELECT (SELECT count(*) FROM LinkMagazzinoFornitori WHERE CodiceArticolo = 'B1') "
           "+ (SELECT count(*) FROM DistinteMagazzino WHERE CodFiglio = 'B1')"
        << 2;
}

// Builds a new firm for each row, since the counts are exact and leftovers from another case would
// alter them.
void TestSchema::relazioni()
{
    QFETCH(QStringList, preparazione);
    QFETCH(QString, operazione);
    QFETCH(int, errore);
    QFETCH(QString, verifica);
    QFETCH(int, atteso);
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    // Preparation runs outside NumeroErrore(), so an exception from a setup statement is not
    // mistaken for the result under test.
    for (const QString& sql : preparazione) c.Esegui(sql);
    QCOMPARE(NumeroErrore(c, operazione), errore);
    // The error number alone is not enough: after a refusal the data must be unchanged, and after
    // a success the dependent rows must have gone or followed.
    QCOMPARE(c.Valore(verifica).toInt(), atteso);
}

// Each row has two inserts on the same table. The second repeats a unique key, often in another
// case, or comes close to it without repeating it, and the error column tells which of the two is
// meant.
void TestSchema::chiaviUniche_data()
{
    QTest::addColumn<QString>("primo");
    QTest::addColumn<QString>("secondo");
    QTest::addColumn<int>("errore");
    QTest::addColumn<QString>("tabella");

    QTest::newRow("nome abituale") << "INSERT INTO CliFor (nomeAbituale, RagioneSociale1) VALUES ('rossi', 'Rossi')"
                                   << "INSERT INTO CliFor (nomeAbituale, RagioneSociale1) VALUES ('ROSSI', 'Rossi Srl')" << 3022
                                   << "CliFor";
    QTest::newRow("codice articolo") << "INSERT INTO Magazzino (Codice) VALUES ('vite10')"
                                     << "INSERT INTO Magazzino (Codice) VALUES ('VITE10')" << 3022 << "Magazzino";
    // The article codes differ, so only the bar code can cause the refusal.
    QTest::newRow("codice a barre") << "INSERT INTO Magazzino (Codice, Barcode) VALUES ('a', 'x1')"
                                    << "INSERT INTO Magazzino (Codice, Barcode) VALUES ('b', 'X1')" << 3022 << "Magazzino";
    // SQLite does not treat two nulls as equal in a unique index, so many articles may lack a bar
    // code.
    QTest::newRow("articoli senza codice a barre") << "INSERT INTO Magazzino (Codice, Barcode) VALUES ('a', NULL)"
                                                   << "INSERT INTO Magazzino (Codice, Barcode) VALUES ('b', NULL)" << 0
                                                   << "Magazzino";
    // Two articles bought from supplier 5 cannot share that supplier's code, even if the case
    // differs.
    QTest::newRow("codice presso fornitore")
        << "INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, CodPForn) VALUES ('a', 5, 'k9')"
        << "INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, CodPForn) VALUES ('b', 5, 'K9')" << 3022
        << "LinkMagazzinoFornitori";
    QTest::newRow("un legame per articolo e fornitore")
        << "INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor) VALUES ('a', 5)"
        << "INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor) VALUES ('A', 5)" << 3022
        << "LinkMagazzinoFornitori";
    QTest::newRow("legami senza codice presso fornitore")
        << "INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, CodPForn) VALUES ('a', 5, NULL)"
        << "INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, CodPForn) VALUES ('b', 5, NULL)" << 0
        << "LinkMagazzinoFornitori";
    QTest::newRow("centro di costo") << "INSERT INTO TabellaCDC (CDC) VALUES ('mag')"
                                     << "INSERT INTO TabellaCDC (CDC) VALUES ('Mag')" << 3022 << "TabellaCDC";
    QTest::newRow("descrizione del modello") << "INSERT INTO ModelliTestata (Descrizione) VALUES ('Vendite')"
                                             << "INSERT INTO ModelliTestata (Descrizione) VALUES ('VENDITE')" << 3022
                                             << "ModelliTestata";
    QTest::newRow("utente del programma") << "INSERT INTO Utenti (Utente) VALUES ('mario')"
                                          << "INSERT INTO Utenti (Utente) VALUES ('Mario')" << 3022 << "Utenti";
    // The key is the year with the document type. The counter's value differs, 1 and 2, but it is
    // not part of the key and does not let the second row in.
    QTest::newRow("contatore") << "INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'f_', 1)"
                               << "INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'F_', 2)" << 3022
                               << "ProgrDocumenti";
    QTest::newRow("codice IVA") << "INSERT INTO TabellaIVA (idTabIVA, Descrizione) VALUES (22, 'a')"
                                << "INSERT INTO TabellaIVA (idTabIVA, Descrizione) VALUES (22, 'b')" << 3022 << "TabellaIVA";
    // The inserts give no IdDocumento, so the clash comes from year and number.
    QTest::newRow("numero di fattura nell'anno") << "INSERT INTO TestataFatture (Anno, Numero) VALUES (2024, 1)"
                                                 << "INSERT INTO TestataFatture (Anno, Numero) VALUES (2024, 1)" << 3022
                                                 << "TestataFatture";
    QTest::newRow("lettera del documento di trasporto")
        << "INSERT INTO TestataBolle (Anno, Numero, LetteraDopoNumero) VALUES (2024, 5, 'a')"
        << "INSERT INTO TestataBolle (Anno, Numero, LetteraDopoNumero) VALUES (2024, 5, 'A')" << 3022 << "TestataBolle";
    // Null and empty must count as the same letter, or number 5 could be issued twice in 2024. A
    // plain unique index would accept this pair; an index on an expression that turns null into
    // empty does not.
    QTest::newRow("lettera mancante e lettera vuota")
        << "INSERT INTO TestataBolle (Anno, Numero, LetteraDopoNumero) VALUES (2024, 5, NULL)"
        << "INSERT INTO TestataBolle (Anno, Numero, LetteraDopoNumero) VALUES (2024, 5, '')" << 3022 << "TestataBolle";
    // Bills numbered 5/A and 5/B may stand side by side, because the letter is part of the key.
    QTest::newRow("lettere diverse") << "INSERT INTO TestataBolle (Anno, Numero, LetteraDopoNumero) VALUES (2024, 5, 'A')"
                                     << "INSERT INTO TestataBolle (Anno, Numero, LetteraDopoNumero) VALUES (2024, 5, 'B')" << 0
                                     << "TestataBolle";
}

void TestSchema::chiaviUniche()
{
    QFETCH(QString, primo);
    QFETCH(QString, secondo);
    QFETCH(int, errore);
    QFETCH(QString, tabella);
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    // The first insert must succeed, so an error here is left to end the test.
    c.Esegui(primo);
    QCOMPARE(NumeroErrore(c, secondo), errore);
    // One row is left after a refusal and two after a success, which relies on these tables being
    // empty in a new firm. The table name is put in with arg() because SQL cannot bind an
    // identifier.
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tabella)).toInt(), errore ? 1 : 2);
}

void TestSchema::indiciPerNome()
{
    // Lookups seek on named indexes; "PrimaryKey" is the key when no index has that name.
    QCOMPARE(Schema::ColonneIndice(QStringLiteral("ProgrDocumenti"), QStringLiteral("PrimaryKey")),
             QStringList({QStringLiteral("Anno"), QStringLiteral("TipoDocumento")}));
    // Table and index names are both matched without regard to case.
    QCOMPARE(Schema::ColonneIndice(QStringLiteral("cliFor"), QStringLiteral("PRIMARYKEY")), QStringList{QStringLiteral("idCliFor")});
    // Anno is the name of an index here as well as of a column; the answer is the index's three
    // columns, in index order.
    QCOMPARE(Schema::ColonneIndice(QStringLiteral("TestataBolle"), QStringLiteral("Anno")),
             QStringList({QStringLiteral("Anno"), QStringLiteral("Numero"), QStringLiteral("LetteraDopoNumero")}));
    // An unknown name gives an empty list. The fallback to the key applies only to the name
    // PrimaryKey, and only for a table that exists.
    QVERIFY(Schema::ColonneIndice(QStringLiteral("Magazzino"), QStringLiteral("Inesistente")).isEmpty());
    QVERIFY(Schema::ColonneIndice(QStringLiteral("Inesistente"), QStringLiteral("PrimaryKey")).isEmpty());
}

// Supplies a main() with a QCoreApplication, so the tests run without a display. The moc include
// that follows is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_Schema.moc"
