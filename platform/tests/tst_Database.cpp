#include <QtTest>
#include <QProcess>
#include <QSqlQuery>

#include "Fixture.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

using namespace db;

class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void erroriMappati();
    void bloccoEsclusivo();
    void transazioneAnnullataSenzaConferma();
    void transazioniComposte();
    void puntoSalvataggio();
    void transazioneInterrottaDalMotore();
    void recordsetTabella();
    void fileNonDatabase();
};

void TestDatabase::erroriMappati()
{
    AmbienteTest amb;
    const QString cartella = amb.CreaDitta(QStringLiteral("Alfa"));
    Connessione c(cartella + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE P (id INTEGER PRIMARY KEY, cod TEXT COLLATE NOCASE UNIQUE)"));
    c.Esegui(QStringLiteral("CREATE TABLE F (id INTEGER PRIMARY KEY, p INTEGER)"));
    c.Esegui(QStringLiteral("CREATE TRIGGER rif BEFORE DELETE ON P WHEN EXISTS (SELECT 1 FROM F WHERE p = OLD.id) "
                            "BEGIN SELECT RAISE(ABORT, 'BREVIX_RIFERIMENTO F.p'); END"));
    c.Esegui(QStringLiteral("INSERT INTO P (id, cod) VALUES (1, 'abc')"));
    c.Esegui(QStringLiteral("INSERT INTO F (id, p) VALUES (1, 1)"));
    try {
        c.Esegui(QStringLiteral("INSERT INTO P (id, cod) VALUES (2, 'ABC')"));
        QFAIL("duplicate accepted");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrChiaveDuplicata));
    }
    try {
        c.Esegui(QStringLiteral("DELETE FROM P WHERE id = ?"), {1});
        QFAIL("referenced row deleted");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrRiferimento));
    }
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM P")).toInt(), 1);
}

void TestDatabase::bloccoEsclusivo()
{
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    {
        Connessione condivisa(file);
        Connessione altra(file);  // shared with shared is fine
        try {
            Connessione esclusiva(file, Connessione::Modo::Esclusivo);
            QFAIL("exclusive granted while others are connected");
        } catch (const ErroreDb& e) {
            QCOMPARE(e.numero(), int(ErrUsoEsclusivo));
        }
    }
    Connessione esclusiva(file, Connessione::Modo::Esclusivo);
    QVERIFY(esclusiva.Esclusiva());
    try {
        Connessione condivisa(file);
        QFAIL("shared granted while held exclusively");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrUsoEsclusivo));
    }
}

void TestDatabase::transazioneAnnullataSenzaConferma()
{
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, x TEXT)"));
    try {
        Transazione t(c);
        c.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('a')"));
        throw std::runtime_error("interrotto");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!c.InTransazione());
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    {
        Transazione t(c);
        c.Esegui(QStringLiteral("INSERT INTO T (x) VALUES ('b')"));
        t.Conferma();
    }
    QCOMPARE(c.Valore(QStringLiteral("SELECT x FROM T")).toString(), QStringLiteral("b"));
}

void TestDatabase::transazioniComposte()
{
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    Connessione c(file);
    Connessione altra(file);
    c.Esegui(QStringLiteral("CREATE TABLE T (x TEXT)"));
    {
        Transazione esterna(c);
        QVERIFY(esterna.Esterna());
        c.Esegui(QStringLiteral("INSERT INTO T VALUES ('a')"));
        {
            Transazione interna(c);
            QVERIFY(!interna.Esterna());
            c.Esegui(QStringLiteral("INSERT INTO T VALUES ('b')"));
            interna.Conferma();
        }
        // An inner Conferma commits nothing: the other user still sees no row.
        QVERIFY(c.InTransazione());
        QCOMPARE(altra.Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
        esterna.Conferma();
    }
    QVERIFY(!c.InTransazione());
    QCOMPARE(altra.Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(), 2);
    // A later unit starts clean, whatever the earlier one was.
    {
        Transazione esterna(c);
        {
            Transazione interna(c);
            c.Esegui(QStringLiteral("INSERT INTO T VALUES ('c')"));
        }
        QVERIFY(c.Condannata());
    }
    QVERIFY(!c.Condannata());
    Transazione nuova(c);
    c.Esegui(QStringLiteral("INSERT INTO T VALUES ('d')"));
    nuova.Conferma();
    QCOMPARE(altra.Valore(QStringLiteral("SELECT group_concat(x, '') FROM (SELECT x FROM T ORDER BY x)")).toString(),
             QStringLiteral("abd"));
}

void TestDatabase::puntoSalvataggio()
{
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (x TEXT)"));
    QVERIFY_EXCEPTION_THROWN(PuntoSalvataggio p(c), ErroreDb);  // only inside a unit
    Transazione t(c);
    c.Esegui(QStringLiteral("INSERT INTO T VALUES ('a')"));
    {
        PuntoSalvataggio p(c);
        c.Esegui(QStringLiteral("INSERT INTO T VALUES ('annullata')"));
        {
            Transazione interna(c);  // given up inside the undone part: the unit goes on
        }
        QVERIFY(c.Condannata());
    }
    QVERIFY(!c.Condannata());
    {
        PuntoSalvataggio p(c);
        c.Esegui(QStringLiteral("INSERT INTO T VALUES ('b')"));
        p.Conferma();
    }
    t.Conferma();
    QCOMPARE(c.Valore(QStringLiteral("SELECT group_concat(x, '') FROM (SELECT x FROM T ORDER BY x)")).toString(),
             QStringLiteral("ab"));
}

void TestDatabase::transazioneInterrottaDalMotore()
{
    // Were the engine to end the transaction under a unit, later statements must not commit
    // one by one.
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (x TEXT)"));
    Transazione t(c);
    c.Esegui(QStringLiteral("INSERT INTO T VALUES ('a')"));
    QSqlQuery(c.Qt()).exec(QStringLiteral("ROLLBACK"));
    QVERIFY_EXCEPTION_THROWN(c.Esegui(QStringLiteral("INSERT INTO T VALUES ('b')")), ErroreDb);
    QVERIFY_EXCEPTION_THROWN(t.Conferma(), ErroreDb);
    QVERIFY(!c.InTransazione());
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
}

void TestDatabase::recordsetTabella()
{
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT COLLATE NOCASE, n INTEGER DEFAULT 7)"));
    Recordset rs = Recordset::ApriTabella(c, QStringLiteral("T"));
    QVERIFY(rs.Bof() && rs.Eof());
    for (const char* nome : {"uno", "due", "tre"}) {
        rs.AddNew();
        rs.Imposta(QStringLiteral("nome"), QString::fromLatin1(nome));
        rs.Update();
    }
    QCOMPARE(rs.RecordCount(), 3);
    rs.MoveLast();
    QCOMPARE(rs.Campo(QStringLiteral("nome")).toString(), QStringLiteral("tre"));
    QCOMPARE(rs.Campo(QStringLiteral("n")).toInt(), 7);  // the engine's default is read back
    QVERIFY(rs.Cerca({QStringLiteral("nome")}, {QStringLiteral("DUE")}));
    const QVariant segno = rs.Bookmark();
    rs.Edit();
    rs.Imposta(QStringLiteral("n"), 42);
    rs.Update();
    rs.MoveFirst();
    QVERIFY(rs.SetBookmark(segno));
    QCOMPARE(rs.Campo(QStringLiteral("n")).toInt(), 42);
    // Another user deletes the row: the change is refused with 3167.
    c.Esegui(QStringLiteral("DELETE FROM T WHERE nome = 'due'"));
    rs.Edit();
    rs.Imposta(QStringLiteral("n"), 1);
    try {
        rs.Update();
        QFAIL("update of a deleted row accepted");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrRecordEliminato));
    }
    rs.Requery();
    QCOMPARE(rs.RecordCount(), 2);
    rs.MoveLast();
    rs.MoveNext();
    QVERIFY(rs.Eof());
    QVERIFY_EXCEPTION_THROWN(rs.MoveNext(), ErroreDb);
}

void TestDatabase::fileNonDatabase()
{
    AmbienteTest amb;
    QFile f(amb.ProgrammaFile(QStringLiteral("finto.mdb")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        Connessione c(f.fileName());
        QFAIL("not a database, opened");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrFormatoNonRiconosciuto));
    }
    QFile g(f.fileName());
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), QByteArray(4096, 'x'));  // left as it was
    try {
        Connessione c(amb.ProgrammaFile(QStringLiteral("manca.mdb")));
        QFAIL("missing file opened");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrFileNonTrovato));
    }
    QVERIFY(!QFile::exists(amb.ProgrammaFile(QStringLiteral("manca.mdb"))));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_Database.moc"
