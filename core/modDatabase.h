#pragma once
// The one connection to the current firm's database, opened when a command first needs it.

#include <QString>
#include <QStringList>

class Contesto;
namespace db { class Connessione; }

namespace modDatabase {

// The open connection, or null when none is open.
db::Connessione* DatabaseDitta();
// The open connection; an internal error when none is open.
db::Connessione& Db();

// Makes sure the connection is open, checking the file for damage and its structure and
// reading the firm's defaults when it opens it. Every statement waits for another user's lock
// first, and the connection for another user holding the file exclusively; a lock still held
// afterwards asks Retry/Annulla. A file of an older version whose update cannot be committed
// because the firm is open (being read) on another station asks Retry/Annulla with
// TestoApertaAltrove. Returns false when exclusive use was asked but a shared
// connection was already open (it is left as it is), and, once the user is told why and what to
// do, whenever the firm cannot be opened: the file missing, empty, damaged or not a database (the
// message points to the restore), not readable by this user, still held by another user, the
// user giving up the wait for a lock, the lock file unusable, the file or its folder not
// writable by this user (a journal left by a crash included), a structure still incomplete
// after the alignment (the message points to ./Aggiorna). The caller's command stops; the
// program goes on and the file is left untouched.
bool ApriDatabase(bool esclusivo = false);
// The same; refused, `altroUtente` tells whether it was because another user holds the file or
// a lock on it (a wait already made and, for a lock, the user's question already answered).
bool ApriDatabase(bool esclusivo, bool& altroUtente);
void ChiudiDatabase();

// Opens and closes without the checks, for the routines that read a few values at start-up.
// Throws db::ErroreDb.
void ApriDatabaseSenzaControlli();

// Brings a file of an earlier structure version up to this one in one unit: it gains the
// columns added since (a table or column missing for any other reason is left to the structure
// check). Throws db::ErroreDb.
void AggiornaStruttura(db::Connessione& c);

// True when the open file has the structure this program needs.
bool ControllaStrutturaArchivi();
// The tables ("Tabella") and columns ("Tabella.Colonna") of the schema description missing
// from a database. Throws db::ErroreDb (a lock, damage) when it cannot tell.
QStringList MancantiNellaStruttura(db::Connessione& c);
// Rows whose column refers to a row that is not there, by relation of the schema description:
// the relation's trigger name, how many rows, and the key of one of them. A Null, 0, -1 or
// empty column refers to nothing. Relations whose tables or columns the file lacks are left out.
struct Orfani {
    QString relazione;
    qint64 righe = 0;
    QString esempio;  // "Tabella: Colonna = valore, ..." of the first row
};
QList<Orfani> OrfaniRelazioni(db::Connessione& c);
// "relation, n righe (ad esempio ...)".
QString TestoOrfani(const Orfani& o);
// The relations of `dopo` with more such rows than in `prima`, as texts: what a run broke.
QStringList NuoviOrfani(const QList<Orfani>& prima, const QList<Orfani>& dopo);

void LeggiCodiceIvaUnico();
int CodiceIvaUnico();

// The firm database file name, relative to the current folder (the firm's folder).
QString NomeFileDatabase();
// The same of a context: "Brevix.mdb" in its firm's folder (the current one when it has none).
QString NomeFileDatabase(const Contesto& c);
// What the opening says when another user keeps it from the firm: the file held exclusively
// (asked for exclusive use: others use it), or a lock the user gave up waiting for.
QString TestoUsoEsclusivo(bool esclusivo);
QString TestoAttesaAnnullata();
// The opening of a file of an older version, which has to be written (its structure or its
// indexes) while the firm is open on another station: the Retry/Annulla question, and what is
// said once the user gives up.
QString TestoApertaAltrove();
QString TestoApertaAltroveAnnullata();
// The address quoted in the outdated-structure message.
QString SitoInternet();
QString TestoStrutturaNonAggiornata();

}  // namespace modDatabase
