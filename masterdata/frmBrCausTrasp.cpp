/*
 * Builds the list of transport reasons from modTabelle::CausaliTrasporto(), which also names the
 * key column, deletes through the CausaleTrasporto record and opens frmEditCausTrasp for a single
 * row.
 */
#include "masterdata/frmBrCausTrasp.h"

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditCausTrasp.h"
#include "masterdata/ui/TabelleCodici.h"

REGISTRA_FINESTRA(frmBrCausTrasp)

frmBrCausTrasp::frmBrCausTrasp(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniTabella(QStringLiteral("frmBrCausTrasp"), modTabelle::CausaliTrasporto(), EliminaTramite<CausaleTrasporto>()))
{
    Carica();
}

FinestraRecordBase* frmBrCausTrasp::CreaFinestraRecord() { return new frmEditCausTrasp(this); }

QString frmBrCausTrasp::ColonnaChiave() const { return modTabelle::CausaliTrasporto().chiave; }
