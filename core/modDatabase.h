#pragma once
// The one connection to the current firm's database, opened when a command first needs it.

#include <QString>

namespace db { class Connessione; }

namespace modDatabase {

// The open connection, or null when none is open.
db::Connessione* DatabaseDitta();
// The open connection; an internal error when none is open.
db::Connessione& Db();

// Makes sure the connection is open, running the structure check and reading the firm's
// defaults when it opens it. Returns false when exclusive use was asked but a shared
// connection was already open (it is left as it is). A file held exclusively by someone else
// (3356), an outdated structure or an unreadable file end the program with their message.
bool ApriDatabase(bool esclusivo = false);
void ChiudiDatabase();

// Opens and closes without the checks, for the routines that read a few values at start-up.
// Throws db::ErroreDb.
void ApriDatabaseSenzaControlli();

// True when the open file has the structure this program needs.
bool ControllaStrutturaArchivi();
void LeggiCodiceIvaUnico();
int CodiceIvaUnico();

// The firm database file name, relative to the current folder (the firm's folder).
QString NomeFileDatabase();
// The address quoted in the outdated-structure message.
QString SitoInternet();
QString TestoStrutturaNonAggiornata();

}  // namespace modDatabase
