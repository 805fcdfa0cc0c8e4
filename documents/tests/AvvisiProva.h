#pragma once
// The print command's side around a renderer in tests: questions through the message seam
// (DomandeUtente), messages and notices shown through it once the renderer returns, as the
// browse window shows them.

#include <utility>

#include "core/Record.h"
#include "core/modMessaggi.h"
#include "documents/StampaModuli.h"

class Contesto;
class Stampante;

inline void MostraAvvisi(const Esiti& avvisi)
{
    for (const Esito& e : avvisi.Elenco()) {
        if (e.tipo == Esito::Tipo::Rifiuto)
            modMessaggi::Messaggio(e.messaggio);
        else if (e.tipo == Esito::Tipo::Avviso)
            modMessaggi::Notifica(e.messaggio);
    }
}

// A renderer that may ask.
template <class... P, class... A>
StampaModuli::EsitoStampa ComeDalComando(StampaModuli::EsitoStampa (*renderer)(Contesto&, Stampante&, Domande&, Esiti&, P...),
                                         Contesto& ctx, Stampante& s, A&&... a)
{
    DomandeUtente domande;
    Esiti avvisi;
    const StampaModuli::EsitoStampa esito = renderer(ctx, s, domande, avvisi, std::forward<A>(a)...);
    MostraAvvisi(avvisi);
    return esito;
}

// A renderer that only tells.
template <class... P, class... A>
StampaModuli::EsitoStampa ComeDalComando(StampaModuli::EsitoStampa (*renderer)(Contesto&, Stampante&, Esiti&, P...), Contesto& ctx,
                                         Stampante& s, A&&... a)
{
    Esiti avvisi;
    const StampaModuli::EsitoStampa esito = renderer(ctx, s, avvisi, std::forward<A>(a)...);
    MostraAvvisi(avvisi);
    return esito;
}
