#pragma once
// A typed record written in a unit of its own and, once committed, made the stored copy:
// what a window's OK does, without the window.

#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"

// `unita` runs the write as EseguiScrittura does; true when committed.
template <RecordTipizzato R, class Unita>
bool SalvaRecordCon(R& r, Contesto& ctx, Unita unita)
{
    typename R::Scritto scritto{};
    if (!unita(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) { scritto = r.Scrivi(s, ctx); }))
        return false;
    r.Applica(ctx, scritto);
    return true;
}

// Through the interactive protocol (sharing errors told to the user).
template <RecordTipizzato R>
bool SalvaRecord(R& r, Contesto& ctx)
{
    return SalvaRecordCon(r, ctx, [](db::Connessione& c, const modErroriCondivisione::Operazione& op) {
        return modErroriCondivisione::EseguiScrittura(c, op);
    });
}

// With nobody to ask: any database error is rolled back and thrown; false when the write gave up.
template <RecordTipizzato R>
bool SalvaRecordSenzaDomande(R& r, Contesto& ctx)
{
    return SalvaRecordCon(r, ctx, modErroriCondivisione::EseguiSenzaDomande);
}
