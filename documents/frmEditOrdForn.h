#pragma once
// The supplier order: the document header with a supplier as party, two carriers kept as the
// texts shown (picked from the carriers or typed) and three notes. Its save marks nothing, and
// whether it was received into stock is the receipt's to say.

#include "documents/ui/FinestraTestataDocumento.h"
#include "documents/ui/ModuloTestata.h"

class QCheckBox;

class frmEditOrdForn : public FinestraTestataDocumento<modDocumenti::Documento> {
    Q_OBJECT
public:
    explicit frmEditOrdForn(QWidget* genitore = nullptr);

    QComboBox* cmbVett1;
    QComboBox* cmbVett2;
    QLineEdit* txtNote1;
    QLineEdit* txtNote2;
    QLineEdit* txtNote3;
    QCheckBox* chkStampaNote;

protected:
    QString Plurale() const override;
    QString Guida() const override;
    void MostraPropri() override;
    void PrendiPropri() override;

private:
    ModuloTestata::Note m_note;
    Legami<modDocumenti::DatiTrasporto> m_vettori;
};
