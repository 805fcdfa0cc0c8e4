// The updater's window: the installation folder it starts from, the checks before the update,
// BrevixC running, and how the update ends.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <memory>

#include "Aggiornamento/frmAggiorna.h"
#include "DittaVecchia.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "platform/IstanzaUnica.h"
#include "platform/Registro.h"

using namespace dittavecchia;

namespace {

// These three texts are written out again here instead of being read from the window, so a change
// of wording there makes the comparisons fail.
const QString NonEsiste = QStringLiteral("La cartella specificata non esiste");
const QString SenzaProgramma = QStringLiteral("La cartella specificata non contiene una installazione di Brevix contabilità");
const QString CartellaIgnota = QStringLiteral("Impossibile trovare la cartella in cui è installato Brevix contabilità. Verificare "
                                              "che il programma sia stato installato. E' possibile digitare manualmente la cartella.");

// Scrivi takes only section, key and value, so the application has to be selected first. It is
// cleared afterwards so that the selection does not carry over to the window built next.
void ScriviCartella(const QString& cartella)
{
    Registro::ImpostaApplicazione(QStringLiteral("Brevix"));
    Registro::Scrivi(QStringLiteral("Installazione"), QStringLiteral("Cartella"), cartella);
    Registro::ImpostaApplicazione(QString());
}

// Opening for writing is enough to create an empty BrevixC, and the file is closed when f goes out
// of scope. The folder must already exist.
void Programma(const QString& cartella)
{
    QFile f(QDir(cartella).filePath(QStringLiteral("BrevixC")));
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

// Qt Test runs init() and cleanup() around every data row, so each row gets a new environment and
// temporary folder. A slot ending in _data only supplies rows to the slot of the same name.
class TestFrmAggiorna : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cartellaIniziale_data();
    void cartellaIniziale();
    void controlliDellaCartella_data();
    void controlliDellaCartella();
    void brevixInEsecuzione();
    void aggiornamentoTerminato();
    void terminatoConErrori();

private:
    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<QTemporaryDir> tmp;
    QByteArray tmpPrima;
    // Kept apart from tmpPrima because qgetenv returns an empty array both for an unset variable
    // and for an empty one.
    bool tmpImpostata = false;
};

void TestFrmAggiorna::init()
{
    amb = std::make_unique<AmbienteTest>();
    // BrevixC's single-instance lock lives in the temporary folder: one of the test's own.
    tmp = std::make_unique<QTemporaryDir>();
    // The old state must be read before qputenv overwrites it, or cleanup() could not put it back.
    tmpImpostata = qEnvironmentVariableIsSet("TMPDIR");
    tmpPrima = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp->path()));
}

void TestFrmAggiorna::cleanup()
{
    // The variable is restored before the folder is deleted, so TMPDIR is not left naming a
    // directory that has gone. An originally unset variable is removed again, not set to empty.
    if (tmpImpostata)
        qputenv("TMPDIR", tmpPrima);
    else
        qunsetenv("TMPDIR");
    tmp.reset();
    amb.reset();
}

// Rows hold placeholders because Qt Test calls this slot before init(), when the paths of the
// coming row do not exist yet.
void TestFrmAggiorna::cartellaIniziale_data()
{
    QTest::addColumn<QString>("impostazione");  // "<programma>" for the program folder
    QTest::addColumn<bool>("programmaAccanto");  // BrevixC beside the updater
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QStringList>("messaggi");
    // This row and the next expect the same text: a folder /x and a folder /x/ must both appear in
    // the box as /x/, with one slash.
    QTest::newRow("impostazione senza barra") << "<programma>" << false << "<programma>/" << QStringList();
    QTest::newRow("impostazione con barra") << "<programma>/" << false << "<programma>/" << QStringList();
    // With no setting, the folder passed to the constructor is used if it holds BrevixC. In the
    // last row it does not, so the box stays empty and one message is expected.
    QTest::newRow("nessuna impostazione, BrevixC accanto") << "" << true << "<aggiorna>/" << QStringList();
    QTest::newRow("nessuna impostazione") << "" << false << "" << QStringList{CartellaIgnota};
}

void TestFrmAggiorna::cartellaIniziale()
{
    QFETCH(QString, impostazione);
    QFETCH(bool, programmaAccanto);
    QFETCH(QString, casella);
    QFETCH(QStringList, messaggi);
    QTemporaryDir aggiorna;
    if (programmaAccanto)
        Programma(aggiorna.path());
    const auto sostituisci = [&](QString s) {
        return s.replace(QLatin1String("<programma>"), amb->Programma()).replace(QLatin1String("<aggiorna>"), aggiorna.path());
    };
    // An empty value writes nothing at all, which is how the rows without a setting are produced.
    if (!impostazione.isEmpty())
        ScriviCartella(sostituisci(impostazione));
    frmAggiorna f(aggiorna.path());
    QCOMPARE(f.objectName(), QStringLiteral("Form1"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Aggiornamento di Brevix contabilità"));
    QCOMPARE(f.txtDirectory->text(), sostituisci(casella));
    QCOMPARE(f.lblSituazione->text(), QString());
    // The window is never shown or clicked here, so any message recorded comes from its
    // construction.
    QCOMPARE(amb->messaggi.Testi(), messaggi);
}

void TestFrmAggiorna::controlliDellaCartella_data()
{
    QTest::addColumn<QString>("cartella");  // under the program folder
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("vuota") << "" << NonEsiste;
    QTest::newRow("inesistente") << "manca" << NonEsiste;
    // MDB_Vuoto has to exist in the environment's program folder, otherwise this row would get the
    // message for a missing folder.
    QTest::newRow("senza BrevixC") << "MDB_Vuoto" << SenzaProgramma;
}

void TestFrmAggiorna::controlliDellaCartella()
{
    QFETCH(QString, cartella);
    QFETCH(QString, messaggio);
    ScriviCartella(amb->Programma());
    frmAggiorna f(amb->Programma());
    // The empty row clears the box explicitly, because the window starts with the folder from the
    // setting.
    f.txtDirectory->setText(cartella.isEmpty() ? QString() : amb->ProgrammaFile(cartella));
    QTest::mouseClick(f.cmdAggiorna, Qt::LeftButton);
    QCOMPARE(amb->messaggi.Testi(), QStringList{messaggio});
    // The slash is added to the box even when the check then fails: a path ending in /manca
    // becomes /manca/.
    if (!cartella.isEmpty())
        QCOMPARE(f.txtDirectory->text(), amb->ProgrammaFile(cartella) + QLatin1Char('/'));
    QCOMPARE(f.lblSituazione->text(), QString());
}

void TestFrmAggiorna::brevixInEsecuzione()
{
    Programma(amb->Programma());
    const QString ditta = amb->CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    Rendi(ditta);
    // The bytes are kept so that the refused update can be shown to have left the database
    // untouched.
    const QByteArray prima = LeggiFile(ditta);
    ScriviCartella(amb->Programma());
    // The test plays the running BrevixC by holding the lock of that name. The path is asked for
    // after init() has redirected TMPDIR, and tryLock(0) does not wait.
    QLockFile brevix(IstanzaUnica::NomeFileBlocco(QStringLiteral("BrevixC")));
    QVERIFY(brevix.tryLock(0));
    frmAggiorna f(amb->Programma());
    f.show();
    QTest::mouseClick(f.cmdAggiorna, Qt::LeftButton);
    QCOMPARE(amb->messaggi.Testi(), QStringList{frmAggiorna::TestoInEsecuzione()});
    QCOMPARE(amb->messaggi.mostrati.first().tipo, Messaggi::Tipo::Notifica);
    QVERIFY(LeggiFile(ditta) == prima);
    QVERIFY(f.isVisible());
    // Closed, the update goes through.
    brevix.unlock();
    // Without this the refusal from the first click would still be the first message, and the
    // check below would read that one.
    amb->messaggi.Pulisci();
    QTest::mouseClick(f.cmdAggiorna, Qt::LeftButton);
    // Only the first 13 characters are compared. value(0) gives an empty string if no message
    // came, so the test fails instead of reading past the list.
    QCOMPARE(amb->messaggi.Testi().value(0).left(13), QStringLiteral("Alcuni archiv"));
}

void TestFrmAggiorna::aggiornamentoTerminato()
{
    Programma(amb->Programma());
    const QString ditta = amb->CreaDitta(QStringLiteral("Alfa")) + QStringLiteral("/Brevix.mdb");
    {
        // Dropping a column gives the update something to repair. The inner block closes this
        // connection before the window works on the same file.
        db::Connessione c(ditta);
        c.Esegui(QStringLiteral("ALTER TABLE EserciziContabili DROP COLUMN ChiusoContoEconomico"));
    }
    ScriviCartella(amb->Programma());
    frmAggiorna f(amb->Programma());
    f.show();
    // Return in the text box must start the update just as the button does in the other tests.
    QTest::keyClick(f.txtDirectory, Qt::Key_Return);
    // Each database found and what was done to it.
    QCOMPARE(amb->messaggi.Testi().size(), 1);
    QVERIFY2(amb->messaggi.Ultimo().startsWith(QStringLiteral("Aggiornamento terminato\r\n\r\nAZ_Alfa/Brevix.mdb: aggiornato.")),
             qPrintable(amb->messaggi.Ultimo()));
    QCOMPARE(amb->messaggi.mostrati.first().tipo, Messaggi::Tipo::Notifica);
    QVERIFY(!f.isVisible());
    db::Connessione c(ditta);
    // The dropped column must be back, so the list of missing items is empty.
    QCOMPARE(modDatabase::MancantiNellaStruttura(c), QStringList());
    // BrevixC may start again.
    QLockFile brevix(IstanzaUnica::NomeFileBlocco(QStringLiteral("BrevixC")));
    // This succeeds only if the updater no longer holds the lock, even though its window object
    // still exists.
    QVERIFY(brevix.tryLock(0));
}

void TestFrmAggiorna::terminatoConErrori()
{
    Programma(amb->Programma());
    const QString occupata = amb->CreaDitta(QStringLiteral("Beta")) + QStringLiteral("/Brevix.mdb");
    Rendi(occupata);
    // This connection stays open until the test ends, so the database is in use during the whole
    // update.
    db::Connessione altroUtente(occupata);
    ScriviCartella(amb->Programma());
    frmAggiorna f(amb->Programma());
    f.show();
    QTest::mouseClick(f.cmdAggiorna, Qt::LeftButton);
    QCOMPARE(amb->messaggi.Testi().size(), 1);
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("AZ_Beta/Brevix.mdb: non aggiornato")));
    QCOMPARE(f.lblSituazione->text(), QStringLiteral("Aggiornamento terminato con errori"));
    // After an error the window stays open with the outcome in its label, whereas a successful
    // update closes it.
    QVERIFY(f.isVisible());
}

// The class is declared in this source file, so its moc output has to be included below.
QTEST_MAIN(TestFrmAggiorna)
#include "tst_frmAggiorna.moc"
