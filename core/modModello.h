#pragma once
#include <QString>

// The empty firm database made from the schema description.
namespace modModello {

// Writes a new database at `file` (replacing one already there only when complete).
bool CreaDatabaseVuoto(const QString& file, QString* errore);

}  // namespace modModello
