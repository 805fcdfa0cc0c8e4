#pragma once
// The window side of the receipt: the writer of the chosen cash-register model, run with the
// cash dialog, the wait dialog and the messages it gives back.

#include "documents/VenditaDettaglio.h"

class QWidget;

namespace ScontriniVendita {

VenditaDettaglio::EsitoScontrino Emetti(VenditaDettaglio::ListaVendita& lista, QWidget* finestra);

}  // namespace ScontriniVendita
