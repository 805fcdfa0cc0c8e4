#pragma once
#include <memory>

#include "core/ui/ModificaTabella.h"
#include "platform/Recordset.h"

class QCheckBox;
class frmBrCodIVA;

// One VAT code. Opened by the browse window to add (1) or change (2) its current row, or
// alone by another window to add one (4): then it pushes the new code, or -1, while it unloads.
class frmEditCodIva : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditCodIva(frmBrCodIVA& elenco);
    explicit frmEditCodIva(QWidget* genitore = nullptr);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;

    QLineEdit* txtCodice;
    QLineEdit* txtDescr;
    QLineEdit* txtAliquota;
    QLineEdit* txtPercDetr;
    QCheckBox* chkEsente;
    QCheckBox* chkNonImponibile;
    QCheckBox* chkEsclusoFuoriCampo;
    QCheckBox* chkNonEsposta;
    QCheckBox* chkIgnoraInElencoCliFor;
    QCheckBox* chkReverseCharge;

protected:
    QWidget* PrimoControllo() override;
    void AllaChiusura() override;

private:
    void Costruisci();

    std::unique_ptr<db::Recordset> m_rsProprio;  // the rows added for another window
};
