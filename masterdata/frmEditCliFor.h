#pragma once
// The edit window of a client or supplier. Opened by the browse window (actions 1 add and 2
// change, over the browse window's rows) or by another window (4 add, 5 change one party).
// It pops the action, then the kind ("C" or "F"), then for action 5 the party's idCliFor; on
// closing it pushes, for action 4, the new idCliFor or -1 and, for action 5, the usual name.

#include <QList>
#include <QStringList>
#include <QVariant>

#include "core/ui/FinestraRecord.h"
#include "core/ui/Legami.h"
#include "masterdata/CliFor.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmEditCliFor : public FinestraRecord<CliFor> {
    Q_OBJECT

public:
    // Pops the action, then the kind; for action 5 the party's id under them. The browse
    // window opens 1 and 2 and gives the party (ApriChiave) and its moves itself.
    explicit frmEditCliFor(QWidget* genitore = nullptr);

    void cmdSedeLegale_Click();
    // Ctrl+T on "&?": the address in the boxes, as they are, to the label printer.
    void StampaEtichetta();
    void MostraContiCliFor();
    void MostraDatiRitenuta();
    // Checks an account box; a valid code is shown normalized, with its description as tooltip.
    bool ControllaContoCliFor(QLineEdit* casella);

    const QString& Tipo() const { return m_tipo; }
    const QString& ArgomentoGuida() const { return m_guida; }
    int IdAgente() const { return m_idAgente; }

    QLineEdit* txtNomeAbit;
    QLineEdit* txtTipo;
    QLineEdit* txtRagSoc1;
    QLineEdit* txtRagSoc2;
    QLineEdit* txtPIva;
    QLineEdit* txtCodFisc;
    QLineEdit* txtIndirizzo;
    QLineEdit* txtIndirizzo2;
    QLineEdit* txtCAP;
    QLineEdit* txtCitta;
    QLineEdit* txtProv;
    QLineEdit* txtTelef1;
    QLineEdit* txtTelef2;
    QLineEdit* txtFax;
    QLineEdit* txtEMail;
    QComboBox* cmbCondPag;
    QComboBox* cmbBancApp;
    QLineEdit* txtBancApp2;
    QLineEdit* txtABI;
    QLineEdit* txtCAB;
    QComboBox* cmbVett1;
    QPlainTextEdit* txtNote;
    QGroupBox* fraFasciaPrezzo;
    QList<QRadioButton*> optFasciaPrezzo;  // "1" to "4"
    QLineEdit* txtFasciaPrezzo;            // hidden
    QLineEdit* txtScontoAbituale;
    QLineEdit* txtAgente;
    QLineEdit* txtSpeseBanca;
    QLineEdit* txtSpeseTrasporto;
    QLineEdit* txtContoCliente;
    QLineEdit* txtContoFornitore;
    QComboBox* cmbIva;
    QCheckBox* chkAnnullato;
    QCheckBox* chkCliFor;
    QCheckBox* chkNoteInFattura;
    QCheckBox* chkNoteInBolla;
    QCheckBox* chkNoteInPreventivo;
    QCheckBox* chkRitenuta;
    QCheckBox* chkIgnoraInElencoCliFor;
    QCheckBox* chkLiquidazioneIVAPerCassa;
    QLineEdit* txtDNascita;
    QLineEdit* txtLNascita;
    QLineEdit* txtPNascita;
    QLineEdit* txtResIndirizzo;
    QLineEdit* txtResCitta;
    QLineEdit* txtResProvincia;
    // Hidden: the legal seat.
    QLineEdit* txtSLRagSoc1;
    QLineEdit* txtSLRagSoc2;
    QLineEdit* txtSLIndirizzo;
    QLineEdit* txtSLIndirizzo2;
    QLineEdit* txtSLCAP;
    QLineEdit* txtSLCitta;
    QLineEdit* txtSLProv;
    QLabel* lblSedeLegale;
    QLabel* lblRagSoc1;
    QLabel* lblRagSoc2;
    QLabel* lblIndirizzo;
    QLabel* lblIndirizzo2;
    QLabel* lblPIva;
    QLabel* lblCodFisc;
    QLabel* lblAgente;
    QLabel* lblSpeseBanca;
    QLabel* lblSpeseTrasporto;
    QLabel* lblContoCliente;
    QLabel* lblContoFornitore;
    QLabel* lblIva;
    QWidget* fraRitenuta;
    QPushButton* cmdSedeLegale;
    QPushButton* cmdAnnulla;  // the base's "Annulla" and "&?" under this window's names
    QPushButton* cmdAiuto;

protected:
    CliFor Nuovo() override;
    void Mostra() override;
    Esiti Prendi() override;
    QWidget* ControlloDi(const QString& campo) override;
    std::optional<Chiave> ChiaveDa(const QVariant& chiave) const override;
    QVariant ChiaveElenco(const Chiave& chiave) const override { return chiave.idCliFor; }
    int ErroreParticolare(const db::ErroreDb& e) override;
    void DopoScrittura(const Scritto& scritto) override;
    void ConfermaDigitazione() override;
    bool Vai(const QVariant& chiave) override;
    QWidget* PrimoControllo() override;
    void AllaChiusura() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void ImpostaLayout();
    void Modificato();
    // The agent box's lookup; false when the agent typed was not found or not chosen.
    bool CercaAgente();
    void IngrandisciNote(bool ingrandite);
    QList<QLineEdit*> CampiSedeLegale() const;
    void Lega();
    TipoCliFor Registro() const;

    QString m_tipo;
    QString m_guida;
    int m_idAgente = -1;
    bool m_noteIngrandite = false;
    bool m_chiusa = false;
    QString m_nomeLetto;  // the usual name as stored, for the window that asked for a change
    QStringList m_banche2, m_bancheABI, m_bancheCAB;
    QGridLayout* m_griglia = nullptr;
};
