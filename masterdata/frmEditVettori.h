#pragma once
#include <QLineEdit>

#include "core/ui/FinestraRegistro.h"
#include "masterdata/Tabelle.h"

// One carrier: four name and address lines, VAT number, hauliers' register number. Opened by
// the browse window, which pops nothing more than the action.
class frmEditVettori : public FinestraRegistro<Vettore> {
    Q_OBJECT
public:
    explicit frmEditVettori(QWidget* genitore = nullptr);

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
