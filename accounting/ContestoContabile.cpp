/*
 * Builds the posting context afresh on each call, from the currency option and the Windows user
 * name.
 */
#include "accounting/ContestoContabile.h"

#include "core/Contesto.h"
#include "core/modSistema.h"

namespace contabilita {

ContestoContabile ContestoDi(const Contesto& c)
{
    return ContestoContabile{Codici::MonetaInUso(c.Opzioni.MonetaDefault), modSistema::NomeUtenteWindows()};
}

}  // namespace contabilita
