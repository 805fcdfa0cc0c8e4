#include <QAbstractItemModelTester>
#include <QTableView>
#include <QtTest>

#include "Fixture.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/ui/ModelloPaginato.h"

class TestModelloPaginato : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void righeInOrdineDiChiave_data();
    void righeInOrdineDiChiave();
    void rigaAggiuntaModificataEliminata_data();
    void rigaAggiuntaModificataEliminata();
    void chiaviConNull();
    void cursore();

private:
    struct Banco {
        AmbienteTest amb;
        std::unique_ptr<db::Connessione> c;
        explicit Banco(int righe)
        {
            c = std::make_unique<db::Connessione>(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
            c->Esegui(QStringLiteral("CREATE TABLE T (gruppo INTEGER, n INTEGER, nome TEXT, PRIMARY KEY (gruppo, n))"));
            db::Transazione t(*c);
            for (int i = 0; i < righe; ++i)  // keys 0..righe-1 step 2, spread over two groups
                c->Esegui(QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"), {i % 2, i * 2, QStringLiteral("r%1").arg(i)});
            t.Conferma();
        }
        bool decrescente = false;
        QStringList Attese(const QString& filtro = QString())
        {
            QStringList nomi;
            const QString ordine = decrescente ? QStringLiteral(" ORDER BY gruppo DESC, n DESC") : QStringLiteral(" ORDER BY gruppo, n");
            for (const QVariantList& r : c->Righe(QStringLiteral("SELECT nome FROM T ") + filtro + ordine))
                nomi << r.first().toString();
            return nomi;
        }
    };
    static QStringList Mostrate(ModelloPaginato& m)
    {
        m.CaricaTutto();
        QStringList nomi;
        for (int r = 0; r < m.rowCount(); ++r)
            nomi << m.index(r, 0).data().toString();
        return nomi;
    }
    static QList<ModelloPaginato::Colonna> Colonne()
    {
        return {{QStringLiteral("Nome"), QStringLiteral("nome"), {}}, {QStringLiteral("Numero"), QStringLiteral("n"), {}}};
    }
};

void TestModelloPaginato::righeInOrdineDiChiave_data()
{
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("perPagina");
    QTest::addColumn<bool>("filtrato");
    QTest::addColumn<bool>("decrescente");
    QTest::newRow("vuota") << 0 << 10 << false << false;
    QTest::newRow("meno di una pagina") << 7 << 10 << false << false;
    QTest::newRow("molte pagine") << 503 << 25 << false << false;
    QTest::newRow("filtrate") << 503 << 25 << true << false;
    QTest::newRow("molte pagine, decrescenti") << 503 << 25 << false << true;
    QTest::newRow("filtrate, decrescenti") << 503 << 25 << true << true;
}

void TestModelloPaginato::righeInOrdineDiChiave()
{
    QFETCH(int, righe);
    QFETCH(int, perPagina);
    QFETCH(bool, filtrato);
    QFETCH(bool, decrescente);
    Banco b(righe);
    b.decrescente = decrescente;
    ModelloPaginato m(*b.c, QStringLiteral("T"), {QStringLiteral("gruppo"), QStringLiteral("n")}, Colonne(),
                      filtrato ? QStringLiteral("n >= ?") : QString(), filtrato ? QVariantList{400} : QVariantList{}, perPagina,
                      nullptr, decrescente ? ModelloPaginato::Verso::Decrescente : ModelloPaginato::Verso::Crescente);
    m.ImpostaPagine(perPagina, 3);
    const QStringList attese = b.Attese(filtrato ? QStringLiteral("WHERE n >= 400") : QString());
    QCOMPARE(m.rowCount(), qMin<int>(perPagina, attese.size()));  // the first page only
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Mostrate(m), attese);  // read through forwards, page after page by key
    QCOMPARE(m.rowCount(), attese.size());
    QVERIFY(m.PagineInMemoria() <= 3);
    for (int r = m.rowCount() - 1; r >= 0; r -= 37)  // and jumping backwards
        QCOMPARE(m.index(r, 0).data().toString(), attese.at(r));
    QVERIFY(m.PagineInMemoria() <= 3);
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Numero"));
    if (!attese.isEmpty()) {
        const int meta = m.rowCount() / 2;
        QCOMPARE(m.RigaDiChiave(m.Chiave(meta)), meta);
    }
    QCOMPARE(m.RigaDiChiave({7, 7}), -1);
}

void TestModelloPaginato::rigaAggiuntaModificataEliminata_data()
{
    QTest::addColumn<bool>("decrescente");
    QTest::newRow("crescente") << false;
    QTest::newRow("decrescente") << true;
}

void TestModelloPaginato::rigaAggiuntaModificataEliminata()
{
    QFETCH(bool, decrescente);
    Banco b(300);
    b.decrescente = decrescente;
    ModelloPaginato m(*b.c, QStringLiteral("T"), {QStringLiteral("gruppo"), QStringLiteral("n")}, Colonne(), {}, {}, 20, nullptr,
                      decrescente ? ModelloPaginato::Verso::Decrescente : ModelloPaginato::Verso::Crescente);
    m.ImpostaPagine(20, 4);
    m.CaricaTutto();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTableView vista;
    vista.setModel(&m);
    vista.resize(400, 300);
    vista.show();
    // Pages before and after the new row are in memory; the new one lands between them.
    QCOMPARE(m.index(0, 0).data().toString(), b.Attese().at(0));
    QCOMPARE(m.index(100, 0).data().toString(), b.Attese().at(100));
    QCOMPARE(m.index(119, 0).data().toString(), b.Attese().at(119));
    QCOMPARE(m.index(120, 0).data().toString(), b.Attese().at(120));
    b.c->Esegui(QStringLiteral("INSERT INTO T VALUES (0, 201, 'nuova')"));
    const int riga = m.RigaAggiunta({0, 201});
    QCOMPARE(riga, b.Attese().indexOf(QStringLiteral("nuova")));
    QCOMPARE(m.rowCount(), 301);
    QCOMPARE(Mostrate(m), b.Attese());
    // A row outside the table is not added.
    QCOMPARE(m.RigaAggiunta({5, 5}), -1);
    QVERIFY(m.PagineInMemoria() <= 4);
    // Before the first row, and after the last.
    b.c->Esegui(QStringLiteral("INSERT INTO T VALUES (-1, 0, 'prima'), (9, 0, 'ultima')"));
    const int prima = m.RigaAggiunta({-1, 0});
    QCOMPARE(prima, decrescente ? m.rowCount() - 1 : 0);
    const int ultima = m.RigaAggiunta({9, 0});
    QCOMPARE(ultima, decrescente ? 0 : m.rowCount() - 1);
    QCOMPARE(Mostrate(m), b.Attese());
    // Each row told as it goes (the grid shows the first page meanwhile).
    b.c->Esegui(QStringLiteral("DELETE FROM T WHERE gruppo = -1"));
    m.RigaEliminata({-1, 0});
    b.c->Esegui(QStringLiteral("DELETE FROM T WHERE gruppo = 9"));
    m.RigaEliminata({9, 0});

    b.c->Esegui(QStringLiteral("UPDATE T SET nome = 'cambiata' WHERE gruppo = 1 AND n = 2"));
    m.RigaModificata({1, 2});
    QCOMPARE(Mostrate(m), b.Attese());

    b.c->Esegui(QStringLiteral("DELETE FROM T WHERE gruppo = 0 AND n = 200"));
    m.RigaEliminata({0, 200});
    QCOMPARE(m.rowCount(), 300);
    QCOMPARE(Mostrate(m), b.Attese());
    m.RigaEliminata({0, 200});  // told twice: nothing more happens
    QCOMPARE(m.rowCount(), 300);
    // A whole page deleted row by row, its first row first.
    const QList<QVariantList> pagina = b.c->Righe(QStringLiteral("SELECT gruppo, n FROM T ORDER BY ")
                                                  + (decrescente ? QStringLiteral("gruppo DESC, n DESC") : QStringLiteral("gruppo, n"))
                                                  + QStringLiteral(" LIMIT 25 OFFSET 40"));
    for (const QVariantList& k : pagina) {
        b.c->Esegui(QStringLiteral("DELETE FROM T WHERE gruppo = ? AND n = ?"), k);
        m.RigaEliminata(k);
    }
    QCOMPARE(m.rowCount(), 275);
    QCOMPARE(Mostrate(m), b.Attese());
}

void TestModelloPaginato::chiaviConNull()
{
    // Many rows whose first key column is Null: each page starts after a Null key.
    Banco b(0);
    b.c->Esegui(QStringLiteral("CREATE TABLE U (g TEXT COLLATE NOCASE, n INTEGER, nome TEXT)"));
    for (int i = 0; i < 90; ++i)
        b.c->Esegui(QStringLiteral("INSERT INTO U VALUES (?, ?, ?)"),
                    {i < 40 ? QVariant() : QVariant(i < 70 ? QStringLiteral("A") : QStringLiteral("b")), i, QStringLiteral("u%1").arg(i)});
    const auto attese = [&] {
        QStringList nomi;
        for (const QVariantList& r : b.c->Righe(QStringLiteral("SELECT nome FROM U ORDER BY g, n")))
            nomi << r.first().toString();
        return nomi;
    };
    ModelloPaginato m(*b.c, QStringLiteral("U"), {QStringLiteral("g"), QStringLiteral("n")},
                      {{QStringLiteral("Nome"), QStringLiteral("nome"), {}}}, {}, {}, 7);
    m.ImpostaPagine(7, 2);
    QCOMPARE(Mostrate(m), attese());
    for (int r = m.rowCount() - 1; r >= 0; r -= 5)  // pages read again from their first key
        QCOMPARE(m.index(r, 0).data().toString(), attese().at(r));
    QCOMPARE(m.RigaDiChiave({QVariant(), 33}), 33);
    b.c->Esegui(QStringLiteral("INSERT INTO U VALUES (NULL, -1, 'prima')"));
    QCOMPARE(m.RigaAggiunta({QVariant(), -1}), 0);
    b.c->Esegui(QStringLiteral("UPDATE U SET nome = 'cambiata' WHERE g IS NULL AND n = 20"));
    m.RigaModificata({QVariant(), 20});
    // The last rows deleted from the end: the last key read moves back, to a Null one at last.
    const QList<QVariantList> coda = b.c->Righe(QStringLiteral("SELECT g, n FROM U WHERE n >= 39 ORDER BY g DESC, n DESC"));
    for (const QVariantList& k : coda) {
        b.c->Esegui(QStringLiteral("DELETE FROM U WHERE g IS ? AND n = ?"), k);
        m.RigaEliminata(k);
    }
    QCOMPARE(Mostrate(m), attese());
    QCOMPARE(m.rowCount(), 40);
    QVERIFY(m.Chiave(39).at(0).isNull());
    QCOMPARE(m.Chiave(39).at(1).toInt(), 38);
    b.c->Esegui(QStringLiteral("INSERT INTO U VALUES (NULL, 50, 'dopo')"));
    QCOMPARE(m.RigaAggiunta({QVariant(), 50}), 40);
    QCOMPARE(Mostrate(m), attese());
}

void TestModelloPaginato::cursore()
{
    Banco b(1000);
    db::Cursore cur(*b.c, QStringLiteral("SELECT n, nome, NULL FROM T WHERE gruppo = ? ORDER BY n"));
    QCOMPARE(cur.NomiColonne().mid(0, 2), (QStringList{QStringLiteral("n"), QStringLiteral("nome")}));
    for (int gruppo : {0, 1}) {  // prepared once, run twice
        cur.Esegui({gruppo});
        int righe = 0;
        qint64 atteso = gruppo * 2;
        while (cur.Successiva()) {
            QCOMPARE(cur.Intero(0), atteso);
            QCOMPARE(cur.Testo(1), QStringLiteral("r%1").arg(atteso / 2));
            QVERIFY(cur.Nullo(2) && cur.Valore(2).isNull());
            atteso += 4;
            ++righe;
        }
        QCOMPARE(righe, 500);
        QVERIFY(!cur.Successiva());
    }
    // Read to the end, the cursor holds no lock: another connection can commit.
    db::Connessione altra(b.c->File());
    cur.Esegui({0});
    QVERIFY(cur.Successiva());
    cur.Chiudi();
    db::Transazione t(altra);
    altra.Esegui(QStringLiteral("DELETE FROM T"));
    t.Conferma();
    cur.Esegui({0});
    QVERIFY(!cur.Successiva());
    QVERIFY_EXCEPTION_THROWN(cur.Esegui({}), db::ErroreDb);
    QVERIFY_EXCEPTION_THROWN(db::Cursore(*b.c, QStringLiteral("SELECT * FROM Manca")), db::ErroreDb);
}

QTEST_MAIN(TestModelloPaginato)
#include "tst_ModelloPaginato.moc"
