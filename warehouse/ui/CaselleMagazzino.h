#pragma once
// The text boxes of the stock windows.

class QLineEdit;
class QWidget;

namespace CaselleMagazzino {

// A box with its object name and the most characters it takes.
QLineEdit* Casella(QWidget* genitore, const char* nome, int lunghezza);

}  // namespace CaselleMagazzino
