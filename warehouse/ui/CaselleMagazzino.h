#pragma once
// The text boxes of the stock windows.

#include "core/Colonne.h"

class QLineEdit;
class QWidget;

namespace CaselleMagazzino {

// A box with its object name and the most characters it takes.
QLineEdit* Casella(QWidget* genitore, const char* nome, int lunghezza);
// A box of a column, which takes at most what the column takes.
QLineEdit* Casella(QWidget* genitore, const char* nome, const ColonnaDb& colonna);

}  // namespace CaselleMagazzino
