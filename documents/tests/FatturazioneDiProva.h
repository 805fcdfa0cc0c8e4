#pragma once
// The batch invoicing as the tests run it: the open notes of March 2024 invoiced on 31/03/2024,
// every question answered by `domande`, each invoice in its own unit.

#include <optional>

#include "core/Contesto.h"
#include "documents/FatturazioneDdt.h"
#include "platform/Database.h"

namespace fatturazioneprova {

// Nothing when the request is refused.
inline std::optional<FatturazioneDdt::Risultato> FatturaMarzo2024(Contesto& ctx, Domande& domande)
{
    Esiti esiti;
    const std::optional<FatturazioneDdt::Richiesta> r = FatturazioneDdt::Controlla(
        ctx, {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QStringLiteral("31/03/2024"), false, false}, domande, esiti);
    if (!r)
        return std::nullopt;
    return FatturazioneDdt::Esegui(ctx, *r, FatturazioneDdt::Clienti(ctx.Db(), *r),
                                   [&](const modErroriCondivisione::Operazione& op) {
                                       return modErroriCondivisione::EseguiScrittura(ctx.Db(), op);
                                   });
}

}  // namespace fatturazioneprova
