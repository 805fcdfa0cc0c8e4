#pragma once
// The user's rights checked from a window: the refusal is shown at once.

#include "core/Record.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"

namespace permessi {

inline bool VerificaPermesso(Contesto& c, int area, int azione)
{
    Esiti avvisi;
    const bool ok = modUtenti::VerificaPermesso(c, area, azione, avvisi);
    avvisi::Mostra(avvisi);
    return ok;
}

inline bool VerificaAmministratore(Contesto& c)
{
    Esiti avvisi;
    const bool ok = modUtenti::VerificaAmministratore(c, avvisi);
    avvisi::Mostra(avvisi);
    return ok;
}

inline bool VerificaAccessoTabelle(Contesto& c)
{
    Esiti avvisi;
    const bool ok = modUtenti::VerificaAccessoTabelle(c, avvisi);
    avvisi::Mostra(avvisi);
    return ok;
}

inline bool VerificaEsecuzioneCopie(Contesto& c)
{
    Esiti avvisi;
    const bool ok = modUtenti::VerificaEsecuzioneCopie(c, avvisi);
    avvisi::Mostra(avvisi);
    return ok;
}

}  // namespace permessi
