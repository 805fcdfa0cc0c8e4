#pragma once
// The delivery-note form: party, goods destination, transport data and rows placed by the "B_"
// layout rows (the invoice's row layout when prices print on plain paper), on a pre-printed form
// or on plain paper with the drawn boxes; then the transport card when the note names a carrier.

#include <optional>

#include "documents/DatiStampa.h"
#include "documents/DisegnoModuli.h"
#include "documents/StampaModuli.h"

class Contesto;
class Domande;
class Esiti;
class Stampante;

namespace StampaBolla {

struct BollaComposta {
    StampaModuli::ComposizioneModulo Dati;
    StampaModuli::PagineModulo Pagine;
    DisegnoModuli::ArgomentiDisegno Disegno;
};

// The prices flag: the note's own, or the option "Stampa prezzi" when it has none.
bool StampaPrezzi(const Contesto& ctx, const std::optional<bool>& stampaPrezzi);

// The items of the delivery note; throws StampaModuli::DatoModuloErrato for a misplaced
// layout row or a letter after the number longer than two characters.
BollaComposta ComponiBolla(Contesto& ctx, const DatiStampa::DatiStampaDocumento& dati, bool riquadri);

// Prints one copy (riquadri: style 4, else style 1), then, when the note names a carrier, the
// transport card step. Messages of an abandoned copy or of the card go to `avvisi`.
StampaModuli::EsitoStampa StampaBollaModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento,
                                            bool riquadri);

}  // namespace StampaBolla
