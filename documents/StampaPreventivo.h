#pragma once
// The forms of quotes, generic documents, customer orders and supplier orders: one family on
// plain paper with the drawn boxes (layout set 2). Party, dates, terms, bank, delivery and
// validity (carriers for supplier orders), notes and the totals computed from the rows.

#include "documents/DatiStampa.h"
#include "documents/DisegnoModuli.h"
#include "documents/StampaModuli.h"

class Contesto;
class Domande;
class Esiti;
class Stampante;

namespace StampaPreventivo {

struct DocumentoComposto {
    StampaModuli::ComposizioneModulo Dati;
    StampaModuli::PagineModulo Pagine;
    DisegnoModuli::ArgomentiDisegno Disegno;
};

// The items of a document of the family; throws StampaModuli::DatoModuloErrato for a
// misplaced layout row. Supplier orders with "Stampa codice presso fornitore" take the supplier's
// article codes first (in memory only).
DocumentoComposto ComponiDocumento(Contesto& ctx, DatiStampa::DatiStampaDocumento& dati);

// Prints one copy of a document of the kind; these kinds print only on drawn boxes, so the boxes
// flag is not read. An abandoned copy has its message in `avvisi`.
StampaModuli::EsitoStampa StampaModulo(Contesto& ctx, Stampante& s, Esiti& avvisi, TipoDocumento tipo, qint32 idDocumento);

// Quotes ("P_").
StampaModuli::EsitoStampa StampaPreventivoModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento,
                                                 bool riquadri);

// Generic documents ("D1"): the quotes' renderer on the generic document's layout.
StampaModuli::EsitoStampa StampaDocGenericoModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento,
                                                  bool riquadri);
// Customer orders ("OC").
StampaModuli::EsitoStampa StampaOrdineClienteModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento,
                                                    bool riquadri);
// Supplier orders ("OF").
StampaModuli::EsitoStampa StampaOrdineFornitoreModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento,
                                                      bool riquadri);

}  // namespace StampaPreventivo
