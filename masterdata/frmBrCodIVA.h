#pragma once
#include "core/ui/ElencoTabella.h"

// "Codici I.V.A.": the VAT codes by description.
class frmBrCodIVA : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrCodIVA(QWidget* genitore = nullptr);

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override { return QStringLiteral("idTabIVA"); }
    // The firm's only code may have changed.
    void AllaChiusura() override;
};
