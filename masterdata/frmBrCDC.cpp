/*
 * Builds the cost centre list from the shared description modTabelle::CentriDiCosto(), so the
 * settings and the key column come from one place, and deletes through CentroDiCosto.
 */
#include "masterdata/frmBrCDC.h"

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditCDC.h"
#include "masterdata/ui/TabelleCodici.h"

REGISTRA_FINESTRA(frmBrCDC)

frmBrCDC::frmBrCDC(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniTabella(QStringLiteral("frmBrCDC"), modTabelle::CentriDiCosto(), EliminaTramite<CentroDiCosto>()))
{
    Carica();
}

FinestraRecordBase* frmBrCDC::CreaFinestraRecord() { return new frmEditCDC(this); }

QString frmBrCDC::ColonnaChiave() const { return modTabelle::CentriDiCosto().chiave; }
