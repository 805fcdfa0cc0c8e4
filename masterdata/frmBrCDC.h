#pragma once
#include "core/ui/ElencoTabella.h"

// "Selezione centro di costo": the cost centres by code.
class frmBrCDC : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrCDC(QWidget* genitore = nullptr);

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override;
};
