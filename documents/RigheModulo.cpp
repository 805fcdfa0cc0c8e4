/*
 * Turns the data of a document into the items of a printed form, for renderers of several kinds.
 * ScontoComposto feeds ColonneDocumento, whose columns RigaModulo then walks to build each print
 * row; RigheFattura does this for a whole invoice and starts its totals. The Aggiungi functions
 * place the other data in the ComposizioneModulo under numeric ordinals, which tie each datum to
 * its place on the form, and missing data is generally added as an empty item. Pagine, Disegno and
 * SfondoPagina prepare the frame and background of the pages. No state is kept here between calls:
 * it lives in the objects passed in.
 */
#include "documents/RigheModulo.h"

#include <cmath>

#include "accounting/ContestoContabile.h"
#include "accounting/modRigheIVA.h"
#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/DatiUtente.h"
#include "core/modDate.h"
#include "core/Record.h"
#include "core/modTesto.h"
#include "documents/Fatturazione.h"
#include "documents/modFatture.h"
#include "documents/modGrigliaRighe.h"
#include "platform/Stampante.h"

using namespace StampaModuli;

namespace RigheModulo {

namespace {

// Pads with default columns up to the highest index in `c`, so that the functions below can index
// the list by any column present. ColonneNove ends at index 8 and needs 9 columns, ColonneDieci
// ends at 9 and needs 10; an absent column (-1) never raises the maximum. A longer layout is left
// whole.
QList<ColonnaModulo> ColonneUsate(const QList<ColonnaModulo>& layout, const ColonneRiga& c)
{
    QList<ColonnaModulo> col = layout;
    const int n = std::max({c.codice, c.quantita, c.quantitaCodificata, c.um, c.descrizione, c.prezzo, c.sconto, c.importo,
                            c.codiceIva, c.aliquota}) + 1;
    while (col.size() < n) col << ColonnaModulo{};
    return col;
}

// The five columns moved are indexed without a test, so none of them may be -1 in `c`. Discount,
// amount and VAT columns stay where they are, which leaves the room gained to the discount text.
void SpostaPerScontoComposto(QList<ColonnaModulo>& col, const ColonneRiga& c)
{
    for (const auto& [k, mm] : {std::pair{c.codice, 1}, {c.quantita, 5}, {c.um, 4}, {c.descrizione, 3}, {c.prezzo, 5}})
        col[k].X = qint16(col[k].X - mm);
}

// The code column is only marked as not in use, not removed: removing it would shift the indexes
// held in `c`. Only the position is taken over, so the description keeps its own width.
void DescrizioneEstesa(QList<ColonnaModulo>& col, const ColonneRiga& c, bool descrizioneAlPosto)
{
    col[c.codice].InUso = false;
    if (descrizioneAlPosto) {
        col[c.descrizione].X = col[c.codice].X;
        col[c.descrizione].Y = col[c.codice].Y;
    }
}

}  // namespace

bool ScontoComposto(const VociDocumento& voci)
{
    for (const RigaDocumento& v : voci)
        if (v.ScontoTxt.contains(u'+'))
            return true;
    return false;
}

// The discount move comes first, so a description put in the code's place takes the position
// already moved. With code at X 10 and description at 40, a compound discount gives 9 and 37, and
// the extended description then goes to 9.
QList<ColonnaModulo> ColonneDocumento(const QList<ColonnaModulo>& layout, const ColonneRiga& c, bool scontoComposto,
                                      bool descrizioneEstesa, bool descrizioneAlPosto)
{
    QList<ColonnaModulo> col = ColonneUsate(layout, c);
    if (scontoComposto)
        SpostaPerScontoComposto(col, c);
    if (descrizioneEstesa)
        DescrizioneEstesa(col, c, descrizioneAlPosto);
    return col;
}

QString TestoAliquota(double aliquota) { return modRigheDocumento::TestoNumero(double(float(aliquota))); }

// A text of blanks only counts as empty.
bool Pieno(const QString& testo) { return !testo.trimmed().isEmpty(); }

// "20100", "Milano", "MI" give "20100 Milano (MI)"; without postcode and province only "Milano" is
// left.
QString CapCitta(const QString& cap, const QString& citta, const QString& provincia)
{
    QString t = cap;
    if (Pieno(t))
        t += u' ';
    t += citta;
    if (Pieno(provincia))
        t += QStringLiteral(" (") + provincia + u')';
    return t;
}

RigaStampa RigaModulo(Contesto& ctx, const ComposizioneModulo& m, const RigaDocumento& v, const QList<ColonnaModulo>& col,
                      const ColonneRiga& c, const QString& moneta, int tipoCalcolo, const modImportiRiga::AliquoteIVA& aliquote)
{
    // Items go in layout order: the engine finds the k-th column in use at item k.
    RigaStampa riga;
    // Each branch adds exactly one item, an empty one when there is nothing to show. Skipping it
    // would put the following data of the row under the wrong columns.
    for (int k = 0; k < col.size(); ++k) {
        const ColonnaModulo& colonna = col[k];
        if (k == c.codice) {
            m.AggiungiColonnaTesto(riga, v.Codice, colonna);
        } else if (k == c.quantita || k == c.quantitaCodificata) {
            // Both quantity columns start from the text aligned to the width of the plain
            // quantity, so the coded one encodes the same characters whatever its own width.
            const QString q = modTesto::AllineaDestra(modTesto::FormattaQuantita(ctx, v.Quantita), col[c.quantita].Lung);
            m.AggiungiColonnaTesto(riga, k == c.quantita ? q : modGrigliaRighe::CodificaCifre(q), colonna);
        } else if (k == c.um) {
            m.AggiungiColonnaTesto(riga, v.UM, colonna);
        } else if (k == c.descrizione) {
            m.AggiungiColonnaTesto(riga, v.Descrizione, colonna);
        } else if (k == c.prezzo) {
            const QString p = modTesto::FormattaPrezzo(ctx, v.Prezzo, moneta, colonna.Lung);
            // Never cut: without thousands separators when they do not fit, and a price still
            // wider than the column goes on past its end.
            if (v.Prezzo.cifre == 0)
                m.AggiungiColonnaTesto(riga, QString(), colonna);
            else
                m.AggiungiColonnaAllineata(riga, p, colonna);
        } else if (k == c.sconto) {
            // The typed text wins over the number, since a compound discount such as "10+5" can
            // only be shown as text.
            if (Pieno(v.ScontoTxt))
                m.AggiungiColonnaAllineata(riga, v.ScontoTxt, colonna);
            else
                m.AggiungiColonnaNumero(riga, decimale::ToDouble(v.Sconto), colonna);
        } else if (k == c.importo) {
            // Never cut, as the price.
            const Importo importo = modImportiRiga::ImportoRiga(v, moneta, tipoCalcolo);
            if (importo.Zero())
                m.AggiungiColonnaTesto(riga, QString(), colonna);
            else
                m.AggiungiColonnaAllineata(riga, modTesto::ImportoInteroMoneta(importo, colonna.Lung, moneta), colonna);
        } else if (k == c.codiceIva) {
            // A row without a VAT code passes 0 here, and its rate below is 0 too, with no lookup
            // in `aliquote`.
            m.AggiungiColonnaNumero(riga, v.IdTabIVA.value_or(0), colonna);
        } else if (k == c.aliquota) {
            // A rate with decimals keeps them: rounding 4,5 to "5" would print a wrong rate.
            const double aliquota = v.IdTabIVA ? aliquote(*v.IdTabIVA) : 0;
            // Whole rates such as 22 go as numbers; 4.5 differs from its truncation 4 and goes as
            // text.
            if (aliquota == std::trunc(aliquota))
                m.AggiungiColonnaNumero(riga, aliquota, colonna);
            else
                m.AggiungiColonnaAllineata(riga, TestoAliquota(aliquota), colonna);
        }
    }
    return riga;
}

// With boxes a single option governs both header and rows; without them two separate options do,
// so either can be bold alone. Bold is only ever switched on here, never off.
void Grassetto(const Contesto& ctx, ComposizioneModulo& m, bool riquadri)
{
    const OpzioniProgrammaT& op = ctx.Opzioni;
    if (riquadri && op.CarattereStampaSuCartaIntestataConRiquadri.Grassetto) {
        m.ImpostaGrassettoTestata();
        m.ImpostaGrassettoRighe();
    }
    if (!riquadri && op.CarattereNormaleModuli.Grassetto)
        m.ImpostaGrassettoTestata();
    if (!riquadri && op.CarattereCompressoModuli.Grassetto)
        m.ImpostaGrassettoRighe();
}

// Both ends of the rows band move by the top margin, so its height stays the same: 90 to 200 with
// a margin of 5 becomes 95 to 205. The notes are copied, and StampaNote is set only when they are
// given.
PagineModulo Pagine(const Tracciato& t, const OpzioniDocumento& o, const QString& tipo, bool riquadri, const NoteFinaliDocumento* note)
{
    PagineModulo p;
    p.InizioRighe = t.InizioRighe + o.MargineSuperiore;
    p.FineRighe = t.FineRighe + o.MargineSuperiore;
    p.Tipo = tipo;
    p.Riquadri = riquadri;
    if (note) {
        p.Note = *note;
        p.StampaNote = true;
    }
    p.NoteSinistro = o.MargineSinistro;
    p.NoteSuperiore = o.MargineSuperiore;
    return p;
}

DisegnoModuli::ArgomentiDisegno Disegno(const Contesto& ctx, const OpzioniDocumento& o, int accorciare, const QString& moneta,
                                           bool descrizioneEstesa)
{
    DisegnoModuli::ArgomentiDisegno a;
    // The same margins as the notes in Pagine, so the outline and the notes move together.
    a.X = o.MargineSinistro;
    a.Y = o.MargineSuperiore;
    a.Accorciare = accorciare;
    a.Spessore = ctx.Opzioni.SpessoreRiquadriStampaDocumenti;
    a.Moneta = moneta;
    a.DescrizioneEstesa = descrizioneEstesa;
    return a;
}

// One filled column is enough, and the caller can pass the answer as `sl` to IndirizzoDi.
bool SedeLegale(const CliFor& n)
{
    for (const QString* c : {&n.SLRagioneSociale1, &n.SLRagioneSociale2, &n.SLIndirizzo, &n.SLcap, &n.SLCitta, &n.SLProvincia})
        if (Pieno(*c))
            return true;
    return false;
}

// The order of `ordinali` is fixed: three boxes for M, D and V, who in words, reason, carriage,
// date, time, two carriers, appearance, weight, packages. Each of the thirteen gets an item in
// every case. An ACura other than the three exact capital letters leaves the boxes and the words
// empty.
void AggiungiTrasporto(ComposizioneModulo& m, const modDocumenti::Documento& doc, const std::array<int, 13>& ordinali,
                       const QString& prefissoPeso)
{
    const modDocumenti::DatiTrasporto& t = doc.Trasporto;
    const QString& aCura = t.ACura;
    const bool vettore = aCura == u"V";
    const QString x = QStringLiteral("X");
    m.AggiungiDatoTesto(aCura == u"M" ? x : QString(), ordinali[0], false);
    m.AggiungiDatoTesto(aCura == u"D" ? x : QString(), ordinali[1], false);
    m.AggiungiDatoTesto(vettore ? x : QString(), ordinali[2], false);
    QString chi;
    if (aCura == u"M")
        chi = QStringLiteral("MITTENTE");
    else if (aCura == u"D")
        chi = QStringLiteral("DESTINATARIO");
    else if (vettore)
        chi = QStringLiteral("VETTORE");
    m.AggiungiDatoTesto(chi, ordinali[3], false);
    m.AggiungiDatoTesto(t.Causale, ordinali[4], false);
    m.AggiungiDatoTesto(t.Porto, ordinali[5], false);
    m.AggiungiDatoTesto(modDate::DataInTesto(t.DataPart), ordinali[6], false);
    m.AggiungiDatoTesto(t.OraPart, ordinali[7], false);
    // The record may hold a carrier text while someone else carries the goods; it is then left off
    // the form.
    m.AggiungiDatoTesto(vettore ? t.Vettore1 : QString(), ordinali[8], false);
    m.AggiungiDatoTesto(vettore ? t.Vettore2 : QString(), ordinali[9], false);
    m.AggiungiDatoTesto(t.AspBeni, ordinali[10], false);
    const double peso = t.Peso;
    if (peso == 0)
        m.AggiungiDatoTesto(QString(), ordinali[11], false);
    else
        m.AggiungiDatoNumero(modRigheDocumento::TestoNumero(peso), ordinali[11], false, QString(), prefissoPeso);
    const int colli = t.NColli;
    if (colli == 0)
        m.AggiungiDatoTesto(QString(), ordinali[12], false);
    else
        m.AggiungiDatoNumero(QString::number(colli), ordinali[12], false);
}

// The block comes entirely from one address: with `sl` an empty office column stays empty and is
// not filled from the main address. The values are given by position, so they must follow the
// field order of Indirizzo.
Indirizzo IndirizzoDi(const CliFor& p, bool sl)
{
    if (sl)
        return {p.SLRagioneSociale1, p.SLRagioneSociale2, p.SLIndirizzo, p.SLIndirizzo2, CapCitta(p.SLcap, p.SLCitta, p.SLProvincia)};
    return {p.RagioneSociale1, p.RagioneSociale2, p.Indirizzo, p.Indirizzo2, CapCitta(p.cap, p.Citta, p.Provincia)};
}

void AggiungiIndirizzo(ComposizioneModulo& m, const Indirizzo& a, const std::array<int, 5>& ordinali, bool grassetto, double su, double giu)
{
    const bool seconda = Pieno(a.Indirizzo2);
    m.AggiungiDatoTesto(a.RagioneSociale1, ordinali[0], grassetto, false, false, seconda ? su : 0);
    m.AggiungiDatoTesto(a.RagioneSociale2, ordinali[1], grassetto, false, false, seconda ? su : 0);
    m.AggiungiDatoTesto(a.Indirizzo1, ordinali[2], grassetto, false, false, seconda ? su : 0);
    m.AggiungiDatoTesto(a.Indirizzo2, ordinali[3], grassetto);
    m.AggiungiDatoTesto(a.CapCitta, ordinali[4], grassetto, false, false, seconda ? giu : 0);
}

void AggiungiTotaliMerce(ComposizioneModulo& m, const TotaliMerce& t, const QString& moneta)
{
    // A discount forces the rows total and the discount itself into use, as the net then differs
    // from the rows total.
    const bool sconto = t.sconto != 0;
    m.AggiungiDatoImporto(t.righe, 1200, false, moneta, sconto, true);
    // Passed with the euro code in any currency: the discount is not an amount in the document's
    // money.
    m.AggiungiDatoImporto(t.sconto, 1230, false, QStringLiteral("E"), sconto, true);
    m.AggiungiDatoImporto(t.netto, 1270, false, moneta, false, true);
    m.AggiungiDatoImporto(t.trasporto, 1300, false, moneta, false, true);
    m.AggiungiDatoImporto(t.banca, 1400, false, moneta, false, true);
    m.AggiungiDatoImporto(t.banca + t.trasporto, 1500, false, moneta, false, true);
    m.AggiungiDatoImporto(t.iva, 1600, false, moneta, false, true);
}

// Appends to the rows already in `m`. In the result only `righe` and `sconto` are filled; the
// caller must set the other amounts before AggiungiTotaliMerce, or they go out as their defaults.
TotaliMerce RigheFattura(Contesto& ctx, ComposizioneModulo& m, const modDocumenti::Documento& doc, const VociDocumento& voci,
                         const QList<ColonnaModulo>& col, const ColonneRiga& c, const modImportiRiga::AliquoteIVA& aliquote)
{
    const QString moneta = Codici::Codice(doc.Moneta);
    for (const RigaDocumento& v : voci)
        m.Righe << RigaModulo(ctx, m, v, col, c, moneta, doc.TipoCalcoloImportoRighe, aliquote);
    TotaliMerce t;
    t.righe = modImportiRiga::TotaleImportoRighe(voci, moneta, doc.PrezziUnitariIVACompresa, doc.TipoCalcoloImportoRighe, aliquote);
    t.sconto = doc.Fattura.ScontoAbituale;
    return t;
}

void AggiungiRiepilogoIva(ComposizioneModulo& m, const QList<LineaIva>& linee, const QString& moneta, bool biancoSeZero)
{
    for (int k = 0; k < 4; ++k) {
        // Each line takes four ordinals 100 apart: code, taxable amount, rate, then tax or
        // description. The second line (k = 1) uses 2500, 2600, 2700 and 2800; the fourth ends at
        // 3600, just before the due dates.
        const int base = 2100 + 400 * k;
        if (k >= linee.size()) {
            for (int d = 0; d < 4; ++d) m.AggiungiDatoTesto(QString(), base + 100 * d, false);
            continue;
        }
        const LineaIva& l = linee[k];
        m.AggiungiDatoNumero(QString::number(l.codice), base, false);
        m.AggiungiDatoImporto(l.imponibile, base + 100, false, moneta, false, biancoSeZero);
        m.AggiungiDatoNumero(TestoAliquota(l.aliquota), base + 200, false);
        if (l.conDescrizione)
            m.AggiungiDatoTesto(l.descrizione, base + 300, false, true);
        else
            m.AggiungiDatoImporto(l.imposta, base + 300, false, moneta, false, biancoSeZero);
    }
}

namespace {

// Returns one amount for each due date, in the same order, as AggiungiScadenze indexes both lists
// together. Two sums run along: `somma` in the document's currency, to find the rounding left
// over, and `memorizzate` in the firm's, to compare with the base.
QList<Importo> ImportiScadenze(const QList<Scadenza>& scadenze, const QString& ditta, const QString& moneta, const Importo& daPagare,
                               const Importo& base)
{
    const ::Moneta inDitta = Codici::MonetaInUso(ditta);
    const ::Moneta inDocumento = Codici::MonetaInUso(moneta);
    QList<Importo> importi;
    Importo somma, memorizzate;
    for (const Scadenza& s : scadenze) {
        importi << modDocumenti::InMonetaDocumento(s.Importo, inDocumento, inDitta);
        somma += importi.last();
        memorizzate += s.Importo;
    }
    // Each conversion rounds, so the last takes what the others leave of the amount to pay as
    // printed; only a schedule that still adds up to its base, since one changed by hand, by
    // however little, prints as it was left.
    if (inDitta == inDocumento || importi.isEmpty() || memorizzate != base)
        return importi;
    // Two due dates of 50000 lire become 25.82 euro each, 51.64 together, while 100000 lire to pay
    // print as 51.65: the last due date becomes 25.83. The amount to pay is rounded first, so that
    // the difference is taken from the printed figure.
    importi.last() += daPagare.Arrotonda(contabilita::DecimaliMoneta(inDocumento)) - somma;
    return importi;
}

}  // namespace

// The result is the `base` that AggiungiScadenze expects. `esenti` must be the exemption the
// figures were computed with, as it enters both the part outside the VAT rows and the base itself.
Importo BaseScadenze(Contesto& ctx, const modDocumenti::Documento& doc, const modFatture::FigureFattura& figure,
                     const Fatturazione::SpeseEsenti& esenti, qint32 idPrimanota, const Importo& ritenuta)
{
    qint16 registro = 0;
    // A negative id means no registration: the database is not read and the base is computed with
    // no VAT rows.
    const QList<RigaIVA> righe = idPrimanota >= 0 ? modRigheIVA::CaricaRigheIVA(ctx.Db(), idPrimanota, registro) : QList<RigaIVA>{};
    const Importo fuori = Fatturazione::FuoriRigheIVA(ctx, figure, doc.Moneta, esenti);
    return Fatturazione::BaseScadenze(ctx, Fatturazione::MonetaRegistrazioneDocumento(ctx, doc), righe, figure.Riepilogo, doc.Moneta,
                                      figure.SpeseBanca, esenti, fuori, ritenuta);
}

void AggiungiScadenze(ComposizioneModulo& m, const QList<Scadenza>& scadenze, const QString& ditta, const QString& moneta,
                      const Importo& daPagare, const Importo& base, bool forzaInUso)
{
    const QList<Importo> importi = ImportiScadenze(scadenze, ditta, moneta, daPagare, base);
    // Four pairs of date and amount, 200 apart: from 3700 and 3800 for the first to 4300 and 4400
    // for the fourth. Missing ones are added empty, and the test on `c` also keeps the indexes
    // within the lists.
    for (int k = 0; k < 4; ++k) {
        const bool c = k < scadenze.size();
        m.AggiungiDatoTesto(c ? modDate::DataInTesto(scadenze[k].DataScadenza) : QString(), 3700 + 200 * k, false, false, forzaInUso);
        m.AggiungiDatoImporto(c ? modTesto::ValoreNumero(importi[k]) : modTesto::ValoreNumero(QString()), 3800 + 200 * k, false, moneta,
                              forzaInUso, true);
    }
}

// Cambio is lire per euro, so lire are divided by it and euro multiplied. Any code but "L" is
// treated as euro.
void AggiungiAltraMoneta(ComposizioneModulo& m, const Importo& totale, const QString& moneta, int ordinale)
{
    const bool lire = moneta == u"L";
    m.AggiungiDatoImporto(lire ? totale.Diviso(modRigheDocumento::Cambio) : totale.Per(modRigheDocumento::Cambio), ordinale, false,
                          lire ? QStringLiteral("E") : QStringLiteral("L"), false, true);
}

// The returned function holds `ctx` and `o` by reference, so both must outlive the printing; the
// kind, the outline's arguments, the image and `poi` are its own copies.
std::function<void(Stampante&)> SfondoPagina(Contesto& ctx, Esiti& avvisi, const OpzioniDocumento& o, const QString& tipo,
                                             const DisegnoModuli::ArgomentiDisegno& disegno, bool riquadri,
                                             std::function<void(Stampante&)> poi)
{
    // Read once here and not at every page, so that loading and its warnings happen a single time.
    // With boxes no image is looked for.
    const std::optional<ImmagineModulo> immagine = riquadri ? std::nullopt : LeggiImmagineModulo(ctx, avvisi, tipo);
    return [&ctx, &o, tipo, disegno, riquadri, immagine, poi = std::move(poi)](Stampante& st) {
        if (o.StampareDatiDitta)
            modDatiUtente::StampaDatiUtente(ctx, st, o.MargineSinistroDatiUtente, o.MargineSuperioreDatiUtente);
        if (riquadri)
            DisegnoModuli::DisegnaModulo(st, tipo, disegno);
        else if (immagine)
            st.Immagine(immagine->File, immagine->X, immagine->Y, immagine->Larghezza, immagine->Altezza);
        // Comes last, so what it draws lies over the outline or the scanned form.
        if (poi)
            poi(st);
    };
}

// Returns the outcome itself, so a renderer can end with a single return of this call. An empty
// message still cancels the job but adds nothing to the warnings.
EsitoStampa Abbandona(Stampante& s, Esiti& avvisi, const QString& messaggio)
{
    if (!messaggio.isEmpty())
        avvisi.Rifiuta(messaggio);
    s.Annulla();
    return EsitoStampa::Abbandonato;
}

}  // namespace RigheModulo
