#include "masterdata/frmBrBancApp.h"

#include <QPushButton>

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditBancApp.h"
#include "masterdata/ui/TabelleCodici.h"

REGISTRA_FINESTRA(frmBrBancApp)

frmBrBancApp::frmBrBancApp(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniTabella(QStringLiteral("frmBrBancApp"), modTabelle::BancheAppoggio()))
{
    Carica();
}

modArchivi::FinestraModifica* frmBrBancApp::CreaModifica() { return new frmEditBancApp(*this); }
