#pragma once
// Runs an engine operation in one unit of work without asking the user anything, for batch
// callers, tests and benchmarks: errors roll back and are thrown as db::ErroreDb.

#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

namespace unita {

// True when committed; false when the operation gave up (Scrittura::Rinuncia).
template <class Operazione>
bool EseguiSenzaDomande(db::Connessione& c, Operazione&& operazione)
{
    db::Transazione t(c);
    modErroriCondivisione::Scrittura s(c);
    operazione(s);
    if (s.Rinunciato())
        return false;
    t.Conferma();
    return true;
}

}  // namespace unita
