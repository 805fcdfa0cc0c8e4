#pragma once
#include "core/ui/FinestraRegistro.h"
#include "masterdata/CodiceIva.h"

class QCheckBox;

// One VAT code. Opened by the browse window to add (1) or change (2) its current row, or
// alone by another window to add one (4): then it pushes the new code, or -1, while it unloads.
class frmEditCodIva : public FinestraRegistro<CodiceIva> {
    Q_OBJECT
public:
    explicit frmEditCodIva(QWidget* genitore = nullptr);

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
    Esiti Prendi() override;
    void Mostra() override;
    std::optional<QString> Rifiuto(const Scritto& scritto) const override;
    int ErroreParticolare(const db::ErroreDb& e) override;
    QWidget* PrimoControllo() override { return txtCodice; }
    void AllaChiusura() override;
};
