#pragma once
#include "core/ui/ElencoTabella.h"

// "Condizioni di pagamento": the payment terms by description.
class frmBrCondPag : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrCondPag(QWidget* genitore = nullptr);

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override { return QStringLiteral("idCondPag"); }
};
