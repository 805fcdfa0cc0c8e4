#pragma once
#include <QLineEdit>

#include "core/ui/ModificaTabella.h"

class frmBrCausTrasp;

// One transport reason: its description and whether its delivery notes are invoiced.
class frmEditCausTrasp : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditCausTrasp(frmBrCausTrasp& elenco);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;

    QLineEdit* txtDescr;
    QCheckBox* chkFatturareDDt;

protected:
    QWidget* PrimoControllo() override { return txtDescr; }
};
