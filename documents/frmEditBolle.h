#pragma once
// The delivery note: the document header with its destination (a client record, or an address
// typed into the note while adding), the transport data, the invoicing flag, the print-prices
// mode with its totals line, and quotes and customer orders read into a new note. Rules and
// writes are the engine's (RegoleBolleOrdini, DocumentiSorgente, CaricaDocumenti); the window
// binds controls to them.

#include <functional>

#include "documents/CaricaDocumenti.h"
#include "documents/DocumentiSorgente.h"
#include "documents/frmDestinazioneMerce.h"
#include "documents/ui/DestinazioneCliente.h"
#include "documents/ui/FinestraTestataDocumento.h"
#include "documents/ui/TrasportoACura.h"

class QCheckBox;
class QLabel;
class QMenu;

class frmEditBolle : public FinestraTestataDocumento<modDocumenti::Documento> {
    Q_OBJECT
public:
    explicit frmEditBolle(QWidget* genitore = nullptr);

    QLineEdit* txtLetteraDopoNumeroBolla;
    QLineEdit* txtDestinazione;
    QPushButton* cmdNuovaDestinazione;
    QPushButton* cmdVariaDestinazione;
    QComboBox* txtCausale;
    QCheckBox* chkFatturareDDt;
    QComboBox* txtAspBeni;
    QLineEdit* txtPeso;
    QLineEdit* txtUMPeso;
    QLineEdit* txtNColli;
    QLineEdit* txtDIniTrasp;
    QLineEdit* txtHIniTrasp;
    TrasportoACura* trasporto;  // "Trasporto a cura di" and the carrier
    QGroupBox* fraTrasporto;
    QRadioButton* optMittente;
    QRadioButton* optDestinatario;
    QRadioButton* optVettore;
    QLabel* lblVett1;
    QComboBox* cmbVett1;
    QLineEdit* txtPorto;
    QLineEdit* txtNote1;
    QLineEdit* txtNote2;
    QCheckBox* chkStampaPrezzi;
    QPushButton* cmdBollDocumenti;
    QMenu* mnuCaricaDati;
    QAction* mnuLeggiOrdine;
    QAction* mnuLeggiOrdiniCliente;
    // The typed destination, hidden: the goods destination window edits them.
    frmDestinazioneMerce::Caselle txtDestinazioneInBolla;

    // Leaving the destination box: false when a text looked up was not found (or its chooser
    // was cancelled).
    bool CercaDestinazione();
    void cmdNuovaDestinazione_Click();
    void cmdVariaDestinazione_Click();
    // "Leggi un preventivo", "Leggi un ordine cliente" and "Leggi gli ordini di un cliente" of
    // "Prev/Ord".
    void LeggiPreventivo();
    void LeggiOrdine();
    void LeggiOrdiniCliente();
    // A reason picked from the list.
    void txtCausale_Click(int indice);
    // The documents read into the new note, marked by its save.
    const DocumentiSorgente::Elenco& Sorgenti() const { return m_inCorso.Sorgenti; }

protected:
    modDocumenti::Documento Nuovo() override;
    Esiti Prendi() override;
    QString Plurale() const override;
    QString Guida() const override;
    void MostraPropri() override;
    void PrendiPropri() override;
    bool NoteCliente(const Nominativo& c) const override { return c.NoteInBolla; }
    void DopoCliente(const Nominativo& c) override;
    QWidget* DopoRighe() override;
    modDocumenti::DocumentoScritto ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx) override;
    QWidget* ControlloDi(const QString& campo) override;
    void ConfermaDigitazione() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ApriDestinazioneMerce();
    // Runs a loader on the note as the controls hold it, then shows what it changed; false
    // when the loader changed nothing.
    bool Carica(const std::function<bool(CaricaDocumenti::DocumentoInCorso&)>& caricatore);

    DestinazioneCliente* m_destinazione;
    bool m_inBolla = false;
    double m_peso = 0;
    Legami<modDocumenti::Documento> m_legami;  // what takes several members or rules together
    Legami<modDocumenti::DatiTrasporto> m_trasporto;
    Legami<modDocumenti::DatiBolla> m_bolla;
    Legami<modDocumenti::NoteDocumento> m_note;

    void Lega();
    // The note as the loaders see it; its Sorgenti is the one list of what was read in.
    CaricaDocumenti::DocumentoInCorso m_inCorso;
};
