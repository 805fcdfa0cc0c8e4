#pragma once
#include <QLineEdit>

#include "core/ui/FinestraRegistro.h"
#include "masterdata/Tabelle.h"

// One bank of the firm: two description lines, ABI and CAB.
class frmEditBancApp : public FinestraRegistro<BancaAppoggio> {
    Q_OBJECT
public:
    explicit frmEditBancApp(QWidget* genitore = nullptr);

    QLineEdit* txtDescr;
    QLineEdit* txtDescr2;
    QLineEdit* txtABI;
    QLineEdit* txtCAB;

protected:
    QWidget* PrimoControllo() override { return txtDescr; }
};
