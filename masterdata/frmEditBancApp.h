#pragma once
#include <QLineEdit>

#include "core/ui/ModificaTabella.h"

class frmBrBancApp;

// One bank of the firm: two description lines, ABI and CAB.
class frmEditBancApp : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditBancApp(frmBrBancApp& elenco);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;

    QLineEdit* txtDescr;
    QLineEdit* txtDescr2;
    QLineEdit* txtABI;
    QLineEdit* txtCAB;

protected:
    QWidget* PrimoControllo() override { return txtDescr; }
};
