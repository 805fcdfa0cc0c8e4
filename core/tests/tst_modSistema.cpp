// Services over the operating system: user name, temporary files, external programs, files and
// versions.
#include <QtTest>

#include "Fixture.h"
#include "core/Record.h"
#include "core/modSistema.h"

#include <pwd.h>
#include <unistd.h>

using namespace modSistema;

namespace {

// The path is absolute because the bare name of this program is not started, as the row "percorso
// relativo" of comandoAttesa shows.
QString Figlio() { return QDir(AmbienteTest::CartellaBinari()).absoluteFilePath(QStringLiteral("brevix_figlio")); }

// The arguments the child wrote, each ended by NUL.
QStringList Argomenti(const QString& file)
{
    QFile f(file);
    // The marker keeps a file that isn't there apart from a program that ran without arguments,
    // which gives an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<nessun file>")};
    QStringList a = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
    // Each argument ends with NUL, so the split leaves an empty piece after the last one: a, NUL,
    // b, NUL gives a, b and "". Only that piece is dropped, and arguments that are really empty
    // stay. An empty file becomes an empty list.
    a.removeLast();
    return a;
}

// A script that writes its arguments like the child does.
QString ScriptArgomenti(const QTemporaryDir& dir, const QString& uscita)
{
    // The blank in the name is part of the test: the path must reach the system as one word.
    const QString script = dir.filePath(QStringLiteral("programma esterno.sh"));
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    // The shell opens the output file before the loop runs, so the file exists even when there are
    // no arguments, and for a moment it exists without its contents.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + uscita.toUtf8() + "\"\n");
    // Writes out the buffer, and has to come before the script is run: Linux refuses to execute a
    // file that is still open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    return script;
}

}  // namespace

// There is no init() here: the tests that check that no message was shown build their own
// AmbienteTest, and the others call the services directly.
class TestSistema : public QObject {
    Q_OBJECT

private slots:
    void nomeUtente();
    void troncaAlNull();
    void fileTemporaneo();
    void spazioLibero();
    void comandoAttesa_data();
    void comandoAttesa();
    void argomentiInteri();
    void tempoScaduto();
    void lasciatoAllaFine();
    void programmiSegnalati_data();
    void programmiSegnalati();
    void programmaDocumento_data();
    void programmaDocumento();
    void fileLeggibili();
    void estensione_data();
    void estensione();
    void versioni();
    void elencoVersioni();
};

void TestSistema::nomeUtente()
{
    const passwd* pw = ::getpwuid(::geteuid());
    QVERIFY(pw);
    // The expected name comes from the account of the effective user, not from an environment
    // variable. It is cut to 20 characters and put in capitals.
    const QString atteso = QString::fromLocal8Bit(pw->pw_name).left(20).toUpper();
    QCOMPARE(NomeUtenteWindows(), atteso);
    QVERIFY(NomeUtenteWindows().size() <= 20);
    QVERIFY(!WindowsVistaOSuccessivo());
}

void TestSistema::troncaAlNull()
{
    QCOMPARE(TroncaAlNull(QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def")), QStringLiteral("abc"));
    QCOMPARE(TroncaAlNull(QStringLiteral("abc")), QStringLiteral("abc"));
    // Everything from the first NUL on is dropped, not just the NUL itself, so a text that begins
    // with one becomes empty.
    QCOMPARE(TogliNull(QChar(u'\0') + QStringLiteral("x")), QString());
}

void TestSistema::fileTemporaneo()
{
    // The file is created by the call, not just named, which is why the second call with the same
    // prefix must give another name. The caller has to delete it.
    const QString a = CreaFileTemporaneo(QStringLiteral("KZ_"), QStringLiteral(".txt"));
    const QString b = CreaFileTemporaneo(QStringLiteral("KZ_"), QStringLiteral(".txt"));
    QVERIFY(QFileInfo::exists(a));
    QVERIFY(a != b);
    QVERIFY(QFileInfo(a).fileName().startsWith(QLatin1String("KZ_")));
    QVERIFY(a.endsWith(QLatin1String(".txt")));
    QCOMPARE(QFileInfo(a).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QFile::remove(a);
    QFile::remove(b);
}

void TestSistema::spazioLibero()
{
    QVERIFY(SpazioLiberoDisco(QDir::tempPath()) > 0);
    // A path that doesn't exist gives 0, so a caller sees it as a disk without space and never
    // gets a negative number.
    QCOMPARE(SpazioLiberoDisco(QStringLiteral("/non/esiste/affatto")), qint64(0));
}

void TestSistema::comandoAttesa_data()
{
    QTest::addColumn<QString>("programma");
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("esito");
    QTest::newRow("codice 0") << Figlio() << QStringList{QStringLiteral("esci"), QStringLiteral("0")} << 0;
    // The exit code of the program is the result, so a failure of the program itself stays
    // distinct from NonAvviato.
    QTest::newRow("codice 3") << Figlio() << QStringList{QStringLiteral("esci"), QStringLiteral("3")} << 3;
    QTest::newRow("programma mancante") << QStringLiteral("/non/esiste/programma") << QStringList() << NonAvviato;
    QTest::newRow("percorso relativo") << QStringLiteral("brevix_figlio") << QStringList{QStringLiteral("esci"), QStringLiteral("0")}
                                       << NonAvviato;
    // A folder exists and so does the file in the next row, but neither can be executed: existing
    // is not enough to be started.
    QTest::newRow("cartella") << QDir::tempPath() << QStringList() << NonAvviato;
    QTest::newRow("file non eseguibile") << AmbienteTest::Modello() << QStringList() << NonAvviato;
}

void TestSistema::comandoAttesa()
{
    QFETCH(QString, programma);
    QFETCH(QStringList, argomenti);
    QFETCH(int, esito);
    QCOMPARE(EseguiComandoAttesa(programma, argomenti, 10000), esito);
}

// Blanks, quotes and shell characters reach the program as they were, one argument each.
void TestSistema::argomentiInteri()
{
    QTemporaryDir dir;
    const QString uscita = dir.filePath(QStringLiteral("argomenti"));
    // A shell would expand $HOME, split at the semicolon and list files for the asterisk. The
    // empty argument must arrive too, or those after it would move up by one place.
    const QStringList argomenti = {QStringLiteral("con spazi"), QStringLiteral("\"virgolette\" e 'apici'"), QStringLiteral("$HOME; ls *"),
                                   QString(), QStringLiteral("àè")};
    // The child takes the first two arguments for itself, what to do and where to write; the rest
    // is what it reports back.
    QCOMPARE(EseguiComandoAttesa(Figlio(), QStringList{QStringLiteral("argomenti"), uscita} + argomenti, 10000), 0);
    QCOMPARE(Argomenti(uscita), argomenti);
}

void TestSistema::tempoScaduto()
{
    // Kept to the end of the run: the child must still find the file when it next looks, or
    // it would outlive the tests holding their output open.
    static QTemporaryDir dir;
    const QString segnale = dir.filePath(QStringLiteral("fine"));
    // The signal file does not exist yet, so the child is still waiting when the short limit runs
    // out. The call gives up waiting but leaves the child running.
    QCOMPARE(EseguiComandoAttesa(Figlio(), {QStringLiteral("attendi"), segnale}, 50), TempoScaduto);
    QFile f(segnale);
    QVERIFY(f.open(QIODevice::WriteOnly));  // lets the child end
}

// A program left running when the wait timed out runs on after the program that started it
// has ended; that end loses nothing of it (the sanitizer build reports any loss as a failure).
void TestSistema::lasciatoAllaFine()
{
    // Static for the same reason as in tempoScaduto(): the program left running still needs the
    // folder after this function returns.
    static QTemporaryDir dir;
    const QString segnale = dir.filePath(QStringLiteral("fine")), fatto = dir.filePath(QStringLiteral("fatto"));
    QProcess p;
    // Passes the output of the child on to that of the test, where its error reports can be read.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(Figlio(), {QStringLiteral("lascia"), segnale, fatto});
    // The result is kept and checked only after the signal file exists. A check at this point
    // would leave the function on failure, and the program left running would never be told to
    // end.
    const bool finito = p.waitForFinished(60000);
    QFile f(segnale);
    QVERIFY(f.open(QIODevice::WriteOnly));  // lets the program left running end
    QVERIFY(finito);
    // A crash also ends the process, and its exit code alone would not be a reliable sign of it.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // This file comes from the program left running, after its starter has ended, so it may take a
    // while to appear.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(fatto), 60000);
}

void TestSistema::programmiSegnalati_data()
{
    QTest::addColumn<QString>("programma");
    QTest::addColumn<QString>("messaggio");
    // The message repeats the command as it was run, with the program in quotes and the document
    // id after it, below an empty line.
    QTest::newRow("mancante") << QStringLiteral("/non/esiste/stampa")
                              << QStringLiteral("Si è verificato un errore tentando di eseguire il seguente comando:\r\n\r\n\"/non/esiste/stampa\" 15");
    QTest::newRow("codice di errore") << QStringLiteral("/bin/false")
                                      << QStringLiteral("Il seguente comando è terminato con il codice di errore 1:\r\n\r\n\"/bin/false\" 15");
    // An empty message stands for success: the test then expects true, no messages and a valid
    // result.
    QTest::newRow("riuscito") << QStringLiteral("/bin/true") << QString();
}

// A program of the settings file that fails is reported, never taken as done.
void TestSistema::programmiSegnalati()
{
    QFETCH(QString, programma);
    QFETCH(QString, messaggio);
    AmbienteTest amb;
    Esiti atteso;
    // The waiting call sees the exit code, so both a missing program and /bin/false with its code
    // 1 count as failures.
    QCOMPARE(EseguiProgrammaAttesa(programma, 15, atteso), messaggio.isEmpty());
    QCOMPARE(atteso.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(atteso.Valido(), messaggio.isEmpty());
    // A second, empty Esiti keeps the messages of the two calls apart, so each can be counted
    // alone.
    Esiti avvio;
    const bool avviato = EseguiProgrammaDocumento(programma, 15, avvio);
    // Without waiting, only the start can fail. /bin/false therefore counts as started and leaves
    // no message here, though the waiting call above reported it.
    QCOMPARE(avviato, QFileInfo::exists(programma));
    QCOMPARE(avvio.Messaggi().size(), avviato ? 0 : 1);
    // Given back, never shown.
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

void TestSistema::programmaDocumento_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("attesi");
    QTest::newRow("15") << 15 << QStringList{QStringLiteral("15")};
    // Ids of -1 and 0 mean no document, and the program is started without arguments.
    QTest::newRow("-1") << -1 << QStringList();
    QTest::newRow("0") << 0 << QStringList();
}

void TestSistema::programmaDocumento()
{
    QFETCH(int, id);
    QFETCH(QStringList, attesi);
    AmbienteTest amb;
    QTemporaryDir dir;
    const QString uscita = dir.filePath(QStringLiteral("argomenti"));
    const QString script = ScriptArgomenti(dir, uscita);
    Esiti avvisi;
    QVERIFY(EseguiProgrammaDocumento(script, id, avvisi));
    // The call does not wait, so the test has to. The file appears before its contents, which is
    // why the next line keeps retrying the comparison too.
    QTRY_VERIFY(QFileInfo(uscita).exists());
    QTRY_COMPARE(Argomenti(uscita), attesi);
    // Waiting: the id is always passed.
    QFile::remove(uscita);
    QVERIFY(EseguiProgrammaAttesa(script, id, avvisi));
    // No retry is needed, as the script has ended by the time the call returns. In the row for -1
    // the script now receives "-1", where the call above passed nothing.
    QCOMPARE(Argomenti(uscita), QStringList{QString::number(id)});
    // The text is passed as a single argument and not split at the blank.
    QVERIFY(EseguiProgramma(script, QStringLiteral("A B"), avvisi));
    QTRY_COMPARE(Argomenti(uscita), QStringList{QStringLiteral("A B")});
    // The three calls share avvisi, so this one check covers them all.
    QVERIFY(avvisi.Messaggi().isEmpty());
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

void TestSistema::fileLeggibili()
{
    QTemporaryDir dir;
    QVERIFY(CartellaLeggibile(dir.path()));  // no files
    QFile f(dir.filePath(QStringLiteral("dati.bin")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'x'));
    f.close();
    QVERIFY(FileLeggibile(f.fileName()));
    QVERIFY(CartellaLeggibile(dir.path()));
    QVERIFY(!FileLeggibile(dir.filePath(QStringLiteral("manca"))));
    // Hidden files are not listed.
    QFile nascosto(dir.filePath(QStringLiteral(".nascosto")));
    QVERIFY(nascosto.open(QIODevice::WriteOnly));
    nascosto.close();
    // Root can read a file whatever its permissions, so these checks would fail when the tests run
    // as root.
    if (::geteuid() != 0) {
        f.setPermissions(QFileDevice::Permissions());
        QVERIFY(!FileLeggibile(f.fileName()));
        // One file that can't be read is enough to make the whole folder count as unreadable.
        QVERIFY(!CartellaLeggibile(dir.path()));
    }
}

void TestSistema::estensione_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("estensione");
    // A dot in a folder name must not be taken for the start of an extension, with either kind of
    // separator.
    QTest::newRow("cartella con punto") << QStringLiteral("C:\\dir.x\\file") << QString();
    QTest::newRow("cartella con punto, barra") << QStringLiteral("/dir.x/file") << QString();
    QTest::newRow("dep") << QStringLiteral("stampa.dep") << QStringLiteral("dep");
    // Only what follows the last dot counts, and it is returned without the dot.
    QTest::newRow("due punti") << QStringLiteral("a.b.txt") << QStringLiteral("txt");
    QTest::newRow("nessuna") << QStringLiteral("file") << QString();
}

void TestSistema::estensione()
{
    QFETCH(QString, nome);
    QFETCH(QString, estensione);
    QCOMPARE(EstensioneFile(nome), estensione);
}

void TestSistema::versioni()
{
    QTemporaryDir dir;
    const QString dep = dir.filePath(QStringLiteral("stampa.DEP"));
    QFile f(dep);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The first line spelled exactly "Version=" must win: the one in small letters before it and
    // the later 7 are there to be passed over.
    f.write("[Info]\r\nversion=9.9\r\nVersion=5.1.3\r\nVersion=7\r\n");
    f.close();
    NumeriVersione v{};
    QVERIFY(LeggiVersioneDep(dep, v));
    // A part that is missing at the end is filled with 0, so 5.1.3 becomes 5, 1, 3, 0.
    QCOMPARE(v, (NumeriVersione{5, 1, 3, 0}));
    QVERIFY(LeggiVersioneDepInvertita(dep, v));
    // The inverted reading swaps the last two parts: 5, 1, 3, 0 becomes 5, 1, 0, 3.
    QCOMPARE(v, (NumeriVersione{5, 1, 0, 3}));
    QCOMPARE(VersioneFile(dep), QStringLiteral("5.1.3.0"));
    QCOMPARE(VersioneFile(dep, true), QStringLiteral("5.1.0.3"));
    QCOMPARE(VersioneFile(dir.filePath(QStringLiteral("manca.dep"))), QString());
    // A file that exists but carries no version gives the same empty text as a missing file.
    QCOMPARE(VersioneFile(AmbienteTest::Modello()), QString());

    QVERIFY(ScomponiVersione(QStringLiteral("2.4.6.8"), v));
    QCOMPARE(v, (NumeriVersione{2, 4, 6, 8}));
    QVERIFY(!ScomponiVersione(QStringLiteral("2.x"), v));
    // A failed parse clears all four numbers. Neither the 2 it had already read nor the 2, 4, 6, 8
    // of the call before may remain.
    QCOMPARE(v, (NumeriVersione{0, 0, 0, 0}));

    // Our own program carries its version.
    QCOMPARE(VersioneFile(QCoreApplication::applicationFilePath()), QStringLiteral(BREVIX_VERSIONE) + QStringLiteral(".0"));
}

void TestSistema::elencoVersioni()
{
    const QStringList righe = ElencoVersioniDll().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 9);
    QVERIFY(righe.at(0).startsWith(QLatin1String("BrevixC        ")));
    QVERIFY(righe.at(0).endsWith(QStringLiteral(BREVIX_VERSIONE) + QStringLiteral(".0")));
    // value(0) gives an empty text when no line matches, so the check below fails with its message
    // instead of reading past the end of the list.
    const QString core = righe.filter(QStringLiteral("libQt6Core.so")).value(0);
    // Compared with qVersion(), the Qt that is running, and not the one the test was compiled
    // with.
    QVERIFY2(core.endsWith(QString::fromLatin1(qVersion()) + QStringLiteral(".0")), qPrintable(core));
    QVERIFY(core.contains(QRegularExpression(QStringLiteral(" \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d "))));
    // This test program runs without the widget libraries.
    QVERIFY(righe.contains(QStringLiteral("libQt6Widgets.so: NON TROVATO")));
    // A missing file still gets its line, so the list keeps the same number of lines.
    QCOMPARE(RigaVersioneFile(QStringLiteral("x"), QStringLiteral("/non/esiste")), QStringLiteral("x: NON TROVATO"));
}

QTEST_GUILESS_MAIN(TestSistema)
#include "tst_modSistema.moc"
