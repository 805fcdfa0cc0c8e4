#pragma once
// Stock moved by a whole document: the receipt of a supplier order (load, reason 1, then the
// order marked received) and the unload of a generic document (reason 8, then the document
// marked unloaded). Each runs in the caller's one unit of work and adds the stock routine's
// notices to `avvisi`, for the caller to show once the unit has ended.

#include <QString>

#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "documents/modRigheDocumento.h"

class Contesto;

namespace MovimentiDocumenti {

// Rights area of stock movements: both commands need its add right.
constexpr int AreaMovimenti = 5;
constexpr int AzioneAggiunta = 2;  // the add right of an area
constexpr qint32 CausaleCaricoOrdine = 1;
constexpr qint32 CausaleScaricoDocumento = 8;

// What the two windows ask. Dates "dd/mm/yyyy" as typed.
struct DatiMovimento {
    QString NDocumento;
    QString DataDocumento;   // blank: none
    QString DataMovimento;
};

// The date checks of both commands; the field of a refusal is its control's name.
Esiti ValidaDate(const DatiMovimento& m);

// Books every row of the supplier order whose code is an article and whose quantity is above 0
// (net cost: price less the row discount; costs updated when `aggiornaCosti`), then sets
// Caricato "S". An order without rows is marked with no movement.
void CaricaOrdineFornitore(modErroriCondivisione::Scrittura& s, Contesto& ctx, qint32 idDocumento, const DatiMovimento& m,
                           bool aggiornaCosti, Esiti& avvisi);

// The rows of a generic document as the unload moves them: prices in euro, as entered.
VociDocumento RigheDaScaricare(Contesto& ctx, qint32 idDocumento);
// Unloads every row with a code, then sets Scaricato "S".
void ScaricaDocumentoGenerico(modErroriCondivisione::Scrittura& s, Contesto& ctx, qint32 idDocumento, const VociDocumento& righe,
                              const DatiMovimento& m, Esiti& avvisi);

}  // namespace MovimentiDocumenti
