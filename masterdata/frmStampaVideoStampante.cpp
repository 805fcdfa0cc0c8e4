/*
 * Opens the chart of accounts list through the ElencoSemplice base, after comparing the popped
 * parameter with "PC".
 */
#include "masterdata/frmStampaVideoStampante.h"

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/ElencoPianoConti.h"

REGISTRA_FINESTRA(frmStampaVideoStampante)

namespace {

// This runs while the base's arguments are built, so the code is popped once, before the window
// exists.
QString Titolo()
{
    if (StackParametri::Pop().toString() != u"PC")
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    return QStringLiteral("Stampa piano dei conti");
}

}  // namespace

frmStampaVideoStampante::frmStampaVideoStampante(QWidget* genitore)
    : ElencoSemplice(genitore, QStringLiteral("frmStampaVideoStampante"), Titolo(),
                     [](Contesto&, bool stampante) { return ElencoPianoConti::Intestazione(stampante); },
                     &ElencoPianoConti::ScriviElenco)
{
}
