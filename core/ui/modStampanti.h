#pragma once
// The printer checks made before printing.

struct CarattereStampa;
class QFont;

namespace modStampanti {

// True when something can be printed on. Output to a PDF file is always available, so lists
// and reports never depend on an installed printer.
bool ControllaStampanti();
// Number of printers installed in the system (PDF output not counted).
int NumeroStampantiInstallate();

// Applies a printer font to the printer's current font; a blank name or a font that cannot be
// had shows its message, leaves the font alone and gives false.
bool ImpostaFontStampante(QFont& fontStampante, const CarattereStampa& carattere);

}  // namespace modStampanti
