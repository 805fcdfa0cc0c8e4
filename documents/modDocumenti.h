#pragma once
// Commercial documents on the database side: the document record (header and rows) with its
// read, validation and write, deleting a document with its counter stepped back, and the
// printed mark with its stock unload. The number counters are core/Contatori.
//
// Engine operations write in the caller's unit of work and never begin or commit:
//
//     const auto salvato = modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { esito = doc.Scrivi(s, ctx); });
//     doc.Applica(ctx, esito);  // only once committed
//
// The interactive write of a document (lock waits, Retry/Annulla, messages) is the windows' and
// commands' side: documents/ui/ScrittureDocumenti.h.

#include <QDate>
#include <QString>
#include <QMap>
#include <QSet>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/Codici.h"
#include "core/Contatori.h"
#include "core/Record.h"
#include "core/TipiDocumento.h"
#include "core/modErroriCondivisione.h"
#include "documents/modImportiRiga.h"
#include "documents/modRigheDocumento.h"
#include "masterdata/modCodiciIva.h"
#include "platform/Importo.h"

class Contesto;
namespace db { class Connessione; }
namespace campi { template <class R> class Tabella; }

namespace modDocumenti {

using documenti::TipoDocumento;
using modErroriCondivisione::Scrittura;
using Contatori::TestoDatiModificati;

// True when the kind's header table holds that year and number (for delivery notes: without a
// letter after the number).
bool EsisteNumero(db::Connessione& c, TipoDocumento tipo, int anno, qint32 numero);

// The window's further writes for the document just saved, inside the same unit of work.
using ScrittureAggiuntive = std::function<void(Scrittura& s, qint32 idDocumento)>;

// What reads a document back.
struct ChiaveDocumento {
    TipoDocumento Tipo = TipoDocumento::Preventivo;
    qint32 IdDocumento = 0;
};

// What a committed write leaves on the record.
struct DocumentoScritto {
    ChiaveDocumento chiave;
    qint32 Numero = 0;
    QString UltimaModifica;
    // A new document's number was found taken inside the unit: it was written with the counter's
    // next one instead. A window gives such a unit up: a proposed number is proposed again
    // (Documento::RiproponiNumero), a typed one refused.
    bool NumeroPreso = false;
    // Once committed: the notice for the user (the document took another number than the one
    // proposed).
    std::optional<QString> Avviso;
    // The unit was given up with this message (nothing written): TestoCodiciIvaCambiati.
    std::optional<QString> Rifiuto;
};

// The refusal of a document whose VAT codes changed after its figures were computed.
QString TestoCodiciIvaCambiati();

// The VAT codes a document's figures were computed with, as they stood then (nothing: a code no
// row of the table had).
using CodiciIvaCalcolo = QMap<qint32, std::optional<modCodiciIva::ValoriFissi>>;

// The amounts and payment of the kinds with amounts (all but delivery notes), as stored: in
// the firm's currency.
struct ImportiTestata {
    Importo ImportoVoci;    // net goods after the header discount
    Importo ImportoIVA;
    Importo ImportoTotale;  // taxable total
    std::optional<qint32> idCondPag;
    QString BancaAppoggio;
    QString BancaAppoggio2;

    // The columns, as the invoices' header table names them; each kind reads and writes those
    // its own table has.
    static const campi::Tabella<ImportiTestata>& Campi();
};

// The charges and withholding of the invoice family (invoices and accompanying invoices), in the
// firm's currency. The members after ScontoAbituale exist on invoices only.
struct DatiFattura {
    Importo SpeseTrasporto;
    Importo SpeseBanca;
    Importo SpeseBolli;
    double PercRitAcconto = 0;
    Importo ImportoRitAcc;
    double ScontoAbituale = 0;
    bool NotaAccredito = false;      // TipoDocumento "N"; "F" an invoice
    bool UsaRitenutaAcconto = false;
    std::optional<qint32> idAgente;
    QString ABI;
    QString CAB;
    bool GestirePrezziTotali = false;
    bool LiquidazioneIVAPerCassa = false;
    // Whether the VAT summary leaves the bank charges out as exempt: kept with the document from
    // its first computation, so that the option of the day decides new documents only. Nothing
    // for a document stored before it was kept (Fatturazione::SpeseBancaEsentiDocumento reads it).
    std::optional<bool> SpeseBancaEsenti;
    // The firm's exempt VAT code the exempt bank charges went onto, kept beside the flag: 0 for
    // none (or not exempt), nothing for a document stored before it was kept.
    std::optional<qint32> CodIVASpeseEsenti;

    // The columns, as the invoices' header table names them; an accompanying invoice reads and
    // writes those its table has.
    static const campi::Tabella<DatiFattura>& Campi();
};

// The notes of quotes, generic documents and orders; delivery notes and accompanying invoices
// have the first two and no print mark.
struct NoteDocumento {
    QString Note1;
    QString Note2;
    QString Note3;
    bool StampaNote = false;
};

// Delivery and validity of quotes, generic documents and customer orders, as typed.
struct CondizioniOfferta {
    QString ConsegnaPrevista;
    QString ValiditaOfferta;
};

// Where the goods go and how: delivery notes and accompanying invoices. A supplier order has
// the carriers' texts only.
struct DatiTrasporto {
    std::optional<qint32> idDestinazione;  // a client record
    QString Causale;
    double Peso = 0;
    qint32 NColli = 0;
    QString AspBeni;
    QDate DataPart;     // start of transport
    QString OraPart;
    std::optional<qint32> idVettore1;
    QString Vettore1;
    QString Vettore2;
    QString ACura;      // "M", "D", "V" or empty
    QString Porto;
};

// The address typed into a delivery note, in the columns' order.
struct IndirizzoDestinazione {
    QString RagioneSociale1, RagioneSociale2, Indirizzo, Indirizzo2, Cap, Citta, Provincia;
    friend bool operator==(const IndirizzoDestinazione&, const IndirizzoDestinazione&) = default;
};

// A delivery note's own columns besides its transport.
struct DatiBolla {
    bool FatturareDDT = false;
    QString UMPeso;
    bool DestinazioneInBolla = false;  // the goods go to Indirizzo, not to a client record
    IndirizzoDestinazione Indirizzo;
    std::optional<bool> StampaPrezzi;  // nothing: the option decides
};

// A customer order's fulfilment.
struct DatiOrdine {
    bool Evaso = false;
    QDate DataEvasione;
    bool IgnoraBolleFatture = false;
};

// Links to the documents a source was turned into and its progress (committed, loaded,
// unloaded). Other commands set them: a save writes one only when the record changed it.
struct StatoDocumento {
    std::optional<qint32> idFattura;
    std::optional<qint32> idFattAcc;
    std::optional<qint32> idBolla;
    std::optional<qint32> idOrdCli;
    bool Impegnato = false;
    bool Caricato = false;
    bool Scaricato = false;
    friend bool operator==(const StatoDocumento&, const StatoDocumento&) = default;
};

// A document: its header (the columns every kind has, the amounts and the invoice family's
// columns, and the kind's own columns, each in the group of members it shares with other
// kinds) and its rows in the document's currency. A member of a column the kind's table lacks
// is neither read nor written.
struct Documento {
    using Chiave = ChiaveDocumento;
    using Scritto = DocumentoScritto;

    TipoDocumento Tipo = TipoDocumento::Preventivo;
    qint32 IdDocumento = 0;      // 0 until the first save
    qint32 Numero = 0;
    qint32 NumeroProposto = 0;   // the number the program proposed; Numero differs: typed
    bool NumeroRiproposto = false;  // a proposal found taken was replaced by the next free one
    QDate Data;
    std::optional<qint32> IdClifor;
    ::Moneta Moneta = ::Moneta::Euro;
    QString LetteraDopoNumero;   // delivery notes and invoices
    bool DescrizioneEstesa = false;
    bool PrezziUnitariIVACompresa = false;
    int TipoCalcoloImportoRighe = 1;
    bool Stampato = false;       // never written by a save
    QString UltimaModifica;      // the stamp as read, the reference of the optimistic check
    qint16 AnnoLetto = 0;        // the stored year, for the year check of a change
    ImportiTestata Importi;      // kinds with amounts
    DatiFattura Fattura;         // invoices and accompanying invoices
    NoteDocumento Note;          // all but invoices
    CondizioniOfferta Offerta;   // quotes, generic documents, customer orders
    DatiTrasporto Trasporto;     // delivery notes, accompanying invoices; a supplier order's carriers
    DatiBolla Bolla;             // delivery notes
    DatiOrdine Ordine;           // customer orders
    StatoDocumento Stato;        // as read: a save writes only what changed
    VociDocumento Voci;
    // Further dates as the user typed them, by column (a delivery note's start of transport, an
    // order's fulfilment date): the checks refuse a text that is not a date even when the
    // column itself is not written.
    QMap<QString, QString> DateDigitate;
    // The codes of the last computation of the figures (RilevaCodiciIva); empty when nothing
    // computed them here. The write compares them again.
    CodiciIvaCalcolo CodiciIva;

    bool Nuovo() const { return IdDocumento == 0; }
    bool Aggiunta() const { return Nuovo(); }
    int Anno() const { return Data.year(); }
    ChiaveDocumento ChiaveLetta() const { return {Tipo, IdDocumento}; }
    bool NumeroDigitato() const { return Numero != NumeroProposto; }

    // Proposes the counter's next number of the document's year (0 when the numbering is
    // exhausted): Numero and the proposal.
    qint32 ProponiNumero(db::Connessione& c);
    // The proposed number was saved by another user: proposes the first number of the year no
    // document holds, from the counter on. False when the numbering is exhausted (nothing
    // changed).
    bool RiproponiNumero(db::Connessione& c);

    // Before each computation of the figures: the codes of the rows, and `altri`, as they stand
    // now.
    void RilevaCodiciIva(db::Connessione& c, const QList<qint32>& altri = {});

    // The kind's own columns by name, as stored ("S"/"N" flags, ISO dates, Null for none): for
    // code that checks columns in bulk.
    QVariantMap AltriCampi() const;

    // The stored document with its rows as entered (no wrapping); nothing when missing. Asks
    // nothing.
    static std::optional<Documento> Leggi(Contesto& ctx, const ChiaveDocumento& chiave);
    static std::optional<Documento> Leggi(const Contesto& ctx, db::Connessione& c, TipoDocumento tipo, qint32 idDocumento);
    // The header of a row of the kind's table (`nomi` its columns), without rows.
    static Documento DaTestata(TipoDocumento tipo, const QStringList& nomi, const QVariantList& riga);
    // The checks of a document window before a save, in order: date, year of a change, number,
    // party (a delivery note: its destination, then its start date), rows (trailing empty rows
    // are dropped first), number already used (a delivery note: with its letter; a typed one is
    // refused, a proposed one another user took meanwhile is proposed again; an order then its
    // fulfilment date), numbers and dates in order (a question), each worded for the kind.
    // Stops at the first refusal. Outcomes name the member.
    Esiti Valida(Contesto& ctx, Domande& domande);
    Esiti Valida(db::Connessione& c, Domande& domande);
    // Writes the document in the caller's unit: for a new one the counter of (year, kind) is
    // taken and moved (a number already used becomes the counter's next one, with NumeroPreso);
    // for a stored one the stamp read must still be the stored one (3197 changed, 3167
    // deleted); a VAT code of CodiciIva that no longer stands as the figures were computed with
    // gives the unit up with Rifiuto. Then header, rows and the further writes. The record itself
    // is not changed: apply the result once the unit is committed.
    DocumentoScritto Scrivi(Scrittura& s, Contesto& ctx, const ScrittureAggiuntive& azioni = {}) const;
    void Applica(Contesto& ctx, const DocumentoScritto& scritto);
    void Applica(const DocumentoScritto& scritto);

private:
    StatoDocumento m_statoLetto;  // what a save compares Stato with
};
static_assert(RecordTipizzato<Documento>);

// The first number of the year no document of the kind holds (a delivery note: with that
// letter), from the counter on; 0 when it would pass the largest number a counter gives.
qint32 NumeroLibero(db::Connessione& c, TipoDocumento tipo, int anno, const QString& lettera = {});

// The notice of a document saved with another number than the one proposed:
// "Il numero proposto era già stato usato: <the kind> è stat<o/a> memorizzat<o/a> con il n. <numero>".
QString TestoNumeroRiproposto(TipoDocumento tipo, qint32 numero);
// The kind as the notices name it ("la fattura", "il documento di trasporto", ...), and whether
// it is feminine.
QString NomeDocumento(TipoDocumento tipo);
bool Femminile(TipoDocumento tipo);

// True when no document of the same year breaks the order of numbers and dates around this one.
bool NumeroDataCoerenti(db::Connessione& c, TipoDocumento tipo, const QDate& data, qint32 numero);

// Deletes the document with its rows, runs the further writes (links held by other documents)
// and moves the counter of its year back: to the highest number left (0 when none), or for
// the invoice kinds by one when it holds the deleted number (a number inside the sequence
// leaves a gap). A missing counter row stays missing.
using AltreIstruzioni = std::function<void(Scrittura& s)>;
enum class RitornoContatore { UltimoRimasto, UnoSeUltimo };
void CancellaDocumento(Scrittura& s, TipoDocumento tipo, qint32 idDocumento, const AltreIstruzioni& altre = {},
                       RitornoContatore ritorno = RitornoContatore::UltimoRimasto);

// Marks the document printed. Only when this unit set the mark (it was not printed yet) the
// rows with a code are unloaded when `scarica` says so, with reason `causale`; returns whether
// the mark was set here. `sottoScorta` tells whether an article fell below its minimum; the
// stock's notices go to `avvisi`, for the caller to show once the unit is over.
bool SegnaStampato(Scrittura& s, Contesto& ctx, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci, bool scarica,
                   qint32 causale, bool& sottoScorta, Esiti* avvisi = nullptr);

// A document of kind `tipo` made from `origine`: party, currency, price settings, rows and
// the kind's columns both tables have; number 0 (the save takes the counter), today's date
// unless given, not printed, no amounts of a kind without them. An explicit copy: nothing is
// written or posted, and the source is left as it is.
Documento Converti(const Documento& origine, TipoDocumento tipo, const QDate& data = {});

// The totals of a document without charges or header discount (every kind but the invoices,
// which add theirs in modFatture), from its rows in its currency: the net goods
// (modImportiRiga::TotaleImportoRighe) and the VAT of the rows' summary.
struct TotaliDocumento {
    Importo NettoMerce;
    Importo IVA;
};
TotaliDocumento Totali(const Documento& d, const modImportiRiga::AliquoteIVA& aliquote);
// The header's amounts from those totals, in the firm's currency `ditta`: net goods, VAT, and
// the net goods again as the taxable total.
void ImpostaTotali(Documento& d, const TotaliDocumento& totali, ::Moneta ditta);
// Both, with the rates of TabellaIVA (the codes taken first) and the firm's currency of the options.
void CalcolaTotali(Contesto& ctx, Documento& d);
// An amount of the document's currency as the header stores it in the firm's: converted to
// four decimals, not to the unit, so that InMonetaDocumento gives back the same amount.
Importo InMonetaDitta(const Importo& v, ::Moneta documento, ::Moneta ditta);
// A header amount stored in the firm's currency, in the document's, to its unit (cent or lira).
Importo InMonetaDocumento(const Importo& v, ::Moneta documento, ::Moneta ditta);

// The notice of a number another document of the kind already holds (the database's 3022).
QString TestoNumeroDuplicato(TipoDocumento tipo);

// The notice after a printed mark that left an article below its minimum stock.
inline const QString TestoSottoScorta = QStringLiteral("ATTENZIONE: la giacenza di uno o più articoli è inferiore alla scorta minima");

}  // namespace modDocumenti
