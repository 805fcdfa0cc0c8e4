#pragma once
#include "core/ui/ElencoTabella.h"

// "Piano dei conti": the chart of accounts in code order.
class frmBrPianoConti : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrPianoConti(QWidget* genitore = nullptr);

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override { return QStringLiteral("idConto"); }
    // A mastro or conto with rows beneath it stays.
    bool PuoEliminare() override;
};
