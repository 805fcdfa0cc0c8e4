/*
 * Starts external programs, tests files and folders, and reads version numbers, through Qt and
 * POSIX calls. Program starts pass ControllaProgramma before any QProcess runs; the functions
 * taking an Esiti go through Esegui, which turns result codes into messages. A program that
 * outlasts its wait is handed to an owner under the application object, so that it can go on
 * running. The version readers differ in where they find the text, but ScomponiVersione turns it
 * into numbers for them all.
 */
#include "core/modSistema.h"

#include "core/Record.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>
#include <cmath>
#include <link.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace modSistema {

namespace {

const QString Par = QStringLiteral("\r\n\r\n");

void Segnala(Esiti& avvisi, const QString& testo, const QString& percorso, const QStringList& argomenti)
{
    avvisi.Rifiuta(testo + Par + TestoComando(percorso, argomenti));
}

// The one place where a program named by the user is started; gives back what went wrong.
bool Esegui(const QString& percorso, const QStringList& argomenti, bool attendi, Esiti& avvisi)
{
    // Without waiting, success means only that the program started; its exit code is never seen.
    if (!attendi) {
        if (AvviaProgramma(percorso, argomenti))
            return true;
        Segnala(avvisi, QStringLiteral("Si è verificato un errore tentando di eseguire il seguente comando:"), percorso, argomenti);
        return false;
    }
    // Unix exit codes run from 0 to 255, so the negative results can't be confused with one.
    // Anything that isn't 0 or a named result is therefore the program's own error code.
    const int esito = EseguiComandoAttesa(percorso, argomenti, AttesaProgrammi);
    switch (esito) {
    case 0:
        return true;
    case NonAvviato:
        Segnala(avvisi, QStringLiteral("Si è verificato un errore tentando di eseguire il seguente comando:"), percorso, argomenti);
        return false;
    case TempoScaduto:
        Segnala(avvisi, QStringLiteral("Il seguente comando non è terminato entro il tempo previsto:"), percorso, argomenti);
        return false;
    case Interrotto:
        Segnala(avvisi, QStringLiteral("Il seguente comando è stato interrotto prima di terminare:"), percorso, argomenti);
        return false;
    default:
        Segnala(avvisi, QStringLiteral("Il seguente comando è terminato con il codice di errore %1:").arg(esito), percorso, argomenti);
        return false;
    }
}

// The loaded shared objects, by path.
int RaccogliLibreria(dl_phdr_info* info, size_t, void* dati)
{
    // The main program is normally reported with an empty name and is skipped. The callback must
    // return 0, because any other value stops dl_iterate_phdr.
    if (info->dlpi_name && *info->dlpi_name)
        static_cast<QStringList*>(dati)->append(QFile::decodeName(info->dlpi_name));
    return 0;
}

QString LibreriaCaricata(const QStringList& caricate, const QString& base)
{
    // The ".so" added to the base keeps similar names apart: "libz" finds "libz.so.1" but not
    // "libzstd.so.1".
    for (const QString& p : caricate)
        if (QFileInfo(p).fileName().startsWith(base + QStringLiteral(".so")))
            return p;
    return QString();
}

}  // namespace

QString NomeUtenteWindows()
{
    // Read once: every registration stores it, and the user database is a file read each time.
    static const QString utente = [] {
        QString nome;
        // A user id without an entry gives null and leaves the name empty. The name is copied at
        // once because later calls may overwrite the storage behind the pointer.
        if (const passwd* pw = ::getpwuid(::geteuid()))
            nome = QString::fromLocal8Bit(pw->pw_name);
        return TroncaAlNull(nome).left(20).toUpper();
    }();
    return utente;
}

bool WindowsVistaOSuccessivo() { return false; }

QString TroncaAlNull(const QString& testo)
{
    const qsizetype i = testo.indexOf(QChar(u'\0'));
    return i < 0 ? testo : testo.left(i);
}

QString CreaFileTemporaneo(const QString& prefisso, const QString& estensione)
{
    // QTemporaryFile replaces the six X's with characters that make the name unique, and the
    // extension stays at the end.
    QTemporaryFile f(QDir(QDir::tempPath()).filePath(prefisso + QStringLiteral("XXXXXX") + estensione));
    // Without this the file would be deleted when f goes out of scope, before the caller could use
    // its name. Removing it is left to the caller.
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    return f.fileName();
}

qint64 SpazioLiberoDisco(const QString& percorso)
{
    const QStorageInfo s(percorso);
    // An invalid or unready volume has no usable figure, and a negative one is also brought to 0.
    if (!s.isValid() || !s.isReady())
        return 0;
    return std::max<qint64>(0, s.bytesFree());
}

QString ControllaProgramma(const QString& percorso)
{
    const QFileInfo fi(percorso);
    // A relative path is refused, so the program run never depends on the current folder or on a
    // search through PATH.
    if (percorso.isEmpty() || !fi.isAbsolute())
        return QStringLiteral("il percorso del programma deve essere completo");
    if (!fi.exists())
        return QStringLiteral("il programma non esiste");
    // isFile is needed as well, because folders usually carry the execute permission too.
    if (!fi.isFile() || !fi.isExecutable())
        return QStringLiteral("il file non è un programma eseguibile");
    return QString();
}

// Meant for display only: arguments containing spaces aren't quoted, so the text can't be split
// back into the original command.
QString TestoComando(const QString& percorso, const QStringList& argomenti)
{
    QString t = QLatin1Char('"') + percorso + QLatin1Char('"');
    for (const QString& a : argomenti)
        t += QLatin1Char(' ') + a;
    return t;
}

namespace {

// A program waited for. QProcess kills its program when deleted; this one can let it go
// first, and it runs on without it.
class ProgrammaAtteso : public QProcess {
public:
    // QProcess kills in its destructor only while its state isn't NotRunning, so setting the state
    // by hand lets the object go without touching the program.
    void Lascia() { setProcessState(QProcess::NotRunning); }
};

// The programs left running, owned by the application object: each goes when its program
// ends; those still running when the application object goes are let go, not killed, and go
// with it, so that nothing the program started outlives its objects.
class ProgrammiLasciati : public QObject {
public:
    using QObject::QObject;
    ~ProgrammiLasciati() override
    {
        // The cast relies on each child being a ProgrammaAtteso, so nothing else may be parented
        // here. This must happen in this destructor, because QObject's own one deletes the
        // children afterwards.
        for (QObject* figlio : children())
            static_cast<ProgrammaAtteso*>(figlio)->Lascia();
    }
};

// Nothing without an application object in this thread: no one would ever tell of the end.
ProgrammiLasciati* Lasciati()
{
    // QPointer turns null when the application object deletes its child, so no dangling pointer is
    // left behind.
    static QPointer<ProgrammiLasciati> lasciati;
    QCoreApplication* app = QCoreApplication::instance();
    if (!lasciati && app && app->thread() == QThread::currentThread())
        lasciati = new ProgrammiLasciati(app);
    return lasciati;
}

}  // namespace

int EseguiComandoAttesa(const QString& percorso, const QStringList& argomenti, int attesa)
{
    if (!ControllaProgramma(percorso).isEmpty())
        return NonAvviato;
    auto processo = std::make_unique<ProgrammaAtteso>();
    // The program uses this process's own input and output instead of pipes held by the QProcess,
    // so a program left running doesn't lose its channels when that object goes.
    processo->setProcessChannelMode(QProcess::ForwardedChannels);
    processo->setInputChannelMode(QProcess::ForwardedInputChannel);
    processo->start(percorso, argomenti);
    if (!processo->waitForStarted(attesa))
        return NonAvviato;
    if (!processo->waitForFinished(attesa)) {
        // Left running, not killed: the object waits for the end of its program, then goes.
        if (ProgrammiLasciati* proprietario = Lasciati()) {
            // Ownership leaves the unique_ptr before the parent takes it, otherwise both would
            // delete the object. The deletion on finished happens through the event loop of the
            // object's thread.
            ProgrammaAtteso* p = processo.release();
            p->setParent(proprietario);
            QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        } else {
            // With no owner available the unique_ptr destroys the object on return, and letting go
            // first keeps that from killing the program.
            processo->Lascia();
        }
        return TempoScaduto;
    }
    // Checked before the exit code, which means nothing after a crash.
    if (processo->exitStatus() == QProcess::CrashExit)
        return Interrotto;
    return processo->exitCode();
}

bool AvviaProgramma(const QString& percorso, const QStringList& argomenti)
{
    if (!ControllaProgramma(percorso).isEmpty())
        return false;
    QProcess p;
    p.setProgram(percorso);
    p.setArguments(argomenti);
    // A detached program is independent of p, which can be destroyed right away.
    return p.startDetached();
}

bool EseguiProgramma(const QString& percorso, const QString& codice, Esiti& avvisi)
{
    // The code is a single argument even when it contains spaces, since no shell splits it.
    return Esegui(percorso, {codice}, false, avvisi);
}

bool EseguiProgrammaDocumento(const QString& percorso, qint32 id, Esiti& avvisi)
{
    return Esegui(percorso, id > 0 ? QStringList{QString::number(id)} : QStringList(), false, avvisi);
}

bool EseguiProgrammaAttesa(const QString& percorso, qint32 id, Esiti& avvisi)
{
    return Esegui(percorso, {QString::number(id)}, true, avvisi);
}

bool FileLeggibile(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Opening isn't enough, because a damaged file may fail only while being read. read gives 0 at
    // the end and a negative number on an error.
    char blocco[2048];
    for (;;) {
        const qint64 letti = f.read(blocco, sizeof blocco);
        if (letti < 0)
            return false;
        if (letti == 0)
            return true;
    }
}

bool CartellaLeggibile(const QString& cartella)
{
    const QDir d(cartella);
    // A folder that doesn't exist gives an empty list and so counts as readable.
    for (const QString& nome : d.entryList(QDir::Files | QDir::NoDotAndDotDot))
        if (!FileLeggibile(d.filePath(nome)))
            return false;
    return true;
}

QString EstensioneFile(const QString& nome)
{
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    // A full stop before the last separator belongs to a folder: "/a.b/file" has no extension,
    // while "x.tar.gz" gives "gz".
    const qsizetype barra = std::max(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    if (punto < 0 || punto < barra)
        return QString();
    return nome.mid(punto + 1);
}

bool ScomponiVersione(const QString& testo, NumeriVersione& versione)
{
    // On failure the caller is left with four zeros, never with a partly read version, because the
    // parts are gathered in a separate array first.
    versione = {0, 0, 0, 0};
    const QStringList parti = testo.trimmed().split(QLatin1Char('.'));
    if (parti.size() > 4) {
        return false;
    }
    NumeriVersione letti = {0, 0, 0, 0};
    for (int i = 0; i < parti.size(); ++i) {
        bool ok = false;
        const double n = QLocale::c().toDouble(parti.at(i).trimmed(), &ok);
        // Each part must fit a signed 16-bit number, so 32768 is refused. Parts not given stay 0:
        // "1.2" becomes 1.2.0.0. An empty text fails, as its one part isn't a number.
        if (!ok || std::round(n) < -32768 || std::round(n) > 32767)
            return false;
        letti[size_t(i)] = int(std::lround(n));
    }
    versione = letti;
    return true;
}

bool LeggiVersioneDep(const QString& percorso, NumeriVersione& versione)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString riga = in.readLine();
        // The first such line decides, even when its number can't be read; 8 is the length of
        // "Version=".
        if (riga.startsWith(QLatin1String("Version=")))
            return ScomponiVersione(riga.mid(8), versione);
    }
    return false;
}

bool LeggiVersioneDepInvertita(const QString& percorso, NumeriVersione& versione)
{
    if (!LeggiVersioneDep(percorso, versione))
        return false;
    versione[3] = versione[2];
    versione[2] = 0;
    return true;
}

bool LeggiVersioneFile(const QString& percorso, NumeriVersione& versione, bool daFileTesto)
{
    if (daFileTesto)
        return LeggiVersioneDepInvertita(percorso, versione);
    // What stands for a version resource: the number built into our program, and the version a
    // shared library carries in its file name.
    const QFileInfo fi(percorso);
    // Canonical paths are compared so that a symbolic link to the program is recognised as the
    // program.
    if (fi.exists() && fi.canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return ScomponiVersione(QStringLiteral(BREVIX_VERSIONE), versione);
    // A link such as "libz.so.1" is followed to its real file: "libz.so.1.3.1" gives "1.3.1",
    // hence 1.3.1.0.
    const QString reale = QFileInfo(fi.canonicalFilePath()).fileName();
    if (const qsizetype so = reale.indexOf(QLatin1String(".so.")); fi.exists() && so >= 0)
        return ScomponiVersione(reale.mid(so + 4), versione);
    if (EstensioneFile(percorso).toUpper() == QLatin1String("DEP"))
        return LeggiVersioneDep(percorso, versione);
    return false;
}

QString VersioneFile(const QString& percorso, bool daFileTesto)
{
    NumeriVersione v{};
    if (!LeggiVersioneFile(percorso, v, daFileTesto))
        return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

QString RigaVersioneFile(const QString& nome, const QString& percorso)
{
    QString file = percorso;
    if (file.endsWith(QLatin1Char('/')))
        file.chop(1);
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return nome + QStringLiteral(": NON TROVATO");
    const QFileInfo fi(file);
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Names shorter than 15 characters are padded and longer ones kept whole; the size uses
    // Italian separators, as in 1.234.567.
    return nome.leftJustified(15) + italiano.toString(fi.size()).rightJustified(10) + QLatin1Char(' ')
           + fi.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss ")) + VersioneFile(file);
}

QString ElencoVersioniDll()
{
    static const char* const librerie[] = {"libQt6Core", "libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6Sql",
                                           "libsqlite3", "libsodium", "libz"};
    QStringList caricate;
    dl_iterate_phdr(RaccogliLibreria, &caricate);
    QString testo = RigaVersioneFile(QStringLiteral("BrevixC"), QCoreApplication::applicationFilePath()) + QStringLiteral("\r\n");
    for (const char* base : librerie) {
        const QString percorso = LibreriaCaricata(caricate, QLatin1String(base));
        // A library this process hasn't loaded has an empty path, so its line reads like "libz.so:
        // NON TROVATO".
        const QString nome = percorso.isEmpty() ? QLatin1String(base) + QStringLiteral(".so") : QFileInfo(percorso).fileName();
        testo += RigaVersioneFile(nome, percorso) + QStringLiteral("\r\n");
    }
    return testo;
}

}  // namespace modSistema
