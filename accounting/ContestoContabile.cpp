#include "accounting/ContestoContabile.h"

#include "core/modOpzioni.h"
#include "core/modSistema.h"

namespace contabilita {

ContestoContabile ContestoCorrente()
{
    return ContestoContabile{MonetaDaCodice(OpzioniProgramma.MonetaDefault), modSistema::NomeUtenteWindows()};
}

}  // namespace contabilita
