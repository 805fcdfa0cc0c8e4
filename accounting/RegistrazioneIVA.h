#pragma once
// A registration with VAT (purchase, sale or takings) as the entry window holds it: the
// PrimanotaDocumenti row, the window state its rules read, and its parts (journal article, due
// dates, VAT rows, payment articles, template). Everything a registration needs between typing
// and the database lives here, so that it can be built, checked and saved with no window:
//
//     RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);        // or *RegistrazioneIVA::Leggi(ctx, id)
//     r.ApplicaModello(ctx, idModello); ... VAT rows ...; r.RigheDaModello(ctx);
//     const Esiti e = r.Valida(ctx, domande);                     // the checks in their fixed order
//     RegistrazioneScritta scritta;
//     if (e.Valido() && EseguiScrittura(ctx.Db(), [&](Scrittura& s) { scritta = r.Scrivi(s, ctx); }))
//         r.Applica(ctx, scritta);                                // only once committed; show *scritta.Avviso if any
//     else if (scritta.ProgressivoOccupato) ... r.RiproponiProgressivo(ctx), then validate and save again ...
//     else if (scritta.Rifiuto) ... show *scritta.Rifiuto (nothing was written) ...
//
// Salva runs that whole round for callers without a window. Batch work validates with
// DomandePolitica and writes inside EseguiSenzaDomande.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "accounting/ContestoContabile.h"
#include "accounting/GiornaleConIVA.h"
#include "accounting/Registrazione.h"
#include "core/CampiRecord.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "platform/Importo.h"

class Contesto;
namespace db { class Connessione; }

// How the entry window was opened (CurAz): by the browse window, or asked by another window.
enum class AzioneRegistrazione { Aggiunta = 1, Modifica = 2, AggiuntaEsterna = 4, ModificaEsterna = 5 };

// What a committed save leaves on the record (RegistrazioneIVA::Applica).
struct RegistrazioneScritta {
    qint32 chiave = 0;  // idPrimanota
    QString UltimaModifica;
    qint32 EsercizioIVA = 0;
    std::optional<qint32> idVenditaReverseCharge;  // the sale saved with a reverse-charge purchase
    // Set when the save gave the unit up (the stored row changed meanwhile, payment articles
    // not matching their due dates, a typed progressive taken): nothing was written; the
    // message to show and the field it is about (a control name, empty for none).
    std::optional<QString> Rifiuto;
    QString CampoRifiuto;
    // The progressive the program proposed was saved by another user meanwhile: nothing was
    // written; RiproponiProgressivo, then validate and save again.
    bool ProgressivoOccupato = false;
    // Once committed: the notice for the user (the registration took another progressive than
    // the one proposed).
    std::optional<QString> Avviso;
};

// The sale a reverse-charge purchase wrote with it: its registration and the three articles
// the purchase's save wrote right after the purchase's own (its payment articles apart): the
// sale's article, its collection and the transfer of the tax onto the supplier.
struct VenditaReverseCharge {
    qint32 idPrimanota = 0;
    qint32 progrIVA = 0;
    qint16 NRegistroIVA = 1;
    qint32 idArticolo = 0;
    qint32 idIncasso = 0;
    qint32 idGiroconto = 0;
    QDate DataRegistrazione;
    QString DescrizioneGiroconto;
};

// What a whole save came to (RegistrazioneIVA::Salva).
struct SalvataggioRegistrazione {
    bool Salvata = false;
    Esiti Controlli;                 // of the last validation
    std::optional<QString> Rifiuto;  // the save's refusal (nothing written)
    QString CampoRifiuto;
    std::optional<QString> Avviso;   // as RegistrazioneScritta::Avviso
    int Riproposte = 0;              // progressives found taken and proposed again
};

struct RegistrazioneIVA {
    using Chiave = qint32;  // idPrimanota
    using Scritto = RegistrazioneScritta;

    AzioneRegistrazione Azione = AzioneRegistrazione::Aggiunta;

    // ---- the PrimanotaDocumenti row ----
    std::optional<qint32> idPrimanota;        // none until the first save
    // Dates as typed: none when the box is empty, an invalid date when its text is not a date.
    std::optional<QDate> DataRegistrazione;
    std::optional<QDate> DataDocumento;
    QString NDocumento;
    qint32 progrIVA = 0;
    qint32 progrIVAProposto = 0;              // the progressive the program proposed; progrIVA differs: typed
    bool ProgressivoRiproposto = false;       // a proposal found taken was replaced by the next free one
    std::optional<qint16> NRegistroIVA = qint16(1);  // none: the box is empty
    qint32 EsercizioIVA = 0;                  // as stored; a save sets it
    qint32 IdCliForDocumento = -1;            // the party; -1 none
    Importo ImportoTotale;
    Importo ImpNonSoggRitenuta;
    qint16 ComunicazioneIVA = 1;              // 1 send, 3 do not send, 5 send as a summary document
    QString NoleggioLeasing;                  // "", "A".."E"
    std::optional<qint32> idModello;
    std::optional<qint32> idCondPag;
    QString CreatoDa;                         // "P_" once added from the entry window
    QString TipoIVA = QStringLiteral("A");    // "A" purchases, "V" sales, "C" takings
    bool Scadenze = false;                    // "Scadenze pag./inc."
    bool NotaAccredito = false;
    bool NotaAccreditoAnniPrecedenti = false;
    std::optional<qint32> IdDocumento;
    QString UltimaModifica;                   // the stamp as stored when read: the reference of the optimistic check
    QString Descrizione;                      // of the journal article

    // ---- the parts: journal rows, due dates, VAT rows and register, payments, template ----
    Registrazione Parti;

    // ---- window state the rules read ----
    bool DatiModificati = true;       // the registration itself changed (not only its payments)
    bool ArticoloModificato = false;  // the journal article must be written again (always when adding)
    QString ContoTotale;              // account of the template's "TOT" row (reverse-charge article)
    std::optional<qint32> idVenditaReverseCharge;  // a stored purchase's reverse-charge sale
    qint32 ScadenzaDaRidurre = -1;    // set by Valida: the due date a credit note reduces
    Importo ScadenzeRidotte;          // what a credit note took off the due dates as stored (modScadenze::Ridotte)

    bool Aggiunta() const { return Azione == AzioneRegistrazione::Aggiunta || Azione == AzioneRegistrazione::AggiuntaEsterna; }

    // An empty registration as the window starts one: registration and document date the
    // proposed date, register 1, the next progressive of purchases, the first VAT communication.
    static RegistrazioneIVA Nuova(Contesto& ctx, AzioneRegistrazione azione = AzioneRegistrazione::Aggiunta);
    // A stored registration with its parts; nothing when the row does not exist. Notices to
    // show (payment articles left out) are added to `avvisi` when given.
    static std::optional<RegistrazioneIVA> Leggi(Contesto& ctx, qint32 idPrimanota, QStringList* avvisi = nullptr,
                                                 AzioneRegistrazione azione = AzioneRegistrazione::Modifica);

    // ---- the window's aids, as rules ----
    // The next progressive of the register (1 when the box is empty) for the selected VAT year
    // and the type; 0 when the numbering is exhausted.
    qint32 ProssimoProgressivo(Contesto& ctx) const;
    // Proposes ProssimoProgressivo: progrIVA and the proposal; returns it.
    qint32 ProponiProgressivo(Contesto& ctx);
    bool ProgressivoDigitato() const { return progrIVA != progrIVAProposto; }
    // The proposed progressive was saved by another user: proposes the first free one of the
    // register from its counter on, and for a sale whose document number was the progressive
    // ("n" or "n/year") the document number with it. False when the numbering is exhausted
    // (nothing changed).
    bool RiproponiProgressivo(Contesto& ctx);
    // The first progressive of a register no registration of the VAT year holds, from its
    // counter on; nothing when the numbering is exhausted.
    static std::optional<qint32> PrimoProgressivoLibero(db::Connessione& c, int annoIVA, const QString& tipoIVA, int registro);
    // A purchase whose VAT rows hold a reverse-charge code, being added or stored with the sale
    // it wrote: its save writes the sale.
    bool ReverseCharge(Contesto& ctx) const;
    // The sale a stored reverse-charge purchase wrote, found from the order its articles were
    // written in; nothing for any other registration.
    static std::optional<VenditaReverseCharge> VenditaDellAcquisto(db::Connessione& c, qint32 idPrimanota);
    // The currency of the VAT rows and journal: the selected year's while being added, else
    // that of the year holding the registration date (modConti::MonetaRegistrazione).
    contabilita::Moneta MonetaAnno(Contesto& ctx) const;
    // Totals of the VAT rows in the accounting year's currency.
    modRigheIVA::TotaliIVA Totali(Contesto& ctx) const;
    // The currency a registration's ImportoTotale is kept in, by who made it: an invoice's
    // posting ("F_", "FA") keeps it in the firm's currency, with its due dates and the
    // invoice's own header; the entry window's in its year's (`anno`), as typed and as its
    // VAT rows and journal. They differ only for a euro firm in a lire year.
    static contabilita::Moneta MonetaDelTotale(Contesto& ctx, const QString& creatoDa, contabilita::Moneta anno);
    contabilita::Moneta MonetaTotale(Contesto& ctx) const;
    // The currency the total read is in: MonetaTotale, but a total that is its VAT rows' own
    // sum in the year's currency is in it (an invoice's written before its firm changed
    // currency, which the conversion to euro leaves as it was).
    contabilita::Moneta MonetaImportoTotale(Contesto& ctx) const;
    // The total in the accounting year's currency, as the window shows and takes it; taken,
    // it is kept in MonetaTotale. A total in the other currency that is the VAT rows converted
    // one by one (an invoice's) shows as the rows' total, and the rows' total typed or summed
    // is kept so; any other figure is converted at once.
    Importo TotaleNellAnno(Contesto& ctx) const;
    void ImpostaTotaleNellAnno(Contesto& ctx, const Importo& totale);
    // The total in the firm's currency, the due dates' own.
    Importo TotaleInMonetaDitta(Contesto& ctx) const;
    // What the due dates add up to, in the firm's currency: the total, less the tax a
    // reverse-charge purchase pays itself, converted once. The save's check and the
    // remainder due date use it.
    Importo ImportoScadenze(Contesto& ctx) const;
    // Template choice: the template in use, its VAT code as the first row when there is none,
    // VAT type, "Scadenze pag./inc.", "Nota accredito" and the description from it. False when
    // the template does not exist ("Modello non trovato"), nothing changed. A stored
    // registration with VAT rows keeps everything.
    bool ApplicaModello(Contesto& ctx, qint32 idModello);
    // Journal rows from the template in use, only when there are none yet: the party's account
    // (supplier account for purchases, client account for sales) replaces the first income-
    // statement row, each row takes its amount by type on its side, the non-deductible tax
    // moves onto the taxable row when there is one "IMP" and one "IVA" row; an invoice's stamp
    // duty (FuoriRigheIVA) goes on the taxable and the party's rows. Sets ContoTotale
    // and ArticoloModificato. Rows unlike the ones last built (or, for a stored registration,
    // the ones its stored figures give) count as edited by hand.
    void RigheDaModello(Contesto& ctx);
    // What the figures as they stand give the journal: the template's rows as RigheDaModello
    // builds them, with the party's and VAT sides they give; without a template, or
    // with one of no rows, the sides the journal must carry (the party's the total, the VAT's
    // the VAT rows' tax).
    giornaleiva::Atteso GiornaleAtteso(Contesto& ctx) const;
    // A journal the user never edited by hand that the template no longer gives for the
    // figures is built again from them (ArticoloModificato); true when it was.
    bool SeguiFigure(Contesto& ctx);
    // Due dates from the payment terms: nothing (false) when the document date is empty, the
    // total 0, no terms chosen, or a stored registration already has due dates.
    bool CalcolaScadenze(Contesto& ctx);
    // Records the payment article of due date `indice` (the work article of the cache): its
    // payment date and amount become the article's. When it pays less than was due, asks
    // TestoScadenzaResto (Yes the default) and on Yes appends an open due date for
    // the rest, same date, new link.
    void PagaScadenza(Contesto& ctx, int indice, const TestataGiornale& testata, const QList<RigaGiornale>& righe,
                      Domande& domande);
    // "S" all due dates paid (or none), "N" some open, "NA" without "Scadenze pag./inc.".
    QString Saldato() const;
    // Journal totals in the accounting year's currency.
    Importo TotaleDare(Contesto& ctx) const;
    Importo TotaleAvere(Contesto& ctx) const;

    // The values no box of the entry window lets through but another caller may hand over, as
    // Valida refuses them: the register (from 1; above the firm's registers when it keeps more
    // than one), the progressive, a party that is not stored, texts longer than their columns.
    // Stops at the first refusal; asks and writes nothing.
    Esiti ControllaValori(Contesto& ctx) const;

    // The checks of the entry window in their fixed order, with their exact messages and the
    // field to focus (the window's control name). Drops trailing empty journal rows and sets
    // ScadenzaDaRidurre; nothing is written. The journal follows the figures saved: one never
    // edited by hand is built again from the template unasked; one edited by hand whose party's
    // or VAT side (the sums over the kind's party and VAT accounts, however split) no longer
    // holds what the template gives asks TestoRicalcolo naming it (Yes the default: rebuilt,
    // each row's cost centre and text kept on the rebuilt row of its account; No: kept as typed,
    // not asked again for these figures and sides, not a refusal). An invoice's registration is
    // rebuilt with its stamp duty.
    // Where no template gives a journal, one whose sides are unlike the figures is refused on
    // grdConti with both figures named. A stored registration is asked or refused only once its
    // figures differ from those it was read with.
    Esiti Valida(Contesto& ctx, Domande& domande);

    // Saves the registration in the caller's unit: its date checked against the recorded
    // accounting years (another user may have deleted or narrowed its year since Valida; a
    // stored registration left on its date is not checked: EsercizioFiscale::TestoDataSenzaEsercizio
    // on txtDataReg), so are its payment articles' dates and competence dates (a payment left
    // on its stored date is not checked: modMovimentiGiornale::DataSenzaEsercizio on
    // grdScadenze), the progressive checked again under the unit's lock (taken by another row: a typed one is refused with its message, a proposed one
    // gives the unit up with ProgressivoOccupato), the VAT register counter (adding), the
    // PrimanotaDocumenti row (a change only while its stamp is still the one read), due dates,
    // VAT rows, journal article (adding or ArticoloModificato), payment articles checked
    // against the due dates, the credit note's reduced due date, and for a reverse-charge
    // purchase its sale with its three articles (a stored one's written again in place, or
    // deleted once the purchase holds no reverse-charge code). On a refusal the unit is given up
    // and the result carries the message. A row deleted meanwhile raises 3167. The record is
    // not changed.
    RegistrazioneScritta Scrivi(modErroriCondivisione::Scrittura& s, Contesto& ctx) const;
    // After the commit: identifier, stamp, VAT year, the proposed date, and for a purchase the
    // context's UltimoDocumentoAcquisto; the registration becomes a stored one.
    void Applica(Contesto& ctx, const RegistrazioneScritta& scritta);

    // The whole save for callers without a window: Valida (questions to `domande`), Scrivi in a
    // unit that `esegui` runs (EseguiScrittura or EseguiSenzaDomande on the caller's
    // connection), Applica once committed. While the proposed progressive turns out taken inside
    // the unit, the next free one is proposed and the registration validated and saved again.
    using EseguiUnita = std::function<bool(const modErroriCondivisione::Operazione&)>;
    SalvataggioRegistrazione Salva(Contesto& ctx, Domande& domande, const EseguiUnita& esegui);

    // Deletes a stored registration in the caller's unit: its due dates, VAT rows, journal and
    // payment articles and the row; the counter of its own VAT year and register steps back
    // when it held the last number (a missing counter row is left alone). A reverse-charge
    // purchase takes its sale and the transfer article with it. A row already gone raises 3167.
    static void Elimina(modErroriCondivisione::Scrittura& s, qint32 idPrimanota);
    // The question before deleting the stored registration of that date and kind
    // (elenchi::DomandaEliminaRegistrazione); for a reverse-charge purchase it names the sale
    // and the transfer article that go with it.
    static QString DomandaElimina(Contesto& ctx, qint32 idPrimanota, const QDate& dataRegistrazione, const QString& tipoIVA);

    // The columns of the registration's row: read whole; a save leaves some as stored.
    static const campi::Tabella<RegistrazioneIVA>& Campi();

    // Messages the window shows itself.
    static QString TestoScadenzaResto();
    static QString TestoModelloNonTrovato();
    // The journal edited by hand no longer holds the figures: the question naming the side and
    // both amounts (giornaleiva::Seguito::Discorde).
    static QString TestoRicalcolo(const QString& lato);
    static QString TestoProgressivoRegistrato();
    static QString TestoProgressivoRiproposto(qint32 progressivo);

private:
    // The template's journal rows for the figures as they stand (a row of an unknown type raises
    // RifiutoOperazione).
    QList<RigaGiornale> RigheDelModello(Contesto& ctx, QList<RigaModello> modello) const;
    // The stamp duty of the invoice behind the registration ("F_", "FA"), which its journal
    // carries beside the VAT rows on the taxable and party's rows, in the year's currency; none
    // for any other registration or an invoice not found.
    Importo FuoriRigheIVA(Contesto& ctx) const;
    // The journal set to the template's rows.
    void GiornaleDalModello(const QList<RigaGiornale>& righe);
    // The journal against the figures: the template's rows it was last set to, and what a No kept.
    giornaleiva::Seguito m_giornale;

    // A registration deleted with its parts, the counter stepping back (Elimina without its sale).
    static void EliminaRegistrazione(modErroriCondivisione::Scrittura& s, qint32 idPrimanota);
    // The sale of a reverse-charge purchase and its transfer article deleted.
    static void EliminaVendita(modErroriCondivisione::Scrittura& s, const VenditaReverseCharge& vendita);
    // The sale of a reverse-charge purchase with its due date, VAT row and three articles: new,
    // or written again over the stored one (`memorizzata`, keeping its register, progressive and
    // VAT year); nothing when the sales register's numbering is exhausted (nothing written).
    std::optional<qint32> ScriviReverseCharge(modErroriCondivisione::Scrittura& s, Contesto& ctx, const RegistrazioneScritta& acquisto,
                                              const std::optional<VenditaReverseCharge>& memorizzata = std::nullopt) const;
};

static_assert(RecordTipizzato<RegistrazioneIVA>);
