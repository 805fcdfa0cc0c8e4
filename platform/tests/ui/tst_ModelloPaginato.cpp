#include <QAbstractItemModelTester>
#include <QTableView>
#include <QtTest>

#include "Fixture.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/ui/ModelloPaginato.h"

#include <sqlite3.h>

class TestModelloPaginato : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void righeInOrdineDiChiave_data();
    void righeInOrdineDiChiave();
    void rigaAggiuntaModificataEliminata_data();
    void rigaAggiuntaModificataEliminata();
    void chiaviConNull();
    void chiaviDiTesto_data();
    void chiaviDiTesto();
    void pagineComeUnaLettura_data();
    void pagineComeUnaLettura();
    void ogniPaginaCostaComeLaPrima_data();
    void ogniPaginaCostaComeLaPrima();
    void cursore();
    void seguiLaRiga_data();
    void seguiLaRiga();

private:
    struct Banco {
        AmbienteTest amb;
        QString file;
        std::unique_ptr<db::Connessione> c;
        explicit Banco(int righe)
        {
            file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
            c = std::make_unique<db::Connessione>(file);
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

namespace {
// Groups of the first key column, Null and values differing in case among them; each group's
// first row has no second key; `u` is a key of its own, Null in one row.
void RigheConNull(db::Connessione& c)
{
    c.Esegui(QStringLiteral("CREATE TABLE K (a TEXT COLLATE NOCASE, b INTEGER, u INTEGER, nome TEXT)"));
    c.Esegui(QStringLiteral("CREATE INDEX K_ab ON K (a, b)"));
    c.Esegui(QStringLiteral("CREATE INDEX K_u ON K (u)"));
    const QList<QPair<QVariant, int>> gruppi = {{QVariant(), 40}, {QStringLiteral("A"), 5}, {QStringLiteral("b"), 60},
                                                {QStringLiteral("C"), 1}, {QStringLiteral("d"), 13}};
    db::Transazione t(c);
    int u = 0;
    for (const auto& [a, quante] : gruppi)
        for (int i = 0; i < quante; ++i, ++u) {
            const QVariant lettera = a.isNull() || i % 2 ? a : QVariant(a.toString().toUpper());
            c.Esegui(QStringLiteral("INSERT INTO K VALUES (?, ?, ?, ?)"),
                     {lettera, i ? QVariant((i * 7) % 101) : QVariant(), u == 17 ? QVariant() : QVariant(1000 - u),
                      QStringLiteral("k%1").arg(u)});
        }
    t.Conferma();
}

QString Ordine(const QStringList& chiave, bool decrescente)
{
    QStringList colonne;
    for (const QString& k : chiave)
        colonne << k + (decrescente ? QStringLiteral(" DESC") : QString());
    return QStringLiteral(" ORDER BY ") + colonne.join(QStringLiteral(", "));
}

// The engine's steps while it is on: how much of the index a reading walked.
struct ContaPassi {
    explicit ContaPassi(db::Connessione& c) : motore(c.Motore()) { sqlite3_progress_handler(motore, 1, &Passo, this); }
    ~ContaPassi() { sqlite3_progress_handler(motore, 0, nullptr, nullptr); }
    static int Passo(void* p)
    {
        ++static_cast<ContaPassi*>(p)->passi;
        return 0;
    }
    qint64 Prendi() { return std::exchange(passi, 0); }
    sqlite3* motore;
    qint64 passi = 0;
};
}  // namespace

void TestModelloPaginato::pagineComeUnaLettura_data()
{
    QTest::addColumn<QStringList>("chiave");
    QTest::addColumn<bool>("decrescente");
    QTest::addColumn<int>("perPagina");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QVariantList>("valori");
    const QStringList ab = {QStringLiteral("a"), QStringLiteral("b")};
    const QStringList u = {QStringLiteral("u")};
    const QStringList abu = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("u")};
    const QString filtro = QStringLiteral("b IS NULL OR b < ?");
    for (const bool giu : {false, true}) {
        const char* verso = giu ? "decrescente" : "crescente";
        QTest::addRow("%s, due colonne", verso) << ab << giu << 7 << QString() << QVariantList{};
        QTest::addRow("%s, pagine di una riga", verso) << ab << giu << 1 << QString() << QVariantList{};
        QTest::addRow("%s, una colonna", verso) << u << giu << 10 << QString() << QVariantList{};
        QTest::addRow("%s, tre colonne", verso) << abu << giu << 9 << QString() << QVariantList{};
        QTest::addRow("%s, filtrate", verso) << ab << giu << 6 << filtro << QVariantList{30};
        QTest::addRow("%s, filtrate sulla prima colonna", verso)
            << ab << giu << 8 << QStringLiteral("a BETWEEN ? AND ? OR a IS NULL") << QVariantList{QStringLiteral("a"), QStringLiteral("c")};
    }
}

void TestModelloPaginato::pagineComeUnaLettura()
{
    QFETCH(QStringList, chiave);
    QFETCH(bool, decrescente);
    QFETCH(int, perPagina);
    QFETCH(QString, filtro);
    QFETCH(QVariantList, valori);
    Banco b(0);
    RigheConNull(*b.c);
    const QString dove = filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro;
    const auto attese = [&] {
        QStringList nomi;
        for (const QVariantList& r : b.c->Righe(QStringLiteral("SELECT nome FROM K") + dove + Ordine(chiave, decrescente), valori))
            nomi << r.first().toString();
        return nomi;
    };
    ModelloPaginato m(*b.c, QStringLiteral("K"), chiave, {{QStringLiteral("Nome"), QStringLiteral("nome"), {}}}, filtro, valori,
                      perPagina, nullptr, decrescente ? ModelloPaginato::Verso::Decrescente : ModelloPaginato::Verso::Crescente);
    m.ImpostaPagine(perPagina, 2);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList tutte = attese();
    QVERIFY(tutte.size() > 40);
    QCOMPARE(Mostrate(m), tutte);  // page after page, as one reading gives them
    for (int r = m.rowCount() - 1; r >= 0; r -= 3) {  // pages read again from their first key
        QCOMPARE(m.index(r, 0).data().toString(), tutte.at(r));
        QCOMPARE(m.RigaDiChiave(m.Chiave(r)), r);
    }
    // The last row deleted: the row before it becomes the last one read, and a row after it
    // shows at the end.
    const QVariantList ultima = m.Chiave(m.rowCount() - 1);
    QStringList condizioni;
    for (const QString& k : chiave)
        condizioni << k + QStringLiteral(" IS ?");
    b.c->Esegui(QStringLiteral("DELETE FROM K WHERE ") + condizioni.join(QStringLiteral(" AND ")), ultima);
    m.RigaEliminata(ultima);
    QCOMPARE(Mostrate(m), attese());
    // Columns a, b and u of a row after every other one.
    const QVariantList fine = decrescente ? QVariantList{QVariant(), -1, -1} : QVariantList{QStringLiteral("z"), 999, 9999};
    b.c->Esegui(QStringLiteral("INSERT INTO K (a, b, u, nome) VALUES (?, ?, ?, 'fine')"), fine);
    QVariantList nuova;
    for (const QString& k : chiave)
        nuova << fine.at(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("u")}.indexOf(k));
    const QStringList dopo = attese();
    if (dopo.contains(QStringLiteral("fine"))) {
        const int riga = m.RigaAggiunta(nuova);
        QCOMPARE(riga, m.rowCount() - 1);
        QCOMPARE(m.index(m.rowCount() - 1, 0).data().toString(), QStringLiteral("fine"));
    }
    QCOMPARE(Mostrate(m), dopo);
}

void TestModelloPaginato::ogniPaginaCostaComeLaPrima_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QStringList>("chiave");
    QTest::addColumn<bool>("decrescente");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QVariantList>("valori");
    const QStringList dataId = {QStringLiteral("d"), QStringLiteral("id")};
    const QStringList ab = {QStringLiteral("a"), QStringLiteral("b")};
    const QString anno = QStringLiteral("d BETWEEN ? AND ?");
    const QVariantList estremi = {QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31")};
    // The dates of a year, bounded by the filter too, the newest first as the registrations.
    QTest::newRow("date dell'anno, decrescenti") << QStringLiteral("R") << dataId << true << anno << estremi;
    QTest::newRow("date dell'anno, crescenti") << QStringLiteral("R") << dataId << false << anno << estremi;
    // Most rows without the first key column (articles without a family).
    QTest::newRow("Null in testa") << QStringLiteral("N") << ab << false << QString() << QVariantList{};
    QTest::newRow("Null in coda") << QStringLiteral("N") << ab << true << QString() << QVariantList{};
    // One value of the first column for every row.
    QTest::newRow("un solo valore") << QStringLiteral("U") << ab << false << QString() << QVariantList{};
}

void TestModelloPaginato::ogniPaginaCostaComeLaPrima()
{
    QFETCH(QString, tabella);
    QFETCH(QStringList, chiave);
    QFETCH(bool, decrescente);
    QFETCH(QString, filtro);
    QFETCH(QVariantList, valori);
    constexpr int Righe = 3000;
    constexpr int PerPagina = 25;
    Banco b(0);
    {
        db::Transazione t(*b.c);
        if (tabella == u"R") {
            b.c->Esegui(QStringLiteral("CREATE TABLE R (id INTEGER PRIMARY KEY, d TEXT, nome TEXT)"));
            b.c->Esegui(QStringLiteral("CREATE INDEX R_d ON R (d, id)"));
            for (int i = 0; i < Righe; ++i)  // ten a day, not in the order of their ids
                b.c->Esegui(QStringLiteral("INSERT INTO R VALUES (?, ?, ?)"),
                            {i + 1, QDate(2025, 1, 1).addDays((i * 7) % 300).toString(Qt::ISODate), QStringLiteral("r%1").arg(i)});
        } else {
            b.c->Esegui(QStringLiteral("CREATE TABLE %1 (a TEXT COLLATE NOCASE, b INTEGER, nome TEXT)").arg(tabella));
            b.c->Esegui(QStringLiteral("CREATE INDEX %1_ab ON %1 (a, b)").arg(tabella));
            for (int i = 0; i < Righe; ++i) {
                const QVariant a = tabella == u"U" ? QVariant(QStringLiteral("X"))
                                   : i < Righe * 2 / 3 ? QVariant()
                                                       : QVariant(QStringLiteral("F%1").arg(i % 10));
                b.c->Esegui(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(tabella), {a, i, QStringLiteral("r%1").arg(i)});
            }
        }
        t.Conferma();
    }
    ModelloPaginato m(*b.c, tabella, chiave, {{QStringLiteral("Nome"), QStringLiteral("nome"), {}}}, filtro, valori, PerPagina, nullptr,
                      decrescente ? ModelloPaginato::Verso::Decrescente : ModelloPaginato::Verso::Crescente);
    ContaPassi passi(*b.c);
    m.ImpostaPagine(PerPagina, 2);
    const qint64 prima = passi.Prendi();
    QVERIFY(prima > 0);
    // Each page read after the one before it, and read again from its first key, walks about
    // as much of the index as the first one: none walks the rows before it.
    int pagine = 1;
    while (m.canFetchMore(QModelIndex())) {
        m.fetchMore(QModelIndex());
        const qint64 pagina = passi.Prendi();
        QVERIFY2(pagina <= 3 * prima, qPrintable(QStringLiteral("pagina %1: %2 passi, la prima %3").arg(pagine).arg(pagina).arg(prima)));
        ++pagine;
    }
    QCOMPARE(m.rowCount(), Righe);
    for (int r = m.rowCount() - 1; r >= 0; r -= PerPagina) {
        passi.Prendi();
        QVERIFY(!m.index(r, 0).data().toString().isEmpty());
        const qint64 pagina = passi.Prendi();
        QVERIFY2(pagina <= 3 * prima, qPrintable(QStringLiteral("riga %1: %2 passi, la prima pagina %3").arg(r).arg(pagina).arg(prima)));
    }
    QStringList attese;
    for (const QVariantList& r : b.c->Righe(QStringLiteral("SELECT nome FROM ") + tabella
                                                + (filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro)
                                                + Ordine(chiave, decrescente),
                                            valori))
        attese << r.first().toString();
    QCOMPARE(Mostrate(m), attese);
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

void TestModelloPaginato::chiaviDiTesto_data()
{
    QTest::addColumn<QString>("collazione");
    QTest::addColumn<bool>("decrescente");
    for (const char* c : {"BINARY", "NOCASE", "RTRIM"})
        for (const bool giu : {false, true})
            QTest::addRow("%s, %s", c, giu ? "decrescente" : "crescente") << QString::fromLatin1(c) << giu;
}

void TestModelloPaginato::chiaviDiTesto()
{
    // Texts of mixed case and accents, as descriptions and codes are typed, ordered by the
    // column's own collation: every key is found in its place, whichever page holds it.
    QFETCH(QString, collazione);
    QFETCH(bool, decrescente);
    Banco b(0);
    b.c->Esegui(QStringLiteral("CREATE TABLE W (t TEXT COLLATE %1, c TEXT COLLATE NOCASE, nome TEXT)").arg(collazione));
    b.c->Esegui(QStringLiteral("CREATE INDEX W_tc ON W (t, c)"));
    const QStringList testi = {QStringLiteral("abaco"),   QStringLiteral("Abaco"),   QStringLiteral("ABACO"),
                               QStringLiteral("àbaco"),   QStringLiteral("Àbaco"),   QStringLiteral("éclair"),
                               QStringLiteral("Éclair"),  QStringLiteral("eclair"),  QStringLiteral("Zeta"),
                               QStringLiteral("zeta"),    QStringLiteral("_x"),      QStringLiteral("[y"),
                               QStringLiteral("€uro"),    QStringLiteral("\U0001D11Echiave"), QStringLiteral("\uFFFDsegno"),
                               QStringLiteral("a"),       QStringLiteral("a "),      QString()};
    const QStringList lettere = {QStringLiteral("è"), QStringLiteral("È"), QStringLiteral("e"), QStringLiteral("_")};
    {
        db::Transazione t(*b.c);
        int n = 0;
        for (const QString& testo : testi)
            for (int i = 0; i < 5; ++i, ++n)
                b.c->Esegui(QStringLiteral("INSERT INTO W VALUES (?, ?, ?)"),
                            {testo, lettere.at(n % lettere.size()) + QString::number(n), QStringLiteral("w%1").arg(n)});
        t.Conferma();
    }
    const QString ordine = Ordine({QStringLiteral("t"), QStringLiteral("c")}, decrescente);
    const auto attese = [&] {
        QStringList nomi;
        for (const QVariantList& r : b.c->Righe(QStringLiteral("SELECT nome FROM W") + ordine))
            nomi << r.first().toString();
        return nomi;
    };
    const QList<QVariantList> chiavi = b.c->Righe(QStringLiteral("SELECT t, c FROM W") + ordine);
    ModelloPaginato m(*b.c, QStringLiteral("W"), {QStringLiteral("t"), QStringLiteral("c")},
                      {{QStringLiteral("Nome"), QStringLiteral("nome"), {}}}, {}, {}, 7, nullptr,
                      decrescente ? ModelloPaginato::Verso::Decrescente : ModelloPaginato::Verso::Crescente);
    m.ImpostaPagine(7, 2);
    {
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(Mostrate(m), attese());
        for (int r = 0; r < chiavi.size(); ++r)
            QCOMPARE(m.RigaDiChiave(chiavi.at(r)), r);
    }
    // Each key reached from the first page again, reading as far as its own.
    for (int r = chiavi.size() - 1; r >= 0; r -= 3) {
        m.Ricarica();
        QCOMPARE(m.Raggiungi(chiavi.at(r)), r);
        QCOMPARE(m.index(r, 0).data().toString(), attese().at(r));
    }
    // Rows deleted here and there, their pages out of memory: each goes.
    m.CaricaTutto();
    {
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int r = 3; r < chiavi.size(); r += 11) {
            b.c->Esegui(QStringLiteral("DELETE FROM W WHERE t IS ? AND c IS ?"), chiavi.at(r));
            m.RigaEliminata(chiavi.at(r));
            QVERIFY2(m.rowCount() == attese().size(), qPrintable(QStringLiteral("riga %1").arg(r)));
            m.index(0, 0).data();  // the first page back in memory
        }
        QCOMPARE(Mostrate(m), attese());
    }
    // A deleted key reached: the row after where it was.
    m.Ricarica();
    QCOMPARE(m.Raggiungi(chiavi.at(3 + 11 * 2)), 3 + 11 * 2 - 2);
    // Rows added beside texts differing only in case, accents or trailing spaces.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    int n = int(chiavi.size());
    for (const QString& testo : {QStringLiteral("Àbaco"), QStringLiteral("abaco"), QStringLiteral("a "), QStringLiteral("ZETA")}) {
        const QVariantList chiave = {testo, QStringLiteral("É") + QString::number(n++)};
        m.CaricaTutto();
        b.c->Esegui(QStringLiteral("INSERT INTO W VALUES (?, ?, 'nuova')"), chiave);
        const int riga = m.RigaAggiunta(chiave);
        QCOMPARE(m.index(riga, 0).data().toString(), QStringLiteral("nuova"));
        QCOMPARE(m.RigaDiChiave(chiave), riga);
        b.c->Esegui(QStringLiteral("UPDATE W SET nome = 'aggiunta' WHERE nome = 'nuova'"));
        m.RigaModificata(chiave);
    }
    QCOMPARE(Mostrate(m), attese());
}

void TestModelloPaginato::seguiLaRiga_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("decrescente");
    QTest::addColumn<bool>("tutte");  // every page read before the window opened (the grid at the end)
    const QStringList cambi = {"annullata",        "modificata",      "chiave cambiata", "tolta dall'elenco",
                               "aggiunta in fondo", "due aggiunte",   "tre aggiunte",    "acquisto e vendita",
                               "altra stazione",    "succ. dopo chiave cambiata",        "unica riga, chiave prima"};
    for (const bool decrescente : {false, true})
        for (const bool tutte : {true, false})
            for (const QString& cambio : cambi)
                QTest::newRow(qPrintable(cambio + (decrescente ? QStringLiteral(", decrescente") : QString())
                                         + (tutte ? QString() : QStringLiteral(", righe lette fino alla riga"))))
                    << cambio << decrescente << tutte;
}

// An edit window opened on row 1000 of 1200 closes after it, or another station, wrote rows
// anywhere: the set read to its end is the table's, in order, with the row the window left
// current (or, when it left the set, the row after it) where it lies. What it costs is a walk
// to that row, page after page.
void TestModelloPaginato::seguiLaRiga()
{
    QFETCH(QString, cambio);
    QFETCH(bool, decrescente);
    QFETCH(bool, tutte);
    constexpr int PerPagina = 25;
    constexpr int Aperta = 1000;
    Banco b(1200);
    b.decrescente = decrescente;
    const bool unica = cambio == u"unica riga, chiave prima";
    const QString filtro = unica ? QStringLiteral("nome = ?") : QString();
    const QVariantList valori = unica ? QVariantList{QStringLiteral("r7")} : QVariantList{};
    ModelloPaginato m(*b.c, QStringLiteral("T"), {QStringLiteral("gruppo"), QStringLiteral("n")}, Colonne(), filtro, valori,
                      PerPagina, nullptr, decrescente ? ModelloPaginato::Verso::Decrescente : ModelloPaginato::Verso::Crescente);
    ContaPassi passi(*b.c);
    m.ImpostaPagine(PerPagina, 3);
    const qint64 primaPagina = passi.Prendi();
    QVERIFY(primaPagina > 0);
    const QString ordine = decrescente ? QStringLiteral(" ORDER BY gruppo DESC, n DESC") : QStringLiteral(" ORDER BY gruppo, n");
    const QList<QVariantList> chiavi = b.c->Righe(QStringLiteral("SELECT gruppo, n FROM T") + ordine);
    const QStringList nomi = b.Attese();
    const int aperta = unica ? 0 : Aperta;
    const QVariantList modificata = unica ? QVariantList{1, 14} : chiavi.at(aperta);  // r7: (7 % 2, 2 * 7)
    if (tutte)
        m.CaricaTutto();
    else
        QCOMPARE(m.Raggiungi(modificata), aperta);

    // What the window (or another station) wrote, and the row the browse then follows: the one
    // saved last, else the one left current. `atteso` is the name it shows.
    const auto scrivi = [](db::Connessione& c, const QVariantList& k, const QString& nome) {
        c.Esegui(QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"), {k.at(0), k.at(1), nome});
    };
    const auto cambiaChiave = [&](const QVariantList& da, const QVariantList& a) {
        b.c->Esegui(QStringLiteral("UPDATE T SET gruppo = ?, n = ?, nome = 'salvata' WHERE gruppo = ? AND n = ?"),
                    {a.at(0), a.at(1), da.at(0), da.at(1)});
    };
    const QVariant gruppo = modificata.at(0);
    QVariantList chiave = modificata;
    QString atteso = QStringLiteral("salvata");
    if (cambio == u"annullata") {
        atteso = nomi.at(aperta);
    } else if (cambio == u"modificata") {
        b.c->Esegui(QStringLiteral("UPDATE T SET nome = 'salvata' WHERE gruppo = ? AND n = ?"), modificata);
    } else if (cambio == u"chiave cambiata") {
        chiave = {gruppo, 601};  // among the rows of the middle pages
        cambiaChiave(modificata, chiave);
    } else if (cambio == u"tolta dall'elenco") {
        b.c->Esegui(QStringLiteral("DELETE FROM T WHERE gruppo = ? AND n = ?"), modificata);
        atteso = nomi.at(aperta + 1);
    } else if (cambio == u"aggiunta in fondo") {
        chiave = {chiavi.last().at(0), decrescente ? -1 : 5001};  // after the last row
        scrivi(*b.c, chiave, QStringLiteral("salvata"));
    } else if (cambio == u"due aggiunte" || cambio == u"tre aggiunte") {
        // "Inserimenti multipli": each saved in turn, the last one followed.
        scrivi(*b.c, {0, 101}, QStringLiteral("altra"));
        if (cambio == u"tre aggiunte")
            scrivi(*b.c, {0, 1501}, QStringLiteral("terza"));
        chiave = {1, 1001};
        scrivi(*b.c, chiave, QStringLiteral("salvata"));
    } else if (cambio == u"acquisto e vendita") {
        // A reverse-charge purchase, followed, and the sale written with it beside it.
        chiave = {1, 1001};
        scrivi(*b.c, chiave, QStringLiteral("salvata"));
        scrivi(*b.c, {1, 1003}, QStringLiteral("vendita"));
    } else if (cambio == u"altra stazione") {
        // Another station adds and deletes rows in pages before and after, then Annulla here.
        db::Connessione altra(b.file);
        scrivi(altra, {0, 101}, QStringLiteral("altra"));
        scrivi(altra, {1, 301}, QStringLiteral("altra 2"));
        for (const int i : {10, 500, 1100})
            altra.Esegui(QStringLiteral("DELETE FROM T WHERE gruppo = ? AND n = ?"), chiavi.at(i));
        atteso = nomi.at(aperta);
    } else if (cambio == u"succ. dopo chiave cambiata") {
        // Saved with a date moving it pages away, then "Succ." went on to the next row shown.
        cambiaChiave(modificata, {gruppo, 1});
        chiave = chiavi.at(aperta + 1);
        atteso = nomi.at(aperta + 1);
    } else {
        // A selection of one row whose key moves before where it was.
        chiave = decrescente ? QVariantList{9, 0} : QVariantList{-1, 0};
        b.c->Esegui(QStringLiteral("UPDATE T SET gruppo = ?, n = ? WHERE nome = 'r7'"), chiave);
        atteso = QStringLiteral("r7");
    }
    passi.Prendi();
    const int riga = m.Segui(chiave);
    const qint64 costo = passi.Prendi();
    const QStringList attese = b.Attese(unica ? QStringLiteral("WHERE nome = 'r7'") : QString());
    QCOMPARE(m.index(riga, 0).data().toString(), atteso);
    QCOMPARE(riga, attese.indexOf(atteso));
    // A walk to the row, page after page, each costing about the first one.
    const qint64 limite = qint64(riga / PerPagina + 4) * 2 * primaPagina;
    QVERIFY2(costo <= limite, qPrintable(QStringLiteral("%1 passi, la prima pagina %2").arg(costo).arg(primaPagina)));
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Mostrate(m), attese);
}

QTEST_MAIN(TestModelloPaginato)
#include "tst_ModelloPaginato.moc"
