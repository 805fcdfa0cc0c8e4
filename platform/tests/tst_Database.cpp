#include <QtTest>
#include <QProcess>
#include <QSqlQuery>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

#include "CondizioniDisco.h"
#include "Fixture.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/RifiutoOperazione.h"

using namespace db;

// A unit's levels are opened and closed only through Transazione: no code can close an outer
// level from an inner one.
template <class C>
concept LivelliGrezzi = requires(C& c) { c.Inizia(); } || requires(C& c) { c.Conferma(); } || requires(C& c) { c.Annulla(); };
static_assert(!LivelliGrezzi<Connessione>);

namespace {
QByteArray Contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrivi(const QString& file, qint64 posizione, const QByteArray& dati, bool tronca = false)
{
    QFile f(file);
    QVERIFY(f.open(tronca ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite));
    f.seek(posizione);
    f.write(dati);
}
}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void erroriMappati();
    void bloccoEsclusivo();
    void transazioneAnnullataSenzaConferma();
    void transazioniComposte();
    void puntoSalvataggio();
    void puntoSalvataggioNelLivelloAbbandonato();
    void transazioneInterrottaDalMotore();
    void attesaBlocchi_data();
    void attesaBlocchi();
    void letturaBloccataChiede_data();
    void letturaBloccataChiede();
    void fileBloccoPerOgniUtente_data();
    void fileBloccoPerOgniUtente();
    void fileBloccoInutilizzabile_data();
    void fileBloccoInutilizzabile();
    void fileBloccoNonRegolare_data();
    void fileBloccoNonRegolare();
    void daSolo();
    void fileSolaLettura_data();
    void fileSolaLettura();
    void fileDanneggiato_data();
    void fileDanneggiato();
    void giornaleCaldoSolaLettura_data();
    void giornaleCaldoSolaLettura();
    void istruzioniPreparateUnaVolta();
    void cursoreScriveValoriTipizzati();
    void cursorePrendeIstruzioneTenuta();
    void cursoreLegameRifiutato_data();
    void cursoreLegameRifiutato();
    void cursoreLeggeNumeri();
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
    // The holder is waited for as a lock is, then the shared opening gives up.
    BloccoPerUnPo attesa(AttesaBlocchi + 1, nullptr);
    try {
        Connessione condivisa(file);
        QFAIL("shared granted while held exclusively");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrUsoEsclusivo));
    }
    QCOMPARE(attesa.attesa, AttesaBlocchi);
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

void TestDatabase::puntoSalvataggioNelLivelloAbbandonato()
{
    // A level that gave up did work before the savepoint made in it: undoing the savepoint
    // leaves that work, so the unit stays doomed.
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (x TEXT)"));
    Transazione t(c);
    c.Esegui(QStringLiteral("INSERT INTO T VALUES ('esterna')"));
    {
        std::optional<Transazione> interna(std::in_place, c);
        c.Esegui(QStringLiteral("INSERT INTO T VALUES ('prima del punto')"));
        PuntoSalvataggio p(c);
        c.Esegui(QStringLiteral("INSERT INTO T VALUES ('dopo il punto')"));
        interna.reset();
        QVERIFY(c.Condannata());
    }
    QVERIFY(c.Condannata());
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM T WHERE x = 'prima del punto'")).toInt(), 1);
    QVERIFY_EXCEPTION_THROWN(t.Conferma(), ErroreDb);
    QVERIFY(!c.InTransazione());
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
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

void TestDatabase::attesaBlocchi_data()
{
    QTest::addColumn<QString>("altro");    // what the other user holds
    QTest::addColumn<QString>("mio");      // what this one does
    QTest::addColumn<int>("durata");       // how long the other holds it (-1: beyond the wait)
    QTest::addColumn<int>("errore");       // 0 for none
    QTest::newRow("lettura, scrittura breve") << "scrive" << "legge" << 1000 << 0;
    QTest::newRow("lettura, scrittura lunga") << "scrive" << "legge" << -1 << int(ErrBloccato);
    QTest::newRow("inizio, scrittura breve") << "prenota" << "inizia" << 300 << 0;
    QTest::newRow("inizio, scrittura lunga") << "prenota" << "inizia" << -1 << int(ErrBloccato);
    QTest::newRow("conferma, lettura breve") << "legge" << "conferma" << 2000 << 0;
    QTest::newRow("conferma, lettura lunga") << "legge" << "conferma" << -1 << int(ErrSalvataggioBloccato);
}

void TestDatabase::letturaBloccataChiede_data()
{
    QTest::addColumn<QString>("lettura");
    QTest::addColumn<bool>("riprova");
    for (const char* l : {"Valore", "Righe", "Cursore"}) {
        QTest::addRow("%s, riprova", l) << l << true;
        QTest::addRow("%s, annulla", l) << l << false;
    }
}

// A read still locked out once the wait is over asks the installed question: Retry reads again
// from the start, Cancel throws the error marked as told.
void TestDatabase::letturaBloccataChiede()
{
    QFETCH(QString, lettura);
    QFETCH(bool, riprova);
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    Connessione a(file), b(file);
    a.Esegui(QStringLiteral("CREATE TABLE T (x TEXT)"));
    a.Esegui(QStringLiteral("INSERT INTO T VALUES ('prima'), ('seconda')"));
    b.Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
    int domande = 0;
    const DomandaLetturaBloccata prima = ImpostaDomandaLetturaBloccata([&](const ErroreDb& e) {
        ++domande;
        [&] { QCOMPARE(e.numero(), int(ErrBloccato)); }();
        if (riprova)
            b.Esegui(QStringLiteral("ROLLBACK"));
        return riprova;
    });
    QStringList letto;
    std::optional<ErroreDb> errore;
    try {
        if (lettura == u"Valore") {
            letto << a.Valore(QStringLiteral("SELECT x FROM T ORDER BY x")).toString();
        } else if (lettura == u"Righe") {
            for (const QVariantList& r : a.Righe(QStringLiteral("SELECT x FROM T ORDER BY x")))
                letto << r.at(0).toString();
        } else {
            Cursore c(a, QStringLiteral("SELECT x FROM T ORDER BY x"));
            c.Esegui();
            while (c.Successiva())
                letto << c.Testo(0);
        }
    } catch (const ErroreDb& e) {
        errore = e;
    }
    ImpostaDomandaLetturaBloccata(prima);
    if (!riprova)
        b.Esegui(QStringLiteral("ROLLBACK"));
    QCOMPARE(domande, 1);
    if (riprova) {
        QVERIFY(!errore);
        QCOMPARE(letto, lettura == u"Valore" ? QStringList{QStringLiteral("prima")}
                                             : (QStringList{QStringLiteral("prima"), QStringLiteral("seconda")}));
        return;
    }
    QVERIFY(errore);
    QCOMPARE(errore->numero(), int(ErrBloccato));
    QVERIFY(errore->comunicato());
    QVERIFY(letto.isEmpty());
}

void TestDatabase::attesaBlocchi()
{
    QFETCH(QString, altro);
    QFETCH(QString, mio);
    QFETCH(int, durata);
    QFETCH(int, errore);
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    Connessione a(file), b(file);
    a.Esegui(QStringLiteral("CREATE TABLE T (x TEXT)"));
    a.Esegui(QStringLiteral("INSERT INTO T VALUES ('prima')"));
    if (altro == u"scrive") {
        b.Esegui(QStringLiteral("BEGIN EXCLUSIVE"));  // a commit under way keeps everyone out
    } else if (altro == u"prenota") {
        b.Esegui(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        b.Esegui(QStringLiteral("BEGIN"));
        QCOMPARE(b.Valore(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
    }
    std::optional<Transazione> t;
    if (mio == u"conferma") {
        t.emplace(a);
        a.Esegui(QStringLiteral("UPDATE T SET x = 'dopo'"));
    }
    BloccoPerUnPo blocco(durata < 0 ? AttesaBlocchi + 1 : durata, [&] { b.Esegui(QStringLiteral("COMMIT")); });
    int numero = 0;
    try {
        if (mio == u"legge")
            QCOMPARE(a.Valore(QStringLiteral("SELECT x FROM T")).toString(), QStringLiteral("prima"));
        else if (mio == u"inizia")
            Transazione(a).Conferma();
        else
            t->Conferma();
    } catch (const ErroreDb& e) {
        numero = e.numero();
    }
    QCOMPARE(numero, errore);
    // The wait lasted as long as the lock, or the whole wait when the lock outlived it.
    if (durata < 0)
        QCOMPARE(blocco.attesa, AttesaBlocchi);
    else
        QVERIFY(blocco.attesa >= durata && blocco.attesa < durata + 200);
    if (durata < 0) {
        t.reset();
        b.Esegui(QStringLiteral("ROLLBACK"));
    }
    QCOMPARE(b.Valore(QStringLiteral("SELECT x FROM T")).toString(),
             mio == u"conferma" && durata >= 0 ? QStringLiteral("dopo") : QStringLiteral("prima"));
}

void TestDatabase::fileBloccoPerOgniUtente_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("aperto");  // every user may read and write it afterwards
    QTest::newRow("fatto ora") << QStringLiteral("nuovo") << true;
    // Left narrow by a copy or an older version: its owner opens it up again.
    QTest::newRow("stretto, stesso proprietario") << QStringLiteral("proprio") << true;
    // Another's file, or one with another name too (a link made to some file of the owner's),
    // keeps the rights it was given.
    QTest::newRow("stretto, altro proprietario") << QStringLiteral("altrui") << false;
    QTest::newRow("stretto, con un altro nome") << QStringLiteral("due nomi") << false;
}

void TestDatabase::fileBloccoPerOgniUtente()
{
    QFETCH(QString, caso);
    QFETCH(bool, aperto);
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    const QString blocco = BloccoFile::NomeFileBlocco(file);
    const QByteArray nome = QFile::encodeName(blocco);
    const auto tutti = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                       | QFile::WriteOther;
    const auto stretti = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QString altroNome = amb.Programma() + QStringLiteral("/altro.dat");
    if (caso != u"nuovo") {
        {
            QFile f(blocco);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::setPermissions(blocco, stretti));
        if (caso == u"altrui" && ::chown(nome.constData(), ::geteuid() + 4321, ::getegid()) != 0)
            QSKIP("a file of another owner cannot be made here");
        if (caso == u"due nomi")
            QCOMPARE(::link(nome.constData(), QFile::encodeName(altroNome).constData()), 0);
    }
    struct stat prima {};
    ::stat(nome.constData(), &prima);
    const mode_t maschera = ::umask(077);
    for (const Connessione::Modo modo : {Connessione::Modo::Condiviso, Connessione::Modo::Esclusivo}) {
        Connessione c(file, modo);
    }
    ::umask(maschera);
    QCOMPARE(QFile::permissions(blocco) & tutti, aperto ? tutti : stretti);
    struct stat dopo {};
    QCOMPARE(::lstat(nome.constData(), &dopo), 0);
    QVERIFY(S_ISREG(dopo.st_mode));
    if (caso != u"nuovo") {
        QCOMPARE(dopo.st_ino, prima.st_ino);
        QCOMPARE(dopo.st_uid, prima.st_uid);
    }
}

void TestDatabase::fileBloccoNonRegolare_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("collegamento a un file fuori dalla cartella") << QStringLiteral("collegamento");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
}

void TestDatabase::fileBloccoNonRegolare()
{
    // A lock file that is not a regular file (planted by a user who can write the folder) is
    // refused, neither followed nor opened up: the file a link leads to keeps its bytes and rights.
    QFETCH(QString, caso);
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    const QString blocco = BloccoFile::NomeFileBlocco(file);
    const QString fuori = amb.Programma() + QStringLiteral("/fuori.dat");
    {
        QFile f(fuori);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("non toccare");
    }
    QVERIFY(QFile::setPermissions(fuori, QFile::ReadOwner | QFile::WriteOwner));
    if (caso == u"collegamento")
        QVERIFY(QFile::link(fuori, blocco));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(blocco).constData(), 0600), 0);
    for (const Connessione::Modo modo : {Connessione::Modo::Condiviso, Connessione::Modo::Esclusivo}) {
        try {
            Connessione c(file, modo);
            QFAIL("opened with a lock file that is not a regular file");
        } catch (const ErroreDb& e) {
            QCOMPARE(e.numero(), int(ErrFileBlocco));
            QVERIFY(e.descrizione().contains(QDir::toNativeSeparators(blocco)));
        }
    }
    QCOMPARE(Contenuto(fuori), QByteArray("non toccare"));
    QCOMPARE(QFile::permissions(fuori) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
}

void TestDatabase::daSolo()
{
    // Work that needs the firm to itself (clearing leftovers) runs only while no other
    // connection, of this process or another, has the file open; the shared use goes on.
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    int volte = 0;
    const auto lavoro = [&] { ++volte; };
    Connessione a(file);
    QVERIFY(a.DaSolo(lavoro));
    QCOMPARE(volte, 1);
    {
        Connessione b(file);
        QVERIFY(!a.DaSolo(lavoro));
        QVERIFY(!b.DaSolo(lavoro));
        BloccoFile nessuno;
        QVERIFY(!nessuno.DaSolo(file, lavoro));
        QCOMPARE(volte, 1);
    }
    // The lock is shared again: another user opens, nobody gets it alone.
    QVERIFY(a.DaSolo(lavoro));
    QCOMPARE(volte, 2);
    {
        Connessione c(file);
        try {
            Connessione esclusiva(file, Connessione::Modo::Esclusivo);
            QFAIL("exclusive use while others have the file open");
        } catch (const ErroreDb& e) {
            QCOMPARE(e.numero(), int(ErrUsoEsclusivo));
        }
    }
    // A read-only connection holds no lock: it asks for one of its own.
    Connessione sola(file, Connessione::Modo::SolaLettura);
    QVERIFY(!sola.DaSolo(lavoro));  // `a` has the file open
    QCOMPARE(volte, 2);
}

void TestDatabase::fileBloccoInutilizzabile_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("esclusivo");
    QTest::addColumn<int>("motivo");   // the reason the message must give
    QTest::addColumn<int>("nascosto"); // the later step's reason, which must not hide it
    QTest::newRow("non un file") << "cartella al posto del file" << true << EISDIR << EBADF;
    QTest::newRow("cartella di sola lettura") << "cartella di sola lettura" << false << EACCES << ENOENT;
}

void TestDatabase::fileBloccoInutilizzabile()
{
    // A lock file this user cannot write cannot give exclusive use, nor can one that cannot
    // be made; the message tells why, naming the file.
    QFETCH(QString, caso);
    QFETCH(bool, esclusivo);
    QFETCH(int, motivo);
    QFETCH(int, nascosto);
    AmbienteTest amb;
    const QString cartella = amb.CreaDitta(QStringLiteral("Alfa"));
    const QString file = cartella + QStringLiteral("/Brevix.mdb");
    std::optional<PermessiPerUnPo> programma, ditta;
    std::optional<ComeAltroUtente> altro;
    if (caso == u"cartella al posto del file") {
        QVERIFY(QDir().mkdir(BloccoFile::NomeFileBlocco(file)));
    } else {
        programma.emplace(amb.Programma(), 0755);
        ditta.emplace(cartella, 0555);
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                                | QFile::ReadOther | QFile::WriteOther));
        altro.emplace();
        if (!altro->Attivo())
            QSKIP("the rights of a plain user cannot be taken on here");
    }
    try {
        Connessione c(file, esclusivo ? Connessione::Modo::Esclusivo : Connessione::Modo::Condiviso);
        QFAIL("opened with a lock file that cannot be used");
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrFileBlocco));
        QVERIFY(e.descrizione().contains(QDir::toNativeSeparators(BloccoFile::NomeFileBlocco(file))));
        QVERIFY(e.descrizione().contains(QStringLiteral("permessi")));
        QVERIFY2(e.descrizione().contains(QString::fromLocal8Bit(strerror(motivo))), qPrintable(e.descrizione()));
        QVERIFY(!e.descrizione().contains(QString::fromLocal8Bit(strerror(nascosto))));
    }
}

void TestDatabase::fileSolaLettura_data()
{
    QTest::addColumn<int>("modoFile");
    QTest::addColumn<int>("modoCartella");
    QTest::newRow("file di sola lettura") << 0444 << 0777;
    QTest::newRow("cartella di sola lettura") << 0666 << 0555;
}

void TestDatabase::fileSolaLettura()
{
    // Opened for writing by a user who may not write the file, or the folder where each unit
    // makes its journal, it is refused at once with a message naming it: otherwise the first
    // save would fail. Nothing is written.
    QFETCH(int, modoFile);
    QFETCH(int, modoCartella);
    AmbienteTest amb;
    const QString cartella = amb.EntraInDitta(QStringLiteral("Alfa"));
    const QString file = cartella + QStringLiteral("/Brevix.mdb");
    {
        Connessione c(file);  // the lock file is there from any earlier use
    }
    PermessiPerUnPo programma(amb.Programma(), 0755);
    PermessiPerUnPo permessiFile(file, mode_t(modoFile));
    PermessiPerUnPo ditta(cartella, mode_t(modoCartella));
    const QByteArray prima = Contenuto(file);
    {
        ComeAltroUtente altro;
        if (!altro.Attivo())
            QSKIP("the rights of a plain user cannot be taken on here");
        try {
            Connessione c(file);
            QFAIL("opened for writing what this user cannot write");
        } catch (const ErroreDb& e) {
            QCOMPARE(e.numero(), int(ErrSolaLettura));
            QCOMPARE(e.descrizione(), TestoSolaLettura(file));
        }
        QVERIFY(TestoSolaLettura(file).contains(QDir::toNativeSeparators(file)));
        // The program's opening tells the user and goes on without a connection.
        QVERIFY(!modDatabase::ApriDatabase());
        QCOMPARE(amb.messaggi.Testi(), QStringList{TestoSolaLettura(file)});
        QVERIFY(!modDatabase::DatabaseDitta());
        // Reading stays possible.
        Connessione lettura(file, Connessione::Modo::SolaLettura);
        QVERIFY(lettura.EsisteTabella(QStringLiteral("Utenti")));
    }
    QCOMPARE(Contenuto(file), prima);
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
}

void TestDatabase::fileDanneggiato_data()
{
    QTest::addColumn<QString>("danno");
    QTest::newRow("pagina rovinata") << "pagina";
    QTest::newRow("troncato") << "troncato";
}

void TestDatabase::fileDanneggiato()
{
    // Refused at the opening or by the check after it, never opened as sound.
    QFETCH(QString, danno);
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    const QByteArray sano = Contenuto(file);
    QVERIFY(sano.size() > 40 * 4096);
    if (danno == u"pagina")
        Scrivi(file, 30 * 4096, QByteArray(4096, '\xA5'));
    else
        Scrivi(file, 0, sano.left(sano.size() / 2), true);
    const QByteArray rovinato = Contenuto(file);
    bool rifiutato = false;
    try {
        Connessione c(file);
        rifiutato = !c.ControllaIntegrita();
    } catch (const ErroreDb& e) {
        QCOMPARE(e.numero(), int(ErrDanneggiato));
        QCOMPARE(e.descrizione(), TestoDanneggiato(file));
        rifiutato = true;
    }
    QVERIFY(rifiutato);
    QVERIFY(TestoDanneggiato(file).contains(QDir::toNativeSeparators(file)));
    QCOMPARE(Contenuto(file), rovinato);  // left as it was
    // A sound file passes.
    Scrivi(file, 0, sano, true);
    Connessione c(file);
    QVERIFY(c.ControllaIntegrita());
}

void TestDatabase::giornaleCaldoSolaLettura_data()
{
    QTest::addColumn<bool>("disco");  // the whole disk read-only to this user, else a read-only opening
    QTest::newRow("apertura in sola lettura") << false;
    QTest::newRow("disco di sola lettura") << true;
}

void TestDatabase::giornaleCaldoSolaLettura()
{
    // A journal left by a writer that died: an opening that cannot write cannot undo it. The
    // file is sound and is left as it is, journal included; the user is told who can mend it.
    QFETCH(bool, disco);
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    const QString cartellaCopia = amb.EntraInDitta(QStringLiteral("Copia"));
    const QString copia = cartellaCopia + QStringLiteral("/Brevix.mdb");
    {
        Connessione c(copia);  // the lock file is there from any earlier use
    }
    {
        Connessione c(file);
        Transazione t(c);
        c.Esegui(QStringLiteral("CREATE TABLE T (x TEXT)"));
        c.Esegui(QStringLiteral("PRAGMA cache_size = 1"));
        for (int i = 0; i < 200; ++i)
            c.Esegui(QStringLiteral("INSERT INTO T VALUES (?)"), {QString(500, QLatin1Char('x'))});
        QVERIFY(QFile::exists(file + QStringLiteral("-journal")));
        QFile::remove(copia);
        QVERIFY(QFile::copy(file, copia));
        QVERIFY(QFile::copy(file + QStringLiteral("-journal"), copia + QStringLiteral("-journal")));
    }
    const QByteArray prima = Contenuto(copia), giornale = Contenuto(copia + QStringLiteral("-journal"));
    {
        std::optional<PermessiPerUnPo> programma, cartella, permessiFile, permessiGiornale, permessiBlocco;
        std::optional<ComeAltroUtente> altro;
        if (disco) {
            programma.emplace(amb.Programma(), 0755);
            cartella.emplace(cartellaCopia, 0555);
            permessiFile.emplace(copia, 0444);
            permessiGiornale.emplace(copia + QStringLiteral("-journal"), 0444);
            permessiBlocco.emplace(BloccoFile::NomeFileBlocco(copia), 0444);
            altro.emplace();
            if (!altro->Attivo())
                QSKIP("the rights of a plain user cannot be taken on here");
        }
        try {
            Connessione c(copia, disco ? Connessione::Modo::Condiviso : Connessione::Modo::SolaLettura);
            QFAIL("opened over a journal it cannot undo");
        } catch (const ErroreDb& e) {
            QCOMPARE(e.numero(), int(ErrSolaLettura));
            QCOMPARE(e.descrizione(), TestoDaRiparare(copia));
        }
        QCOMPARE(TestoDaRiparare(copia), QStringLiteral("Gli archivi devono essere riparati da un utente che possa scrivere "
                                                        "nella cartella \"")
                                             + QDir::toNativeSeparators(cartellaCopia)
                                             + QStringLiteral("\": il file non è danneggiato"));
        if (disco) {
            // The program's opening tells the user and goes on: nothing is restored from a copy.
            QVERIFY(!modDatabase::ApriDatabase());
            QCOMPARE(amb.messaggi.Testi(), QStringList{TestoDaRiparare(copia)});
            QVERIFY(!modDatabase::DatabaseDitta());
        }
    }
    QCOMPARE(Contenuto(copia), prima);
    QCOMPARE(Contenuto(copia + QStringLiteral("-journal")), giornale);
    // Opened for writing, the engine undoes it and the file is sound again.
    Connessione c(copia);
    QVERIFY(!c.EsisteTabella(QStringLiteral("T")));
    QVERIFY(c.ControllaIntegrita());
}

void TestDatabase::istruzioniPreparateUnaVolta()
{
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, x TEXT, n REAL, b BLOB)"));
    const int prima = c.IstruzioniPreparate();
    const QString ins = QStringLiteral("INSERT INTO T (id, x, n, b) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < 50; ++i)
        c.Esegui(ins, {i, i % 2 ? QVariant(QStringLiteral("r%1").arg(i)) : QVariant(QString()), i / 4.0, QByteArray("\0b", 2)});
    QCOMPARE(c.IstruzioniPreparate(), prima + 1);
    // Values come back as they went in; Null stays Null, an empty text stays empty.
    c.Esegui(QStringLiteral("UPDATE T SET x = ? WHERE id = 2"), {QStringLiteral("")});
    const auto righe = c.Righe(QStringLiteral("SELECT id, x, n, b FROM T WHERE id IN (1, 2, 3) ORDER BY id"));
    QCOMPARE(righe.size(), 3);
    QCOMPARE(righe.at(0).at(1).toString(), QStringLiteral("r1"));
    QVERIFY(!righe.at(1).at(1).isNull() && righe.at(1).at(1).toString().isEmpty());
    QCOMPARE(righe.at(0).at(2).toDouble(), 0.25);
    QCOMPARE(righe.at(0).at(3).toByteArray(), QByteArray("\0b", 2));
    QVERIFY(c.Valore(QStringLiteral("SELECT x FROM T WHERE id = 4")).isNull());
    QVERIFY(!c.Valore(QStringLiteral("SELECT x FROM T WHERE id = 999")).isValid());
    // A statement run while the same one is still stepping gets its own.
    QVERIFY_EXCEPTION_THROWN(c.Esegui(QStringLiteral("SELECT 1; SELECT 2")), ErroreDb);
    QVERIFY_EXCEPTION_THROWN(c.Esegui(ins, {1}), ErroreDb);
}

// Values bound typed are stored with their own types: texts as UTF-8 whatever their length, an
// empty or null text as an empty text, Null only when asked.
// A number read from the cursor is the one read through a value, whatever the column holds.
void TestDatabase::cursoreLeggeNumeri()
{
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (v)"));
    c.Esegui(QStringLiteral("INSERT INTO T (v) VALUES (12), (-4000000000000), (12.5), (0.30000000000000004), (-0.05), (1e29), "
                            "(NULL), ('1.25'), (' -3e2 '), ('abc'), (''), (x'3132')"));
    Cursore k(c, QStringLiteral("SELECT v FROM T ORDER BY rowid"));
    k.Esegui();
    // A text that is no number is refused both ways.
    const auto leggi = [](const auto& lettura) -> std::optional<decimale::Numero> {
        try {
            return lettura();
        } catch (const RifiutoOperazione&) {
            return std::nullopt;
        }
    };
    int righe = 0;
    int rifiutate = 0;
    while (k.Successiva()) {
        ++righe;
        const auto atteso = leggi([&] { return decimale::DaDb(k.Valore(0)); });
        const auto letto = leggi([&] { return k.Numero(0); });
        QCOMPARE(letto.has_value(), atteso.has_value());
        rifiutate += atteso ? 0 : 1;
        if (atteso)
            QVERIFY2(letto->cifre == atteso->cifre && letto->scala == atteso->scala, qPrintable(k.Valore(0).toString()));
    }
    QCOMPARE(righe, 12);
    QCOMPARE(rifiutate, 2);  // ' -3e2 ' and 'abc'
}

void TestDatabase::cursoreScriveValoriTipizzati()
{
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, n, r, t, v, z)"));
    const QString lungo = QString(300, u'\u00e8') + QStringLiteral("fine");
    {
        Cursore k(c, QStringLiteral("INSERT INTO T (id, n, r, t, v, z) VALUES (?, ?, ?, ?, ?, ?)"));
        k.Lega(1, 1);
        k.Lega(2, qint64(1) << 40);
        k.Lega(3, 0.1);
        k.Lega(4, QStringLiteral("Caff\u00e8 \u00abespresso\u00bb \u20ac"));
        k.Lega(5, QString());
        k.LegaNullo(6);
        QCOMPARE(k.Scrivi(), 1);
        k.Lega(1, 2);
        k.Lega(4, lungo);
        k.Lega(5, QStringLiteral(""));
        QCOMPARE(k.Scrivi(), 1);
        // A text stays bound, unchanged, until it is bound again.
        k.Lega(1, 5);
        QCOMPARE(k.Scrivi(), 1);
        QVERIFY_THROWS_EXCEPTION(ErroreDb, k.Lega(7, 1));
        QVERIFY_THROWS_EXCEPTION(ErroreDb, k.Scrivi());  // the key is taken
    }
    const QList<QVariantList> righe =
        c.Righe(QStringLiteral("SELECT typeof(n), n, typeof(r), r, t, typeof(v), length(v), typeof(z) FROM T ORDER BY id"));
    QCOMPARE(righe.size(), 3);
    QCOMPARE(righe.at(2).mid(4), righe.at(1).mid(4));
    QCOMPARE(righe.at(0), (QVariantList{QStringLiteral("integer"), qint64(1) << 40, QStringLiteral("real"), 0.1,
                                        QStringLiteral("Caff\u00e8 \u00abespresso\u00bb \u20ac"), QStringLiteral("text"), qint64(0),
                                        QStringLiteral("null")}));
    QCOMPARE(righe.at(1).at(4).toString(), lungo);
    QCOMPARE(righe.at(1).at(5).toString(), QStringLiteral("text"));
    Cursore aggiorna(c, QStringLiteral("UPDATE T SET r = ?"));
    aggiorna.Lega(1, 2.5);
    QCOMPARE(aggiorna.Scrivi(), 3);
    // The same bytes as a text bound through a list of values, lone surrogates included.
    const QString strano = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b\u00e8") + QChar(0xD83D) + QChar(0xDE00);
    Cursore testo(c, QStringLiteral("INSERT INTO T (id, t) VALUES (3, ?)"));
    testo.Lega(1, strano);
    testo.Scrivi();
    c.Esegui(QStringLiteral("INSERT INTO T (id, t) VALUES (4, ?)"), {strano});
    QCOMPARE(c.Valore(QStringLiteral("SELECT hex(t) FROM T WHERE id = 3")), c.Valore(QStringLiteral("SELECT hex(t) FROM T WHERE id = 4")));
}

// A cursor borrows the statement the connection keeps for its text and gives it back reset:
// nothing is prepared again, and a read it left halfway starts again from the first row.
void TestDatabase::cursorePrendeIstruzioneTenuta()
{
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    c.Esegui(QStringLiteral("INSERT INTO T VALUES (1), (2), (3)"));
    const QString sql = QStringLiteral("SELECT x FROM T WHERE x >= ? ORDER BY x");
    QCOMPARE(c.Valore(sql, {2}).toInt(), 2);
    const int tenute = c.IstruzioniPreparate();
    {
        Cursore k(c, sql);
        k.Esegui({1});
        QVERIFY(k.Successiva());
        QCOMPARE(k.Intero(0), 1);
        // The same text while the cursor holds the kept statement: one of its own.
        QCOMPARE(c.Valore(sql, {3}).toInt(), 3);
        Cursore altro(c, sql);
        altro.Esegui({2});
        QVERIFY(altro.Successiva());
        QCOMPARE(altro.Intero(0), 2);
        QVERIFY(k.Successiva());
        QCOMPARE(k.Intero(0), 2);
    }
    QCOMPARE(c.IstruzioniPreparate(), tenute);
    QCOMPARE(c.Valore(sql, {1}).toInt(), 1);
    Cursore k(c, sql);
    k.Esegui({1});
    QVERIFY(k.Successiva());
    QCOMPARE(k.Intero(0), 1);
}

void TestDatabase::cursoreLegameRifiutato_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("istruzione in lettura") << QStringLiteral("lettura");
    QTest::newRow("testo oltre il limite") << QStringLiteral("limite");
}

// A text whose bind the engine refuses throws, and the statement never reads bytes that were
// freed or written over: while it is being read it still reads the text bound before.
void TestDatabase::cursoreLegameRifiutato()
{
    QFETCH(QString, caso);
    AmbienteTest amb;
    Connessione c(amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb"));
    const QString sql = QStringLiteral("SELECT ?1 FROM (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3)");
    Cursore k(c, sql);
    // The cursor's statement, stepped here as a caller that goes on after the error would.
    sqlite3_stmt* st = nullptr;
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.Motore(), nullptr); s; s = sqlite3_next_stmt(c.Motore(), s))
        if (QString::fromUtf8(sqlite3_sql(s)) == sql)
            st = s;
    QVERIFY(st);
    const auto letto = [&] { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); };
    // The refused text is as long as the bound one, so that it would land on the same bytes.
    k.Lega(1, QStringLiteral("vecchio"));
    if (caso == u"lettura") {
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(letto(), QStringLiteral("vecchio"));
        QVERIFY_THROWS_EXCEPTION(ErroreDb, k.Lega(1, QStringLiteral("nuovo!!")));
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(letto(), QStringLiteral("vecchio"));
        sqlite3_reset(st);
    } else {
        const int limite = sqlite3_limit(c.Motore(), SQLITE_LIMIT_LENGTH, 10);
        QVERIFY_THROWS_EXCEPTION(ErroreDb, k.Lega(1, QStringLiteral("troppo lungo")));
        sqlite3_limit(c.Motore(), SQLITE_LIMIT_LENGTH, limite);
        // The engine lets go of the old value: the parameter reads Null, never the refused text.
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_type(st, 0), SQLITE_NULL);
        sqlite3_reset(st);
    }
    // The cursor binds and runs as before.
    k.Lega(1, QStringLiteral("dopo"));
    k.Esegui({QStringLiteral("dopo")});
    QVERIFY(k.Successiva());
    QCOMPARE(k.Testo(0), QStringLiteral("dopo"));
    k.Chiudi();
    k.Lega(1, QStringLiteral("ancora"));
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(letto(), QStringLiteral("ancora"));
    sqlite3_reset(st);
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
