#pragma once
// The user's rights checked from a window: the refusal is shown at once.

#include "core/Record.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"

namespace permessi {

// Runs one check of modUtenti and shows its refusal.
template <class F>
bool Mostrando(F verifica)
{
    Esiti avvisi;
    const bool ok = verifica(avvisi);
    avvisi::Mostra(avvisi);
    return ok;
}

inline bool VerificaPermesso(Contesto& c, int area, int azione)
{
    return Mostrando([&](Esiti& e) { return modUtenti::VerificaPermesso(c, area, azione, e); });
}
inline bool VerificaAmministratore(Contesto& c)
{
    return Mostrando([&](Esiti& e) { return modUtenti::VerificaAmministratore(c, e); });
}
inline bool VerificaAccessoTabelle(Contesto& c)
{
    return Mostrando([&](Esiti& e) { return modUtenti::VerificaAccessoTabelle(c, e); });
}
inline bool VerificaEsecuzioneCopie(Contesto& c)
{
    return Mostrando([&](Esiti& e) { return modUtenti::VerificaEsecuzioneCopie(c, e); });
}

}  // namespace permessi
