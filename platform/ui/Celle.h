#pragma once
// What the grid models share: a column's cell text and alignment, and the column titles.

#include <QList>
#include <QVariant>

#include "platform/ui/ModelloRecordset.h"

namespace Celle {

// The display text or the alignment of a value in a column; invalid for other roles.
QVariant Cella(const ModelloRecordset::Colonna& colonna, const QVariant& valore, int ruolo);
// The title of a column, invalid outside the columns or for other roles.
QVariant Titolo(const QList<ModelloRecordset::Colonna>& colonne, int sezione, int ruolo);

}  // namespace Celle
