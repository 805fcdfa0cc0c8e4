#pragma once
// A sales invoice or credit note as the invoice window holds it: the document with its rows
// and, beside it, its registration with VAT being edited (VAT rows, due dates, journal rows,
// payment articles). Everything the window computes, checks and saves lives here, so that an
// invoice can be entered, validated and issued with no window:
//
//     modFatture::Fattura f = modFatture::Fattura::Nuova(ctx);   // or Apri for a stored one
//     ... f.Doc.Voci, client, charges ...; f.Ricalcola(ctx, avvisi);
//     f.CostruisciGiornale(ctx);
//     const Esiti e = f.Valida(ctx, domande);
//     Fatturazione::FatturaScritta scritta;
//     if (e.Valido() && EseguiScrittura(ctx.Db(), [&](Scrittura& s) { scritta = f.Scrivi(s, ctx); }))
//         f.Applica(ctx, scritta);
//
// Amounts of the document are kept as stored (the firm's currency); the window's totals are in
// the document's currency, the VAT rows and journal rows in the currency of the registration's
// own year (MonetaAnno), the due dates in the firm's.

#include <QStringList>
#include <optional>

#include "accounting/ArticoloPagamento.h"
#include "accounting/GiornaleConIVA.h"
#include "accounting/Registrazione.h"
#include "core/Record.h"
#include "core/RecordCondivisi.h"
#include "documents/Fatturazione.h"
#include "documents/modDocumenti.h"
#include "documents/modImportiRiga.h"

class Contesto;

namespace modFatture {

using modDocumenti::Documento;

// The withholding on the net goods: percent of them as a four-decimal amount; a lire amount
// with a fraction goes up to the next lira, a euro one is rounded to the cent.
Importo RitenutaAcconto(const Importo& nettoMerce, double percentuale, ::Moneta monetaDocumento);

// An invoice's own figures (Fatturazione::Figure).
using Fatturazione::Figure;
using Fatturazione::FigureFattura;

// The message of a stored invoice without its registration, with its advice.
QString TestoRegistrazioneMancante();
QString TestoRicalcolo();        // the question of a changed total
// At the save, the question naming the journal's side unlike the figures.
QString TestoRicalcoloGiornale(const QString& lato);
QString TestoScadenzePagate();   // recomputing refused: a due date is paid
QString TestoImportoCambiato();  // the question after the rows of a stored invoice changed

// Where an invoice's client comes from.
enum class OrigineCliente {
    Scelto,     // chosen in the window
    Documenti,  // with the documents the invoice bills (loaded into the window, or a batch run)
};
// The client's defaults on an invoice: the bank lines and the terms (none when blank); ABI, CAB
// and the bank and transport charges but on an accompanying invoice. A client chosen in the
// window also brings its usual discount and its bank charges, and to an invoice its agent and
// cash-basis VAT. Nothing else of `doc` changes.
void ValoriCliente(Documento& doc, const Nominativo& c, OrigineCliente origine);

struct Fattura {
    using Chiave = modDocumenti::ChiaveDocumento;
    using Scritto = Fatturazione::FatturaScritta;

    Documento Doc;               // kind "F_"; Doc.Fattura.NotaAccredito tells a credit note
    ::Moneta MonetaFirma = ::Moneta::Euro;  // the application's currency, of Doc's amounts
    Registrazione Parti;         // VAT rows, due dates, journal rows, payment articles, template

    // The registration.
    std::optional<qint32> idPrimanota;  // none until the first save
    QString UltimaModificaRegistrazione;
    QDate DataRegistrazione;            // as stored; none until the first save
    qint32 progrIVA = 0;
    qint32 progrIVAProposto = 0;       // the progressive the program proposed; progrIVA differs: typed
    bool ProgressivoRiproposto = false;  // a proposal found taken was replaced by the next free one
    std::optional<qint16> NRegistroIVA = qint16(1);  // none: the box is empty
    qint16 ComunicazioneIVA = 0;  // the item's position, 0 "In base all'importo" .. 4
    QString Descrizione;          // of the journal article
    std::optional<qint32> idModello;  // the model of the kind in use
    bool ModelloConScadenze = true;

    // The window's state.
    Importo TotaleMerce;          // rows total before the header discount (document currency)
    Importo ImponibileTotale;     // the window's taxable and VAT totals (document currency)
    Importo IVATotale;
    bool DatiModificati = false;
    bool PagamentiModificati = false;
    bool ImportoTroppoGrande = false;     // the last recalculation met an amount beyond the money range
    bool AvvisoNumeroProgressivo = true;  // no accompanying invoice numbered in the work year
    qint32 ScadenzaDaRidurre = -1;        // set by Valida for a new credit note

    bool Aggiunta() const { return Doc.Nuovo(); }

    bool Accompagnatoria() const { return Doc.Tipo == TipoDocumento::FatturaAcc; }

    // A new invoice as the window is cleared: today's work date, firm currency, withholding and
    // prices from the options, register 1, the next VAT progressive, the invoice model. An
    // accompanying invoice ("FA") has no letter and no withholding, takes its own number and
    // the default transport reason and appearance of the goods.
    static Fattura Nuova(Contesto& ctx, TipoDocumento tipo = TipoDocumento::Fattura);
    // A stored invoice with its stored registration; nothing when either is missing.
    static std::optional<Fattura> Leggi(Contesto& ctx, const Chiave& chiave);
    // The same for the window: a missing registration gives its message in `errore` (the
    // invoice is not opened and the program goes on).
    static std::optional<Fattura> Apri(Contesto& ctx, const Chiave& chiave, QString& errore);

    // Invoice or credit note: the model of the kind (nothing happens without one); false with
    // "Modello non trovato" when it is not stored. The due dates go when it has none; a stored
    // invoice with VAT rows keeps them; otherwise its VAT code starts the VAT rows and its
    // description becomes the article's. An accompanying invoice is never a credit note.
    bool ApplicaModello(Contesto& ctx);
    bool ImpostaNotaAccredito(Contesto& ctx, bool nota);
    // What the user must set before this kind of document can be saved, when the firm's data
    // name no accounting template for it (invoices and accompanying invoices, or credit notes);
    // empty when they do.
    QString ModelloMancante(Contesto& ctx) const;

    // The next VAT progressive of the sales register in use, for the session's VAT year (not
    // reserved: the counter moves when the invoice is saved), as the proposal.
    void ProponiProgressivoIVA(Contesto& ctx);
    bool ProgressivoDigitato() const { return progrIVA != progrIVAProposto; }
    // A new invoice whose number or VAT progressive is not the one the program proposed.
    bool NumeriDigitati() const { return Aggiunta() && (Doc.NumeroDigitato() || ProgressivoDigitato()); }
    // A proposed number or progressive was saved by another user: the number and the progressive
    // that were proposed (not typed) become the first free ones. False when a numbering is
    // exhausted.
    bool RiproponiNumeri(Contesto& ctx);
    // The notice of an invoice saved with another number or progressive than the ones proposed;
    // nothing when it kept them.
    std::optional<QString> AvvisoNumeri(const Fatturazione::FatturaScritta& scritta) const;
    // The currency of the VAT rows and journal rows: the selected year's while the invoice is new,
    // then that of the year holding its registration's stored date, whichever year is selected.
    ::Moneta MonetaAnno(Contesto& ctx) const;
    // An amount typed in the document's currency as stored (the firm's), and back.
    Importo InMonetaFirma(const Importo& v) const;
    Importo InMonetaDocumento(const Importo& v) const;

    // Amounts of the document currency the window shows.
    Importo SpeseBanca() const;
    Importo SpeseTrasporto() const;
    Importo SpeseBolli() const;
    Importo NettoMerce() const;
    Importo Ritenuta() const;      // 0 without the withholding box
    // Net goods, charges and the VAT of the last summary (document currency).
    Importo TotaleDocumento() const;
    // What the due dates add up to, in the firm's currency: the registration's total
    // (Fatturazione::BaseScadenze).
    Importo TotaleScadenze(Contesto& ctx) const;
    // The document's total as booked, in its registration's year's currency: the VAT rows' taxable
    // amounts and VAT with what the document holds outside them (stamp duty, rows without a VAT
    // code), as the party's journal row has it: "Totale".
    Importo TotaleRegistrato(Contesto& ctx) const;

    // The recalculation after the rows, discount, charges or withholding changed: rows total,
    // net goods, taxable total, VAT summary and rows, the withholding, the due dates (a stored
    // invoice with due dates keeps them) and a journal the user never edited by hand (built
    // again from the new figures). Notices go to `avvisi`. An amount beyond the money range
    // leaves the totals, summary and VAT rows empty, sets ImportoTroppoGrande and adds "Importo
    // troppo grande" to the notices.
    void Ricalcola(Contesto& ctx, QStringList* avvisi = nullptr);
    // VAT rows and totals from the rows, the discount and the charges.
    void VisualizzaImportoIVA(Contesto& ctx, QStringList* avvisi = nullptr);
    // After an edit of the VAT rows: the window's totals become their sums, the taxable total
    // with what the document holds outside them (stamp duty, rows without a VAT code); a journal
    // the user never edited by hand is built again from them.
    void TotaliDaRigheIVA(Contesto& ctx);
    void CalcolaRitenutaAcconto();
    // Proposes the due dates (nothing without a valid date); a stored invoice's less what a credit
    // note took off them.
    void CalcolaScadenzeFattura(Contesto& ctx);
    // True when no due date is paid.
    bool NessunaScadenzaPagata() const;
    // The due dates no longer add up to the invoice (TotaleScadenze), nor to it less what a credit
    // note took off them (modScadenze::SommaCoerente). A schedule wholly paid
    // holds what was collected, each payment in its own currency (converted on its own when the
    // firm went to the euro): it disagrees only when the invoice's total is no longer the one
    // its header was stored with.
    bool ScadenzeDiscordi(Contesto& ctx) const;
    // The journal rows from the model's template, only when there are none: the party's row the
    // VAT rows' total with what the document holds outside them (stamp duty, rows without a VAT
    // code), as the due dates and the stored totals. An accompanying invoice keeps its transport
    // charges in the taxable row. Rows differing from the ones last built (or, for a stored
    // invoice, from the ones its stored figures give) count as edited by hand.
    void CostruisciGiornale(Contesto& ctx);
    Importo TotaleDare(Contesto& ctx) const;
    Importo TotaleAvere(Contesto& ctx) const;
    // After a recalculation: asks TestoRicalcolo (Yes the default) when a stored invoice's due
    // dates no longer add up to the invoice, or when journal rows edited by hand no longer give
    // the party's or the VAT accounts what the figures give them; on Yes the due dates are
    // computed again (refused with TestoScadenzePagate, as a notice, when one is paid) and the
    // journal rows are rebuilt (without a model the journal typed stays), on No a journal that
    // disagreed is kept for these figures and its own party and VAT sides (not asked about again
    // at the save unless either changes). A stored invoice is asked only once its figures differ
    // from those it was opened with. True on Yes.
    bool ControllaTotaleCambiato(Contesto& ctx, Domande& domande, Esiti& esiti);
    // After the rows editor closed (rows already recalculated): a stored invoice whose rows
    // total differs from `totaleMercePrima`, or whose TotaleRegistrato differs from
    // `registratoPrima` (a VAT rate changed meanwhile), asks TestoImportoCambiato (Yes the
    // default), with Yes and No as above; a new one runs ControllaTotaleCambiato. True on Yes.
    bool DopoRighe(Contesto& ctx, const Importo& totaleMercePrima, const Importo& registratoPrima, Domande& domande,
                   Esiti& esiti);

    // "Incassi": the refusal when the invoice's date lies outside the selected accounting or
    // VAT year; nothing when a collection may be registered (a valid date is required first).
    std::optional<QString> IncassoNonPossibile(Contesto& ctx) const;
    // The payment article of due date `indice` as the payment window was opened with it: the
    // cached one of its link, or an empty one dated on the due date.
    void ArticoloIncasso(int indice, TestataGiornale& testata, QList<RigaGiornale>& righe) const;
    // What the payment window proposes for due date `indice`: the invoice's due dates' base
    // and its withholding tell the rest of the client's row in lire.
    modArticoloPagamento::Dovuto DovutoIncasso(Contesto& ctx, int indice) const;
    // The payment window confirmed: the due date takes the article's date and amount, the
    // article goes into the cache and the payments are marked changed.
    void RegistraIncasso(int indice, const TestataGiornale& testata, const QList<RigaGiornale>& righe);

    // The checks before a save, in their fixed order, with their messages and questions.
    // Drops trailing empty rows and journal rows, empties the due dates of a model without
    // them and sets ScadenzaDaRidurre. The journal follows the figures saved: one the user never
    // edited by hand is built again from them unasked; one edited by hand whose party's or VAT
    // side (the sums over the client and sales VAT accounts, however split) no longer holds what
    // the figures give asks TestoRicalcoloGiornale naming it (Yes the default): Yes computes the
    // due dates again and rebuilds it, each row's cost centre and text kept on the rebuilt row of
    // its account; No keeps it as typed (not a refusal).
    // Without a model the journal's sides are held against the figures (the party's accounts
    // against the registration's total with the stamp duty, the firm's sales VAT accounts against
    // the VAT rows): unlike them, refused on grdConti with both figures named.
    // An accompanying invoice also needs its destination and a valid start of transport when
    // one is typed, refuses a VAT row without taxable amount, asks the number-versus-progressive
    // question whenever they differ, and checks the CONAI wording with the options of its own
    // kind.
    Esiti Valida(Contesto& ctx, Domande& domande);
    // Document, rows and registration in the caller's unit through the invoice operations. A
    // proposed number or progressive found taken inside the unit gives it up (the document's
    // NumeroPreso, the registration's ProgressivoOccupato): RiproponiNumeri, then validate and
    // save again; a typed one is refused. Once committed the document's Avviso tells the numbers
    // used when they are not the ones first proposed.
    // `azioni`: further writes after the document, in the same unit (the marks of the documents it bills).
    Fatturazione::FatturaScritta Scrivi(modErroriCondivisione::Scrittura& s, Contesto& ctx,
                                        const modDocumenti::ScrittureAggiuntive& azioni = {}) const;
    // Once committed: the stored invoice with its registration read again.
    void Applica(Contesto& ctx, const Fatturazione::FatturaScritta& scritta);

private:
    // Due dates again unless one is paid (then the notice), journal rows rebuilt from the model
    // (none: left as typed).
    void RifaiScadenzeEGiornale(Contesto& ctx, Esiti& esiti);
    // The journal rows the template gives for `righeIVA` and the other figures as they stand
    // (the builder; a template row of an unknown type raises RifiutoOperazione).
    QList<RigaGiornale> RigheDelModello(Contesto& ctx, const QList<RigaModello>& modello, const QList<RigaIVA>& righeIVA) const;
    // What the figures as they stand give the journal: the model's builder rows with the
    // accounts of its party ("TOT") and VAT rows; without a model (or with a template the builder
    // refuses) the sides the journal must carry, the party's the registration's total with the
    // stamp duty, the VAT side the VAT rows' tax.
    giornaleiva::Atteso GiornaleAtteso(Contesto& ctx) const;
    // A journal the user never edited by hand that the builder no longer gives is built again.
    void SeguiFigure(Contesto& ctx);
    // Journal rows edited by hand whose party or VAT accounts no longer hold what the builder
    // gives them, unless they were kept against these very figures and sides.
    bool GiornaleDiscorde(Contesto& ctx) const;
    // A No to a recompute question: a journal that disagreed is kept for these figures and sides.
    void TieniGiornale(Contesto& ctx);
    // The parts of the taxable total as the window holds them: the net goods and summary of
    // the last recalculation, the charges as typed (document currency).
    FigureFattura FigureCorrenti() const;
    // What the document holds outside its VAT rows (document currency).
    Importo FuoriRigheIVA(Contesto& ctx) const;
    // The journal's totals (the year's currency).
    Fatturazione::TotaliArticolo TotaliGiornale(Contesto& ctx) const;
    // What the header's amounts give the due dates (the firm's currency): total and VAT less
    // the withholding.
    Importo BaseTestata() const;
    // How the summary took the bank charges (the document's own exemption, set by the computation).
    Fatturazione::SpeseEsenti SpeseBancaEsenti() const
    {
        const bool esenti = Doc.Fattura.SpeseBancaEsenti.value_or(false);
        return {esenti, esenti ? Doc.Fattura.CodIVASpeseEsenti.value_or(0) : 0};
    }

    RiepilogoIVA m_riepilogo;
    Importo m_nettoMerce;  // of the last recalculation, document currency
    std::optional<Importo> m_baseMemorizzata;  // BaseTestata as stored; none until stored
    Importo m_scadenzeRidotte;  // what a credit note took off the due dates as stored (modScadenze::Ridotte)
    // The journal against the figures: the builder's rows it was last set to, and what a No kept.
    giornaleiva::Seguito m_giornale;
};
static_assert(RecordTipizzato<Fattura>);

}  // namespace modFatture
