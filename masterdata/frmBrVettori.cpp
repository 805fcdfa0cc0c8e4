/*
 * Lists the carriers in a browse window whose settings, key column included, come from
 * modTabelle::Vettori(), with deletion going through the Vettore record class.
 */
#include "masterdata/frmBrVettori.h"

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditVettori.h"
#include "masterdata/ui/TabelleCodici.h"

REGISTRA_FINESTRA(frmBrVettori)

frmBrVettori::frmBrVettori(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniTabella(QStringLiteral("frmBrVettori"), modTabelle::Vettori(), EliminaTramite<Vettore>()))
{
    Carica();
}

FinestraRecordBase* frmBrVettori::CreaFinestraRecord() { return new frmEditVettori(this); }

QString frmBrVettori::ColonnaChiave() const { return modTabelle::Vettori().chiave; }
