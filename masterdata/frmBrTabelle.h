#pragma once
#include "core/ui/ElencoTabella.h"

// The generic tables, by the kind popped while loading: "P" the article producers, "A" the
// kinds of goods appearance.
class frmBrTabelle : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrTabelle(QWidget* genitore = nullptr);

    const QString& Tipo() const { return m_tipo; }

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    void PrimaDellaModifica() override;
    QString ColonnaChiave() const override { return QStringLiteral("idRecord"); }

private:
    frmBrTabelle(QWidget* genitore, const QString& tipo);
    QString m_tipo;
};
