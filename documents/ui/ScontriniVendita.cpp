#include "documents/ui/ScontriniVendita.h"

namespace ScontriniVendita {

VenditaDettaglio::EsitoScontrino Emetti(VenditaDettaglio::ListaVendita&, QWidget*)
{
    return VenditaDettaglio::EsitoScontrino::NonInviato;
}

}  // namespace ScontriniVendita
