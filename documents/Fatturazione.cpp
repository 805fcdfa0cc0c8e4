/*
 * Turns an invoice into its accounting registration and stores or deletes the two together. Lines
 * and charges become figures and a VAT summary, the summary becomes VAT rows, and from the rows
 * come the totals, due dates and journal article that RegistrazioneFattura gathers. Amounts move
 * between three currencies, the document's, the firm's and the one kept by the accounting year, so
 * most helpers take them as parameters. Registra must write the document before building the
 * registration, which carries its id and number, and must check the result before writing it. Both
 * writes share the caller's unit, so giving that up drops both.
 */
#include "documents/Fatturazione.h"

#include <algorithm>

#include "accounting/ValoriDb.h"
#include "accounting/modConti.h"
#include "accounting/modModelli.h"
#include "accounting/modRigheIVA.h"
#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/EsercizioFiscale.h"
#include "core/RifiutoOperazione.h"
#include "core/Schema.h"
#include "core/modDatiAzienda.h"
#include "core/modManutenzione.h"
#include "core/modNumeriDocumento.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "documents/modGrigliaRighe.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

namespace Fatturazione {

namespace {

using modDocumenti::Documento;
using modErroriCondivisione::Scrittura;

// The two kinds handled here; RegistrazioneFattura, Registra and Elimina raise an internal error
// for other ones.
bool Fattura(TipoDocumento t) { return t == TipoDocumento::Fattura || t == TipoDocumento::FatturaAcc; }

Moneta MonetaDitta(const Contesto& ctx) { return Codici::MonetaInUso(ctx.Opzioni.MonetaDefault); }

using modTesto::Converti;

bool Uguale(const QString& a, const char* b) { return a == QLatin1String(b); }

}  // namespace

// Builds the journal rows by walking the template once, then appends the rows for charges that
// have their own account. Taking a charge out of the taxable row and adding its own row on the
// same side leaves the article's balance unchanged. With taxable 100 including bank charges of 5,
// and VAT 22, the rows are IMP 95, bank 5, IVA 22 and TOT 122.
QList<RigaGiornale> RigheArticolo(Contesto& ctx, Moneta anno, const QList<RigaModello>& modello, const QString& contoCliente,
                                  const TotaliArticolo& t, const QString& contoSpeseBanca, const QString& contoSpeseTrasporto)
{
    // A copy, since the customer's account below replaces one of the template's and the caller's
    // rows must stay as they are.
    QList<RigaModello> righe = modello;
    if (!contoCliente.isEmpty())
        for (RigaModello& m : righe)
            if (modConti::TipoConto(ctx.Db(), m.idConto) == QLatin1String("CE")) {
                // Only the first row on a CE account takes the customer's own account; a second
                // such row keeps the template's. When the customer has no account the template is
                // used unchanged.
                m.idConto = contoCliente;
                break;
            }
    int nImp = 0, nIva = 0;
    for (const RigaModello& m : righe) {
        nImp += Uguale(m.Tipo, "IMP");
        nIva += Uguale(m.Tipo, "IVA");
    }
    // Non-deductible VAT moves from the VAT row to the taxable row only when there is exactly one
    // of each, because with several rows there is no single place to take it from or put it. With
    // taxable 100, VAT 22 and 5 of it non-deductible, IMP becomes 105 and IVA 17, while TOT stays
    // 122.
    const bool sposta = nImp == 1 && nIva == 1 && !t.IVAIndetraibile.Zero();
    // A charge gets its own row only when it is above zero and an account is set. Otherwise it
    // stays inside the taxable row, so the same condition must govern both the subtraction there
    // and the row appended at the end.
    const bool rigaBanca = t.SpeseBanca > Importo() && !contoSpeseBanca.trimmed().isEmpty();
    const bool rigaTrasporto = t.SpeseTrasporto > Importo() && !contoSpeseTrasporto.trimmed().isEmpty();
    // Both columns from the amount as the document holds it, so that no round trip between
    // the currencies changes it.
    auto lati = [&](const Importo& importo) -> std::pair<Importo, Importo> {
        // The pair is lire first, euro second. A euro year leaves the lira column at zero.
        if (anno == Moneta::Euro)
            return {Importo(), t.Moneta == Moneta::Euro ? importo : modTesto::LireInEuro(importo)};
        // A lira year fills both columns. The one in the document's currency takes the amount
        // untouched and only the other is converted.
        if (t.Moneta == Moneta::Lire)
            return {importo, modTesto::LireInEuro(importo)};
        return {modTesto::EuroInLire(importo), importo};
    };

    QList<RigaGiornale> articolo;
    // Remembers the side of the last taxable row, so that the charge rows go on the side they were
    // subtracted from. It stays on credit if the template has no taxable row.
    bool dareImponibile = false;
    // An amount that is not given leaves the four columns as a new row has them, which differs
    // from passing zero through the conversion.
    auto aggiungi = [&](const QString& conto, const std::optional<Importo>& importo, bool dare) {
        RigaGiornale r;
        r.idConto = conto;
        if (importo) {
            const auto [lire, euro] = lati(*importo);
            (dare ? r.ImportoDare : r.ImportoAvere) = lire;
            (dare ? r.ImportoDareEuro : r.ImportoAvereEuro) = euro;
        }
        articolo.append(r);
    };
    for (const RigaModello& m : righe) {
        const bool dare = Uguale(m.DareAvere, "D");
        // A NO row contributes its account alone, with no amount.
        if (Uguale(m.Tipo, "NO")) {
            aggiungi(m.idConto, std::nullopt, dare);
        } else if (Uguale(m.Tipo, "IMP")) {
            // The non-deductible VAT is added and the charges with their own rows are taken off
            // here, in step with the flags worked out above.
            Importo importo = t.Imponibile;
            if (sposta)
                importo += t.IVAIndetraibile;
            if (rigaBanca)
                importo -= t.SpeseBanca;
            if (rigaTrasporto)
                importo -= t.SpeseTrasporto;
            dareImponibile = dare;
            aggiungi(m.idConto, importo, dare);
        } else if (Uguale(m.Tipo, "IVA")) {
            aggiungi(m.idConto, sposta ? t.IVA - t.IVAIndetraibile : t.IVA, dare);
        } else if (Uguale(m.Tipo, "TOT")) {
            // The total uses the unadjusted taxable and VAT, since the shifts made in the other
            // rows cancel out between them.
            aggiungi(m.idConto, t.Imponibile + t.IVA, dare);
        } else {
            // An unknown row type stops the whole article; skipping the row would leave the entry
            // incomplete.
            throw RifiutoOperazione(modModelli::TestoTipoRigaNonValido(m.Tipo));
        }
    }
    if (rigaBanca)
        aggiungi(contoSpeseBanca, t.SpeseBanca, dareImponibile);
    if (rigaTrasporto)
        aggiungi(contoSpeseTrasporto, t.SpeseTrasporto, dareImponibile);
    // Numbering comes last so that the appended charge rows continue the sequence from the
    // template's, starting at 1.
    for (qsizetype i = 0; i < articolo.size(); ++i)
        articolo[i].NumeroRiga = qint16(i + 1);
    return articolo;
}

namespace {

// Gives one VAT row for each line of the summary, converted singly, then places exempt bank
// charges on their own code. Rows come back without the deductible share of their code, which
// RigheIVA adds.
QList<RigaIVA> RigheIVAIn(Contesto& ctx, const RiepilogoIVA& riepilogo, Moneta monetaDocumento, const Importo& speseBanca,
                          const SpeseEsenti& speseBancaEsenti, Moneta anno, QStringList* avvisi)
{
    QList<RigaIVA> righe;
    for (const RigaRiepilogoIVA& l : riepilogo) {
        RigaIVA v = modRigheIVA::InizializzaRigaIVA();
        v.idTabIVA = l.IdTabIVA;
        v.Imponibile = Converti(l.Imponibile, monetaDocumento, anno);
        v.ImportoIVA = Converti(l.Imposta, monetaDocumento, anno);
        righe.append(v);
    }
    // Charges that are not exempt, or are zero, need no row of their own here.
    if (!speseBancaEsenti.Esenti || speseBanca.Zero())
        return righe;
    const qint32 codice = speseBancaEsenti.Codice;
    // Without a usable code the charges are left out of the rows and the caller is told only if it
    // passed a list. FuoriRigheIVA later finds the amount left out, so that the totals and due
    // dates still include it.
    if (codice <= 0) {
        if (avvisi)
            *avvisi << TestoCodiceSpeseEsentiMancante();
        return righe;
    }
    const Importo banca = Converti(speseBanca, monetaDocumento, anno);
    // The charges join the last row that already holds the code, raising its taxable and leaving
    // its VAT alone: a row of 100 with charges of 5 becomes 105. If no row has the code, a new one
    // is added with the charges as taxable and no VAT assigned.
    auto it = std::find_if(righe.rbegin(), righe.rend(), [&](const RigaIVA& v) { return v.idTabIVA == codice; });
    if (it != righe.rend()) {
        it->Imponibile += banca;
    } else {
        RigaIVA v = modRigheIVA::InizializzaRigaIVA();
        v.idTabIVA = codice;
        v.Imponibile = banca;
        righe.append(v);
    }
    return righe;
}

}  // namespace

// Rows for the registration, in the currency of the accounting year. The deductible share loaded
// here is what TotaliDaRigheIVA relies on for the non-deductible VAT of the journal article.
QList<RigaIVA> RigheIVA(Contesto& ctx, Moneta anno, const RiepilogoIVA& riepilogo, Moneta monetaDocumento, const Importo& speseBanca,
                        const SpeseEsenti& speseBancaEsenti, QStringList* avvisi)
{
    QList<RigaIVA> righe = RigheIVAIn(ctx, riepilogo, monetaDocumento, speseBanca, speseBancaEsenti, anno, avvisi);
    // Only the registration's rows need their code's deductible share: the totals do not.
    for (RigaIVA& v : righe)
        v.PercDetr = modRigheIVA::LeggiCodiceIva(ctx.Db(), v.idTabIVA).PercDetr;
    return righe;
}

// Converts each row and then adds up, instead of converting a finished total, so that the result
// agrees with rows produced in the same currency. The codes' deductible shares are not loaded on
// this path, so use it for taxable and VAT, not for the non-deductible part.
modRigheIVA::TotaliIVA TotaliConvertiti(Contesto& ctx, const RiepilogoIVA& riepilogo, Moneta monetaDocumento,
                                        const Importo& speseBanca, const SpeseEsenti& speseBancaEsenti, Moneta moneta)
{
    return modRigheIVA::CalcolaTotaliIVA(
        RigheIVAIn(ctx, riepilogo, monetaDocumento, speseBanca, speseBancaEsenti, moneta, nullptr), moneta);
}

// Totals in the firm's currency. When the year keeps that same currency the given rows are summed,
// so changes made to them by hand count. Otherwise `righeIVA` is not read at all and the totals
// come from the summary.
modRigheIVA::TotaliIVA TotaliRegistrazione(Contesto& ctx, Moneta anno, const QList<RigaIVA>& righeIVA, const RiepilogoIVA& riepilogo,
                                           Moneta monetaDocumento, const Importo& speseBanca, const SpeseEsenti& speseBancaEsenti)
{
    const Moneta ditta = MonetaDitta(ctx);
    if (anno == ditta)
        return modRigheIVA::CalcolaTotaliIVA(righeIVA, anno);
    // Not the rows converted back: the document's own lines, each converted once.
    return TotaliConvertiti(ctx, riepilogo, monetaDocumento, speseBanca, speseBancaEsenti, ditta);
}

// The part of the document's taxable amount that no VAT row carries. With goods 100 in the rows
// and exempt bank charges of 5 that have no code, the figures say 105, the rows 100, and the
// result is 5. It is in the document's currency, and callers must add it back wherever they start
// from the VAT rows.
Importo FuoriRigheIVA(Contesto& ctx, const FigureFattura& figure, Moneta monetaDocumento, const SpeseEsenti& speseBancaEsenti)
{
    return figure.Imponibile()
           - TotaliConvertiti(ctx, figure.Riepilogo, monetaDocumento, figure.SpeseBanca, speseBancaEsenti, monetaDocumento).TotImponibile;
}

// Adds the amount outside the VAT rows to the taxable part only, so the VAT stays what the rows
// give.
modRigheIVA::TotaliIVA TotaliDocumento(Contesto& ctx, const RiepilogoIVA& riepilogo, Moneta monetaDocumento,
                                       const Importo& speseBanca, const SpeseEsenti& speseBancaEsenti, const Importo& fuoriRigheIVA,
                                       Moneta moneta)
{
    modRigheIVA::TotaliIVA t = TotaliConvertiti(ctx, riepilogo, monetaDocumento, speseBanca, speseBancaEsenti, moneta);
    t.TotImponibile += Converti(fuoriRigheIVA, monetaDocumento, moneta);
    return t;
}

// The amount to be paid, in the firm's currency whatever the year keeps. With a rows total of 122,
// 2 outside the rows and a withholding of 20, the base is 104. Both extra amounts arrive in the
// document's currency and are converted here.
Importo BaseScadenze(Contesto& ctx, Moneta anno, const QList<RigaIVA>& righeIVA, const RiepilogoIVA& riepilogo, Moneta monetaDocumento,
                     const Importo& speseBanca, const SpeseEsenti& speseBancaEsenti, const Importo& fuoriRigheIVA, const Importo& ritenuta)
{
    const Moneta ditta = MonetaDitta(ctx);
    return TotaliRegistrazione(ctx, anno, righeIVA, riepilogo, monetaDocumento, speseBanca, speseBancaEsenti).Totale()
           + Converti(fuoriRigheIVA, monetaDocumento, ditta) - Converti(ritenuta, monetaDocumento, ditta);
}

// Prepares the input of RigheArticolo entirely in the year's currency, and sets `Moneta` to match
// so that the article does not convert that column again. The rows must already carry their
// deductible share.
TotaliArticolo TotaliDaRigheIVA(Contesto& ctx, Moneta anno, const QList<RigaIVA>& righeIVA, Moneta monetaDocumento, const Importo& speseBanca,
                                const Importo& speseTrasporto, const Importo& fuoriRigheIVA)
{
    const modRigheIVA::TotaliIVA iva = modRigheIVA::CalcolaTotaliIVA(righeIVA, anno);
    TotaliArticolo t;
    t.Moneta = anno;
    t.Imponibile = iva.TotImponibile + Converti(fuoriRigheIVA, monetaDocumento, anno);
    t.IVA = iva.TotIVA;
    t.IVAIndetraibile = iva.TotIVAIndetraibile;
    t.SpeseBanca = Converti(speseBanca, monetaDocumento, anno);
    t.SpeseTrasporto = Converti(speseTrasporto, monetaDocumento, anno);
    return t;
}

// An accompanying invoice gets an empty account, which makes RigheArticolo leave the transport
// charges inside the taxable row.
QString ContoSpeseTrasporto(TipoDocumento tipo, const QString& contoDitta)
{
    return tipo == TipoDocumento::FatturaAcc ? QString() : contoDitta;
}

// Returns a notice unless exactly one of the accounts is marked as a customer account. The count
// is over rows of PianoConti, so an account listed twice counts once. `dove` is joined straight
// onto the sentence and must bring its own leading space.
std::optional<QString> AvvisoContiClienti(db::Connessione& c, const QStringList& conti, const QString& dove)
{
    const QStringList segnaposti(conti.size(), QStringLiteral("?"));
    // An empty list skips the query, because its IN clause would have nothing between the
    // brackets, and is reported as no customer account.
    const int n = conti.isEmpty() ? 0
                                  : c.Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE idConto IN (%1) AND ClienteFornitore = 'C'")
                                                 .arg(segnaposti.join(QStringLiteral(", "))),
                                             QVariantList(conti.cbegin(), conti.cend()))
                                        .toInt();
    if (n == 1)
        return std::nullopt;
    return (n == 0 ? QStringLiteral("Nessuno") : QStringLiteral("Più di uno")) + QStringLiteral(" dei conti specificati") + dove
           + QStringLiteral(" è stato definito come conto clienti: per il corretto funzionamento del programma è necessario che uno")
           + (n == 0 ? QString() : QStringLiteral(" solo"))
           + QStringLiteral(" dei conti sia definito in questo modo. L'operazione si compie selezionando la casella opportuna nella "
                            "gestione del piano dei conti.");
}

QString TestoCodiceSpeseEsentiMancante()
{
    return QStringLiteral("Si sta registrando una fattura con spese bancarie esenti I.V.A. ma non è stato specificato il codice I.V.A. "
                          "da usare per queste spese esenti: il riquadro I.V.A. non sarà compilato correttamente.\r\n\r\n"
                          "Per risolvere questo problema selezionate il menu \"Opzioni/Dati azienda\" dalla finestra principale e "
                          "selezionate il codice I.V.A. da utilizzare per le spese bancarie esenti.");
}

// Gives the due dates from the payment terms, or a single one for the whole amount when there are
// no terms or the calculation returns false. `base` is in `monetaDocumento`, and callers holding
// it already in the firm's currency pass that currency twice.
QList<Scadenza> Scadenze(db::Connessione& c, const Importo& base, std::optional<qint32> idCondPag, const QDate& data,
                         Moneta monetaDocumento, Moneta monetaDitta, const QList<Scadenza>& attuali)
{
    // The calculation works on a copy, so whatever it did before returning false is dropped and
    // the fallback starts from the caller's untouched list.
    QList<Scadenza> elenco = attuali;
    if (idCondPag && modScadenze::CalcolaScadenze(c, elenco, base, *idCondPag, data, monetaDocumento, monetaDitta))
        return elenco;
    // The single due date is rounded to the decimals of the firm's currency and takes a link
    // worked out from the current list. No date is set on it here.
    Scadenza unica;
    unica.Importo = Converti(base, monetaDocumento, monetaDitta).Arrotonda(contabilita::DecimaliMoneta(monetaDitta));
    unica.Link = modScadenze::NuovoLinkScadenza(attuali);
    return {unica};
}

Importo FigureFattura::IVA() const
{
    Importo imposta;
    for (const RigaRiepilogoIVA& l : Riepilogo)
        imposta += l.Imposta;
    return imposta;
}

// Takes in all the charges, stamp duty included, whether or not a VAT row holds them;
// FuoriRigheIVA depends on this difference.
Importo FigureFattura::Imponibile() const { return NettoMerce + SpeseBanca + SpeseTrasporto + SpeseBolli; }

Importo FigureFattura::Totale() const { return Imponibile() + IVA(); }

// Computes the figures from the rows and charges, all in the document's currency. The exemption
// matters only to the summary: `SpeseBanca` is returned in full either way, so that its VAT row
// can be added later.
FigureFattura Figure(const Documento& doc, const VociDocumento& voci, ::Moneta monetaFirma, const SpeseEsenti& speseBancaEsenti,
                     const modImportiRiga::AliquoteIVA& aliquote)
{
    const auto inDocumento = [&](const Importo& v) { return modDocumenti::InMonetaDocumento(v, doc.Moneta, monetaFirma); };
    const QString moneta = Codici::Codice(doc.Moneta);
    FigureFattura f;
    f.NettoMerce = modImportiRiga::NettoMerceScontata(voci, moneta, doc.Fattura.ScontoAbituale, doc.PrezziUnitariIVACompresa,
                                                      doc.TipoCalcoloImportoRighe, aliquote);
    f.SpeseTrasporto = inDocumento(doc.Fattura.SpeseTrasporto);
    f.SpeseBanca = inDocumento(doc.Fattura.SpeseBanca);
    f.SpeseBolli = inDocumento(doc.Fattura.SpeseBolli);
    modImportiRiga::ParametriRiepilogo p;
    // The exempt flag goes in with the charges, so a summary is valid only for the reading it was
    // computed with. Pairing it with another reading could count the bank charges twice or drop
    // them.
    p.spese = modImportiRiga::SpeseRiepilogo({f.SpeseTrasporto, f.SpeseBanca, f.SpeseBolli}, speseBancaEsenti.Esenti);
    p.moneta = moneta;
    p.scontoTestata = doc.Fattura.ScontoAbituale;
    p.prezziIvati = doc.PrezziUnitariIVACompresa;
    p.tipoCalcolo = doc.TipoCalcoloImportoRighe;
    f.Riepilogo = modImportiRiga::CalcolaRiepilogoIVA(voci, p, aliquote);
    return f;
}

namespace {

// VAT rows as code, taxable and VAT, in a fixed order.
using RigheConfrontate = QList<std::tuple<qint32, Importo, Importo>>;

// Sorting makes the comparison independent of row order, while repeated rows are kept and must
// match in number. The deductible share is not compared.
RigheConfrontate Confrontabili(const QList<RigaIVA>& righe)
{
    RigheConfrontate r;
    for (const RigaIVA& v : righe)
        r << std::tuple{v.idTabIVA, v.Imponibile, v.ImportoIVA};
    std::sort(r.begin(), r.end());
    return r;
}

// The reading of a document stored before its flag or code was kept whose VAT rows its
// registration holds exactly, in whichever currency the registration's year keeps: among not
// exempt, exempt without a code, exempt on a code its registration's rows hold or on the firm's
// code (only exempt ones when `esenti` is known); nothing when none does. Several do when the
// charges, not exempt, fell on a line of the code they would have joined as exempt: then the
// option and code of the day when they are one of them, else the first of that order, so that
// the reading taken always gives the registration.
std::optional<SpeseEsenti> EsentiDallaRegistrazione(Contesto& ctx, const Documento& doc, std::optional<bool> esenti,
                                                     std::optional<qint32> registrazione)
{
    db::Connessione& c = ctx.Db();
    // A registration given by the caller is used as it is; otherwise the one with the lowest id
    // created by this document is taken.
    const QVariant id = registrazione ? QVariant(*registrazione)
                                      : c.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdDocumento = ? AND "
                                                                "CreatoDa = ? ORDER BY idPrimanota LIMIT 1"),
                                                 {doc.IdDocumento, documenti::Codice(doc.Tipo)});
    if (id.isNull())
        return std::nullopt;
    qint16 registro = 0;
    const QList<RigaIVA> righe = modRigheIVA::CaricaRigheIVA(c, id.toInt(), registro);
    const RigheConfrontate registrate = Confrontabili(righe);
    const SpeseEsenti delGiorno = SpeseEsentiDelGiorno(ctx);
    // When today's option is not exempt, the preferred reading has code 0 whatever code the firm
    // keeps, because that is how the non-exempt reading is written in the list below and the two
    // are compared whole.
    const SpeseEsenti preferita = delGiorno.Esenti ? delGiorno : SpeseEsenti{};
    QList<SpeseEsenti> letture;
    if (!esenti || !*esenti)
        letture << SpeseEsenti{false, 0};
    if (!esenti || *esenti) {
        // Order matters from here on: when the preferred reading does not match, the first one
        // that does is taken.
        letture << SpeseEsenti{true, 0};
        QList<qint32> codici;
        for (const RigaIVA& v : righe)
            codici << v.idTabIVA;
        codici << delGiorno.Codice;
        // Codes of zero or less are already covered by the exempt reading without a code, and
        // repeated codes would only compute the same figures again.
        for (const qint32 codice : codici)
            if (codice > 0 && !letture.contains(SpeseEsenti{true, codice}))
                letture << SpeseEsenti{true, codice};
    }
    const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c);
    // Recomputes the document under the reading and compares its VAT rows with the stored ones,
    // first in euro, then in lire, since the currency of the year is not looked up here.
    auto combacia = [&](const SpeseEsenti& lettura) {
        const FigureFattura f = Figure(doc, doc.Voci, MonetaDitta(ctx), lettura, aliquote);
        for (const Moneta m : {Moneta::Euro, Moneta::Lire})
            if (Confrontabili(RigheIVAIn(ctx, f.Riepilogo, doc.Moneta, f.SpeseBanca, lettura, m, nullptr)) == registrate)
                return true;
        return false;
    };
    std::optional<SpeseEsenti> trovata;
    // Once a reading matches, only the preferred one is still tried, and it replaces the earlier
    // match if it fits too. With readings not exempt, exempt without code and exempt on 7, the
    // last preferred: if the first matches, the second is skipped and the third is tested.
    for (const SpeseEsenti& lettura : letture)
        if ((!trovata || lettura == preferita) && combacia(lettura)) {
            trovata = lettura;
            if (lettura == preferita)
                break;
        }
    return trovata;
}

}  // namespace

// An invalid date means that the document is new or has no registration.
QDate DataRegistrazioneDocumento(db::Connessione& c, const Documento& doc)
{
    if (doc.Nuovo())
        return {};
    const QVariant v = c.Valore(QStringLiteral("SELECT DataRegistrazione FROM PrimanotaDocumenti WHERE IdDocumento = ? "
                                               "AND CreatoDa = ? ORDER BY idPrimanota LIMIT 1"),
                                {doc.IdDocumento, documenti::Codice(doc.Tipo)});
    return v.isNull() ? QDate() : contabilita::DataDaDb(v);
}

// The currency follows the stored registration's date, not the document's, so changing the date on
// an invoice does not by itself change the currency its rows are kept in.
Moneta MonetaRegistrazioneDocumento(Contesto& ctx, const Documento& doc)
{
    return modConti::MonetaRegistrazione(ctx, DataRegistrazioneDocumento(ctx.Db(), doc));
}

// The flag comes from the options and the code from the firm's data. A null code becomes 0, which
// RigheIVAIn treats as no code.
SpeseEsenti SpeseEsentiDelGiorno(Contesto& ctx)
{
    const QVariant codice = ctx.Db().Valore(QStringLiteral("SELECT CodIVASpBancEsenti FROM DatiAzienda"));
    return {ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA, codice.isNull() ? 0 : codice.toInt()};
}

// Decides how the bank charges are read, from the surest source to the weakest: what the document
// itself holds, what its registration shows, then today's settings.
SpeseEsenti SpeseBancaEsentiDocumento(Contesto& ctx, const Documento& doc, std::optional<qint32> registrazione)
{
    const std::optional<bool> esenti = doc.Fattura.SpeseBancaEsenti;
    // A flag saying not exempt is enough alone; an exempt one needs its code as well. The test is
    // whether a code is present, so a stored 0 counts as an answer and is not replaced by today's
    // code.
    if (esenti && (!*esenti || doc.Fattura.CodIVASpeseEsenti))
        return {*esenti, *esenti ? *doc.Fattura.CodIVASpeseEsenti : 0};
    if (!doc.Nuovo())
        if (const std::optional<SpeseEsenti> letta = EsentiDallaRegistrazione(ctx, doc, esenti, registrazione))
            return *letta;
    const SpeseEsenti delGiorno = SpeseEsentiDelGiorno(ctx);
    // A flag known from the document still wins over today's option, and only what is unknown is
    // filled in. The code may accompany a non-exempt reading, where RigheIVAIn does not look at
    // it.
    return {esenti.value_or(delGiorno.Esenti), delGiorno.Codice};
}

// The euro conversion gives an invoice stored before its flag or code was kept those read here.
const bool letturaEsentiImpostata =
    (modManutenzione::ImpostaLetturaEsenti([](Contesto& ctx, TipoDocumento tipo, qint32 id, qint32 registrazione) {
         // The function is handed over during static initialisation, and the constant exists only
         // to make that happen. A document that can no longer be read gets today's settings.
         const std::optional<Documento> doc = Documento::Leggi(ctx, {tipo, id});
         const SpeseEsenti e = doc ? SpeseBancaEsentiDocumento(ctx, *doc, registrazione) : SpeseEsentiDelGiorno(ctx);
         return modManutenzione::EsentiLetti{e.Esenti, e.Codice};
     }),
     true);

// Assembles the registration in memory as a new one and writes nothing. For a stored invoice
// TieniRegistrazione then puts back what must not change. `riepilogo` must have been computed with
// the same `dati.SpeseBancaEsenti`, as the rows are built from both.
RegistrazioneIVA RegistrazioneFattura(Contesto& ctx, const Documento& doc, const RiepilogoIVA& riepilogo,
                                      const DatiRegistrazione& dati)
{
    if (!Fattura(doc.Tipo))
        Messaggi::ErroreInterno(QStringLiteral("Tipo doc. non gestito"));
    db::Connessione& c = ctx.Db();
    // Without firm data the defaults are used, so a template or an account may simply be unset.
    const modDatiAzienda::DatiAzienda azienda = modDatiAzienda::DatiAzienda::Leggi(ctx).value_or(modDatiAzienda::DatiAzienda{});
    const Moneta ditta = MonetaDitta(ctx);
    const Moneta anno = MonetaRegistrazioneDocumento(ctx, doc);
    const Importo speseBanca = modDocumenti::InMonetaDocumento(doc.Fattura.SpeseBanca, doc.Moneta, ditta);

    RegistrazioneIVA r;
    r.Azione = AzioneRegistrazione::AggiuntaEsterna;
    r.TipoIVA = QStringLiteral("V");
    r.CreatoDa = documenti::Codice(doc.Tipo);
    r.NotaAccredito = doc.Fattura.NotaAccredito;
    r.IdDocumento = doc.IdDocumento;
    r.DataRegistrazione = r.DataDocumento = doc.Data;
    r.NDocumento = modNumeriDocumento::FormattaNumeroDocumento(ctx, doc.Numero, QString(), doc.Data.year(), 0);
    // The suffix tells an accompanying invoice from an invoice with the same number: 12 becomes
    // 12/A.
    if (doc.Tipo == TipoDocumento::FatturaAcc)
        r.NDocumento += QStringLiteral("/A");
    r.NRegistroIVA = dati.NRegistroIVA;
    r.Parti.NRegistroIVA = dati.NRegistroIVA;
    // A progressive given by the caller is used as it is; otherwise the next one of the VAT year
    // and register is read.
    r.progrIVA = dati.progrIVA ? *dati.progrIVA
                               : Contatori::ProssimoProgressivoIvaVendite(c, ctx.Sessione.AnnoIVA, dati.NRegistroIVA);
    // Marked as proposed only when the number did not come from the user's own choice, so the
    // write can tell the two apart.
    if (!dati.progrIVA || dati.ProgressivoProposto)
        r.progrIVAProposto = r.progrIVA;
    // With no customer the id is -1. The account lookup below runs only for ids above zero, and
    // Controlla refuses such a document.
    r.IdCliForDocumento = doc.IdClifor.value_or(-1);
    r.idCondPag = doc.Importi.idCondPag;
    r.ComunicazioneIVA = dati.ComunicazioneIVA;
    r.ArticoloModificato = true;

    // Credit notes and ordinary invoices have separate templates. The template supplies the
    // description and decides whether due dates are computed.
    const QVariant modello = doc.Fattura.NotaAccredito ? azienda.ModelloNotaAccredito : azienda.ModelloFatturazione;
    if (!modello.isNull() && r.Parti.UsaModello(c, modello.toInt())) {
        r.idModello = modello.toInt();
        r.Scadenze = r.Parti.ModelloInUso.Scadenze == QLatin1String("S");
        r.Descrizione = r.Parti.ModelloInUso.Descrizione;
    }
    // Comes after the template so that the caller's description replaces it, even with an empty
    // text.
    if (dati.Descrizione)
        r.Descrizione = *dati.Descrizione;

    // Parts supplied by the caller are taken whole and nothing is computed over them, so that
    // edits made in the window survive. TieniRegistrazione respects the same choice.
    if (dati.Parti) {
        r.Parti.RigheIVA = dati.Parti->RigheIVA;
        r.Parti.ElencoScadenze = dati.Parti->ElencoScadenze;
        r.Parti.RigheArticolo = dati.Parti->RigheArticolo;
        r.Parti.CacheMovimentiGiornale = dati.Parti->CacheMovimentiGiornale;
    } else {
        r.Parti.RigheIVA = RigheIVA(ctx, anno, riepilogo, doc.Moneta, speseBanca, dati.SpeseBancaEsenti);

        // Due dates on the document total (goods, charges, stamp duty and VAT) less the withholding,
        // from the rows and charges: the header's goods amount is not the same figure on every path.
        const auto inDocumento = [&](const Importo& v) { return modDocumenti::InMonetaDocumento(v, doc.Moneta, ditta); };
        FigureFattura figure =
            Figure(doc, doc.Voci, ditta, dati.SpeseBancaEsenti, modImportiRiga::AliquoteDaArchivio(c));
        // The caller's summary replaces the recomputed one, so that the amount outside the VAT
        // rows is measured against the same lines the rows came from.
        figure.Riepilogo = riepilogo;
        const Importo speseTrasporto = figure.SpeseTrasporto;
        const Importo fuori = FuoriRigheIVA(ctx, figure, doc.Moneta, dati.SpeseBancaEsenti);
        // The withholding lowers only the due dates; the article and the registration's total do
        // not subtract it.
        const Importo ritenuta = doc.Fattura.UsaRitenutaAcconto ? inDocumento(doc.Fattura.ImportoRitAcc) : Importo();
        // The base is already in the firm's currency, hence the same currency given twice: naming
        // the document's would convert it again.
        if (r.Scadenze)
            r.Parti.ElencoScadenze = Scadenze(
                c, BaseScadenze(ctx, anno, r.Parti.RigheIVA, riepilogo, doc.Moneta, speseBanca, dati.SpeseBancaEsenti, fuori, ritenuta),
                r.idCondPag, doc.Data, ditta, ditta, {});

        // The journal article from the template.
        if (r.Parti.ModelloInUso.Trovato) {
            r.Parti.RigheModello = modModelli::LeggiRigheModello(c, *r.idModello);
            // An empty result, from a customer without an account or no customer at all, leaves
            // the template's accounts in place.
            const QString contoCliente =
                r.IdCliForDocumento > 0
                    ? c.Valore(QStringLiteral("SELECT idContoCliente FROM CliFor WHERE idCliFor = ?"), {r.IdCliForDocumento}).toString().trimmed()
                    : QString();
            // Taken from the VAT rows just built, so that the article and the VAT register agree
            // to the last decimal.
            const TotaliArticolo t = TotaliDaRigheIVA(ctx, anno, r.Parti.RigheIVA, doc.Moneta, speseBanca, speseTrasporto, fuori);
            r.Parti.RigheArticolo =
                RigheArticolo(ctx, anno, r.Parti.RigheModello, contoCliente, t, azienda.ContoSpeseBancarie,
                              ContoSpeseTrasporto(doc.Tipo, azienda.ContoSpeseTrasporto));
        }
    }
    // In the firm's currency, and without the amount outside the VAT rows or the withholding, so
    // it can differ from the sum of the due dates.
    r.ImportoTotale = TotaliRegistrazione(ctx, anno, r.Parti.RigheIVA, riepilogo, doc.Moneta, speseBanca, dati.SpeseBancaEsenti).Totale();
    return r;
}

// Checks the document first and stops at the first refusal, naming the window field to return to.
// The registration's own checks come last and are all collected.
Esiti Controlla(Contesto& ctx, const Documento& doc, const RegistrazioneIVA& registrazione)
{
    db::Connessione& c = ctx.Db();
    Esiti e;
    const QString cliente = QStringLiteral("txtCliente");
    if (!doc.IdClifor || *doc.IdClifor <= 0) {
        e.Rifiuta(doc.Tipo == TipoDocumento::FatturaAcc ? QStringLiteral("Destinatario mancante") : QStringLiteral("Cliente mancante"),
                  cliente);
        return e;
    }

    modImportiRiga::ParametriRiepilogo p;
    p.moneta = Codici::Codice(doc.Moneta);
    p.spese = doc.Fattura.SpeseTrasporto + doc.Fattura.SpeseBanca + doc.Fattura.SpeseBolli;
    p.scontoTestata = doc.Fattura.ScontoAbituale;
    p.prezziIvati = doc.PrezziUnitariIVACompresa;
    p.tipoCalcolo = doc.TipoCalcoloImportoRighe;
    if (!modImportiRiga::ImportiNeiLimiti(doc.Voci, p, modImportiRiga::AliquoteDaArchivio(c))) {
        e.Rifiuta(modImportiRiga::TestoImportoTroppoGrande, QStringLiteral("cmdRighe"));
        return e;
    }

    // The header's texts, each where the window shows it; columns bound by name too.
    const QString testata = documenti::TabellaTestata(doc.Tipo);
    struct Testo {
        const char* colonna;
        QString valore;
        const char* nome;
        const char* campo;
    };
    QList<Testo> testi = {{"LetteraDopoNumero", doc.LetteraDopoNumero, "Lettera dopo il numero", "txtLetteraDopoNumeroFattura"},
                          {"BancaAppoggio", doc.Importi.BancaAppoggio, "Banca", "cmbBancApp"},
                          {"BancaAppoggio2", doc.Importi.BancaAppoggio2, "Banca", "txtBancApp2"},
                          {"ABI", doc.Fattura.ABI, "ABI", "txtABI"},
                          {"CAB", doc.Fattura.CAB, "CAB", "txtCAB"}};
    // A column that the header table of this kind of document does not have is skipped, so one
    // list serves both kinds.
    for (const Testo& t : testi)
        if (Schema::TrovaColonna(testata, QLatin1String(t.colonna)))
            if (const auto lungo = Record::TestoTroppoLungo(testata, QLatin1String(t.colonna), t.valore, QString::fromUtf8(t.nome))) {
                e.Rifiuta(*lungo, QLatin1String(t.campo));
                return e;
            }
    // Further columns have no label or window field known here, so the column name stands in the
    // message and no field is named.
    const QVariantMap& altri = doc.AltriCampi();
    for (auto it = altri.cbegin(); it != altri.cend(); ++it)
        if (it.value().typeId() == QMetaType::QString)
            if (const auto lungo = Record::TestoTroppoLungo(testata, it.key(), it.value().toString(), it.key())) {
                e.Rifiuta(*lungo);
                return e;
            }

    // A code the VAT table lacks breaks the register; a priced row without one the totals.
    QSet<qint32> codici;
    for (qsizetype i = 0; i < doc.Voci.size(); ++i) {
        const RigaDocumento& r = doc.Voci.at(i);
        const qint32 codice = r.IdTabIVA.value_or(0);
        // A row without a code is passed over only if its price is zero, and a code already found
        // is not looked up again. With rows coded 4, 4, none at price 0 and none at price 10, the
        // first queries the table, the next two are skipped and the last is refused as row 4.
        if (codice == 0 ? r.Prezzo.cifre == 0 : codici.contains(codice))
            continue;
        if (codice == 0 || !modGrigliaRighe::EsisteCodiceIva(c, codice)) {
            e.Rifiuta(modGrigliaRighe::MessaggioIvaNonValida(int(i + 1)), QStringLiteral("cmdRighe"));
            return e;
        }
        codici.insert(codice);
    }

    // At least one register is assumed even if the option says 0. A registration without a
    // register number passes, as it counts as 0.
    const int registri = std::max<int>(1, ctx.Opzioni.NRegistriIVA);
    if (registrazione.NRegistroIVA.value_or(0) > registri) {
        e.Rifiuta(QStringLiteral("Numero registro I.V.A. non corretto. Il valore massimo accettabile è ") + QString::number(registri),
                  QStringLiteral("txtNRegistroIVA"));
        return e;
    }
    // The registration's own fields as the invoice window names them.
    static const QMap<QString, QString> campi = {{QStringLiteral("txtCliFor"), cliente},
                                                 {QStringLiteral("txtNDoc"), QStringLiteral("txtNumero")}};
    // Field names with an invoice equivalent are translated and the others pass unchanged.
    const Esiti valori = registrazione.ControllaValori(ctx);
    for (const Esito& v : valori.Elenco())
        e.Rifiuta(v.messaggio, campi.value(v.campo, v.campo));
    return e;
}

namespace {

// Reads within the write unit and picks the lowest id, the same choice DataRegistrazioneDocumento
// makes, so both speak of the same registration.
std::optional<qint32> RegistrazioneDi(Scrittura& s, TipoDocumento tipo, qint32 idDocumento)
{
    const QVariant v = s.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdDocumento = ? AND CreatoDa = ? "
                                               "ORDER BY idPrimanota LIMIT 1"),
                                {idDocumento, documenti::Codice(tipo)});
    return v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt());
}

// A change keeps what the registration was issued with, and its payments.
void TieniRegistrazione(RegistrazioneIVA& r, const RegistrazioneIVA& memorizzata, const DatiRegistrazione& dati)
{
    // Overwrites the freshly built registration, turning the addition into a change of the stored
    // row. What is not copied here, such as date, customer, payment terms and description, keeps
    // its new value.
    r.Azione = AzioneRegistrazione::ModificaEsterna;
    r.idPrimanota = memorizzata.idPrimanota;
    r.UltimaModifica = memorizzata.UltimaModifica;
    r.NDocumento = memorizzata.NDocumento;
    r.NRegistroIVA = memorizzata.NRegistroIVA;
    r.Parti.NRegistroIVA = memorizzata.NRegistroIVA.value_or(1);
    r.idModello = memorizzata.idModello;
    r.NotaAccredito = memorizzata.NotaAccredito;
    r.CreatoDa = memorizzata.CreatoDa;
    r.TipoIVA = memorizzata.TipoIVA;
    r.Scadenze = memorizzata.Scadenze;
    r.IdDocumento = memorizzata.IdDocumento;
    // The stored progressive stays unless the caller gave one; otherwise each change would use up
    // the next number computed in RegistrazioneFattura.
    if (!dati.progrIVA)
        r.progrIVA = memorizzata.progrIVA;
    r.Parti.TestataArticolo = memorizzata.Parti.TestataArticolo;
    // The caller's stamp dates from when it read the registration. The one just loaded would
    // already include a change another user made in between.
    if (!dati.UltimaModifica.isEmpty())
        r.UltimaModifica = dati.UltimaModifica;
    if (dati.Parti)
        return;
    r.Parti.CacheMovimentiGiornale = memorizzata.Parti.CacheMovimentiGiornale;
    // Due dates already paid are not computed again.
    const bool pagate = std::any_of(memorizzata.Parti.ElencoScadenze.cbegin(), memorizzata.Parti.ElencoScadenze.cend(),
                                    [](const Scadenza& s) { return s.DataMovimento.isValid(); });
    // One payment is enough to keep the whole list, unpaid dates included: with three due dates
    // and one paid, all three stay even if the invoice's total has changed.
    if (pagate)
        r.Parti.ElencoScadenze = memorizzata.Parti.ElencoScadenze;
}

}  // namespace

// Writes invoice and registration in the caller's unit. A refusal comes back in the result with
// the field to return to, while a registration that has vanished raises an error. The caller must
// look at `registrazione.Rifiuto` and `ProgressivoOccupato` before treating the invoice as stored.
FatturaScritta Registra(Scrittura& s, Contesto& ctx, const Documento& doc, const RiepilogoIVA& riepilogo,
                        const DatiRegistrazione& dati)
{
    if (!Fattura(doc.Tipo))
        Messaggi::ErroreInterno(QStringLiteral("Tipo doc. non gestito"));
    FatturaScritta f;
    // The registration belongs to the accounting year of its date: the year the checks found
    // may have been deleted or narrowed by another user since. A stored one left on its date
    // stays where it is, even in a file whose year went before years in use were kept.
    const auto senzaEsercizio = [&] {
        if (EsercizioFiscale::DataInEsercizioRegistrato(s, doc.Data))
            return false;
        // A new document needs a year in use. A stored one is refused only if its date differs
        // from the registration's; the date is read as a step of the write.
        return doc.Nuovo() || s.Passo([&] { return DataRegistrazioneDocumento(s.Connessione(), doc); }) != doc.Data;
    };
    if (senzaEsercizio()) {
        s.Rinuncia();
        f.registrazione.Rifiuto = EsercizioFiscale::TestoDataSenzaEsercizio(doc.Data);
        f.registrazione.CampoRifiuto = QStringLiteral("txtData");
        return f;
    }
    // The document keeps the reading its summary, and so its registration, was computed with.
    Documento scritto = doc;
    // Flag and code are both set explicitly, with 0 when not exempt, so that
    // SpeseBancaEsentiDocumento can answer from this document without falling back on its
    // registration or today's settings.
    scritto.Fattura.SpeseBancaEsenti = dati.SpeseBancaEsenti.Esenti;
    scritto.Fattura.CodIVASpeseEsenti = dati.SpeseBancaEsenti.Esenti ? dati.SpeseBancaEsenti.Codice : 0;
    f.documento = scritto.Scrivi(s, ctx, dati.azioni);
    f.chiave = f.documento.chiave;
    // Its registration comes from the same figures: refused with it.
    if (f.documento.Rifiuto) {
        f.registrazione.Rifiuto = f.documento.Rifiuto;
        f.registrazione.CampoRifiuto = QStringLiteral("cmdRighe");
        return f;
    }
    // The outcome of the write is applied before the registration is built, because
    // RegistrazioneFattura takes the document's id and number from `scritto`.
    scritto.Applica(ctx, f.documento);
    const Moneta anno = MonetaRegistrazioneDocumento(ctx, scritto);
    RegistrazioneIVA r = RegistrazioneFattura(ctx, scritto, riepilogo, dati);
    // The window's communication item; an accompanying invoice keeps what is stored (none when new).
    QVariant comunicazione = doc.Tipo == TipoDocumento::FatturaAcc ? QVariant() : QVariant(dati.ComunicazioneIVA);
    // Asks `doc`, the document as it arrived, since `scritto` has by now been written.
    if (!doc.Nuovo()) {
        // Removed meanwhile by another user: the change is refused as for a deleted row.
        const std::optional<qint32> id = RegistrazioneDi(s, doc.Tipo, doc.IdDocumento);
        const std::optional<RegistrazioneIVA> memorizzata = id ? RegistrazioneIVA::Leggi(ctx, *id) : std::nullopt;
        if (!memorizzata)
            throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
        TieniRegistrazione(r, *memorizzata, dati);
        // The update further down sets this column for both kinds, so the stored value has to be
        // read now to be written back unchanged.
        if (doc.Tipo == TipoDocumento::FatturaAcc)
            comunicazione = s.Valore(QStringLiteral("SELECT ComunicazioneIVA FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {*id});
    }
    // The checks need the finished registration and so run after the document is written; a
    // failure must give up the unit, or the invoice would stay without its registration. Only the
    // first message is returned.
    const Esiti controlli = Controlla(ctx, scritto, r);
    if (!controlli.Valido()) {
        s.Rinuncia();
        f.registrazione.Rifiuto = controlli.Messaggi().value(0);
        f.registrazione.CampoRifiuto = controlli.CampoFuoco();
        return f;
    }
    // A credit note whose amount goes onto an earlier due date keeps none open for it.
    if (dati.ScadenzaDaRidurre > 0)
        modScadenze::SaldaConNotaAccredito(r.Parti.ElencoScadenze, doc.Data);
    f.registrazione = r.Scrivi(s, ctx);
    // Leaves before the VAT update and the reduction of the earlier due date, neither of which may
    // happen for a registration that was not written.
    if (f.registrazione.Rifiuto || f.registrazione.ProgressivoOccupato)
        return f;
    // The header's VAT adds up with its total (RegistrazioneFattura): the rows', or the lines' converted once.
    const Importo imposta =
        TotaliRegistrazione(ctx, anno, r.Parti.RigheIVA, riepilogo, doc.Moneta,
                            modDocumenti::InMonetaDocumento(doc.Fattura.SpeseBanca, doc.Moneta, MonetaDitta(ctx)), dati.SpeseBancaEsenti)
            .TotIVA;
    // The communication is stored as the window's item position.
    s.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET ImportoIVA = ?, ComunicazioneIVA = ? WHERE idPrimanota = ?"),
             {imposta.PerDb(), comunicazione, f.registrazione.chiave});
    // Lowers the earlier invoice's due date last, once the credit note's registration is stored.
    // An id of 0 means there is none to reduce.
    if (dati.ScadenzaDaRidurre > 0)
        modConti::RiduciImportoScadenza(s, dati.ScadenzaDaRidurre, dati.Riduzione);
    return f;
}

// Removes the registration first, then the document with its counter handling, within the caller's
// unit. An invoice that has no registration is still deleted.
void Elimina(Scrittura& s, Contesto&, TipoDocumento tipo, qint32 idDocumento, const modDocumenti::AltreIstruzioni& altre)
{
    if (!Fattura(tipo))
        Messaggi::ErroreInterno(QStringLiteral("Tipo doc. non gestito"));
    if (const std::optional<qint32> id = RegistrazioneDi(s, tipo, idDocumento))
        RegistrazioneIVA::Elimina(s, *id);
    modDocumenti::CancellaDocumento(s, tipo, idDocumento, altre, modDocumenti::RitornoContatore::UnoSeUltimo);
}

}  // namespace Fatturazione
