#pragma once
#include <array>

#include "core/ui/FinestraRegistro.h"
#include "masterdata/CondPag.h"

class QCheckBox;

// One payment term of the browse window: its description and up to four instalments.
class frmEditCondPag : public FinestraRegistro<CondizionePagamento> {
    Q_OBJECT
public:
    explicit frmEditCondPag(QWidget* genitore = nullptr);

    QLineEdit* txtDescr;
    std::array<QLineEdit*, 4> txtPerc;    // txtPerc1 .. txtPerc4
    std::array<QLineEdit*, 4> txtGiorni;  // txtGiorni1 .. txtGiorni4
    std::array<QCheckBox*, 4> txtFM;      // txtFM1 .. txtFM4
    QCheckBox* chkRicBanc;

protected:
    QWidget* PrimoControllo() override { return txtDescr; }
};
