#pragma once
// What the header windows of every document kind share: number, date and client with its
// lookup, payment terms and bank, the rows button over the rows editor and the read-only copy
// of the rows with their totals, the hidden currency and charge boxes the VAT summary reads.
// A kind's window adds its own fields, bound through m_legami (shown and taken after the shared
// ones; MostraPropri/PrendiPropri for what a binding does not say), and its words. Rules, checks
// and writes are the record's: the window only binds controls to it.
//
// R is the record the window edits: the document itself, or a record holding its document as
// its member `Doc` (an invoice with its registration), whose write returns the document's
// outcome as its member `documento`.

#include <QStringList>
#include <type_traits>

#include "core/RecordCondivisi.h"
#include "core/ui/FinestraRecord.h"
#include "documents/DocumentiSorgente.h"
#include "documents/modDocumenti.h"

class DateGiornoUD;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class ModelloRigheDocumento;

template <class R>
class FinestraTestataDocumento : public FinestraRecord<R> {
public:
    using Chiave = typename R::Chiave;
    using Scritto = typename R::Scritto;
    using FinestraRecordBase::Aggiunta;
    using FinestraRecordBase::DatiModificati;
    using FinestraRecordBase::cmdAbort;
    using FinestraRecordBase::cmdHelp;
    using FinestraRecordBase::cmdOK;
    using FinestraRecordBase::cmdPrec;
    using FinestraRecordBase::cmdSucc;

    QLineEdit* txtNumero;
    DateGiornoUD* txtData;
    QLineEdit* txtCliente;
    QPushButton* cmdNuovoCliente;
    QPushButton* cmdVariaCliente;
    QComboBox* cmbCondPag;
    QComboBox* cmbBancApp;
    QLineEdit* txtBancApp2;
    QPushButton* cmdRighe;
    QTableView* TDBGrid1;
    QLineEdit* txtImpVoci;
    QLineEdit* txtImpIva;
    QLineEdit* txtImpTot;
    QGroupBox* frMoneta;
    QRadioButton* optLire;
    QRadioButton* optEuro;
    QWidget* fraSpese;
    QLineEdit* txtScontoAbituale;
    QLineEdit* txtSpeseTraspImb;
    QLineEdit* txtSpeseBanca;
    QPushButton* cmdOk;

    TipoDocumento Tipo() const { return m_tipo; }
    // "&Righe": the rows editor over the document's rows.
    virtual void cmdRighe_Click();
    void cmdNuovoCliente_Click();
    void cmdVariaCliente_Click();
    // The rows changed: the copy and the totals follow.
    void VisualizzaVociModificate();
    // The client box's lookup, as when it loses the focus: false when cancelled or not found
    // (no client is kept under the text).
    bool CercaCliente();

    // How the window was opened: popped from the parameter stack, the action first, then the
    // document's id for a change, then (for a window of two kinds) the kind code.
    struct Apertura {
        int azione = 0;
        qint32 id = 0;
        TipoDocumento tipo = TipoDocumento::Preventivo;
    };
    // `tipo`: the window's one kind; nothing: the kind is popped ("Tipo documento" for an unknown one).
    static Apertura DallaPila(std::optional<TipoDocumento> tipo);

protected:
    FinestraTestataDocumento(QWidget* genitore, const QString& nome, const Apertura& apertura);

    using FinestraRecord<R>::m_record;
    using FinestraRecordBase::m_caricamento;
    using FinestraRecordBase::MostraEsiti;
    using FinestraRecordBase::RigaPulsanti;

    // The document the record holds.
    modDocumenti::Documento& Doc()
    {
        if constexpr (std::is_same_v<R, modDocumenti::Documento>)
            return m_record;
        else
            return m_record.Doc;
    }
    const modDocumenti::Documento& Doc() const
    {
        if constexpr (std::is_same_v<R, modDocumenti::Documento>)
            return m_record;
        else
            return m_record.Doc;
    }
    // What the write of the document returned, inside what the record's write returned.
    static const modDocumenti::DocumentoScritto& ScrittoDocumento(const Scritto& s)
    {
        if constexpr (std::is_same_v<Scritto, modDocumenti::DocumentoScritto>)
            return s;
        else
            return s.documento;
    }
    // After the kind's fields were added: loads the lists, then the new or the stored document.
    void Avvia();

    // Where a kind puts its own fields, below the client.
    QFormLayout* CampiPropri() const { return m_propri; }
    // The plural of the caption after "Aggiunta "/"Modifica ".
    virtual QString Plurale() const = 0;
    virtual void MostraPropri() {}
    virtual void PrendiPropri() {}
    virtual void SvuotaPropri() {}
    // The client's note lines are added after the first visit to the rows editor of a new one.
    virtual bool NoteCliente(const Nominativo&) const { return false; }
    // The word of the kind after "Aggiunta " in the caption and in the help topic.
    virtual QString Guida() const = 0;
    // The controls placed in the window, once the kind's fields exist; then the Tab order.
    virtual void Disponi();
    virtual QList<QWidget*> OrdineTab();
    // The totals of the rows (net goods and VAT shown below the rows).
    virtual void Totali();
    // Passed to the rows editor: the row amounts are typed (invoices).
    virtual bool PrezziTotali() const { return false; }
    // A client was chosen: a kind taking more of its defaults takes them here.
    virtual void ClienteScelto(const Nominativo&) {}
    // Before the preferential VAT notice of a client found by the lookup.
    virtual void AvvisiCliente(const Nominativo&) {}
    // Marks the data changed when the control changes (not while loading).
    void Segui(QLineEdit* c);
    // After a client was chosen or added (its bank and terms are shown already).
    virtual void DopoCliente(const Nominativo&) {}
    // After the rows editor closed and the totals followed; returns where the focus goes.
    virtual QWidget* DopoRighe() { return cmbCondPag; }
    // The client's note lines were added to this new document.
    bool& NoteAggiunte() { return m_noteAggiunte; }
    bool Fornitore() const { return m_tipo == TipoDocumento::OrdineFornitore; }
    qint32 IdCliFor() const { return m_idCliFor; }
    // A new client or supplier through its edit window, when the user may add one of that
    // register: its id, nothing when refused or cancelled.
    std::optional<qint32> NuovaParte(bool fornitore);
    // The party's record changed through its edit window, when the user may: the usual name it
    // leaves.
    std::optional<QString> VariaParte(qint32 id, bool fornitore);
    // A quote chosen by number and year read into this new document (its client, rows and, for
    // an order, its header texts), joining `sorgenti`; true when read.
    bool LeggiPreventivoScelto(DocumentiSorgente::Elenco& sorgenti);

    // A new document as an add starts it: the work date, the next number, the options' prices.
    modDocumenti::Documento NuovoDocumento();
    R Nuovo() override;
    void Mostra() override;
    Esiti Prendi() override;
    // The amounts of the rows into the document (a record computing its own leaves them).
    virtual void PrendiImporti(modDocumenti::Documento& d);
    QWidget* ControlloDi(const QString& campo) override;
    std::optional<modDocumenti::ChiaveDocumento> ChiaveDa(const QVariant& chiave) const override;
    QVariant ChiaveElenco(const modDocumenti::ChiaveDocumento& chiave) const override;
    Esiti Controlla(Domande& domande) override;
    // A new document's number taken inside the unit: a proposed one is proposed again, a typed
    // one refused.
    std::optional<QString> Rifiuto(const Scritto& scritto) const override;
    bool DaRimediare(const Scritto& scritto) const override;
    bool Rimedia(const Scritto& scritto) override;
    void DopoScrittura(const Scritto& scritto) override;
    // The number of the record in its box.
    void MostraNumero();
    QWidget* PrimoControllo() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // A click on the rows grid enlarges it over the controls below, or puts it back.
    void IngrandisciRighe(bool ingrandita);

    void Costruisci();
    void Titolo();
    QString MonetaDocumento() const;
    void Cliente(const Nominativo& c);

    TipoDocumento m_tipo;
    qint32 m_idDaAprire = 0;
    qint32 m_idCliFor = -1;
    Nominativo m_cliente;           // the client chosen last (its notes)
    bool m_noteAggiunte = false;
    bool m_righeIngrandite = false;
    int m_altezzaRighe = 0;         // the grid's own height while it is enlarged
    modDocumenti::TotaliDocumento m_totali;  // in the document's currency
    QFormLayout* m_propri;
    ModelloRigheDocumento* m_modelloRighe = nullptr;
};
