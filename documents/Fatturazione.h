#pragma once
// The posting of an invoice or credit note: its registration with VAT built from the document
// and its VAT summary, and the document written together with it in the caller's one unit;
// the same posted again after a change, and both deleted together. Stock is not touched here:
// it leaves when the document is first printed (modDocumenti::SegnaStampato).
//
//     const RiepilogoIVA riepilogo = modImportiRiga::CalcolaRiepilogoIVA(doc.Voci, parametri, aliquote);
//     Fatturazione::FatturaScritta scritta;
//     if (EseguiScrittura(ctx.Db(), [&](Scrittura& s) { scritta = Fatturazione::Registra(s, ctx, doc, riepilogo, dati); })
//         && !scritta.registrazione.Rifiuto)
//         doc.Applica(ctx, scritta.documento);

#include <optional>

#include "accounting/RegistrazioneIVA.h"
#include "documents/modDocumenti.h"
#include "documents/modImportiRiga.h"

class Contesto;

namespace Fatturazione {

using documenti::TipoDocumento;

// How a document's bank charges stand in its VAT: left out of its summary as exempt ("Spese
// banca esenti IVA") and then onto which of the firm's exempt VAT codes (0: none, they stay
// outside the VAT rows). A document keeps its own from its first computation; every figure of it
// is computed with that one, and the firm's option and code of the day decide new documents only.
struct SpeseEsenti {
    bool Esenti = false;
    qint32 Codice = 0;
    friend bool operator==(const SpeseEsenti&, const SpeseEsenti&) = default;
};

// What the invoice window holds for the registration besides the document.
struct DatiRegistrazione {
    std::optional<qint32> progrIVA;      // none: the next of the sales register (kept on a change)
    // progrIVA is the program's proposal, not typed: found taken inside the unit it gives the unit
    // up (RegistrazioneScritta::ProgressivoOccupato) instead of refusing.
    bool ProgressivoProposto = false;
    qint16 NRegistroIVA = 1;
    qint16 ComunicazioneIVA = 1;
    std::optional<QString> Descrizione;  // of the journal article; none: the template's
    modDocumenti::ScrittureAggiuntive azioni;   // further writes after the document (links of billed documents)
    // What the invoice window edited: when set, its VAT rows, due dates, journal rows and
    // payment articles are written as they are instead of being proposed from the document.
    std::optional<Registrazione> Parti;
    QString UltimaModifica;              // a change: the registration's stamp as read; empty: as stored now
    qint32 ScadenzaDaRidurre = -1;       // a new credit note: the earlier due date it reduces
    Importo Riduzione;                   // by this amount, in the firm's currency
    // How the summary handed over with the document took the bank charges (the document's own
    // exemption): the VAT rows take them as RigheIVA says, and the document is stored with it.
    SpeseEsenti SpeseBancaEsenti;
};

// The date of a stored document's registration; none for a new one or one not registered.
QDate DataRegistrazioneDocumento(db::Connessione& c, const modDocumenti::Documento& doc);

// The currency of a document's registration, its VAT rows and journal: that of the accounting
// year holding the date its registration is stored with (modConti::MonetaRegistrazione),
// whichever year is selected; the selected year's for a document not yet registered. Every
// function below that takes `anno` takes this.
::Moneta MonetaRegistrazioneDocumento(Contesto& ctx, const modDocumenti::Documento& doc);

// The VAT rows of a document's summary in the accounting year's currency `anno`, each with the
// deductible percentage of its code. `speseBancaEsenti` is the document's own exemption, as its
// summary was computed: exempt bank charges (document currency) go as taxable amount onto the
// last row of its exempt code, or a new row of it; without a code the notice is added to
// `avvisi`. Every function below takes the same exemption with the same summary.
QList<RigaIVA> RigheIVA(Contesto& ctx, ::Moneta anno, const RiepilogoIVA& riepilogo, ::Moneta monetaDocumento, const Importo& speseBanca,
                        const SpeseEsenti& speseBancaEsenti, QStringList* avvisi = nullptr);
QString TestoCodiceSpeseEsentiMancante();

// A document's figures as every posting of it reads them in another currency: the VAT rows of
// its summary converted into `moneta` line by line (each taxable amount and each VAT once, to
// the cent or the lira), summed. The exempt bank charges count as RigheIVA puts them. The VAT
// table is not read: the non-deductible VAT is not among these totals.
modRigheIVA::TotaliIVA TotaliConvertiti(Contesto& ctx, const RiepilogoIVA& riepilogo, ::Moneta monetaDocumento,
                                        const Importo& speseBanca, const SpeseEsenti& speseBancaEsenti, ::Moneta moneta);

// The taxable and VAT totals of a registration in the firm's currency, the figures of its
// header and the base of its due dates: the sums of its VAT rows when its year (`anno`) keeps
// the firm's currency, else the summary's lines converted once into the firm's (TotaliConvertiti).
modRigheIVA::TotaliIVA TotaliRegistrazione(Contesto& ctx, ::Moneta anno, const QList<RigaIVA>& righeIVA, const RiepilogoIVA& riepilogo,
                                           ::Moneta monetaDocumento, const Importo& speseBanca, const SpeseEsenti& speseBancaEsenti);

// The due dates of `base` (document currency): one per instalment of the payment terms, or
// without terms one undated due date for the whole base in the firm's currency, linked after
// the `attuali` ones.
QList<Scadenza> Scadenze(db::Connessione& c, const Importo& base, std::optional<qint32> idCondPag, const QDate& data,
                         ::Moneta monetaDocumento, ::Moneta monetaDitta, const QList<Scadenza>& attuali);

// An invoice's own figures in its currency, as its window shows them, its form prints them and
// every posting of it reads them: the net goods of `voci` (its rows, or its printable lines)
// after the header discount, the charges (stored in the firm's currency `monetaFirma`)
// converted once, and the VAT summary of the rows, the discount and the charges. The header's
// goods amount is never read: the batch invoicing stores the taxable total there.
struct FigureFattura {
    Importo NettoMerce, SpeseTrasporto, SpeseBanca, SpeseBolli;
    RiepilogoIVA Riepilogo;
    Importo IVA() const;
    // The taxable total, the one sum of its parts: net goods, bank, transport and stamp duty
    // (rows without a VAT code are in the net goods).
    Importo Imponibile() const;
    // The document's total: the taxable total and the VAT.
    Importo Totale() const;
};
FigureFattura Figure(const modDocumenti::Documento& doc, const VociDocumento& voci, ::Moneta monetaFirma,
                     const SpeseEsenti& speseBancaEsenti, const modImportiRiga::AliquoteIVA& aliquote);

// A document's own exemption of its bank charges: its flag and code once computed. A document
// stored before they were kept with it takes the reading whose VAT rows are exactly its
// registration's (not exempt, exempt without a code, exempt on a code its registration holds or
// on the firm's code; each compared in lire and in euro); where several are, the option and code
// of the day when they are one of them, else the first of that order; when none is, and for a
// new document, the option and the firm's code of the day (SpeseEsentiDelGiorno). Every
// computation of a document's figures (window, forms, letterhead, posting, the euro conversion)
// takes this one, and the next save keeps it with the document.
// `registrazione`: the document's registration when the caller has it at hand (found otherwise).
SpeseEsenti SpeseBancaEsentiDocumento(Contesto& ctx, const modDocumenti::Documento& doc,
                                      std::optional<qint32> registrazione = std::nullopt);
// "Spese banca esenti IVA" and the firm's exempt code (CodIVASpBancEsenti) as they are now: what a
// new document is computed with.
SpeseEsenti SpeseEsentiDelGiorno(Contesto& ctx);

// The registration of a stored invoice (its number and IdDocumento as written): the template of
// the firm's invoice or credit-note model, the VAT rows of the summary in its year's currency
// (MonetaRegistrazioneDocumento) (exempt bank charges on their own code when `dati` say the summary left them out), the due dates of
// the payment terms (one undated due date without terms) for the document total less the
// withholding when it applies, and the journal article built from the template; the document's
// figures are its rows' and charges' (Figure). Reads only.
RegistrazioneIVA RegistrazioneFattura(Contesto& ctx, const modDocumenti::Documento& doc, const RiepilogoIVA& riepilogo,
                                      const DatiRegistrazione& dati);

// The journal rows of the template for the invoice's totals, in its year's currency `anno`:
// the party's own account on the first income-statement row, the non-deductible VAT moved onto
// the taxable row when there is one taxable and one VAT row, and the bank and transport charges
// on their accounts when the firm has them, on the taxable row's side. A lire year fills both the
// lire and the euro columns from the amount in its own currency; a euro year only the euro ones.
struct TotaliArticolo {
    ::Moneta Moneta = ::Moneta::Euro;  // of the amounts below (the document's)
    Importo Imponibile;
    Importo IVA;
    Importo IVAIndetraibile;
    Importo SpeseBanca;
    Importo SpeseTrasporto;
};
QList<RigaGiornale> RigheArticolo(Contesto& ctx, ::Moneta anno, const QList<RigaModello>& modello, const QString& contoCliente,
                                  const TotaliArticolo& totali, const QString& contoSpeseBanca, const QString& contoSpeseTrasporto);
// What a document holds outside its VAT rows, in its own currency: stamp duty, rows without a
// VAT code (and exempt bank charges when the firm has no code for them): its taxable total
// (FigureFattura::Imponibile) less the taxable amounts of the VAT rows its summary gives
// (RigheIVA).
Importo FuoriRigheIVA(Contesto& ctx, const FigureFattura& figure, ::Moneta monetaDocumento, const SpeseEsenti& speseBancaEsenti);

// A document's taxable total and VAT in `moneta`: its summary's lines converted one by one
// (TotaliConvertiti) and what it holds outside them (`fuoriRigheIVA`, document currency)
// converted once. In the document's own currency, its own figures.
modRigheIVA::TotaliIVA TotaliDocumento(Contesto& ctx, const RiepilogoIVA& riepilogo, ::Moneta monetaDocumento,
                                       const Importo& speseBanca, const SpeseEsenti& speseBancaEsenti, const Importo& fuoriRigheIVA,
                                       ::Moneta moneta);

// The base of an invoice's due dates in the firm's currency: the registration's total
// (TotaliRegistrazione), plus what the document holds outside its VAT rows and less the
// withholding, each of these converted once. `speseBanca`, `fuoriRigheIVA` and `ritenuta` are in
// the document's currency.
Importo BaseScadenze(Contesto& ctx, ::Moneta anno, const QList<RigaIVA>& righeIVA, const RiepilogoIVA& riepilogo, ::Moneta monetaDocumento,
                     const Importo& speseBanca, const SpeseEsenti& speseBancaEsenti, const Importo& fuoriRigheIVA, const Importo& ritenuta);

// The journal's totals from the registration's VAT rows (the year's currency), what the document
// holds outside them and the charges (the document's currency, each converted once): the taxable
// total is the rows' taxable plus what lies outside them, the party's total that plus the rows'
// VAT, so that the article balances and the party owes what the due dates add up to.
TotaliArticolo TotaliDaRigheIVA(Contesto& ctx, ::Moneta anno, const QList<RigaIVA>& righeIVA, ::Moneta monetaDocumento, const Importo& speseBanca,
                                const Importo& speseTrasporto, const Importo& fuoriRigheIVA);

// The transport account a kind's journal books its transport charges on: an accompanying
// invoice keeps them in the taxable row (no account), an invoice uses the firm's.
QString ContoSpeseTrasporto(TipoDocumento tipo, const QString& contoDitta);

// The notice when none, or more than one, of the accounts is a client account: "Nessuno dei
// conti specificati<dove> ..." or "Più di uno dei conti specificati<dove> ..."; nothing when
// exactly one is.
std::optional<QString> AvvisoContiClienti(db::Connessione& c, const QStringList& conti, const QString& dove = QString());

// The values an invoice is never posted with, whoever hands them over: the party missing or
// not stored, amounts beyond the money range, a header text longer than its column, a row whose VAT code is not stored or a
// priced row without one, and the registration's own values (RegistrazioneIVA::ControllaValori)
// with its register within the firm's registers (1 when it keeps one). Stops at the first
// refusal, named by the invoice window's control. Reads only.
Esiti Controlla(Contesto& ctx, const modDocumenti::Documento& doc, const RegistrazioneIVA& registrazione);

struct FatturaScritta {
    modDocumenti::ChiaveDocumento chiave;  // the document's
    modDocumenti::DocumentoScritto documento;
    RegistrazioneScritta registrazione;  // a Rifiuto means the unit was given up
};

// Issues a new invoice (document, its counter, registration, VAT counter, VAT rows, due dates,
// journal article) or changes a stored one and posts it again (the registration keeps its
// number, register, template and payments; the due dates are computed again unless one is
// paid), all in the caller's unit. A value Controlla refuses gives the unit up with its
// message and field in the registration's Rifiuto: nothing is written; so does a date no
// recorded accounting year holds (EsercizioFiscale::TestoDataSenzaEsercizio) and the document's own refusal (a
// VAT code changed since its figures were computed). An accompanying invoice's registration is numbered with
// "/A" after the invoice's number and its VAT communication is left as stored. A stored invoice whose registration is gone raises 3167 (a
// row deleted by another user): nothing is written. Neither record is changed: apply once
// committed.
FatturaScritta Registra(modErroriCondivisione::Scrittura& s, Contesto& ctx, const modDocumenti::Documento& doc,
                        const RiepilogoIVA& riepilogo, const DatiRegistrazione& dati);

// Deletes an invoice with its registration whole (VAT rows, due dates, journal article; the
// counter of the registration's own VAT year and register steps back when it held the
// progressive), the further writes (links held by other documents) and the document (its
// counter steps back by one when it held the number), in the caller's unit.
void Elimina(modErroriCondivisione::Scrittura& s, Contesto& ctx, TipoDocumento tipo, qint32 idDocumento,
             const modDocumenti::AltreIstruzioni& altre = {});

}  // namespace Fatturazione
