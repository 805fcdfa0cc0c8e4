#pragma once
#include <QLineEdit>

#include "core/ui/FinestraRegistro.h"
#include "masterdata/Tabelle.h"

// One cost centre: its code (upper case) and description.
class frmEditCDC : public FinestraRegistro<CentroDiCosto> {
    Q_OBJECT
public:
    explicit frmEditCDC(QWidget* genitore = nullptr);

    QLineEdit* txtCodice;
    QLineEdit* txtDescr;

protected:
    QWidget* PrimoControllo() override { return txtCodice; }
    int ErroreParticolare(const db::ErroreDb& e) override;
};
