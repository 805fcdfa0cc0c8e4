#pragma once
// The accompanying invoice: the invoice window for the kind "FA", without credit notes,
// agent, ABI/CAB, prices by total, VAT communication or withholding, with the transport data
// of the goods it travels with (destination, reason, appearance, packages, weight, carriage,
// start of transport, who carries and the carrier). Its rules are the invoice engine's for
// that kind and the transport rules of delivery notes.

#include "documents/RegoleBolleOrdini.h"
#include "documents/frmEditFatture.h"
#include "documents/ui/DestinazioneCliente.h"
#include "documents/ui/TrasportoACura.h"

class frmEditFattAcc : public frmEditFatture {
    Q_OBJECT
public:
    explicit frmEditFattAcc(QWidget* genitore = nullptr);

    QLineEdit* txtDestinazione;
    QPushButton* cmdNuovaDestinazione;
    QComboBox* txtCausale;
    QComboBox* txtAspBeni;
    QLineEdit* txtNColli;
    QLineEdit* txtPeso;
    QLineEdit* txtPorto;
    QLineEdit* txtDIniTrasp;
    QLineEdit* txtHIniTrasp;
    TrasportoACura* trasporto;  // "Trasp. a cura" and the carrier
    QGroupBox* rgTrasporto;
    QRadioButton* optMittente;
    QRadioButton* optDestinatario;
    QRadioButton* optVettore;
    QLabel* lblVett1;
    QComboBox* cmbVett1;

    // Leaving the destination box: false when a text looked up was not found (or its chooser
    // was cancelled).
    bool CercaDestinazione();
    void cmdNuovaDestinazione_Click();

protected:
    QList<QWidget*> OrdineTab() override;
    void MostraPropri() override;
    void PrendiPropri() override;
    void DopoCliente(const Nominativo& c) override;
    void ConfermaDigitazione() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    // A delivery note loaded brings its destination.
    void VersoCaricamento(CaricaDocumenti::DocumentoInCorso& doc) override;
    void DalCaricamento(const CaricaDocumenti::DocumentoInCorso& doc) override;

private:
    // The transport controls bound to the document's transport fields.
    void LegaTrasporto();

    DestinazioneCliente* m_destinazione;
    Legami<modDocumenti::DatiTrasporto> m_trasporto;
};
