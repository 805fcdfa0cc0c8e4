#pragma once
#include <QLineEdit>

#include "core/ui/ModificaTabella.h"

class frmBrCDC;

// One cost centre: its code (upper case) and description.
class frmEditCDC : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditCDC(frmBrCDC& elenco);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;

    QLineEdit* txtCodice;
    QLineEdit* txtDescr;

protected:
    QWidget* PrimoControllo() override { return txtCodice; }
};
