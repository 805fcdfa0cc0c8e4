#pragma once
#include "core/ui/ElencoTabella.h"

// "Banche di appoggio": the firm's banks.
class frmBrBancApp : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrBancApp(QWidget* genitore = nullptr);

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override;
};
