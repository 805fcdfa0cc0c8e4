#pragma once
// The print and delete commands of the document browse windows, on the user's side: the
// hourglass, the message boxes, the printer choice, the print jobs and the range dialog around
// the engine of StampaDocumenti and EliminazioneDocumenti.

#include <optional>

#include "core/TipiDocumento.h"

class QWidget;

namespace ComandiDocumenti {

// "&Stampa" on one document; true when it was printed and marked.
bool Stampa(QWidget* finestra, TipoDocumento tipo, qint32 idDocumento);
// The range command of invoices, accompanying invoices and delivery notes: the document to make
// current after the walk, nothing when nothing ran.
std::optional<qint32> StampaIntervallo(QWidget* finestra, TipoDocumento tipo);
// "&Elimina"; true when the document was deleted.
bool Elimina(TipoDocumento tipo, qint32 idDocumento);

}  // namespace ComandiDocumenti
