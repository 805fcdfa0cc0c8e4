#include "masterdata/frmBrCausTrasp.h"

#include <QPushButton>

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditCausTrasp.h"
#include "masterdata/ui/TabelleCodici.h"

REGISTRA_FINESTRA(frmBrCausTrasp)

frmBrCausTrasp::frmBrCausTrasp(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniTabella(QStringLiteral("frmBrCausTrasp"), modTabelle::CausaliTrasporto()))
{
    Carica();
}

modArchivi::FinestraModifica* frmBrCausTrasp::CreaModifica() { return new frmEditCausTrasp(*this); }
