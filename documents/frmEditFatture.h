#pragma once
// Invoices and credit notes: the document header with the client's defaults, the withholding,
// and beside it the registration with VAT being edited on three pages (amounts and VAT rows,
// due dates, journal rows). Every amount, proposal, check and write is the invoice engine's
// (modFatture::Fattura); the window binds its controls to it and asks its questions.
// The kind is the window's argument, so that another kind of the invoice family can be the
// same window.

#include "documents/CaricaDocumenti.h"
#include "documents/modFatture.h"
#include "documents/ui/FinestraTestataDocumento.h"

class MenuCarica;
class QCheckBox;
class QLabel;
class QTabWidget;
namespace griglie {
class GrigliaRegistrazione;
class ModelloGiornale;
class ModelloIVA;
class ModelloScadenze;
}  // namespace griglie

class frmEditFatture : public FinestraTestataDocumento<modFatture::Fattura> {
    Q_OBJECT
public:
    explicit frmEditFatture(QWidget* genitore = nullptr, TipoDocumento tipo = TipoDocumento::Fattura);

    QLineEdit* txtLetteraDopoNumeroFattura;
    QGroupBox* frTipoDocumento;
    QRadioButton* optFattura;
    QRadioButton* optNotaCredito;
    QLineEdit* txtAgente;
    QCheckBox* chkUsaRitenutaAcconto;
    QCheckBox* chkGestirePrezziTotali;
    QPushButton* cmdFattDocumenti;
    QTabWidget* TabStrip1;
    QWidget* pagImporti;
    QWidget* pagScadenze;
    QWidget* pagContabilita;
    // "&Importi"
    QLineEdit* txtNettoMerce;
    QLineEdit* txtSpeseBolli;
    QLineEdit* txtTotDocumento;
    QLabel* lblPercRitAcc;
    QLineEdit* txtPercRitAcc;
    QLineEdit* txtImpRitAcc;
    QLabel* lblNRegistroIVA;
    QLineEdit* txtNRegistroIVA;
    griglie::GrigliaRegistrazione* grdIVA;
    // "Sca&denze"
    QLineEdit* txtABI;
    QLineEdit* txtCAB;
    griglie::GrigliaRegistrazione* grdScadenze;
    QPushButton* cmdMovimenti;
    // "&Contabilità"
    QLineEdit* txtProgrIVA;
    QComboBox* cmbComunicazioneIVA;
    QLineEdit* txtDescrizione;
    griglie::GrigliaRegistrazione* grdConti;
    QLineEdit* txtTotDare;
    QLineEdit* txtTotAvere;
    QLineEdit* txtDifferenza;

    const modFatture::Fattura& Fattura() const { return m_record; }

    // "Fattura" / "Nota accredito" clicked.
    void TipoDocumentoCliccato(bool notaAccredito);
    // The withholding box clicked.
    void chkUsaRitenutaAcconto_Click();
    // The discount or a charge left after a change: the chain of the recalculation, then the
    // changed-total question.
    void ImportiCambiati();
    // The journal grid got the focus: the journal rows from the template when there are none.
    void ProponiGiornale();
    // "Incassi" on the current due date.
    void cmdMovimenti_Click();
    void cmdFattDocumenti_Click();
    void cmdRighe_Click() override;

protected:
    // A kind that adds controls of its own builds them first and then calls Avvia itself.
    struct SenzaAvvio {};
    frmEditFatture(QWidget* genitore, TipoDocumento tipo, SenzaAvvio);

    QString Plurale() const override;
    QString Guida() const override;
    void Disponi() override;
    QList<QWidget*> OrdineTab() override;
    void Totali() override;
    bool PrezziTotali() const override;
    void ClienteScelto(const Nominativo& c) override;
    void AvvisiCliente(const Nominativo& c) override;
    bool NoteCliente(const Nominativo& c) const override;
    void MostraPropri() override;
    void PrendiPropri() override;

    modFatture::Fattura Nuovo() override;
    std::optional<modFatture::Fattura> Leggi(const modDocumenti::ChiaveDocumento& chiave) override;
    void Mostra() override;
    Esiti Prendi() override;
    // The amounts are the engine's.
    void PrendiImporti(modDocumenti::Documento&) override {}
    bool Salva() override;
    Esiti Controlla(Domande& domande) override;
    Scritto ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx) override;
    std::optional<QString> Rifiuto(const Scritto& scritto) const override;
    bool DaRimediare(const Scritto& scritto) const override;
    bool Rimedia(const Scritto& scritto) override;
    void DopoScrittura(const Scritto& scritto) override;
    QWidget* ControlloDi(const QString& campo) override;
    bool DaSalvare() const override;
    void ConfermaDigitazione() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

    // The document the "Prev./D.d.t." pop-up loads into: the window's values copied in before
    // an item acts, and the loaded document shown after (its client, bank, expenses, terms and
    // rows; agent and discount stay). A kind with other fields (a destination) extends both.
    virtual void VersoCaricamento(CaricaDocumenti::DocumentoInCorso& doc);
    virtual void DalCaricamento(const CaricaDocumenti::DocumentoInCorso& doc);

private:
    void Costruisci();
    // The header and registration controls bound to the invoice's fields.
    void Lega();
    // The engine's recalculation after the controls were taken, then shown.
    void Ricalcolo();
    void ControllaTotale();
    // The engine's values shown: amounts, grids and their totals.
    void MostraImporti();
    void MostraGriglie();
    void TotaliGiornale();
    void TotaliIVA();
    void PaginaScadenze();
    void MostraRitenuta();
    bool CercaAgente();
    void LasciaRegistroIVA();
    void Esponi(const Esiti& esiti);
    // Number and progressive of the invoice in their boxes.
    void MostraNumeri();
    QString MonetaDoc() const;
    // The currency of the registration's VAT rows and journal: its own year's (the engine's).
    Moneta MonetaAnno() const;

    // What the pop-up loaded: its sources are marked by the save.
    CaricaDocumenti::DocumentoInCorso m_inCorso;
    MenuCarica* m_carica = nullptr;
    griglie::ModelloIVA* m_iva = nullptr;
    griglie::ModelloScadenze* m_scadenze = nullptr;
    griglie::ModelloGiornale* m_conti = nullptr;
    // The invoice family's own fields, bound to the entries of their field table.
    Legami<modDocumenti::DatiFattura> m_fattura;
    qint32 m_idAgente = -1;
    bool m_notaAccredito = false;  // kept for the next invoice of "Inserimenti multipli"
    bool m_nonAperta = false;      // a stored invoice that cannot be shown
    bool m_modelloDetto = false;   // the missing template told once the window opened
    int m_condPagAlFuoco = -1;
    bool m_giornaleProposto = false;  // the journal rows of this new invoice were built once
};
