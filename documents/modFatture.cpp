/*
 * Creates, opens, recalculates, checks and saves invoices and credit notes together with their VAT
 * registration, due dates and journal article. Nuova or Apri fills a Fattura; Ricalcola then
 * derives the VAT summary, VAT rows, withholding and proposed due dates from the document's rows,
 * and SeguiFigure brings the journal after them. Valida changes the object as well as checking it,
 * so it belongs before Scrivi, which is const; Applica then brings the stored result back into
 * memory. Three currencies meet here: the document's own, the firm's for header amounts and due
 * dates, and the registration year's for VAT rows and journal, so an amount has to be converted
 * before it is compared with one from another group.
 */
#include "documents/modFatture.h"

#include <algorithm>
#include <stdexcept>

#include "accounting/GiornaleConIVA.h"
#include "accounting/SaldiChiusi.h"
#include "accounting/ValoriDb.h"
#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/RifiutoOperazione.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "masterdata/CodiceIva.h"
#include "platform/Database.h"

namespace modFatture {

namespace {

using modErroriCondivisione::Scrittura;

const QString CrLf = QStringLiteral("\r\n");

Moneta MonetaDitta(const Contesto& ctx) { return Codici::MonetaInUso(ctx.Opzioni.MonetaDefault); }
// The one-letter form that TotaleImportoRighe takes for the document's currency; a value other
// than Lire gives "E".
QString CodiceMoneta(Moneta m) { return m == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"); }

// The journal rows' Dare or Avere in the year's currency.
Importo SommaLato(const QList<RigaGiornale>& righe, Moneta anno, bool dare)
{
    Importo t;
    for (const RigaGiornale& r : righe)
        t += dare ? modGiornale::Dare(r, anno) : modGiornale::Avere(r, anno);
    return t;
}

// A VAT row's deductible share as the builder reads it: -1 for a row without a code.
double PercentualeDetraibile(db::Connessione& c, const RigaIVA& r)
{
    // A code of 0 is still looked up; a negative one alone counts as missing, as in the VAT row
    // check of Valida.
    return r.idTabIVA < 0 ? -1 : modRigheIVA::LeggiCodiceIva(c, r.idTabIVA).PercDetr;
}

}  // namespace

Importo RitenutaAcconto(const Importo& nettoMerce, double percentuale, Moneta monetaDocumento)
{
    // The two currencies round differently. In lire a fraction goes up to the next whole lira: 20%
    // of 123456 is 24691.2, which differs from its rounding to 0 decimals, so the result is 24691
    // + 1 = 24692, while 20% of 1000000 is exactly 200000 and stays. In the other currency the
    // result is rounded to two decimals.
    const Importo importo = nettoMerce.Per(percentuale / 100.0);
    if (monetaDocumento == Moneta::Lire)
        return importo.Arrotonda(0) == importo ? importo : Importo::DaUnita(importo.ParteIntera() + 1);
    return importo.Arrotonda(2);
}

QString TestoRegistrazioneMancante()
{
    return QStringLiteral("Impossibile proseguire: manca la registrazione con I.V.A. relativa a questa fattura.") + CrLf + CrLf
           + QStringLiteral("Per risolvere il problema è possibile eliminare questa fattura ed aggiungerla nuovamente, digitando lo "
                            "stesso numero fattura e progressivo I.V.A.");
}

QString TestoRicalcolo()
{
    return QStringLiteral("L'importo totale è cambiato: vuoi ricalcolare le scadenze e la registrazione contabile?");
}

// The caller passes the opening of the sentence, the text that Discorde returned for the side that
// disagrees, and the question is appended to it.
QString TestoRicalcoloGiornale(const QString& lato)
{
    return lato + QStringLiteral(": vuoi ricalcolare le scadenze e la registrazione contabile?");
}

QString TestoImportoCambiato()
{
    return QStringLiteral("L'importo è stato cambiato: vuoi ricalcolare le scadenze e la registrazione contabile?");
}

QString TestoScadenzePagate()
{
    return QStringLiteral("Impossibile ricalcolare automaticamente le scadenze perché esistono delle scadenze già pagate: sarà "
                          "necessario modificarle manualmente");
}

// ---- starting and reading ----

Fattura Fattura::Nuova(Contesto& ctx, TipoDocumento tipo)
{
    Fattura f;
    f.MonetaFirma = MonetaDitta(ctx);
    Documento& d = f.Doc;
    d.Tipo = tipo;
    d.Data = modDate::DataLavoro(ctx);
    d.Moneta = MonetaDitta(ctx);
    const OpzioniProgrammaT& o = ctx.Opzioni;
    const QString anno = QString::number(d.Data.year());
    // Both take the prices option of invoicing.
    d.PrezziUnitariIVACompresa = o.Fatturazione.PrezziUnitariIVACompresa;
    // Number and proposal start equal. The year is that of the work date, so the counter read here
    // is the one of the year the invoice is dated in.
    d.Numero = d.NumeroProposto = Contatori::ProssimoNumeroDocumento(ctx.Db(), tipo, anno);
    // Transport defaults belong to the accompanying kind alone; the letter after the number and
    // the withholding belong to the others. ImpostaNotaAccredito, Ritenuta and Scrivi keep to the
    // same division.
    if (f.Accompagnatoria()) {
        d.Trasporto.Causale = ctx.Impostazioni.CausaleTrasportoDefault;
        d.Trasporto.AspBeni = ctx.Impostazioni.AspettoBeniDefault;
    } else {
        if (o.Fatturazione.StampaLetteraDopoNumero)
            d.LetteraDopoNumero = o.Fatturazione.LetteraDopoNumero;
        d.Fattura.UsaRitenutaAcconto = o.FattureConRitenutaAcconto;
        d.Fattura.PercRitAcconto = o.PercentualeRitenutaAccontoFatture;
    }
    f.ProponiProgressivoIVA(ctx);
    // For an ordinary invoice the warning about a number differing from the VAT progressive stays
    // on while the accompanying counter would still give 1. If it would give 3, such invoices have
    // already used progressives and a difference is normal.
    f.AvvisoNumeroProgressivo = f.Accompagnatoria() || Contatori::ProssimoNumeroFatturaAcc(ctx.Db(), anno) < 2;
    f.ApplicaModello(ctx);
    // Ricalcola raises this flag from here on, and several questions in Valida depend on it.
    f.DatiModificati = false;
    return f;
}

std::optional<Fattura> Fattura::Apri(Contesto& ctx, const Chiave& chiave, QString& errore)
{
    // Two failures return nullopt and the text tells them apart: it stays empty when the document
    // itself could not be read, and is filled when the document exists but has no registration.
    errore.clear();
    std::optional<Documento> doc = Documento::Leggi(ctx, chiave);
    if (!doc)
        return std::nullopt;
    db::Connessione& c = ctx.Db();
    const QList<QVariantList> riga =
        c.Righe(QStringLiteral("SELECT idPrimanota, progrIVA, NRegistroIVA, ComunicazioneIVA, UltimaModifica, DataRegistrazione "
                               "FROM PrimanotaDocumenti WHERE IdDocumento = ? AND CreatoDa = ? ORDER BY idPrimanota LIMIT 1"),
                {chiave.IdDocumento, documenti::Codice(chiave.Tipo)});
    if (riga.isEmpty()) {
        errore = TestoRegistrazioneMancante();
        return std::nullopt;
    }
    Fattura f;
    f.MonetaFirma = MonetaDitta(ctx);
    f.Doc = std::move(*doc);
    // As for a new one, but of the invoice's own year: a progressive other than the number is
    // usual once an accompanying invoice of that year took one.
    f.AvvisoNumeroProgressivo =
        f.Accompagnatoria() || Contatori::ProssimoNumeroFatturaAcc(c, QString::number(f.Doc.AnnoLetto)) < 2;
    // Its figures are read in its registration's year's currency from the first computation on.
    f.DataRegistrazione = contabilita::DataDaDb(riga.first().at(5));
    // The due date base must be taken from the header as stored, before Ricalcola overwrites the
    // header's totals and withholding. ScadenzeDiscordi later compares against it to see whether
    // the amount has moved since the invoice was read.
    f.m_baseMemorizzata = f.BaseTestata();
    f.ApplicaModello(ctx);
    // This runs while Parti holds no stored rows yet, so it fills in the summary and the net
    // goods, which are kept, and proposes VAT rows, due dates and a journal, which are replaced
    // below.
    f.Ricalcola(ctx);
    const QVariantList& v = riga.first();
    f.idPrimanota = v.at(0).toInt();
    f.progrIVA = v.at(1).toInt();
    // A registration with no register recorded belongs to register 1, the same default used when
    // proposing a progressive and when saving.
    f.NRegistroIVA = qint16(v.at(2).isNull() ? 1 : v.at(2).toInt());
    // Values outside 0 to 4 are brought to the nearest end: 7 becomes 4, -2 becomes 0, and a null
    // reads as 0.
    f.ComunicazioneIVA = qint16(std::clamp(v.at(3).toInt(), 0, 4));
    f.UltimaModificaRegistrazione = v.at(4).toString();
    // The stored parts replace whatever the recalculation proposed.
    Registrazione letta = Registrazione::Leggi(c, *f.idPrimanota);
    // The whole of Parti is about to be replaced, so the model applied above and the register
    // number have to be carried over first or they would be lost.
    letta.ModelloInUso = f.Parti.ModelloInUso;
    letta.RigheModello = f.Parti.RigheModello;
    letta.NRegistroIVA = *f.NRegistroIVA;
    f.Parti = letta;
    f.Descrizione = f.Parti.TestataArticolo.Descrizione;
    // The stored VAT rows may differ from the recalculated ones, so the totals are taken again
    // from them before the journal is judged and the due dates are compared.
    f.TotaliDaRigheIVA(ctx);
    // Stored as its stored figures give it, its journal counts as never edited by hand; stored
    // otherwise, it is kept as it is until the figures change.
    f.m_giornale.Letto(f.Parti.RigheArticolo, f.GiornaleAtteso(ctx), f.MonetaAnno(ctx));
    // Needs the stored due dates and the stored VAT rows in place, because TotaleScadenze is
    // computed from those rows.
    f.m_scadenzeRidotte = modScadenze::Ridotte(c, *f.idPrimanota, f.Parti.ElencoScadenze, f.TotaleScadenze(ctx));
    // Recalculating raised the modified flag; an invoice just opened has no change of the user's,
    // so both flags are lowered as the last step.
    f.DatiModificati = false;
    f.PagamentiModificati = false;
    return f;
}

std::optional<Fattura> Fattura::Leggi(Contesto& ctx, const Chiave& chiave)
{
    // Same as Apri with the message dropped: the caller learns that the invoice could not be
    // opened but not which of the two reasons applied.
    QString errore;
    return Apri(ctx, chiave, errore);
}

bool Fattura::ApplicaModello(Contesto& ctx)
{
    db::Connessione& c = ctx.Db();
    // The model depends on whether the document is a credit note, which is why
    // ImpostaNotaAccredito applies the model again after changing the flag.
    const QVariant modello = c.Valore(Doc.Fattura.NotaAccredito ? QStringLiteral("SELECT ModelloNotaAccredito FROM DatiAzienda")
                                                                : QStringLiteral("SELECT ModelloFatturazione FROM DatiAzienda"));
    if (modello.isNull()) {
        // The kind has no model: nothing is proposed from one.
        idModello.reset();
        return true;
    }
    // A model that cannot be used leaves idModello as it was and gives false, the one failing
    // result; having no model at all counts as success.
    if (!Parti.UsaModello(c, modello.toInt()))
        return false;
    idModello = modello.toInt();
    ModelloConScadenze = Parti.ModelloInUso.Scadenze == QLatin1String("S");
    // Due dates proposed under an earlier model must not survive a change to one without them.
    if (!ModelloConScadenze)
        Parti.ElencoScadenze.clear();
    // A stored invoice that already has VAT rows keeps them and its own description; the model
    // supplies both only for a new one or for one whose rows are still empty.
    if (!Aggiunta() && !Parti.RigheIVA.isEmpty())
        return true;
    // One starting row with the model's code and that code's deductible share. The next Ricalcola
    // replaces it with the rows of the summary.
    if (Parti.ModelloInUso.idTabIVA && Parti.RigheIVA.isEmpty()) {
        RigaIVA riga = modRigheIVA::InizializzaRigaIVA();
        riga.idTabIVA = *Parti.ModelloInUso.idTabIVA;
        riga.PercDetr = modRigheIVA::LeggiCodiceIva(c, riga.idTabIVA).PercDetr;
        Parti.RigheIVA.append(riga);
    }
    Descrizione = Parti.ModelloInUso.Descrizione;
    return true;
}

bool Fattura::ImpostaNotaAccredito(Contesto& ctx, bool nota)
{
    // An accompanying invoice cannot be a credit note: asking for one leaves the flag false, and
    // the ordinary invoice model is applied.
    Doc.Fattura.NotaAccredito = nota && !Accompagnatoria();
    return ApplicaModello(ctx);
}

QString Fattura::ModelloMancante(Contesto& ctx) const
{
    db::Connessione& c = ctx.Db();
    const bool nota = Doc.Fattura.NotaAccredito;
    const QVariant modello = c.Valore(nota ? QStringLiteral("SELECT ModelloNotaAccredito FROM DatiAzienda")
                                           : QStringLiteral("SELECT ModelloFatturazione FROM DatiAzienda"));
    // An empty text means that a model is set and there is nothing to tell the user.
    if (!modello.isNull())
        return QString();
    const QString voce = nota ? QStringLiteral("Modello contabile per emissione note di accredito")
                              : QStringLiteral("Modello contabile per emissione fatture");
    // Without a template the journal is not proposed, but one typed by hand is stored.
    QString t = QStringLiteral("Nei dati dell'azienda non è indicato il modello contabile per ")
                + (nota ? QStringLiteral("le note di accredito") : QStringLiteral("le fatture"))
                + QStringLiteral(": le righe contabili non saranno proposte.") + CrLf + CrLf + QStringLiteral("Per memorizzare ")
                + (nota ? QStringLiteral("la nota di accredito") : QStringLiteral("la fattura"))
                + QStringLiteral(" digitarle nella pagina \"Contabilità\" prima di premere OK, oppure scegliere il modello alla voce \"") + voce
                + QStringLiteral("\" della finestra \"Dati azienda\" (menu \"Opzioni/Dati azienda\" della finestra principale).");
    // Without a sales template there is nothing to choose yet.
    if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM ModelliTestata WHERE TipoIVA = 'V'")).toInt() == 0)
        t += CrLf + CrLf
             + QStringLiteral("L'azienda non ha ancora un modello contabile di vendita: crearlo dalla finestra \"Contabilità\", "
                              "menu \"Tabelle/Modelli contabili con I.V.A.\", dopo aver creato i conti che usa con "
                              "\"Tabelle/Piano dei conti\" e il codice I.V.A. che propone con \"Tabelle/Codici I.V.A.\".");
    return t;
}

void Fattura::ProponiProgressivoIVA(Contesto& ctx)
{
    // The progressive is counted per VAT year and register, with the year taken from the session
    // and not from the invoice date. Without a register, number 1 is assumed.
    progrIVA = progrIVAProposto = Contatori::ProssimoProgressivoIvaVendite(ctx.Db(), ctx.Sessione.AnnoIVA, NRegistroIVA.value_or(1));
}

bool Fattura::RiproponiNumeri(Contesto& ctx)
{
    db::Connessione& c = ctx.Db();
    // A typed number is never replaced. The document's number is handled first; false means that
    // no free number was found, which Valida reports as an exhausted numbering.
    if (!Doc.NumeroDigitato() && !Doc.RiproponiNumero(c))
        return false;
    if (!ProgressivoDigitato()) {
        const std::optional<qint32> libero =
            RegistrazioneIVA::PrimoProgressivoLibero(c, ctx.Sessione.AnnoIVA, QStringLiteral("V"), NRegistroIVA.value_or(1));
        if (!libero)
            return false;
        // The flag is sticky, since Valida can come here twice in one pass. If 12 was proposed and
        // 14 is free it becomes true, and a second call that finds 14 again must not clear it, or
        // AvvisoNumeri would say nothing about the change.
        ProgressivoRiproposto = ProgressivoRiproposto || *libero != progrIVA;
        progrIVA = progrIVAProposto = *libero;
    }
    return true;
}

std::optional<QString> Fattura::AvvisoNumeri(const Fatturazione::FatturaScritta& scritta) const
{
    // The number can change at two moments: during validation, recorded in the document, or during
    // the write itself, reported in the result. The second counts only for a number that was not
    // typed.
    const bool numero = Doc.NumeroRiproposto || (scritta.documento.NumeroPreso && !Doc.NumeroDigitato());
    const QString fattura = modDocumenti::NomeDocumento(Doc.Tipo);
    const QString n = QString::number(scritta.documento.Numero);
    const QString p = QString::number(progrIVA);
    if (numero && ProgressivoRiproposto)
        return QStringLiteral("Il numero e il progressivo I.V.A. proposti erano già stati usati: ") + fattura
               + QStringLiteral(" è stata memorizzata con il n. ") + n + QStringLiteral(" e il progressivo I.V.A. n. ") + p;
    if (numero)
        return modDocumenti::TestoNumeroRiproposto(Doc.Tipo, scritta.documento.Numero);
    if (ProgressivoRiproposto)
        return QStringLiteral("Il progressivo I.V.A. proposto era già stato usato: ") + fattura
               + QStringLiteral(" è stata memorizzata con il progressivo I.V.A. n. ") + p;
    // Nothing was replaced, so there is nothing to announce.
    return std::nullopt;
}

// ---- amounts ----

Moneta Fattura::MonetaAnno(Contesto& ctx) const
{
    // A new invoice has no registration date yet and passes an empty one. The journal, its totals
    // and the VAT rows all take their currency from this method, so DataRegistrazione has to be
    // set before any of them is computed for a stored invoice.
    return modConti::MonetaRegistrazione(ctx, Aggiunta() ? QDate() : DataRegistrazione);
}

// From the document's currency to the firm's, the one in which the charges and the withholding are
// kept in the document. InMonetaDocumento goes the other way.
Importo Fattura::InMonetaFirma(const Importo& v) const { return modDocumenti::InMonetaDitta(v, Doc.Moneta, MonetaFirma); }
void ValoriCliente(Documento& doc, const Nominativo& c, OrigineCliente origine)
{
    // What is copied depends on how the customer came in. The banks and the payment terms are
    // copied in every case; the usual discount, the agent and the cash VAT setting only when the
    // customer was chosen, so that another origin leaves the document's own values alone.
    const bool scelto = origine == OrigineCliente::Scelto;
    const bool accompagnatoria = doc.Tipo == TipoDocumento::FatturaAcc;
    doc.Importi.BancaAppoggio = c.BancaAppoggio;
    doc.Importi.BancaAppoggio2 = c.BancaAppoggio2;
    doc.Importi.idCondPag = c.idCondPag;
    modDocumenti::DatiFattura& f = doc.Fattura;
    if (scelto)
        f.ScontoAbituale = decimale::ToDouble(c.ScontoAbituale);
    // An accompanying invoice whose customer was not chosen by hand keeps the bank charges it
    // already has.
    if (scelto || !accompagnatoria)
        f.SpeseBanca = c.SpeseBanca;
    if (accompagnatoria)
        return;
    f.ABI = c.ABI;
    f.CAB = c.CAB;
    f.SpeseTrasporto = c.SpeseTrasporto;
    if (scelto) {
        // An agent id of 0 or less means no agent and is turned into an empty value, so the
        // document never receives a 0 from here.
        f.idAgente = c.idAgente && *c.idAgente > 0 ? c.idAgente : std::nullopt;
        f.LiquidazioneIVAPerCassa = c.LiquidazioneIVAPerCassa;
    }
}

Importo Fattura::InMonetaDocumento(const Importo& v) const { return modDocumenti::InMonetaDocumento(v, Doc.Moneta, MonetaFirma); }

// The three charges are stored in the firm's currency; these getters give them in the document's,
// so that they can be added to the net goods.
Importo Fattura::SpeseBanca() const { return InMonetaDocumento(Doc.Fattura.SpeseBanca); }
Importo Fattura::SpeseTrasporto() const { return InMonetaDocumento(Doc.Fattura.SpeseTrasporto); }
Importo Fattura::SpeseBolli() const { return InMonetaDocumento(Doc.Fattura.SpeseBolli); }
// Already in the document's currency. It is set by VisualizzaImportoIVA and is zero after an
// overflow.
Importo Fattura::NettoMerce() const { return m_nettoMerce; }
Importo Fattura::Ritenuta() const
{
    // Zero when the withholding is off or the invoice is an accompanying one, even if an amount is
    // still stored from before, since CalcolaRitenutaAcconto does not clear it.
    return Doc.Fattura.UsaRitenutaAcconto && !Accompagnatoria() ? InMonetaDocumento(Doc.Fattura.ImportoRitAcc) : Importo();
}

Importo Fattura::TotaleScadenze(Contesto& ctx) const
{
    // The amount the due dates have to add up to, in the firm's currency. It reads the VAT rows
    // and the summary as they are now, so it is right only after these have been recomputed or
    // loaded.
    return Fatturazione::BaseScadenze(ctx, MonetaAnno(ctx), Parti.RigheIVA, m_riepilogo, Doc.Moneta, SpeseBanca(), SpeseBancaEsenti(), FuoriRigheIVA(ctx),
                                      Ritenuta());
}

FigureFattura Fattura::FigureCorrenti() const
{
    // Gathers the figures as last computed, without touching the document's rows; the charges come
    // through the getters and so share the net goods' currency.
    FigureFattura f;
    f.NettoMerce = NettoMerce();
    f.SpeseTrasporto = SpeseTrasporto();
    f.SpeseBanca = SpeseBanca();
    f.SpeseBolli = SpeseBolli();
    f.Riepilogo = m_riepilogo;
    return f;
}

Importo Fattura::FuoriRigheIVA(Contesto& ctx) const { return Fatturazione::FuoriRigheIVA(ctx, FigureCorrenti(), Doc.Moneta, SpeseBancaEsenti()); }

Importo Fattura::TotaleDocumento() const
{
    // In the document's currency, unlike TotaleRegistrato, which gives the registration's total in
    // the year's currency. The two can differ as numbers for the same invoice.
    return modImportiRiga::TotaleDocumento(NettoMerce(), {SpeseTrasporto(), SpeseBanca(), SpeseBolli()}, m_riepilogo);
}

Importo Fattura::TotaleRegistrato(Contesto& ctx) const
{
    const Fatturazione::TotaliArticolo t = TotaliGiornale(ctx);
    return t.Imponibile + t.IVA;
}

void Fattura::Ricalcola(Contesto& ctx, QStringList* avvisi)
{
    // Cleared on each pass, so that an invoice refused for its size is accepted again once the
    // rows have been corrected.
    ImportoTroppoGrande = false;
    try {
        // The codes are taken by the summary's computation, before the rates are read.
        VisualizzaImportoIVA(ctx, avvisi);
        TotaleMerce = modImportiRiga::TotaleImportoRighe(Doc.Voci, CodiceMoneta(Doc.Moneta), Doc.PrezziUnitariIVACompresa,
                                                         Doc.TipoCalcoloImportoRighe, modImportiRiga::AliquoteDaArchivio(ctx.Db()));
        // The withholding needs the net goods computed above, and the due dates below need the
        // withholding, so the order of these steps matters.
        CalcolaRitenutaAcconto();
        // A stored invoice that has due dates keeps them here, as some may be paid or changed by
        // hand. They are redone in RifaiScadenzeEGiornale, after the user has agreed.
        if (Aggiunta() || Parti.ElencoScadenze.isEmpty())
            CalcolaScadenzeFattura(ctx);
    } catch (const std::overflow_error&) {
        // Amounts beyond the money range: none of them is shown or proposed, and the checks
        // refuse the invoice until the rows are mended.
        ImportoTroppoGrande = true;
        TotaleMerce = ImponibileTotale = IVATotale = m_nettoMerce = Importo();
        m_riepilogo.clear();
        Parti.RigheIVA.clear();
        if (avvisi)
            *avvisi << modImportiRiga::TestoImportoTroppoGrande;
    }
    DatiModificati = true;
    // After an overflow the VAT rows are empty, and a journal following them would lose its
    // amounts; it stays untouched until the figures can be computed again.
    if (!ImportoTroppoGrande)
        SeguiFigure(ctx);
}

void Fattura::VisualizzaImportoIVA(Contesto& ctx, QStringList* avvisi)
{
    // Works from the document's rows to the summary, from the summary to the VAT rows, and finally
    // to two sets of totals: ImponibileTotale and IVATotale in the document's currency, and the
    // header's pair in the firm's.
    const Moneta ditta = MonetaDitta(ctx);
    const Moneta moneta = Doc.Moneta;
    // One reading of "Spese banca esenti IVA" for the summary and everything built on it: the
    // document's own, kept with it from the first computation on.
    const Fatturazione::SpeseEsenti esenti = Fatturazione::SpeseBancaEsentiDocumento(ctx, Doc);
    Doc.Fattura.SpeseBancaEsenti = esenti.Esenti;
    Doc.Fattura.CodIVASpeseEsenti = esenti.Codice;
    // The firm's exempt code is one of the figures' only when exempt charges go onto it.
    const bool codiceSpese = esenti.Esenti && !modDocumenti::InMonetaDocumento(Doc.Fattura.SpeseBanca, moneta, ditta).Zero();
    Doc.RilevaCodiciIva(ctx.Db(), codiceSpese ? QList<qint32>{esenti.Codice} : QList<qint32>{});
    const FigureFattura f = Figure(Doc, Doc.Voci, ditta, esenti, modImportiRiga::AliquoteDaArchivio(ctx.Db()));
    // The figures are the document's own; the header stores the net goods converted so that
    // they read back as they are.
    m_nettoMerce = f.NettoMerce;
    Doc.Importi.ImportoVoci = modDocumenti::InMonetaDitta(f.NettoMerce, moneta, ditta);
    m_riepilogo = f.Riepilogo;
    // The rows are built anew from the summary, so changes typed into them do not survive a
    // recalculation. They are in the year's currency, ready for the registration.
    Parti.RigheIVA = Fatturazione::RigheIVA(ctx, MonetaAnno(ctx), m_riepilogo, moneta, f.SpeseBanca, esenti, avvisi);

    ImponibileTotale = f.Imponibile();
    IVATotale = f.IVA();
    // In the firm's currency the summary's lines converted one by one, and what lies outside
    // them (stamp duty, rows without a VAT code) once; in its own, the document's figures.
    const modRigheIVA::TotaliIVA t = Fatturazione::TotaliDocumento(
        ctx, m_riepilogo, moneta, f.SpeseBanca, esenti, Fatturazione::FuoriRigheIVA(ctx, f, moneta, esenti), ditta);
    Doc.Importi.ImportoTotale = t.TotImponibile;
    Doc.Importi.ImportoIVA = t.TotIVA;
}

void Fattura::TotaliDaRigheIVA(Contesto& ctx)
{
    // A code typed into the VAT rows computed its row there.
    for (const RigaIVA& r : Parti.RigheIVA)
        if (r.idTabIVA > 0 && !Doc.CodiciIva.contains(r.idTabIVA))
            Doc.CodiciIva.insert(r.idTabIVA, CodiceIva::LeggiFissi(ctx.Db(), r.idTabIVA));
    // Rows in another currency than the document's are the registration's: the document's
    // totals stay its own rather than come back from converted figures.
    if (MonetaAnno(ctx) == Doc.Moneta) {
        // With rows of 100 and 50 and a stamp duty of 2 outside them, the taxable total becomes
        // 150 + 2 = 152, while the VAT total is the rows' VAT alone.
        const modRigheIVA::TotaliIVA t = modRigheIVA::CalcolaTotaliIVA(Parti.RigheIVA, MonetaAnno(ctx));
        ImponibileTotale = t.TotImponibile + FuoriRigheIVA(ctx);
        IVATotale = t.TotIVA;
    }
    // The rows may have changed even when the totals above were left alone, so the journal is
    // brought after them in both cases.
    SeguiFigure(ctx);
}

void Fattura::CalcolaRitenutaAcconto()
{
    if (!Doc.Fattura.UsaRitenutaAcconto || Accompagnatoria())
        return;
    // The percentage and its rounding are applied in the document's currency and the result is
    // converted afterwards. Converting first would round a different amount, above all in lire,
    // where a fraction goes up.
    Doc.Fattura.ImportoRitAcc = InMonetaFirma(RitenutaAcconto(NettoMerce(), Doc.Fattura.PercRitAcconto, Doc.Moneta));
}

void Fattura::CalcolaScadenzeFattura(Contesto& ctx)
{
    // A model without due dates has none to propose (its page is not shown).
    if (!Doc.Data.isValid() || !ModelloConScadenze)
        return;
    const Moneta ditta = MonetaDitta(ctx);
    // What has already been taken off the due dates is not asked for again: with a base of 1000
    // and a reduction of 200, 800 is spread over them. The base is in the firm's currency, hence
    // the same currency in both places. The present list is handed over as well.
    Parti.ElencoScadenze = Fatturazione::Scadenze(ctx.Db(), TotaleScadenze(ctx) - m_scadenzeRidotte, Doc.Importi.idCondPag, Doc.Data,
                                                  ditta, ditta, Parti.ElencoScadenze);
}

bool Fattura::NessunaScadenzaPagata() const
{
    // A due date counts as paid when it has a valid movement date. An empty list gives true, so an
    // invoice without due dates can have them calculated.
    return std::none_of(Parti.ElencoScadenze.cbegin(), Parti.ElencoScadenze.cend(),
                        [](const Scadenza& s) { return s.DataMovimento.isValid(); });
}

bool Fattura::ScadenzeDiscordi(Contesto& ctx) const
{
    const Importo base = TotaleScadenze(ctx);
    // The sum is compared with the base while allowing for the reduction, as in
    // CalcolaScadenzeFattura; otherwise a reduced due date would look like an error.
    if (modScadenze::SommaCoerente(Parti.ElencoScadenze, base, m_scadenzeRidotte))
        return false;
    // The test for an empty list is needed because all_of is true on one, and a missing list would
    // pass for fully paid.
    const bool pagate = !Parti.ElencoScadenze.isEmpty()
                        && std::all_of(Parti.ElencoScadenze.cbegin(), Parti.ElencoScadenze.cend(),
                                       [](const Scadenza& s) { return s.DataMovimento.isValid(); });
    // Due dates that are all paid may add up to something else without being questioned, as long
    // as the base has not moved. Stored at 1000 and collected for 990, they agree while the base
    // is 1000 and disagree once it becomes 1100.
    return !pagate || m_baseMemorizzata != base;
}

Importo Fattura::BaseTestata() const
{
    // The same base as TotaleScadenze but taken from the header's amounts, in the firm's currency:
    // 1000 taxable plus 220 VAT less 200 withheld gives 1020.
    return Doc.Importi.ImportoTotale + Doc.Importi.ImportoIVA - modTesto::Converti(Ritenuta(), Doc.Moneta, MonetaFirma);
}

void Fattura::CostruisciGiornale(Contesto& ctx)
{
    // An existing journal is never overwritten here. A caller that wants it rebuilt has to empty
    // the rows first, as SeguiFigure and RifaiScadenzeEGiornale do, and without a model nothing is
    // built.
    if (!Parti.RigheArticolo.isEmpty() || !idModello)
        return;
    db::Connessione& c = ctx.Db();
    Parti.RigheModello = modModelli::LeggiRigheModello(c, *idModello);
    // The deductible share is read again from each row's code, because the builder splits the VAT
    // by it and the row may hold an older value.
    for (RigaIVA& r : Parti.RigheIVA)
        r.PercDetr = PercentualeDetraibile(c, r);
    Parti.RigheArticolo = RigheDelModello(ctx, Parti.RigheModello, Parti.RigheIVA);
    // Records these rows as the proposal, against which later edits by hand can be recognised.
    m_giornale.Proposto(Parti.RigheArticolo);
}

QList<RigaGiornale> Fattura::RigheDelModello(Contesto& ctx, const QList<RigaModello>& modello, const QList<RigaIVA>& righeIVA) const
{
    db::Connessione& c = ctx.Db();
    // A company record that is absent gives empty account codes for the charges instead of
    // stopping the build. The method changes no state, so it serves both to build the journal and
    // to work out the expected one.
    const QList<QVariantList> azienda =
        c.Righe(QStringLiteral("SELECT ContoSpeseBancarie, ContoSpeseTrasporto FROM DatiAzienda"));
    // Without a customer the account stays empty, so the rows can already be built while the
    // invoice is incomplete.
    const QString contoCliente =
        Doc.IdClifor ? c.Valore(QStringLiteral("SELECT idContoCliente FROM CliFor WHERE idCliFor = ?"), {*Doc.IdClifor}).toString().trimmed()
                     : QString();
    const Moneta anno = MonetaAnno(ctx);
    const Fatturazione::TotaliArticolo totali =
        Fatturazione::TotaliDaRigheIVA(ctx, anno, righeIVA, Doc.Moneta, SpeseBanca(), SpeseTrasporto(), FuoriRigheIVA(ctx));
    return Fatturazione::RigheArticolo(
        ctx, anno, modello, contoCliente, totali, azienda.isEmpty() ? QString() : azienda.first().at(0).toString(),
        Fatturazione::ContoSpeseTrasporto(Doc.Tipo, azienda.isEmpty() ? QString() : azienda.first().at(1).toString()));
}

giornaleiva::Atteso Fattura::GiornaleAtteso(Contesto& ctx) const
{
    db::Connessione& c = ctx.Db();
    const Moneta anno = MonetaAnno(ctx);
    giornaleiva::Atteso a;
    if (idModello) {
        const QList<RigaModello> modello = modModelli::LeggiRigheModello(c, *idModello);
        // The shares are set on a copy: this method answers what the journal should be and must
        // leave the invoice's own VAT rows as they are.
        QList<RigaIVA> righeIVA = Parti.RigheIVA;
        for (RigaIVA& r : righeIVA)
            r.PercDetr = PercentualeDetraibile(c, r);
        // Rows and sides come from the same model and the same VAT rows, so what is compared later
        // is what CostruisciGiornale would build now.
        try {
            a.Righe = RigheDelModello(ctx, modello, righeIVA);
            a.Lati = giornaleiva::LatiDelModello(c, QStringLiteral("V"), modello, *a.Righe, Parti.RigheArticolo,
                                                 ctx.Opzioni.RCidContoIvaVendite, anno);
            return a;
        } catch (const RifiutoOperazione&) {
            // A template the builder refuses gives no journal: the journal is held against the figures.
        }
    }
    // Reached with no model, or with one that was refused. There are then no expected rows, only
    // the amounts that the sides of the present journal have to reach.
    const Fatturazione::TotaliArticolo t = TotaliGiornale(ctx);
    giornaleiva::Figure f;
    f.TipoIVA = QStringLiteral("V");
    f.NotaAccredito = Doc.Fattura.NotaAccredito;
    // The party's row as the builder would give it: the stamp duty with the VAT rows.
    f.Totale = TotaleRegistrato(ctx);
    f.IVA = t.IVA;
    f.IVAIndetraibile = t.IVAIndetraibile;
    a.Lati = giornaleiva::LatiSenzaModello(c, Parti.RigheArticolo, f, ctx.Opzioni.RCidContoIvaVendite);
    return a;
}

void Fattura::SeguiFigure(Contesto& ctx)
{
    const giornaleiva::Atteso a = GiornaleAtteso(ctx);
    if (!m_giornale.DaSeguire(Parti.RigheArticolo, a))
        return;
    // Cost centres and texts entered by the user are not part of the model, so the old rows are
    // kept aside and these details are carried into the new ones.
    const QList<RigaGiornale> prima = Parti.RigheArticolo;
    // Has to come before the build, which does nothing while rows are present.
    Parti.RigheArticolo.clear();
    CostruisciGiornale(ctx);
    Parti.RigheArticolo = giornaleiva::ConCentriETesti(prima, Parti.RigheArticolo);
    DatiModificati = true;
}

bool Fattura::GiornaleDiscorde(Contesto& ctx) const
{
    return m_giornale.Discorde(Parti.RigheArticolo, GiornaleAtteso(ctx), MonetaAnno(ctx)).has_value();
}

// Called wherever the user answers No to recalculating: after a change of total, after editing the
// rows, and in Valida.
void Fattura::TieniGiornale(Contesto& ctx) { m_giornale.Tieni(Parti.RigheArticolo, GiornaleAtteso(ctx), MonetaAnno(ctx)); }

Fatturazione::TotaliArticolo Fattura::TotaliGiornale(Contesto& ctx) const
{
    // The VAT rows' totals with what lies outside them and the charges converted once: the
    // article balances in the year's currency. A code the VAT table lacks counts as wholly
    // deductible.
    return Fatturazione::TotaliDaRigheIVA(ctx, MonetaAnno(ctx), Parti.RigheIVA, Doc.Moneta, SpeseBanca(), SpeseTrasporto(), FuoriRigheIVA(ctx));
}

Importo Fattura::TotaleDare(Contesto& ctx) const { return SommaLato(Parti.RigheArticolo, MonetaAnno(ctx), true); }
Importo Fattura::TotaleAvere(Contesto& ctx) const { return SommaLato(Parti.RigheArticolo, MonetaAnno(ctx), false); }

bool Fattura::ControllaTotaleCambiato(Contesto& ctx, Domande& domande, Esiti& esiti)
{
    // A journal never edited by hand already follows the figures (Ricalcola).
    const bool cambiato = (!Aggiunta() && !Parti.ElencoScadenze.isEmpty() && ScadenzeDiscordi(ctx)) || GiornaleDiscorde(ctx);
    if (!cambiato)
        return false;
    // A No keeps the present due dates and journal and returns false; true tells the caller that
    // they were really redone.
    if (!esiti.Chiedi(domande, TestoRicalcolo(), QStringLiteral("grdConti"), Predefinita::Si)) {
        TieniGiornale(ctx);
        return false;
    }
    RifaiScadenzeEGiornale(ctx, esiti);
    return true;
}

bool Fattura::DopoRighe(Contesto& ctx, const Importo& totaleMercePrima, const Importo& registratoPrima, Domande& domande,
                        Esiti& esiti)
{
    // The due dates of a new invoice have already been recalculated by Ricalcola, so only a
    // journal that disagrees can raise a question.
    if (Aggiunta())
        return ControllaTotaleCambiato(ctx, domande, esiti);
    // Both totals are needed. Moving a row of 100 net from 10% to 22% VAT leaves the goods at 100
    // but takes the registered total from 110 to 122. The caller has to read the earlier totals
    // before the rows are edited.
    const bool cambiato = TotaleMerce != totaleMercePrima || TotaleRegistrato(ctx) != registratoPrima;
    if (!cambiato)
        return false;
    if (!esiti.Chiedi(domande, TestoImportoCambiato(), QStringLiteral("grdConti"), Predefinita::Si)) {
        TieniGiornale(ctx);
        return false;
    }
    RifaiScadenzeEGiornale(ctx, esiti);
    return true;
}

void Fattura::RifaiScadenzeEGiornale(Contesto& ctx, Esiti& esiti)
{
    // A single paid due date stops the whole list from being recalculated, since the collection is
    // tied to its amount and date. The user is told to adjust the list by hand, and the journal is
    // still redone.
    if (NessunaScadenzaPagata())
        CalcolaScadenzeFattura(ctx);
    else
        esiti.Avvisa(TestoScadenzePagate(), QStringLiteral("grdScadenze"));
    // Without a model nothing would build the journal again: the one typed stays.
    if (idModello) {
        const QList<RigaGiornale> prima = Parti.RigheArticolo;
        Parti.RigheArticolo.clear();
        CostruisciGiornale(ctx);
        Parti.RigheArticolo = giornaleiva::ConCentriETesti(prima, Parti.RigheArticolo);
    }
    DatiModificati = true;
}

// ---- collections ----

std::optional<QString> Fattura::IncassoNonPossibile(Contesto& ctx) const
{
    // Three answers are possible: no value when the collection may be registered, an empty text
    // when there is no valid invoice date and nothing to explain, and a message when the date is
    // outside the year in use.
    if (!Doc.Data.isValid())
        return QString();
    if (modConti::DataFuoriEsercizio(ctx, Doc.Data, QStringLiteral("data fattura")))
        return QStringLiteral("Non è possibile registrare gli incassi per fatture non emesse nell'esercizio corrente") + CrLf + CrLf
               + QStringLiteral("Per registrare questo incasso è necessario selezionare l'esercizio corrispondente");
    return std::nullopt;
}

void Fattura::ArticoloIncasso(int indice, TestataGiornale& testata, QList<RigaGiornale>& righe) const
{
    // The index must be that of an existing due date. Its link is the key to the collection's
    // article in the cache, so it is set before the article is looked up.
    const Scadenza& s = Parti.ElencoScadenze.at(indice);
    testata.Link = qint16(s.Link);
    modMovimentiGiornale::LeggiMovimentoGiornale(Parti.CacheMovimentiGiornale, testata, righe);
    // When no article date was found, the due date's own date is proposed.
    if (!testata.DataArticolo.isValid())
        testata.DataArticolo = s.DataScadenza;
}

modArticoloPagamento::Dovuto Fattura::DovutoIncasso(Contesto& ctx, int indice) const
{
    // The withholding is converted to lire here whatever the document's and the firm's currencies
    // are, while the base beside it is in the firm's currency.
    return modArticoloPagamento::DovutoScadenza(
        ctx, Parti, QStringLiteral("V"), indice,
        modArticoloPagamento::BaseDocumento{TotaleScadenze(ctx), modTesto::Converti(Ritenuta(), Doc.Moneta, Moneta::Lire)});
}

void Fattura::RegistraIncasso(int indice, const TestataGiornale& testata, const QList<RigaGiornale>& righe)
{
    Scadenza& s = Parti.ElencoScadenze[indice];
    // The link is set on a copy, so the article is filed under this due date whatever link the
    // caller's header carries.
    TestataGiornale t = testata;
    t.Link = qint16(s.Link);
    // From now on the due date counts as paid, which stops its automatic recalculation.
    s.DataMovimento = t.DataArticolo;
    s.Importo = MonetaFirma == Moneta::Lire ? t.Importo : t.ImportoEuro;
    // The article goes into the cache inside Parti and reaches the database with the next Scrivi;
    // until then it exists in memory only.
    modMovimentiGiornale::MemorizzaMovimentoGiornale(Parti.CacheMovimentiGiornale, t, righe);
    // Kept apart from DatiModificati so that a collection alone does not raise the questions about
    // the invoice's date and the registers already printed.
    PagamentiModificati = true;
}

// ---- validation ----

Esiti Fattura::Valida(Contesto& ctx, Domande& domande)
{
    db::Connessione& c = ctx.Db();
    const DatiSessioneT& sessione = ctx.Sessione;
    const OpzioniProgrammaT& opzioni = ctx.Opzioni;
    Esiti e;
    bool valido = true;
    // Each refusal blocks the checks that test this flag, so the user usually sees the first
    // mistake and not the ones that follow from it.
    auto rifiuta = [&](const QString& testo, const char* campo) {
        e.Rifiuta(testo, QString::fromLatin1(campo));
        valido = false;
    };
    const QDate data = Doc.Data;
    const int registro = NRegistroIVA.value_or(0);
    const bool accompagnatoria = Accompagnatoria();

    if (!data.isValid() || data.year() < 1900)
        rifiuta(QStringLiteral("Data non corretta"), "txtData");
    // The number belongs to the counter of the year in which the invoice was stored, so its date
    // may move within that year only.
    if (valido && !Aggiunta() && data.year() != Doc.AnnoLetto)
        rifiuta(QStringLiteral("Impossibile variare la data fattura al di fuori dell'anno originario"), "txtData");
    if (valido && Doc.Numero <= 0) {
        // No number because the year's counter holds the largest one is not the user's omission.
        const bool esaurita = Aggiunta() && Contatori::ProssimoNumeroDocumento(c, Doc.Tipo, QString::number(data.year())) == 0;
        rifiuta(esaurita ? Contatori::TestoNumerazioneEsaurita : QStringLiteral("Numero mancante"), "txtNumero");
    }
    if (valido && (!Doc.IdClifor || *Doc.IdClifor <= 0))
        rifiuta(accompagnatoria ? QStringLiteral("Destinatario mancante") : QStringLiteral("Cliente mancante"), "txtCliente");
    if (accompagnatoria) {
        if (valido && Doc.Trasporto.idDestinazione.value_or(0) <= 0)
            rifiuta(QStringLiteral("Destinazione mancante"), "txtDestinazione");
        // The transport date is checked as the text the user typed; an empty one is accepted.
        const QString partenza = Doc.DateDigitate.value(QStringLiteral("DataPart"));
        if (valido && !modTesto::StringaVuota(partenza) && !modDate::DataValida(modDate::NormalizzaData(partenza)))
            rifiuta(QStringLiteral("Data inizio trasporto non corretta"), "txtDIniTrasp");
    }
    if (valido) {
        // This changes the document: empty rows at the end are dropped, and an invoice made of
        // nothing else is refused as having no rows.
        modRigheDocumento::EliminaRigheVuoteFinali(Doc.Voci);
        if (Doc.Voci.isEmpty())
            rifiuta(QStringLiteral("Non sono state memorizzate righe per questa fattura"), "cmdRighe");
    }
    if (valido && ImportoTroppoGrande)
        rifiuta(modImportiRiga::TestoImportoTroppoGrande, "cmdRighe");
    if (valido && Aggiunta() && modDocumenti::EsisteNumero(c, Doc.Tipo, data.year(), Doc.Numero)) {
        // A proposal another user saved meanwhile is nobody's mistake: the next free ones.
        if (Doc.NumeroDigitato())
            rifiuta(QStringLiteral("Numero già registrato"), "txtNumero");
        else if (!RiproponiNumeri(ctx))
            rifiuta(Contatori::TestoNumerazioneEsaurita, "txtNumero");
    }
    if (valido && !NRegistroIVA)
        rifiuta(QStringLiteral("Numero registro I.V.A. mancante"), "txtNRegistroIVA");
    // The upper limit applies only when the firm uses more than one register: with 3 configured,
    // register 4 is refused.
    if (valido && opzioni.NRegistriIVA > 1 && registro > opzioni.NRegistriIVA)
        rifiuta(QStringLiteral("Numero registro I.V.A. non corretto. Il valore massimo accettabile è ")
                    + QString::number(opzioni.NRegistriIVA),
                "txtNRegistroIVA");
    if (valido) {
        // The journal saved is the one the figures saved give, unless it was edited by hand and
        // the user keeps it: a No goes on with it, it refuses nothing.
        SeguiFigure(ctx);
        const giornaleiva::Atteso atteso = GiornaleAtteso(ctx);
        if (const std::optional<QString> difforme = m_giornale.Difforme(Parti.RigheArticolo, atteso, MonetaAnno(ctx))) {
            // No template gives the journal: only the user can mend it.
            rifiuta(*difforme, "grdConti");
        } else if (const std::optional<QString> lato = m_giornale.Discorde(Parti.RigheArticolo, atteso, MonetaAnno(ctx))) {
            // The question goes directly to the user and not through the outcomes, so a No leaves
            // valido true and the checks go on with the journal as it is.
            if (domande.ChiediSi(TestoRicalcoloGiornale(*lato)))
                RifaiScadenzeEGiornale(ctx, e);
            else
                TieniGiornale(ctx);
        }
    }
    if (valido) {
        // What the save would post, checked as the posting checks it.
        Fatturazione::DatiRegistrazione dati;
        dati.progrIVA = progrIVA;
        dati.NRegistroIVA = qint16(registro);
        dati.Descrizione = Descrizione;
        dati.Parti = Parti;
        dati.SpeseBancaEsenti = SpeseBancaEsenti();
        const Esiti valori = Fatturazione::Controlla(ctx, Doc, Fatturazione::RegistrazioneFattura(ctx, Doc, m_riepilogo, dati));
        // Whatever the posting's checks report becomes a refusal here, so that a problem shows up
        // before the write begins.
        for (const Esito& v : valori.Elenco()) {
            e.Rifiuta(v.messaggio, v.campo);
            valido = false;
        }
    }

    // From here the answer: a refusal or a No stops the checks that follow.
    bool risposta = valido;
    auto nega = [&](const QString& testo, const char* campo) {
        e.Rifiuta(testo, QString::fromLatin1(campo));
        risposta = false;
    };
    // The answer replaces risposta instead of being combined with it, so this may be called only
    // while risposta is true; otherwise a Yes would cancel an earlier refusal.
    auto chiedi = [&](const QString& testo, const char* campo) {
        risposta = e.Chiedi(domande, testo, QString::fromLatin1(campo));
    };
    if (valido) {
        // Without a model, or with one without due dates, the registration keeps none.
        if (!idModello || !ModelloConScadenze) {
            Parti.ElencoScadenze.clear();
        } else if (!Parti.ElencoScadenze.isEmpty()) {
            // A sum that disagrees can be accepted by the user, for instance after dividing the
            // amounts by hand, whereas an unbalanced journal further down cannot.
            if (ScadenzeDiscordi(ctx))
                chiedi(QStringLiteral("La somma degli importi delle scadenze è diversa dall'importo totale della fattura. Vuoi "
                                      "proseguire ugualmente?"),
                       "grdScadenze");
        } else {
            chiedi(QStringLiteral("Non sono state definite scadenze per questa fattura. Vuoi proseguire ugualmente?"), "grdScadenze");
        }
    }
    // The table of document kinds holds a pointer to the member with that kind's options, so the
    // same check serves ordinary and accompanying invoices.
    const OpzioniDocumento& delTipo = opzioni.*documenti::Dati(Doc.Tipo).opzioni;
    if (risposta && delTipo.ControllaDicituraCONAI
        && std::none_of(Doc.Voci.cbegin(), Doc.Voci.cend(),
                        [&](const RigaDocumento& r) { return r.Descrizione == delTipo.TestoDicituraCONAI; }))
        chiedi(QStringLiteral("Nella fattura manca la dicitura relativa al contributo CONAI.\r\rProseguo ugualmente?"), "cmdRighe");
    // Cleared on each validation, so that a due date accepted in an earlier attempt is not reduced
    // after the customer, the amount or the answer has changed.
    ScadenzaDaRidurre = -1;
    if (risposta && Aggiunta() && Doc.Fattura.NotaAccredito) {
        // Informs and asks, never refuses.
        // In the firm's currency, as the due date it may reduce.
        const Importo totale = TotaleScadenze(ctx);
        const auto p = modConti::CercaScadenzaNotaAccredito(c, QStringLiteral("V"), Doc.IdClifor.value_or(-1), totale, data, registro);
        // An empty question means there is no due date to offer, though there may be a notice.
        // Answering No leaves -1, and the credit note is saved without reducing anything.
        if (p.Domanda.isEmpty()) {
            if (!p.Avviso.isEmpty())
                e.Avvisa(p.Avviso);
        } else if (domande.Chiedi(p.Domanda)) {
            ScadenzaDaRidurre = p.idMovimento;
        }
    }
    if (risposta && DatiModificati)
        if (const auto fuori = modConti::DataFuoriEsercizio(ctx, data, QStringLiteral("data fattura")))
            nega(*fuori, "txtData");
    // Year, sales type, register and progressive together must be unused. As with the document
    // number, a typed value is refused while a proposed one gives way to the next free one.
    if (risposta && Aggiunta()
        && c.Valore(QStringLiteral("SELECT 1 FROM PrimanotaDocumenti WHERE EsercizioIVA = ? AND TipoIVA = 'V' AND NRegistroIVA = ? "
                                   "AND progrIVA = ? LIMIT 1"),
                    {sessione.AnnoIVA, registro, progrIVA})
               .isValid()) {
        if (ProgressivoDigitato())
            nega(RegistrazioneIVA::TestoProgressivoRegistrato(), "txtProgrIVA");
        else if (!RiproponiNumeri(ctx))
            nega(Contatori::TestoNumerazioneEsaurita, "txtProgrIVA");
    }
    // A kind numbered on its own differs from the register by design: asked only about numbers typed.
    if (risposta && progrIVA != Doc.Numero && (accompagnatoria ? NumeriDigitati() : AvvisoNumeroProgressivo))
        chiedi(QStringLiteral("Il numero della fattura è diverso dal progressivo IVA. Questa è una situazione anomala per la "
                              "registrazione di una vendita.")
                   + CrLf + CrLf + QStringLiteral("Sei sicuro di voler proseguire?"),
               "txtProgrIVA");
    // Stops at the first faulty row. Rows are numbered from 1 for the user, so index 0 is reported
    // as row 1.
    if (risposta)
        for (int i = 0; i < Parti.RigheIVA.size(); ++i) {
            const RigaIVA& r = Parti.RigheIVA.at(i);
            const QString riga = QStringLiteral("Nella riga n. ") + QString::number(i + 1);
            if (r.idTabIVA < 0) {
                nega(riga + QStringLiteral(" manca il codice I.V.A."), "grdIVA");
                break;
            }
            // A zero taxable amount is refused on accompanying invoices only; the other kinds may
            // have such a row.
            if (accompagnatoria && r.Imponibile.Zero()) {
                nega(riga + QStringLiteral(" manca l'imponibile"), "grdIVA");
                break;
            }
        }
    // Whatever came before.
    if (TotaleDare(ctx) != TotaleAvere(ctx))
        nega(QStringLiteral("Il totale Dare deve essere uguale al totale Avere"), "grdConti");
    // An empty journal balances, 0 against 0, so the comparison of the two sides does not catch it
    // and the rows have to be counted.
    if (risposta && modGiornale::ContaRigheGiornale(Parti.RigheArticolo) == 0)
        nega(QStringLiteral("Non sono state memorizzate righe contabili per questa registrazione"), "grdConti");
    // The day of the last print is included: with a print up to 31 March, an invoice of 31 March
    // raises the question and one of 1 April does not.
    if (risposta && DatiModificati && sessione.UltimaStampaGiornale.isValid() && sessione.UltimaStampaGiornale >= data)
        chiedi(QStringLiteral("Il libro giornale è già stato stampato in via definitiva per la data di questa fattura. Sei sicuro "
                              "di voler proseguire?"),
               "txtData");
    if (risposta && DatiModificati && sessione.UltimaStampaVendite.isValid() && sessione.UltimaStampaVendite >= data)
        chiedi(QStringLiteral("Il registro I.V.A. vendite è già stato stampato in via definitiva per la data di questa fattura. Sei "
                              "sicuro di voler proseguire?"),
               "txtData");
    // A notice about the accounts used; it neither refuses nor asks.
    if (risposta) {
        QStringList conti;
        for (const RigaGiornale& r : Parti.RigheArticolo)
            conti << r.idConto;
        if (const std::optional<QString> avviso = Fatturazione::AvvisoContiClienti(c, conti))
            e.Avvisa(*avviso);
    }
    // The loop ends at the first refusal because its condition tests risposta. Rows on accounts of
    // a type other than "CE" need no cost centre.
    if (risposta && opzioni.CDC)
        for (int i = 0; risposta && i < Parti.RigheArticolo.size(); ++i) {
            const RigaGiornale& r = Parti.RigheArticolo.at(i);
            if (modConti::TipoConto(ctx.Db(), r.idConto) != QLatin1String("CE"))
                continue;
            const QString cdc = r.CDC.value_or(QString()).trimmed();
            const QString n = QString::number(i + 1);
            if (cdc.isEmpty())
                nega(QStringLiteral("La riga numero ") + n
                         + QStringLiteral(" è priva del centro di costo. E' necessario introdurre il centro di costo prima di "
                                          "proseguire"),
                     "grdConti");
            else if (!modLetture::EsisteCentroDiCosto(ctx.Db(), cdc))
                nega(QStringLiteral("La riga numero ") + n + QStringLiteral(" contiene un centro di costo non registrato."), "grdConti");
        }
    if (risposta && !modDocumenti::NumeroDataCoerenti(c, Doc.Tipo, data, Doc.Numero))
        chiedi(QStringLiteral("Il numero e la data di questa fattura sono in conflitto tra loro. Sei sicuro di voler proseguire?"),
               "txtNumero");
    if (risposta) {
        // A stored invoice is in order among the registrations of its own VAT year, whichever is selected.
        const QVariant esercizio =
            Aggiunta() ? QVariant(sessione.AnnoIVA)
                       : c.Valore(QStringLiteral("SELECT EsercizioIVA FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*idPrimanota});
        if (!modConti::ProgressivoIVACoerente(c, esercizio.toInt(), QStringLiteral("V"), registro, progrIVA, data))
            chiedi(QStringLiteral("Il progressivo IVA e la data di questa fattura sono in conflitto tra loro. Sei sicuro di voler "
                                  "proseguire?"),
                   "txtProgrIVA");
    }
    // The posting rewrites the article and the payment articles whatever changed.
    if (risposta)
        risposta = saldichiusi::ConfermaRegistrazione(c, domande, e, Aggiunta() ? std::nullopt : idPrimanota, Parti, data, true,
                                                      QStringLiteral("txtData"));
    return e;
}

// ---- saving ----

Fatturazione::FatturaScritta Fattura::Scrivi(Scrittura& s, Contesto& ctx, const modDocumenti::ScrittureAggiuntive& azioni) const
{
    // Gathers what the posting needs without changing the invoice, so a write that fails leaves it
    // as it was and can be tried again.
    Fatturazione::DatiRegistrazione dati;
    dati.progrIVA = progrIVA;
    // True only for a new invoice whose progressive was not typed, so the posting can tell a
    // proposal from the user's own choice.
    dati.ProgressivoProposto = Aggiunta() && !ProgressivoDigitato();
    dati.NRegistroIVA = NRegistroIVA.value_or(1);
    dati.ComunicazioneIVA = ComunicazioneIVA;
    dati.Descrizione = Descrizione;
    dati.Parti = Parti;
    // The stamp read at opening, or after the last save, goes back with the data; Applica replaces
    // it with the new one.
    dati.UltimaModifica = UltimaModificaRegistrazione;
    dati.azioni = azioni;
    dati.SpeseBancaEsenti = SpeseBancaEsenti();
    // Only a new credit note whose due date was accepted in Valida carries a reduction, equal to
    // the note's whole due amount. Saving it again later must not reduce the same due date twice.
    if (Aggiunta() && Doc.Fattura.NotaAccredito && ScadenzaDaRidurre > 0) {
        dati.ScadenzaDaRidurre = ScadenzaDaRidurre;
        dati.Riduzione = TotaleScadenze(ctx);
    }
    Fatturazione::FatturaScritta scritta;
    if (!Accompagnatoria()) {
        scritta = Fatturazione::Registra(s, ctx, Doc, m_riepilogo, dati);
    } else {
        // No withholding on an accompanying invoice: its columns are stored as 0.
        Documento d = Doc;
        d.Fattura.UsaRitenutaAcconto = false;
        d.Fattura.PercRitAcconto = 0;
        d.Fattura.ImportoRitAcc = Importo();
        scritta = Fatturazione::Registra(s, ctx, d, m_riepilogo, dati);
    }
    if (Aggiunta())
        scritta.documento.Avviso = AvvisoNumeri(scritta);
    return scritta;
}

void Fattura::Applica(Contesto& ctx, const Fatturazione::FatturaScritta& scritta)
{
    // A refused registration changes nothing in memory, so the invoice stays as the user left it.
    if (scritta.registrazione.Rifiuto)
        return;
    Doc.Applica(ctx, scritta.documento);
    // The key comes first because the reads below use it, and the registration date follows
    // because TotaleScadenze, through MonetaAnno, depends on it.
    idPrimanota = scritta.registrazione.chiave;
    UltimaModificaRegistrazione = scritta.registrazione.UltimaModifica;
    DataRegistrazione = contabilita::DataDaDb(ctx.Db().Valore(
        QStringLiteral("SELECT DataRegistrazione FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*idPrimanota}));
    ProgressivoRiproposto = false;
    // The stored parts are read back so that memory holds what was really written; the model and
    // the register are carried over as in Apri.
    Registrazione letta = Registrazione::Leggi(ctx.Db(), *idPrimanota);
    letta.ModelloInUso = Parti.ModelloInUso;
    letta.RigheModello = Parti.RigheModello;
    letta.NRegistroIVA = NRegistroIVA.value_or(1);
    Parti = letta;
    // The saved amount becomes the new reference for ScadenzeDiscordi, and the reduction is worked
    // out again from the due dates just read.
    m_baseMemorizzata = BaseTestata();
    m_scadenzeRidotte = modScadenze::Ridotte(ctx.Db(), *idPrimanota, Parti.ElencoScadenze, TotaleScadenze(ctx));
    // The reduction has been used by this save and must not be offered to the next one.
    ScadenzaDaRidurre = -1;
    DatiModificati = false;
    PagamentiModificati = false;
}

}  // namespace modFatture
