#pragma once
#include "fiscal/ui/FinestraCliFor.h"

class QCheckBox;

// The ledger cards of clients or suppliers over a period of the accounting year, with their
// opening balances, on screen or on paper.
class frmStampaSchedeCliFor : public FinestraCliFor {
    Q_OBJECT
public:
    explicit frmStampaSchedeCliFor(QWidget* genitore = nullptr);

    QCheckBox* chkEsercPrec;
    QCheckBox* chkSaldoIniziale;
    QCheckBox* chkCambioPagina;

    void cmdOk_Click() override;

private:
    QString m_dataIniMostrata;  // the start as shown at opening
};
