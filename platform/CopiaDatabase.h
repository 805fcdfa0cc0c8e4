#pragma once
// Whole-file work on a firm database that Qt SQL does not reach: a consistent snapshot taken
// while others use the file, the engine's full integrity check, the structure version, and
// the replacement of the file by another one under the exclusive lock.

#include <QString>
#include <QStringList>
#include <optional>

namespace db {

class Connessione;

// Copies the open database into `destinazione` (a new file) in one step of the engine's backup,
// so the copy is one consistent state even while others write. Throws ErroreDb.
void Istantanea(Connessione& sorgente, const QString& destinazione);

// The engine's full check of a database file (no time limit): empty when it passes, else the
// first problems found (or why the file could not be read).
QString IntegritaCompleta(const QString& file);
// The same check through an open connection, inside its unit: at most `massimo` problems,
// none when it passes.
QStringList Integrita(Connessione& c, int massimo);

// The structure version stored in a database file (`user_version`); -1 when unreadable.
int VersioneFile(const QString& file);

// A file known by its device and inode: a name checked against it is still the file that was
// made under it, not something a user who can write the folder put there since.
struct IdentitaFile {
    quint64 dispositivo = 0;
    quint64 inode = 0;
    bool operator==(const IdentitaFile&) const = default;
};
// The identity of the regular file open on `fd`; nothing for any other kind of file.
std::optional<IdentitaFile> IdentitaAperto(int fd);
// True when `percorso`, not followed when a link, is the regular file `creato`.
bool StessoFile(const QString& percorso, const IdentitaFile& creato);

// Puts `nuovo`, the regular file `creato`, in place of the database `file`; the caller holds
// its lock file exclusively (BloccoFile), so nobody else uses it. Opens the old file once so
// that a journal left by a crash is rolled back, gives `nuovo` the old file's permissions and
// owner through its open descriptor, syncs it, checks the name is still `creato`, renames it
// over `file` in one step and syncs the folder. On failure `file` is left as it was and
// ErroreDb says why (`nuovo` is left to the caller). Once renamed, `file` is the new one: a
// folder that could not be synced is returned as its error's text (empty when synced).
QString SostituisciDatabase(const QString& file, const QString& nuovo, const IdentitaFile& creato);

}  // namespace db
