#pragma once
#include "core/ui/ElencoTabella.h"

// "Selezione agente": the agents by usual name. Adding, changing and deleting need the rights
// of area 14.
class frmBrAgenti : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrAgenti(QWidget* genitore = nullptr);

    void cmdIns_Click() override;
    void cmdVar_Click() override;

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override { return QStringLiteral("idCliFor"); }
    bool PuoEliminare() override;
};
