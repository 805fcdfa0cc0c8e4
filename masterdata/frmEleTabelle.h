#pragma once
#include "masterdata/ui/ElencoSemplice.h"

// The list of one small table on screen or on paper. Pops the list code.
class frmEleTabelle : public ElencoSemplice {
    Q_OBJECT
public:
    explicit frmEleTabelle(QWidget* genitore = nullptr);

private:
    frmEleTabelle(QWidget* genitore, const QString& codice);
};
