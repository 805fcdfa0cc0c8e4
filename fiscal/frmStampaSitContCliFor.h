#pragma once
#include "fiscal/ui/FinestraCliFor.h"

class QCheckBox;

// The balance of every client or supplier over a period of the accounting year, one line each.
class frmStampaSitContCliFor : public FinestraCliFor {
    Q_OBJECT
public:
    explicit frmStampaSitContCliFor(QWidget* genitore = nullptr);

    QCheckBox* chkSaldoNoZero;
    QCheckBox* chkEsercPrec;

    void cmdOk_Click() override;
};
