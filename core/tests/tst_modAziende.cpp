// The firms of an installation: listing, access list, creation and deletion.
#include <QtTest>
#include <QProcess>

#include "Fixture.h"
#include "core/modAziende.h"
#include "platform/Database.h"

using namespace modAziende;

// Checks firm names, creation, deletion, listing and access rules against real folders, where a
// firm is a folder called "AZ_" plus its name that holds a Brevix.mdb copied from MDB_Vuoto. Qt
// Test runs a slot once for each row of the "_data" slot of the same name. The two name checks
// work on strings alone; the other tests build their own AmbienteTest as a local, so nothing
// passes from one to the next and their order does not matter. Refusals are checked both by result
// and by what is left on disk.
class TestAziende : public QObject {
    Q_OBJECT

private slots:
    void nomeNuovo_data();
    void nomeNuovo();
    void nomeNormalizzato_data();
    void nomeNormalizzato();
    void nomiFuoriCartellaRifiutati_data();
    void nomiFuoriCartellaRifiutati();
    void creaRifiutaNomiDaNormalizzare_data();
    void creaRifiutaNomiDaNormalizzare();
    void eliminaNonSegueICollegamenti();
    void creaEdElenca();
    void creaStessoNomeAltreMaiuscole();
    void creaSenzaModelloNonLasciaNulla();
    void eliminaTutto();
    void eliminaInUsoLasciaIntatta();
    void listaAccesso_data();
    void listaAccesso();
};

// The column "rifiuto" holds the exact text expected from ControllaNuovoNome, and an empty one
// means the name is accepted. Duplicates are judged against Alfa and Beta, the names nomeNuovo
// passes in.
void TestAziende::nomeNuovo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("rifiuto");
    const QString doppio = QStringLiteral("Impossibile proseguire: esiste già una azienda con il nome appena introdotto");
    const QString lettere = QStringLiteral("Impossibile proseguire: il nome azienda specificato contiene delle lettere non accettabili");
    QTest::newRow("buono") << QStringLiteral("Rossi Mario") << QString();
    QTest::newRow("esistente") << QStringLiteral("Alfa") << doppio;
    QTest::newRow("altre maiuscole") << QStringLiteral("alfa") << doppio;
    // Outer spaces are dropped before comparing, so "Alfa " meets the existing "Alfa". The next
    // row needs both rules at once: " ALFA" matches only after trimming and ignoring case.
    QTest::newRow("spazio finale") << QStringLiteral("Alfa ") << doppio;
    QTest::newRow("spazio iniziale") << QStringLiteral(" ALFA") << doppio;
    // The combining accent makes this "Betá", a different name from the existing "Beta", and it is
    // accepted rather than refused as an unacceptable character.
    QTest::newRow("accento scomposto") << QStringLiteral("Beta\u0301") << QString();
    QTest::newRow("lungo: nessun limite") << QString(200, QLatin1Char('x')) << QString();
    QTest::newRow("spazio interno") << QStringLiteral("Alfa Due") << QString();
    // These characters show as nothing or as a plain space, so "Al", U+200B, "fa" would look like
    // "Alfa" in a list. The expected answer is the one about characters, not the one about
    // duplicates. The row is named by code point, since the character itself could not be read in
    // the test output.
    for (const char16_t c : {u'\u200B', u'\u00AD', u'\u00A0', u'\u2028', u'\uFEFF', u'\uE000'})
        QTest::newRow(qPrintable(QStringLiteral("invisibile U+%1").arg(int(c), 4, 16, QLatin1Char('0'))))
            << QStringLiteral("Al") + QChar(c) + QStringLiteral("fa") << lettere;
    QTest::newRow("punto") << QStringLiteral("A.B") << lettere;
    QTest::newRow("risalita") << QStringLiteral("..") << lettere;
    QTest::newRow("barra") << QStringLiteral("a/b") << lettere;
    QTest::newRow("rovescia") << QStringLiteral("a\\b") << lettere;
    QTest::newRow("virgolette") << QStringLiteral("a\"b") << lettere;
    QTest::newRow("controllo") << QStringLiteral("a\tb") << lettere;
    QTest::newRow("a capo") << QStringLiteral("a\nb") << lettere;
    // Linux would take these characters in a folder name, Windows would not; they are refused on
    // either.
    for (const char* c : {":", "*", "?", "<", ">", "|"})
        QTest::newRow(c) << QStringLiteral("x") + QLatin1String(c) << lettere;
}

void TestAziende::nomeNuovo()
{
    QFETCH(QString, nome);
    QFETCH(QString, rifiuto);
    QCOMPARE(ControllaNuovoNome(nome, {QStringLiteral("Alfa"), QStringLiteral("Beta")}), rifiuto);
}

void TestAziende::nomeNormalizzato_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("normale");
    // The tab goes with the outer spaces, while the space between the words stays.
    QTest::newRow("spazi") << QStringLiteral("  Alfa Due \t") << QStringLiteral("Alfa Due");
    // Five characters become four: "e" followed by U+0301 is composed into the single U+00E9.
    QTest::newRow("accento") << QStringLiteral("Cafe\u0301") << QStringLiteral("Caf\u00E9");
}

void TestAziende::nomeNormalizzato()
{
    QFETCH(QString, nome);
    QFETCH(QString, normale);
    QCOMPARE(NomeNormalizzato(nome), normale);
}

void TestAziende::nomiFuoriCartellaRifiutati_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("risalita") << QStringLiteral("x/../../fuori");
    QTest::newRow("sottocartella") << QStringLiteral("x/y");
    QTest::newRow("rovescia") << QStringLiteral("x\\..\\fuori");
    // An empty name would leave the bare prefix "AZ_" as the folder.
    QTest::newRow("vuoto") << QString();
    QTest::newRow("a capo") << QStringLiteral("x\ny");
}

void TestAziende::nomiFuoriCartellaRifiutati()
{
    QFETCH(QString, nome);
    AmbienteTest amb;
    QDir radice(amb.Programma());
    // The program folder is one level down, so that "x/../../fuori" lands in the temporary folder.
    QVERIFY(radice.mkpath(QStringLiteral("prog/MDB_Vuoto")));
    // Lets the hostile path really resolve: "prog/AZ_x/../../fuori" climbs from AZ_x to prog, then
    // to the temporary folder, and reaches "fuori". Without AZ_x the system would not find the
    // path, and the deletion would fail for that reason instead of refusing the name.
    QVERIFY(radice.mkpath(QStringLiteral("prog/AZ_x")));
    QVERIFY(radice.mkpath(QStringLiteral("fuori")));
    // With the template in place, a missing template cannot be the cause of the refusal.
    QVERIFY(QFile::copy(AmbienteTest::Modello(), radice.filePath(QStringLiteral("prog/MDB_Vuoto/Brevix.mdb"))));
    QFile f(radice.filePath(QStringLiteral("fuori/dato.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString programma = radice.filePath(QStringLiteral("prog"));
    // Hidden entries are included, so that a working folder left behind under a dotted name would
    // show in the comparison at the end.
    const QStringList prima = QDir(programma).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    QString errore;
    QVERIFY(!CreaAzienda(programma, nome, &errore));
    QVERIFY(!errore.isEmpty());
    QCOMPARE(EliminaAzienda(programma, nome), EsitoEliminazione::Errore);
    QVERIFY(QFileInfo::exists(radice.filePath(QStringLiteral("fuori/dato.txt"))));
    QVERIFY(!QFileInfo::exists(radice.filePath(QStringLiteral("AZ_fuori"))));
    QCOMPARE(QDir(programma).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), prima);
}

void TestAziende::creaRifiutaNomiDaNormalizzare_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("spazio finale") << QStringLiteral("Alfa ");
    QTest::newRow("invisibile") << QStringLiteral("Al\u200Bfa");
    QTest::newRow("punto") << QStringLiteral("A.B");
}

// CreaAzienda refuses such a name instead of correcting it: "Alfa " does not become "Alfa". A
// caller with raw input has to normalise it first.
void TestAziende::creaRifiutaNomiDaNormalizzare()
{
    QFETCH(QString, nome);
    AmbienteTest amb;
    QVERIFY(!CreaAzienda(amb.Programma(), nome));
    QVERIFY(ElencoAziende(amb.Programma(), {}).isEmpty());
}

void TestAziende::eliminaNonSegueICollegamenti()
{
    AmbienteTest amb;
    QDir radice(amb.Programma());
    QVERIFY(radice.mkpath(QStringLiteral("altrove")));
    QFile f(radice.filePath(QStringLiteral("altrove/dato.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The link has a valid firm folder name, so the name check alone would let it through; a
    // recursive removal that followed it would empty "altrove".
    QVERIFY(QFile::link(radice.filePath(QStringLiteral("altrove")), radice.filePath(QStringLiteral("AZ_Collegata"))));
    QCOMPARE(EliminaAzienda(amb.Programma(), QStringLiteral("Collegata")), EsitoEliminazione::Errore);
    QVERIFY(QFileInfo::exists(radice.filePath(QStringLiteral("altrove/dato.txt"))));
}

void TestAziende::creaEdElenca()
{
    AmbienteTest amb;
    QVERIFY(ElencoAziende(amb.Programma(), {}).isEmpty());
    // Beta is made before Alfa, so the expected list shows sorting by name and not the order of
    // creation.
    QVERIFY(CreaAzienda(amb.Programma(), QStringLiteral("Beta")));
    QVERIFY(CreaAzienda(amb.Programma(), QStringLiteral("Alfa")));
    // Without the "AZ_" prefix a folder is no firm and stays out of the list.
    QDir(amb.Programma()).mkdir(QStringLiteral("Altro"));
    QCOMPARE(ElencoAziende(amb.Programma(), {}), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));
    // The new firm's database is the template's, ready to open.
    db::Connessione c(amb.ProgrammaFile(QStringLiteral("AZ_Alfa/Brevix.mdb")));
    // Opening proves little, since an empty file opens too, as CreaListaAccesso relies on. A
    // column that comes from the template shows the content was copied.
    QVERIFY(c.EsisteColonna(QStringLiteral("DatiAzienda"), QStringLiteral("ECF_Fax")));
}

void TestAziende::creaStessoNomeAltreMaiuscole()
{
    AmbienteTest amb;
    QVERIFY(CreaAzienda(amb.Programma(), QStringLiteral("Alfa")));
    // On a file system that tells case apart, AZ_Alfa and AZ_ALFA could stand side by side, so the
    // refusal must come from comparing names.
    QVERIFY(!CreaAzienda(amb.Programma(), QStringLiteral("ALFA")));
    QCOMPARE(ElencoAziende(amb.Programma(), {}), QStringList{QStringLiteral("Alfa")});
}

void TestAziende::creaSenzaModelloNonLasciaNulla()
{
    AmbienteTest amb;
    QFile::remove(amb.ProgrammaFile(QStringLiteral("MDB_Vuoto/Brevix.mdb")));
    QString errore;
    QVERIFY(!CreaAzienda(amb.Programma(), QStringLiteral("Gamma"), &errore));
    QVERIFY(!errore.isEmpty());
    // A folder left here would be listed as a firm even without a database, as the bare folders in
    // listaAccesso are.
    QVERIFY(!QFileInfo::exists(amb.ProgrammaFile(QStringLiteral("AZ_Gamma"))));
}

void TestAziende::eliminaTutto()
{
    AmbienteTest amb;
    const QString cartella = amb.CreaDitta(QStringLiteral("Alfa"));
    // Two nested levels and a file make the removal recurse; removing just the top level's files
    // would not be enough.
    QDir(cartella).mkpath(QStringLiteral("sotto/cartella"));
    QFile f(cartella + QStringLiteral("/sotto/cartella/file.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(EliminaAzienda(amb.Programma(), QStringLiteral("Alfa")), EsitoEliminazione::Eliminata);
    // Searching for "Alfa" anywhere in the entry names, hidden ones included, also catches a
    // folder that was renamed but not removed.
    QVERIFY(QDir(amb.Programma()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter(QStringLiteral("Alfa")).isEmpty());
    QVERIFY(ElencoAziende(amb.Programma(), {}).isEmpty());
}

void TestAziende::eliminaInUsoLasciaIntatta()
{
    AmbienteTest amb;
    const QString file = amb.CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    QProcess tenitore;
    tenitore.start(AmbienteTest::CartellaBinari() + QStringLiteral("/brevix_tenitore"), {file, QStringLiteral("condiviso")});
    // The helper's first output is the signal to go on; deleting earlier could find the file not
    // yet held.
    QVERIFY(tenitore.waitForReadyRead(10000));
    QCOMPARE(EliminaAzienda(amb.Programma(), QStringLiteral("Alfa")), EsitoEliminazione::InUso);
    QVERIFY(QFileInfo::exists(file));
    // Closing its input lets the helper end. The same deletion then succeeds, which shows that the
    // earlier InUso came from the helper's hold.
    tenitore.closeWriteChannel();
    QVERIFY(tenitore.waitForFinished(10000));
    QCOMPARE(EliminaAzienda(amb.Programma(), QStringLiteral("Alfa")), EsitoEliminazione::Eliminata);
}

namespace {
void CreaListaAccesso(const QString& file)
{
    {
        // The inner block closes the new empty file before the connection opens it.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
    }
    db::Connessione c(file);
    c.Esegui(QStringLiteral("CREATE TABLE Utenti (Utente TEXT, AccessoTotale INTEGER)"));
    c.Esegui(QStringLiteral("CREATE TABLE UtentiGruppi (Utente TEXT, Gruppo TEXT)"));
    c.Esegui(QStringLiteral("CREATE TABLE GruppiAziende (Gruppo TEXT, Azienda TEXT)"));
    // The spellings differ on purpose: "Misto" here, "misto" with group "g" in UtentiGruppi, "G"
    // in GruppiAziende, and the test asks for "MISTO".
    c.Esegui(QStringLiteral("INSERT INTO Utenti VALUES ('TOTALE', 1), ('LIMITATO', 0), ('SENZAGRUPPO', 0), ('GRUPPOVUOTO', 0), ('Misto', 0)"));
    // SENZAGRUPPO has no row here, and group V has none in GruppiAziende, which gives the two
    // refusals that follow an unknown user.
    c.Esegui(QStringLiteral("INSERT INTO UtentiGruppi VALUES ('LIMITATO', 'G'), ('LIMITATO', 'H'), ('GRUPPOVUOTO', 'V'), ('misto', 'g')"));
    c.Esegui(QStringLiteral("INSERT INTO GruppiAziende VALUES ('G', 'Alfa'), ('G', 'BETA'), ('H', 'Gamma')"));
}
}  // namespace

void TestAziende::listaAccesso_data()
{
    QTest::addColumn<QString>("utente");
    QTest::addColumn<QStringList>("elencate");
    QTest::addColumn<QString>("rifiuto");
    // Firms are listed as their folders spell them: the access list says "Alfa" and "BETA", the
    // result is "ALFA" and "Beta".
    const QStringList tutte = {QStringLiteral("ALFA"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    QTest::newRow("accesso totale") << QStringLiteral("TOTALE") << tutte << QString();
    // Only the first group counts: Gamma (group H) is not listed.
    QTest::newRow("gruppo") << QStringLiteral("LIMITATO") << QStringList{QStringLiteral("ALFA"), QStringLiteral("Beta")} << QString();
    // Names in the list are matched ignoring case, as the Jet file did.
    QTest::newRow("maiuscole diverse") << QStringLiteral("MISTO") << QStringList{QStringLiteral("ALFA"), QStringLiteral("Beta")} << QString();
    QTest::newRow("sconosciuto") << QStringLiteral("ESTRANEO") << QStringList()
                                 << QStringLiteral("L'utente di Windows corrente (ESTRANEO) non è nell'elenco di quelli autorizzati ad accedere agli archivi");
    QTest::newRow("senza gruppo") << QStringLiteral("SENZAGRUPPO") << QStringList()
                                  << QStringLiteral("L'utente di Windows corrente (SENZAGRUPPO) non è assegnato a nessun gruppo");
    QTest::newRow("senza aziende") << QStringLiteral("GRUPPOVUOTO") << QStringList()
                                   << QStringLiteral("All'utente di Windows corrente (GRUPPOVUOTO) non è assegnata nessuna azienda");
}

void TestAziende::listaAccesso()
{
    QFETCH(QString, utente);
    QFETCH(QStringList, elencate);
    QFETCH(QString, rifiuto);
    AmbienteTest amb;
    for (const char* n : {"ALFA", "Beta", "Gamma"})
        QDir(amb.Programma()).mkdir(QStringLiteral("AZ_") + QLatin1String(n));
    CreaListaAccesso(amb.ProgrammaFile(QStringLiteral("Utenti.mdb")));
    if (rifiuto.isEmpty()) {
        const ListaAccesso lista = CaricaListaAccesso(amb.Programma(), utente);
        QCOMPARE(ElencoAziende(amb.Programma(), lista), elencate);
        QVERIFY(amb.messaggi.mostrati.isEmpty());
    } else {
        const ListaAccesso lista = CaricaListaAccesso(amb.Programma(), utente);
        QCOMPARE(lista.rifiuto, rifiuto);
        // A refusal leaves ristretta false and aziende empty, so these fields do not reveal it; a
        // caller has to read rifiuto before using the list.
        QVERIFY(!lista.ristretta && lista.aziende.isEmpty());
        // The refusal is only returned as text; showing it is left to the caller.
        QVERIFY(amb.messaggi.mostrati.isEmpty());
    }
}

// Runs without a display. The moc file is included below because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_GUILESS_MAIN(TestAziende)
#include "tst_modAziende.moc"
