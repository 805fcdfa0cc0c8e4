#include "masterdata/frmBrVettori.h"

#include <QPushButton>

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditVettori.h"
#include "masterdata/ui/TabelleCodici.h"

REGISTRA_FINESTRA(frmBrVettori)

frmBrVettori::frmBrVettori(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniTabella(QStringLiteral("frmBrVettori"), modTabelle::Vettori()))
{
    Carica();
}

modArchivi::FinestraModifica* frmBrVettori::CreaModifica() { return new frmEditVettori(*this); }
