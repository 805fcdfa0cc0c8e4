#pragma once
#include "fiscal/ui/FinestraCliFor.h"

class QCheckBox;

// The statements of account of clients or suppliers over a period, on screen or on paper.
class frmStampaEstrattoCliFor : public FinestraCliFor {
    Q_OBJECT
public:
    explicit frmStampaEstrattoCliFor(QWidget* genitore = nullptr);

    QCheckBox* chkSaldoDivZero;
    QCheckBox* chkCambioPagina;

    void cmdOk_Click() override;
};
