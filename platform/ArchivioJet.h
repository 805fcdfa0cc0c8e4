#pragma once
// Jet database files of other programs (Access .mdb), read only through mdbtools' libmdb: whole
// tables as texts, no query language. Readers are written against Archivio, so that tests can
// hand them tables of their own.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace ArchivioJet {

// The rows of a table, each the texts of the asked columns in the order asked: numbers as C
// writes them (a decimal point or comma), dates and times as "yyyy-MM-dd hh:mm:ss", Null
// as an empty text.
using Righe = QList<QStringList>;

class Archivio {
public:
    virtual ~Archivio() = default;
    // The whole table in its stored order; nothing when the table or one of the columns is not
    // there (names compared ignoring case) or its pages cannot be read.
    virtual std::optional<Righe> Tabella(const QString& nome, const QStringList& colonne) = 0;
};

// The file opened for reading only; null when it is missing or not a Jet database.
std::unique_ptr<Archivio> Apri(const QString& file);

}  // namespace ArchivioJet
