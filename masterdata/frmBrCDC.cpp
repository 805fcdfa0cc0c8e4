#include "masterdata/frmBrCDC.h"

#include <QPushButton>

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditCDC.h"
#include "masterdata/ui/TabelleCodici.h"

REGISTRA_FINESTRA(frmBrCDC)

frmBrCDC::frmBrCDC(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniTabella(QStringLiteral("frmBrCDC"), modTabelle::CentriDiCosto()))
{
    Carica();
}

modArchivi::FinestraModifica* frmBrCDC::CreaModifica() { return new frmEditCDC(*this); }
