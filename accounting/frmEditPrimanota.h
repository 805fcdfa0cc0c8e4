#pragma once
#include <QDialog>

#include "accounting/RegistrazioneIVA.h"
#include "core/ui/FinestraRecord.h"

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
class frmEditPrimanota : public FinestraRecord<RegistrazioneIVA> {
    Q_OBJECT
public:
    // Opened by name: the registrations browse (1 add, 2 change with the registration's id
    // under the action) or another window (4 add, 5 change).
    explicit frmEditPrimanota(QWidget* genitore = nullptr);
    ~frmEditPrimanota() override;

    void cmdOk_Click() { cmdOK_Click(); }
    void cmdMovimenti_Click();
    void cmdNuovoCliFor_Click();

    const RegistrazioneIVA& Registrazione() const { return m_record; }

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
    QPushButton* cmdOk;  // the base's OK under this window's name

    qint32 IdCliForDocumento = -1;
    bool PagamentiModificati = false;
    bool DataDocumentoDigitata = false;
    bool ArticoloModificato = false;

protected:
    RegistrazioneIVA Nuovo() override;
    std::optional<RegistrazioneIVA> Leggi(const Chiave& id) override;
    void Mostra() override;
    Esiti Prendi() override;
    Esiti Controlla(Domande& domande) override;
    QWidget* ControlloDi(const QString& campo) override;
    std::optional<QString> Rifiuto(const Scritto& scritto) const override { return scritto.Rifiuto; }
    bool DaRimediare(const Scritto& scritto) const override { return scritto.ProgressivoOccupato; }
    bool Rimedia(const Scritto& scritto) override;
    void DopoScrittura(const Scritto& scritto) override;
    void ConfermaDigitazione() override;
    bool DaSalvare() const override { return DatiModificati || PagamentiModificati; }
    QWidget* PrimoControllo() override;

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Costruisci();
    void Lega();
    void Carica(qint32 id);
    QStringList m_avvisiLettura;  // payment articles left out while reading, told once shown
    void AggiornaVisibilita();
    void MostraTipoIVA(const QString& tipo);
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
    // The party box's lookup: false when cancelled or not found (no party is kept under the
    // text); a blank box clears the party.
    bool CercaCliFor();
    void ConfermaGriglie();
    void Fuoco();
    QString TipoIVA() const;
    contabilita::Moneta MonetaEsercizio() const;
    contabilita::Moneta MonetaDefault() const;
    void Modificato();
    Esiti PrendiTestata();
    void PreparaInserimento();

    griglie::ModelloIVA* m_iva = nullptr;
    griglie::ModelloGiornale* m_conti = nullptr;
    griglie::ModelloScadenze* m_scadenze = nullptr;
    bool m_inCaricamento = true;
    bool m_scadenzeProposte = false;  // the due dates shown are the window's proposal from the terms
};
