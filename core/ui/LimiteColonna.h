#pragma once
// A text box takes at most what its column takes: the length comes from the schema description
// (through the generated column names), never from a number written in the window.

#include <QLineEdit>
#include <QString>

#include "core/Colonne.h"

namespace limitecolonna {

// The property naming a limited box's column as "Table.Column", read by the window check.
inline constexpr char Proprieta[] = "colonnaDb";

// The box's limit for a column that states no length: QLineEdit's own default.
inline constexpr int SenzaLimite = 32767;

inline int Lunghezza(const ColonnaDb& colonna) { return colonna.lunghezza > 0 ? colonna.lunghezza : SenzaLimite; }

// Limits `casella` to the column's length (a longer text typed, pasted or set is cut) and
// names the column on it.
inline void Applica(QLineEdit* casella, const QString& tabella, const QString& colonna, int lunghezza)
{
    casella->setMaxLength(lunghezza > 0 ? lunghezza : SenzaLimite);
    casella->setProperty(Proprieta, tabella + QLatin1Char('.') + colonna);
}
inline void Applica(QLineEdit* casella, const ColonnaDb& colonna)
{
    Applica(casella, QString::fromLatin1(colonna.tabella), QString(colonna), colonna.lunghezza);
}

}  // namespace limitecolonna
