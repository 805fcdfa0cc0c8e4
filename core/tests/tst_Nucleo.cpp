// Messages, fatal errors, the parameter stack and the firm database connection.
#include <QtTest>
#include <QCryptographicHash>
#include <QProcess>

#include "ComeAltroUtente.h"
#include "Fixture.h"
#include "core/RifiutoOperazione.h"
#include "core/StackParametri.h"
#include "core/Schema.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "platform/Database.h"

// Each test builds its own AmbienteTest, which records the messages shown in messaggi and answers
// questions from messaggi.risposte. The tests on the firm file mostly prepare Brevix.mdb through a
// direct db::Connessione, then call ApriDatabase and look at its result, the messages and what is
// left in the file.
class TestNucleo : public QObject {
    Q_OBJECT

private slots:
    void stackOrdine();
    void stackOverflowUnderflow();
    void testiErroriFatali_data();
    void testiErroriFatali();
    void apriUnaVolta();
    void esclusivaNonConcessaSuCondivisa();
    void strutturaNonAggiornata();
    void strutturaPrecedenteAggiornata();
    void legameFatturaAccompagnatoriaAggiunto_data();
    void legameFatturaAccompagnatoriaAggiunto();
    void speseBancaEsentiAggiunte_data();
    void speseBancaEsentiAggiunte();
    void codiceSpeseEsentiAggiunto_data();
    void codiceSpeseEsentiAggiunto();
    void fileDanneggiato_data();
    void fileDanneggiato();
    void aperturaMentreAltriScrivono_data();
    void aperturaMentreAltriScrivono();
    void fileBloccoInutilizzabile();
    void aperturaRifiutataSenzaFine_data();
    void aperturaRifiutataSenzaFine();
    void dittaVecchiaConAltraPostazione_data();
    void dittaVecchiaConAltraPostazione();
    void codiceIvaUnico_data();
    void codiceIvaUnico();
    void monetaDefault_data();
    void monetaDefault();
    void monetaDefaultIlleggibile();
    void altroProcessoEsclusivo();
};

// The last value pushed comes out first, and each keeps its type: the number returns as a number
// and the text as text.
void TestNucleo::stackOrdine()
{
    AmbienteTest amb;
    StackParametri::Push(QStringLiteral("C"));
    StackParametri::Push(1);
    QCOMPARE(StackParametri::Pop(), QVariant(1));
    QCOMPARE(StackParametri::Pop(), QVariant(QStringLiteral("C")));
    QCOMPARE(StackParametri::Numero(), 0);
}

void TestNucleo::stackOverflowUnderflow()
{
    AmbienteTest amb;
    // 49 values fit without a message; the fiftieth is the one that ends the program.
    for (int i = 1; i <= 49; ++i)
        StackParametri::Push(i);
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    // QVERIFY_TERMINA expects the call to end the program. In the tests that ending can be caught,
    // so the stack can still be examined afterwards.
    QVERIFY_TERMINA(StackParametri::Push(50));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Stack overflow"));
    QCOMPARE(amb.messaggi.mostrati.last().tipo, Messaggi::Tipo::Messaggio);
    // The refused 50 was not stored: the values come back from 49 down to 1, and one more Pop is
    // an underflow.
    for (int i = 49; i >= 1; --i)
        QCOMPARE(StackParametri::Pop().toInt(), i);
    QVERIFY_TERMINA(StackParametri::Pop());
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Stack underflow"));
}

void TestNucleo::testiErroriFatali_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("3021") << 3021 << QStringLiteral("Si è verificato un errore imprevisto n. 3021 descrizione dell'errore:\n\nNessun record corrente.");
    QTest::newRow("zero") << 0 << QStringLiteral("Si è verificato un errore imprevisto n. 0 descrizione dell'errore:\n\nNessun record corrente.");
    // The minus sign takes the place of the space before the number: "n. 3021" but "n.-5".
    QTest::newRow("negativo") << -5 << QStringLiteral("Si è verificato un errore imprevisto n.-5 descrizione dell'errore:\n\nNessun record corrente.");
}

void TestNucleo::testiErroriFatali()
{
    QFETCH(int, numero);
    QFETCH(QString, atteso);
    AmbienteTest amb;
    // The description is that of the same error in each row, so the number is the only part of the
    // text that changes.
    QVERIFY_TERMINA(modMessaggi::ErroreImprevisto(numero, db::DescrizioneErrore(db::ErrNessunRecordCorrente)));
    QCOMPARE(amb.messaggi.Ultimo(), atteso);
    QVERIFY_TERMINA(modMessaggi::ErroreInterno(QStringLiteral("Errore parametro")));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Errore parametro"));
}

void TestNucleo::apriUnaVolta()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    // Entering a firm does not open its database; the connection exists only after ApriDatabase.
    QVERIFY(!modDatabase::DatabaseDitta());
    QVERIFY(modDatabase::ApriDatabase());
    db::Connessione* prima = modDatabase::DatabaseDitta();
    QVERIFY(prima);
    // Opening again succeeds and keeps the connection already there. The pointer comparison
    // matters, because code holding the first pointer would be left with a dead one if a second
    // connection replaced it.
    QVERIFY(modDatabase::ApriDatabase());
    QCOMPARE(modDatabase::DatabaseDitta(), prima);
    modDatabase::ChiudiDatabase();
    QVERIFY(!modDatabase::DatabaseDitta());
    modDatabase::ChiudiDatabase();  // nothing open: nothing happens
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

void TestNucleo::esclusivaNonConcessaSuCondivisa()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase(false));
    QVERIFY(!modDatabase::ApriDatabase(true));  // told, not silently downgraded
    // The refused request must leave the shared connection open and unchanged. To go from shared
    // to exclusive the firm has to be closed first.
    QVERIFY(!modDatabase::DatabaseDitta()->Esclusiva());
    modDatabase::ChiudiDatabase();
    QVERIFY(modDatabase::ApriDatabase(true));
    QVERIFY(modDatabase::DatabaseDitta()->Esclusiva());
    // Asking for exclusive use when the connection already has it is granted.
    QVERIFY(modDatabase::ApriDatabase(true));
}

namespace {
// Digest of the whole file, taken before and after an opening to show that not a single byte was
// changed.
QByteArray Impronta(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
}  // namespace

void TestNucleo::strutturaNonAggiornata()
{
    AmbienteTest amb;
    const QString cartella = amb.EntraInDitta(QStringLiteral("Vecchia"));
    const QString file = cartella + QStringLiteral("/Brevix.mdb");
    {
        // The inner block closes this connection before ApriDatabase runs, so the opening finds a
        // changed file and not another user in it.
        db::Connessione c(file);
        // The column goes but the structure number in the file is not touched. The file still
        // claims to be current, and the fault has to be found by comparing its columns with the
        // schema.
        c.Esegui(QStringLiteral("ALTER TABLE DatiAzienda DROP COLUMN ECF_Fax"));
    }
    // Taken after the column was dropped: what must stay the same is the file as the opening finds
    // it.
    const QByteArray prima = Impronta(file);
    QVERIFY(!modDatabase::ApriDatabase());  // told, and the program goes on
    QCOMPARE(amb.messaggi.mostrati.size(), 1);
    const QString testo = amb.messaggi.Ultimo();
    // The comparison stops at the quotation mark that opens the site's address, and the next one
    // resumes after the closing mark, so the address itself is not tied to this test.
    QVERIFY(testo.startsWith(QStringLiteral("ATTENZIONE: La struttura degli archivi non è aggiornata alla versione di Brevix che si sta utilizzando.\r\n\r\n"
                                            "Per questo motivo il programma non è in grado di funzionare correttamente.\r\n\r\n"
                                            "Per risolvere il problema è sufficiente effettuare l'aggiornamento alla versione più recente.\r\n\r\n"
                                            "Per ottenere l'aggiornamento è possibile collegarsi al sito internet \"")));
    // Then what to do when the update is already installed.
    QVERIFY(testo.contains(QStringLiteral("\" e seguire il collegamento \"Aggiornamenti\".\r\n\r\n")));
    QVERIFY(testo.endsWith(QStringLiteral("eseguire ./Aggiorna nella cartella del programma prima di riaprire l'azienda.")));
    QVERIFY(!modDatabase::DatabaseDitta());
    QCOMPARE(Impronta(file), prima);
}

void TestNucleo::strutturaPrecedenteAggiornata()
{
    // A file of the earlier structure gains the columns added since when opened, rows kept.
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
    {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("ALTER TABLE Utenti DROP COLUMN Fallimenti"));
        c.Esegui(QStringLiteral("ALTER TABLE Utenti DROP COLUMN UltimoFallimento"));
        c.Esegui(QStringLiteral("INSERT INTO Utenti (Utente, Password, Abilitazioni, Checksum) VALUES ('ANNA', '', 'x', 7)"));
        // Besides dropping the columns, the number must go back to 1, because it tells the opening
        // that this is an earlier structure to be brought up to date. Compare
        // strutturaNonAggiornata, where a column is missing under an unchanged number and the firm
        // is refused.
        c.Esegui(QStringLiteral("PRAGMA user_version = 1"));
    }
    QVERIFY(modDatabase::ApriDatabase());
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    db::Connessione& c = modDatabase::Db();
    QVERIFY(modDatabase::MancantiNellaStruttura(c).isEmpty());
    QCOMPARE(c.Valore(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Versione());
    // The user already stored keeps its values. The added failure count starts at 0 and the time
    // of the last failure is Null, not an empty text.
    QCOMPARE(c.Righe(QStringLiteral("SELECT Utente, Abilitazioni, Checksum, Fallimenti, UltimoFallimento FROM Utenti")),
             (QList<QVariantList>{{QStringLiteral("ANNA"), QStringLiteral("x"), qint64(7), qint64(0), QVariant(QMetaType::fromType<QString>())}}));
    // Up to date, the next opening changes nothing.
    modDatabase::ChiudiDatabase();
    // Measured with the firm closed, then again after a second opening and closing: an update that
    // ran again would change the digest.
    const QByteArray prima = Impronta(file);
    QVERIFY(modDatabase::ApriDatabase());
    modDatabase::ChiudiDatabase();
    QCOMPARE(Impronta(file), prima);
}

void TestNucleo::legameFatturaAccompagnatoriaAggiunto_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::newRow("preventivi") << QStringLiteral("TestataPreventivi");
    QTest::newRow("ordini cliente") << QStringLiteral("TestataOrdCli");
    QTest::newRow("documenti generici") << QStringLiteral("TestataDocGen1");
}

// Runs once for each header table. The column is taken away from all three each time, as an old
// file would lack it everywhere, while the stored document goes into the table of the row.
void TestNucleo::legameFatturaAccompagnatoriaAggiunto()
{
    // A file made before the link to accompanying invoices gains the column and its index on
    // the three headers when opened; the headers it holds keep their values.
    QFETCH(QString, tabella);
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
    const QString indice = Schema::NomeIndiceSql(tabella, QStringLiteral("idFattAcc"));
    {
        db::Connessione c(file);
        for (const QString& t : {QStringLiteral("TestataPreventivi"), QStringLiteral("TestataOrdCli"), QStringLiteral("TestataDocGen1")}) {
            // The index has to go first: SQLite refuses to drop a column that an index still uses.
            c.Esegui(QStringLiteral("DROP INDEX \"%1\"").arg(Schema::NomeIndiceSql(t, QStringLiteral("idFattAcc"))));
            c.Esegui(QStringLiteral("ALTER TABLE %1 DROP COLUMN idFattAcc").arg(t));
        }
        // The document below refers to customer 1, so the customer is stored before it.
        c.Esegui(QStringLiteral("INSERT INTO CliFor (idCliFor, nomeAbituale, RagioneSociale1) VALUES (1, 'ROSSI', 'ROSSI')"));
        c.Esegui(QStringLiteral("INSERT INTO %1 (IdDocumento, Numero, Anno, Data, IdClifor, idFattura) VALUES (5, 12, 2014, '2014-03-05', 1, 40)")
                     .arg(tabella));
        c.Esegui(QStringLiteral("PRAGMA user_version = 2"));
        // Confirms the preparation: if the column were still there, the checks after the opening
        // would pass without an update having been made.
        QVERIFY(!c.EsisteColonna(tabella, QStringLiteral("idFattAcc")));
    }
    QVERIFY(modDatabase::ApriDatabase());
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    db::Connessione& c = modDatabase::Db();
    QVERIFY(modDatabase::MancantiNellaStruttura(c).isEmpty());
    // The index is looked up by the name that Schema gives it, ignoring case. A count of 1 means
    // that it was created again and not doubled.
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"), {indice}).toInt(), 1);
    // The invoice link 40 is kept, and the new column is Null for a document stored before it
    // existed.
    QCOMPARE(c.Righe(QStringLiteral("SELECT Numero, idFattura, idFattAcc FROM %1").arg(tabella)),
             (QList<QVariantList>{{qint64(12), qint64(40), QVariant(QMetaType::fromType<QString>())}}));
    // The column is usable: the index serves the selection of unbilled documents.
    c.Esegui(QStringLiteral("UPDATE %1 SET idFattAcc = 9 WHERE IdDocumento = 5").arg(tabella));
    // The single document had Null here; with 9 written to it, none is left in the selection.
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM %1 WHERE idFattAcc IS NULL").arg(tabella)).toInt(), 0);
}

void TestNucleo::speseBancaEsentiAggiunte_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::newRow("fatture") << QStringLiteral("TestataFatture");
    QTest::newRow("fatture accompagnatorie") << QStringLiteral("TestataFattAcc");
}

void TestNucleo::speseBancaEsentiAggiunte()
{
    // A file made before the invoices kept their exempt bank charges gains the column on both
    // invoice headers when opened; a stored header keeps its values and holds none there.
    QFETCH(QString, tabella);
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
    {
        db::Connessione c(file);
        // Both invoice tables lose the column although the stored invoice is in one of them:
        // MancantiNellaStruttura later looks at the whole file and would list the other table too.
        for (const QString& t : {QStringLiteral("TestataFatture"), QStringLiteral("TestataFattAcc")})
            c.Esegui(QStringLiteral("ALTER TABLE %1 DROP COLUMN SpeseBancaEsenti").arg(t));
        c.Esegui(QStringLiteral("INSERT INTO CliFor (idCliFor, nomeAbituale, RagioneSociale1) VALUES (1, 'ROSSI', 'ROSSI')"));
        c.Esegui(QStringLiteral("INSERT INTO %1 (IdDocumento, Numero, Anno, Data, IdClifor, SpeseBanca) VALUES (5, 12, 2014, '2014-03-05', 1, 2.58)")
                     .arg(tabella));
        // Structure 3 is the number given to a file that has the link to accompanying invoices but
        // not this column.
        c.Esegui(QStringLiteral("PRAGMA user_version = 3"));
    }
    QVERIFY(modDatabase::ApriDatabase());
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    db::Connessione& c = modDatabase::Db();
    QVERIFY(modDatabase::MancantiNellaStruttura(c).isEmpty());
    QCOMPARE(c.Valore(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Versione());
    // The charge of 2.58 is unchanged. The new column must be Null for an old invoice, so that it
    // is not taken for one marked 'S'.
    QCOMPARE(c.Righe(QStringLiteral("SELECT Numero, SpeseBanca, SpeseBancaEsenti FROM %1").arg(tabella)),
             (QList<QVariantList>{{qint64(12), 2.58, QVariant(QMetaType::fromType<QString>())}}));
    c.Esegui(QStringLiteral("UPDATE %1 SET SpeseBancaEsenti = 'S' WHERE IdDocumento = 5").arg(tabella));
    QCOMPARE(c.Valore(QStringLiteral("SELECT SpeseBancaEsenti FROM %1").arg(tabella)).toString(), QStringLiteral("S"));
}

void TestNucleo::codiceSpeseEsentiAggiunto_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::newRow("fatture") << QStringLiteral("TestataFatture");
    QTest::newRow("fatture accompagnatorie") << QStringLiteral("TestataFattAcc");
}

void TestNucleo::codiceSpeseEsentiAggiunto()
{
    // A file made before the invoices kept the exempt code of their bank charges gains the column
    // on both invoice headers when opened; a stored header keeps its flag and holds no code.
    QFETCH(QString, tabella);
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
    {
        db::Connessione c(file);
        // As in speseBancaEsentiAggiunte, both headers lose the column and one of them receives
        // the invoice.
        for (const QString& t : {QStringLiteral("TestataFatture"), QStringLiteral("TestataFattAcc")})
            c.Esegui(QStringLiteral("ALTER TABLE %1 DROP COLUMN CodIVASpeseEsenti").arg(t));
        c.Esegui(QStringLiteral("INSERT INTO CliFor (idCliFor, nomeAbituale, RagioneSociale1) VALUES (1, 'ROSSI', 'ROSSI')"));
        // The invoice already carries the flag 'S', added one structure earlier. The update has to
        // keep it while it adds an empty code beside it.
        c.Esegui(QStringLiteral("INSERT INTO %1 (IdDocumento, Numero, Anno, Data, IdClifor, SpeseBanca, SpeseBancaEsenti) "
                                "VALUES (5, 12, 2014, '2014-03-05', 1, 2.58, 'S')")
                     .arg(tabella));
        c.Esegui(QStringLiteral("PRAGMA user_version = 4"));
    }
    QVERIFY(modDatabase::ApriDatabase());
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    db::Connessione& c = modDatabase::Db();
    QVERIFY(modDatabase::MancantiNellaStruttura(c).isEmpty());
    QCOMPARE(c.Valore(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Versione());
    // Null is tested inside the query and comes back as the integer 1, so the comparison does not
    // depend on the type of an empty value.
    QCOMPARE(c.Righe(QStringLiteral("SELECT Numero, SpeseBanca, SpeseBancaEsenti, CodIVASpeseEsenti IS NULL FROM %1").arg(tabella)),
             (QList<QVariantList>{{qint64(12), 2.58, QStringLiteral("S"), qint64(1)}}));
    c.Esegui(QStringLiteral("UPDATE %1 SET CodIVASpeseEsenti = 8 WHERE IdDocumento = 5").arg(tabella));
    QCOMPARE(c.Valore(QStringLiteral("SELECT CodIVASpeseEsenti FROM %1").arg(tabella)).toInt(), 8);
}

void TestNucleo::fileDanneggiato_data()
{
    QTest::addColumn<QByteArray>("contenuto");  // empty: one page of the template spoilt
    QTest::newRow("non un database") << QByteArray("questo non è un database").repeated(200);
    // An empty QByteArray built from "" is not null, while the default-built one in the next row
    // is. The test tells the two rows apart by isNull, so replacing either form with the other
    // would change the case being tested.
    QTest::newRow("vuoto") << QByteArray("");
    QTest::newRow("pagina rovinata") << QByteArray();
}

void TestNucleo::fileDanneggiato()
{
    QFETCH(QByteArray, contenuto);
    AmbienteTest amb;
    const QString cartella = amb.EntraInDitta(QStringLiteral("Rotta"));
    QFile f(cartella + QStringLiteral("/Brevix.mdb"));
    if (contenuto.isNull()) {
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Writes 4096 bytes starting at 30 * 4096 = 122880. The beginning of the file stays
        // intact, so it still looks like a database and the damage lies further in.
        f.seek(30 * 4096);
        f.write(QByteArray(4096, '\xA5'));
    } else {
        // Truncate discards the old content. With the "vuoto" row nothing is written afterwards
        // and the file is left zero bytes long.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenuto);
    }
    f.close();
    const QByteArray prima = Impronta(f.fileName());
    // Refused, the program going on: the firm can be restored from its menu.
    QVERIFY(!modDatabase::ApriDatabase());
    // Exactly one message, with the absolute path of the file. A damaged file must not be reported
    // as an outdated structure.
    QCOMPARE(amb.messaggi.Testi(), QStringList{db::TestoDanneggiato(QFileInfo(f).absoluteFilePath())});
    QVERIFY(amb.messaggi.Ultimo().contains(QStringLiteral("ripristinare")));
    QVERIFY(!modDatabase::DatabaseDitta());
    // The refused opening has not tried to repair or rewrite the file.
    QCOMPARE(Impronta(f.fileName()), prima);
}

void TestNucleo::aperturaMentreAltriScrivono_data()
{
    QTest::addColumn<int>("durata");  // how long the other user's commit holds the file; -1 beyond the wait
    QTest::addColumn<QList<bool>>("risposte");
    QTest::newRow("breve") << 1500 << QList<bool>{};
    QTest::newRow("lungo, annulla") << -1 << QList<bool>{false};
}

void TestNucleo::aperturaMentreAltriScrivono()
{
    QFETCH(int, durata);
    QFETCH(QList<bool>, risposte);
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    db::Connessione altro(file);
    // An exclusive transaction stands for a commit in progress: while it lasts, the opening cannot
    // read the file.
    altro.Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
    // The block runs the COMMIT once the wait has reached the given length. For -1 the length is
    // AttesaBlocchi + 1, just past the longest wait, so the opening gives up before the COMMIT is
    // ever run.
    BloccoPerUnPo blocco(durata < 0 ? db::AttesaBlocchi + 1 : durata, [&] { altro.Esegui(QStringLiteral("COMMIT")); });
    amb.messaggi.risposte = risposte;
    if (durata >= 0) {
        QVERIFY(modDatabase::ApriDatabase());
        QVERIFY(amb.messaggi.mostrati.isEmpty());
        // The opening succeeded because it waited the other user out, and not because the lock
        // failed to hold it.
        QVERIFY(blocco.attesa >= durata);
        return;
    }
    // Still locked once the wait is used up: the sharing question, never "not updated"; given up,
    // the opening is refused and the program goes on.
    QVERIFY(!modDatabase::ApriDatabase());
    // Two messages: the question whether to try again, answered no through risposte, and then the
    // notice that the firm was not opened.
    QCOMPARE(amb.messaggi.mostrati.size(), 2);
    QCOMPARE(amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    QVERIFY(!modDatabase::DatabaseDitta());
    // The callback did not run in this case, so the transaction is still open and is ended by
    // hand.
    altro.Esegui(QStringLiteral("ROLLBACK"));
}

void TestNucleo::fileBloccoInutilizzabile()
{
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    // A directory with the name of the lock file takes its place, so the lock file can be neither
    // created nor opened.
    QVERIFY(QDir().mkdir(db::BloccoFile::NomeFileBlocco(file)));
    QVERIFY(!modDatabase::ApriDatabase(true));  // told, and the program goes on
    QCOMPARE(amb.messaggi.mostrati.size(), 1);
    QVERIFY(amb.messaggi.Ultimo().startsWith(QStringLiteral("Impossibile usare il file di blocco degli archivi")));
    QVERIFY(!modDatabase::DatabaseDitta());
}

namespace {
enum class Causa { NonLeggibile, Esclusivo, Annulla, Struttura };
}
// Needed to use Causa as a column of test data. The macro specialises a template of Qt and has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Causa)

void TestNucleo::aperturaRifiutataSenzaFine_data()
{
    QTest::addColumn<Causa>("causa");
    QTest::addColumn<int>("durata");  // how long the other user holds the file, in the wait's time
    QTest::addColumn<QString>("inizio");  // of the message; empty: the firm opens
    QTest::addColumn<QString>("rimedio");  // what the message says to do
    QTest::newRow("file non leggibile") << Causa::NonLeggibile << 0
                                        << QStringLiteral("Impossibile aprire gli archivi: questo utente non ha il permesso di leggere il file")
                                        << QStringLiteral("chiedere all'amministratore del sistema");
    // One second is within the wait, so the firm opens without a message; six seconds, in the next
    // row, are beyond it.
    QTest::newRow("uso esclusivo per 1 s") << Causa::Esclusivo << 1000 << QString() << QString();
    QTest::newRow("uso esclusivo per 6 s")
        << Causa::Esclusivo << 6000
        << QStringLiteral("Impossibile proseguire: un altro utente sta utilizzando gli archivi in modo esclusivo")
        << QStringLiteral("Riprovare quando avrà terminato");
    // One unit past the wait: the lock outlasts it, the question appears and the test answers no.
    QTest::newRow("attesa annullata") << Causa::Annulla << db::AttesaBlocchi + 1
                                      << QStringLiteral("Gli archivi non sono stati aperti: un altro utente li sta aggiornando")
                                      << QStringLiteral("Riprovare tra qualche istante");
    QTest::newRow("struttura non allineabile") << Causa::Struttura << 0 << QStringLiteral("ATTENZIONE: La struttura degli archivi")
                                               << QStringLiteral("eseguire ./Aggiorna");
}

// Whatever keeps the firm from opening is told with what to do, and the program goes on: once
// the cause is gone the same run opens the firm.
void TestNucleo::aperturaRifiutataSenzaFine()
{
    QFETCH(Causa, causa);
    QFETCH(int, durata);
    QFETCH(QString, inizio);
    QFETCH(QString, rimedio);
    if (causa == Causa::NonLeggibile)
        RIGA_COME_ALTRO_UTENTE();
    AmbienteTest amb;
    // The path is made absolute because the message about the unreadable file is searched for it
    // further down.
    const QString file = QFileInfo(amb.EntraInDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb")).absoluteFilePath();
    db::BloccoFile esclusivo;
    std::unique_ptr<db::Connessione> altro;
    // Removes the cause, in whatever way the row needs. The lambdas capture by reference, so the
    // lock and the second connection are declared before the switch and outlive the case that sets
    // them up.
    std::function<void()> togli;
    switch (causa) {
    case Causa::NonLeggibile:
        QVERIFY(QFile::setPermissions(file, {}));
        togli = [&] { QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); };
        break;
    case Causa::Esclusivo:
        esclusivo.Acquisisci(file, true);  // a description of its own: another user, for the lock
        togli = [&] { esclusivo.Rilascia(); };
        break;
    case Causa::Annulla:
        // Held by a pointer declared outside the switch: a connection local to the case would
        // close at its end and release the lock before the opening is tried.
        altro = std::make_unique<db::Connessione>(file);
        altro->Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
        amb.messaggi.risposte = {false};
        togli = [&] { altro->Esegui(QStringLiteral("ROLLBACK")); };
        break;
    case Causa::Struttura: {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("ALTER TABLE DatiAzienda DROP COLUMN ECF_Fax"));
        togli = [&] {
            // QFile::copy does not overwrite an existing file, so the damaged one is removed
            // before the model is copied in its place. The connection c has been closed by then,
            // at the end of its case.
            QFile::remove(file);
            QFile::copy(AmbienteTest::Modello(), file);
        };
        break;
    }
    }
    // The other user ends after `durata` of the opening's wait.
    BloccoPerUnPo blocco(durata, durata > 0 ? togli : std::function<void()>());
    // Ending the program would throw out of this call and fail the test.
    const bool aperta = modDatabase::ApriDatabase();
    // An empty beginning marks the row in which the firm opens: no message, and a wait at least as
    // long as the other user's hold.
    if (inizio.isEmpty()) {
        QVERIFY(aperta);
        QVERIFY(amb.messaggi.mostrati.isEmpty());
        QVERIFY(blocco.attesa >= durata);
        return;
    }
    QVERIFY(!aperta);
    QVERIFY(!modDatabase::DatabaseDitta());
    const QString testo = amb.messaggi.Ultimo();
    QVERIFY2(testo.startsWith(inizio), qPrintable(testo));
    QVERIFY2(testo.contains(rimedio), qPrintable(testo));
    if (causa == Causa::NonLeggibile)
        QVERIFY(testo.contains(file));
    // Exclusive use by another is waited for exactly as long as a database lock, no less and no
    // more.
    if (causa == Causa::Esclusivo)
        QCOMPARE(blocco.attesa, db::AttesaBlocchi);  // waited for as long as a lock
    // In the refused rows the hold outlasts the wait or has no duration at all, so the cause is
    // still there and is removed here. The messages are then cleared, so that the last check
    // concerns the second opening alone.
    togli();
    amb.messaggi.Pulisci();
    QVERIFY(modDatabase::ApriDatabase());
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

void TestNucleo::dittaVecchiaConAltraPostazione_data()
{
    QTest::addColumn<bool>("scrive");    // the other station writes; else it only reads the firm
    QTest::addColumn<bool>("chiude");    // it closes the firm while the question is on screen, and Riprova is pressed
    QTest::addColumn<QStringList>("testi");  // every message shown
    QTest::newRow("legge, annulla") << false << false
                                    << QStringList{modDatabase::TestoApertaAltrove(), modDatabase::TestoApertaAltroveAnnullata()};
    // After the other station closes and Riprova is pressed the opening goes through, so the
    // question is the only message.
    QTest::newRow("legge, chiude, riprova") << false << true << QStringList{modDatabase::TestoApertaAltrove()};
    // The lock question, which only contains its words.
    QTest::newRow("scrive, annulla") << true << false
                                     << QStringList{QStringLiteral("Impossibile leggere i dati"), modDatabase::TestoAttesaAnnullata()};
}

// A firm file of an older version gains an index at its opening. Another station that only reads
// the firm keeps that write from ending: the user is told the firm is open there and that Riprova
// works once it is closed; one that writes is still told as updating the firm.
void TestNucleo::dittaVecchiaConAltraPostazione()
{
    QFETCH(bool, scrive);
    QFETCH(bool, chiude);
    QFETCH(QStringList, testi);
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
    const QString indice = QStringLiteral("PrimanotaDocumenti_DataRegistrazione");
    // Counts the index in whichever connection it is given: 1 if the file has it, 0 if not.
    const auto indici = [&](db::Connessione& c) {
        return c.Valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {indice}).toInt();
    };
    db::Connessione altra(file);
    // Dropped outside a transaction, so the change is final at once and the ROLLBACK further down
    // does not bring the index back.
    altra.Esegui(QStringLiteral("DROP INDEX ") + indice);
    if (scrive) {
        // BEGIN IMMEDIATE takes the write lock at once, which makes this station one that is
        // updating the firm.
        altra.Esegui(QStringLiteral("BEGIN IMMEDIATE"));
        altra.Esegui(QStringLiteral("UPDATE DatiAzienda SET Citta = 'ROMA'"));
    } else {
        // A plain BEGIN locks nothing by itself. The SELECT that follows takes the shared lock and
        // keeps it until the transaction ends; without it the other station would not be in the
        // way.
        altra.Esegui(QStringLiteral("BEGIN"));
        QCOMPARE(altra.Valore(QStringLiteral("SELECT count(*) FROM PrimanotaDocumenti")).toInt(), 0);
    }
    // The answer given to the question: true presses Riprova, false Annulla.
    amb.messaggi.risposte = {chiude};
    // Called while the message is on screen, before the answer is used: the other station ends its
    // transaction here, so the new attempt finds the file free.
    amb.messaggi.mostrando = [&](const GestoreTest::Voce& v) {
        if (chiude && v.tipo == Messaggi::Tipo::RiprovaAnnulla)
            altra.Esegui(QStringLiteral("ROLLBACK"));
    };
    const bool aperta = modDatabase::ApriDatabase();
    QCOMPARE(aperta, chiude);
    QCOMPARE(amb.messaggi.mostrati.size(), testi.size());
    QCOMPARE(amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    // Messages are matched by the words they contain, in order, since the lock question is known
    // here only by part of its text.
    for (int i = 0; i < testi.size(); ++i)
        QVERIFY2(amb.messaggi.mostrati.at(i).testo.contains(testi.at(i)), qPrintable(amb.messaggi.mostrati.at(i).testo));
    if (aperta) {
        QCOMPARE(indici(modDatabase::Db()), 1);
        return;
    }
    QVERIFY(!modDatabase::DatabaseDitta());
    altra.Esegui(QStringLiteral("ROLLBACK"));
    // Once the other station has let go, the index is still missing: the refused opening left no
    // half-made update behind.
    QCOMPARE(indici(altra), 0);
}

void TestNucleo::codiceIvaUnico_data()
{
    QTest::addColumn<int>("righe");
    QTest::addColumn<bool>("unico");
    QTest::newRow("nessuno") << 0 << false;
    QTest::newRow("uno") << 1 << true;
    QTest::newRow("due") << 2 << false;
}

void TestNucleo::codiceIvaUnico()
{
    QFETCH(int, righe);
    QFETCH(bool, unico);
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    qint64 id = 0;
    {
        db::Connessione c(file);
        // The model may bring VAT codes of its own; they are removed so that the number of rows is
        // the one under test.
        c.Esegui(QStringLiteral("DELETE FROM TabellaIVA"));
        for (int i = 0; i < righe; ++i) {
            id = 20 + i;
            c.Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione) VALUES (?, ?)"), {id, QStringLiteral("Aliquota")});
        }
    }
    QVERIFY(modDatabase::ApriDatabase());
    // The ids are 20 and 21. With one row the answer is 20; with none or with two there is no
    // single code to propose, and the answer is 0.
    QCOMPARE(modDatabase::CodiceIvaUnico(), unico ? int(id) : 0);
}

void TestNucleo::monetaDefault_data()
{
    QTest::addColumn<QVariant>("moneta");
    QTest::addColumn<bool>("valida");
    QTest::newRow("lire") << QVariant(QStringLiteral("L")) << true;
    QTest::newRow("euro") << QVariant(QStringLiteral("E")) << true;
    QTest::newRow("altro") << QVariant(QStringLiteral("X")) << false;
    // The comparison is case-sensitive: "e" is not accepted for "E".
    QTest::newRow("minuscola") << QVariant(QStringLiteral("e")) << false;
    QTest::newRow("vuota") << QVariant(QStringLiteral("")) << false;
    QTest::newRow("Null") << QVariant() << false;
}

// A firm row whose currency is neither lire nor euro is damaged data: the opening refuses the
// firm with a message, closes what it opened and the program goes on.
void TestNucleo::monetaDefault()
{
    QFETCH(QVariant, moneta);
    QFETCH(bool, valida);
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    {
        db::Connessione c(file);
        c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = ?"), {moneta});
    }
    QString vista;
    // The hook receives the currency read at the opening. vista stays null unless it is called,
    // and that shows below that a refused value is not passed on.
    modOpzioni::AllaLetturaMonetaDefault = [&vista](const QString& m) { vista = m; };
    if (valida) {
        QVERIFY(modDatabase::ApriDatabase());
        QCOMPARE(OpzioniProgramma.MonetaDefault, moneta.toString());
        QCOMPARE(vista, moneta.toString());
    } else {
        // Set beforehand to a known value, so that the test can tell that the refused opening has
        // not overwritten the option.
        OpzioniProgramma.MonetaDefault = QStringLiteral("L");
        QVERIFY(!modDatabase::ApriDatabase());
        // Null and empty text both appear in the message as two quotation marks with nothing
        // between them.
        QCOMPARE(amb.messaggi.Testi(),
                 QStringList{QStringLiteral("Impossibile aprire gli archivi: la moneta di conto della ditta (\"") + moneta.toString()
                             + QStringLiteral("\") non è né lire (L) né euro (E).\r\n\r\nPer continuare a "
                                              "lavorare è necessario ripristinare gli archivi dall'ultima copia di salvataggio "
                                              "(menu Archivi, Ripristino copie).")});
        QVERIFY(!modDatabase::DatabaseDitta());  // the refused opening closed what it opened
        QCOMPARE(OpzioniProgramma.MonetaDefault, QStringLiteral("L"));
        QVERIFY(vista.isNull());
        // A window that reaches the closed firm anyway is refused, and the program goes on.
        QVERIFY_THROWS_EXCEPTION(RifiutoOperazione, Contesto::Corrente().Db());
        db::Connessione c(file);
        const QVariant lasciata = c.Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00"));
        // Null and "" give the same text, so whether the value is Null is compared separately: the
        // refused opening must not turn one into the other in the file.
        QCOMPARE(lasciata.isNull(), moneta.isNull());
        QCOMPARE(lasciata.toString(), moneta.toString());
    }
    // The hook is global and its lambda refers to the local vista, so it has to be removed before
    // this function returns.
    modOpzioni::AllaLetturaMonetaDefault = nullptr;
}

void TestNucleo::monetaDefaultIlleggibile()
{
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    {
        db::Connessione c(file);
        // The currency cannot be read at all here, unlike the rows of monetaDefault, where the
        // column exists with a wrong value. The structure check has to come first and give its own
        // message.
        c.Esegui(QStringLiteral("ALTER TABLE KZER00 DROP COLUMN MonetaDefault"));
    }
    // A missing column of the schema description is an outdated structure.
    QVERIFY(!modDatabase::ApriDatabase());
    QCOMPARE(amb.messaggi.mostrati.size(), 1);
    QVERIFY(amb.messaggi.Ultimo().startsWith(modDatabase::TestoStrutturaNonAggiornata()));
    QVERIFY(!modDatabase::DatabaseDitta());
    db::Connessione c(file);
    // A missing column is listed as table and column joined by a dot; a missing table, as in the
    // check below, is listed by its name alone.
    QCOMPARE(modDatabase::MancantiNellaStruttura(c), QStringList{QStringLiteral("KZER00.MonetaDefault")});
    c.Esegui(QStringLiteral("DROP TABLE TabellaCDC"));
    QCOMPARE(modDatabase::MancantiNellaStruttura(c),
             (QStringList{QStringLiteral("KZER00.MonetaDefault"), QStringLiteral("TabellaCDC")}));
}

// The same conflict with a real second process, which takes the file in exclusive use and holds it
// until its input is closed.
void TestNucleo::altroProcessoEsclusivo()
{
    AmbienteTest amb;
    const QString file = amb.EntraInDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    QProcess tenitore;
    tenitore.start(AmbienteTest::CartellaBinari() + QStringLiteral("/brevix_tenitore"), {file, QStringLiteral("esclusivo")});
    QVERIFY(tenitore.waitForStarted());
    // The opening must not be tried before the other process has reported "pronto", or it could
    // get in ahead of the lock.
    QVERIFY(tenitore.waitForReadyRead(10000));
    QCOMPARE(tenitore.readLine().trimmed(), QByteArray("pronto"));

    // Waited for, then refused; the program goes on.
    QVERIFY(!modDatabase::ApriDatabase());
    QVERIFY(amb.messaggi.Ultimo().startsWith(
        QStringLiteral("Impossibile proseguire: un altro utente sta utilizzando gli archivi in modo esclusivo")));

    // Closing its input is the signal to let go. Waiting for its end makes sure that the lock is
    // gone before the next opening.
    tenitore.closeWriteChannel();
    QVERIFY(tenitore.waitForFinished(10000));
    QCOMPARE(tenitore.exitCode(), 0);
    amb.messaggi.Pulisci();
    QVERIFY(modDatabase::ApriDatabase());  // free again once the other process has gone

    // And the other way round: our shared connection keeps the other process from exclusive use.
    QProcess secondo;
    secondo.start(AmbienteTest::CartellaBinari() + QStringLiteral("/brevix_tenitore"), {file, QStringLiteral("esclusivo")});
    QVERIFY(secondo.waitForFinished(10000));
    // The other process cannot have the file while this one holds it shared: it ends by itself
    // with code 1 and prints the error number.
    QCOMPARE(secondo.exitCode(), 1);
    QCOMPARE(secondo.readAll().trimmed(), QByteArray("errore 3356"));
}

// These tests show no windows, so the guiless main is enough: it creates a QCoreApplication and
// needs no display.
QTEST_GUILESS_MAIN(TestNucleo)
#include "tst_Nucleo.moc"
