#pragma once
#include <QLineEdit>

#include "core/ui/FinestraRegistro.h"
#include "masterdata/Tabelle.h"

// One transport reason: its description and whether its delivery notes are invoiced.
class frmEditCausTrasp : public FinestraRegistro<CausaleTrasporto> {
    Q_OBJECT
public:
    explicit frmEditCausTrasp(QWidget* genitore = nullptr);

    QLineEdit* txtDescr;
    QCheckBox* chkFatturareDDt;

protected:
    QWidget* PrimoControllo() override { return txtDescr; }
};
