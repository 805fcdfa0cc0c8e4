/*
 * Takes a VAT registration from reading or starting it, through the checks, to one unit of work
 * that writes its row, its parts and, for a reverse-charge purchase, a matching sale. Salva drives
 * the save: Valida may ask questions, rebuild the journal and move the progressive, Scrivi stores
 * without changing the object, and Applica brings the object up to date after the commit. A
 * proposed progressive found taken inside the unit sends Salva round again. The total may be in
 * another currency than the VAT rows and the journal, so figures pass through the conversion
 * helpers before they are compared.
 */
#include "accounting/RegistrazioneIVA.h"

#include "accounting/ElenchiRegistrazioni.h"
#include "accounting/GiornaleConIVA.h"
#include "accounting/SaldiChiusi.h"
#include "accounting/ValoriDb.h"
#include "accounting/modConti.h"
#include "accounting/modModelli.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/EsercizioFiscale.h"
#include "core/RifiutoOperazione.h"
#include "core/modDate.h"
#include "core/Contatori.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

using contabilita::Moneta;
using modErroriCondivisione::Scrittura;

namespace {

const QString CrLf = QStringLiteral("\r\n");
// Takes the place of the account in an article's header when more than one row carries an amount
// on that side.
const QString Diversi = QStringLiteral("DIVERSI");

using R = RegistrazioneIVA;

// A text stored as it is held.
campi::Voce<R> Testo(campi::NomeColonna colonna, QString R::*m)
{
    // One member pointer serves both directions: the first lambda gives a write its value, the
    // second fills the field on reading, where Null becomes an empty text.
    return campi::Con<R>(std::move(colonna), m, [m](const R& r) { return QVariant(r.*m); }, [m](R& r, const QVariant& v) { r.*m = v.toString(); });
}
// A date as typed: none when the column is Null.
campi::Voce<R> Data(campi::NomeColonna colonna, std::optional<QDate> R::*m)
{
    // A date not given is handed to DataDb as an invalid QDate. On reading, Null is told apart
    // first, so the field stays empty instead of holding an invalid date.
    return campi::Con<R>(
        std::move(colonna), m, [m](const R& r) { return contabilita::DataDb((r.*m).value_or(QDate())); },
        [m](R& r, const QVariant& v) { r.*m = v.isNull() ? std::nullopt : std::optional<QDate>(contabilita::DataDaDb(v)); });
}

// The columns a write stores and their values, but for those left as stored.
std::pair<QStringList, QVariantList> Scritte(const R& r, const QStringList& tenute)
{
    std::pair<QStringList, QVariantList> s;
    // Names and values grow side by side, so that each value stands at the position of its column.
    // Columns in `tenute` go into neither list.
    for (const campi::Voce<R>& v : R::Campi().Voci())
        if (v.Scritta() && !tenute.contains(v.Nome())) {
            s.first << v.Nome();
            s.second << v.perDb(r);
        }
    return s;
}

Moneta MonetaDefault(const Contesto& ctx) { return Codici::MonetaInUso(ctx.Opzioni.MonetaDefault); }

// The counter key of a VAT register: by type, with the register number.
QString ChiaveContatore(const QString& tipoIVA, int registro)
{
    // A type other than A, V or C gives an empty key, which EliminaRegistrazione takes to mean
    // that there is no counter to step back.
    QString base;
    if (tipoIVA == QLatin1String("A"))
        base = QStringLiteral("IVA_ACQ");
    else if (tipoIVA == QLatin1String("V"))
        base = QStringLiteral("IVA_VEND");
    else if (tipoIVA == QLatin1String("C"))
        base = QStringLiteral("IVA_CORR");
    else
        return QString();
    return Contatori::CodiceRegistroIva(base, registro);
}

// A statement's first value, read through a connection outside a unit or through the unit's
// Scrittura inside one.
using Lettore = std::function<QVariant(const QString&, const QVariantList&)>;

Lettore Leggendo(db::Connessione& c)
{
    // The connection is held by reference, so the reader must not outlive it; callers here build
    // it inside the call that uses it.
    return [&c](const QString& sql, const QVariantList& v) { return c.Valore(sql, v); };
}

Lettore Leggendo(Scrittura& s)
{
    return [&s](const QString& sql, const QVariantList& v) { return s.Valore(sql, v); };
}

// True when a registration other than `esclusa` holds the progressive in that VAT year, type
// and register.
bool ProgressivoPreso(const Lettore& valore, int anno, const QString& tipoIVA, int registro, qint64 progressivo,
                      qint32 esclusa = 0)
{
    // A stored registration passes its own key as `esclusa`, or it would find itself and report
    // its own number as taken. The default 0 suits a registration that has no key yet.
    return valore(QStringLiteral("SELECT 1 FROM PrimanotaDocumenti WHERE EsercizioIVA = ? AND TipoIVA = ? AND NRegistroIVA = ? "
                                 "AND progrIVA = ? AND idPrimanota <> ? LIMIT 1"),
                  {anno, tipoIVA, registro, progressivo, esclusa})
        .isValid();
}

// The first progressive of the register no registration holds, from its counter on; nothing
// when it would pass the largest number a counter gives.
std::optional<qint32> ProgressivoLibero(const Lettore& valore, int anno, const QString& tipoIVA, int registro)
{
    const QVariant p = valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"),
                              {anno, ChiaveContatore(tipoIVA, registro)});
    // Without a counter row numbering starts at 1, and a negative counter counts as 0: 41 gives
    // 42, -3 gives 1. The 64-bit sum lets a counter at its limit pass NumeroMassimo and be caught
    // below instead of wrapping.
    qint64 n = p.isNull() ? 1 : std::max<qint64>(p.toLongLong(), 0) + 1;
    // The query takes the lowest number held from n on whose successor is free. With the counter
    // at 4 and 5, 6, 7 and 9 held, n is 5, the numbers without a successor are 7 and 9, and the
    // result is 8. Since n itself is held, at least one such number exists and MIN is not Null.
    if (n <= Contatori::NumeroMassimo && ProgressivoPreso(valore, anno, tipoIVA, registro, n))
        // Numbers past the counter taken all the same (typed in an older version): after their run.
        n = valore(QStringLiteral("SELECT MIN(p.progrIVA) + 1 FROM PrimanotaDocumenti p WHERE p.EsercizioIVA = ? AND p.TipoIVA = ? "
                                  "AND p.NRegistroIVA = ? AND p.progrIVA >= ? AND NOT EXISTS (SELECT 1 FROM PrimanotaDocumenti q "
                                  "WHERE q.EsercizioIVA = p.EsercizioIVA AND q.TipoIVA = p.TipoIVA "
                                  "AND q.NRegistroIVA = p.NRegistroIVA AND q.progrIVA = p.progrIVA + 1)"),
                   {anno, tipoIVA, registro, n})
                .toLongLong();
    if (n > Contatori::NumeroMassimo)
        return std::nullopt;
    return qint32(n);
}

// A sale's document number that was its progressive ("n", or "n/" and the accounting year)
// follows it to the new one; any other number stays.
QString NumeroSpostato(const QString& numero, qint32 prima, qint32 dopo, int anno)
{
    // The whole text is compared. Moving 12 to 15 in accounting year 2024 turns "12" into "15" and
    // "12/2024" into "15/2024", while "12/A" and "012" come back unchanged.
    const QString suffisso = QLatin1Char('/') + QString::number(anno);
    if (numero == QString::number(prima))
        return QString::number(dopo);
    if (numero == QString::number(prima) + suffisso)
        return QString::number(dopo) + suffisso;
    return numero;
}

// Stricter than the calendar: a mistyped year such as 204 makes a valid QDate and is refused here
// by the range, whose ends 1900 and 2100 are accepted.
bool DataValida(const QDate& d) { return d.isValid() && d.year() >= 1900 && d.year() <= 2100; }

QDate Data(const std::optional<QDate>& d) { return d ? *d : QDate(); }

// The account and amount sides of an article's header from its rows.
void LatiArticolo(TestataGiornale& t, const QList<RigaGiornale>& righe, Moneta moneta)
{
    // Counts the rows with an amount on the side in either currency. None gives an empty account,
    // one gives that row's account, and two or more give DIVERSI, even when they are on the same
    // account.
    auto conto = [&righe](bool dare) {
        QString trovato;
        int n = 0;
        for (const RigaGiornale& r : righe) {
            const bool importo = dare ? !(r.ImportoDare.Zero() && r.ImportoDareEuro.Zero())
                                      : !(r.ImportoAvere.Zero() && r.ImportoAvereEuro.Zero());
            if (importo) {
                ++n;
                trovato = r.idConto;
            }
        }
        return n > 1 ? Diversi : (n == 1 ? trovato : QString());
    };
    t.ContoDare = conto(true);
    t.ContoAvere = conto(false);
    // A lire year keeps both columns, each the sum of the rows' own column; a euro year only euro.
    Importo lire, euro;
    // Summing Dare alone is enough for the article's amount: Valida refuses a journal whose two
    // sides differ in the year's currency.
    for (const RigaGiornale& r : righe) {
        lire += r.ImportoDare;
        euro += r.ImportoDareEuro;
    }
    t.Importo = moneta == Moneta::Euro ? Importo() : lire;
    t.ImportoEuro = euro;
}

RigaGiornale RigaEuro(const QString& conto, const Importo& dare, const Importo& avere, std::optional<qint32> idCliFor = {})
{
    // Fills the euro columns and leaves the lire ones as a new row has them. The reverse-charge
    // articles are made of such rows.
    RigaGiornale r;
    r.idConto = conto;
    r.ImportoDareEuro = dare;
    r.ImportoAvereEuro = avere;
    r.IdClifor = idCliFor;
    return r;
}

TestataGiornale ArticoloEuro(const QDate& data, const QString& descrizione, const QString& dare, const QString& avere,
                             const Importo& importo)
{
    TestataGiornale t;
    t.DataArticolo = t.DataCompetenza = data;
    t.Descrizione = descrizione;
    t.ContoDare = dare;
    t.ContoAvere = avere;
    t.ImportoEuro = importo;
    return t;
}

// A credit note's articles take the other side of each row.
void Rovescia(TestataGiornale& t, QList<RigaGiornale>& righe)
{
    // Amounts change column and keep their sign: 100.00 in Dare becomes 100.00 in Avere. Header
    // accounts and both currencies turn together, so that header and rows still agree.
    std::swap(t.ContoDare, t.ContoAvere);
    for (RigaGiornale& r : righe) {
        std::swap(r.ImportoDare, r.ImportoAvere);
        std::swap(r.ImportoDareEuro, r.ImportoAvereEuro);
    }
}

QString ContoCliFor(db::Connessione& c, qint32 idCliFor, const QString& tipoIVA)
{
    // Any type but "A" reads the client account. An empty answer, from no party or from a party
    // without an account, makes RigheDelModello keep the template's own account.
    if (idCliFor <= 0)
        return QString();
    const QString colonna = tipoIVA == QLatin1String("A") ? QStringLiteral("idContoFornitore") : QStringLiteral("idContoCliente");
    return c.Valore(QStringLiteral("SELECT %1 FROM CliFor WHERE idCliFor = ?").arg(colonna), {idCliFor}).toString().trimmed();
}

// The account of the template's total row, as the rows were built or else from the template.
QString ContoDelTotale(const QString& contoTotale, const QList<RigaModello>& modello)
{
    // The account the rows were built with comes first, because RigheDelModello may have replaced
    // one of the template's accounts. The template's first total row with an account is the
    // fallback.
    if (!contoTotale.trimmed().isEmpty())
        return contoTotale;
    for (const RigaModello& m : modello)
        if (m.Tipo == QLatin1String("TOT") && !m.idConto.trimmed().isEmpty())
            return m.idConto;
    return QString();
}

}  // namespace

const campi::Tabella<RegistrazioneIVA>& RegistrazioneIVA::Campi()
{
    namespace C = Colonne::PrimanotaDocumenti;
    // Built once, on the first call. Saldato has no field and is worked out from the due dates for
    // each write. UltimaModifica is an ordinary text here, as Scrivi first compares it with the
    // stored stamp and then puts the new one on a copy.
    static const campi::Tabella<R> t(
        Tabelle::PrimanotaDocumenti, C::idPrimanota,
        {Data(C::DataRegistrazione, &R::DataRegistrazione),
         Data(C::DataDocumento, &R::DataDocumento),
         Testo(C::NDocumento, &R::NDocumento),
         campi::Intero(C::progrIVA, &R::progrIVA),
         // Null is register 1.
         campi::Con<R>(
             C::NRegistroIVA, &R::NRegistroIVA, [](const R& r) { return QVariant(qint16(r.NRegistroIVA.value_or(1))); },
             [](R& r, const QVariant& v) { r.NRegistroIVA = qint16(v.isNull() ? 1 : v.toInt()); }),
         campi::Intero(C::EsercizioIVA, &R::EsercizioIVA),
         campi::Con<R>(
             C::IdClifor, &R::IdCliForDocumento, [](const R& r) { return QVariant(r.IdCliForDocumento); },
             [](R& r, const QVariant& v) { r.IdCliForDocumento = v.isNull() ? -1 : v.toInt(); }),
         campi::Denaro(C::ImportoTotale, &R::ImportoTotale),
         campi::Denaro(C::ImpNonSoggRitenuta, &R::ImpNonSoggRitenuta),
         // Any other value is "send" (1).
         campi::Con<R>(
             C::ComunicazioneIVA, &R::ComunicazioneIVA,
             [](const R& r) { return QVariant(r.ComunicazioneIVA == 3 || r.ComunicazioneIVA == 5 ? int(r.ComunicazioneIVA) : 1); },
             [](R& r, const QVariant& v) {
                 // The same narrowing applies in both directions: a stored 2, or Null, is read as
                 // 1 and becomes 1 in the table at the next save.
                 const int comunicazione = v.toInt();
                 r.ComunicazioneIVA = qint16(comunicazione == 3 || comunicazione == 5 ? comunicazione : 1);
             }),
         // "A" to "E", anything else none.
         campi::Con<R>(
             C::NoleggioLeasing, &R::NoleggioLeasing, [](const R& r) { return QVariant(r.NoleggioLeasing); },
             [](R& r, const QVariant& v) {
                 // The length has to be tested as well, since a text comparison alone would let
                 // "AB" through: it sorts between "A" and "E".
                 const QString noleggio = v.toString();
                 r.NoleggioLeasing =
                     noleggio.size() == 1 && noleggio >= QLatin1String("A") && noleggio <= QLatin1String("E") ? noleggio : QString();
             }),
         campi::Id(C::idModello, &R::idModello),
         campi::Id(C::idCondPag, &R::idCondPag),
         Testo(C::CreatoDa, &R::CreatoDa),
         Testo(C::TipoIVA, &R::TipoIVA),
         campi::SN(C::Scadenze, &R::Scadenze),
         campi::SN(C::NotaAccredito, &R::NotaAccredito),
         campi::SN(C::NotaAccreditoAnniPrecedenti, &R::NotaAccreditoAnniPrecedenti),
         campi::Calcolata<R>(C::Saldato, [](const R& r) { return QVariant(r.Saldato()); }),
         campi::Id(C::IdDocumento, &R::IdDocumento),
         Testo(C::UltimaModifica, &R::UltimaModifica)});
    return t;
}

// ---- reading and starting ----

RegistrazioneIVA RegistrazioneIVA::Nuova(Contesto& ctx, AzioneRegistrazione azione)
{
    RegistrazioneIVA r;
    r.Azione = azione;
    // Applica leaves the date of the last saved registration in the context, so a run of entries
    // starts each time from the date just used.
    if (ctx.DataProposta.isValid()) {
        r.DataRegistrazione = ctx.DataProposta;
        r.DataDocumento = ctx.DataProposta;
    }
    r.ProponiProgressivo(ctx);
    // A new registration has no article in the database, so its article counts as changed from the
    // start.
    r.ArticoloModificato = true;
    return r;
}

std::optional<RegistrazioneIVA> RegistrazioneIVA::Leggi(Contesto& ctx, qint32 idPrimanota, QStringList* avvisi,
                                                        AzioneRegistrazione azione)
{
    db::Connessione& c = ctx.Db();
    RegistrazioneIVA r;
    if (!Campi().Leggi(c, idPrimanota, r))
        return std::nullopt;
    r.Azione = azione;
    r.idPrimanota = idPrimanota;
    // Refused before the parts are read: the code after this tells just these three types apart,
    // and another one would have no counter key.
    if (r.TipoIVA != QLatin1String("A") && r.TipoIVA != QLatin1String("V") && r.TipoIVA != QLatin1String("C"))
        throw RifiutoOperazione(QStringLiteral("Impossibile aprire la registrazione n. ") + QString::number(idPrimanota)
                                + QStringLiteral(": il tipo I.V.A. registrato (\"") + r.TipoIVA
                                + QStringLiteral("\") non è né acquisti (A), né vendite (V), né corrispettivi (C)."));

    r.Parti = Registrazione::Leggi(c, idPrimanota, avvisi);
    // The register on the registration row wins over the one found on the VAT rows. It has a value
    // here because the column table reads Null as 1.
    r.Parti.NRegistroIVA = *r.NRegistroIVA;
    r.Descrizione = r.Parti.TestataArticolo.Descrizione;
    if (r.idModello && r.Parti.UsaModello(c, *r.idModello)) {
        // The total's account is taken from the template, since the stored journal rows do not say
        // which of them was the total.
        for (const RigaModello& m : r.Parti.RigheModello)
            if (m.Tipo == QLatin1String("TOT"))
                r.ContoTotale = m.idConto;
    }
    // Has to come before the due dates are judged below: ReverseCharge answers yes for a stored
    // purchase just when this key is set, and ImportoScadenze relies on that answer.
    if (r.TipoIVA == QLatin1String("A"))
        if (const auto vendita = VenditaDellAcquisto(c, idPrimanota))
            r.idVenditaReverseCharge = vendita->idPrimanota;
    // Stored as its stored figures give it, its journal counts as never edited by hand; stored
    // otherwise, it is kept as it is until the figures change.
    r.m_giornale.Letto(r.Parti.RigheArticolo, r.GiornaleAtteso(ctx), r.MonetaAnno(ctx));
    r.ScadenzeRidotte = modScadenze::Ridotte(c, idPrimanota, r.Parti.ElencoScadenze, r.ImportoScadenze(ctx));
    // Reading is no edit. With both flags clear, Valida leaves out the checks on the year and on
    // the printed registers, and Scrivi does not write the article again until something changes.
    r.DatiModificati = false;
    r.ArticoloModificato = false;
    return r;
}

// ---- the window's aids ----

qint32 RegistrazioneIVA::ProssimoProgressivo(Contesto& ctx) const
{
    // Numbers are kept by VAT year, type and register; the year is the one selected in the
    // session, not one held by the registration. An answer of 0 is taken by ControllaValori as
    // numbering used up.
    const int registro = NRegistroIVA.value_or(1);
    const int anno = ctx.Sessione.AnnoIVA;
    if (TipoIVA == QLatin1String("V"))
        return Contatori::ProssimoProgressivoIvaVendite(ctx.Db(), anno, registro);
    if (TipoIVA == QLatin1String("C"))
        return Contatori::ProssimoProgressivoCorrispettivi(ctx.Db(), anno, registro);
    return Contatori::ProssimoProgressivoIvaAcquisti(ctx.Db(), anno, registro);
}

qint32 RegistrazioneIVA::ProponiProgressivo(Contesto& ctx)
{
    // The number and the memory of what was proposed are set together. The save treats a proposed
    // number that turns out taken differently from one the user typed.
    progrIVA = progrIVAProposto = ProssimoProgressivo(ctx);
    return progrIVA;
}

std::optional<qint32> RegistrazioneIVA::PrimoProgressivoLibero(db::Connessione& c, int annoIVA, const QString& tipoIVA, int registro)
{
    return ProgressivoLibero(Leggendo(c), annoIVA, tipoIVA, registro);
}

bool RegistrazioneIVA::RiproponiProgressivo(Contesto& ctx)
{
    // Looks among the stored registrations as well as at the counter, so a number already held is
    // passed over. On false nothing has changed, and the caller reports that the numbering is used
    // up.
    const auto libero = ProgressivoLibero(Leggendo(ctx.Db()), ctx.Sessione.AnnoIVA, TipoIVA, NRegistroIVA.value_or(1));
    if (!libero)
        return false;
    // The document number is moved while progrIVA still holds the old value, which is what it is
    // compared with. A purchase carries its supplier's number, so it is left alone.
    if (TipoIVA == QLatin1String("V"))
        NDocumento = NumeroSpostato(NDocumento, progrIVA, *libero, ctx.Sessione.AnnoContabile);
    progrIVA = progrIVAProposto = *libero;
    // Makes Scrivi return the notice with the number finally used. Applica clears it once the
    // registration is stored.
    ProgressivoRiproposto = true;
    return true;
}

bool RegistrazioneIVA::ReverseCharge(Contesto& ctx) const
{
    // A stored purchase without a linked sale does not count, whatever its VAT codes: Scrivi adds
    // a sale to a new purchase or writes an existing one again, but does not create one for an old
    // purchase.
    if (TipoIVA != QLatin1String("A") || !(Aggiunta() || idVenditaReverseCharge))
        return false;
    // Rows without a code hold a negative idTabIVA and need no query. One row with a
    // reverse-charge code is enough.
    for (const RigaIVA& r : Parti.RigheIVA)
        if (r.idTabIVA >= 0
            && ctx.Db().Valore(QStringLiteral("SELECT 1 FROM TabellaIVA WHERE idTabIVA = ? AND UPPER(ReverseCharge) = 'S'"),
                               {r.idTabIVA})
                   .isValid())
            return true;
    return false;
}

modRigheIVA::TotaliIVA RegistrazioneIVA::Totali(Contesto& ctx) const
{
    return modRigheIVA::CalcolaTotaliIVA(Parti.RigheIVA, MonetaAnno(ctx));
}

Moneta RegistrazioneIVA::MonetaAnno(Contesto& ctx) const
{
    // A new registration passes an empty date and a stored one its own, so the amounts of an old
    // registration stay in the currency that goes with its date.
    return modConti::MonetaRegistrazione(ctx, Aggiunta() ? QDate() : DataRegistrazione.value_or(QDate()));
}

Moneta RegistrazioneIVA::MonetaDelTotale(Contesto& ctx, const QString& creatoDa, Moneta anno)
{
    // Registrations that come from invoices, "F_" and "FA", keep their total in the firm's
    // currency; the others keep it in the year's, like their rows.
    return creatoDa == QLatin1String("F_") || creatoDa == QLatin1String("FA") ? MonetaDefault(ctx) : anno;
}

Moneta RegistrazioneIVA::MonetaTotale(Contesto& ctx) const { return MonetaDelTotale(ctx, CreatoDa, MonetaAnno(ctx)); }

// A total its VAT rows' own sum in the year's currency was kept in it: by a firm that changed
// its currency after writing it.
Moneta RegistrazioneIVA::MonetaImportoTotale(Contesto& ctx) const
{
    const Moneta anno = MonetaAnno(ctx);
    const Moneta moneta = MonetaTotale(ctx);
    // Equality with the rows' sum is the sign to go by. In a lire year with a euro firm, an
    // invoice total of 1,220,000 over rows of 1,000,000 and 220,000 is read as lire, although its
    // origin alone would say euro. A zero total is left out because it would also equal an empty
    // list of rows.
    if (moneta != anno && !ImportoTotale.Zero() && ImportoTotale == Totali(ctx).Totale())
        return anno;
    return moneta;
}

// A total kept in the other currency that is its VAT rows converted one by one, as an invoice
// posts them (its exempt bank charges apart), is those rows in the year's currency: the figure the journal holds. Any other is
// converted at once.
Importo RegistrazioneIVA::TotaleNellAnno(Contesto& ctx) const
{
    const Moneta anno = MonetaAnno(ctx);
    const Moneta moneta = MonetaImportoTotale(ctx);
    if (moneta == anno)
        return ImportoTotale;
    // Converting each row and converting the sum can differ by a rounding unit. When the stored
    // total proves to be the row-by-row one, the rows' own sum is returned, so that it meets the
    // journal exactly.
    if (!Parti.RigheIVA.isEmpty() && modRigheIVA::PostatoRigaPerRiga(Parti.RigheIVA, anno, moneta, ImportoTotale))
        return Totali(ctx).Totale();
    return modTesto::Converti(ImportoTotale, moneta, anno);
}

void RegistrazioneIVA::ImpostaTotaleNellAnno(Contesto& ctx, const Importo& totale)
{
    const Moneta anno = MonetaAnno(ctx);
    const Moneta moneta = MonetaTotale(ctx);
    // The counterpart of TotaleNellAnno: a total equal to the rows' sum is stored converted row by
    // row, the form that method looks for. MonetaTotale is asked and not MonetaImportoTotale,
    // because the latter judges by the old total, which is being replaced.
    if (moneta == anno)
        ImportoTotale = totale;
    else if (!Parti.RigheIVA.isEmpty() && totale == Totali(ctx).Totale())
        ImportoTotale = modRigheIVA::TotaleRigaPerRiga(Parti.RigheIVA, anno, moneta);
    else
        ImportoTotale = modTesto::Converti(totale, anno, moneta);
}

Importo RegistrazioneIVA::TotaleInMonetaDitta(Contesto& ctx) const
{
    return modTesto::Converti(ImportoTotale, MonetaImportoTotale(ctx), MonetaDefault(ctx));
}

Importo RegistrazioneIVA::ImportoScadenze(Contesto& ctx) const
{
    // The tax is brought into the total's currency before it is taken off, and the result goes
    // into the firm's currency last. A reverse-charge purchase of 122.00 with 22.00 of tax has due
    // dates for 100.00.
    const Moneta moneta = MonetaImportoTotale(ctx);
    Importo importo = ImportoTotale;
    // A reverse-charge purchase's due dates leave out the tax the firm pays itself.
    if (ReverseCharge(ctx))
        importo -= modTesto::Converti(Totali(ctx).TotIVA, MonetaAnno(ctx), moneta);
    return modTesto::Converti(importo, moneta, MonetaDefault(ctx));
}

bool RegistrazioneIVA::ApplicaModello(Contesto& ctx, qint32 id)
{
    // True here means that there is nothing to refuse, not that the template was applied: a stored
    // registration with VAT rows keeps its type, description and rows.
    if (Azione == AzioneRegistrazione::Modifica && !Parti.RigheIVA.isEmpty())
        return true;
    if (!Parti.UsaModello(ctx.Db(), id))
        return false;
    const TestataModello& m = Parti.ModelloInUso;
    // Refused before anything of the registration changes; the template is not taken.
    if (m.TipoIVA != QLatin1String("A") && m.TipoIVA != QLatin1String("V") && m.TipoIVA != QLatin1String("C")) {
        const QString rifiuto = modModelli::TestoTipoIVANonValido(m.Descrizione, m.TipoIVA);
        Parti.ModelloInUso.Trovato = false;
        throw RifiutoOperazione(rifiuto);
    }
    idModello = id;
    // The template's VAT code starts a first row when there is none; rows already entered stay as
    // they are. The deductible percentage comes with the code, because the totals split the tax by
    // it.
    if (m.idTabIVA && Parti.RigheIVA.isEmpty()) {
        RigaIVA riga = modRigheIVA::InizializzaRigaIVA();
        riga.idTabIVA = *m.idTabIVA;
        riga.PercDetr = modRigheIVA::LeggiCodiceIva(ctx.Db(), *m.idTabIVA).PercDetr;
        Parti.RigheIVA.append(riga);
    }
    // Compared before the type is overwritten. Each type has its own counter, so a number proposed
    // for purchases means nothing among sales; a stored registration keeps the number it has.
    const bool cambiaTipo = TipoIVA != m.TipoIVA;
    TipoIVA = m.TipoIVA;
    // Choosing the type proposes its progressive, as clicking the option does.
    if (cambiaTipo && Aggiunta())
        ProponiProgressivo(ctx);
    Scadenze = m.Scadenze == QLatin1String("S");
    NotaAccredito = m.NotaAccredito == QLatin1String("S");
    Descrizione = m.Descrizione;
    DatiModificati = true;
    return true;
}

void RegistrazioneIVA::RigheDaModello(Contesto& ctx)
{
    // Set ahead of the early return, so the article is written at the next save even when its rows
    // are already there and none is built.
    ArticoloModificato = true;
    if (!Parti.RigheArticolo.isEmpty() || !Parti.ModelloInUso.Trovato)
        return;
    Parti.RigheModello = modModelli::LeggiRigheModello(ctx.Db(), Parti.ModelloInUso.idModello);
    // Nothing of the journal rows changes when a row's type is refused.
    const QList<RigaGiornale> righe = RigheDelModello(ctx, Parti.RigheModello);
    // The builder gives one journal row for each template row, in the same order, so one index
    // serves both lists. The account is read from the built row, as it may differ from the
    // template's.
    for (qsizetype i = 0; i < Parti.RigheModello.size(); ++i)
        if (Parti.RigheModello.at(i).Tipo == QLatin1String("TOT"))
            ContoTotale = righe.at(i).idConto;
    Parti.RigheArticolo = righe;
    m_giornale.Proposto(righe);
}

QList<RigaGiornale> RegistrazioneIVA::RigheDelModello(Contesto& ctx, QList<RigaModello> modello) const
{
    db::Connessione& c = ctx.Db();
    const QString contoParte = TipoIVA == QLatin1String("C") ? QString() : ContoCliFor(c, IdCliForDocumento, TipoIVA);
    // The account set on the client or supplier takes the place of the first template row whose
    // account is of type "CE"; further such rows keep theirs. `modello` is passed by value, so the
    // caller's rows do not change. Takings have no party account and skip this.
    if (!contoParte.isEmpty())
        for (RigaModello& m : modello)
            if (modConti::TipoConto(c, m.idConto) == QLatin1String("CE")) {
                m.idConto = contoParte;
                break;
            }

    const Moneta moneta = MonetaAnno(ctx);
    const modRigheIVA::TotaliIVA tot = Totali(ctx);
    int nImp = 0, nIva = 0;
    for (const RigaModello& m : modello) {
        nImp += m.Tipo == QLatin1String("IMP");
        nIva += m.Tipo == QLatin1String("IVA");
    }
    // With exactly one "IMP" and one "IVA" row, the tax that cannot be deducted moves onto the
    // taxable row. For 100.00 plus 22.00 of tax, 8.80 of it not deductible, IMP gets 108.80 and
    // IVA 13.20, while TOT stays 122.00 and the article still balances. With other counts of rows
    // nothing is moved.
    const Importo spostata = nImp == 1 && nIva == 1 ? tot.TotIVAIndetraibile : Importo();
    // An invoice's stamp duty lies outside its VAT rows: on the taxable and the party's rows.
    const Importo fuori = FuoriRigheIVA(ctx);

    QList<RigaGiornale> righe;
    for (const RigaModello& m : modello) {
        RigaGiornale r;
        r.idConto = m.idConto;
        // Stays at zero for a "NO" row, which gives its account without an amount. A type outside
        // the four throws, and since the rows gather in a local list, a half-built journal does
        // not get out.
        Importo importo;
        if (m.Tipo == QLatin1String("IMP"))
            importo = tot.TotImponibile + spostata + fuori;
        else if (m.Tipo == QLatin1String("IVA"))
            importo = tot.TotIVA - spostata;
        else if (m.Tipo == QLatin1String("TOT"))
            importo = tot.TotImponibile + tot.TotIVA + fuori;
        else if (m.Tipo != QLatin1String("NO"))
            throw RifiutoOperazione(modModelli::TestoTipoRigaNonValido(m.Tipo));
        // The side comes from the template row alone, "D" for Dare and anything else for Avere;
        // NotaAccredito does not turn it here.
        if (m.DareAvere == QLatin1String("D"))
            modGiornale::ImpostaDare(r, importo, moneta);
        else
            modGiornale::ImpostaAvere(r, importo, moneta);
        righe.append(r);
    }
    return righe;
}

Importo RegistrazioneIVA::FuoriRigheIVA(Contesto& ctx) const
{
    const bool fattura = CreatoDa == QLatin1String("F_");
    // Zero unless the registration comes from an invoice whose key it holds. The origin also picks
    // the table to read: "F_" TestataFatture, "FA" TestataFattAcc.
    if (!IdDocumento || (!fattura && CreatoDa != QLatin1String("FA")))
        return Importo();
    const QList<QVariantList> righe =
        ctx.Db().Righe(QStringLiteral("SELECT SpeseBolli, Moneta FROM %1 WHERE IdDocumento = ?")
                           .arg(fattura ? QStringLiteral("TestataFatture") : QStringLiteral("TestataFattAcc")),
                       {*IdDocumento});
    if (righe.isEmpty())
        return Importo();
    // As the invoice posts it: into its own currency, then into the year's.
    const Moneta documento = Codici::MonetaInUso(righe.first().at(1).toString());
    // Two conversions in a row, so that the rounding of the document's own currency is part of the
    // result. Going straight to the year's currency could miss the posted amount by a unit.
    return modTesto::Converti(modTesto::Converti(campi::DenaroRealeDaDb(righe.first().at(0)), MonetaDefault(ctx), documento), documento,
                              MonetaAnno(ctx));
}

giornaleiva::Atteso RegistrazioneIVA::GiornaleAtteso(Contesto& ctx) const
{
    // Two outcomes: with a usable template, its rows for the present figures and the sides these
    // give; otherwise no rows, and sides taken from the figures. Callers tell the two apart by
    // whether Righe is filled.
    const Moneta anno = MonetaAnno(ctx);
    giornaleiva::Atteso a;
    if (Parti.ModelloInUso.Trovato) {
        const QList<RigaModello> modello = modModelli::LeggiRigheModello(ctx.Db(), Parti.ModelloInUso.idModello);
        try {
            if (!modello.isEmpty()) {
                // When the builder throws, the assignment has not happened, so after the catch
                // Righe is still empty and the result is that of a registration without a
                // template.
                a.Righe = RigheDelModello(ctx, modello);
                a.Lati = giornaleiva::LatiDelModello(ctx.Db(), TipoIVA, modello, *a.Righe, Parti.RigheArticolo,
                                                     ctx.Opzioni.RCidContoIvaVendite, anno);
                return a;
            }
        } catch (const RifiutoOperazione&) {
            // A template the builder refuses gives no journal: held against the figures.
        }
    }
    const modRigheIVA::TotaliIVA tot = Totali(ctx);
    giornaleiva::Figure f;
    f.TipoIVA = TipoIVA;
    f.NotaAccredito = NotaAccredito;
    // Both parts are in the year's currency, like the journal. An invoice of 122.00 with 2.00 of
    // stamp duty must show 124.00 on the party's side.
    f.Totale = TotaleNellAnno(ctx) + FuoriRigheIVA(ctx);
    f.IVA = tot.TotIVA;
    f.IVAIndetraibile = tot.TotIVAIndetraibile;
    a.Lati = giornaleiva::LatiSenzaModello(ctx.Db(), Parti.RigheArticolo, f, ctx.Opzioni.RCidContoIvaVendite);
    return a;
}

bool RegistrazioneIVA::SeguiFigure(Contesto& ctx)
{
    // Acts when the journal is still the one last proposed but the figures have moved on. Reading
    // *a.Righe relies on DaSeguire answering yes just when the builder gave rows. Cost centres and
    // texts are carried over to the new rows.
    const giornaleiva::Atteso a = GiornaleAtteso(ctx);
    if (!m_giornale.DaSeguire(Parti.RigheArticolo, a))
        return false;
    GiornaleDalModello(giornaleiva::ConCentriETesti(Parti.RigheArticolo, *a.Righe));
    return true;
}

void RegistrazioneIVA::GiornaleDalModello(const QList<RigaGiornale>& righe)
{
    // The three go together: without Proposto the new rows would look edited by hand at the next
    // check, and without the flag a stored registration would keep its old article.
    Parti.RigheArticolo = righe;
    m_giornale.Proposto(righe);
    ArticoloModificato = true;
}

bool RegistrazioneIVA::CalcolaScadenze(Contesto& ctx)
{
    // The due dates of a stored registration are kept once there are some. False means that
    // nothing was calculated, be it for this reason, for a date, total or payment condition not
    // given, or because the calculation itself gave nothing.
    if (Azione == AzioneRegistrazione::Modifica && !Parti.ElencoScadenze.isEmpty())
        return false;
    if (!DataDocumento || !DataDocumento->isValid() || ImportoTotale.Zero() || !idCondPag)
        return false;
    // The same reduction as in ImportoScadenze, but left in the total's currency, because the
    // calculation is handed both currencies.
    Importo importo = ImportoTotale;
    if (ReverseCharge(ctx))
        importo -= modTesto::Converti(Totali(ctx).TotIVA, MonetaAnno(ctx), MonetaImportoTotale(ctx));
    if (!modScadenze::CalcolaScadenze(ctx.Db(), Parti.ElencoScadenze, importo, *idCondPag, *DataDocumento, MonetaImportoTotale(ctx),
                                      MonetaDefault(ctx)))
        return false;
    DatiModificati = true;
    return true;
}

void RegistrazioneIVA::PagaScadenza(Contesto& ctx, int indice, const TestataGiornale& testata, const QList<RigaGiornale>& righe,
                                    Domande& domande)
{
    // `indice` must lie within the list. This reference points into it and the append below may
    // move its elements, so it must not be used after that.
    Scadenza& s = Parti.ElencoScadenze[indice];
    const Importo prima = s.Importo;
    TestataGiornale t = testata;
    // The link number ties the payment article to its due date in the cache, so it has to be on
    // the header before the article is stored there.
    t.Link = qint16(s.Link);
    s.DataMovimento = t.DataArticolo;
    // The due date takes the amount actually paid, read from the column of the firm's currency.
    s.Importo = MonetaDefault(ctx) == Moneta::Lire ? t.Importo : t.ImportoEuro;
    modMovimentiGiornale::MemorizzaMovimentoGiornale(Parti.CacheMovimentiGiornale, t, righe);
    // Of 100.00 due with 60.00 paid, the due date becomes 60.00 and paid; a Yes adds an unpaid one
    // of 40.00 for the same day, a No leaves the rest out of the list. A payment equal to the
    // amount due or above it asks nothing.
    if (prima > s.Importo && domande.ChiediSi(TestoScadenzaResto())) {
        Scadenza resto = modScadenze::InizializzaScadenza(Parti.ElencoScadenze);
        resto.DataScadenza = s.DataScadenza;
        resto.Importo = prima - s.Importo;
        Parti.ElencoScadenze.append(resto);
    }
}

QString RegistrazioneIVA::Saldato() const
{
    // "NA" is a registration without due dates. One due date without a payment date is enough for
    // "N"; when none is open the answer is "S", also for an empty list.
    if (!Scadenze)
        return QStringLiteral("NA");
    for (const Scadenza& s : Parti.ElencoScadenze)
        if (!s.DataMovimento.isValid())
            return QStringLiteral("N");
    return QStringLiteral("S");
}

Importo RegistrazioneIVA::TotaleDare(Contesto& ctx) const
{
    Importo t;
    // Reads each row in the year's currency, as TotaleAvere does, so the two sums can be compared
    // for exact equality.
    for (const RigaGiornale& r : Parti.RigheArticolo)
        t += modGiornale::Dare(r, MonetaAnno(ctx));
    return t;
}

Importo RegistrazioneIVA::TotaleAvere(Contesto& ctx) const
{
    Importo t;
    for (const RigaGiornale& r : Parti.RigheArticolo)
        t += modGiornale::Avere(r, MonetaAnno(ctx));
    return t;
}

QString RegistrazioneIVA::TestoScadenzaResto()
{
    return QStringLiteral("L'importo è minore di quello della scadenza: vuoi creare una nuova scadenza per l'importo rimanente?");
}

QString RegistrazioneIVA::TestoRicalcolo(const QString& lato)
{
    return lato + QStringLiteral(": vuoi ricalcolare la registrazione contabile?");
}

QString RegistrazioneIVA::TestoModelloNonTrovato() { return QStringLiteral("Modello non trovato"); }

QString RegistrazioneIVA::TestoProgressivoRegistrato()
{
    return QStringLiteral("Il progressivo I.V.A. è già stato registrato per questo esercizio: introdurre un numero non ancora "
                          "registrato");
}

QString RegistrazioneIVA::TestoProgressivoRiproposto(qint32 progressivo)
{
    return QStringLiteral("Il progressivo I.V.A. proposto era già stato usato: la registrazione è stata memorizzata con il n. ")
           + QString::number(progressivo);
}

// ---- validation ----

namespace {

// A refusal naming its control; the checks after it look at `ok` and stop.
auto Rifiuto(Esiti& e, bool& ok)
{
    // The lambda holds references to both, so the caller's `e` and `ok` must live as long as it
    // does.
    return [&e, &ok](const QString& testo, const char* campo) {
        e.Rifiuta(testo, QString::fromLatin1(campo));
        ok = false;
    };
}

}  // namespace

Esiti RegistrazioneIVA::ControllaValori(Contesto& ctx) const
{
    db::Connessione& c = ctx.Db();
    const bool corrispettivi = TipoIVA == QLatin1String("C");
    // A register not given counts as 0 and is refused just below, whereas the write would take it
    // as 1. The upper limit applies when the firm keeps more than one register.
    const int registro = NRegistroIVA.value_or(0);
    Esiti e;
    bool ok = true;
    const auto rifiuta = Rifiuto(e, ok);
    const int registri = ctx.Opzioni.NRegistriIVA;
    if (registro < 1)
        rifiuta(QStringLiteral("Numero registro I.V.A. mancante"), "txtNRegistroIVA");
    else if (registri > 1 && registro > registri)
        rifiuta(QStringLiteral("Numero registro I.V.A. non corretto. Il valore massimo accettabile è ") + QString::number(registri),
                "txtNRegistroIVA");
    if (ok && progrIVA < 1) {
        // A number below 1 that nobody typed may be the 0 proposed when a counter has run out. The
        // counter is asked again so that the message names the real cause instead of blaming the
        // user's number.
        const bool esaurita = Aggiunta() && !ProgressivoDigitato() && ProssimoProgressivo(ctx) == 0;
        rifiuta(esaurita ? Contatori::TestoNumerazioneEsaurita : QStringLiteral("Progressivo I.V.A. non corretto"), "txtProgrIVA");
    }
    // -1 means no party and is not looked up. Takings may also hold 0; for a purchase or a sale 0
    // goes to the query and is refused if no such party is stored.
    if (ok && IdCliForDocumento != -1 && (IdCliForDocumento > 0 || !corrispettivi)
        && !c.Valore(QStringLiteral("SELECT 1 FROM CliFor WHERE idCliFor = ?"), {IdCliForDocumento}).isValid())
        rifiuta(QStringLiteral("Cliente/fornitore non registrato"), "txtCliFor");
    if (ok) {
        struct Testo {
            const char* tabella;
            const char* colonna;
            QString valore;
            const char* nome;
            const char* campo;
        };
        // Each text is paired with the column that will hold it, whose length decides. An empty
        // control name means that there is no box to point at.
        QList<Testo> testi = {{"PrimanotaDocumenti", "NDocumento", NDocumento, "Documento n.", "txtNDoc"},
                              {"PrimanotaDocumenti", "NoleggioLeasing", NoleggioLeasing, "Noleggio/Leasing", "cmbNoleggioLeasing"},
                              {"PrimanotaDocumenti", "CreatoDa", CreatoDa, "CreatoDa", ""},
                              {"GiornaleTestata", "Descrizione", Descrizione, "Descrizione", "txtDescrizione"}};
        for (const RigaGiornale& r : Parti.RigheArticolo)
            testi << Testo{"GiornaleRighe", "Descrizione", r.Descrizione, "Descrizione", "grdConti"}
                  << Testo{"GiornaleRighe", "CDC", r.CDC.value_or(QString()), "CDC", "grdConti"};
        // The first text found too long is reported and clears `ok`, which silences the rest of
        // the loop.
        for (const Testo& t : testi)
            if (const auto lungo = Record::TestoTroppoLungo(QString::fromLatin1(t.tabella), QString::fromLatin1(t.colonna), t.valore,
                                                            QString::fromUtf8(t.nome));
                ok && lungo)
                rifiuta(*lungo, t.campo);
    }
    return e;
}

Esiti RegistrazioneIVA::Valida(Contesto& ctx, Domande& domande)
{
    // The checks run in a fixed order and `ok` falls at the first refusal or No, so the user meets
    // one problem at a time. The method also changes the object: it may move the progressive,
    // rebuild the journal and set ScadenzaDaRidurre. Salva calls it again for each attempt, so it
    // has to give a right answer when run twice.
    db::Connessione& c = ctx.Db();
    const DatiSessioneT& sessione = ctx.Sessione;
    const OpzioniProgrammaT& opzioni = ctx.Opzioni;
    const bool acquisti = TipoIVA == QLatin1String("A");
    const bool vendite = TipoIVA == QLatin1String("V");
    const bool corrispettivi = TipoIVA == QLatin1String("C");
    const bool aggiunta1 = Azione == AzioneRegistrazione::Aggiunta;
    const QDate dataReg = Data(DataRegistrazione);
    const QDate dataDoc = Data(DataDocumento);
    const int registro = NRegistroIVA.value_or(0);

    Esiti e;
    bool ok = true;
    const auto rifiuta = Rifiuto(e, ok);
    auto chiedi = [&](const QString& testo, const char* campo) {
        // A No ends the checks just as a refusal does, with the control to return to.
        if (!e.Chiedi(domande, testo, QString::fromLatin1(campo)))
            ok = false;
    };

    // The fields.
    if (!DataRegistrazione)
        rifiuta(QStringLiteral("Data registrazione mancante"), "txtDataReg");
    if (ok && !DataValida(dataReg))
        rifiuta(QStringLiteral("Data registrazione non valida"), "txtDataReg");
    if (ok && !corrispettivi && NDocumento.trimmed().isEmpty())
        rifiuta(QStringLiteral("Numero documento mancante"), "txtNDoc");
    if (ok && !NRegistroIVA)
        rifiuta(QStringLiteral("Numero registro I.V.A. mancante"), "txtNRegistroIVA");
    if (ok && opzioni.NRegistriIVA > 1 && registro > opzioni.NRegistriIVA)
        rifiuta(QStringLiteral("Numero registro I.V.A. non corretto. Il valore massimo accettabile è ")
                    + QString::number(opzioni.NRegistriIVA),
                "txtNRegistroIVA");
    if (ok && IdCliForDocumento == -1 && !corrispettivi)
        rifiuta(acquisti ? QStringLiteral("Fornitore mancante") : QStringLiteral("Cliente mancante"), "txtCliFor");
    // Asked just for a party marked for withholding. The total is first brought into the firm's
    // currency, since it may be held in the year's.
    if (ok && IdCliForDocumento > 0
        && c.Valore(QStringLiteral("SELECT Ritenuta FROM CliFor WHERE idCliFor = ?"), {IdCliForDocumento}).toBool()
        && ImpNonSoggRitenuta > TotaleInMonetaDitta(ctx))
        rifiuta(QStringLiteral("L'importo non soggetto a ritenuta è magggiore dell'importo totale"), "txtImpNonSoggRitenuta");
    // Takings need no document date, so neither its presence nor its order against the
    // registration date is checked for them.
    if (ok && !corrispettivi) {
        if (!DataDocumento)
            rifiuta(QStringLiteral("Data documento mancante"), "txtDataDoc");
        else if (!DataValida(dataDoc))
            rifiuta(QStringLiteral("Data documento non valida"), "txtDataDoc");
        else if (DataValida(dataReg) && dataDoc > dataReg)
            chiedi(QStringLiteral("La data del documento è successiva alla data di registrazione. Sei sicuro di voler proseguire?"),
                   "txtDataDoc");
    }

    // Values no box lets through but another caller may hand over.
    if (ok) {
        // The refusals are copied into this method's own result with their control names, and `ok`
        // falls with them, so that the checks below do not run on values already refused.
        const Esiti valori = ControllaValori(ctx);
        for (const Esito& v : valori.Elenco()) {
            e.Rifiuta(v.messaggio, v.campo);
            ok = false;
        }
    }

    // From here on the go-on flag.
    if (ok && ImportoTotale.Zero()) {
        if (!Parti.RigheIVA.isEmpty())
            chiedi(QStringLiteral("L'importo totale è mancante: sei sicuro di voler proseguire?"), "txtTotDocumento");
        else
            rifiuta(QStringLiteral("Importo totale mancante"), "txtTotDocumento");
    }
    // Checked for an edited registration alone, so that an old one can be opened and confirmed
    // while another year is selected.
    if (ok && DatiModificati)
        if (const auto fuori = modConti::DataFuoriEsercizio(ctx, dataReg, QStringLiteral("data registrazione")))
            rifiuta(*fuori, "txtDataReg");
    if (ok && Scadenze) {
        if (Parti.ElencoScadenze.isEmpty()) {
            chiedi(QStringLiteral("Non sono state definite scadenze per questa registrazione. Vuoi proseguire ugualmente?"),
                   "grdScadenze");
        } else {
            // Held against ImportoScadenze and not the total: the due dates of a reverse-charge
            // purchase leave out its tax and would otherwise be questioned each time.
            if (!modScadenze::SommaCoerente(Parti.ElencoScadenze, ImportoScadenze(ctx), ScadenzeRidotte))
                chiedi(QStringLiteral("La somma degli importi delle scadenze è diversa dall'importo totale. Vuoi proseguire "
                                      "ugualmente?"),
                       "grdScadenze");
        }
    }
    if (ok && vendite) {
        QString numero = NDocumento;
        const QString anno = QLatin1Char('/') + QString::number(sessione.AnnoContabile);
        // The length test keeps a number in front of the suffix: "12/2024" has seven characters
        // and is compared as "12", while "/2024" has five and stays whole.
        if (numero.size() > 5 && numero.endsWith(anno))
            numero.chop(anno.size());
        if (numero != QString::number(progrIVA))
            chiedi(QStringLiteral("Il numero del documento è diverso dal progressivo IVA. Questa è una situazione anomala per la "
                                  "registrazione di una vendita.")
                       + CrLf + CrLf + QStringLiteral("Sei sicuro di voler proseguire?"),
                   "txtNDoc");
    }
    // Looks from the day after this document up to the last day of the accounting year. Another
    // sale on the same day raises no question.
    if (ok && aggiunta1 && vendite
        && c.Valore(QStringLiteral("SELECT 1 FROM PrimanotaDocumenti WHERE TipoIVA = 'V' AND DataDocumento > ? "
                                   "AND DataDocumento <= ? LIMIT 1"),
                    {contabilita::DataDb(dataDoc), contabilita::DataDb(sessione.DataFinContabile)})
               .isValid())
        chiedi(QStringLiteral("Esistono già dei documenti di vendita con data successiva a quella di questa registrazione: sei "
                              "sicuro di voler proseguire?"),
               "txtDataDoc");
    // The document number was compared with the old progressive above. That result still holds
    // after a new proposal, because a number equal to the old progressive moves along with it.
    if (ok && aggiunta1 && ProgressivoPreso(Leggendo(c), sessione.AnnoIVA, TipoIVA, registro, progrIVA)) {
        // A proposal another user saved meanwhile is nobody's mistake: the next free one.
        if (ProgressivoDigitato())
            rifiuta(TestoProgressivoRegistrato(), "txtProgrIVA");
        else if (!RiproponiProgressivo(ctx))
            rifiuta(Contatori::TestoNumerazioneEsaurita, "txtProgrIVA");
    }
    // The same number from the same supplier is searched in the selected VAT year alone, as
    // suppliers start their numbering again.
    if (ok && aggiunta1 && acquisti
        && c.Valore(QStringLiteral("SELECT 1 FROM PrimanotaDocumenti WHERE IdClifor = ? AND NDocumento = ? AND EsercizioIVA = ? "
                                   "LIMIT 1"),
                    {IdCliForDocumento, NDocumento, sessione.AnnoIVA})
               .isValid())
        chiedi(QStringLiteral("Esiste già un documento di acquisto dello stesso fornitore con lo stesso numero: sei sicuro di "
                              "voler proseguire?"),
               "txtNDoc");
    // A row without a VAT code cannot be stored and is refused; one without a taxable amount may
    // be intended and is asked about. The condition on `ok` ends the loop at the first refusal or
    // No.
    for (int i = 0; ok && i < Parti.RigheIVA.size(); ++i) {
        const RigaIVA& r = Parti.RigheIVA.at(i);
        const QString n = QString::number(i + 1);
        if (r.idTabIVA < 0)
            rifiuta(QStringLiteral("Nella riga n. ") + n + QStringLiteral(" manca il codice I.V.A."), "grdIVA");
        else if (r.Imponibile.Zero())
            chiedi(QStringLiteral("Nella riga n. ") + n + QStringLiteral(" manca l'imponibile: sei sicuro di voler proseguire?"),
                   "grdIVA");
    }

    // The journal saved is the one the figures saved give: never edited by hand, it follows them
    // unasked; edited by hand with a party or VAT side they no longer give, the user chooses (a
    // No goes on with it). Where no template gives one, it must carry the figures itself.
    if (ok) {
        // Has to come before the expected figures are built: their sides depend on the accounts in
        // the journal, which this call may just have replaced.
        SeguiFigure(ctx);
        const Moneta anno = MonetaAnno(ctx);
        const giornaleiva::Atteso atteso = GiornaleAtteso(ctx);
        if (const std::optional<QString> difforme = m_giornale.Difforme(Parti.RigheArticolo, atteso, anno)) {
            // Difforme speaks for a journal without a template and Discorde for one with builder's
            // rows, so at most one branch applies. That is also why *atteso.Righe can be read in
            // the second.
            rifiuta(*difforme, "grdConti");
        } else if (const std::optional<QString> lato = m_giornale.Discorde(Parti.RigheArticolo, atteso, anno)) {
            if (domande.ChiediSi(TestoRicalcolo(*lato)))
                GiornaleDalModello(giornaleiva::ConCentriETesti(Parti.RigheArticolo, *atteso.Righe));
            else
                m_giornale.Tieni(Parti.RigheArticolo, atteso, anno);
        }
    }

    // Whatever the flag.
    if (TotaleDare(ctx) != TotaleAvere(ctx))
        rifiuta(QStringLiteral("Il totale Dare deve essere uguale al totale Avere"), "grdConti");
    modGiornale::ContaRigheGiornale(Parti.RigheArticolo);

    // Comes after the journal has had its chance to follow the template, so an empty list here
    // means that neither the user nor a template gave rows.
    if (ok && Parti.RigheArticolo.isEmpty())
        rifiuta(QStringLiteral("Non sono state memorizzate righe contabili per questa registrazione"), "grdConti");
    // Rows that carry no amount balance at 0 = 0 but book nothing of a non-zero total.
    if (ok && !ImportoTotale.Zero() && TotaleDare(ctx).Zero() && TotaleAvere(ctx).Zero())
        rifiuta(QStringLiteral("Non sono state memorizzate righe contabili per questa registrazione"), "grdConti");
    // Eleven characters are the length of xxx.xxx.xxx. A group account such as "100.001" has seven
    // and is refused, since amounts are booked on the lowest level.
    for (int i = 0; ok && i < Parti.RigheArticolo.size(); ++i)
        if (Parti.RigheArticolo.at(i).idConto.size() < 11)
            rifiuta(QStringLiteral("La riga numero ") + QString::number(i + 1)
                        + QStringLiteral(" contiene un conto non accettabile. E' necessario specificare sempre dei sottoconti "
                                         "(xxx.xxx.xxx)"),
                    "grdConti");
    // The day of the last print counts as printed. An unedited registration asks nothing, because
    // saving it brings no new figures under a printed date.
    if (ok && DatiModificati && sessione.UltimaStampaGiornale.isValid() && dataReg <= sessione.UltimaStampaGiornale)
        chiedi(QStringLiteral("Il libro giornale è già stato stampato in via definitiva per la data specificata. Sei sicuro di "
                              "voler proseguire?"),
               "txtDataReg");
    if (ok && DatiModificati) {
        // Each type has its own printed register, so a print of the sales register raises no
        // question for a purchase of the same day.
        const QDate stampa = acquisti ? sessione.UltimaStampaAcquisti
                             : vendite ? sessione.UltimaStampaVendite
                                       : sessione.UltimaStampaCorrispettivi;
        const QString registroStampato = acquisti ? QStringLiteral("acquisti") : vendite ? QStringLiteral("vendite")
                                                                                        : QStringLiteral("corrispettivi");
        if (stampa.isValid() && dataReg <= stampa)
            chiedi(QStringLiteral("Il registro I.V.A. ") + registroStampato
                       + QStringLiteral(" è già stato stampato in via definitiva per la data specificata. Sei sicuro di voler "
                                        "proseguire?"),
                   "txtDataReg");
    }
    if (ok && (acquisti || vendite)) {
        QStringList segnaposti;
        // The values follow the order of the placeholders: the kind first, then one account for
        // each journal row. The query counts accounts of the chart, so a supplier account used on
        // two rows counts once. The list cannot be empty, as a journal without rows was refused
        // above.
        QVariantList valori{acquisti ? QStringLiteral("F") : QStringLiteral("C")};
        for (const RigaGiornale& r : Parti.RigheArticolo) {
            segnaposti << QStringLiteral("?");
            valori << r.idConto;
        }
        const int n = c.Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE ClienteFornitore = ? AND idConto IN (%1)")
                                   .arg(segnaposti.join(QLatin1Char(','))),
                               valori)
                          .toInt();
        const QString genere = acquisti ? QStringLiteral("fornitori") : QStringLiteral("clienti");
        // Neither case stops the save: both give a notice, and `ok` stays as it is.
        if (n == 0)
            e.Avvisa(QStringLiteral("Nessuno dei conti specificati è stato definito come conto ") + genere
                     + QStringLiteral(": per il corretto funzionamento del programma è necessario che uno dei conti sia definito in "
                                      "questo modo. L'operazione si compie selezionando la casella opportuna nella gestione del "
                                      "piano dei conti."));
        else if (n > 1)
            e.Avvisa(QStringLiteral("Più di uno dei conti specificati è stato definito come conto ") + genere
                     + QStringLiteral(": per il corretto funzionamento del programma è necessario che uno solo dei conti sia definito "
                                      "in questo modo. L'operazione si compie selezionando la casella opportuna nella gestione del "
                                      "piano dei conti."));
    }
    // A cost centre is required just on accounts of type "CE"; one given on any other account must
    // still exist.
    if (ok && opzioni.CDC)
        for (int i = 0; ok && i < Parti.RigheArticolo.size(); ++i) {
            const RigaGiornale& r = Parti.RigheArticolo.at(i);
            const QString cdc = r.CDC.value_or(QString()).trimmed();
            const QString n = QString::number(i + 1);
            if (cdc.isEmpty()) {
                if (modConti::TipoConto(ctx.Db(), r.idConto) == QLatin1String("CE"))
                    rifiuta(QStringLiteral("La riga numero ") + n
                                + QStringLiteral(" è priva del centro di costo. E' necessario introdurre il centro di costo prima "
                                                 "di proseguire"),
                            "grdConti");
            } else if (!modLetture::EsisteCentroDiCosto(ctx.Db(), cdc)) {
                rifiuta(QStringLiteral("La riga numero ") + n + QStringLiteral(" contiene un centro di costo non registrato."),
                        "grdConti");
            }
        }
    // Checked here because ScriviReverseCharge assumes it all. The sale takes its accounts, texts
    // and register from the options, and its one VAT row takes the code of the purchase's first
    // row with the totals of all rows, which would be wrong with a second code.
    if (ok && ReverseCharge(ctx)) {
        const QString opzioniDitta = QStringLiteral("\"Opzioni/Dati azienda\" dal menu principale.");
        if (!opzioni.ReverseCharge)
            rifiuta(QStringLiteral("La funzionalità reverse charge non è attivata.") + CrLf + CrLf
                        + QStringLiteral("Per attivarla selezionate il menu ") + opzioniDitta,
                    "grdIVA");
        else if (opzioni.RCRegIva == 0 || opzioni.RCDescrVendita.trimmed().isEmpty()
                 || opzioni.RCDescrVenditaIncasso.trimmed().isEmpty() || opzioni.RCDescrSenzaIva.trimmed().isEmpty()
                 || opzioni.RCidConto.trimmed().isEmpty() || opzioni.RCidContoCliente.trimmed().isEmpty()
                 || opzioni.RCidContoIvaVendite.trimmed().isEmpty() || opzioni.RCidCliFor <= 0)
            rifiuta(QStringLiteral("I dati necessari per le registrazioni reverse charge non sono completi.") + CrLf + CrLf
                        + QStringLiteral("Per completarli selezionate il menu ") + opzioniDitta,
                    "grdIVA");
        else if (Parti.RigheIVA.size() > 1)
            rifiuta(QStringLiteral("Non è possibile utilizzare la gestione reverse charge se è presente più di un codice I.V.A."),
                    "grdIVA");
    }
    // The VAT row of the reverse-charge article debits the template's total account.
    if (ok && ReverseCharge(ctx) && ContoDelTotale(ContoTotale, Parti.RigheModello).isEmpty())
        rifiuta(QStringLiteral("Per una registrazione in reverse charge è necessario un modello contabile con la riga del totale"),
                "cmbModelli");
    // The VAT year is worked out as Scrivi does it: the selected one for a new registration, the
    // one of its date for a stored one. Otherwise the number would be compared with those of
    // another year.
    if (ok) {
        const int anno = Aggiunta() ? sessione.AnnoIVA : modConti::AnnoEsercizioIVA(ctx, dataReg);
        if (!modConti::ProgressivoIVACoerente(ctx.Db(), anno, TipoIVA, registro, progrIVA, dataReg))
            chiedi(QStringLiteral("Il progressivo IVA e la data di questa fattura sono in conflitto tra loro. Sei sicuro di voler "
                                  "proseguire?"),
                   "txtProgrIVA");
    }
    // What the save rewrites: the article when it changed, the payment articles always.
    if (ok && !saldichiusi::ConfermaRegistrazione(c, domande, e, Aggiunta() ? std::nullopt : idPrimanota, Parti, dataReg,
                                                  Aggiunta() || ArticoloModificato, QStringLiteral("txtDataReg")))
        ok = false;
    // Cleared at each run, so a Yes given for earlier figures does not carry over to a later save.
    // Scrivi acts on it just when it is positive.
    ScadenzaDaRidurre = -1;
    if (ok && aggiunta1 && NotaAccredito) {
        // Its question and notice never refuse the registration.
        const auto p = modConti::CercaScadenzaNotaAccredito(c, TipoIVA, IdCliForDocumento, TotaleInMonetaDitta(ctx), dataReg, registro);
        if (p.Domanda.isEmpty())
            e.Avvisa(p.Avviso);
        else if (domande.Chiedi(p.Domanda))
            ScadenzaDaRidurre = p.idMovimento;
    }
    return e;
}

// ---- saving ----

RegistrazioneScritta RegistrazioneIVA::Scrivi(Scrittura& s, Contesto& ctx) const
{
    // Everything below happens inside the caller's unit, and the object stays as it was. A refusal
    // gives the unit up, so the caller has to look at Rifiuto and ProgressivoOccupato in the
    // result before going on.
    const DatiSessioneT& sessione = ctx.Sessione;
    const QDate dataReg = Data(DataRegistrazione);
    const qint16 registro = NRegistroIVA.value_or(1);
    const bool corrispettivi = TipoIVA == QLatin1String("C");
    if (TipoIVA != QLatin1String("A") && TipoIVA != QLatin1String("V") && !corrispettivi)
        Messaggi::ErroreInterno(QStringLiteral("Tipo iva non valido"));
    RegistrazioneScritta scritta;

    scritta.EsercizioIVA = Aggiunta() ? sessione.AnnoIVA : modConti::AnnoEsercizioIVA(ctx, dataReg);
    // The progressive is checked again under the unit's lock, so that two users who were
    // proposed the same one cannot both save it. A change checks it only when it moves.
    bool controllaProgressivo = Aggiunta();
    // Stays invalid for a new registration, so that any date differs from it and the check on the
    // accounting year is made.
    QDate dataMemorizzata;
    std::optional<VenditaReverseCharge> vendita;  // of the purchase as stored
    if (!Aggiunta()) {
        // Checked inside the unit, so nobody can save between the check and the write.
        const QList<QVariantList> letto = s.Passo([&] {
            return s.Connessione().Righe(QStringLiteral("SELECT UltimaModifica, EsercizioIVA, TipoIVA, NRegistroIVA, progrIVA, "
                                                        "DataRegistrazione FROM PrimanotaDocumenti WHERE idPrimanota = ?"),
                                         {idPrimanota.value_or(0)});
        });
        // No row means that another user deleted the registration while it was open. This is
        // raised as a database error and not returned as a refusal.
        if (letto.isEmpty())
            throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
        const QVariantList& v = letto.first();
        // Each save writes a new stamp, so one unlike the stamp read with the registration shows
        // that somebody saved in between. Going on would overwrite that work.
        if (v.at(0).toString() != UltimaModifica) {
            s.Rinuncia();
            scritta.Rifiuto = Contatori::TestoDatiModificati;
            return scritta;
        }
        // A number is unique within VAT year, type and register, so a change in any of the four
        // can make it collide. Moving the date alone can do so too, when it leads into another VAT
        // year.
        controllaProgressivo = v.at(1).toInt() != scritta.EsercizioIVA || v.at(2).toString() != TipoIVA
                               || v.at(3).toInt() != registro || v.at(4).toLongLong() != progrIVA;
        dataMemorizzata = contabilita::DataDaDb(v.at(5));
        // Looked up before anything is written: the sale is recognised by the order and contents
        // of stored articles, which the writes below change.
        vendita = s.Passo([&] { return VenditaDellAcquisto(s.Connessione(), *idPrimanota); });
    }
    // The registration belongs to the accounting year of its date: the checks went by the
    // selected year, which another user may have deleted or narrowed since. A stored one left
    // on its date stays where it is, even in a file whose year went before years in use were kept.
    if (dataReg != dataMemorizzata && !EsercizioFiscale::DataInEsercizioRegistrato(s, dataReg)) {
        s.Rinuncia();
        scritta.Rifiuto = EsercizioFiscale::TestoDataSenzaEsercizio(dataReg);
        scritta.CampoRifiuto = QStringLiteral("txtDataReg");
        return scritta;
    }
    // So do its payments and collections by their dates.
    if (auto rifiuto = modMovimentiGiornale::DataSenzaEsercizio(s, Parti.CacheMovimentiGiornale, idPrimanota)) {
        s.Rinuncia();
        scritta.Rifiuto = rifiuto;
        scritta.CampoRifiuto = QStringLiteral("grdScadenze");
        return scritta;
    }
    // The registration's own key is left out of the search. For a new one 0 is passed, as there is
    // no row of its own yet.
    if (controllaProgressivo
        && ProgressivoPreso(Leggendo(s), scritta.EsercizioIVA, TipoIVA, registro, progrIVA, idPrimanota.value_or(0))) {
        s.Rinuncia();
        // A proposed number taken meanwhile returns the flag without a message, the sign on which
        // Salva proposes another and tries again. A typed number is the user's choice and is
        // refused with its control.
        if (Aggiunta() && !ProgressivoDigitato()) {
            scritta.ProgressivoOccupato = true;
        } else {
            scritta.Rifiuto = TestoProgressivoRegistrato();
            scritta.CampoRifiuto = QStringLiteral("txtProgrIVA");
        }
        return scritta;
    }
    // Done in the same unit as the row, so that the counter and the registration are kept or
    // rolled back together. Changing a stored registration leaves the counter alone.
    if (Aggiunta())
        Contatori::Alza(s, sessione.AnnoIVA, ChiaveContatore(TipoIVA, registro), progrIVA);

    // The row as stored: the VAT year, the new stamp, and "P_" for one added in the entry window.
    scritta.UltimaModifica = Contatori::NuovoTimbro(UltimaModifica);
    // The values that belong to this write go onto a copy, because the unit can still be given up.
    // Applica sets them on the object after the commit.
    RegistrazioneIVA riga = *this;
    // A credit note whose amount goes onto an earlier due date keeps none open for it.
    if (ScadenzaDaRidurre > 0)
        modScadenze::SaldaConNotaAccredito(riga.Parti.ElencoScadenze, dataReg);
    riga.EsercizioIVA = scritta.EsercizioIVA;
    riga.UltimaModifica = scritta.UltimaModifica;
    if (Azione == AzioneRegistrazione::Aggiunta)
        riga.CreatoDa = QStringLiteral("P_");
    // Left as stored: the document of takings, a party when there is none, who created a
    // registration when it is not added or added by another window without saying, and the
    // document a stored registration comes from.
    namespace C = Colonne::PrimanotaDocumenti;
    // A column named here is left out of the statement, so a change does not touch what the table
    // holds in it.
    QStringList tenute;
    if (corrispettivi)
        tenute << C::NDocumento << C::DataDocumento;
    if (IdCliForDocumento <= 0)
        tenute << C::IdClifor;
    if (!(Azione == AzioneRegistrazione::Aggiunta || (Aggiunta() && !CreatoDa.isEmpty())))
        tenute << C::CreatoDa;
    if (!(Aggiunta() && IdDocumento))
        tenute << C::IdDocumento;
    const auto [colonne, valori] = Scritte(riga, tenute);
    const QVariant chiave = Aggiunta() ? QVariant() : QVariant(*idPrimanota);
    // Without a key the row is added and the new key comes back. It has to be written before the
    // parts, which all refer to it.
    scritta.chiave = Record::ScriviRiga(s, QStringLiteral("PrimanotaDocumenti"), QStringLiteral("idPrimanota"), chiave,
                                             colonne, valori)
                              .toInt();

    // Its parts: due dates, VAT rows, journal article, payment articles.
    const Moneta moneta = MonetaAnno(ctx);
    // Taken from the copy and not from this object, since the copy may hold due dates just settled
    // by a credit note.
    Registrazione parti = riga.Parti;
    TestataGiornale& t = parti.TestataArticolo;
    t.DataArticolo = t.DataCompetenza = dataReg;
    t.idModello = idModello;
    t.Descrizione = Descrizione;
    t.Tipo = QStringLiteral("D");
    // The header's accounts and amount are worked out from the rows at each save, so they cannot
    // lag behind an edited row.
    LatiArticolo(t, parti.RigheArticolo, moneta);
    const contabilita::ContestoContabile cctx = contabilita::ContestoDi(ctx);
    // There is no Rinuncia here because Registrazione::Scrivi has already given up the unit when
    // it returns a refusal.
    if (auto rifiuto = parti.Scrivi(s, cctx, scritta.chiave, registro, Aggiunta() || ArticoloModificato)) {
        scritta.Rifiuto = rifiuto;
        return scritta;
    }
    // The earlier due date falls in the same unit as the credit note is stored, by the amount in
    // the firm's currency that Valida searched with.
    if (ScadenzaDaRidurre > 0)
        modConti::RiduciImportoScadenza(s, ScadenzaDaRidurre, TotaleInMonetaDitta(ctx));

    // The sale follows the purchase: written with it, written again with it, and gone once the
    // purchase holds no reverse-charge code.
    const bool reverseCharge = TipoIVA == QLatin1String("A") && !Parti.RigheIVA.isEmpty()
                               && s.Valore(QStringLiteral("SELECT 1 FROM TabellaIVA WHERE idTabIVA = ? AND UPPER(ReverseCharge) = 'S'"),
                                           {Parti.RigheIVA.first().idTabIVA})
                                      .isValid();
    // The sale is deleted when the code is gone, and written when the purchase is new or already
    // had one. A stored purchase with the code but no linked sale is left without. Looking at the
    // first VAT row is enough, as Valida refuses reverse charge with more than one.
    if (vendita && !reverseCharge)
        EliminaVendita(s, *vendita);
    if (reverseCharge && (Aggiunta() || vendita)) {
        scritta.idVenditaReverseCharge = ScriviReverseCharge(s, ctx, scritta, vendita);
        // No sale came back because its register has no number left. The purchase is already
        // written at this point, so the whole unit is given up: one is not stored without the
        // other.
        if (!scritta.idVenditaReverseCharge) {
            s.Rinuncia();
            scritta.Rifiuto = Contatori::TestoNumerazioneEsaurita;
            return scritta;
        }
    }
    // Returned and not shown here, as the unit has not been committed yet.
    if (ProgressivoRiproposto)
        scritta.Avviso = TestoProgressivoRiproposto(progrIVA);
    return scritta;
}

std::optional<qint32> RegistrazioneIVA::ScriviReverseCharge(Scrittura& s, Contesto& ctx, const RegistrazioneScritta& acquisto,
                                                             const std::optional<VenditaReverseCharge>& memorizzata) const
{
    const OpzioniProgrammaT& o = ctx.Opzioni;
    const QDate data = Data(DataRegistrazione);
    const modRigheIVA::TotaliIVA tot = Totali(ctx);
    // For a purchase of 100.00 plus 22.00 of tax, the sale debits the RCidContoCliente account
    // with 122.00 against 22.00 of VAT and 100.00 on RCidConto. The collection moves 100.00 back
    // from the first to the second, and the transfer debits 22.00 to the purchase's total account.
    // RCidContoCliente and RCidConto end at zero, and the supplier is left with 100.00 to be paid.
    const Importo totale = tot.TotImponibile + tot.TotIVA;

    // A new sale takes the sales register's next free progressive, under the unit's lock; a
    // stored one keeps its number.
    qint32 progressivo = 0;
    qint16 registro = o.RCRegIva;
    // A stored sale keeps its register together with its number, even when the options name
    // another register now: the number was given in that one.
    if (memorizzata) {
        progressivo = memorizzata->progrIVA;
        registro = memorizzata->NRegistroIVA;
    } else {
        // Searched through the unit, so it already sees what this save has written. Nothing is
        // returned when the numbering is used up, and the caller then gives up the unit.
        const auto libero = ProgressivoLibero(Leggendo(s), ctx.Sessione.AnnoIVA, QStringLiteral("V"), o.RCRegIva);
        if (!libero)
            return std::nullopt;
        progressivo = *libero;
        Contatori::Alza(s, ctx.Sessione.AnnoIVA, ChiaveContatore(QStringLiteral("V"), o.RCRegIva), progressivo);
    }

    // The sale: a credit note when the purchase is one, so that its VAT due falls. Its due date
    // is paid: it is stored paid.
    RegistrazioneIVA testata;
    testata.DataRegistrazione = testata.DataDocumento = data;
    testata.progrIVA = progressivo;
    testata.NRegistroIVA = registro;
    // The number must be the same as the purchase's: VenditaDellAcquisto compares the two to
    // recognise the sale.
    testata.NDocumento = NDocumento;
    testata.EsercizioIVA = ctx.Sessione.AnnoIVA;
    testata.IdCliForDocumento = o.RCidCliFor;
    testata.ImportoTotale = ImportoTotale;
    testata.CreatoDa = QStringLiteral("P_");
    testata.TipoIVA = QStringLiteral("V");
    testata.Scadenze = true;
    testata.NotaAccredito = NotaAccredito;
    testata.NotaAccreditoAnniPrecedenti = NotaAccredito && NotaAccreditoAnniPrecedenti;
    testata.UltimaModifica = acquisto.UltimaModifica;
    namespace C = Colonne::PrimanotaDocumenti;
    QStringList tenute{C::idModello, C::idCondPag, C::IdDocumento};
    // The progressive kept from the stored sale belongs to that sale's VAT year, so the year is
    // not replaced by the selected one.
    if (memorizzata)
        tenute << C::EsercizioIVA;
    const auto [colonne, valori] = Scritte(testata, tenute);
    const qint32 idVendita =
        Record::ScriviRiga(s, QStringLiteral("PrimanotaDocumenti"), QStringLiteral("idPrimanota"),
                           memorizzata ? QVariant(memorizzata->idPrimanota) : QVariant(), colonne, valori)
            .toInt();
    // Articles of a stored sale are written again in place: the order they were written in ties
    // the sale to its purchase.
    const auto articolo = [&](qint32 VenditaReverseCharge::*id) {
        // Picks one of the stored article keys through a pointer to member. Nothing is given for a
        // new sale, nor for a key of 0, which stands for an article that was not found; that
        // article is then added.
        return memorizzata && (*memorizzata).*id > 0 ? std::optional<qint32>((*memorizzata).*id) : std::nullopt;
    };

    Scadenza scadenza;
    scadenza.DataScadenza = scadenza.DataMovimento = data;
    // The due date covers the taxable amount alone, the sum the collection below brings in; the
    // tax is settled by the transfer article. Link 1 is the number the collection carries too,
    // which makes it the payment of this due date.
    scadenza.Importo = tot.TotImponibile;
    scadenza.Link = 1;
    modScadenze::SalvaScadenze(s, idVendita, {scadenza});
    RigaIVA riga = modRigheIVA::InizializzaRigaIVA();
    riga.idTabIVA = Parti.RigheIVA.first().idTabIVA;
    riga.Imponibile = tot.TotImponibile;
    riga.ImportoIVA = tot.TotIVA;
    modRigheIVA::SalvaRigheIVA(s, idVendita, registro, {riga});

    const contabilita::ContestoContabile cctx = contabilita::ContestoDi(ctx);
    // Header and rows come in by value, so they can be turned for a credit note without touching
    // the caller's. All three articles pass through here, and so turn together or not at all.
    auto scrivi = [&](TestataGiornale t, QList<RigaGiornale> righe) {
        if (NotaAccredito)
            Rovescia(t, righe);
        modGiornale::ScriviArticoloGiornale(s, cctx, t, righe);
    };
    // The header has DIVERSI in Avere because two rows stand on that side, the VAT and the taxable
    // amount.
    TestataGiornale vendita = ArticoloEuro(data, o.RCDescrVendita, o.RCidContoCliente, Diversi, totale);
    vendita.Tipo = QStringLiteral("D");
    vendita.idPrimanota = idVendita;
    vendita.idTestata = articolo(&VenditaReverseCharge::idArticolo);
    scrivi(vendita, {RigaEuro(o.RCidContoCliente, totale, Importo()), RigaEuro(o.RCidContoIvaVendite, Importo(), tot.TotIVA),
                     RigaEuro(o.RCidConto, Importo(), tot.TotImponibile)});

    TestataGiornale incasso = ArticoloEuro(data, o.RCDescrVenditaIncasso, o.RCidConto, o.RCidContoCliente, tot.TotImponibile);
    // Kind "M" marks a payment article, which VenditaDellAcquisto leaves out when it walks the
    // articles after the purchase's.
    incasso.Tipo = QStringLiteral("M");
    incasso.Link = 1;
    incasso.idPrimanota = idVendita;
    incasso.idTestata = articolo(&VenditaReverseCharge::idIncasso);
    scrivi(incasso, {RigaEuro(o.RCidConto, tot.TotImponibile, Importo()), RigaEuro(o.RCidContoCliente, Importo(), tot.TotImponibile)});

    const QString contoTotale = ContoDelTotale(ContoTotale, Parti.RigheModello);
    // Written without idPrimanota, so it belongs to neither registration and is found again by its
    // place after the sale's article. For a new sale it must therefore be written after that
    // article, with no other article but payments in between.
    TestataGiornale senzaIva = ArticoloEuro(data, o.RCDescrSenzaIva, contoTotale, o.RCidContoCliente, tot.TotIVA);
    senzaIva.Tipo = QString(QLatin1String(""));
    senzaIva.idTestata = articolo(&VenditaReverseCharge::idGiroconto);
    // Each row names its party: the purchase's supplier on the total account, and the party set in
    // the options on the other.
    scrivi(senzaIva, {RigaEuro(contoTotale, tot.TotIVA, Importo(), IdCliForDocumento > 0 ? std::optional<qint32>(IdCliForDocumento)
                                                                                         : std::nullopt),
                      RigaEuro(o.RCidContoCliente, Importo(), tot.TotIVA, o.RCidCliFor)});
    return idVendita;
}

void RegistrazioneIVA::Applica(Contesto& ctx, const RegistrazioneScritta& scritta)
{
    // After a refusal nothing was stored, so the object keeps the user's figures as they were for
    // another attempt.
    if (scritta.Rifiuto)
        return;
    // From here on the registration is a stored one. The new stamp has to be taken over too, or
    // the next save would find its own write and refuse it as somebody else's.
    idPrimanota = scritta.chiave;
    UltimaModifica = scritta.UltimaModifica;
    EsercizioIVA = scritta.EsercizioIVA;
    if (Azione == AzioneRegistrazione::Aggiunta)
        CreatoDa = QStringLiteral("P_");
    idVenditaReverseCharge = scritta.idVenditaReverseCharge;
    if (DataRegistrazione && DataRegistrazione->isValid())
        ctx.DataProposta = *DataRegistrazione;
    if (TipoIVA == QLatin1String("A")) {
        auto& u = ctx.UltimoDocumentoAcquisto;
        u[1] = modDate::DataInTesto(Data(DataRegistrazione));
        u[2] = IdCliForDocumento > 0 ? QString::number(IdCliForDocumento) : QString();
        u[3] = IdCliForDocumento > 0 ? modLetture::NomeCliFor(ctx.Db(), IdCliForDocumento) : QString();
        u[4] = NDocumento;
        u[6] = modDate::DataInTesto(Data(DataDocumento));
    }
    // The parts as stored: new due dates, rows and articles have their identifiers now.
    const qint16 registro = NRegistroIVA.value_or(1);
    // Reading the parts does not bring back the template in use, so it is carried over from the
    // old ones. The lambda ends before its result is assigned, so the old parts are still whole
    // while they are copied from.
    Parti = [&] {
        Registrazione letta = Registrazione::Leggi(ctx.Db(), scritta.chiave);
        letta.ModelloInUso = Parti.ModelloInUso;
        letta.RigheModello = Parti.RigheModello;
        letta.NRegistroIVA = registro;
        return letta;
    }();
    // After an addition the next save has to change the row just written, not add a second one.
    Azione = Azione == AzioneRegistrazione::AggiuntaEsterna ? AzioneRegistrazione::ModificaEsterna : AzioneRegistrazione::Modifica;
    ProgressivoRiproposto = false;
    ScadenzaDaRidurre = -1;
    // Comes after the parts and the linked sale are set, because ImportoScadenze reads both.
    ScadenzeRidotte = modScadenze::Ridotte(ctx.Db(), scritta.chiave, Parti.ElencoScadenze, ImportoScadenze(ctx));
    DatiModificati = false;
    ArticoloModificato = false;
}

SalvataggioRegistrazione RegistrazioneIVA::Salva(Contesto& ctx, Domande& domande, const EseguiUnita& esegui)
{
    SalvataggioRegistrazione esito;
    // Goes round again in one case alone: the proposed progressive was taken between the check and
    // the write. The checks are then run anew, since the new number has to pass them as well.
    for (;;) {
        esito.Controlli = Valida(ctx, domande);
        if (!esito.Controlli.Valido())
            return esito;
        RegistrazioneScritta scritta;
        // `scritta` is declared inside the loop, so no flag or message of a failed attempt reaches
        // the next one. Applica runs once the unit has answered that it was kept.
        if (esegui([&](Scrittura& s) { scritta = Scrivi(s, ctx); })) {
            Applica(ctx, scritta);
            esito.Salvata = true;
            esito.Avviso = scritta.Avviso;
            return esito;
        }
        if (!scritta.ProgressivoOccupato) {
            esito.Rifiuto = scritta.Rifiuto;
            esito.CampoRifiuto = scritta.CampoRifiuto;
            return esito;
        }
        // Counts the attempts lost to other users. When no free number is left the loop ends with
        // a refusal, so it cannot go on for ever on a full register.
        ++esito.Riproposte;
        if (!RiproponiProgressivo(ctx)) {
            esito.Rifiuto = Contatori::TestoNumerazioneEsaurita;
            esito.CampoRifiuto = QStringLiteral("txtProgrIVA");
            return esito;
        }
    }
}

// ---- the sale of a reverse-charge purchase ----

std::optional<VenditaReverseCharge> RegistrazioneIVA::VenditaDellAcquisto(db::Connessione& c, qint32 id)
{
    // A purchase with a reverse-charge code, and its own article.
    const QString codice = QStringLiteral("EXISTS (SELECT 1 FROM PrimanotaIVA r JOIN TabellaIVA i ON i.idTabIVA = r.idTabIVA "
                                          "WHERE r.idPrimanota = d.idPrimanota AND UPPER(i.ReverseCharge) = 'S')");
    // The sale is recognised by the order of the articles. With the purchase's article at 40, the
    // sale's at 41, its collection at 42 and the transfer at 43, the next two that are not
    // payments are 41 and 43. The condition on the code is shared with the query further down, so
    // both must call the registration `d`.
    const QList<QVariantList> acquisto =
        c.Righe(QStringLiteral("SELECT t.idTestata, d.NDocumento FROM GiornaleTestata t JOIN PrimanotaDocumenti d "
                               "ON d.idPrimanota = t.idPrimanota WHERE t.idPrimanota = ? AND t.Tipo = 'D' AND d.TipoIVA = 'A' AND ")
                    + codice + QStringLiteral(" ORDER BY t.idTestata LIMIT 1"),
                {id});
    if (acquisto.isEmpty())
        return std::nullopt;
    const QVariant articolo = acquisto.first().at(0);
    // The save wrote the sale's article and the transfer right after the purchase's, in one unit;
    // payment articles are written again after them whenever their registration is saved, so
    // they are left out.
    const QList<QVariantList> seguenti = c.Righe(QStringLiteral("SELECT idTestata, idPrimanota, COALESCE(Tipo, ''), Descrizione "
                                                                "FROM GiornaleTestata WHERE idTestata > ? AND COALESCE(Tipo, '') <> 'M' "
                                                                "ORDER BY idTestata LIMIT 2"),
                                                 {articolo});
    if (seguenti.size() < 2)
        return std::nullopt;
    const QVariantList& vendita = seguenti.at(0);
    const QVariantList& giroconto = seguenti.at(1);
    // The first article must belong to a registration and be of kind "D"; the second must belong
    // to none and have no kind. Anything else written after the purchase fails this, and the
    // purchase counts as having no sale.
    if (vendita.at(1).isNull() || vendita.at(2).toString() != QLatin1String("D") || !giroconto.at(1).isNull()
        || !giroconto.at(2).toString().isEmpty())
        return std::nullopt;
    // A sale with the code and the purchase's document number, as the purchase writes it.
    const QList<QVariantList> riga = c.Righe(
        QStringLiteral("SELECT d.progrIVA, d.NRegistroIVA, d.DataRegistrazione, (SELECT MIN(m.idTestata) FROM GiornaleTestata m "
                       "WHERE m.idPrimanota = d.idPrimanota AND m.Tipo = 'M') FROM PrimanotaDocumenti d WHERE d.idPrimanota = ? "
                       "AND d.TipoIVA = 'V' AND d.NDocumento IS ? AND ")
            + codice,
        {vendita.at(1), acquisto.first().at(1)});
    // The query compares the document number with IS, under which two Nulls are equal, so a
    // purchase stored without a number can still find its sale.
    if (riga.isEmpty())
        return std::nullopt;
    const QVariantList& v = riga.first();
    VenditaReverseCharge r;
    r.idPrimanota = vendita.at(1).toInt();
    r.progrIVA = v.at(0).toInt();
    r.NRegistroIVA = qint16(v.at(1).isNull() ? 1 : v.at(1).toInt());
    r.DataRegistrazione = contabilita::DataDaDb(v.at(2));
    r.idArticolo = vendita.at(0).toInt();
    // Becomes 0 when the sale has no collection article, as MIN is then Null. ScriviReverseCharge
    // reads that as an article to be added.
    r.idIncasso = v.at(3).toInt();
    r.idGiroconto = giroconto.at(0).toInt();
    r.DescrizioneGiroconto = giroconto.at(3).toString();
    return r;
}

QString RegistrazioneIVA::DomandaElimina(Contesto& ctx, qint32 id, const QDate& data, const QString& tipoIVA)
{
    // Just a purchase can have a linked sale, so other types skip the search. With one, both
    // registrations are handed on with their own date and type, since each stands in its own
    // register.
    const auto vendita = tipoIVA == QLatin1String("A") ? VenditaDellAcquisto(ctx.Db(), id) : std::nullopt;
    if (!vendita)
        return elenchi::DomandaEliminaRegistrazione(ctx, data, tipoIVA);
    return QStringLiteral("Questa registrazione è un acquisto in reverse charge: con essa saranno eliminati anche la vendita n. ")
           + QString::number(vendita->progrIVA) + QStringLiteral(" del registro I.V.A. n. ") + QString::number(vendita->NRegistroIVA)
           + QStringLiteral(" e l'articolo contabile \"") + vendita->DescrizioneGiroconto + QStringLiteral("\".") + CrLf + CrLf
           + elenchi::DomandaEliminaRegistrazione(ctx, {{data, tipoIVA}, {vendita->DataRegistrazione, QStringLiteral("V")}});
}

// ---- deleting ----

void RegistrazioneIVA::Elimina(Scrittura& s, qint32 id)
{
    // A reverse-charge purchase goes with its sale and the transfer article.
    const auto vendita = s.Passo([&] { return VenditaDellAcquisto(s.Connessione(), id); });
    // The linked sale was looked up before this, because the search starts from the purchase's
    // article, which is deleted here.
    EliminaRegistrazione(s, id);
    if (vendita)
        EliminaVendita(s, *vendita);
}

void RegistrazioneIVA::EliminaVendita(Scrittura& s, const VenditaReverseCharge& vendita)
{
    // The transfer article holds no registration key, so deleting by that key does not reach it
    // and it has to be removed by its own.
    EliminaRegistrazione(s, vendita.idPrimanota);
    modGiornale::EliminaArticoloGiornale(s, vendita.idGiroconto);
}

void RegistrazioneIVA::EliminaRegistrazione(Scrittura& s, qint32 id)
{
    // Type, register, number and year are read before the row is deleted, as the counter below is
    // found through them. A row already gone is raised as an error, so the unit does not pass for
    // a deletion.
    const QList<QVariantList> riga = s.Passo([&] {
        return s.Connessione().Righe(
            QStringLiteral("SELECT TipoIVA, NRegistroIVA, progrIVA, EsercizioIVA FROM PrimanotaDocumenti WHERE idPrimanota = ?"),
            {id});
    });
    if (riga.isEmpty())
        throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
    const QVariantList& v = riga.first();
    Registrazione::Elimina(s, id);
    // The counter of the registration's own VAT year steps back when it held the last number;
    // a missing counter row is an inconsistency left alone.
    const QString chiave = ChiaveContatore(v.at(0).toString(), v.at(1).isNull() ? 1 : v.at(1).toInt());
    if (chiave.isEmpty() || v.at(2).isNull())
        return;
    // With the counter at 12, deleting number 12 brings it back to 11 and that number is proposed
    // again. Deleting number 9 leaves the counter at 12 and a gap at 9. The step is always one,
    // even when 11 was deleted before.
    const QVariant contatore = Contatori::Valore(s, v.at(3).toInt(), chiave);
    // The direction has to be named for the counter to go down; the calls that store a new
    // registration leave it out.
    if (!contatore.isNull() && contatore.toLongLong() == v.at(2).toLongLong())
        Contatori::Alza(s, v.at(3).toInt(), chiave, v.at(2).toInt() - 1, Contatori::Verso::AncheInBasso);
}
