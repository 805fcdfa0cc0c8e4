#pragma once
// The accompanying-invoice form: the invoice's twin for goods that travel with it. Party and
// goods destination, rows with the quantity also in code letters, the VAT summary computed from
// the rows, totals without stamp duty or withholding, and the transport data, placed by the "FA"
// layout rows; then the transport card when the invoice names a carrier.

#include "documents/DatiStampa.h"
#include "documents/DisegnoModuli.h"
#include "documents/StampaModuli.h"

class Contesto;
class Domande;
class Esiti;
class Stampante;

namespace StampaFatturaAcc {

struct FatturaAccComposta {
    StampaModuli::ComposizioneModulo Dati;
    StampaModuli::PagineModulo Pagine;
    DisegnoModuli::ArgomentiDisegno Disegno;
    int Aliquote = 0;  // lines of the VAT summary
};

// The items of the accompanying invoice; throws StampaModuli::DatoModuloErrato for a
// misplaced layout row.
FatturaAccComposta ComponiFatturaAcc(Contesto& ctx, const DatiStampa::DatiStampaDocumento& dati, bool riquadri);

// Prints one copy (riquadri: style 4, else style 1), then, when the invoice names a carrier, the
// transport card step. Abandoned with its message in `avvisi` for a missing party or
// destination, a misplaced layout row, No to the VAT-lines question put to `domande`, a refused
// font or a printer error.
StampaModuli::EsitoStampa StampaFatturaModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento,
                                              bool riquadri);

}  // namespace StampaFatturaAcc
