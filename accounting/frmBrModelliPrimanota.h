#pragma once
// The entry templates with VAT (kind "I") or without VAT (kind "N"), popped while loading.

#include "core/ui/ElencoTabella.h"

class frmBrModelliPrimanota : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrModelliPrimanota(QWidget* genitore = nullptr);
    const QString& Tipo() const { return m_tipo; }

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override { return QStringLiteral("idModello"); }
    void PrimaDellaModifica() override;

private:
    frmBrModelliPrimanota(QWidget* genitore, const QString& tipo);
    QString m_tipo;
};
