#pragma once
// Documents printed on plain letterhead paper ("CARTA INTESTATA SEMPLICE"): lines of characters
// in the letterhead font, placed by character columns through the line printer, with rules and
// nothing else. One page frame serves every kind: the firm letterhead on every page, the page
// header, the rows until the page is full (beyond 200 mm: a rule at 210 mm and a new page with
// the header again), then the rule at 210 mm and the kind's totals and footer.
//
// Each renderer prints one copy as one job on the surface and answers as the form renderers do:
// printed, or abandoned with its message (refused font, missing party or destination, printer
// error). An abandoned copy leaves no job behind and must not be marked printed.

#include <QString>

#include "core/Codici.h"
#include "documents/StampaModuli.h"

class Contesto;
class Esiti;
class Stampante;

namespace StampaCartaIntestata {

using StampaModuli::EsitoStampa;

// Invoices and credit notes ("F_", tipo Fattura) or accompanying invoices ("FA", tipo FatturaAcc).
EsitoStampa StampaFatturaCartaIntestata(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento,
                                        TipoDocumento tipo = TipoDocumento::Fattura);
// Delivery notes ("B_").
EsitoStampa StampaBollaCartaIntestata(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento);
// Quotes ("P_", tipo Preventivo) or generic documents ("D1", tipo DocGenerico).
EsitoStampa StampaPreventivoCartaIntestata(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento,
                                           TipoDocumento tipo = TipoDocumento::Preventivo);
// Customer orders ("OC", tipo OrdineCliente) or supplier orders ("OF", tipo OrdineFornitore).
EsitoStampa StampaOrdineCartaIntestata(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento, TipoDocumento tipo);
// Whichever of the above prints the kind. The compound-discount notice, and the message of an
// abandoned copy (missing party, printer error), are added to `avvisi`.
EsitoStampa Stampa(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento, TipoDocumento tipo);

// The notice given once for a document whose rows hold a compound discount ("12+3"), which
// this style prints as its effective percentage; empty for delivery notes (no discounts shown).
QString AvvisoScontoInCascata(TipoDocumento tipo);

// Lines and columns of the frame.
inline constexpr int LunghezzaRiga = 82;       // characters of a line and of every rule
inline constexpr double FinePagina = 200;      // mm: beyond it the rows area is full
inline constexpr double LineaChiusura = 210;   // mm: the rule closing the rows, then the totals

}  // namespace StampaCartaIntestata
