#include "platform/CopiaDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/Database.h"

namespace db {

namespace {

// A read-only handle of the engine on a file outside the layer's connections.
class Grezzo {
public:
    explicit Grezzo(const QString& file, int flag = SQLITE_OPEN_READONLY)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, flag, nullptr) != SQLITE_OK) {
            m_errore = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("memoria insufficiente");
        }
    }
    ~Grezzo() { sqlite3_close(m_db); }
    Grezzo(const Grezzo&) = delete;
    Grezzo& operator=(const Grezzo&) = delete;
    sqlite3* db() const { return m_errore.isEmpty() ? m_db : nullptr; }
    const QString& errore() const { return m_errore; }

private:
    sqlite3* m_db = nullptr;
    QString m_errore;
};

QString TestoSistema(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

void Sincronizza(const QString& percorso, int flag)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), flag | O_CLOEXEC);
    if (fd < 0)
        throw ErroreDb(ErrGenerico, TestoSistema(errno) + QStringLiteral(" (") + percorso + QLatin1Char(')'));
    const int r = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    if (r != 0)
        throw ErroreDb(ErrGenerico, TestoSistema(e) + QStringLiteral(" (") + percorso + QLatin1Char(')'));
}

}  // namespace

void Istantanea(Connessione& sorgente, const QString& destinazione)
{
    // Never through a link: the copy of the firm must not land outside its folder.
    Grezzo dest(destinazione, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW);
    if (!dest.db())
        throw ErroreDb(ErrGenerico, dest.errore() + QStringLiteral(" (") + destinazione + QLatin1Char(')'));
    sqlite3_backup* b = sqlite3_backup_init(dest.db(), "main", sorgente.Motore(), "main");
    if (!b)
        throw ErroreDb(ErrGenerico, QString::fromUtf8(sqlite3_errmsg(dest.db())));
    // One step: the source is read in a single read transaction, so writers elsewhere cannot
    // make the copy restart or mix two states. A busy writer is waited for by the connection's
    // own wait, a few times over: a backup is worth a little patience.
    int passo = SQLITE_BUSY;
    for (int volte = 0; volte < 4 && (passo == SQLITE_BUSY || passo == SQLITE_LOCKED); ++volte)
        passo = sqlite3_backup_step(b, -1);
    const int fine = sqlite3_backup_finish(b);
    if (passo != SQLITE_DONE || fine != SQLITE_OK) {
        const int codice = passo != SQLITE_DONE ? passo : fine;
        if (codice == SQLITE_BUSY || codice == SQLITE_LOCKED)
            throw ErroreDb(ErrBloccato, DescrizioneErrore(ErrBloccato));
        if (codice == SQLITE_FULL)
            throw ErroreDb(ErrDiscoPieno, DescrizioneErrore(ErrDiscoPieno));
        throw ErroreDb(ErrGenerico, QString::fromUtf8(sqlite3_errstr(codice)));
    }
}

QString IntegritaCompleta(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QStringLiteral("file non trovato");
    Grezzo g(file);
    if (!g.db())
        return g.errore();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(g.db(), "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(g.db()));
    QStringList problemi;
    int r;
    while ((r = sqlite3_step(s)) == SQLITE_ROW) {
        const QString riga = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        if (riga != QLatin1String("ok"))
            problemi << riga;
    }
    if (r != SQLITE_DONE)
        problemi << QString::fromUtf8(sqlite3_errmsg(g.db()));
    sqlite3_finalize(s);
    return problemi.mid(0, 5).join(u'\n');
}

QStringList Integrita(Connessione& c, int massimo)
{
    const QList<QVariantList> righe = c.Righe(QStringLiteral("PRAGMA integrity_check(%1)").arg(massimo));
    QStringList problemi;
    if (righe.size() == 1 && righe.first().first().toString() == QLatin1String("ok"))
        return problemi;
    for (const QVariantList& r : righe)
        problemi << r.first().toString();
    return problemi;
}

int VersioneFile(const QString& file)
{
    if (!QFileInfo::exists(file))
        return -1;
    Grezzo g(file);
    if (!g.db())
        return -1;
    sqlite3_stmt* s = nullptr;
    int versione = -1;
    if (sqlite3_prepare_v2(g.db(), "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        versione = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return versione;
}

std::optional<IdentitaFile> IdentitaAperto(int fd)
{
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode))
        return std::nullopt;
    return IdentitaFile{quint64(s.st_dev), quint64(s.st_ino)};
}

bool StessoFile(const QString& percorso, const IdentitaFile& creato)
{
    struct stat s {};
    return ::lstat(QFile::encodeName(percorso).constData(), &s) == 0 && S_ISREG(s.st_mode)
           && IdentitaFile{quint64(s.st_dev), quint64(s.st_ino)} == creato;
}

QString SostituisciDatabase(const QString& file, const QString& nuovo, const IdentitaFile& creato)
{
    const auto sostituito = [&] {
        return ErroreDb(ErrGenerico, QStringLiteral("il file temporaneo \"") + QDir::toNativeSeparators(nuovo)
                                         + QStringLiteral("\" è stato sostituito da un altro durante il ripristino"));
    };
    if (QFileInfo::exists(file)) {
        // A hot journal is rolled back by the first read; it is never deleted by hand.
        Grezzo vecchio(file, SQLITE_OPEN_READWRITE);
        if (vecchio.db())
            sqlite3_exec(vecchio.db(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // A journal still there would be played back onto the new file.
    if (QFileInfo::exists(file + QStringLiteral("-journal")))
        throw ErroreDb(ErrSolaLettura, TestoDaRiparare(file));
    const int fd = ::open(QFile::encodeName(nuovo).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ErroreDb(ErrGenerico, TestoSistema(errno) + QStringLiteral(" (") + nuovo + QLatin1Char(')'));
    struct Chiudi {
        int fd;
        ~Chiudi() { ::close(fd); }
    } chiudi{fd};
    if (IdentitaAperto(fd) != creato)
        throw sostituito();
    // The new file gets the old one's permissions and owner (a link standing there lends
    // nothing): the firm's other users keep their access. Its owner may always read and write
    // it: a firm its owner could not read is what a restore mends.
    struct stat vecchio {};
    if (::lstat(QFile::encodeName(file).constData(), &vecchio) == 0 && S_ISREG(vecchio.st_mode)) {
        ::fchmod(fd, (vecchio.st_mode & 07777) | S_IRUSR | S_IWUSR);
        // Refused to a user who is not root and not the owner: then the permissions alone apply.
        [[maybe_unused]] const int ceduto = ::fchown(fd, vecchio.st_uid, vecchio.st_gid);
    }
    if (::fsync(fd) != 0)
        throw ErroreDb(ErrGenerico, TestoSistema(errno) + QStringLiteral(" (") + nuovo + QLatin1Char(')'));
    if (!StessoFile(nuovo, creato))
        throw sostituito();
    if (std::rename(QFile::encodeName(nuovo).constData(), QFile::encodeName(file).constData()) != 0)
        throw ErroreDb(ErrGenerico, TestoSistema(errno));
    // The file is the new one from here on, whatever the folder's sync says.
    try {
        Sincronizza(QFileInfo(file).absolutePath(), O_RDONLY | O_DIRECTORY);
    } catch (const ErroreDb& e) {
        return e.descrizione();
    }
    return QString();
}

}  // namespace db
