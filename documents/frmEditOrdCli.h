#pragma once
// The customer order: the document header with its fulfilment (flag and date), the flag that
// keeps it out of delivery notes and invoices, delivery, validity, three notes, and a quote read
// into a new order. It never touches the committed quantities.

#include "documents/DocumentiSorgente.h"
#include "documents/ui/FinestraTestataDocumento.h"
#include "documents/ui/ModuloTestata.h"

class QCheckBox;
class QLabel;

class frmEditOrdCli : public FinestraTestataDocumento<modDocumenti::Documento> {
    Q_OBJECT
public:
    explicit frmEditOrdCli(QWidget* genitore = nullptr);

    QCheckBox* chkEvaso;
    QLabel* lblDataEvasione;
    QLineEdit* txtDataEvasione;
    QCheckBox* chkIgnoraBolleFatture;
    QLineEdit* txtConsegnaPrevista;
    QLineEdit* txtValiditaOfferta;
    QLineEdit* txtNote1;
    QLineEdit* txtNote2;
    QLineEdit* txtNote3;
    QCheckBox* chkStampaNote;
    QPushButton* cmdOrdDocumenti;

    // "Prev.": a quote read into the new order.
    void cmdOrdDocumenti_Click();
    const DocumentiSorgente::Elenco& Sorgenti() const { return m_sorgenti; }

protected:
    modDocumenti::Documento Nuovo() override;
    QString Plurale() const override;
    QString Guida() const override;
    void MostraPropri() override;
    void PrendiPropri() override;
    modDocumenti::DocumentoScritto ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx) override;
    QWidget* ControlloDi(const QString& campo) override;

private:
    void MostraEvaso(bool evaso);

    ModuloTestata::Note m_note;
    Legami<modDocumenti::Documento> m_evaso;  // flag and date go in together
    Legami<modDocumenti::DatiOrdine> m_ordine;
    DocumentiSorgente::Elenco m_sorgenti;
};
