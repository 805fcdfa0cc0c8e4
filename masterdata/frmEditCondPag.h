#pragma once
#include <array>

#include "core/ui/ModificaTabella.h"

class QCheckBox;
class frmBrCondPag;

// One payment term of the browse window: its description and up to four instalments.
class frmEditCondPag : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditCondPag(frmBrCondPag& elenco);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;

    QLineEdit* txtDescr;
    std::array<QLineEdit*, 4> txtPerc;    // txtPerc1 .. txtPerc4
    std::array<QLineEdit*, 4> txtGiorni;  // txtGiorni1 .. txtGiorni4
    std::array<QCheckBox*, 4> txtFM;      // txtFM1 .. txtFM4
    QCheckBox* chkRicBanc;

protected:
    QWidget* PrimoControllo() override;
};
