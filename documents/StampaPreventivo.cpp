/*
 * Four kinds of document share one renderer, and the public entry points differ only in the kind
 * they pass to StampaModulo. StampaModulo loads the data, lets ComponiDocumento turn it into
 * items, page settings and outline arguments, adds the page background and hands the result to the
 * page engine. The calls that add data in ComponiDocumento follow the layout's ordinals: each
 * takes the next layout row, so adding, removing or moving a call shifts what all the later ones
 * find. A kind that lacks a datum must therefore also lack its row in the layout.
 */
#include "documents/StampaPreventivo.h"

#include "core/Contesto.h"
#include "core/DatiUtente.h"
#include "core/TipiDocumento.h"
#include "core/modDate.h"
#include "documents/RigheModulo.h"
#include "documents/modImportiRiga.h"
#include "platform/Stampante.h"

using namespace StampaModuli;
using RigheModulo::Pieno;

namespace StampaPreventivo {

namespace {

// The final text file of the kind (quotes and supplier orders), printed on every page after the
// outline.
struct TestoFinale {
    QString file;
    double x = 0;
};

// Kinds without a final text get an empty file name, which StampaModulo reads as nothing to print.
TestoFinale TestoFinaleDi(const Contesto& ctx, TipoDocumento tipo)
{
    const ImpostazioniTestoT& i = ctx.Impostazioni;
    if (tipo == TipoDocumento::Preventivo)
        return {i.TestoFinaleStampaPreventivi, i.MargineSinistroTestoFinaleStampaPreventivi};
    if (tipo == TipoDocumento::OrdineFornitore)
        return {i.TestoFinaleStampaOrdiniFornitore, i.MargineSinistroTestoFinaleStampaOrdiniFornitore};
    return {};
}

// The pointer leads into the options held by `ctx`, so it must not outlive them. Null stands for a
// kind without final notes.
const NoteFinaliDocumento* NoteFinali(const Contesto& ctx, TipoDocumento tipo)
{
    if (tipo == TipoDocumento::Preventivo)
        return &ctx.Opzioni.NoteFinaliPreventivi;
    if (tipo == TipoDocumento::OrdineFornitore)
        return &ctx.Opzioni.NoteFinaliOrdiniFornitore;
    return nullptr;
}

// A generic document has no built-in title: its custom text is used even when PersonalizzaScritta
// is off, and may be empty. Supplier orders fall in the default case.
QString Titolo(const OpzioniDocumento& o, TipoDocumento tipo)
{
    switch (tipo) {
    case TipoDocumento::Preventivo: return o.PersonalizzaScritta ? o.TestoPersonalizzatoScritta : QStringLiteral("PREVENTIVO");
    case TipoDocumento::DocGenerico: return o.TestoPersonalizzatoScritta;
    case TipoDocumento::OrdineCliente: return o.PersonalizzaScritta ? o.TestoPersonalizzatoScritta : QStringLiteral("ORDINE CLIENTE");
    default: return o.PersonalizzaScritta ? o.TestoPersonalizzatoScritta : QStringLiteral("ORDINE");
    }
}

}  // namespace

// `dati` is not const because the supplier's codes may replace the article codes in its rows. That
// has to happen before the rows loop, which builds the printed rows from the same list.
DocumentoComposto ComponiDocumento(Contesto& ctx, DatiStampa::DatiStampaDocumento& dati)
{
    db::Connessione& c = ctx.Db();
    modDocumenti::Documento& doc = dati.Documento;
    const TipologiaDocumento& k = TipiDocumento::Di(doc.Tipo);
    // `opzioni` is a pointer to member: it selects, inside the shared options, the group that
    // belongs to this kind.
    const OpzioniDocumento& o = ctx.Opzioni.*(k.opzioni);
    const bool fornitore = doc.Tipo == TipoDocumento::OrdineFornitore;
    const QString moneta = Codici::Codice(doc.Moneta);
    const int accorciare = o.AccorciareStampa;

    const Tracciato t = LeggiTracciato(c, k.Codice(), true, accorciare);
    DocumentoComposto r{ComposizioneModulo(t, o.MargineSinistro, o.MargineSuperiore, accorciare), {}, {}};
    ComposizioneModulo& m = r.Dati;

    // The supplier of the order is the order's own party, however the print was started.
    if (fornitore && o.StampaCodicePressoFornitore && doc.IdClifor)
        DatiStampa::SostituisciCodiciFornitore(ctx, dati.Voci, *doc.IdClifor);
    const RigheModulo::ColonneRiga& cr = RigheModulo::ColonneNove;
    const bool scontoComposto = RigheModulo::ScontoComposto(dati.Voci);
    QList<ColonnaModulo> col = RigheModulo::ColonneDocumento(t.Colonne, cr, scontoComposto, doc.DescrizioneEstesa, true);
    // Only the local copy of the columns is changed. The totals are computed from the document
    // rows, so they still print when the price and amount of each row are hidden.
    if (!fornitore && !o.StampaPrezziPerCiascunaRiga)
        col[cr.prezzo].InUso = col[cr.importo].InUso = false;
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c);
    for (const RigaDocumento& v : dati.Voci)
        m.Righe << RigheModulo::RigaModulo(ctx, m, v, col, cr, moneta, doc.TipoCalcoloImportoRighe, aliquote);

    const Importo imponibile =
        modImportiRiga::TotaleImportoRighe(dati.Voci, moneta, doc.PrezziUnitariIVACompresa, doc.TipoCalcoloImportoRighe, aliquote);
    modImportiRiga::ParametriRiepilogo pr;
    pr.moneta = moneta;
    pr.prezziIvati = doc.PrezziUnitariIVACompresa;
    pr.tipoCalcolo = doc.TipoCalcoloImportoRighe;
    // The tax is the sum of the tax on each summary line, not a rate applied to the overall
    // taxable amount.
    Importo iva;
    for (const RigaRiepilogoIVA& l : modImportiRiga::CalcolaRiepilogoIVA(dati.Voci, pr, aliquote)) iva += l.Imposta;

    // "Non stampare numero e totale" passes over the rows of the number and totals unchecked.
    const bool senzaNumeroTotale = !fornitore && o.NonStampareNumeroETotale;
    RigheModulo::AggiungiIndirizzo(m, RigheModulo::IndirizzoDi(dati.Cliente), {0, 100, 200, 250, 300}, true, -2, 2);
    const QString partitaIva = dati.Cliente.PartitaIVA;
    // Supplier orders have no data 400 and 450. If their layout held those rows, datum 700 would
    // meet row 400 and the print would be abandoned.
    if (!fornitore) {
        m.AggiungiDatoTesto(Pieno(partitaIva) ? partitaIva : dati.Cliente.CodiceFiscale, 400, false);
        QStringList recapiti;
        for (const QString& recapito : {dati.Cliente.Telefono1, dati.Cliente.Telefono2, dati.Cliente.EMail})
            if (Pieno(recapito))
                recapiti << recapito;
        // The cut falls on the joined text, so the last contact suffers first: two 12-character
        // phone numbers and two separators take 30 characters, leaving 10 for the e-mail. The
        // layout width may shorten it further.
        m.AggiungiDatoTesto(recapiti.join(QStringLiteral(" - ")).left(40), 450, false);
    }
    m.AggiungiDatoTesto(modDate::DataInTesto(doc.Data), 700, true);
    if (senzaNumeroTotale)
        m.PassaOltre();
    else
        m.AggiungiDatoNumero(QString::number(doc.Numero), 800, true);
    m.AggiungiNumeroPagina(900);
    m.AggiungiDatoTesto(dati.DesPag, 1000, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio, 1100, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio2, 1105, false);
    // Ordinals 1110 and 1120 mean carriers on a supplier order, delivery and validity on the other
    // kinds. Row 1115 belongs to quotes alone.
    if (fornitore) {
        m.AggiungiDatoTesto(doc.Trasporto.Vettore1, 1110, false);
        m.AggiungiDatoTesto(doc.Trasporto.Vettore2, 1120, false);
    } else {
        m.AggiungiDatoTesto(doc.Offerta.ConsegnaPrevista, 1110, false);
        if (doc.Tipo == TipoDocumento::Preventivo)
            m.AggiungiDatoTesto(dati.Cliente.Fax, 1115, false);
        m.AggiungiDatoTesto(doc.Offerta.ValiditaOfferta, 1120, false);
    }
    // With notes switched off the three data are still added, as empty texts, so that their layout
    // rows are used up and the totals find row 1200 next.
    const bool note = doc.Note.StampaNote;
    m.AggiungiDatoTesto(note ? doc.Note.Note1 : QString(), 1130, false);
    m.AggiungiDatoTesto(note ? doc.Note.Note2 : QString(), 1140, false);
    m.AggiungiDatoTesto(note ? doc.Note.Note3 : QString(), 1150, false);
    // Taxable amount, tax and total, in layout order; only the total (2000) is bold. For example
    // 100 and 22 give 122. When the totals are left out, each pass must still step over one row.
    for (const auto& [importo, ordinale] : {std::pair{imponibile, 1200}, {iva, 1600}, {imponibile + iva, 2000}}) {
        if (senzaNumeroTotale)
            m.PassaOltre();
        else
            m.AggiungiDatoImporto(importo, ordinale, ordinale == 2000, moneta, false, true);
    }
    RigheModulo::Grassetto(ctx, m, true);

    r.Pagine = RigheModulo::Pagine(t, o, k.Codice(), true, NoteFinali(ctx, doc.Tipo));
    r.Disegno = RigheModulo::Disegno(ctx, o, accorciare, moneta, doc.DescrizioneEstesa);
    DisegnoModuli::ArgomentiDisegno& a = r.Disegno;
    // This is the same test that chose between VAT number and tax code for datum 400, so the
    // outline arguments agree with the printed item.
    a.PartitaIva = Pieno(partitaIva);
    a.ScontoComposto = scontoComposto;
    a.FirmaAccettazione = doc.Tipo == TipoDocumento::OrdineCliente && o.StampaRiquadroFirmaPerAccettazione;
    a.PreventivoPersonalizzato = doc.Tipo == TipoDocumento::Preventivo && o.PersonalizzaScritta;
    a.Titolo = Titolo(o, doc.Tipo);
    return r;
}

// Missing party data and a misplaced layout row both end in Abbandona with their message, before
// any page is printed. Other exceptions are not caught here and reach the caller.
EsitoStampa StampaModulo(Contesto& ctx, Stampante& s, Esiti& avvisi, TipoDocumento tipo, qint32 idDocumento)
{
    auto dati = DatiStampa::ParteInizialeStampa(ctx, tipo, idDocumento);
    if (!dati)
        return RigheModulo::Abbandona(s, avvisi, DatiStampa::TestoAnagraficaMancante);
    // The optional lets the result be built inside the try block and used after it, since
    // DocumentoComposto has no default constructor.
    std::optional<DocumentoComposto> d;
    try {
        d.emplace(ComponiDocumento(ctx, *dati));
    } catch (const DatoModuloErrato& e) {
        return RigheModulo::Abbandona(s, avvisi, e.Testo);
    }
    const TipologiaDocumento& k = TipiDocumento::Di(tipo);
    const OpzioniDocumento& o = ctx.Opzioni.*(k.opzioni);
    std::function<void(Stampante&)> finale;
    if (const TestoFinale f = TestoFinaleDi(ctx, tipo); !f.file.trimmed().isEmpty()) {
        // The text follows the top margin and moves up with the shortening: margin 10 and
        // shortening 5 give 10 - 5 + 232 = 237.
        const double y = o.MargineSuperiore - o.AccorciareStampa + 232;
        // `f` and `y` are captured by value because the function is called after this block has
        // ended. `avvisi` can be a reference, as the printing finishes before StampaModulo
        // returns.
        finale = [f, y, &avvisi](Stampante& st) { modDatiUtente::StampaFileRTF(st, avvisi, f.file, f.x, y); };
    }
    d->Pagine.DisegnaPagina = RigheModulo::SfondoPagina(ctx, avvisi, o, k.Codice(), d->Disegno, true, std::move(finale));
    return StampaDocumentoModulo(ctx, s, avvisi, d->Dati, d->Pagine);
}

// The unnamed parameters are not used; they give the four entry points one common signature.
EsitoStampa StampaPreventivoModulo(Contesto& ctx, Stampante& s, Domande&, Esiti& avvisi, qint32 idDocumento, bool)
{
    return StampaModulo(ctx, s, avvisi, TipoDocumento::Preventivo, idDocumento);
}

// Generic documents ("D1"): the quotes' renderer on the generic document's layout.
EsitoStampa StampaDocGenericoModulo(Contesto& ctx, Stampante& s, Domande&, Esiti& avvisi, qint32 idDocumento, bool)
{
    return StampaModulo(ctx, s, avvisi, TipoDocumento::DocGenerico, idDocumento);
}

EsitoStampa StampaOrdineClienteModulo(Contesto& ctx, Stampante& s, Domande&, Esiti& avvisi, qint32 idDocumento, bool)
{
    return StampaModulo(ctx, s, avvisi, TipoDocumento::OrdineCliente, idDocumento);
}

EsitoStampa StampaOrdineFornitoreModulo(Contesto& ctx, Stampante& s, Domande&, Esiti& avvisi, qint32 idDocumento, bool)
{
    return StampaModulo(ctx, s, avvisi, TipoDocumento::OrdineFornitore, idDocumento);
}

}  // namespace StampaPreventivo
