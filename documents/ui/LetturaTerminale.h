#pragma once
// A transfer from a barcode terminal into the rows of the open document, as the rows editor
// runs it: the port opened, the dialogue under a wait dialog, the messages shown.

#include <functional>
#include <memory>

#include "documents/TerminaliBarcode.h"

class QWidget;

namespace LetturaTerminale {

// Appends the readings' rows after the document's trailing empty rows are dropped; false (the
// rows untouched) when the terminal has no file, the port does not open or the terminal is silent.
bool Leggi(QWidget* finestra, Contesto& c, TerminaliBarcode::Terminale t, const TerminaliBarcode::Documento& d, VociDocumento& righe);

// How the port is opened; tests put a scripted line. An empty function restores the real port.
using Apertura = std::function<std::unique_ptr<seriale::Linea>(int porta, const seriale::Impostazioni& i)>;
Apertura ImpostaApertura(Apertura a);

}  // namespace LetturaTerminale
