/*
 * Builds the list of the firm's banks from the shared description modTabelle::BancheAppoggio(),
 * which gives both the settings and the key column, and loads it at construction.
 */
#include "masterdata/frmBrBancApp.h"

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditBancApp.h"
#include "masterdata/ui/TabelleCodici.h"

REGISTRA_FINESTRA(frmBrBancApp)

frmBrBancApp::frmBrBancApp(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniTabella(QStringLiteral("frmBrBancApp"), modTabelle::BancheAppoggio(), EliminaTramite<BancaAppoggio>()))
{
    Carica();
}

FinestraRecordBase* frmBrBancApp::CreaFinestraRecord() { return new frmEditBancApp(this); }

QString frmBrBancApp::ColonnaChiave() const { return modTabelle::BancheAppoggio().chiave; }
