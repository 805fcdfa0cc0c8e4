#pragma once
#include "core/ui/ElencoTabella.h"

// "Selezione vettore": the carriers by name.
class frmBrVettori : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrVettori(QWidget* genitore = nullptr);

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override;
};
