#pragma once
// Quotes and generic documents: the document header with the expected delivery, the offer's
// validity and three note lines with their print switch. The kind ("P_" or "D1") is pushed
// before the action; a change pops the document's id after the action.

#include "documents/ui/FinestraTestataDocumento.h"
#include "documents/ui/ModuloTestata.h"

class QCheckBox;

class frmEditPreventivi : public FinestraTestataDocumento<modDocumenti::Documento> {
    Q_OBJECT
public:
    explicit frmEditPreventivi(QWidget* genitore = nullptr);

    QLineEdit* txtConsegnaPrevista;
    QLineEdit* txtValiditaOfferta;
    QLineEdit* txtNote1;
    QLineEdit* txtNote2;
    QLineEdit* txtNote3;
    QCheckBox* chkStampaNote;

protected:
    QString Plurale() const override;
    QString Guida() const override;
    void MostraPropri() override;
    void PrendiPropri() override;
    bool NoteCliente(const DatiCliFor& c) const override;

private:
    ModuloTestata::Note m_note;
};
