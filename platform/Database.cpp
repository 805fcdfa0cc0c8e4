/*
 * Opens SQLite files through Qt SQL but runs statements on the engine's own handle, holds a
 * companion lock file beside each database and turns failures into ErroreDb. Statements run here
 * go through Uso, which borrows one from Tenuta's cache, binds, steps and gives it back; engine
 * errors leave through SollevaMotore. Units nest by counting: the engine sees one transaction, and
 * an inner level that gives up dooms the whole unit unless a savepoint undoes it. Transazione and
 * PuntoSalvataggio act only while the unit they were made in is still open. The pause and the
 * blocked-read question are shared by all connections.
 */
#include "platform/Database.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDriver>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Numbers the connections, since Qt keeps them in a registry by name: "brevix_0", "brevix_1" and
// so on. Atomic, so that two threads opening at once get different names.
QAtomicInt contatoreConnessioni;

// Maps an engine code to the program's error number. Constraints are told apart by the whole
// extended code, the rest by the primary one.
int NumeroDaSqlite(int codice, const QString& testo, const QString& sql)
{
    // The low byte is the primary code: 517 (SQLITE_BUSY_SNAPSHOT) gives 5, SQLITE_BUSY. A unique
    // index (2067) and a foreign key (787) both give 19, hence the whole code in the constraint
    // tests.
    const int primario = codice & 0xff;
    if (codice == SQLITE_CONSTRAINT_PRIMARYKEY || codice == SQLITE_CONSTRAINT_UNIQUE)
        return ErrChiaveDuplicata;
    if (codice == SQLITE_CONSTRAINT_FOREIGNKEY)
        return ErrRiferimento;
    // A trigger's failure carries only its message, so this mark in the text is what tells a
    // reference check from other triggers. Those fall through to ErrGenerico, which keeps the
    // trigger's own words.
    if (codice == SQLITE_CONSTRAINT_TRIGGER && testo.contains(QLatin1String("BREVIX_RIFERIMENTO")))
        return ErrRiferimento;
    if (primario == SQLITE_BUSY) {
        // A COMMIT that meets a lock has changes waiting to be saved, so it gets a number of its
        // own; any other statement is simply blocked.
        if (sql.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive))
            return ErrSalvataggioBloccato;
        return ErrBloccato;
    }
    if (primario == SQLITE_LOCKED)
        return ErrTabellaBloccata;
    if (primario == SQLITE_NOTADB)
        return ErrFormatoNonRiconosciuto;
    if (primario == SQLITE_CORRUPT)
        return ErrDanneggiato;
    // Something this user cannot write; a journal left by a crash that only a user who can
    // write may undo is among them, and is no damage: the file is sound.
    if (primario == SQLITE_READONLY)
        return ErrSolaLettura;
    if (primario == SQLITE_FULL)
        return ErrDiscoPieno;
    // Callers take this number as the sign to show the engine's text instead of a fixed one.
    return ErrGenerico;
}

}  // namespace

// By the time the body runs the two texts have been moved out of the parameters, so m_what must be
// composed from the members.
ErroreDb::ErroreDb(int numero, QString descrizione, QString sql)
    : m_numero(numero), m_descrizione(std::move(descrizione)), m_sql(std::move(sql))
{
    m_what = QStringLiteral("%1: %2").arg(m_numero).arg(m_descrizione).toUtf8();
}

// ErrGenerico and any number not listed get the last, general sentence.
QString DescrizioneErrore(int numero)
{
    switch (numero) {
    case ErrNessunRecordCorrente: return QStringLiteral("Nessun record corrente.");
    case ErrChiaveDuplicata:
        return QStringLiteral("Le modifiche richieste alla tabella non sono state apportate perché creerebbero valori duplicati nell'indice o nella chiave primaria.");
    case ErrFileNonTrovato: return QStringLiteral("Impossibile trovare il file.");
    case ErrDiscoPieno: return QStringLiteral("Spazio su disco insufficiente.");
    case ErrSolaLettura: return QStringLiteral("Impossibile aggiornare: gli archivi sono di sola lettura per questo utente.");
    case ErrDanneggiato: return QStringLiteral("Il file degli archivi è danneggiato.");
    case ErrFileBlocco: return QStringLiteral("Impossibile usare il file di blocco degli archivi.");
    case ErrRecordEliminato: return QStringLiteral("Il record è stato eliminato da un altro utente.");
    case ErrSalvataggioBloccato: return QStringLiteral("Impossibile salvare: gli archivi sono attualmente bloccati da un altro utente.");
    case ErrRecordModificato: return QStringLiteral("I dati sono stati modificati da un altro utente.");
    case ErrRiferimento: return QStringLiteral("Impossibile eliminare il record: altri archivi contengono record correlati.");
    case ErrBloccato: return QStringLiteral("Impossibile aggiornare: gli archivi sono attualmente bloccati da un altro utente.");
    case ErrTabellaBloccata: return QStringLiteral("Impossibile bloccare la tabella: è attualmente in uso da parte di un altro utente.");
    case ErrFormatoNonRiconosciuto: return QStringLiteral("Formato di database non riconosciuto.");
    case ErrUsoEsclusivo: return QStringLiteral("Gli archivi sono aperti in modo esclusivo da un altro utente, oppure sono in uso da parte di altri utenti.");
    default: return QStringLiteral("Errore del motore di database.");
    }
}

// The way out for errors met through Qt SQL; those of the engine's handle go through
// SollevaMotore. Qt gives the native code as text: when it is not a number the error counts as
// ErrGenerico.
void Solleva(const QSqlError& errore, const QString& sql)
{
    bool ok = false;
    const int codice = errore.nativeErrorCode().toInt(&ok);
    const QString testo = errore.databaseText().isEmpty() ? errore.text() : errore.databaseText();
    const int numero = ok ? NumeroDaSqlite(codice, testo, sql) : ErrGenerico;
    QString descrizione = DescrizioneErrore(numero);
    // The fixed sentence for ErrGenerico says nothing of the cause, so the engine's text replaces
    // it when there is one.
    if (numero == ErrGenerico && !testo.isEmpty())
        descrizione = testo;
    throw ErroreDb(numero, descrizione, sql);
}

QString TestoDanneggiato(const QString& file)
{
    return QStringLiteral("Impossibile aprire gli archivi: il file \"") + QDir::toNativeSeparators(file)
           + QStringLiteral("\" è danneggiato.\r\n\r\nIl file non è stato modificato. Per continuare a lavorare è necessario "
                            "ripristinare gli archivi dall'ultima copia di salvataggio (menu Archivi, Ripristino copie).");
}

QString TestoSolaLettura(const QString& file)
{
    return QStringLiteral("Impossibile scrivere negli archivi \"") + QDir::toNativeSeparators(file)
           + QStringLiteral("\": questo utente non ha il permesso di modificare il file o la cartella che lo contiene.\r\n\r\n"
                            "Ogni utente della ditta deve poter leggere e scrivere questo file e la cartella che lo contiene: "
                            "chiedere all'amministratore del sistema di concedere questi permessi.");
}

QString TestoDaRiparare(const QString& file)
{
    return QStringLiteral("Gli archivi devono essere riparati da un utente che possa scrivere nella cartella \"")
           + QDir::toNativeSeparators(QFileInfo(file).absolutePath()) + QStringLiteral("\": il file non è danneggiato");
}

namespace {

void PausaReale(int millisecondi) { QThread::msleep(static_cast<unsigned long>(millisecondi)); }
// Used both by the engine's busy handler and by the wait for the lock file. ImpostaPausaBlocchi
// never leaves it empty, so it is called without a test.
FunzionePausaBlocchi pausaBlocchi = PausaReale;

// The steps of the wait, as the engine's own busy timeout takes them.
constexpr int PassiAttesa[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

}  // namespace

namespace {
// Empty until one is installed: a blocked read then fails without asking.
DomandaLetturaBloccata domandaLettura;
}

// Returns the question it replaces, so that the caller can put it back.
DomandaLetturaBloccata ImpostaDomandaLetturaBloccata(DomandaLetturaBloccata domanda)
{
    DomandaLetturaBloccata prima = std::move(domandaLettura);
    domandaLettura = std::move(domanda);
    return prima;
}

// True when the read is to be run again. Inside a unit nothing is asked, because the write lock
// taken by BEGIN IMMEDIATE would keep other users waiting for the answer. Errors other than a
// lock, and errors already marked, are refused at once.
bool ChiediDiNuovoLettura(const Connessione& c, ErroreDb& errore)
{
    if (c.InTransazione() || (errore.numero() != ErrBloccato && errore.numero() != ErrTabellaBloccata) || errore.comunicato()
        || !domandaLettura)
        return false;
    // A copy: the question may install another one while it is shown.
    const DomandaLetturaBloccata domanda = domandaLettura;
    if (domanda(errore))
        return true;
    // The error is the caller's own object, so the mark goes along when it is rethrown, and a
    // further call with it does not ask twice.
    errore.SegnaComunicato();
    return false;
}

// An empty function brings back the real pause. The replaced one is returned for the caller to
// restore.
FunzionePausaBlocchi ImpostaPausaBlocchi(FunzionePausaBlocchi pausa)
{
    FunzionePausaBlocchi prima = std::move(pausaBlocchi);
    pausaBlocchi = pausa ? std::move(pausa) : FunzionePausaBlocchi(PausaReale);
    return prima;
}

// The engine's busy handler: 1 makes it try the lock again, 0 makes the statement fail with
// SQLITE_BUSY. `volte` counts the earlier calls for the same lock, so 0 starts a new wait and
// clears the time spent.
int Connessione::Attendi(void* connessione, int volte)
{
    auto* c = static_cast<Connessione*>(connessione);
    if (volte == 0)
        c->m_attesa = 0;
    if (c->m_attesa >= AttesaBlocchi)
        return 0;
    const int passi = int(sizeof(PassiAttesa) / sizeof(PassiAttesa[0]));
    // Past the end of the table the last step repeats, and the final one is cut to what remains.
    // Were AttesaBlocchi 1000, the first eleven steps would add up to 228, seven of 100 would
    // reach 928 and the last would be 72.
    const int passo = int(qMin<qint64>(PassiAttesa[qMin(volte, passi - 1)], AttesaBlocchi - c->m_attesa));
    // The caller is C code of the engine, which an exception must not cross: a pause that throws
    // ends the wait instead.
    try {
        pausaBlocchi(passo);
    } catch (...) {
        return 0;
    }
    // The time asked for is added, not the time measured, so a replaced pause that returns at once
    // still brings the wait to its end.
    c->m_attesa += passo;
    return 1;
}

// Text goes in as UTF-8, the database's own encoding: Qt's conversion is faster than SQLite's.
void LegaTesto(sqlite3_stmt* st, int i, const QString& t)
{
    // The length is in bytes, not characters: "è" is one QChar but two bytes. `u` dies on return,
    // so SQLITE_TRANSIENT has the engine take its own copy.
    const QByteArray u = t.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Binds a value by its QVariant type; `i` counts from 1. The inner value is asked whether it is
// null, because QVariant::isNull does not look into a contained QString: a null text is stored as
// NULL, an empty one as ''. Invalid dates and times become NULL too.
void LegaValore(sqlite3_stmt* st, int i, const QVariant& v)
{
    const int tipo = v.typeId();
    bool nullo = !v.isValid() || v.isNull();
    if (tipo == QMetaType::QString)
        nullo = static_cast<const QString*>(v.constData())->isNull();
    else if (tipo == QMetaType::QByteArray)
        nullo = static_cast<const QByteArray*>(v.constData())->isNull();
    else if (tipo == QMetaType::QDateTime)
        nullo = !v.toDateTime().isValid();
    else if (tipo == QMetaType::QDate)
        nullo = !v.toDate().isValid();
    else if (tipo == QMetaType::QTime)
        nullo = !v.toTime().isValid();
    if (nullo) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (tipo) {
    case QMetaType::QByteArray: {
        const QByteArray* b = static_cast<const QByteArray*>(v.constData());
        sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_TRANSIENT);
        break;
    }
    // SQLite has no boolean type: true and false are stored as 1 and 0.
    case QMetaType::Bool:
    case QMetaType::Int:
        sqlite3_bind_int(st, i, v.toInt());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    // An unsigned value such as 4294967295 does not fit a 32-bit int, so it is bound with 64 bits.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    // Milliseconds are always written, as in "2024-03-05T14:07:09.250": with a fixed width, local
    // times compared as text come in time order.
    case QMetaType::QDateTime: {
        LegaTesto(st, i, v.toDateTime().toString(Qt::ISODateWithMs));
        break;
    }
    case QMetaType::QTime: {
        LegaTesto(st, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        break;
    }
    case QMetaType::QString: {
        LegaTesto(st, i, *static_cast<const QString*>(v.constData()));
        break;
    }
    // A QDate comes here as well: QVariant writes it in ISO form, "2024-03-05".
    default: {
        LegaTesto(st, i, v.toString());
        break;
    }
    }
}

// The type follows the value stored in this row, not the column's declaration, so one column may
// give different types. Texts and blobs are copied, because the engine's memory lasts only until
// the next step or reset.
QVariant LeggiColonna(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    // A null QString rather than an invalid QVariant: it reads as an empty text, and LegaValore
    // binds it as NULL again.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
    }
}

// ---- BloccoFile ----

BloccoFile::~BloccoFile() { Rilascia(); }

// Only the last suffix is replaced: "/dati/ditta.2024.db" gives "/dati/ditta.2024.ldb". Users of a
// database meet on this name, so a change here would stop them from seeing each other's locks.
QString BloccoFile::NomeFileBlocco(const QString& fileDatabase)
{
    const QFileInfo fi(fileDatabase);
    return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".ldb");
}

// Takes the lock without waiting: a conflict is thrown as ErrUsoEsclusivo, any other trouble as
// ErrFileBlocco. After a throw the object holds no lock, not even the one it had before.
void BloccoFile::Acquisisci(const QString& fileDatabase, bool esclusivo)
{
    // The old lock goes first: it belongs to another open description, so it would conflict with
    // an exclusive one asked for by this same object.
    Rilascia();
    const QString nomeBlocco = NomeFileBlocco(fileDatabase);
    const QByteArray nome = QFile::encodeName(nomeBlocco);
    // Only builds the error; the callers throw it, after closing the descriptor where there is
    // one.
    const auto nonUsabile = [&](int e) {
        return ErroreDb(ErrFileBlocco,
                        QStringLiteral("Impossibile usare il file di blocco degli archivi \"") + QDir::toNativeSeparators(nomeBlocco)
                            + QStringLiteral("\" (") + QString::fromLocal8Bit(strerror(e))
                            + QStringLiteral(").\r\n\r\nOgni utente della ditta deve poter leggere e scrivere questo file e la "
                                             "cartella che lo contiene: chiedere all'amministratore del sistema di concedere "
                                             "questi permessi."));
    };
    // Never through a link: a lock file planted as one would have its target opened up below.
    // O_NONBLOCK: a planted FIFO must not hang the opening.
    constexpr int kFlag = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // With O_EXCL the creation fails with EEXIST when the file is there, which tells in one step
    // whether it was made here.
    int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | kFlag, 0666);
    // Why the file cannot be written tells the user what to mend; a later step failing
    // because of it (no file to read, a read-only descriptor) would only hide it.
    int primo = 0;
    const bool creato = fd >= 0;
    if (fd >= 0) {
        // Every user who may open the firm must be able to lock the file, whatever the umask
        // of the first one: opened up, but only the file just made here.
        ::fchmod(fd, 0666);
    } else if (errno == EEXIST) {
        fd = ::open(nome.constData(), O_RDWR | kFlag);
        if (fd < 0) {
            primo = errno;
            // A descriptor open for reading is enough for a shared lock. An exclusive one needs
            // writing, so F_OFD_SETLK refuses it below and `primo` gives the reason.
            if (primo == EACCES || primo == EPERM || primo == EROFS)
                fd = ::open(nome.constData(), O_RDONLY | kFlag);
        }
    } else {
        primo = errno;
    }
    if (fd < 0)
        throw nonUsabile(primo ? primo : errno);
    struct stat st = {};
    // The open succeeds on a FIFO or a device too. The kind is read from the descriptor, since the
    // name could point to something else by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        throw nonUsabile(primo ? primo : e);
    }
    // A lock file left narrow (copied, or made by an older version) keeps other users from
    // every exclusive opening: its owner opens it up again, through this descriptor. Not a
    // file with other names: it could be any file of the owner's, linked here by another.
    if (!creato && st.st_uid == ::geteuid() && st.st_nlink == 1 && (st.st_mode & 0666) != 0666)
        ::fchmod(fd, (st.st_mode & 07777) | 0666);
    struct flock fl = {};
    fl.l_type = esclusivo ? F_WRLCK : F_RDLCK;
    // Start 0 and length 0 cover the whole file whatever its size, so an empty lock file does as
    // well.
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    // An OFD lock belongs to the open description, not to the process: two connections of one
    // program exclude each other as two programs do, and closing some other descriptor of the file
    // does not drop it.
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        // Kept before close, which may change errno.
        const int e = errno;
        ::close(fd);
        // Either code means that another description holds a conflicting lock. This is the one
        // number AcquisisciCondiviso waits on.
        if (e == EAGAIN || e == EACCES)
            throw ErroreDb(ErrUsoEsclusivo, DescrizioneErrore(ErrUsoEsclusivo));
        throw nonUsabile(primo ? primo : e);
    }
    m_fd = fd;
    m_esclusivo = esclusivo;
}

// May be called again with nothing held. m_esclusivo keeps its old value, which DaSolo reads only
// while a descriptor is open.
void BloccoFile::Rilascia()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // closing the description drops its lock
        m_fd = -1;
    }
}

// Runs `lavoro` only while nobody else holds the lock file; false means it was not run. With no
// lock held it takes one for the time of the work, with an exclusive one it runs at once, with a
// shared one it tries to raise it.
bool BloccoFile::DaSolo(const QString& fileDatabase, const std::function<void()>& lavoro)
{
    if (m_fd < 0) {
        BloccoFile solo;
        try {
            solo.Acquisisci(fileDatabase, true);
        } catch (const ErroreDb&) {
            return false;
        }
        // Outside the try, so that an ErroreDb thrown by the work reaches the caller and is not
        // taken for a refused lock. `solo` lets go on leaving, also by an exception.
        lavoro();
        return true;
    }
    if (m_esclusivo) {
        lavoro();
        return true;
    }
    // The shared lock turned exclusive in one step: it succeeds only when no other
    // description holds one, and a refusal leaves the shared lock as it was.
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // It does not wait: another user's shared lock, or a lock file opened only for reading, gives
    // false at once.
    if (::fcntl(m_fd, F_OFD_SETLK, &fl) != 0)
        return false;
    // A destructor, so that the lock is shared again even when the work throws.
    struct Ritorno {
        int fd;
        ~Ritorno()
        {
            struct flock c = {};
            c.l_type = F_RDLCK;
            c.l_whence = SEEK_SET;
            ::fcntl(fd, F_OFD_SETLK, &c);  // giving up exclusivity cannot conflict
        }
    } ritorno{m_fd};
    lavoro();
    return true;
}

// ---- Connessione ----

namespace {

// Another user holding the file exclusively (a backup clearing its leftovers holds it for a
// moment) is waited for as a lock is, with the same pauses, before 3356 is thrown.
void AcquisisciCondiviso(BloccoFile& blocco, const QString& file)
{
    const int passi = int(sizeof(PassiAttesa) / sizeof(PassiAttesa[0]));
    for (int volte = 0, atteso = 0;; ++volte) {
        try {
            blocco.Acquisisci(file, false);
            return;
        } catch (const ErroreDb& e) {
            // Other errors will not pass with time and leave at once. When the wait is used up,
            // the last refusal is the one thrown.
            if (e.numero() != ErrUsoEsclusivo || atteso >= AttesaBlocchi)
                throw;
        }
        const int passo = qMin(PassiAttesa[qMin(volte, passi - 1)], AttesaBlocchi - atteso);
        pausaBlocchi(passo);
        atteso += passo;
    }
}

}  // namespace

// The lock is taken before the engine touches the file; Modo::SolaLettura takes none. A
// constructor that throws gets no destructor call, so each failure after Qt's registration must
// undo it here.
Connessione::Connessione(const QString& file, Modo modo) : m_modo(modo)
{
    const QFileInfo fi(file);
    // Made absolute, so that a later change of working folder does not lead the lock file or the
    // messages elsewhere.
    m_file = fi.absoluteFilePath();
    if (!fi.exists() || !fi.isFile())
        throw ErroreDb(ErrFileNonTrovato, DescrizioneErrore(ErrFileNonTrovato) + QStringLiteral(" (") + m_file + QLatin1Char(')'));

    // An exclusive opening is tried once and refused at once, while a shared one waits.
    if (modo == Modo::Esclusivo)
        m_blocco.Acquisisci(m_file, true);
    else if (modo == Modo::Condiviso)
        AcquisisciCondiviso(m_blocco, m_file);

    m_nome = QStringLiteral("brevix_%1").arg(contatoreConnessioni.fetchAndAddRelaxed(1));
    QString erroreApertura;
    bool aperta = false;
    {
        // `d` lives in a block of its own: removeDatabase wants no QSqlDatabase of that name still
        // around.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        // Encoded as a URL, so that signs in the file name are not read as part of the URI:
        // "conti#1.db" becomes "conti%231.db".
        QString uri = QString::fromUtf8(QUrl::fromLocalFile(m_file).toEncoded());
        // "rw" without "c": a file that vanished after the check above is not created anew as an
        // empty database.
        uri += modo == Modo::SolaLettura ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw");
        d.setDatabaseName(uri);
        // The engine's own timeout is off: the busy handler below waits instead.
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0"));
        aperta = d.open();
        if (!aperta)
            erroreApertura = d.lastError().text();
    }
    if (!aperta) {
        QSqlDatabase::removeDatabase(m_nome);
        m_blocco.Rilascia();
        throw ErroreDb(ErrGenerico, erroreApertura);
    }
    {
        // The handle stays the driver's property: it is used here but closed only through Qt. The
        // type name is compared before the cast, since another driver would hold another kind of
        // pointer.
        const QVariant h = Qt().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_motore = *static_cast<sqlite3* const*>(h.constData());
    }
    try {
        if (!m_motore)
            throw ErroreDb(ErrGenerico, QStringLiteral("Motore del database non raggiungibile"));
        // Installed before the first statement, because with Qt's timeout at 0 a lock met earlier
        // would fail without waiting. The engine keeps `this` until the handle is closed.
        sqlite3_busy_handler(m_motore, &Connessione::Attendi, this);
        // Reading the schema tells a database from any other file.
        Valore(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (modo != Modo::SolaLettura)
            RifiutaSolaLettura();
        // Set at each opening: SQLite does not store it in the file and ignores it inside a
        // transaction, so it must come before any unit.
        Esegui(QStringLiteral("PRAGMA foreign_keys = ON"));
        if (modo != Modo::SolaLettura)
            Esegui(QStringLiteral("PRAGMA synchronous = FULL"));
    } catch (const ErroreDb& e) {
        Chiudi();
        if (e.numero() == ErrDanneggiato)
            throw ErroreDb(ErrDanneggiato, TestoDanneggiato(m_file), e.sql());
        throw;
    } catch (...) {
        // Valore may run the installed question, whose own exceptions come this way.
        Chiudi();
        throw;
    }
}

bool Connessione::DaSolo(const std::function<void()>& lavoro)
{
    return m_blocco.DaSolo(m_file, lavoro);
}

void Connessione::RifiutaSolaLettura()
{
    // The engine opens a file it may not write read-only without a word, and a folder it may
    // not write fails only when the first unit makes its journal there: either way the first
    // save would fail, so the opening is refused.
    const QByteArray cartella = QFile::encodeName(QFileInfo(m_file).absolutePath());
    // Both rights are needed to create a file in a folder. AT_EACCESS asks for the effective user,
    // the one the engine's own file calls are judged by.
    if (sqlite3_db_readonly(m_motore, "main") == 1
        || ::faccessat(AT_FDCWD, cartella.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        throw ErroreDb(ErrSolaLettura, TestoSolaLettura(m_file));
}

// The order matters: statements are finalized first, because the engine does not truly close a
// handle that still has some; the lock goes last, so that whoever takes it exclusively finds the
// database closed here.
void Connessione::Chiudi()
{
    for (Preparata* p : std::as_const(m_preparate)) {
        // A Cursore writes its mark back into this Preparata when destroyed, and the object is
        // deleted just below.
        Q_ASSERT_X(!p->inUso, "Connessione::Chiudi", "a cursor outlives its connection");
        sqlite3_finalize(p->istruzione);
        delete p;
    }
    m_preparate.clear();
    {
        // `false` fetches the connection without opening it.
        QSqlDatabase d = QSqlDatabase::database(m_nome, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
    m_motore = nullptr;
    m_blocco.Rilascia();
}

// An open unit is rolled back first, while the handle and the kept statements are still there.
Connessione::~Connessione()
{
    AnnullaTutto();
    Chiudi();
}

QSqlDatabase Connessione::Qt() const { return QSqlDatabase::database(m_nome, false); }

// Throws on every path. The engine's code and message describe its latest call, so this must run
// before the failed statement is reset or another one is used.
void Connessione::SollevaMotore(int codice, const QString& sql) const
{
    const int esteso = m_motore ? sqlite3_extended_errcode(m_motore) : codice;
    const QString testo = m_motore ? QString::fromUtf8(sqlite3_errmsg(m_motore)) : QString();
    const int numero = NumeroDaSqlite(esteso != 0 ? esteso : codice, testo, sql);
    if (numero == ErrDanneggiato)
        throw ErroreDb(numero, TestoDanneggiato(m_file), sql);
    // Tested before the general read-only case, which has the same number: 776 & 0xff is 8,
    // SQLITE_READONLY. Here a journal waits to be rolled back, and the text asks for a user who
    // can do it.
    if (esteso == SQLITE_READONLY_ROLLBACK)
        throw ErroreDb(numero, TestoDaRiparare(m_file), sql);
    if (numero == ErrSolaLettura)
        throw ErroreDb(numero, TestoSolaLettura(m_file), sql);
    throw ErroreDb(numero, numero == ErrGenerico && !testo.isEmpty() ? testo : DescrizioneErrore(numero), sql);
}

// The statement returned belongs to the caller, who finalizes it or puts it in the cache. Throws
// for a bad, empty or multiple text.
sqlite3_stmt* Connessione::PreparaIstruzione(const QString& sql) const
{
    sqlite3_stmt* st = nullptr;
    const void* resto = nullptr;
    // The length is in bytes, two for each QChar. SQLITE_PREPARE_PERSISTENT tells the engine that
    // the statement will be kept for long.
    const int rc = sqlite3_prepare16_v3(m_motore, sql.utf16(), int(sql.size() * sizeof(QChar)), SQLITE_PREPARE_PERSISTENT, &st,
                                        &resto);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        SollevaMotore(rc, sql);
    }
    // A text of blanks or comments alone prepares without error but gives no statement.
    if (!st)
        throw ErroreDb(ErrGenerico, QStringLiteral("Istruzione vuota"), sql);
    // `resto` points into the text's own buffer, after the first statement. "SELECT 1; " leaves a
    // blank and passes; "SELECT 1; SELECT 2" leaves " SELECT 2", which the engine would otherwise
    // skip without a word.
    const QString coda = QString(static_cast<const QChar*>(resto), sql.size() - (static_cast<const QChar*>(resto) - reinterpret_cast<const QChar*>(sql.utf16())));
    if (!coda.trimmed().isEmpty()) {
        sqlite3_finalize(st);
        throw ErroreDb(ErrGenerico, QStringLiteral("Una sola istruzione alla volta"), sql);
    }
    return st;
}

// The kept statement for exactly this text, prepared on first use; null when it is already
// running, and the caller then prepares one of its own. The mark is not set here: whoever takes
// the statement sets inUso and clears it.
Connessione::Preparata* Connessione::Tenuta(const QString& sql)
{
    if (Preparata* trovata = m_preparate.value(sql))
        return trovata->inUso ? nullptr : trovata;
    // Prepared before anything is thrown out, so a text with an error leaves the cache as it was.
    sqlite3_stmt* st = PreparaIstruzione(sql);
    if (m_preparate.size() >= 200) {  // a bound, for programs that build texts
        // Drops every statement not in use, however recent. Those in use stay even if the bound is
        // then exceeded, since a Cursore or an Uso still points at them.
        for (auto p = m_preparate.begin(); p != m_preparate.end();) {
            if ((*p)->inUso) {
                ++p;
            } else {
                sqlite3_finalize((*p)->istruzione);
                delete *p;
                p = m_preparate.erase(p);
            }
        }
    }
    // Allocated on its own, so that its address holds while m_preparate grows: a Cursore keeps a
    // pointer to inUso.
    Preparata* nuova = new Preparata{st, false};
    m_preparate.insert(sql, nuova);
    return nuova;
}

// A prepared statement taken from the cache for one run; reset (its read lock released) and
// given back at the end, whatever ends the run.
class Connessione::Uso {
public:
    Uso(Connessione& c, const QString& sql, const QVariantList& valori) : m_c(c), m_sql(sql)
    {
        c.VerificaTransazione(sql);
        m_p = c.Tenuta(sql);
        if (!m_p)
            m_proprio = c.PreparaIstruzione(sql);  // the kept one is busy (a statement run from within another)
        sqlite3_stmt* st = Istruzione();
        const int attesi = sqlite3_bind_parameter_count(st);
        // Checked before the mark is set: the destructor does not run when the constructor throws,
        // and the kept statement would stay busy for good. Only a statement of its own needs
        // finalizing, and finalizing null does nothing.
        if (attesi != valori.size()) {
            sqlite3_finalize(m_proprio);
            throw ErroreDb(ErrGenerico, QStringLiteral("Valori non corrispondenti ai parametri dell'istruzione (%1 invece di %2)")
                                            .arg(valori.size())
                                            .arg(attesi),
                           sql);
        }
        if (m_p)
            m_p->inUso = true;
        for (int i = 0; i < valori.size(); ++i)
            LegaValore(st, i + 1, valori.at(i));
    }
    ~Uso()
    {
        // The reset ends the run and lets its read lock go; clearing the bindings frees the
        // engine's copies of the values.
        sqlite3_stmt* st = Istruzione();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (m_p)
            m_p->inUso = false;  // the cache does not move while a statement is in use
        else
            sqlite3_finalize(m_proprio);
    }
    sqlite3_stmt* Istruzione() const { return m_p ? m_p->istruzione : m_proprio; }
    // One step: true for a row, false at the end; an error is thrown.
    bool Passo()
    {
        const int rc = sqlite3_step(Istruzione());
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // The step's error is reported by reset in the legacy interface; v2 statements have it here.
        m_c.SollevaMotore(rc, m_sql);
    }

private:
    Connessione& m_c;
    // A reference, not a copy: the text must live as long as the Uso, as it does for the
    // parameters and literals passed here.
    const QString& m_sql;
    Preparata* m_p = nullptr;
    sqlite3_stmt* m_proprio = nullptr;
};

int Connessione::Esegui(const QString& sql, const QVariantList& valori)
{
    Uso u(*this, sql, valori);
    while (u.Passo()) {
    }
    return sqlite3_changes(m_motore);
}

// First column of the first row. No row gives an invalid QVariant, while a stored NULL gives a
// null text. The Uso lives inside the lambda, so a blocked statement is already reset when its
// error comes out.
QVariant Connessione::Valore(const QString& sql, const QVariantList& valori)
{
    return LetturaConDomanda(*this, [&] {
        Uso u(*this, sql, valori);
        if (!u.Passo())
            return QVariant();
        return LeggiColonna(u.Istruzione(), 0);
    });
}

QList<QVariantList> Connessione::Righe(const QString& sql, const QVariantList& valori, QStringList* nomiColonne)
{
    return LetturaConDomanda(*this, [&] { return LeggiRighe(sql, valori, nomiColonne); });
}

QList<QVariantList> Connessione::LeggiRighe(const QString& sql, const QVariantList& valori, QStringList* nomiColonne)
{
    Uso u(*this, sql, valori);
    sqlite3_stmt* st = u.Istruzione();
    const int n = sqlite3_column_count(st);
    // Cleared here because a repeated read passes again with the same list. Names are filled in
    // even when no row follows.
    if (nomiColonne) {
        nomiColonne->clear();
        for (int i = 0; i < n; ++i)
            nomiColonne->append(QString::fromUtf8(sqlite3_column_name(st, i)));
    }
    QList<QVariantList> righe;
    while (u.Passo()) {
        QVariantList riga;
        riga.reserve(n);
        for (int i = 0; i < n; ++i)
            riga.append(LeggiColonna(st, i));
        righe.append(std::move(riga));
    }
    return righe;
}

int Connessione::IstruzioniPreparate() const { return int(m_preparate.size()); }

// The rowid of this connection's latest insert, 0 before the first; inserts of other users do not
// show.
qint64 Connessione::UltimoId() { return sqlite3_last_insert_rowid(m_motore); }

// Views count as tables. NOCASE folds only the ASCII letters.
bool Connessione::EsisteTabella(const QString& tabella)
{
    return Valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
                  {tabella}).toInt() > 0;
}

bool Connessione::EsisteColonna(const QString& tabella, const QString& colonna)
{
    return Valore(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {tabella, colonna})
               .toInt() > 0;
}

// Columns by table, views left out, read in one query. Names are in lower case, so look them up
// that way.
QHash<QString, QSet<QString>> Connessione::Struttura()
{
    QHash<QString, QSet<QString>> tabelle;
    const auto righe = Righe(QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master m "
                                            "JOIN pragma_table_info(m.name) p WHERE m.type = 'table'"));
    for (const QVariantList& r : righe)
        tabelle[r.at(0).toString()].insert(r.at(1).toString());
    return tabelle;
}

namespace {
struct Scadenza {
    QElapsedTimer orologio;
    qint64 limite = 0;
};
// Called by the engine while a statement runs: a value other than 0 stops it with
// SQLITE_INTERRUPT.
int Interrompi(void* scadenza)
{
    const auto* s = static_cast<const Scadenza*>(scadenza);
    return s->orologio.hasExpired(s->limite) ? 1 : 0;
}
}  // namespace

// False means damage was found; true means none was found in the time given, even if the check did
// not finish.
bool Connessione::ControllaIntegrita(int millisecondi)
{
    Scadenza scadenza;
    scadenza.limite = millisecondi;
    scadenza.orologio.start();
    // Asked about every 1000 instructions of the engine's virtual machine. `scadenza` is on the
    // stack, so the handler must be taken off before returning.
    sqlite3_progress_handler(m_motore, 1000, &Interrompi, &scadenza);
    QString esito;
    try {
        // Damage found by the check comes as a row of text, not as an error, hence the comparison
        // with "ok" at the end. The 1 stops at the first problem.
        esito = Valore(QStringLiteral("PRAGMA quick_check(1)")).toString();
    } catch (const ErroreDb& e) {
        sqlite3_progress_handler(m_motore, 0, nullptr, nullptr);
        // The engine's code is asked because an interruption has no number of its own:
        // NumeroDaSqlite makes it ErrGenerico.
        if (sqlite3_errcode(m_motore) == SQLITE_INTERRUPT)
            return true;  // no time to finish: the opening goes on
        if (e.numero() == ErrDanneggiato || e.numero() == ErrFormatoNonRiconosciuto)
            return false;
        // Anything else, such as a lock, says nothing about the state of the file.
        throw;
    }
    sqlite3_progress_handler(m_motore, 0, nullptr, nullptr);
    return esito == QLatin1String("ok");
}

namespace {
// The first text is for a unit doomed by an inner level or already ended, the second for one the
// engine rolled back by itself.
const QString TestoUnitaCondannata = QStringLiteral(
    "Le modifiche non sono state registrate: un'operazione interna non è stata completata.");
const QString TestoUnitaInterrotta = QStringLiteral(
    "Le modifiche non sono state registrate: la transazione è stata interrotta dal motore del database.");
}  // namespace

// The sign is a level above 0 while the engine is back in autocommit.
void Connessione::VerificaTransazione(const QString& sql) const
{
    // Inside a unit every statement must run in its transaction: were the engine to have
    // rolled it back (a full disk, an I/O error), a later statement would be committed alone.
    if (m_livello > 0 && m_motore && sqlite3_get_autocommit(m_motore))
        throw ErroreDb(ErrGenerico, TestoUnitaInterrotta, sql);
}

void Connessione::Grezza(const QString& sql)
{
    Uso u(*this, sql, {});
    while (u.Passo()) {
    }
}

// Only the outermost level talks to the engine. BEGIN IMMEDIATE takes the write lock at once, so a
// unit blocked by another writer fails here and not halfway; the level is still 0 then.
void Connessione::Inizia()
{
    if (m_livello == 0) {
        Grezza(QStringLiteral("BEGIN IMMEDIATE"));
        m_livelloCondannato = 0;
        m_puntiSalvataggio = 0;
        // A new number for each unit lets a Transazione or PuntoSalvataggio left from an ended one
        // recognize that it is no longer its own.
        ++m_unita;
    }
    ++m_livello;
}

void Connessione::Conferma()
{
    if (m_livello == 0)
        throw ErroreDb(ErrGenerico, QStringLiteral("Nessuna transazione da confermare"));
    // An inner level only counts down; its changes are saved when the outermost one commits.
    if (m_livello > 1) {
        --m_livello;
        return;
    }
    // An inner level gave up and its work cannot be taken out alone, so nothing is saved.
    if (m_livelloCondannato > 0) {
        AnnullaTutto();
        throw ErroreDb(ErrGenerico, TestoUnitaCondannata);
    }
    if (m_motore && sqlite3_get_autocommit(m_motore)) {
        AnnullaTutto();
        throw ErroreDb(ErrGenerico, TestoUnitaInterrotta);
    }
    Grezza(QStringLiteral("COMMIT"));  // a refused commit leaves the transaction open
    m_livello = 0;
}

// An inner level cannot roll back by itself, so it marks the unit, keeping the outermost level
// that gave up (0 for none). Giving up at level 3 and then at 2 leaves the mark at 2 and the level
// at 1, and the final Conferma rolls back and throws.
void Connessione::Annulla()
{
    if (m_livello == 0)
        return;
    if (m_livello > 1) {
        if (m_livelloCondannato == 0 || m_livello < m_livelloCondannato)
            m_livelloCondannato = m_livello;
        --m_livello;
        return;
    }
    AnnullaTutto();
}

void Connessione::AnnullaTutto()
{
    if (m_livello == 0)
        return;
    // Cleared before the ROLLBACK: with the level at 0 VerificaTransazione lets it through, and
    // the connection counts as out of the unit even if it fails.
    m_livello = 0;
    m_livelloCondannato = 0;
    m_puntiSalvataggio = 0;
    if (m_motore && sqlite3_get_autocommit(m_motore))
        return;  // the engine has rolled back already
    try {
        Grezza(QStringLiteral("ROLLBACK"));
    } catch (const ErroreDb&) {
        // The engine may have rolled back already (a full disk, an I/O error).
    }
}

// ---- Transazione ----

Transazione::Transazione(Connessione& c) : m_c(c)
{
    // Read before Inizia, which raises the level.
    m_esterna = !m_c.InTransazione();
    m_c.Inizia();
    m_unita = m_c.m_unita;
    m_aperta = true;
}

// Gives up unless confirmed. If its unit has ended meanwhile it does nothing, so as not to undo a
// newer one. Exceptions stop here, since one leaving a destructor ends the program.
Transazione::~Transazione()
{
    if (!m_aperta || !m_c.InTransazione() || m_c.m_unita != m_unita)
        return;
    try {
        m_c.Annulla();
    } catch (...) {
    }
}

void Transazione::Conferma()
{
    if (!m_aperta || !m_c.InTransazione() || m_c.m_unita != m_unita) {
        m_aperta = false;
        throw ErroreDb(ErrGenerico, TestoUnitaCondannata);
    }
    try {
        m_c.Conferma();
    } catch (const ErroreDb&) {
        // A refused COMMIT leaves the unit open: m_aperta stays true, so Conferma can be tried
        // again or the destructor rolls back. If the unit was rolled back instead, there is
        // nothing left to do.
        if (!m_c.InTransazione())
            m_aperta = false;
        throw;
    }
    m_aperta = false;
}

// ---- PuntoSalvataggio ----

PuntoSalvataggio::PuntoSalvataggio(Connessione& c) : m_c(c)
{
    // Outside a transaction SAVEPOINT would start one itself, unknown to m_livello, and its
    // RELEASE would commit.
    if (!m_c.InTransazione())
        throw ErroreDb(ErrGenerico, QStringLiteral("Punto di salvataggio fuori da una transazione"));
    // The counter restarts with each unit and makes the names differ within it, so ROLLBACK TO
    // cannot hit another of these points.
    m_nome = QStringLiteral("brevix_punto_%1").arg(++m_c.m_puntiSalvataggio);
    m_c.Esegui(QStringLiteral("SAVEPOINT ") + m_nome);
    m_unita = m_c.m_unita;
    m_livello = m_c.m_livello;
    // The doom mark as it stood, for Annulla to put back.
    m_condannatoPrima = m_c.m_livelloCondannato;
    m_aperto = true;
}

// As above, with the caller's name, which enters the SQL as it is and so must be a plain
// identifier.
PuntoSalvataggio::PuntoSalvataggio(Connessione& c, const QString& nome) : m_c(c)
{
    if (!m_c.InTransazione())
        throw ErroreDb(ErrGenerico, QStringLiteral("Punto di salvataggio fuori da una transazione"));
    m_nome = nome;
    m_c.Esegui(QStringLiteral("SAVEPOINT ") + m_nome);
    m_unita = m_c.m_unita;
    m_livello = m_c.m_livello;
    m_condannatoPrima = m_c.m_livelloCondannato;
    m_aperto = true;
}

// Undoes the work unless Conferma or Annulla has already closed the point.
PuntoSalvataggio::~PuntoSalvataggio()
{
    try {
        Annulla();
    } catch (...) {
    }
}

// RELEASE only merges the work into the unit, which still has to be committed. If the unit has
// ended nothing is done.
void PuntoSalvataggio::Conferma()
{
    if (!m_aperto)
        return;
    m_aperto = false;
    if (m_c.InTransazione() && m_c.m_unita == m_unita)
        m_c.Esegui(QStringLiteral("RELEASE ") + m_nome);
}

void PuntoSalvataggio::Annulla()
{
    if (!m_aperto)
        return;
    // Lowered first, so that the destructor does not try again after a throw.
    m_aperto = false;
    if (!m_c.InTransazione() || m_c.m_unita != m_unita)
        return;
    // ROLLBACK TO undoes the work but leaves the point standing; RELEASE then removes it. Example:
    // point made at level 1, unit not doomed; a Transazione inside gives up at level 2 and sets
    // the mark to 2; as 2 > 1 the mark returns to 0 and the unit can be committed.
    m_c.Esegui(QStringLiteral("ROLLBACK TO ") + m_nome);
    m_c.Esegui(QStringLiteral("RELEASE ") + m_nome);
    // A level opened after this point did all its work after it: undone, it cannot doom the
    // unit any more. A level it was made in that gave up did work before it, which stays.
    if (m_c.m_livelloCondannato == 0 || m_c.m_livelloCondannato > m_livello)
        m_c.m_livelloCondannato = m_condannatoPrima;
}

}  // namespace db
