#pragma once
#include "core/ui/ElencoTabella.h"

// "Selezione causale di trasporto": the transport reasons.
class frmBrCausTrasp : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrCausTrasp(QWidget* genitore = nullptr);

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override;
};
