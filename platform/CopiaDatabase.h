#pragma once
// Whole-file work on a firm database that Qt SQL does not reach: a consistent snapshot taken
// while others use the file, the engine's full integrity check, the structure version, and
// the replacement of the file by another one under the exclusive lock.

#include <QString>
#include <QStringList>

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

// Puts `nuovo` in place of the database `file`; the caller holds its lock file exclusively
// (BloccoFile), so nobody else uses it. Opens the old file once so that a journal left
// by a crash is rolled back, syncs `nuovo`, renames it over `file` in one step and syncs the
// folder. On failure `file` is left as it was and ErroreDb says why (`nuovo` is left to the caller).
void SostituisciDatabase(const QString& file, const QString& nuovo);

}  // namespace db
