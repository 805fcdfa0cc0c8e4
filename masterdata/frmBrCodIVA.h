#pragma once
#include "core/ui/ElencoTabella.h"

// "Codici I.V.A.": the VAT codes by description.
class frmBrCodIVA : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrCodIVA(QWidget* genitore = nullptr);

protected:
    modArchivi::FinestraModifica* CreaModifica() override;
    // The firm's only code may have changed.
    void AllaChiusura() override;
};
