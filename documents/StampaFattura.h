#pragma once
// The invoice and credit-note form: the invoice's header, party, rows, totals, VAT summary and
// due dates placed by the "F_" layout rows, on a pre-printed form (set 1) or on plain paper
// with the drawn boxes (set 2).

#include <QString>
#include <optional>

#include "documents/DatiStampa.h"
#include "documents/DisegnoModuli.h"
#include "documents/StampaModuli.h"

class Contesto;
class Domande;
class Esiti;
class Stampante;

namespace StampaFattura {

// Everything one copy prints, built before the job starts.
struct FatturaComposta {
    StampaModuli::ComposizioneModulo Dati;
    StampaModuli::PagineModulo Pagine;
    DisegnoModuli::ArgomentiDisegno Disegno;
    int Aliquote = 0;  // lines of the VAT summary
};

// The items of the invoice; throws StampaModuli::DatoModuloErrato for a misplaced layout row.
FatturaComposta ComponiFattura(Contesto& ctx, const DatiStampa::DatiStampaDocumento& dati, bool riquadri);

// The question asked before an invoice whose VAT summary does not fit the form's four lines.
QString DomandaAliquote(qint32 numero, int aliquote);

// Prints one copy of the invoice (riquadri: style 4, else style 1) on the surface: printed, or
// abandoned with its message in `avvisi` (missing party, misplaced layout row, No to the
// VAT-lines question put to `domande`, refused font, printer error). An abandoned copy leaves
// no job behind.
StampaModuli::EsitoStampa StampaFatturaModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento,
                                              bool riquadri);

}  // namespace StampaFattura
