#pragma once
#include <QLineEdit>

#include "core/ui/ModificaTabella.h"

class frmBrTabelle;

// One row of a generic table: its description.
class frmEditTabelle : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditTabelle(frmBrTabelle& elenco);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;

    QLineEdit* txtDescr;

protected:
    QWidget* PrimoControllo() override { return txtDescr; }

private:
    QString m_tipo;
};
