#pragma once
// The two jobs around the structure alignment: the price and weight columns checked for their
// floating-point type, and the rows of the fixed tables (stock movement reasons and print
// layouts) brought from the template. Both run inside the caller's unit of work.

#include <QStringList>

namespace db { class Connessione; }

namespace modTabelleFisse {

// The price columns and the delivery-note weight, once kept in currency columns. This program
// has always made them REAL, so none is changed, and a missing table or column is left to the
// alignment that adds it; a delivery-note table without its weight is told. Returns the notices.
QStringList ConvertiCampiValuta(db::Connessione& c);

// The template's rows of CausMovMag, StampaPersonalizzata and StampaPersonalizzata2, by key: a
// missing row is added (a new layout item is off in the pre-printed set); an existing one
// takes what the template decides of it (the layout's boxes set, the row limits where they are
// 0) and keeps the user's. Rows the template lacks are not touched; a row already as it should
// be is not written. Document headers without a currency (Null: the column was added to rows
// of an older version) take the firm's. Returns how many rows were written. Throws db::ErroreDb.
int AllineaTabelle(db::Connessione& c);

}  // namespace modTabelleFisse
