#pragma once
// The text boxes of the stock windows.

#include "core/Colonne.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QString;
class QWidget;

namespace CaselleMagazzino {

// A box with its object name and the most characters it takes.
QLineEdit* Casella(QWidget* genitore, const char* nome, int lunghezza);
// A box of a column, which takes at most what the column takes.
QLineEdit* Casella(QWidget* genitore, const char* nome, const ColonnaDb& colonna);
// An option button with its object name.
QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo);
// Delete or Backspace clears the list's choice.
void SvuotaConCanc(QComboBox* lista);

}  // namespace CaselleMagazzino
