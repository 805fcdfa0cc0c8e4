/*
 * Builds a delivery note as a set of positioned items and prints it on a pre-printed form or on
 * plain paper with drawn boxes. StampaBollaModulo loads the document, has ComponiBolla turn it
 * into items, page settings and drawing arguments, attaches the page background and sends the
 * result to the printer. ComponiBolla settles prices, layout and columns first, because rows,
 * header and drawing all depend on them. The transport card step comes last and needs a completed
 * print.
 */
#include "documents/StampaBolla.h"

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/Record.h"
#include "documents/RigheModulo.h"
#include "documents/modImportiRiga.h"
#include "documents/modSchedaTrasporto.h"
#include "platform/Stampante.h"

using namespace StampaModuli;
using RigheModulo::Pieno;

namespace StampaBolla {

namespace {

const QString Tipo = QStringLiteral("B_");

// The "B_" row layout: ten columns, the quantity in code letters third.
constexpr RigheModulo::ColonneRiga ColonneBolla = RigheModulo::ColonneDieci;

}  // namespace

// An explicit false on the note wins over an option set to true; the option counts only when the
// optional is empty.
bool StampaPrezzi(const Contesto& ctx, const std::optional<bool>& stampaPrezzi)
{
    return stampaPrezzi.value_or(ctx.Opzioni.Bolle.StampaPrezzi);
}

BollaComposta ComponiBolla(Contesto& ctx, const DatiStampa::DatiStampaDocumento& dati, bool riquadri)
{
    db::Connessione& c = ctx.Db();
    const OpzioniDocumento& o = ctx.Opzioni.Bolle;
    const modDocumenti::Documento& doc = dati.Documento;
    const QString moneta = Codici::Codice(doc.Moneta);
    // Shortening belongs to plain paper, so a pre-printed form gets 0 whatever the option says.
    // The same value goes to the layout, the composition and the drawing, which have to agree on
    // heights.
    const int accorciare = riquadri ? o.AccorciareStampa : 0;

    const bool prezzi = StampaPrezzi(ctx, doc.Bolla.StampaPrezzi);
    const Tracciato t = LeggiTracciato(c, Tipo, riquadri, accorciare);
    // With prices on plain paper the drawn form has the invoice's columns.
    const bool righeFattura = prezzi && riquadri;
    // Must be chosen by the same flag as the layout rows read for `col` below: nine columns go
    // with the "F_" rows, ten with the "B_" rows. Page and header positions still come from `t`,
    // the "B_" layout, in both cases.
    const RigheModulo::ColonneRiga& cr = righeFattura ? RigheModulo::ColonneNove : ColonneBolla;
    // Stays false on a pre-printed form or without prices, even if a row holds a compound
    // discount.
    const bool scontoComposto = riquadri && prezzi && RigheModulo::ScontoComposto(dati.Voci);
    const QList<ColonnaModulo> col = RigheModulo::ColonneDocumento(
        righeFattura ? LeggiTracciato(c, QStringLiteral("F_"), riquadri, accorciare).Colonne : t.Colonne, cr, scontoComposto,
        riquadri && doc.DescrizioneEstesa, righeFattura);
    BollaComposta r{ComposizioneModulo(t, o.MargineSinistro, o.MargineSuperiore, accorciare), {}, {}};
    // A reference into the returned value, so every item added through `m` ends up in `r.Dati`.
    ComposizioneModulo& m = r.Dati;
    // Read once here and shared by all the rows of the loop.
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c);
    for (const RigaDocumento& v : dati.Voci)
        if (!DatiStampa::CodiceNonStampabile(ctx, v.Codice))
            m.Righe << RigheModulo::RigaModulo(ctx, m, v, col, cr, moneta, doc.TipoCalcoloImportoRighe, aliquote);

    // The registered office replaces the whole party block; its second address line alone does not.
    const bool sedeLegale = RigheModulo::SedeLegale(dati.Cliente);
    const bool b = riquadri;
    RigheModulo::AggiungiIndirizzo(m, RigheModulo::IndirizzoDi(dati.Cliente, sedeLegale), {100, 200, 300, 350, 400}, false, -2, 2);
    m.AggiungiDatoTesto(dati.Cliente.Tipo, 450, b);

    // The destination typed into the note, or the linked one; "IDEM" only for a linked
    // destination that is the client itself.
    const bool digitata = doc.Bolla.DestinazioneInBolla;
    // The two fallbacks differ on purpose of the comparison: with both ids missing it reads 0 ==
    // -1, which is false, so a note without destination and client does not print "IDEM".
    const bool idem = !digitata && ctx.Impostazioni.StampaIdemInDdt && doc.Trasporto.idDestinazione.value_or(0) == doc.IdClifor.value_or(-1);
    RigheModulo::Indirizzo destinazione;
    if (idem)
        destinazione.RagioneSociale1 = QStringLiteral("IDEM");
    else if (digitata)
        destinazione = {doc.Bolla.Indirizzo.RagioneSociale1, doc.Bolla.Indirizzo.RagioneSociale2, doc.Bolla.Indirizzo.Indirizzo,
                        doc.Bolla.Indirizzo.Indirizzo2,
                        RigheModulo::CapCitta(doc.Bolla.Indirizzo.Cap, doc.Bolla.Indirizzo.Citta, doc.Bolla.Indirizzo.Provincia)};
    else
        destinazione = RigheModulo::IndirizzoDi(dati.Destinazione);
    RigheModulo::AggiungiIndirizzo(m, destinazione, {500, 600, 700, 750, 800}, false, -2, 2);
    const QString partitaIva = dati.Cliente.PartitaIVA;
    // One item serves both codes: the fiscal code takes the place of a blank VAT number.
    m.AggiungiDatoTesto(Pieno(partitaIva) ? partitaIva : dati.Cliente.CodiceFiscale, 900, false);
    m.AggiungiDatoTesto(modDate::DataInTesto(doc.Data), 1000, b);
    m.AggiungiDatoNumero(QString::number(doc.Numero), 1100, b, doc.LetteraDopoNumero);
    m.AggiungiNumeroPagina(1200);
    RigheModulo::AggiungiTrasporto(m, doc, {1300, 1400, 1500, 1600, 1700, 1750, 1800, 1900, 2000, 2100, 2200, 2300, 2400},
                                      doc.Bolla.UMPeso + u' ');
    m.AggiungiDatoTesto(doc.Note.Note1, 2430, false);
    m.AggiungiDatoTesto(doc.Note.Note2, 2460, false);
    m.AggiungiDatoTesto(QStringLiteral("DOC. TRASPORTO"), 2500, false);

    RigheModulo::Grassetto(ctx, m, riquadri);

    r.Pagine = RigheModulo::Pagine(t, o, Tipo, riquadri, &ctx.Opzioni.NoteFinaliBolle);
    r.Disegno = RigheModulo::Disegno(ctx, o, accorciare, moneta, doc.DescrizioneEstesa);
    DisegnoModuli::ArgomentiDisegno& a = r.Disegno;
    // Tells the drawing which code was placed above: true for the VAT number, false when the
    // fiscal code stands in for it.
    a.PartitaIva = Pieno(partitaIva);
    a.ScontoComposto = scontoComposto;
    a.PrezziDdt = prezzi;
    return r;
}

// Both refusals before printing, missing party data and a layout error, leave through
// RigheModulo::Abbandona, so no page has been started by then.
EsitoStampa StampaBollaModulo(Contesto& ctx, Stampante& s, Domande&, Esiti& avvisi, qint32 idDocumento, bool riquadri)
{
    const auto dati = DatiStampa::ParteInizialeStampa(ctx, TipoDocumento::Ddt, idDocumento);
    if (!dati)
        return RigheModulo::Abbandona(s, avvisi, DatiStampa::TestoAnagraficaMancante);
    // An optional lets the composed note be built inside the try block and still be used after it.
    std::optional<BollaComposta> b;
    try {
        b.emplace(ComponiBolla(ctx, *dati, riquadri));
    } catch (const DatoModuloErrato& e) {
        return RigheModulo::Abbandona(s, avvisi, e.Testo);
    }
    // Set after composition because it needs the finished drawing arguments and `avvisi`, and
    // before printing because the page loop takes it from `Pagine`. `b` lives until the print has
    // returned.
    b->Pagine.DisegnaPagina = RigheModulo::SfondoPagina(ctx, avvisi, ctx.Opzioni.Bolle, Tipo, b->Disegno, riquadri);
    const EsitoStampa esito = StampaDocumentoModulo(ctx, s, avvisi, b->Dati, b->Pagine);
    const modDocumenti::Documento& doc = dati->Documento;
    const std::optional<qint32> vettore = doc.Trasporto.idVettore1;
    // The first carrier's id alone decides; an abandoned print skips the card. A missing client is
    // passed as 0, and the value returned stays that of the print.
    if (esito == EsitoStampa::Stampato && vettore)
        modSchedaTrasporto::ChiamaSchedaTrasporto(ctx, avvisi, *vettore, Tipo, doc.Numero, doc.Data, doc.IdClifor.value_or(0));
    return esito;
}

}  // namespace StampaBolla
