/*
 * Prints invoices, delivery notes, quotes, generic documents and orders as lines of text on
 * letterhead paper. Stampa chooses the function for the kind, and each of these ends in Esegui,
 * which sets the font, loads the data and runs the page loop. A composing function per family
 * returns a Parti, whose callbacks print the page heading, one row and the closing; StampaPagine
 * calls them in that order over as many pages as the rows need. They write through one shared
 * Cornice, and they hold references to it and to the document data, so both must outlive the loop.
 */
#include "documents/StampaCartaIntestata.h"

#include <cmath>
#include <functional>

#include "core/Contesto.h"
#include "core/DatiUtente.h"
#include "core/TipiDocumento.h"
#include "core/modDate.h"
#include "core/Record.h"
#include "core/modNumeriDocumento.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "documents/DatiStampa.h"
#include "documents/modFatture.h"
#include "documents/modGrigliaRighe.h"
#include "documents/modImportiRiga.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

namespace StampaCartaIntestata {

namespace {

using DatiStampa::DatiStampaDocumento;
using modTesto::ValoreNumero;

// Text made only of blanks counts as empty, so such a field takes no line or label where this test
// guards it.
bool Pieno(const QString& t) { return !t.trimmed().isEmpty(); }

// Postcode, town and province on one line: "20100 MILANO (MI)".
QString Localita(const QString& cap, const QString& citta, const QString& provincia)
{
    // Separators are added only beside a part that is present: without a postcode the result is
    // "MILANO (MI)", without a province "20100 MILANO".
    QString t = cap;
    if (Pieno(cap))
        t += u' ';
    t += citta;
    if (Pieno(provincia))
        t += QStringLiteral(" (") + provincia + u')';
    return t;
}

// The page frame: the letterhead font, the kind's margins, lines built by character columns,
// rules, bold lines and the page-full test before each row.
class Cornice {
public:
    // Must be built after the letterhead font is set and before any change of weight, because it
    // records here whether that font is bold by itself. The left margin is also fixed at this
    // point for the lines built later.
    Cornice(Contesto& ctx, Stampante& s, const OpzioniDocumento& o)
        : ctx(ctx), s(s), o(o), m_riga(s), m_fontGrassetto(s.CarattereCorrente().Grassetto)
    {
        m_riga.IniziaRiga(o.MargineSinistro);
    }

    // Borrowed, not owned: context, printer and options must live longer than the frame.
    Contesto& ctx;
    Stampante& s;
    const OpzioniDocumento& o;

    // Texts placed with Colonna gather on one line until Riga() prints it, so a group of Colonna
    // calls needs a closing Riga().
    void Colonna(const QString& testo, int colonna) { m_riga.ColonnaRiga(testo, colonna); }
    void Riga() { m_riga.StampaRiga(); }
    void Riga(const QString& testo, int colonna = 1)
    {
        Colonna(testo, colonna);
        Riga();
    }
    // A rule of 82 dashes as wide as the font prints them, taking exactly one line.
    void Linea()
    {
        // The position is saved because drawing may move it. It is put back before the empty text
        // is printed, and that print is what moves down by one line.
        const double x = std::round(s.X());
        const double y = std::round(s.Y());
        const QString trattini(LunghezzaRiga, u'-');
        // Half a line down, so the rule runs through the middle of its line, about where dashes
        // would stand.
        const double altezza = s.Y() + s.AltezzaRiga() / 2;
        s.Linea(o.MargineSinistro, altezza, o.MargineSinistro + s.LarghezzaTesto(trattini), altezza);
        s.ImpostaX(x);
        s.ImpostaY(y);
        s.Stampa(QString());
    }
    // Bold for the lines that follow; a bold font stays bold throughout.
    void Grassetto(bool si)
    {
        // Without this return, Grassetto(false) would take the weight away from a font that was
        // chosen bold.
        if (m_fontGrassetto)
            return;
        // Changing a copy of the current font keeps its other properties as they are.
        Stampante::Carattere c = s.CarattereCorrente();
        c.Grassetto = si;
        s.ImpostaCarattere(c);
    }
    // "Pag. " and the job's page number in two columns ("**" from page 100).
    QString Pagina() const { return QStringLiteral("Pag. ") + modTesto::NumeroInColonna(ValoreNumero(s.Pagina()), 2); }

private:
    modStampa::RigaStampante m_riga;
    bool m_fontGrassetto;
};

// What a kind prints in the frame.
struct Parti {
    // Called once on each page, with the position already at the top margin; it leaves the printer
    // where the first row goes.
    std::function<void()> intestazione;
    std::function<void(const RigaDocumento&)> riga;
    std::function<void()> fine;  // after the rule at 210 mm
};

// The row index lives outside the page loop, so each page resumes at the row where the previous
// one stopped. The heading repeats on each page, while the closing part runs once, on the last. A
// document without rows still gets one page with heading and closing.
void StampaPagine(Cornice& k, const VociDocumento& voci, const Parti& p)
{
    Stampante& s = k.s;
    qsizetype i = 0;
    for (;;) {
        if (k.o.StampareDatiDitta) {
            // The firm's data may be printed in another font; putting this one back lets the
            // heading start in the letterhead font.
            const Stampante::Carattere carattere = s.CarattereCorrente();
            modDatiUtente::StampaDatiUtente(k.ctx, s, k.o.MargineSinistroDatiUtente, k.o.MargineSuperioreDatiUtente);
            s.ImpostaCarattere(carattere);
        }
        // An absolute position: the heading starts at the same height whether or not the firm's
        // data were printed.
        s.ImpostaY(k.o.MargineSuperiore);
        p.intestazione();
        bool piena = false;
        while (i < voci.size()) {
            // Tested before a row and only while rows remain. A row that starts exactly at the
            // limit is still printed, and if the last row goes past it the loop ends with `piena`
            // false, so no page with a heading and no rows follows.
            if (s.Y() > FinePagina) {
                piena = true;
                break;
            }
            p.riga(voci[i++]);
        }
        if (!piena)
            break;
        // A full page ends with its rule at the fixed height and without totals; those wait for
        // the last page.
        s.ImpostaY(LineaChiusura);
        k.Linea();
        s.NuovaPagina();
    }
    s.ImpostaY(LineaChiusura);
    k.Linea();
    p.fine();
}

using Componi = std::function<Parti(Cornice&, const DatiStampaDocumento&)>;

// The steps every kind takes: font, data, the supplier's codes, the compound-discount notice,
// the pages, the end of the job or its abandonment.
EsitoStampa Esegui(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento, TipoDocumento tipo, const Componi& componi)
{
    // The font comes first because the frame takes its weight and line measures from it. Each
    // refusal below cancels the job with Annulla and returns Abbandonato; Fine is reached only
    // when all pages have gone through.
    if (!modStampa::ImpostaFontStampante(s, ctx.Opzioni.CarattereStampaSuCartaIntestata, avvisi)) {
        s.Annulla();
        return EsitoStampa::Abbandonato;
    }
    // Not const, since a supplier order may have the codes in its rows replaced before printing.
    std::optional<DatiStampaDocumento> dati = DatiStampa::ParteInizialeStampa(ctx, tipo, idDocumento);
    if (!dati) {
        avvisi.Rifiuta(DatiStampa::TestoAnagraficaMancante);
        s.Annulla();
        return EsitoStampa::Abbandonato;
    }
    // `opzioni` is a pointer to member, so the kind's table entry selects its own options block
    // inside ctx.Opzioni and no switch is needed here.
    const OpzioniDocumento& o = ctx.Opzioni.*(TipiDocumento::Di(tipo).opzioni);
    // The rows in memory only: the stored rows keep the firm's codes.
    if (tipo == TipoDocumento::OrdineFornitore && o.StampaCodicePressoFornitore && dati->Documento.IdClifor)
        DatiStampa::SostituisciCodiciFornitore(ctx, dati->Voci, *dati->Documento.IdClifor);
    // An empty notice means the kind has none, and the rows are not searched. Otherwise a single
    // "+" in any discount text, as in 12+3, is enough; the notice is given once and printing goes
    // on.
    const QString avviso = AvvisoScontoInCascata(tipo);
    if (!avviso.isEmpty() &&
        std::any_of(dati->Voci.cbegin(), dati->Voci.cend(), [](const RigaDocumento& v) { return v.ScontoTxt.contains(u'+'); }))
        avvisi.Avvisa(avviso);

    // Taken after the letterhead font was set, and put back before the job ends, so a weight
    // changed by the callbacks does not remain on the printer.
    const Stampante::Carattere prima = s.CarattereCorrente();
    try {
        Cornice k(ctx, s, o);
        // The Parti returned by `componi` is a temporary that lasts until StampaPagine returns;
        // the frame and the data its callbacks refer to are locals that last longer.
        StampaPagine(k, dati->Voci, componi(k, *dati));
    } catch (const ErroreStampante&) {
        // A printer error on any page abandons the whole job, including the pages already
        // composed.
        avvisi.Rifiuta(QStringLiteral("Impossibile stampare"));
        s.Annulla();
        return EsitoStampa::Abbandonato;
    }
    s.ImpostaCarattere(prima);
    s.Fine();
    return EsitoStampa::Stampato;
}

// ---- the row line and column heading of the priced kinds ----

QString TitoliColonne(bool estesa)
{
    // With the extended description the code has no column and the description moves to 1. The
    // other titles end where the values of RigaPrezzata end: "Q.ta" covers 61 to 64, and the
    // quantity printed from 59 in six places also ends at 64; "Prezzo" ends at 75, like the ten
    // places from 66.
    QString t;
    modStampa::AccodaInColonna(t, estesa ? QStringLiteral("Descrizione") : QStringLiteral("Codice"), 1);
    if (!estesa)
        modStampa::AccodaInColonna(t, QStringLiteral("Descrizione"), 18);
    modStampa::AccodaInColonna(t, QStringLiteral("Q.ta"), 61);
    modStampa::AccodaInColonna(t, QStringLiteral("Prezzo"), 70);
    modStampa::AccodaInColonna(t, QStringLiteral("Sc"), 77);
    modStampa::AccodaInColonna(t, QStringLiteral("IVA"), 80);
    return t;
}

// Stored as a row callback and called after the composing function has returned, so currency and
// rates are held by value; only the frame is a reference.
struct RigaPrezzata {
    Cornice& k;
    bool estesa;
    bool prezzi;
    QString moneta;
    modImportiRiga::AliquoteIVA aliquote;

    void operator()(const RigaDocumento& v) const
    {
        // The floating value serves the size and zero tests; the printed text is formatted from
        // the exact quantity.
        const double quantita = decimale::ToDouble(v.Quantita);
        // Chooses between a six-place and an eight-place quantity column. With decimals 999 is
        // still narrow and 1000 is wide; without them the change falls between 999999 and 1000000.
        const bool larga = k.ctx.Opzioni.QuantitaConDecimali ? quantita > 999 : quantita > 999999;
        if (estesa) {
            k.Colonna(v.Descrizione, 1);
        } else {
            k.Colonna(v.Codice, 1);
            // A wide quantity starts at 57 instead of 59. Cut to 38 characters, the description
            // ends at 55 (18 + 38 - 1) and leaves a blank before it.
            k.Colonna(larga ? v.Descrizione.left(38) : v.Descrizione, 18);
        }
        // A zero quantity leaves its column blank, as suits a row that carries only text.
        if (quantita != 0) {
            const QString q = modTesto::FormattaQuantita(k.ctx, v.Quantita);
            if (larga)
                k.Colonna(modTesto::AllineaDestra(q, 8), 57);
            else
                k.Colonna(modTesto::AllineaDestra(q.right(6), 6), 59);
        }
        // The price whole: without thousands separators when they do not fit its ten columns,
        // and past them when it is still wider; discount and rate then follow after a blank.
        if (prezzi && v.Prezzo.cifre != 0)
            k.Colonna(modTesto::AllineaDestra(modTesto::FormattaPrezzo(k.ctx, v.Prezzo, moneta, 10), 10), 66);
        // Prints the numeric discount without decimals, not the discount text. The parts of a
        // compound one such as 12+3 therefore do not appear, which is why Esegui looks for them
        // beforehand.
        k.Colonna(QLatin1Char(' ') + modTesto::ImportoInColonnaNoZero(ValoreNumero(decimale::ToDouble(v.Sconto)), 2, 0), 76);
        // A row without a VAT code is given rate 0 instead of a lookup.
        k.Colonna(QLatin1Char(' ') + modTesto::ImportoInColonnaNoZero(ValoreNumero(double(v.IdTabIVA ? aliquote(*v.IdTabIVA) : 0)), 2, 0), 80);
        k.Riga();
    }
};

// The party at column 46 in bold: names, address, second address when there is one, town.
void BloccoParte(Cornice& k, const DatiStampaDocumento& d)
{
    // An empty second name still takes its line, so the address keeps its height on the page; only
    // the second address line comes and goes. Bold is switched off at the end because the lines
    // that follow count on normal weight.
    k.Grassetto(true);
    k.Riga(d.Cliente.RagioneSociale1, 46);
    k.Riga(d.Cliente.RagioneSociale2, 46);
    k.Riga(d.Cliente.Indirizzo, 46);
    if (Pieno(d.Cliente.Indirizzo2))
        k.Riga(d.Cliente.Indirizzo2, 46);
    k.Riga(Localita(d.Cliente.cap, d.Cliente.Citta, d.Cliente.Provincia), 46);
    k.Grassetto(false);
}

// The destination at column 6 beside the client at column 46, with the heading above them.
struct Indirizzo {
    // One shape for two sources, the linked destination and the address typed into a delivery
    // note, so that BloccoDestinazione need not tell them apart.
    QString nome1, nome2, via, via2, localita;
};
void BloccoDestinazione(Cornice& k, const Indirizzo& dest, const DatiStampaDocumento& d)
{
    k.Grassetto(true);
    // One string holds both titles; the blanks inside it bring the second one over the client's
    // column at 46.
    k.Riga(QStringLiteral("Luogo di destinazione                   Destinatario/Int. fattura"), 6);
    k.Grassetto(false);
    k.Riga();
    // Puts both parties on the same line. An empty text on one side leaves that half blank and
    // does not shift the other.
    const auto coppia = [&](const QString& a, const QString& b) {
        k.Colonna(a, 6);
        k.Colonna(b, 46);
        k.Riga();
    };
    coppia(dest.nome1, d.Cliente.RagioneSociale1);
    coppia(dest.nome2, d.Cliente.RagioneSociale2);
    coppia(dest.via, d.Cliente.Indirizzo);
    // The line is needed as soon as either side has a second address, and is left out when neither
    // has one.
    if (Pieno(dest.via2) || Pieno(d.Cliente.Indirizzo2))
        coppia(dest.via2, d.Cliente.Indirizzo2);
    coppia(dest.localita, Localita(d.Cliente.cap, d.Cliente.Citta, d.Cliente.Provincia));
    k.Riga();
}

// Accompanying invoices use this in every case, delivery notes when no destination was typed into
// them.
Indirizzo DestinazioneCliFor(const DatiStampaDocumento& d)
{
    return {d.Destinazione.RagioneSociale1, d.Destinazione.RagioneSociale2, d.Destinazione.Indirizzo,
            d.Destinazione.Indirizzo2, Localita(d.Destinazione.cap, d.Destinazione.Citta, d.Destinazione.Provincia)};
}

// The title line: the text at column 1 and the page number at column 76, in bold.
void Titolo(Cornice& k, const QString& testo)
{
    // The page number is read while the line is printed, so each repeated heading shows its own
    // page. "Pag. " and two digits from column 76 end at 82, the width of the rule.
    k.Grassetto(true);
    k.Colonna(testo, 1);
    k.Colonna(k.Pagina(), 76);
    k.Riga();
    k.Grassetto(false);
}

void Pagamento(Cornice& k, const DatiStampaDocumento& d, const QString& banca, const QString& banca2)
{
    if (Pieno(d.DesPag))
        k.Riga(QStringLiteral("Cond. pagamento:   ") + d.DesPag);
    if (Pieno(banca))
        k.Riga(QStringLiteral("Banca di appoggio: ") + banca);
    // The 19 blanks equal the length of "Banca di appoggio: ", so the second bank lines up under
    // the first.
    if (Pieno(banca2))
        k.Riga(QString(19, u' ') + banca2);
}

// Needs the same `estesa` value as the RigaPrezzata of the document, otherwise the titles stand
// over the wrong columns.
void TestataRighe(Cornice& k, bool estesa)
{
    k.Linea();
    k.Riga(TitoliColonne(estesa));
    k.Linea();
}

// The transport block of accompanying invoices and delivery notes, closed by its rule.
void BloccoTrasporto(Cornice& k, const DatiStampaDocumento& d)
{
    // Each line appears when at least one of its fields is filled, and fields have fixed columns.
    // With only a weight, for example, the first line holds "Peso: " at 47 and nothing before it.
    // The final rule is printed in every case.
    const modDocumenti::DatiTrasporto& t = d.Documento.Trasporto;
    const QString causale = t.Causale;
    const double peso = t.Peso;
    const qint64 colli = t.NColli;
    if (colli != 0 || peso != 0 || Pieno(causale)) {
        if (Pieno(causale))
            k.Colonna(QStringLiteral("Causale del trasporto: ") + causale, 1);
        if (peso != 0)
            k.Colonna(QStringLiteral("Peso: ") + modRigheDocumento::TestoNumero(peso), 47);
        if (colli != 0)
            k.Colonna(QStringLiteral("N. Colli: ") + QString::number(colli), 61);
        k.Riga();
    }
    // Unlike the line above, either field brings out both labels, so one of them can stand with
    // nothing after it.
    if (Pieno(t.AspBeni) || Pieno(t.Porto)) {
        k.Colonna(QStringLiteral("Aspetto dei beni:      ") + t.AspBeni, 1);
        k.Colonna(QStringLiteral("Porto: ") + t.Porto, 61);
        k.Riga();
    }
    const QString aCura = t.ACura;
    const QDate partenza = t.DataPart;
    const QString ora = t.OraPart;
    if (Pieno(aCura) || partenza.isValid() || Pieno(ora)) {
        if (Pieno(aCura)) {
            // Maps the stored letter to the party in charge of the transport; other letters give
            // an empty name.
            const QString chi = aCura == u"M" ? QStringLiteral("MITTENTE")
                                : aCura == u"D" ? QStringLiteral("DESTINATARIO")
                                : aCura == u"V" ? QStringLiteral("VETTORE")
                                                : QString();
            k.Colonna(QStringLiteral("Trasporto a cura del ") + chi, 1);
        }
        // A departure time without a date is enough to bring out this text.
        if (partenza.isValid() || Pieno(ora))
            k.Colonna(QStringLiteral("Inizio trasporto ") + modDate::DataInTesto(partenza) + u' ' + ora, 47);
        k.Riga();
    }
    for (const QString& vettore : {t.Vettore1, t.Vettore2})
        if (Pieno(vettore))
            k.Riga(QStringLiteral("Vettore: ") + vettore);
    const modDocumenti::NoteDocumento& note = d.Documento.Note;
    if (Pieno(note.Note1))
        k.Riga(QStringLiteral("Note   : ") + note.Note1);
    // Nine blanks match the length of "Note   : ", which aligns the second note with the first.
    if (Pieno(note.Note2))
        k.Riga(QString(9, u' ') + note.Note2);
    k.Linea();
}

// ---- invoices ----

struct TotaliFattura {
    // `righe` is the sum of the rows and `netto` the goods value from the invoice figures; the
    // closing prints the customary discount between them. `spese` covers bank and transport, while
    // stamp duty stays apart in `bolli`.
    Importo righe, netto, trasporto, banca, bolli, spese, iva, ritenuta, totale;
    RiepilogoIVA riepilogo;
};

TotaliFattura CalcolaTotali(Contesto& ctx, const DatiStampaDocumento& d, bool accompagnatoria,
                            const modImportiRiga::AliquoteIVA& aliquote)
{
    const modDocumenti::Documento& doc = d.Documento;
    const modDocumenti::DatiFattura& f = doc.Fattura;
    const QString moneta = Codici::Codice(doc.Moneta);
    // The firm's currency, needed both for the invoice figures and to express the withholding in
    // the document's currency.
    const ::Moneta ditta = Codici::MonetaInUso(ctx.Opzioni.MonetaDefault);
    // The invoice's own figures, as its window computes them.
    const modFatture::FigureFattura figure =
        modFatture::Figure(doc, d.Voci, ditta, Fatturazione::SpeseBancaEsentiDocumento(ctx, doc), aliquote);
    TotaliFattura t;
    // The one amount summed here directly from the rows. Apart from the withholding, the others
    // come from `figure`, so the print agrees with what that shared calculation gives elsewhere.
    t.righe = modImportiRiga::TotaleImportoRighe(d.Voci, moneta, doc.PrezziUnitariIVACompresa, doc.TipoCalcoloImportoRighe, aliquote);
    t.trasporto = figure.SpeseTrasporto;
    t.banca = figure.SpeseBanca;
    t.bolli = figure.SpeseBolli;
    t.riepilogo = figure.Riepilogo;
    t.iva = figure.IVA();
    t.netto = figure.NettoMerce;
    t.spese = t.banca + t.trasporto;
    t.totale = figure.Totale();
    // Zero for an accompanying invoice, whose closing prints no withholding.
    t.ritenuta = accompagnatoria ? Importo() : modDocumenti::InMonetaDocumento(f.ImportoRitAcc, doc.Moneta, ditta);
    return t;
}

// Shared by both invoice kinds, which pass the number through the formatter with the document's
// year; the other kinds print the bare number.
QString Numero(Contesto& ctx, const modDocumenti::Documento& doc)
{
    return modNumeriDocumento::FormattaNumeroDocumento(ctx, doc.Numero, QString(), doc.Anno(), 0);
}

// The callbacks run after this function has returned. Currency, rates and wording are therefore
// captured by value, and references are kept only to objects that outlive the page loop.
Parti ComponiFattura(Cornice& k, const DatiStampaDocumento& d)
{
    Contesto& ctx = k.ctx;
    const modDocumenti::Documento& doc = d.Documento;
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(ctx.Db());
    const QString m = Codici::Codice(doc.Moneta);
    // Any code other than "L" is written as Euro. Both words have four letters, so the amounts
    // keep their columns whichever is used. The trimmed form serves the lines that set their own
    // gap before a narrower amount.
    const QString cw = m == u"L" ? QStringLiteral("Lire ") : QStringLiteral("Euro ");
    const QString cwt = cw.trimmed();
    const auto imp = [m](const Importo& i, int w) { return modTesto::ImportoInteroMoneta(ValoreNumero(i), w, m); };

    Parti p;
    p.intestazione = [&k, &d, &ctx] {
        const modDocumenti::Documento& doc = d.Documento;
        BloccoParte(k, d);
        k.Riga(QStringLiteral("Partita I.V.A. ") + d.Cliente.PartitaIVA);
        if (Pieno(d.Cliente.CodiceFiscale))
            k.Riga(QStringLiteral("Codice Fiscale ") + d.Cliente.CodiceFiscale);
        k.Linea();
        // A credit note changes the wording here and beside the total; the rest of the layout is
        // the invoice's.
        Titolo(k, (doc.Fattura.NotaAccredito ? QStringLiteral("Nota di accredito") : QStringLiteral("Fattura")) +
                      QStringLiteral(" n. ") + Numero(ctx, doc) + QStringLiteral(" del ") + modDate::DataInTesto(doc.Data));
        Pagamento(k, d, doc.Importi.BancaAppoggio, doc.Importi.BancaAppoggio2);
        TestataRighe(k, doc.DescrizioneEstesa);
    };
    // The option hides the unit price of the rows only; code, quantity, discount and rate are
    // still passed on.
    p.riga = RigaPrezzata{k, doc.DescrizioneEstesa, k.o.StampaPrezziPerCiascunaRiga, m, aliquote};
    p.fine = [&k, &d, &ctx, aliquote, m, cw, cwt, imp] {
        const modDocumenti::Documento& doc = d.Documento;
        const modDocumenti::DatiFattura& f = doc.Fattura;
        // Computed in the closing callback, hence once per job and not on each page.
        const TotaliFattura t = CalcolaTotali(ctx, d, false, aliquote);
        // Without a customary discount the row total and the percentage are left out, and the line
        // shows the net value alone.
        if (f.ScontoAbituale != 0) {
            k.Colonna(QStringLiteral("Totale voci ") + cw + u' ' + imp(t.righe, 11), 1);
            k.Colonna(QStringLiteral("Sconto ") + modTesto::ImportoInColonna(ValoreNumero(f.ScontoAbituale), 5, 2) + u'%', 40);
        }
        k.Colonna(QStringLiteral("Netto voci ") + cw + u' ' + imp(t.netto, 11), 55);
        k.Riga();
        // Depends on transport plus bank charges; stamp duty does not bring this line out and has
        // its own further down.
        if (!t.spese.Zero()) {
            k.Colonna(QStringLiteral("Trasp./varie ") + m + QStringLiteral(". ") + imp(t.trasporto, 7), 1);
            k.Colonna(QStringLiteral("Spese banca ") + m + QStringLiteral(". ") + imp(t.banca, 7), 30);
            k.Colonna(QStringLiteral("Totale spese ") + cw + QStringLiteral("   ") + imp(t.spese, 7), 55);
            k.Riga();
        }
        for (const RigaRiepilogoIVA& r : t.riepilogo) {
            QString l = QStringLiteral("I.V.A. ") + modTesto::ImportoInColonna(ValoreNumero(double(r.Aliquota)), 2, 0) +
                        QStringLiteral("% Imponibile ") + cw + imp(r.Imponibile, 11);
            // For a zero rate the option puts the description of the VAT code where the tax amount
            // would be, which explains why no tax is due.
            if (r.Aliquota == 0 && ctx.Opzioni.Fatturazione.StampaDescrIVASeAliquota0)
                l += u' ' + modGrigliaRighe::DescrizioneIva(ctx.Db(), r.IdTabIVA);
            else
                l += QStringLiteral("   Imposta ") + cw + QStringLiteral("    ") + imp(r.Imposta, 11);
            k.Riga(l, 14);
        }
        // With a single rate its own line already shows the whole tax, so the sum would only
        // repeat it.
        if (t.riepilogo.size() > 1)
            k.Riga(QStringLiteral("Totale I.V.A. ") + cwt + imp(t.iva, 10), 55);
        if (!t.bolli.Zero())
            k.Riga(QStringLiteral("Spese bolli ") + cwt + QStringLiteral("  ") + imp(t.bolli, 10), 55);
        k.Linea();
        // Decides both the withholding text at the left of the total line and the net line after
        // the rule, so the two cannot disagree.
        const bool ritenuta = DatiStampa::ApplicaRitenuta(ctx, d.UsaRitenutaAcconto);
        if (ritenuta)
            k.Colonna(QStringLiteral("Ritenuta d'acconto ") + modTesto::ImportoInColonna(ValoreNumero(f.PercRitAcconto), 2, 0) +
                          QStringLiteral("% ") + cw + imp(t.ritenuta, 11),
                      1);
        // Shares its line with the withholding text, when there is one; the total shown has not
        // been reduced by it.
        k.Colonna((f.NotaAccredito ? QStringLiteral("Totale nota    ") : QStringLiteral("Totale fattura ")) + cw + imp(t.totale, 11), 52);
        k.Riga();
        k.Linea();
        // Only a withholding that applies is taken off the total.
        if (ritenuta && !t.ritenuta.Zero()) {
            // With a total of 122,00 and a withholding of 20,00, this line shows 102,00 to pay.
            k.Grassetto(true);
            k.Riga(QStringLiteral("Netto a pagare ") + cw + imp(t.totale - t.ritenuta, 11), 52);
            k.Grassetto(false);
        }
    };
    return p;
}

// Follows ComponiFattura but sets the destination beside the client, has no credit note wording
// and no withholding, and ends with the transport block.
Parti ComponiFatturaAcc(Cornice& k, const DatiStampaDocumento& d)
{
    Contesto& ctx = k.ctx;
    const modDocumenti::Documento& doc = d.Documento;
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(ctx.Db());
    const QString m = Codici::Codice(doc.Moneta);
    const auto imp = [m](const Importo& i, int w) { return modTesto::ImportoInteroMoneta(ValoreNumero(i), w, m); };

    Parti p;
    p.intestazione = [&k, &d, &ctx] {
        const modDocumenti::Documento& doc = d.Documento;
        BloccoDestinazione(k, DestinazioneCliFor(d), d);
        k.Riga(QStringLiteral("Partita I.V.A. ") + d.Cliente.PartitaIVA);
        if (Pieno(d.Cliente.CodiceFiscale))
            k.Riga(QStringLiteral("Codice Fiscale ") + d.Cliente.CodiceFiscale);
        k.Linea();
        Titolo(k, QStringLiteral("Fattura n. ") + Numero(ctx, doc) + QStringLiteral(" del ") + modDate::DataInTesto(doc.Data));
        Pagamento(k, d, doc.Importi.BancaAppoggio, doc.Importi.BancaAppoggio2);
        TestataRighe(k, doc.DescrizioneEstesa);
    };
    p.riga = RigaPrezzata{k, doc.DescrizioneEstesa, k.o.StampaPrezziPerCiascunaRiga, m, aliquote};
    p.fine = [&k, &d, &ctx, aliquote, m, imp] {
        const modDocumenti::DatiFattura& f = d.Documento.Fattura;
        const TotaliFattura t = CalcolaTotali(ctx, d, true, aliquote);
        // Amounts here carry the currency code and a dot, as in "L. ", where the plain invoice
        // writes the currency's name.
        const QString mp = m + QStringLiteral(". ");
        if (f.ScontoAbituale != 0) {
            k.Colonna(QStringLiteral("Totale voci ") + mp + imp(t.righe, 11), 1);
            k.Colonna(QStringLiteral("Sconto ") + modTesto::ImportoInColonna(ValoreNumero(f.ScontoAbituale), 5, 2) + u'%', 40);
        }
        k.Colonna(QStringLiteral("Netto voci  ") + mp + imp(t.netto, 11), 57);
        k.Riga();
        if (!t.spese.Zero()) {
            k.Colonna(QStringLiteral("Trasp./varie ") + mp + imp(t.trasporto, 7), 1);
            k.Colonna(QStringLiteral("Spese banca ") + mp + imp(t.banca, 7), 30);
            k.Colonna(QStringLiteral("Totale spese ") + m + QStringLiteral(".    ") + imp(t.spese, 7), 57);
            k.Riga();
        }
        // Each rate prints its tax amount, zero included; the option that describes zero rates is
        // applied by the plain invoice alone.
        for (const RigaRiepilogoIVA& r : t.riepilogo)
            k.Riga(QStringLiteral("I.V.A. ") + modTesto::ImportoInColonna(ValoreNumero(double(r.Aliquota)), 2, 0) +
                       QStringLiteral("% Imponibile ") + mp + imp(r.Imponibile, 11) + QStringLiteral(" Imposta ") + m +
                       QStringLiteral(".     ") + imp(r.Imposta, 11),
                   20);
        if (t.riepilogo.size() > 1)
            k.Riga(QStringLiteral("Totale I.V.A. ") + m + u'.' + imp(t.iva, 10), 57);
        // As the invoice prints it: the total is what is booked and falls due.
        if (!t.bolli.Zero())
            k.Riga(QStringLiteral("Spese bolli   ") + m + u'.' + imp(t.bolli, 10), 57);
        k.Linea();
        k.Riga(QStringLiteral("Totale fattura ") + mp + imp(t.totale, 11), 54);
        k.Linea();
        // Comes after the total and draws its own closing rule, so none is added here.
        BloccoTrasporto(k, d);
    };
    return p;
}

// ---- delivery notes ----

Parti ComponiBolla(Cornice& k, const DatiStampaDocumento& d)
{
    // The letterhead delivery note has no prices and no totals. Its rows hold code, quantity and
    // description, and its closing part is the transport block alone.
    Parti p;
    p.intestazione = [&k, &d] {
        // The address typed into the note takes the place of the linked destination as a whole;
        // its fields are not mixed with the linked ones.
        const bool digitata = d.Documento.Bolla.DestinazioneInBolla;
        const modDocumenti::IndirizzoDestinazione& a = d.Documento.Bolla.Indirizzo;
        const Indirizzo dest = digitata ? Indirizzo{a.RagioneSociale1, a.RagioneSociale2, a.Indirizzo, a.Indirizzo2,
                                                    Localita(a.Cap, a.Citta, a.Provincia)}
                                        : DestinazioneCliFor(d);
        BloccoDestinazione(k, dest, d);
        const QString piva = d.Cliente.PartitaIVA;
        // A single line for either code, with the fiscal code standing in for a blank VAT number;
        // the invoices print the two on separate lines.
        k.Riga(QStringLiteral("Partita I.V.A. ") + (Pieno(piva) ? piva : d.Cliente.CodiceFiscale), 46);
        k.Linea();
        Titolo(k, QStringLiteral("Documento di trasporto n. ") + QString::number(d.Documento.Numero) + QStringLiteral(" del ") +
                      modDate::DataInTesto(d.Documento.Data));
        k.Linea();
        // The blanks in this string set the titles over the columns of the row callback below, 1,
        // 20 and 31, so a change to one needs a change to the other.
        k.Riga(QStringLiteral("Codice             Quantità   Descrizione"));
        k.Linea();
    };
    p.riga = [&k](const RigaDocumento& v) {
        k.Colonna(v.Codice, 1);
        // A zero quantity stays blank. Eight places from column 20 end at 27, under the last
        // letter of the title.
        if (v.Quantita.cifre != 0)
            k.Colonna(modTesto::AllineaDestra(modTesto::FormattaQuantita(k.ctx, v.Quantita), 8), 20);
        k.Colonna(v.Descrizione, 31);
        k.Riga();
    };
    p.fine = [&k, &d] { BloccoTrasporto(k, d); };
    return p;
}

// ---- quotes, generic documents and orders ----

Parti ComponiPrezzato(Cornice& k, const DatiStampaDocumento& d, TipoDocumento tipo)
{
    // One layout for quotes, generic documents and both order kinds. Most differences hang on
    // `fornitore`: a supplier order shows number, prices and totals whatever the options say,
    // lists its carriers, and omits the VAT number and the offer conditions.
    Contesto& ctx = k.ctx;
    const modDocumenti::Documento& doc = d.Documento;
    const OpzioniDocumento& o = k.o;
    const bool fornitore = tipo == TipoDocumento::OrdineFornitore;
    // One flag drops both the number in the title and the line of totals.
    const bool senzaNumero = !fornitore && o.NonStampareNumeroETotale;
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(ctx.Db());
    const QString m = Codici::Codice(doc.Moneta);

    QString titolo;
    // The title is built once, before printing, since it is the same on each page; Titolo adds the
    // page number. The default branch serves supplier orders.
    switch (tipo) {
    case TipoDocumento::Preventivo: titolo = QStringLiteral("Preventivo"); break;
    case TipoDocumento::DocGenerico: titolo = o.TestoPersonalizzatoScritta; break;
    case TipoDocumento::OrdineCliente:
        titolo = o.PersonalizzaScritta ? o.TestoPersonalizzatoScritta : QStringLiteral("Ordine cliente");
        break;
    default: titolo = QStringLiteral("Ordine"); break;
    }
    if (!senzaNumero)
        titolo += QStringLiteral(" n. ") + QString::number(doc.Numero);
    titolo += QStringLiteral(" del ") + modDate::DataInTesto(doc.Data);

    Parti p;
    p.intestazione = [&k, &d, fornitore, titolo] {
        BloccoParte(k, d);
        if (!fornitore) {
            const QString piva = d.Cliente.PartitaIVA;
            k.Riga(QStringLiteral("Partita I.V.A. ") + (Pieno(piva) ? piva : d.Cliente.CodiceFiscale));
        }
        k.Linea();
        Titolo(k, titolo);
        if (!fornitore) {
            // Inside this callback `o` means the offer's conditions and hides the options of the
            // same name outside.
            const modDocumenti::CondizioniOfferta& o = d.Documento.Offerta;
            if (Pieno(o.ConsegnaPrevista))
                k.Riga(QStringLiteral("Consegna prevista: ") + o.ConsegnaPrevista);
            if (Pieno(o.ValiditaOfferta))
                k.Riga(QStringLiteral("Validità offerta:  ") + o.ValiditaOfferta);
        }
        TestataRighe(k, d.Documento.DescrizioneEstesa);
    };
    p.riga = RigaPrezzata{k, doc.DescrizioneEstesa, fornitore || o.StampaPrezziPerCiascunaRiga, m, aliquote};
    p.fine = [&k, &d, tipo, fornitore, senzaNumero, aliquote, m] {
        const modDocumenti::Documento& doc = d.Documento;
        if (!senzaNumero) {
            const Importo righe =
                modImportiRiga::TotaleImportoRighe(d.Voci, m, doc.PrezziUnitariIVACompresa, doc.TipoCalcoloImportoRighe, aliquote);
            // The summary gets the same currency, VAT-included flag and calculation type as the
            // row total above. With different settings, net and tax would not add up to the
            // printed total.
            modImportiRiga::ParametriRiepilogo r;
            r.moneta = m;
            r.prezziIvati = doc.PrezziUnitariIVACompresa;
            r.tipoCalcolo = doc.TipoCalcoloImportoRighe;
            // Starts from zero and gathers the tax of each rate. No customary discount or expenses
            // are put into these totals, unlike the invoice's.
            Importo iva;
            for (const RigaRiepilogoIVA& l : modImportiRiga::CalcolaRiepilogoIVA(d.Voci, r, aliquote)) iva += l.Imposta;
            const QString mp = m + QStringLiteral(". ");
            const auto imp = [&m](const Importo& i) { return modTesto::ImportoInteroMoneta(ValoreNumero(i), 11, m); };
            k.Colonna(QStringLiteral("Totale ") + mp + imp(righe), 1);
            k.Colonna(QStringLiteral("I.V.A. ") + mp + imp(iva), 26);
            // The start columns differ but the currency lines up: "Totale preventivo " is 18
            // characters from 51, and "Totale " is 7 from 62, so both reach column 69.
            switch (tipo) {
            case TipoDocumento::Preventivo: k.Colonna(QStringLiteral("Totale preventivo ") + mp + imp(righe + iva), 51); break;
            case TipoDocumento::DocGenerico: k.Colonna(QString(11, u' ') + QStringLiteral("Totale ") + mp + imp(righe + iva), 51); break;
            case TipoDocumento::OrdineCliente: k.Colonna(QStringLiteral("Totale ") + mp + imp(righe + iva), 62); break;
            default: k.Colonna(QStringLiteral("    Totale ordine ") + mp + imp(righe + iva), 51); break;
            }
            k.Riga();
        }
        k.Linea();
        // Remembers whether any closing text was printed. Without it, a document with no payment
        // terms, banks, carriers or notes would end with two rules in a row.
        bool piede = false;
        const auto riga = [&](const QString& testo) {
            k.Riga(testo);
            piede = true;
        };
        if (Pieno(d.DesPag))
            riga(QStringLiteral("Cond. pagamento:   ") + d.DesPag);
        if (Pieno(doc.Importi.BancaAppoggio))
            riga(QStringLiteral("Banca di appoggio: ") + doc.Importi.BancaAppoggio);
        if (Pieno(doc.Importi.BancaAppoggio2))
            riga(QString(19, u' ') + doc.Importi.BancaAppoggio2);
        if (fornitore)
            for (const QString& vettore : {doc.Trasporto.Vettore1, doc.Trasporto.Vettore2})
                if (Pieno(vettore))
                    riga(QStringLiteral("Vettore: ") + vettore);
        // The notes need the document's own flag as well as some text; each filled one gets a
        // line.
        if (doc.Note.StampaNote)
            for (const QString& nota : {doc.Note.Note1, doc.Note.Note2, doc.Note.Note3})
                if (Pieno(nota))
                    riga(nota);
        if (piede)
            k.Linea();
    };
    return p;
}

}  // namespace

// Gives an empty text for delivery notes, whose letterhead rows show no discount; Esegui takes
// that as nothing to report.
QString AvvisoScontoInCascata(TipoDocumento tipo)
{
    // The document as the notice names it: subject, object, and in the closing sentence.
    struct Parole {
        // These point to string literals, which last for the whole run, so the struct owns
        // nothing.
        const char* soggetto;
        const char* oggetto;
        const char* chiusura;
    };
    Parole p{};
    // The article and gender change with the document, so each kind supplies whole phrases. There
    // is no default, which lets a compiler with enum warnings point out a kind added later.
    switch (tipo) {
    case TipoDocumento::Fattura:
    case TipoDocumento::FatturaAcc: p = {"Questa fattura", "la fattura", "questa fattura"}; break;
    case TipoDocumento::Preventivo: p = {"Questo preventivo", "il preventivo", "questo preventivo"}; break;
    case TipoDocumento::DocGenerico: p = {"Questo documento", "il documento", "questo documento"}; break;
    case TipoDocumento::OrdineCliente: p = {"Questo ordine", "l'ordine", "questo ordine"}; break;
    case TipoDocumento::OrdineFornitore: p = {"Questo ordine", "l'ordine", "quest'ordine"}; break;
    case TipoDocumento::Ddt: return QString();
    }
    return QStringLiteral("ATTENZIONE: ") + QString::fromUtf8(p.soggetto) +
           QStringLiteral(" contiene uno sconto in cascata (es. 12+3) in alcune righe. Questo tipo di sconto non viene gestito "
                          "correttamente stampando ") +
           QString::fromUtf8(p.oggetto) + QStringLiteral(" con questo formato (CARTA INTESTATA SEMPLICE).\n\nPer stampare correttamente ") +
           QString::fromUtf8(p.chiusura) +
           QStringLiteral(" è necessario eliminare lo sconto in cascata oppure stampare utilizzando uno degli altri formati "
                          "disponibili.");
}

// Chooses only the layout: any kind other than FatturaAcc gets the plain invoice's. Options and
// data still follow `tipo` inside Esegui.
EsitoStampa StampaFatturaCartaIntestata(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento, TipoDocumento tipo)
{
    return Esegui(ctx, s, avvisi, idDocumento, tipo, tipo == TipoDocumento::FatturaAcc ? Componi(ComponiFatturaAcc) : Componi(ComponiFattura));
}

// Takes no kind, as there is one for delivery notes, and fixes it for data, options and layout
// together.
EsitoStampa StampaBollaCartaIntestata(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento)
{
    return Esegui(ctx, s, avvisi, idDocumento, TipoDocumento::Ddt, ComponiBolla);
}

// ComponiPrezzato needs the kind, but a Componi receives only frame and data, so the lambda
// carries `tipo` along by value.
EsitoStampa StampaPreventivoCartaIntestata(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento, TipoDocumento tipo)
{
    return Esegui(ctx, s, avvisi, idDocumento, tipo,
                  [tipo](Cornice& k, const DatiStampaDocumento& d) { return ComponiPrezzato(k, d, tipo); });
}

// Orders take the same path as quotes; what sets them apart is decided from `tipo` in
// ComponiPrezzato and Esegui.
EsitoStampa StampaOrdineCartaIntestata(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento, TipoDocumento tipo)
{
    return StampaPreventivoCartaIntestata(ctx, s, avvisi, idDocumento, tipo);
}

// The entry point for a caller that has just a kind and an id. The result tells whether the job
// was printed or abandoned, and messages go to `avvisi`.
EsitoStampa Stampa(Contesto& ctx, Stampante& s, Esiti& avvisi, qint32 idDocumento, TipoDocumento tipo)
{
    switch (tipo) {
    case TipoDocumento::Fattura:
    case TipoDocumento::FatturaAcc: return StampaFatturaCartaIntestata(ctx, s, avvisi, idDocumento, tipo);
    case TipoDocumento::Ddt: return StampaBollaCartaIntestata(ctx, s, avvisi, idDocumento);
    case TipoDocumento::Preventivo:
    case TipoDocumento::DocGenerico: return StampaPreventivoCartaIntestata(ctx, s, avvisi, idDocumento, tipo);
    case TipoDocumento::OrdineCliente:
    case TipoDocumento::OrdineFornitore: return StampaOrdineCartaIntestata(ctx, s, avvisi, idDocumento, tipo);
    }
    // Reached only with a value outside the listed kinds; nothing is printed and no message is
    // added.
    return EsitoStampa::Abbandonato;
}

}  // namespace StampaCartaIntestata
