#pragma once
#include <QLineEdit>

#include "core/ui/ModificaTabella.h"

class frmBrVettori;

// One carrier: four name and address lines, VAT number, hauliers' register number.
class frmEditVettori : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditVettori(frmBrVettori& elenco);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    // Leaving the VAT number: a wrong one is noticed and kept.
    void txtPIva_LostFocus();

    QLineEdit* txtDescr;
    QLineEdit* txtDescr2;
    QLineEdit* txtDescr3;
    QLineEdit* txtDescr4;
    QLineEdit* txtPIva;
    QLineEdit* txtNAlbo;

protected:
    QWidget* PrimoControllo() override { return txtDescr; }
};
