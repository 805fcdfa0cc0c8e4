/*
 * Builds one copy of the accompanying invoice and prints it. StampaFatturaModulo loads the
 * document's data, has ComponiFatturaAcc turn them into positioned items, page settings and
 * drawing arguments, asks about a long VAT summary, attaches the page background and starts the
 * print; a finished print can then lead to the transport card. The composition consumes the layout
 * rows in sequence, so its calls must stay in ascending ordinal order: a mismatch throws
 * DatoModuloErrato, and the copy is given up before its first page.
 */
#include "documents/StampaFatturaAcc.h"

#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/Record.h"
#include "core/modNumeriDocumento.h"
#include "documents/RigheModulo.h"
#include "documents/StampaFattura.h"
#include "documents/modFatture.h"
#include "documents/modImportiRiga.h"
#include "documents/modSchedaTrasporto.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

using namespace StampaModuli;
using RigheModulo::Pieno;

namespace StampaFatturaAcc {

namespace {

// One key for the layout rows, the lookup of the ledger registration, the page settings, the
// background and the transport card, so all of them refer to the same document type.
const QString Tipo = QStringLiteral("FA");

}  // namespace

FatturaAccComposta ComponiFatturaAcc(Contesto& ctx, const DatiStampa::DatiStampaDocumento& dati, bool riquadri)
{
    db::Connessione& c = ctx.Db();
    const OpzioniDocumento& o = ctx.Opzioni.FattureAccompagnatorie;
    const modDocumenti::Documento& doc = dati.Documento;
    const modDocumenti::DatiFattura& f = doc.Fattura;
    const QString moneta = Codici::Codice(doc.Moneta);
    const QString ditta = ctx.Opzioni.MonetaDefault;
    // The shortening applies to the boxed form alone; a pre-printed sheet has fixed positions, so
    // there it is 0.
    const int accorciare = riquadri ? o.AccorciareStampa : 0;

    Tracciato t = LeggiTracciato(c, Tipo, riquadri, accorciare);
    // `m` below refers to the member inside `r`, so everything added through it is already part of
    // the returned value.
    FatturaAccComposta r{ComposizioneModulo(t, o.MargineSinistro, o.MargineSuperiore, accorciare), {}, {}, 0};
    ComposizioneModulo& m = r.Dati;

    const RigheModulo::ColonneRiga& cr = RigheModulo::ColonneDieci;
    const bool scontoComposto = RigheModulo::ScontoComposto(dati.Voci);
    QList<ColonnaModulo> col =
        RigheModulo::ColonneDocumento(t.Colonne, cr, riquadri && scontoComposto, riquadri && doc.DescrizioneEstesa, true);
    // Switching the two columns off keeps their places in the list, so the indexes in `cr` stay
    // valid; the column functions then skip them.
    if (!o.StampaPrezziPerCiascunaRiga)
        col[cr.prezzo].InUso = col[cr.importo].InUso = false;
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c);
    RigheModulo::TotaliMerce merce = RigheModulo::RigheFattura(ctx, m, doc, dati.Voci, col, cr, aliquote);

    // Totals: the invoice's own, as its window computes them, whatever the stored registration says.
    const Fatturazione::SpeseEsenti esenti = Fatturazione::SpeseBancaEsentiDocumento(ctx, doc);
    const modFatture::FigureFattura figure =
        modFatture::Figure(doc, dati.Voci, Codici::MonetaInUso(ctx.Opzioni.MonetaDefault), esenti, aliquote);
    // These amounts and the VAT below replace what the rows gave, so the goods block agrees with
    // the total, which comes from the same `figure`. The other fields of `merce` stay as
    // RigheFattura returned them.
    merce.netto = figure.NettoMerce;
    merce.trasporto = figure.SpeseTrasporto;
    merce.banca = figure.SpeseBanca;
    const RiepilogoIVA& riepilogo = figure.Riepilogo;
    const Importo iva = figure.IVA();
    merce.iva = iva;
    // Stamp duty as the invoice form has it: the total is what is booked and falls due.
    const Importo bolli = figure.SpeseBolli;
    const Importo totale = figure.Totale();
    r.Aliquote = int(riepilogo.size());
    const qint32 idPrimanota = modRigheDocumento::IdPrimanotaDocumento(c, doc.IdDocumento, Tipo);
    // A negative id means the invoice has no registration, and the due dates are then an empty
    // list rather than a query on an invalid key.
    const QList<Scadenza> scadenze = idPrimanota >= 0 ? modScadenze::CaricaScadenze(c, idPrimanota) : QList<Scadenza>{};

    const bool conAnno = modNumeriDocumento::NumeroConAnno(ctx, doc.Numero, QString(), doc.Anno());
    const bool sedeLegale = RigheModulo::SedeLegale(dati.Cliente);
    RigheModulo::AggiungiIndirizzo(m, RigheModulo::IndirizzoDi(dati.Cliente, sedeLegale), {0, 100, 200, 250, 300}, false, -1.5, 2.5);
    // The two defaults differ on purpose of the comparison: with both ids absent it is 0 against
    // -1, so a document without either does not print IDEM.
    const bool idem = ctx.Impostazioni.StampaIdemInDdt && doc.Trasporto.idDestinazione.value_or(0) == doc.IdClifor.value_or(-1);
    RigheModulo::Indirizzo destinazione = RigheModulo::IndirizzoDi(dati.Destinazione);
    if (idem)
        destinazione = {QStringLiteral("IDEM"), {}, {}, {}, {}};
    RigheModulo::AggiungiIndirizzo(m, destinazione, {400, 450, 500, 525, 550}, false, -1.5, 2.5);
    m.AggiungiDatoTesto(dati.Cliente.PartitaIVA, 680, false);
    m.AggiungiDatoTesto(dati.Cliente.CodiceFiscale, 690, false);

    const bool b = riquadri;  // bold "with boxes"
    // With the year in the number, date and number both move 6 mm left to give the longer number
    // room; otherwise the date keeps its layout position.
    m.AggiungiDatoTesto(modDate::DataInTesto(doc.Data), 700, b, false, false, 0, conAnno ? -6 : 0);
    if (conAnno) {
        // Corrente looks at row 800 without consuming it, so its width can shape the number before
        // AggiungiDatoTesto takes the row. The text is then added with `senzaTaglio`, so that
        // width no longer cuts it. At the end of the layout the pointer is null and the width
        // passed is 0.
        const RigaTracciato* riga = m.Corrente();
        m.AggiungiDatoTesto(modNumeriDocumento::FormattaNumeroDocumento(ctx, doc.Numero, QString(), doc.Anno(), riga ? riga->Lung : 0), 800,
                            b, true, false, 0, -6);
    } else {
        m.AggiungiDatoNumero(QString::number(doc.Numero), 800, b);
    }
    m.AggiungiNumeroPagina(900);
    m.AggiungiDatoTesto(dati.DesPag, 1000, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio, 1100, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio2, 1150, false);
    const bool sconto = f.ScontoAbituale != 0;
    RigheModulo::AggiungiTotaliMerce(m, merce, moneta);
    m.AggiungiDatoImporto(iva, 1700, false, moneta, false, true);
    // The form has no row of its own for it: under the bank charges, on the VAT's line, where
    // the invoice form prints it.
    if (!bolli.Zero())
        m.AggiungiImportoTra(bolli, 1400, 1600, false, moneta, true);
    // Row 2000 is the next one in sequence although an amount may just have been added from rows
    // 1400 and 1600: AggiungiImportoTra searches the layout and does not advance it.
    m.AggiungiDatoImporto(totale, 2000, b, moneta, false, true);
    // A zero rate always shows its code's description.
    QList<RigheModulo::LineaIva> linee;
    // The description is queried for zero-rated lines alone; a line at 22, for example, carries an
    // empty description and a false flag.
    for (const RigaRiepilogoIVA& l : riepilogo)
        linee << RigheModulo::LineaIva{
            l.IdTabIVA, l.Aliquota, l.Imponibile, l.Imposta,
            l.Aliquota == 0 ? c.Valore(QStringLiteral("SELECT Descrizione FROM TabellaIVA WHERE idTabIVA = ?"), {l.IdTabIVA}).toString() : QString(),
            l.Aliquota == 0};
    RigheModulo::AggiungiRiepilogoIva(m, linee, moneta, true);
    RigheModulo::AggiungiScadenze(m, scadenze, ditta, moneta, totale, RigheModulo::BaseScadenze(ctx, doc, figure, esenti, idPrimanota, Importo()),
                                  false);
    RigheModulo::AggiungiTrasporto(m, doc, {4500, 4600, 4700, 4800, 4900, 5000, 5100, 5200, 5300, 5400, 5500, 5600, 5700});
    m.AggiungiDatoTesto(QStringLiteral("FATT. ACC."), 5800, false);
    m.AggiungiDatoTesto(moneta == u"L" ? QStringLiteral("LIRE") : QStringLiteral("EURO"), 5900, false);
    if (!riquadri)
        RigheModulo::AggiungiAltraMoneta(m, totale, moneta, 6000);

    // Comes after the last item, because the bold setters of ComposizioneModulo reach only items
    // already added.
    RigheModulo::Grassetto(ctx, m, riquadri);

    r.Pagine = RigheModulo::Pagine(t, o, Tipo, riquadri, &ctx.Opzioni.NoteFinaliFattureAccompagnatorie);
    r.Disegno = RigheModulo::Disegno(ctx, o, accorciare, moneta, doc.DescrizioneEstesa);
    DisegnoModuli::ArgomentiDisegno& a = r.Disegno;
    // From here on the flags tell the drawing code which optional parts this copy has; they come
    // from the same values as the printed items, so boxes and contents match.
    a.PartitaIva = Pieno(dati.Cliente.PartitaIVA);
    a.CodiceFiscale = Pieno(dati.Cliente.CodiceFiscale);
    a.ScontoAbituale = sconto;
    a.ScontoComposto = scontoComposto;
    a.NumeroConAnno = conAnno;
    a.Bolli = !bolli.Zero();
    a.Titolo = o.PersonalizzaScritta ? o.TestoPersonalizzatoScritta : QStringLiteral("FATTURA ACCOMPAGNATORIA");
    return r;
}

EsitoStampa StampaFatturaModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento, bool riquadri)
{
    const auto dati = DatiStampa::ParteInizialeStampa(ctx, TipoDocumento::FatturaAcc, idDocumento);
    if (!dati)
        return RigheModulo::Abbandona(s, avvisi, DatiStampa::TestoAnagraficaMancante);
    // The optional lets the composition outlive the try block, which covers the layout errors
    // alone.
    std::optional<FatturaAccComposta> f;
    try {
        f.emplace(ComponiFatturaAcc(ctx, *dati, riquadri));
    } catch (const DatoModuloErrato& e) {
        return RigheModulo::Abbandona(s, avvisi, e.Testo);
    }
    const modDocumenti::Documento& doc = dati->Documento;
    // Four summary lines pass without a question, five ask it. It comes before the print starts,
    // so a No costs no paper.
    if (f->Aliquote > 4 && !domande.Chiedi(StampaFattura::DomandaAliquote(doc.Numero, f->Aliquote)))
        return RigheModulo::Abbandona(s, avvisi, QString());
    // The background is attached here and not during composition because it needs `avvisi`;
    // StampaDocumentoModulo calls it at the start of every page.
    f->Pagine.DisegnaPagina = RigheModulo::SfondoPagina(ctx, avvisi, ctx.Opzioni.FattureAccompagnatorie, Tipo, f->Disegno, riquadri);
    const EsitoStampa esito = StampaDocumentoModulo(ctx, s, avvisi, f->Dati, f->Pagine);
    // The carrier matters only after a complete print: an abandoned copy returns its outcome
    // without touching the transport card.
    const std::optional<qint32> vettore = doc.Trasporto.idVettore1;
    if (esito == EsitoStampa::Stampato && vettore)
        modSchedaTrasporto::ChiamaSchedaTrasporto(ctx, avvisi, *vettore, Tipo, doc.Numero, doc.Data, doc.IdClifor.value_or(0));
    return esito;
}

}  // namespace StampaFatturaAcc
