/*
 * Checks that a recordset's rows reach the grid through the model, and that moves travel back from
 * the grid to the recordset. Three tests put a model straight over a recordset; the last goes
 * through the data control and a real table view. Every test builds its own database, so no rows
 * carry over from one to the next. Qt's model tester is attached in each test and fails it when
 * the model breaks the item model contract.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "Fixture.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/ui/ControlloDati.h"
#include "platform/ui/ModelloRecordset.h"

class TestModelloRecordset : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function. Qt Test forgets the pattern when a test function ends, so
    // setting it once for the whole class would cover only the first. Any warning then fails the
    // test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void mostraCampi();
    void colonneScelte();
    void righeCambiateDalCodice();
    void grigliaSegueRecordset();

private:
    // The connection is declared after the environment, so it is destroyed first, before the
    // environment that made its folder.
    struct Banco {
        AmbienteTest amb;
        std::unique_ptr<db::Connessione> c;
        Banco()
        {
            c = std::make_unique<db::Connessione>(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
            c->Esegui(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT, importo INTEGER)"));
            // Row 0 has both values, row 1 a null importo and row 2 a null nome, so each nullable
            // column has a null to show.
            c->Esegui(QStringLiteral("INSERT INTO T (nome, importo) VALUES ('uno', 15000), ('due', NULL), (NULL, -2500)"));
        }
    };
};

void TestModelloRecordset::mostraCampi()
{
    Banco b;
    db::Recordset rs = db::Recordset::Apri(*b.c, QStringLiteral("SELECT * FROM T ORDER BY id"));
    ModelloRecordset m(&rs);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("nome"));
    QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("uno"));
    QCOMPARE(m.index(1, 2).data(), QVariant(QString()));  // Null shows blank
    QCOMPARE(m.index(2, 1).data(), QVariant(QString()));
    QCOMPARE(m.index(2, 2).data().toString(), QStringLiteral("-2500"));
    QCOMPARE(m.rowCount(m.index(0, 0)), 0);  // a table: no children
}

void TestModelloRecordset::colonneScelte()
{
    Banco b;
    db::Recordset rs = db::Recordset::Apri(*b.c, QStringLiteral("SELECT * FROM T ORDER BY id"));
    ModelloRecordset m(&rs);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The columns are in a different order from the table's. The first has a formatter, which also
    // receives nulls: 15000 / 10000.0 gives "1.50" and a null gives "-". The last names a field
    // the query does not return.
    m.ImpostaColonne({{QStringLiteral("Importo"), QStringLiteral("IMPORTO"),
                       [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toLongLong() / 10000.0, 'f', 2); },
                       Qt::AlignRight | Qt::AlignVCenter},
                      {QStringLiteral("Nome"), QStringLiteral("nome"), {}},
                      {QStringLiteral("Manca"), QStringLiteral("nessuno"), {}}});
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Importo"));
    QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("1.50"));  // field names ignore case
    QCOMPARE(m.index(1, 0).data().toString(), QStringLiteral("-"));
    QCOMPARE(m.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("uno"));
    // A column without its field gives an invalid value, unlike a null field, which shows as an
    // empty string.
    QVERIFY(!m.index(0, 2).data().isValid());
}

void TestModelloRecordset::righeCambiateDalCodice()
{
    Banco b;
    db::Recordset rs = db::Recordset::ApriTabella(*b.c, QStringLiteral("T"), QStringLiteral("SELECT * FROM T ORDER BY id"));
    ModelloRecordset m(&rs);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Deleting the last row and then the first leaves only "due", which moves up to row 0.
    rs.MoveLast();
    rs.Delete();
    rs.MoveFirst();
    rs.Delete();
    // Until told, the model keeps the old count but never reads past the rows.
    QCOMPARE(m.rowCount(), 3);
    // The cell is read from the recordset at the time of the call, so the new row 0 shows even
    // before the model is told.
    QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("due"));
    QVERIFY(!m.index(2, 1).data().isValid());
    QSignalSpy azzerato(&m, &QAbstractItemModel::modelReset);
    m.Ricarica();
    QCOMPARE(azzerato.size(), 1);
    QCOMPARE(m.rowCount(), 1);
    // The new row gets the highest id, so it comes after "due" in row 1, as the query's order
    // would have it.
    rs.AddNew();
    rs.Imposta(QStringLiteral("nome"), QStringLiteral("tre"));
    rs.Update();
    m.Ricarica();
    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(m.index(1, 1).data().toString(), QStringLiteral("tre"));
}

void TestModelloRecordset::grigliaSegueRecordset()
{
    Banco b;
    ControlloDati dati;
    QTableView griglia;
    // The grid is bound while no recordset is open yet; opening the table afterwards must fill it
    // and select the first row.
    dati.Collega(&griglia);
    QSignalSpy riposizionato(&dati, &ControlloDati::Reposition);
    dati.ApriTabella(*b.c, QStringLiteral("T"), QStringLiteral("SELECT * FROM T ORDER BY id"));
    QAbstractItemModelTester tester(griglia.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(griglia.model()->rowCount(), 3);
    QCOMPARE(griglia.currentIndex().row(), 0);
    QVERIFY(riposizionato.size() >= 1);

    // Code moves the recordset: the grid follows once told.
    dati.Recordset().MoveLast();
    dati.Aggiorna();
    QCOMPARE(griglia.currentIndex().row(), 2);
    // The whole row is selected, and the earlier selection is gone.
    QCOMPARE(griglia.selectionModel()->selectedRows().size(), 1);

    // The user moves in the grid: the recordset follows.
    riposizionato.clear();
    // This goes through the grid's own selection, not Aggiorna, so the recordset moves from 2 to 1
    // and exactly one Reposition is sent.
    griglia.setCurrentIndex(griglia.model()->index(1, 1));
    QCOMPARE(dati.Recordset().AbsolutePosition(), 1);
    QCOMPARE(dati.Recordset().Campo(QStringLiteral("nome")).toString(), QStringLiteral("due"));
    QCOMPARE(riposizionato.size(), 1);

    // Another query in the same control.
    dati.Apri(*b.c, QStringLiteral("SELECT nome FROM T WHERE nome IS NOT NULL ORDER BY nome"));
    // The null name is filtered out, leaving "due" and "uno" in a single column. The grid was not
    // bound again: it keeps the same model over the new rows.
    QCOMPARE(griglia.model()->rowCount(), 2);
    QCOMPARE(griglia.model()->columnCount(), 1);
    QCOMPARE(griglia.currentIndex().row(), 0);
}

QTEST_MAIN(TestModelloRecordset)
#include "tst_ModelloRecordset.moc"
