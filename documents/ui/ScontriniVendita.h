#pragma once
// The window side of the receipt: the writer of the chosen cash-register model, run with the
// cash dialog, a wait dialog while the device is busy, and the messages it gives back.

#include <functional>

#include "documents/VenditaDettaglio.h"

class QWidget;

namespace ScontriniVendita {

VenditaDettaglio::EsitoScontrino Emetti(VenditaDettaglio::ListaVendita& lista, QWidget* finestra);

// Runs `lavoro` on another thread while a modal wait dialog over `finestra` shows `testo`: the
// user can do nothing else meanwhile, and the dialog keeps painting itself without any event
// of the program being handled.
void ConAttesa(QWidget* finestra, const QString& testo, const std::function<void()>& lavoro);

}  // namespace ScontriniVendita
