#pragma once
// Qt's own windows in Italian: their texts (Qt's translation of its base module), the default
// locale, and the dates of the file dialog, which Qt would write in the system's locale.

class QFileDialog;

namespace LinguaQt {

// Once per program: the translation, the Italian locale as the default one, and the dates of
// every file dialog shown from then on. False when Qt's translations are not installed (the
// locale and the dates are set all the same).
bool Carica();

// The file dialog's column of modification dates written in the default locale.
void DateNelDialogo(QFileDialog& dialogo);

}  // namespace LinguaQt
