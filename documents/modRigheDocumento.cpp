/*
 * Reads and writes the rows of a document and holds the helpers that compare, clear, split and
 * convert them. On reading, a stored price goes from the application's currency to the document's
 * and a long description is spread over several rows; on writing, the price is converted back and
 * the stored rows are reused, trimmed or extended to match the list. Quantities, prices and
 * discounts are exact decimals in memory and doubles when written. Table names are checked against
 * the known document kinds before they enter any SQL.
 */
#include "documents/modRigheDocumento.h"

#include "core/Contesto.h"
#include "core/TipiDocumento.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

// Numbers are compared by value, so 1,50 equals 1,5; texts must match exactly. A row without a VAT
// code differs from one whose code is 0.
bool operator==(const RigaDocumento& a, const RigaDocumento& b)
{
    using modRigheDocumento::StessoValore;
    return a.Codice == b.Codice && a.Descrizione == b.Descrizione && StessoValore(a.Quantita, b.Quantita)
        && StessoValore(a.Prezzo, b.Prezzo) && StessoValore(a.Sconto, b.Sconto) && a.UM == b.UM && a.IdTabIVA == b.IdTabIVA
        && a.Riserva == b.Riserva && a.ScontoTxt == b.ScontoTxt;
}

namespace modRigheDocumento {

namespace {

// The rows table as the program names it; anything else is an internal error.
QString TabellaRigheControllata(const QString& tabella, const char* routine)
{
    // The name ends up inside SQL text, where it cannot be bound, so the catalogue's own spelling
    // is returned and not the caller's text. `routine` serves only the message.
    const documenti::DatiTipoDocumento* d = documenti::TipoDaTabellaRighe(tabella);
    if (!d)
        Messaggi::ErroreInterno(QStringLiteral("Tabella righe non valida in %1").arg(QLatin1String(routine)));
    return QString::fromLatin1(d->righe);
}

// A stored price in the document's currency, cut to 15 significant digits as a converted
// price was always read: a price stored as a binary quotient by the rate comes back whole.
decimale::Numero PrezzoInMonetaDocumento(const decimale::Numero& prezzo, const QString& monetaDocumento,
                                         const QString& monetaApplicazione)
{
    using decimale::Intero;
    using decimale::Regola;
    // The rate in hundredths (193627).
    static_assert(CambioLireEuro.Decimillesimi() % 100 == 0);
    constexpr Intero cambio = CambioLireEuro.Decimillesimi() / 100;
    const decimale::Numero p = decimale::Normalizzato(prezzo);
    const bool perCambio = monetaDocumento == u"L" && monetaApplicazione == u"E";
    const bool diviso = monetaDocumento == u"E" && monetaApplicazione == u"L";
    // With no conversion to make, the stored price returns with all its digits; the cut to 15
    // applies to converted prices alone.
    if (p.cifre == 0 || (!perCambio && !diviso))
        return p;
    auto cifre = [](Intero x) {
        int n = 0;
        for (x = x < 0 ? -x : x; x > 0; x /= 10)
            ++n;
        return n;
    };
    Intero q;
    int scala;
    if (perCambio) {
        // Exact, as the rate has two decimals: 1,5 is 15 at scale 1, times 193627 gives 2904405 at
        // scale 3, that is 2904,405.
        q = p.cifre * cambio;
        scala = p.scala + 2;
    } else {
        // p / 1936,27 = p.cifre * 100 / 193627, carried to some 30 digits before the cut.
        const int k = std::max(0, 34 - cifre(p.cifre));
        // 2904,405 has 7 digits, so k is 27: the dividend has 36 digits and the quotient 31, at
        // scale 30. The cut below removes 16 of them and leaves 1,5. A larger k would risk
        // overflowing the dividend.
        q = decimale::Dividi(p.cifre * decimale::Potenza10(k) * 100, cambio, Regola::MetaPari);
        scala = p.scala + k;
    }
    // The second limit keeps the scale at 36 or less, which for very small prices can cut more
    // than the 15-digit rule asks.
    if (const int taglio = std::max(cifre(q) - 15, scala - 36); taglio > 0) {
        q = decimale::Dividi(q, decimale::Potenza10(taglio), Regola::MetaPari);
        scala -= taglio;
    }
    // Cutting a large price can remove more digits than it has decimals. The scale would then be
    // negative, so the zeros are put back: 18 digits at scale 2 lose 3, reach scale −1 and are
    // multiplied by 10.
    if (scala < 0) {
        q *= decimale::Potenza10(-scala);
        scala = 0;
    }
    return decimale::Normalizzato({q, scala});
}

}  // namespace

// Used when rows are stored. Any pair other than lire with euro returns the amount unchanged.
double ConvertiInMonetaApplicazione(double importo, const QString& monetaDocumento, const QString& monetaApplicazione)
{
    if (monetaDocumento == u"L" && monetaApplicazione == u"E")
        return importo / Cambio;
    if (monetaDocumento == u"E" && monetaApplicazione == u"L")
        return importo * Cambio;
    return importo;
}

// Inverse of ConvertiInMonetaApplicazione on doubles. LettoreVoci does not use it: its prices go
// through PrezzoInMonetaDocumento, which works on decimals.
double ConvertiInMonetaDocumento(double importo, const QString& monetaDocumento, const QString& monetaApplicazione)
{
    if (monetaDocumento == u"L" && monetaApplicazione == u"E")
        return importo * Cambio;
    if (monetaDocumento == u"E" && monetaApplicazione == u"L")
        return importo / Cambio;
    return importo;
}

decimale::Numero NumeroRiga(const QString& testo) { return modTesto::ValoreDecimale(testo); }

double DoubleRiga(const QString& testo) { return decimale::ToDouble(NumeroRiga(testo)); }

QString TestoNumero(double valore) { return TestoNumero(NumeroDaDb(valore)); }

QString TestoNumero(const decimale::Numero& valore)
{
    // Normalised first so that equal values give the same text whatever scale they were held at.
    const decimale::Numero m = decimale::Normalizzato(valore);
    return decimale::Testo(m.cifre, m.scala, false);
}

decimale::Numero NumeroDaDb(const QVariant& valore) { return decimale::DaDb(valore); }

decimale::Numero NumeroDaDb(double valore)
{
    // A double with no decimal form counts as 0.
    return decimale::Normalizzato(decimale::DaDouble(valore).value_or(decimale::Numero{}));
}

// The same value can be held at different scales: 150 at scale 2 and 15 at scale 1 are both 1,5.
// Comparing the fields without normalising would call them different.
bool StessoValore(const decimale::Numero& a, const decimale::Numero& b)
{
    const decimale::Numero x = decimale::Normalizzato(a);
    const decimale::Numero y = decimale::Normalizzato(b);
    return x.cifre == y.cifre && x.scala == y.scala;
}

// Cuts each piece after the last space that fits, or at the full width when there is none far
// enough in. A text that already fits, even an empty one, comes back as one piece. The width must
// be at least 1, or the position would not advance.
QStringList SpezzaDescrizione(const QString& testo, int larghezza)
{
    const qsizetype lunghezza = testo.size();
    if (larghezza >= lunghezza)
        return {testo};
    QStringList righe;
    // 1-based positions, as the cutting rule is told.
    auto car = [&](qsizetype pos) { return testo.at(pos - 1); };
    qsizetype inizio = 1;
    while (inizio <= lunghezza) {
        qsizetype fine = inizio + larghezza - 1;
        if (fine > lunghezza) {
            fine = lunghezza;
        } else {
            // The search back stops ten characters after the start, so a piece cut at a space has
            // at least 12 characters. With width 40, a first space at position 8 is ignored and
            // the cut falls at 40.
            while (car(fine) != u' ' && fine > inizio + 10)
                --fine;
            if (fine <= inizio + 10)
                fine = inizio + larghezza - 1;
            // Never between the two halves of a character beyond the first 65536: the half left
            // alone would be stored as "?".
            if (fine < lunghezza && car(fine).isHighSurrogate() && car(fine + 1).isLowSurrogate())
                fine = fine > inizio ? fine - 1 : fine + 1;
        }
        righe << testo.mid(inizio - 1, fine - inizio + 1);
        inizio = fine + 1;
        // The space at the cut stays at the end of its piece, and one more space right after it is
        // dropped. Joining the pieces may therefore give one space less than the original text.
        if (inizio <= lunghezza && car(inizio) == u' ')
            ++inizio;
    }
    return righe;
}

// Riserva is left as it was.
void SvuotaRiga(RigaDocumento& riga)
{
    riga.Codice.clear();
    riga.Descrizione.clear();
    riga.UM.clear();
    riga.IdTabIVA.reset();
    riga.ScontoTxt.clear();
    riga.Quantita = riga.Prezzo = riga.Sconto = decimale::Numero{};
}

void EliminaRigheVuoteFinali(VociDocumento& voci)
{
    // Unit, VAT code and discount do not keep a row: one that holds only those counts as empty.
    // Empty rows between filled ones stay, because the loop stops at the first filled row from the
    // end.
    while (!voci.isEmpty()) {
        const RigaDocumento& r = voci.last();
        if (!modTesto::StringaVuota(r.Codice) || !modTesto::StringaVuota(r.Descrizione) || r.Quantita.cifre != 0
            || r.Prezzo.cifre != 0)
            break;
        voci.removeLast();
    }
}

void AggiungiNoteCliente(VociDocumento& voci, const QStringList& righeNote)
{
    EliminaRigheVuoteFinali(voci);
    // The blank row that separates the notes is added even when there are no notes. Removing the
    // empty rows first keeps it the only one.
    voci.append(RigaDocumento{});
    for (const QString& nota : righeNote) {
        RigaDocumento r;
        r.Descrizione = nota;
        voci.append(r);
    }
}

namespace {

// Also checks the currency, so a reader built with any other than "L" or "E" fails before it reads
// a row. An empty `aCapo` still splits descriptions beyond 1000 characters.
int Larghezza(const QString& moneta, const QString& aCapo)
{
    if (moneta != u"L" && moneta != u"E")
        Messaggi::ErroreInterno(QStringLiteral("Errore Moneta in LeggiVoci"));
    if (aCapo.isEmpty())
        return 1000;
    if (aCapo == u"N")
        return 40;
    if (aCapo == u"E")
        return 57;
    Messaggi::ErroreInterno(QStringLiteral("Errore WordWrapDescrizione in LeggiVoci"));
}

QString SqlVoci(const Contesto& ctx, const QString& tabella)
{
    const QString t = TabellaRigheControllata(tabella, "LeggiVoci");
    // NumeroRiga breaks ties between equal codes, so the order is the same at each reading.
    const QString ordine = ctx.Impostazioni.OrdinaRigheDocumentiInLettura ? QStringLiteral(" ORDER BY Codice, NumeroRiga")
                                                                            : QStringLiteral(" ORDER BY NumeroRiga");
    // LettoreVoci::Leggi reads these columns by position, 0 to 7; a change in their order must be
    // made there too.
    return QStringLiteral("SELECT Codice, Descrizione, quantita, Prezzo, sconto, UM, idTabIVA, ScontoTxt FROM %1 WHERE idDocumento = ?")
               .arg(t)
           + ordine;
}

}  // namespace

// Table, currency and width are fixed here, so one reader can serve many documents by running the
// same query with another id.
LettoreVoci::LettoreVoci(const Contesto& ctx, db::Connessione& c, const QString& tabella, const QString& moneta, const QString& aCapo)
    : m_moneta(moneta),
      m_monetaApplicazione(ctx.Opzioni.MonetaDefault),
      m_larghezza(Larghezza(moneta, aCapo)),
      m_righe(c, SqlVoci(ctx, tabella))
{
}

// Appends to `voci` without clearing it, so the rows of several documents can be gathered in one
// list.
void LettoreVoci::Leggi(qint32 idDocumento, VociDocumento& voci)
{
    db::Cursore& k = m_righe;
    k.Esegui({idDocumento});
    while (k.Successiva()) {
        RigaDocumento ultima;
        ultima.Quantita = k.Numero(2);
        ultima.Prezzo = PrezzoInMonetaDocumento(k.Numero(3), m_moneta, m_monetaApplicazione);
        ultima.Sconto = k.Numero(4);
        ultima.UM = k.Testo(5);
        // A Null code stays without a value instead of becoming 0.
        if (!k.Nullo(6))
            ultima.IdTabIVA = qint32(k.Intero(6));
        ultima.ScontoTxt = k.Testo(7);
        QString descrizione = k.Testo(1);
        if (descrizione.size() <= m_larghezza) {
            ultima.Codice = k.Testo(0);
            ultima.Descrizione = std::move(descrizione);
            voci.append(std::move(ultima));
            continue;
        }
        const QStringList linee = SpezzaDescrizione(descrizione, m_larghezza);
        for (qsizetype i = 0; i < linee.size(); ++i) {
            // The amounts, unit and VAT code go on the last piece only, so the row is counted once
            // in the totals; the code goes on the first. Pieces in between carry just text.
            RigaDocumento r = i + 1 == linee.size() ? ultima : RigaDocumento{};
            r.Codice = i == 0 ? k.Testo(0) : QString();
            r.Descrizione = linee.at(i);
            voci.append(std::move(r));
        }
    }
}

VociDocumento LeggiVoci(const Contesto& ctx, db::Connessione& c, const QString& tabella, qint32 idDocumento,
                       const QString& moneta, const QString& aCapo)
{
    VociDocumento voci;
    LettoreVoci lettore(ctx, c, tabella, moneta, aCapo);
    // Sized once: a long document would otherwise move its rows each time the list grows.
    voci.reserve(c.Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE idDocumento = ?").arg(TabellaRigheControllata(tabella, "LeggiVoci")),
                          {idDocumento})
                     .toLongLong());
    // The reserved size counts stored rows; split descriptions can add more, and the list then
    // simply grows.
    lettore.Leggi(idDocumento, voci);
    return voci;
}

// Rewrites as many stored rows as it can, then either deletes the surplus or inserts the missing
// ones, never both, since `riscritte` is the smaller of the two counts.
void ScriviVoci(modErroriCondivisione::Scrittura& s, const Contesto& ctx, const QString& tabella, qint32 idDocumento,
               const VociDocumento& voci, const QString& moneta)
{
    const QString t = TabellaRigheControllata(tabella, "ScriviVoci");
    const QString& monetaApp = ctx.Opzioni.MonetaDefault;
    // The row's values from parameter `primo` on; a text without value is stored as an empty
    // text, a compound discount without one as Null.
    const auto lega = [&](db::Cursore& k, int primo, const RigaDocumento& r) {
        k.Lega(primo, r.Codice);
        k.Lega(primo + 1, r.Descrizione);
        k.Lega(primo + 2, decimale::ToDouble(r.Quantita));
        // Prices are stored in the application's currency, whatever the document's; reading
        // converts them back.
        k.Lega(primo + 3, ConvertiInMonetaApplicazione(decimale::ToDouble(r.Prezzo), moneta, monetaApp));
        k.Lega(primo + 4, decimale::ToDouble(r.Sconto));
        k.Lega(primo + 5, r.UM);
        if (r.IdTabIVA)
            k.Lega(primo + 6, *r.IdTabIVA);
        else
            k.LegaNullo(primo + 6);
        if (modTesto::StringaVuota(r.ScontoTxt))
            k.LegaNullo(primo + 7);
        else
            k.Lega(primo + 7, r.ScontoTxt);
    };
    // Stored rows in ascending order take the numbers 1, 2, ...: each new number is below every
    // number still unrenumbered, so the key never collides on the way.
    const QList<QVariantList> presenti = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT NumeroRiga FROM %1 WHERE idDocumento = ? ORDER BY NumeroRiga").arg(t),
                                     {idDocumento});
    });
    const qsizetype riscritte = std::min<qsizetype>(presenti.size(), voci.size());
    if (riscritte > 0) {
        db::Cursore aggiorna(s.Connessione(),
                             QStringLiteral("UPDATE %1 SET NumeroRiga = ?, Codice = ?, Descrizione = ?, quantita = ?, Prezzo = ?, "
                                            "sconto = ?, UM = ?, idTabIVA = ?, ScontoTxt = ? WHERE idDocumento = ? AND NumeroRiga = ?")
                                 .arg(t));
        // The document id is bound once and relied on to stay bound through all the runs; the loop
        // sets only what changes.
        aggiorna.Lega(10, idDocumento);
        for (qsizetype i = 0; i < riscritte; ++i) {
            aggiorna.Lega(1, qint64(i + 1));
            lega(aggiorna, 2, voci.at(i));
            // The old number finds the row while parameter 1 gives it the new one. Stored 1, 2, 4
            // become 1, 2, 3.
            aggiorna.Lega(11, presenti.at(i).at(0).toLongLong());
            s.Passo([&] { return aggiorna.Scrivi(); });
        }
    }
    if (presenti.size() > riscritte)
        s.Esegui(QStringLiteral("DELETE FROM %1 WHERE idDocumento = ? AND NumeroRiga > ?").arg(t), {idDocumento, int(riscritte)});
    if (voci.size() > riscritte) {
        db::Cursore aggiungi(s.Connessione(), QStringLiteral("INSERT INTO %1 (idDocumento, NumeroRiga, Codice, Descrizione, quantita, "
                                                             "Prezzo, sconto, UM, idTabIVA, ScontoTxt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                                  .arg(t));
        // The values start at parameter 3 here and at 2 in the update, because the document id
        // comes first.
        aggiungi.Lega(1, idDocumento);
        for (qsizetype i = riscritte; i < voci.size(); ++i) {
            // Numbering goes on from the rewritten rows: with 3 of them the first new row is 4.
            aggiungi.Lega(2, qint64(i + 1));
            lega(aggiungi, 3, voci.at(i));
            s.Passo([&] { return aggiungi.Scrivi(); });
        }
    }
}

qint32 IdPrimanotaDocumento(db::Connessione& c, qint32 idDocumento, const QString& creatoDa)
{
    // When several entries match, the ordering makes the lowest id the one returned; −1 means
    // there is none.
    const QVariant v = c.Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE IdDocumento = ? AND CreatoDa = ? "
                                               "ORDER BY idPrimanota"),
                                {idDocumento, creatoDa});
    return v.isNull() ? -1 : v.toInt();
}

}  // namespace modRigheDocumento
