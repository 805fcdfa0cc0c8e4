#pragma once
// The "Procedi"/"Scarica" of the two windows that move a whole document: the date checks with
// their messages and focus, then the one unit with the stock notices shown after it.

#include <functional>

#include "documents/MovimentiDocumenti.h"

class DateGiornoUD;

namespace MovimentiDocumentiUi {

// True when the unit was committed.
bool Registra(DateGiornoUD* dataDocumento, DateGiornoUD* dataMovimento, const MovimentiDocumenti::DatiMovimento& dati,
              const std::function<void(modErroriCondivisione::Scrittura&, Esiti&)>& operazione);

}  // namespace MovimentiDocumentiUi
