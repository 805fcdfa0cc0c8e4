#pragma once
#include <QDialog>
#include <memory>

#include "accounting/RegistrazioneIVA.h"
#include "core/ui/modArchivi.h"
#include "platform/Recordset.h"

class DateGiornoUD;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace griglie {
class GrigliaRegistrazione;
class ModelloGiornale;
class ModelloIVA;
class ModelloScadenze;
}  // namespace griglie

// "Registrazioni I.V.A.": adds or changes one registration with VAT (purchase, sale or takings)
// with its VAT rows, journal article, due dates and their payments. The registration lives in
// a RegistrazioneIVA, which holds its rules and validates and saves it; the window shows it,
// applies the template, looks up the party and accounts, and pays due dates.
class frmEditPrimanota : public QDialog, public modArchivi::FinestraModifica, public modArchivi::RecordFinestra {
    Q_OBJECT
public:
    // Opened by the browse window over its recordset of PrimanotaDocumenti (CurAz 1 or 2
    // popped), or by name with a recordset of its own (CurAz 4, or 5 after the registration's id).
    frmEditPrimanota(QWidget* genitore, db::Recordset* rsElenco);
    explicit frmEditPrimanota(QWidget* genitore = nullptr);
    ~frmEditPrimanota() override;

    // The edit-window contract.
    QDialog* Finestra() override { return this; }
    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    void RiordinaAddNew() override;
    void cmdPrec_Click() override;
    void cmdSucc_Click() override;
    RecordFinestra* RecordTipizzato() override { return this; }
    QVariant ScriviRecord(modErroriCondivisione::Scrittura& s) override;
    void RecordConfermato() override;
    QString ColonnaChiave() const override { return QStringLiteral("idPrimanota"); }

    // Saves the registration on screen; false keeps it.
    bool PrimUpdateTables();
    void Svuota();
    void PreparaInserimento();
    void cmdOk_Click();
    void cmdAbort_Click() { reject(); }
    void cmdMovimenti_Click();
    void cmdNuovoCliFor_Click();

    const RegistrazioneIVA& Registrazione() const { return m_reg; }

    DateGiornoUD* txtDataReg;
    QLineEdit* txtNDoc;
    DateGiornoUD* txtDataDoc;
    QLabel* lblCliFor;
    QLineEdit* txtCliFor;
    QPushButton* cmdNuovoCliFor;
    QLineEdit* txtTotDocumento;
    QComboBox* cmbModelli;
    QComboBox* cmbCondPag;
    QLineEdit* txtNRegistroIVA;
    QLineEdit* txtProgrIVA;
    QGroupBox* frIVA;
    QRadioButton* optAcquisti;
    QRadioButton* optVendite;
    QRadioButton* optCorrispScorporo;
    QCheckBox* chkScadenze;
    QCheckBox* chkNotaAccredito;
    QCheckBox* chkNotaAccreditoAnniPrecedenti;
    QComboBox* cmbComunicazioneIVA;
    QComboBox* cmbNoleggioLeasing;
    QLineEdit* txtImpNonSoggRitenuta;
    QLineEdit* txtDescrizione;
    griglie::GrigliaRegistrazione* grdIVA;
    griglie::GrigliaRegistrazione* grdConti;
    griglie::GrigliaRegistrazione* grdScadenze;
    QLineEdit* txtTotDare;
    QLineEdit* txtTotAvere;
    QLineEdit* txtDifferenza;
    QPushButton* cmdMovimenti;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdPrec;
    QPushButton* cmdSucc;
    QPushButton* cmdHelp;

    qint32 IdCliForDocumento = -1;
    bool PagamentiModificati = false;
    bool DataDocumentoDigitata = false;
    bool ArticoloModificato = false;
    bool VerificaCliFor = false;

    void done(int risultato) override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Costruisci();
    void Carica();
    void MostraRegistrazione();
    void AggiornaVisibilita();
    void MostraTipoIVA();
    void MostraCliFor(qint32 id);
    void ProponiProgressivoIVAPrimanota();
    // The progressive and document number of the registration in their boxes (after the engine
    // proposed the next free progressive).
    void MostraProgressivo();
    void SceltaModello();
    void RigheDaModello();
    void TotaliIVA();
    void TotaliGiornale();
    void ScadenzeDaCondizioni();
    void LasciaCliFor();
    void Sposta(bool avanti);
    void ConfermaGriglie();
    void Fuoco();
    QString TipoIVA() const;
    contabilita::Moneta MonetaEsercizio() const;
    contabilita::Moneta MonetaDefault() const;
    void Modificato();

    RegistrazioneIVA m_reg;
    RegistrazioneScritta m_scritta;
    std::unique_ptr<db::Recordset> m_rsProprio;
    griglie::ModelloIVA* m_iva = nullptr;
    griglie::ModelloGiornale* m_conti = nullptr;
    griglie::ModelloScadenze* m_scadenze = nullptr;
    QString m_testoCliForPrecedente;
    bool m_inCaricamento = true;
    bool m_chiusa = false;
};
