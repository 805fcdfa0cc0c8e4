#pragma once
#include "core/ui/ElencoTabella.h"

// The browse window of the accounting years (kind "C") or of the VAT years (kind "I"), popped
// from the parameter stack.
class frmBrEsercizi : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrEsercizi(QWidget* genitore = nullptr);

    const QString& Tipo() const { return m_tipo; }
    QPushButton* cmdAiuto;

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override { return QStringLiteral("Anno"); }
    // The edit window pops the kind after the action.
    void PrimaDellaModifica() override;

private:
    frmBrEsercizi(QWidget* genitore, const QString& tipo);

    QString m_tipo;
};
