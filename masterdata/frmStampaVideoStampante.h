#pragma once
#include "masterdata/ui/ElencoSemplice.h"

// The chart of accounts on screen or on paper. Pops the list code ("PC").
class frmStampaVideoStampante : public ElencoSemplice {
    Q_OBJECT
public:
    explicit frmStampaVideoStampante(QWidget* genitore = nullptr);
};
