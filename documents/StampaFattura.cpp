/*
 * Composes an invoice or credit note for the form and prints it as one copy. StampaFatturaModulo
 * loads the document, has ComponiFattura turn it into rows, numbered data, page settings and
 * drawing arguments, and passes these to the shared form printing. The composing step does not
 * touch the print job, so a wrong datum or a refused question ends the copy before anything is
 * drawn. Amounts are worked out in the document's currency, while the due dates come from the
 * registration in the firm's currency.
 */
#include "documents/StampaFattura.h"

#include <cmath>

#include "accounting/modRigheIVA.h"
#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/Record.h"
#include "core/modNumeriDocumento.h"
#include "core/modTesto.h"
#include "documents/RigheModulo.h"
#include "documents/modFatture.h"
#include "documents/modImportiRiga.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

using namespace StampaModuli;

namespace StampaFattura {

namespace {

using RigheModulo::Pieno;
using RigheModulo::TestoAliquota;

}  // namespace

// Asked by StampaFatturaModulo only when the composed summary has more than four lines.
QString DomandaAliquote(qint32 numero, int aliquote)
{
    return QStringLiteral("La fattura n. %1 ha %2 aliquote I.V.A.: il modulo ne stampa solo 4. Stampo ugualmente?")
        .arg(numero)
        .arg(aliquote);
}

// Prepares the whole invoice without printing. A DatoModuloErrato raised on the way is left to the
// caller, which abandons the copy with its text.
FatturaComposta ComponiFattura(Contesto& ctx, const DatiStampa::DatiStampaDocumento& dati, bool riquadri)
{
    db::Connessione& c = ctx.Db();
    const OpzioniDocumento& o = ctx.Opzioni.Fatturazione;
    const modDocumenti::Documento& doc = dati.Documento;
    const modDocumenti::DatiFattura& f = doc.Fattura;
    const QString moneta = Codici::Codice(doc.Moneta);
    const QString ditta = ctx.Opzioni.MonetaDefault;
    // Shortening applies only when the boxes are drawn by the program; a pre-printed form has them
    // in fixed places.
    const int accorciare = riquadri ? o.AccorciareStampa : 0;

    Tracciato t = LeggiTracciato(c, QStringLiteral("F_"), riquadri, accorciare);
    FatturaComposta r{ComposizioneModulo(t, o.MargineSinistro, o.MargineSuperiore, accorciare), {}, {}, 0};
    // Refers to the data inside the result, so each datum added through it below goes straight
    // into what is returned.
    ComposizioneModulo& m = r.Dati;

    // The rows columns, changed for this invoice.
    const RigheModulo::ColonneRiga& cr = RigheModulo::ColonneNove;
    const bool scontoComposto = RigheModulo::ScontoComposto(dati.Voci);
    QList<ColonnaModulo> col =
        RigheModulo::ColonneDocumento(t.Colonne, cr, riquadri && scontoComposto, riquadri && doc.DescrizioneEstesa, true);
    // Columns are only ever switched off here. Without prices per row both price and amount go;
    // with total prices just the unit price goes, and the amount stays if the option left it.
    if (!o.StampaPrezziPerCiascunaRiga)
        col[cr.prezzo].InUso = col[cr.importo].InUso = false;
    if (f.GestirePrezziTotali)
        col[cr.prezzo].InUso = false;

    // The rows and their totals in the document's currency.
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c);
    RigheModulo::TotaliMerce merce = RigheModulo::RigheFattura(ctx, m, doc, dati.Voci, col, cr, aliquote);
    const ::Moneta monetaDitta = Codici::MonetaInUso(ditta);
    const Fatturazione::SpeseEsenti esenti = Fatturazione::SpeseBancaEsentiDocumento(ctx, doc);
    const modFatture::FigureFattura figure = modFatture::Figure(doc, dati.Voci, monetaDitta, esenti, aliquote);
    // These replace the sums gathered from the rows, so that the totals printed agree with the
    // figures used for the VAT and the total.
    merce.netto = figure.NettoMerce;
    merce.trasporto = figure.SpeseTrasporto;
    merce.banca = figure.SpeseBanca;
    const Importo bolli = figure.SpeseBolli;
    // Brought into the document's currency because it is subtracted from the document's total
    // further down.
    const Importo ritenuta = modDocumenti::InMonetaDocumento(f.ImportoRitAcc, doc.Moneta, monetaDitta);

    // The VAT summary is the document's own, as its window shows it. The registration's VAT
    // rows are it while they are kept in the document's currency (a row edited by hand
    // included); rows of another currency are the registration's converted figures, and
    // converting them back would not give the document's: then the invoice's own summary.
    // The due dates are the registration's, kept in the firm's currency.
    const qint32 idPrimanota = modRigheDocumento::IdPrimanotaDocumento(c, doc.IdDocumento, QStringLiteral("F_"));
    const ::Moneta anno = Fatturazione::MonetaRegistrazioneDocumento(ctx, doc);
    QList<RigheModulo::LineaIva> iva;
    // The VAT of the summary printed: the registration's rows, or the document's figures. The
    // total is the document's taxable total (stamp duty included) with that VAT.
    Importo totaleIva = figure.IVA();
    // Adds one line to the summary, taking rate and description from the VAT table. A code not
    // found there gives rate 0 and an empty description. The last value is true only for a rate of
    // 0 with the option on.
    auto linea = [&](int codice, const Importo& imponibile, const Importo& imposta) {
        const QList<QVariantList> voce =
            c.Righe(QStringLiteral("SELECT Aliquota, Descrizione FROM TabellaIVA WHERE idTabIVA = ?"), {codice});
        const double aliquota = voce.isEmpty() ? 0.0 : voce[0][0].toDouble();
        iva << RigheModulo::LineaIva{codice, aliquota, imponibile, imposta, voce.isEmpty() ? QString() : voce[0][1].toString(),
                                     aliquota == 0 && o.StampaDescrIVASeAliquota0};
    };
    if (anno == doc.Moneta) {
        qint16 registro = 0;
        const QList<RigaIVA> righe = idPrimanota >= 0 ? modRigheIVA::CaricaRigheIVA(c, idPrimanota, registro) : QList<RigaIVA>{};
        for (const RigaIVA& ri : righe)
            linea(ri.idTabIVA, ri.Imponibile, ri.ImportoIVA);
        // Taken from the same rows as the lines just added, so that the VAT total matches the
        // summary even after a row was edited by hand.
        totaleIva = modRigheIVA::CalcolaTotaliIVA(righe, doc.Moneta).TotIVA;
    } else {
        for (const RigaRiepilogoIVA& l : figure.Riepilogo)
            linea(l.IdTabIVA, l.Imponibile, l.Imposta);
    }
    // A negative identifier means there is no registration, and then no due dates.
    const QList<Scadenza> scadenze = idPrimanota >= 0 ? modScadenze::CaricaScadenze(c, idPrimanota) : QList<Scadenza>{};
    merce.iva = totaleIva;
    const Importo totale = figure.Imponibile() + totaleIva;
    const bool applicaRitenuta = DatiStampa::ApplicaRitenuta(ctx, dati.UsaRitenutaAcconto);
    // With a taxable total of 1000, VAT of 220 and 200 withheld, the total is 1220 and the amount
    // to pay 1020. If the withholding does not apply, the two are equal.
    const Importo daPagare = applicaRitenuta ? totale - ritenuta : totale;
    // One due date without a valid movement date makes this false; with no due dates it stays
    // true.
    bool pagato = true;
    for (const Scadenza& s : scadenze) pagato = pagato && s.DataMovimento.isValid();
    // The caller compares this count with the four lines the form can hold.
    r.Aliquote = int(iva.size());

    const bool conAnno = modNumeriDocumento::NumeroConAnno(ctx, doc.Numero, doc.LetteraDopoNumero, doc.Anno());
    const bool sedeLegale = RigheModulo::SedeLegale(dati.Cliente);
    const bool b = riquadri;  // bold "with boxes"
    RigheModulo::AggiungiIndirizzo(m, RigheModulo::IndirizzoDi(dati.Cliente, sedeLegale), {0, 100, 200, 250, 300}, b, -2, 2);
    m.AggiungiDatoTesto(dati.Cliente.Tipo, 350, b);
    m.AggiungiDatoTesto(dati.Cliente.PartitaIVA, 400, false);
    m.AggiungiDatoTesto(dati.Cliente.CodiceFiscale, 500, false);
    m.AggiungiDatoTesto(modDate::DataInTesto(doc.Data), 700, b, false, false, 0, conAnno ? -11 : 0);
    if (conAnno) {
        const RigaTracciato* riga = m.Corrente();
        // Leaves room for the letter after the number: a field of 10 with a one-character letter
        // gives 9. The lower limit of 0 covers a missing layout row or a letter longer than the
        // field.
        const int larghezza = std::max(0, (riga ? riga->Lung : 0) - int(doc.LetteraDopoNumero.size()));
        m.AggiungiDatoTesto(modNumeriDocumento::FormattaNumeroDocumento(ctx, doc.Numero, doc.LetteraDopoNumero, doc.Anno(), larghezza),
                            800, b, true, false, 0, -11);
    } else {
        // Without the year the number goes in as a plain figure, with its letter handed over
        // separately.
        m.AggiungiDatoNumero(QString::number(doc.Numero), 800, b, doc.LetteraDopoNumero);
    }
    m.AggiungiNumeroPagina(900);
    m.AggiungiDatoTesto(dati.DesPag, 1000, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio, 1100, false);
    m.AggiungiDatoTesto(doc.Importi.BancaAppoggio2, 1150, false);
    m.AggiungiDatoTesto(f.ABI, 1168, false);
    m.AggiungiDatoTesto(f.CAB, 1185, false);
    const bool sconto = f.ScontoAbituale != 0;
    RigheModulo::AggiungiTotaliMerce(m, merce, moneta);
    m.AggiungiDatoImporto(bolli, 1650, false, moneta, false, true);
    // VAT and stamp duty together: 220 and 2 print as 222. The duty also has its own datum just
    // above.
    m.AggiungiDatoImporto(totaleIva + bolli, 1700, false, moneta, false, true);
    m.AggiungiDatoNumero(modRigheDocumento::TestoNumero(double(float(f.PercRitAcconto))), 1800, false);
    m.AggiungiDatoImporto(ritenuta, 1900, false, moneta, false, true);
    m.AggiungiDatoImporto(daPagare, 2000, b, moneta, false, false);
    m.AggiungiDatoImporto(totale, 2050, b, moneta, false, true);
    RigheModulo::AggiungiRiepilogoIva(m, iva, moneta, false);
    const Importo base = RigheModulo::BaseScadenze(ctx, doc, figure, esenti, idPrimanota, f.UsaRitenutaAcconto ? ritenuta : Importo());
    // Both currencies are passed, because the due dates are kept in the firm's and the invoice
    // prints in its own. The last argument is true only with drawn boxes and the option on.
    RigheModulo::AggiungiScadenze(m, scadenze, ditta, moneta, daPagare, base, riquadri && o.StampaScadenze);
    m.AggiungiDatoTesto(f.NotaAccredito ? QStringLiteral("NOTA DI ACCREDITO") : QStringLiteral("FATTURA"), 4500, false);
    // Code "L" prints as lire and any other code as euro.
    m.AggiungiDatoTesto(moneta == u"L" ? QStringLiteral("LIRE") : QStringLiteral("EURO"), 4600, false);
    // The total in the other currency is added only for the pre-printed form.
    if (!riquadri)
        RigheModulo::AggiungiAltraMoneta(m, totale, moneta, 4700);

    RigheModulo::Grassetto(ctx, m, riquadri);

    r.Pagine = RigheModulo::Pagine(t, o, QStringLiteral("F_"), riquadri, &ctx.Opzioni.NoteFinaliFatture);
    // Must follow the assignment above, which replaces the whole page settings and would wipe it
    // out.
    r.Pagine.Pagato = pagato;
    r.Disegno = RigheModulo::Disegno(ctx, o, accorciare, moneta, doc.DescrizioneEstesa);
    // What follows tells the drawing which optional parts this invoice needs. The tax codes and
    // bank details go in as whether they are filled in, not as their text.
    DisegnoModuli::ArgomentiDisegno& a = r.Disegno;
    a.NotaAccredito = f.NotaAccredito;
    a.PartitaIva = Pieno(dati.Cliente.PartitaIVA);
    a.CodiceFiscale = Pieno(dati.Cliente.CodiceFiscale);
    a.StampaScadenze = o.StampaScadenze;
    a.ScontoAbituale = sconto;
    // A rate of 0 stands for no withholding, also when the document has a percentage that does not
    // apply.
    a.Ritenuta = applicaRitenuta ? f.PercRitAcconto : 0;
    a.CoordinateBancarie = Pieno(f.ABI) || Pieno(f.CAB);
    a.ScontoComposto = scontoComposto;
    a.NumeroConAnno = conAnno;
    a.RitiroMerce = o.StampaRiquadroRitiroMerce;
    return r;
}

StampaModuli::EsitoStampa StampaFatturaModulo(Contesto& ctx, Stampante& s, Domande& domande, Esiti& avvisi, qint32 idDocumento,
                                              bool riquadri)
{
    const auto dati = DatiStampa::ParteInizialeStampa(ctx, TipoDocumento::Fattura, idDocumento);
    // Without its party the document cannot be composed, so the copy ends here with the message.
    if (!dati)
        return RigheModulo::Abbandona(s, avvisi, DatiStampa::TestoAnagraficaMancante);
    // Declared outside the try because the composed invoice is needed until printing ends, while
    // the catch is meant for composing errors alone.
    std::optional<FatturaComposta> f;
    try {
        f.emplace(ComponiFattura(ctx, *dati, riquadri));
    } catch (const DatoModuloErrato& e) {
        return RigheModulo::Abbandona(s, avvisi, e.Testo);
    }
    // The number of VAT lines is known only after composing, so the question comes here, still
    // ahead of any drawing. Four lines pass without asking, five ask. No abandons the copy with an
    // empty message, as the user has just made that choice.
    if (f->Aliquote > 4 && !domande.Chiedi(DomandaAliquote(dati->Documento.Numero, f->Aliquote)))
        return RigheModulo::Abbandona(s, avvisi, QString());
    // Set here and not in ComponiFattura because the background needs the caller's notices, which
    // the composing step does not receive.
    f->Pagine.DisegnaPagina = RigheModulo::SfondoPagina(ctx, avvisi, ctx.Opzioni.Fatturazione, QStringLiteral("F_"), f->Disegno, riquadri);
    return StampaDocumentoModulo(ctx, s, avvisi, f->Dati, f->Pagine);
}

}  // namespace StampaFattura
