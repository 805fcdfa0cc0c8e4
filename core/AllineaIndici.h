#pragma once
// Brings the indexes of a firm database made by an older version to the schema description when
// the firm is opened.

#include <QStringList>

namespace db { class Connessione; }

namespace modDatabase {

// A missing index is made; one whose uniqueness differs from the description is made again. A
// unique index that rows already stored break is left out until they are put right: for each
// such index the returned list holds a message for the user naming those rows (for the VAT
// progressives: year, register, progressive and the registrations). Empty when nothing is left
// to tell. A write the file refuses (read-only, full) leaves the indexes as they were, to be
// aligned at a later opening. Throws db::ErroreDb on another user's lock: 3260 when another
// user is writing, 3186 when users reading the firm elsewhere keep the indexes from being committed.
QStringList AllineaIndici(db::Connessione& c);

}  // namespace modDatabase
