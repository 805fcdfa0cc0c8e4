/*
 * Turns the layout rows stored in the database into a printed form. LeggiTracciato loads the rows
 * for one document type and one set, ComposizioneModulo matches each value with its row and
 * collects items for every page, for the last page and for the table rows, and
 * StampaDocumentoModulo lets Pagine put them on the surface. Header data must be added in ordinal
 * order, because a shared cursor walks the layout once. Positions are millimetres held in 16 bits,
 * and a layout that does not fit raises DatoModuloErrato during composition, before printing.
 */
#include "documents/StampaModuli.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/Contesto.h"
#include "core/DatiUtente.h"
#include "core/TipiDocumento.h"
#include "core/Record.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

namespace StampaModuli {

namespace {

// Whole millimetres, halves to even.
qint16 Intero(double mm) { return qint16(std::nearbyint(mm)); }

// A position in whole millimetres; one the surface's 16-bit coordinates cannot hold abandons
// the print instead of wrapping onto another place of the page.
qint16 Posizione(double mm, const QString& descrizione, const QString& tipo)
{
    // Rounding comes before the range check, so 32767.4 still passes as 32767 while 32767.5
    // becomes 32768 and throws. The negated comparison also rejects a NaN, which would pass a
    // plain "greater than" test.
    const double intero = std::nearbyint(mm);
    if (!(std::abs(intero) <= std::numeric_limits<qint16>::max()))
        throw DatoModuloErrato(TestoPosizioneErrata(descrizione, tipo));
    return qint16(intero);
}

// Exactly a capital S counts as yes; a null or any other text is no.
bool SN(const QVariant& v) { return v.toString() == u"S"; }

}  // namespace

// Reads one set of the layout: the band for the table rows, the columns ("R") and the single data
// ("T"). The sets are parallel columns of the same tables, told apart by the suffix, as in
// InizioRighe and InizioRighe2.
Tracciato LeggiTracciato(db::Connessione& c, const QString& tipo, bool riquadri, int accorciare)
{
    Tracciato t;
    t.Tipo = tipo;
    t.Riquadri = riquadri;
    const QString set = riquadri ? QStringLiteral("2") : QString();
    const QList<QVariantList> fascia = c.Righe(QStringLiteral("SELECT InizioRighe%1, FineRighe%1 FROM StampaPersonalizzata2 "
                                                              "WHERE TipoDocumento = ?").arg(set), {tipo});
    // Without a band record the defaults of Tracciato stay. On the boxed form the band ends higher
    // by the shortening: a stored end of 200 with 10 to shorten gives 190.
    if (!fascia.isEmpty()) {
        t.InizioRighe = fascia[0][0].toInt();
        t.FineRighe = fascia[0][1].toInt() - (riquadri ? accorciare : 0);
    }
    // The ORDER BY is essential: Prossimo compares each row with the ordinal the caller expects,
    // in this order.
    const QString colonne = QStringLiteral("SELECT NumeroOrdine, Descrizione, X%1, Y%1, InUso%1, InizioFine%1, Lung%1 "
                                           "FROM StampaPersonalizzata WHERE TipoDocumento = ? AND TestataRighe = ? "
                                           "ORDER BY NumeroOrdine").arg(set);
    // Columns are rounded and range-checked here, so a column out of range stops the print even
    // when it is not in use.
    for (const QVariantList& r : c.Righe(colonne, {tipo, QStringLiteral("R")}))
        t.Colonne << ColonnaModulo{r[1].toString(), Posizione(r[2].toDouble(), r[1].toString(), tipo),
                                   Posizione(r[3].toDouble(), r[1].toString(), tipo), SN(r[4]), Intero(r[6].toDouble())};
    // These positions stay unrounded, so that offsets such as -1.5 are added first and the sum is
    // rounded once, in Aggiungi. Only "I" puts a datum on every page; any other value sends it to
    // the last page.
    for (const QVariantList& r : c.Righe(colonne, {tipo, QStringLiteral("T")}))
        t.Dati << RigaTracciato{r[0].toInt(), r[1].toString(), r[2].toDouble(), r[3].toDouble(), SN(r[4]),
                                r[5].toString() == u"I", r[6].toInt()};
    return t;
}

QString TestoDatoModuloErrato(const QString& descrizione, const QString& tipo, int ordinale)
{
    const QString aCapo = QStringLiteral("\r\n\r\n");
    return QStringLiteral("Si è verificato un errore nella lettura del seguente dato:") + aCapo + descrizione + aCapo +
           QStringLiteral("Questo dato non è stato trovato nella posizione prevista.") + aCapo +
           QStringLiteral("Tipo documento: %1, dato n. %2").arg(tipo).arg(ordinale);
}

QString TestoPosizioneErrata(const QString& descrizione, const QString& tipo)
{
    const QString aCapo = QStringLiteral("\r\n\r\n");
    return QStringLiteral("Si è verificato un errore nella lettura del seguente dato:") + aCapo + descrizione + aCapo +
           QStringLiteral("La sua posizione è fuori dai limiti del foglio (da -32767 a 32767 mm).") + aCapo +
           QStringLiteral("Tipo documento: %1").arg(tipo);
}

// A width of zero or less means no limit, not an empty text.
QString TroncaTesto(const QString& testo, int lung) { return lung > 0 ? testo.left(lung) : testo; }

// The shortening is dropped for the pre-printed set here, so Aggiungi can subtract it without
// asking which set is in use.
ComposizioneModulo::ComposizioneModulo(const Tracciato& tracciato, int margineSinistro, int margineSuperiore,
                                       int accorciare)
    : m_tracciato(tracciato), m_sinistro(margineSinistro), m_superiore(margineSuperiore),
      m_accorciare(tracciato.Riquadri ? accorciare : 0)
{
}

// Hands out the next layout row and moves the cursor past it. If the caller asks for 700 and the
// next row is 690, it throws with the description of 690 and the ordinal 700, so a missing or
// extra row shows up at the first datum it displaces.
const RigaTracciato& ComposizioneModulo::Prossimo(int ordinale)
{
    // The ordinal is checked before InUso: a misplaced row stops the print even when unused.
    if (m_prossimo >= m_tracciato.Dati.size())
        throw DatoModuloErrato(TestoDatoModuloErrato(QStringLiteral("(fine del tracciato)"), m_tracciato.Tipo, ordinale));
    const RigaTracciato& r = m_tracciato.Dati[m_prossimo++];
    if (r.NumeroOrdine != ordinale)
        throw DatoModuloErrato(TestoDatoModuloErrato(r.Descrizione, m_tracciato.Tipo, ordinale));
    return r;
}

// Margins are added here, and the row decides which list receives the item. Only last-page items
// move up by the shortening: with Y 250, top margin 5 and 10 to shorten, one lands at 245, while
// an every-page item stays at 255.
void ComposizioneModulo::Aggiungi(const RigaTracciato& r, const QString& testo, bool grassetto)
{
    const QString& tipo = m_tracciato.Tipo;
    const qint16 x = Posizione(r.X + m_sinistro, r.Descrizione, tipo);
    if (r.OgniPagina)
        OgniPagina << ElementoStampa{x, Posizione(r.Y + m_superiore, r.Descrizione, tipo), testo, grassetto};
    else
        UltimaPagina << ElementoStampa{x, Posizione(r.Y + m_superiore - m_accorciare, r.Descrizione, tipo), testo, grassetto};
}

void ComposizioneModulo::AggiungiDatoTesto(const QString& testo, int ordinale, bool grassetto, bool senzaTaglio,
                                           bool forzaInUso, double offsetY2, double offsetX)
{
    // A copy, so the offsets and the forced flags below last for this item only and leave the
    // layout untouched.
    RigaTracciato r = Prossimo(ordinale);
    if (m_tracciato.Riquadri)
        r.Y += offsetY2;
    r.X += offsetX;
    if (forzaInUso)
        r.InUso = true;
    if (senzaTaglio)
        r.Lung = 0;
    if (r.InUso)
        Aggiungi(r, TroncaTesto(testo, r.Lung), grassetto);
}

// The row is consumed even when it is not in use; otherwise the next datum would meet the wrong
// ordinal.
void ComposizioneModulo::AggiungiDatoImporto(const modTesto::ValoreNumero& importo, int ordinale, bool grassetto, const QString& moneta,
                                             bool forzaInUso, bool biancoSeZero)
{
    const RigaTracciato& r = Prossimo(ordinale);
    if (!r.InUso && !forzaInUso)
        return;
    // Never cut; a datum without width has no room for an amount.
    const QString testo = modTesto::ImportoInteroMoneta(importo, r.Lung, moneta, biancoSeZero);
    // Without a width the item is still added, but with an empty text.
    Aggiungi(r, r.Lung > 0 ? testo : QString(), grassetto);
}

void ComposizioneModulo::AggiungiDatoNumero(const QString& numero, int ordinale, bool grassetto,
                                            const QString& letteraFinale, const QString& prefisso)
{
    // Stored data, not a broken contract: the print is abandoned and the program goes on.
    if (letteraFinale.size() > 2)
        throw DatoModuloErrato(TestoLetteraTroppoLunga);
    // The row is taken after the letter check above, and is consumed whether or not it is in use.
    const RigaTracciato& r = Prossimo(ordinale);
    if (!r.InUso)
        return;
    // A width smaller than the letter leaves no room for the number: the letter alone.
    const int larghezza = std::max(0, r.Lung - int(letteraFinale.size()));
    QString testo;
    // The letter's room is taken from the width first: width 8 with a two-character letter formats
    // the number in 6. A dot or comma in the source text selects the decimal format.
    if (larghezza > 0) {
        const modTesto::ValoreNumero v(numero);
        testo = numero.contains(u'.') || numero.contains(u',') ? modTesto::DecimaleInColonna(v, larghezza)
                                                                : modTesto::NumeroInColonna(v, larghezza);
    }
    testo += letteraFinale;
    // The prefix takes the place of leading blanks and the column keeps its width: "    12" with
    // prefix "N" becomes "   N12". The padding at the end covers a result still shorter than
    // before.
    if (!prefisso.isEmpty()) {
        const int w = int(testo.size());
        testo = modTesto::AllineaDestra(prefisso + testo.trimmed(), w);
        if (testo.size() < w)
            testo = QString(w - testo.size(), u' ') + testo;
    }
    Aggiungi(r, testo, grassetto);
}

// Adds a placeholder "0" and remembers where it is, since the real number is known only while
// printing. NumeroPagina encodes list and index together: -1 is none, below 1000 an every-page
// item, from 1000 a last-page item, so the third last-page item gives 1002. The every-page list
// must therefore stay under 1000 items.
void ComposizioneModulo::AggiungiNumeroPagina(int ordinale)
{
    // Saved before the next call moves the cursor, because the same row is examined again below.
    const int prima = int(m_prossimo);
    AggiungiDatoNumero(QStringLiteral("0"), ordinale, false);
    const RigaTracciato& r = m_tracciato.Dati[prima];
    // The index is that of the item just appended, so nothing may be added between the call above
    // and this test.
    if (!r.InUso)
        NumeroPagina = -1;
    else if (r.OgniPagina)
        NumeroPagina = int(OgniPagina.size()) - 1;
    else
        NumeroPagina = 1000 + int(UltimaPagina.size()) - 1;
}

// Places an amount that has no layout row: X, width and description come from `colonna`, Y and the
// choice of page from `riga`. It searches by ordinal and leaves the cursor alone, so it can be
// called between two sequential data. If either row is absent or unused, or the column has no
// width, nothing is added.
void ComposizioneModulo::AggiungiImportoTra(const modTesto::ValoreNumero& importo, int colonna, int riga, bool grassetto,
                                            const QString& moneta, bool biancoSeZero)
{
    const auto trova = [this](int ordinale) -> const RigaTracciato* {
        for (const RigaTracciato& r : m_tracciato.Dati)
            if (r.NumeroOrdine == ordinale)
                return &r;
        return nullptr;
    };
    const RigaTracciato* x = trova(colonna);
    const RigaTracciato* y = trova(riga);
    if (!x || !y || !x->InUso || !y->InUso || x->Lung <= 0)
        return;
    RigaTracciato r = *x;
    r.Y = y->Y;
    r.OgniPagina = y->OgniPagina;
    Aggiungi(r, modTesto::ImportoInteroMoneta(importo, r.Lung, moneta, biancoSeZero), grassetto);
}

// Consumes a row without printing it but still checks its ordinal, so the layout stays verified.
void ComposizioneModulo::SaltaDato(int ordinale) { Prossimo(ordinale); }

// Moves on without any check of the ordinal, and does nothing at the end of the layout.
void ComposizioneModulo::PassaOltre()
{
    if (m_prossimo < m_tracciato.Dati.size())
        ++m_prossimo;
}

// Looks at the next row without consuming it; null once the layout is finished.
const RigaTracciato* ComposizioneModulo::Corrente() const
{
    return m_prossimo < m_tracciato.Dati.size() ? &m_tracciato.Dati[m_prossimo] : nullptr;
}

// The range is checked again because a valid column plus the margin can still exceed 16 bits.
qint16 ComposizioneModulo::ColonnaX(const ColonnaModulo& colonna) const
{
    return Posizione(colonna.X + m_sinistro, colonna.Descrizione, m_tracciato.Tipo);
}

// Unlike header data, the Y stored here is an offset from the top of the row, which is known only
// while printing. Unused columns take no element, and once MaxElementi is reached further ones are
// dropped without notice.
void ComposizioneModulo::AggiungiColonnaTesto(RigaStampa& riga, const QString& testo, const ColonnaModulo& colonna) const
{
    if (!colonna.InUso || riga.Conta >= RigaStampa::MaxElementi)
        return;
    riga.Elementi[riga.Conta++] = {ColonnaX(colonna), colonna.Y, TroncaTesto(testo, colonna.Lung), false};
}

void ComposizioneModulo::AggiungiColonnaAllineata(RigaStampa& riga, const QString& testo, const ColonnaModulo& colonna) const
{
    if (!colonna.InUso || riga.Conta >= RigaStampa::MaxElementi)
        return;
    // Pads on the left up to the column width, so "12" in a width of 5 gets three blanks. A longer
    // text is kept whole, unlike in AggiungiColonnaTesto.
    const QString allineato = testo.size() < colonna.Lung ? QString(colonna.Lung - testo.size(), u' ') + testo : testo;
    riga.Elementi[riga.Conta++] = {ColonnaX(colonna), colonna.Y, allineato, false};
}

void ComposizioneModulo::AggiungiColonnaNumero(RigaStampa& riga, double valore, const ColonnaModulo& colonna) const
{
    if (!colonna.InUso || riga.Conta >= RigaStampa::MaxElementi)
        return;
    riga.Elementi[riga.Conta++] = {ColonnaX(colonna), colonna.Y,
                                   modTesto::ImportoInColonnaNoZero(modTesto::ValoreNumero(valore), colonna.Lung, 0), false};
}

// Changes only the items already collected, so it belongs after the last addition; the same holds
// for ImpostaGrassettoRighe.
void ComposizioneModulo::ImpostaGrassettoTestata()
{
    for (ElementoStampa& e : OgniPagina) e.Grassetto = true;
    for (ElementoStampa& e : UltimaPagina) e.Grassetto = true;
}

void ComposizioneModulo::ImpostaGrassettoRighe()
{
    for (RigaStampa& r : Righe)
        for (int k = 0; k < r.Conta; ++k) r.Elementi[k].Grassetto = true;
}

// Gives indexes from top to bottom, then left to right, and leaves the list as it is, so callers
// can still recognise an item by its original index. Items at (X 50, Y 20), (10, 20) and (30, 10)
// give 2, 1, 0. The stable sort keeps the order of addition for items at the same place.
QList<int> OrdineDiStampa(const QList<ElementoStampa>& elementi)
{
    QList<int> ordine(elementi.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        const ElementoStampa& ea = elementi[a];
        const ElementoStampa& eb = elementi[b];
        return ea.Y != eb.Y ? ea.Y < eb.Y : ea.X < eb.X;
    });
    return ordine;
}

// Finds the picture of the pre-printed form for the three types that have one. Of the cases that
// return nothing, only a picture that cannot be measured leaves a message in `avvisi`.
std::optional<ImmagineModulo> LeggiImmagineModulo(Contesto& ctx, Esiti& avvisi, const QString& tipo)
{
    QString suffisso;
    if (tipo == u"F_")
        suffisso = QStringLiteral("Fattura");
    else if (tipo == u"B_")
        suffisso = QStringLiteral("Ddt");
    else if (tipo == u"FA")
        suffisso = QStringLiteral("FattAcc");
    else
        return std::nullopt;
    const QList<QVariantList> r = ctx.Db().Righe(QStringLiteral("SELECT StampaBitmapTracciato%1, NomeBitmapTracciato%1, "
                                                                "DPIBitmapTracciato%1 FROM KZER00 LIMIT 1").arg(suffisso));
    if (r.isEmpty() || r[0][0].toInt() == 0)
        return std::nullopt;
    const QString file = r[0][1].toString();
    const auto pixel = modDatiUtente::PixelImmagine(file);
    if (!pixel) {
        avvisi.Rifiuta(QStringLiteral("File immagine non trovato"));
        return std::nullopt;
    }
    // A resolution of zero or less would make the size below meaningless, or a division by zero.
    const int dpi = r[0][2].toInt();
    if (dpi <= 0)
        return std::nullopt;
    const TipologiaDocumento* t = TipiDocumento::DaCodice(tipo);
    const OpzioniDocumento& o = ctx.Opzioni.*(t->opzioni);
    // Pixels become millimetres at 25.4 per inch: 2480 pixels at 300 dpi are about 210 mm.
    return ImmagineModulo{file, double(o.MargineSinistroImmaginePrestampato), double(o.MargineSuperioreImmaginePrestampato),
                          pixel->width() * 25.4 / dpi, pixel->height() * 25.4 / dpi};
}

void StampaNoteFinali(Stampante& s, const NoteFinaliDocumento& note, double sinistro, double superiore)
{
    if (!note.Stampa)
        return;
    const Stampante::Carattere prima = s.CarattereCorrente();
    s.ImpostaCarattere({note.Carattere.Nome, double(note.Carattere.Punti), note.Carattere.Grassetto, false});
    // Measured after the notes' font is set, since the line step depends on it.
    const double h = s.AltezzaRiga();
    const double x = sinistro + note.MargineSinistro;
    double y = superiore + note.MargineSuperiore;
    // A blank line suppresses itself and every line after it.
    for (const QString& riga : {note.Riga1, note.Riga2, note.Riga3}) {
        if (riga.trimmed().isEmpty())
            break;
        s.ImpostaX(x);
        s.ImpostaY(y);
        s.Stampa(riga);
        y += h;
    }
    s.ImpostaCarattere(prima);
}

namespace {

// One print run over a finished composition. It holds references only, so the composition, the
// settings and the surface must outlive it; StampaDocumentoModulo uses it as a temporary for a
// single call.
class Pagine {
public:
    Pagine(Contesto& ctx, Stampante& s, Esiti& avvisi, const ComposizioneModulo& m, const PagineModulo& p)
        : ctx(ctx), s(s), avvisi(avvisi), m(m), p(p)
    {
    }

    // Each turn of the outer loop is one page: background, every-page items, then as many table
    // rows as the band holds. The last page adds its own items, fixed texts and final notes. A
    // refused font ends it with false, or with Interrotta when it happens in Pagina; the caller
    // treats both alike.
    bool Esegui()
    {
        const OpzioniProgrammaT& o = ctx.Opzioni;
        // The boxed form uses one typeface in sizes 10 and 9; the pre-printed form has separate
        // fonts for header data and rows.
        if (p.Riquadri) {
            const CarattereStampa& r = o.CarattereStampaSuCartaIntestataConRiquadri;
            intestazione = {r.Nome, 10, r.Grassetto};
            righe = {r.Nome, 9, r.Grassetto};
        } else {
            intestazione = o.CarattereNormaleModuli;
            righe = o.CarattereCompressoModuli;
        }
        // Both fonts are tried before anything is drawn.
        if (!modStampa::ImpostaFontStampante(s, righe, avvisi) || !modStampa::ImpostaFontStampante(s, intestazione, avvisi))
            return false;
        const qsizetype n = m.Righe.size();
        qsizetype i = 0;
        double avanti = 0;  // look-ahead: twice the height of the first printed row item
        bool primaRiga = true;
        for (;;) {
            Pagina();
            // A page number stored from 1000 up belongs to the last-page list, so here it is
            // passed as -1 and no item is replaced.
            StampaElementi(m.OgniPagina, m.NumeroPagina >= 0 && m.NumeroPagina < 1000 ? m.NumeroPagina : -1);
            s.ImpostaY(p.InizioRighe);
            if (!modStampa::ImpostaFontStampante(s, righe, avvisi))
                return false;
            bool spezza = false;
            int stampateQui = 0;
            // With rows 4 mm high the look-ahead is 8: in a band ending at 200, a row due at 193
            // gives 201 and goes to the next page, provided at least three rows are still to
            // print. `i` carries over between pages, so each row is printed once.
            while (i < n) {
                // The last two rows never break; a page always takes one row, so a band too small
                // for a row cannot make pages without end.
                if (stampateQui > 0 && s.Y() + avanti > p.FineRighe && (n - 1 - i) > 1) {
                    spezza = true;
                    break;
                }
                const RigaStampa& r = m.Righe[i];
                const double top = s.Y();
                // Follows the surface's Y after each element, so the next row starts where the
                // last printed element ended. A row without elements leaves the position
                // unchanged.
                double fine = top;
                QList<ElementoStampa> elementi(r.Elementi.begin(), r.Elementi.begin() + r.Conta);
                for (int k : OrdineDiStampa(elementi)) {
                    const ElementoStampa& e = elementi[k];
                    Grassetto(e.Grassetto);
                    s.ImpostaX(e.X);
                    s.ImpostaY(top + e.Y);
                    s.Stampa(e.Testo);
                    fine = s.Y();
                    // Measured once, on the first element of the first row that has any; all later
                    // page breaks use this height.
                    if (primaRiga) {
                        avanti = 2 * (s.Y() - top);
                        primaRiga = false;
                    }
                }
                s.ImpostaY(fine);
                ++stampateQui;
                ++i;
            }
            if (!spezza)
                break;
            // One line below the last printed row. ColonnaSegue counts from 1 and refers to the
            // row that opens the next page; if that row has fewer elements, the text starts at X
            // 0.
            s.ImpostaY(s.Y() + s.AltezzaRiga());
            s.ImpostaX(m.Righe[i].Conta >= p.ColonnaSegue ? m.Righe[i].Elementi[p.ColonnaSegue - 1].X : 0);
            s.Stampa(QStringLiteral("Segue -->"));
            s.NuovaPagina();
            if (!modStampa::ImpostaFontStampante(s, intestazione, avvisi))
                return false;
        }
        // Printed once, after the rows have run out, and still in the rows' font, which was the
        // last one set. Subtracting 1000 gives back the index within this list.
        StampaElementi(m.UltimaPagina, m.NumeroPagina >= 1000 ? m.NumeroPagina - 1000 : -1);
        // The fixed lines and the paid text belong to the plain invoice alone; other types go
        // straight to the notes.
        if (p.Tipo == u"F_") {
            for (const RigaFissaStampa& r : ctx.Impostazioni.RigaFissaStampaFattura) {
                s.ImpostaX(r.X);
                s.ImpostaY(r.Y);
                s.Stampa(r.Testo);
            }
            const TestoPagato& t = ctx.Impostazioni.TestoPagatoInFattura;
            if (p.Pagato && !t.Testo.trimmed().isEmpty()) {
                const Stampante::Carattere prima = s.CarattereCorrente();
                // Starts from the current font, so name and size change while its other attributes
                // carry over.
                Stampante::Carattere c = prima;
                c.Nome = t.NomeFont;
                c.Punti = t.PuntiFont.toDouble();
                s.ImpostaCarattere(c);
                s.ImpostaX(t.X);
                s.ImpostaY(t.Y);
                s.Stampa(t.Testo);
                s.ImpostaCarattere(prima);
            }
        }
        if (p.StampaNote)
            StampaNoteFinali(s, p.Note, p.NoteSinistro, p.NoteSuperiore);
        return true;
    }

private:
    void Pagina()
    {
        // The background goes first, so the data are printed over it, and the header font is set
        // afterwards, whatever font the drawing used.
        if (p.DisegnaPagina)
            p.DisegnaPagina(s);
        if (!modStampa::ImpostaFontStampante(s, intestazione, avvisi))
            throw Interrotta();
    }

    void Grassetto(bool g)
    {
        // The font is set again only when the weight really changes.
        if (s.CarattereCorrente().Grassetto == g)
            return;
        Stampante::Carattere c = s.CarattereCorrente();
        c.Grassetto = g;
        s.ImpostaCarattere(c);
    }

    void StampaElementi(const QList<ElementoStampa>& elementi, int numeroPagina)
    {
        for (int k : OrdineDiStampa(elementi)) {
            const ElementoStampa& e = elementi[k];
            Grassetto(e.Grassetto);
            s.ImpostaX(e.X);
            s.ImpostaY(e.Y);
            // `k` is the index in the original list, not the place in the sorted order, so the
            // placeholder is found wherever it is printed. It becomes the surface's current page,
            // formatted in two characters.
            s.Stampa(k == numeroPagina ? modTesto::NumeroInColonna(modTesto::ValoreNumero(s.Pagina()), 2) : e.Testo);
        }
    }

public:
    // Lets Pagina, which returns nothing, end the run from inside; StampaDocumentoModulo catches
    // it as an abandoned print.
    struct Interrotta {};

private:
    Contesto& ctx;
    Stampante& s;
    Esiti& avvisi;
    const ComposizioneModulo& m;
    const PagineModulo& p;
    CarattereStampa intestazione;
    CarattereStampa righe;
};

}  // namespace

// Runs the whole job and settles how it ends: a complete run closes with Fine, anything else goes
// through Annulla, so the two are never both called.
EsitoStampa StampaDocumentoModulo(Contesto& ctx, Stampante& s, Esiti& avvisi, const ComposizioneModulo& m, const PagineModulo& p)
{
    const Stampante::Carattere prima = s.CarattereCorrente();
    bool fatto = false;
    try {
        fatto = Pagine(ctx, s, avvisi, m, p).Esegui();
    } catch (const Pagine::Interrotta&) {
        fatto = false;
    } catch (const ErroreStampante&) {
        avvisi.Rifiuta(QStringLiteral("Impossibile stampare"));
        fatto = false;
    }
    if (!fatto) {
        s.Annulla();
        return EsitoStampa::Abbandonato;
    }
    // Only the weight goes back to what it was before the job; typeface and size stay as the last
    // text left them.
    Stampante::Carattere c = s.CarattereCorrente();
    c.Grassetto = prima.Grassetto;
    s.ImpostaCarattere(c);
    s.Fine();
    return EsitoStampa::Stampato;
}

}  // namespace StampaModuli
