#pragma once
// The update of every database of an installation folder to the structure of this version:
// each database in one unit of work, committed only when nothing in it got worse.

#include <QList>
#include <QString>
#include <QStringList>

namespace modAllineamento { struct Catalogo; }

namespace modAggiornamento {

// The template written from the schema built into the updater, in the installation folder
// while the databases are aligned.
QString NomeModello();  // "BXTMP.MDB"
// Deletes the updater's temporary files of the folder, ignoring every error.
void EliminaTemporanei(const QString& cartella);

struct EsitoArchivio {
    QString archivio;         // relative to the installation folder
    bool aggiornato = false;  // aligned and committed, or nothing to change
    bool modificato = false;  // aggiornato with something written (structure, fixed rows, version)
    QString motivo;           // why it was left exactly as it was
    QStringList avvisi;       // what the user should look at, even when aligned
    double msControlli = 0;   // the checks: rows without their referred row before, and all before the commit
};

struct Resoconto {
    QString errore;  // the update could not start
    QList<EsitoArchivio> archivi;
    // True when a database was left as it was or has notices, or the update could not start.
    bool ConErrori() const;
};

// The databases of an installation folder, relative to it, in the order they are updated: the
// folder's own, the empty template's, then each firm's in name order. Files that are missing
// and entries that lead outside the folder are left out.
QStringList ArchiviDaAggiornare(const QString& cartella);

// One database, opened exclusively: the price columns checked, the structure compared with the
// template and aligned when different, the fixed rows copied and the version set, in one unit;
// committed only when the structure is complete, no relation gained rows without their
// referred row, and the engine's integrity check passes (a database with nothing to write is
// only compared). A database in use by others, of a newer version, or failing any step is left
// as it was, with the reason.
EsitoArchivio AggiornaDatabase(const QString& file, const modAllineamento::Catalogo& modello);

// Every database of the installation folder (ending in "/"): the template written as
// NomeModello() into the folder first (a stale one deleted) and deleted at the end.
Resoconto AggiornaArchivi(const QString& cartella);

// The closing notice: each database found and what was done to it (aligned, already aligned,
// or left as it was and why), with its notices; the firms' first.
QString TestoResoconto(const Resoconto& r);

}  // namespace modAggiornamento
