/*
 * Answers the display and alignment roles for cells and the display role for titles, from the
 * column descriptions alone.
 */
#include "platform/ui/Celle.h"

namespace Celle {

QVariant Cella(const ModelloRecordset::Colonna& colonna, const QVariant& valore, int ruolo)
{
    if (ruolo == Qt::TextAlignmentRole)
        return int(colonna.allineamento);
    if (ruolo != Qt::DisplayRole)
        return {};
    // The formatter comes before the null check, so it decides how a null looks.
    if (colonna.formato)
        return colonna.formato(valore);
    return valore.isNull() ? QString() : valore.toString();
}

QVariant Titolo(const QList<ModelloRecordset::Colonna>& colonne, int sezione, int ruolo)
{
    if (ruolo != Qt::DisplayRole || sezione < 0 || sezione >= colonne.size())
        return {};
    return colonne.at(sezione).titolo;
}

}  // namespace Celle
