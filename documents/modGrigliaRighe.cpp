/*
 * Converts document rows to grid cell texts and back, checks typed values, and builds rows from
 * articles, earlier prices, stored documents and lines of text. A typed cell goes first to a
 * Controlla function, which returns a message or nothing, then to ScriviCella; TestoCella gives
 * the text to display. A chosen article passes through LeggiParte, RigaDaArticolo and
 * ApplicaArticolo, while AggiungiRigaDaBarcode does the lookup and appends the row itself. Nothing
 * is remembered between calls: the caller owns the list of rows, and functions that change it take
 * it by reference. Quick totals, margins and stock checks are worked out in double.
 */
#include "documents/modGrigliaRighe.h"

#include <QSet>

#include "core/Contesto.h"
#include "core/Record.h"
#include "core/TipiDocumento.h"
#include "core/modImporti.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

namespace modGrigliaRighe {

using decimale::Numero;
using modRigheDocumento::NumeroRiga;
using modRigheDocumento::TestoNumero;

namespace {

// The one-letter currency code that the amount, price and conversion functions take; a currency
// other than Lire gives "E".
QString CodiceMoneta(Moneta m) { return m == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"); }

// Looks at the digits alone, so 0 and 0.00 are both zero whatever the number of decimals.
bool Zero(const Numero& n) { return n.cifre == 0; }

// A number typed in a cell; text that is not a number counts 0 (the key filters let none through).
Numero NumeroCella(const QString& testo)
{
    try {
        // Only ErroreValore is turned into 0; any other exception still reaches the caller.
        return NumeroRiga(testo);
    } catch (const modTesto::ErroreValore&) {
        return {};
    }
}

// "0.00": two decimals, halves away from zero, no grouping.
QString DueDecimali(double valore)
{
    // Both the conversion and the rescaling can yield nothing; the value is then printed by
    // QString::number, so a text always comes out. Normally 0.125 becomes "0.13" and -0.125
    // becomes "-0.13".
    const auto n = decimale::DaDouble(valore);
    const auto cifre = n ? decimale::Riscala(*n, 2, decimale::Regola::MetaLontanoDaZero) : std::nullopt;
    return cifre ? decimale::Testo(*cifre, 2, false) : QString::number(valore, 'f', 2);
}

// The quantity as "######0", or with the quantity format's decimals.
QString TestoQuantita(Contesto& ctx, const Numero& q)
{
    // With the option off the decimals are 0, so a quantity of 2.5 reads "3". Only the text is
    // rounded: the row keeps 2.5 and the amount is worked out from the row.
    const int decimali = ctx.Opzioni.QuantitaConDecimali ? ctx.Decimali.Quantita : 0;
    const auto cifre = decimale::Riscala(q, decimali, decimale::Regola::MetaLontanoDaZero);
    // When the quantity cannot be rescaled, its unrounded text is shown instead of an empty cell,
    // which would look like 0.
    return cifre ? decimale::Testo(*cifre, decimali, false) : TestoNumero(q);
}

}  // namespace

int LunghezzaColonna(Contesto& ctx, int colonna, Moneta moneta, bool descrizioneEstesa)
{
    switch (colonna) {
    case ColCodice: return 16;
    case ColDescrizione: return descrizioneEstesa ? LunghezzaDescrizioneEstesa : LunghezzaDescrizione;
    case ColUM: return 2;
    // Seven characters is the width of the whole-number format "######0" that TestoQuantita uses
    // when the option is off.
    case ColQuantita: return ctx.Opzioni.QuantitaConDecimali ? ctx.Decimali.LunghezzaFormatoQuantita : 7;
    // The || is evaluated before the ?:, so either condition alone is enough for 15 characters.
    case ColPrezzo: return ctx.Opzioni.CostiConDecimali || moneta == Moneta::Lire ? 15 : 12;
    case ColIVA: return 2;
    // Discount and amount end up here too and so have no input limit; their content is judged by
    // ControllaSconto, ControllaPrezzo and ControllaImporti.
    default: return 0;
    }
}

QString TestoCella(Contesto& ctx, const RigaDocumento& riga, int colonna, Moneta moneta, bool prezziTotali)
{
    const QString blank = QStringLiteral(" ");
    switch (colonna) {
    case ColCodice: return riga.Codice;
    case ColDescrizione: return riga.Descrizione;
    case ColUM: return riga.UM;
    case ColQuantita: return Zero(riga.Quantita) ? QString() : TestoQuantita(ctx, riga.Quantita) + blank;
    case ColPrezzo:
        // In total-price mode the unit price is derived by ScriviCella from the typed amount, so
        // its cell stays blank even though riga.Prezzo holds a value.
        if (prezziTotali || Zero(riga.Prezzo))
            return {};
        return modTesto::FormattaPrezzo(ctx, riga.Prezzo, CodiceMoneta(moneta));
    case ColSconto: {
        // The text form wins over the number: a compound discount such as "10+5" must be shown as
        // typed, not as the single figure kept in Sconto.
        const QString t = !modTesto::StringaVuota(riga.ScontoTxt) ? riga.ScontoTxt.trimmed() : TestoNumero(riga.Sconto);
        return t == u"0" || t.isEmpty() ? QString() : t + blank;
    }
    // value_or(0) treats a missing code and a stored 0 alike, so the dereference is reached only
    // when a code is present.
    case ColIVA: return riga.IdTabIVA.value_or(0) == 0 ? QString() : QString::number(*riga.IdTabIVA) + blank;
    case ColImporto: {
        // The amount is not stored in the row but recalculated at each call, so it follows any
        // change of quantity, price or discount.
        const Importo importo = modImportiRiga::ImportoRiga(riga, CodiceMoneta(moneta), modImportiRiga::CalcoloFormato);
        return importo.ToDouble() == 0 ? QString() : modTesto::FormattaImporto(importo, CodiceMoneta(moneta)) + blank;
    }
    default: return {};
    }
}

void ScriviCella(RigaDocumento& riga, int colonna, const QString& testo, bool prezziTotali)
{
    switch (colonna) {
    case ColCodice: riga.Codice = testo; break;
    case ColDescrizione: riga.Descrizione = testo; break;
    case ColUM: riga.UM = testo; break;
    case ColQuantita: riga.Quantita = NumeroCella(testo); break;
    case ColPrezzo:
        // Ignored in total-price mode: the cell is shown blank there, and storing its text would
        // wipe out the price derived from the amount.
        if (!prezziTotali)
            riga.Prezzo = NumeroCella(testo);
        break;
    case ColSconto: {
        // Cleared before anything else because TestoCella prefers this text: after "10+5" is
        // replaced by "8", a leftover text would still be displayed in place of the 8.
        riga.ScontoTxt.clear();
        const QString t = testo.trimmed();
        // A plus sign marks a compound discount. Both forms are kept, the text for display and the
        // number from ScontoComposto; if that number cannot be converted, Sconto becomes 0.
        if (t.contains(u'+')) {
            riga.ScontoTxt = t;
            riga.Sconto = decimale::DaDouble(modImportiRiga::ScontoComposto(t)).value_or(Numero{});
        } else {
            riga.Sconto = NumeroCella(t);
        }
        break;
    }
    case ColIVA: {
        // toInt gives 0 for text that is not a whole number, so blank, "0" and "abc" all leave the
        // row without a VAT code.
        const int codice = modTesto::StringaVuota(testo) ? 0 : testo.trimmed().toInt();
        riga.IdTabIVA = codice == 0 ? std::nullopt : std::optional<qint32>(codice);
        break;
    }
    case ColImporto:
        // The amount is an input only in total-price mode; otherwise it is a result and typing it
        // changes nothing. A blank text leaves the price as it was.
        if (prezziTotali && !modTesto::StringaVuota(testo)) {
            const double importo = decimale::ToDouble(NumeroCella(testo));
            // The unit price is the amount divided by the quantity: 100 with quantity 4 stores 25.
            // Quantity 0 counts as 1, which avoids the division by zero and stores 100. The
            // quantity must therefore already be in the row when the amount is written.
            const double quantita = Zero(riga.Quantita) ? 1.0 : decimale::ToDouble(riga.Quantita);
            riga.Prezzo = decimale::DaDouble(importo / quantita).value_or(Numero{});
        }
        break;
    default: break;
    }
}

std::optional<QString> ControllaQuantita(const QString& testo)
{
    // Blank is accepted before any parsing, so that a cell can be emptied.
    if (modTesto::StringaVuota(testo))
        return std::nullopt;
    try {
        // The sign of the number is the sign of its digits, so no conversion to double is needed.
        if (NumeroRiga(testo).cifre < 0)
            return QStringLiteral("Quantità negativa");
    } catch (const modTesto::ErroreValore&) {
        return QStringLiteral("Quantità non corretta");
    }
    return std::nullopt;
}

std::optional<QString> ControllaSconto(const QString& testo)
{
    // A blank cell is checked as "0", meaning no discount, so clearing the cell is accepted or
    // refused exactly as typing 0 would be.
    const QString t = modTesto::StringaVuota(testo) ? QStringLiteral("0") : testo;
    if (!modImportiRiga::ScontoValido(t))
        return QStringLiteral("Sconto non corretto");
    return std::nullopt;
}

std::optional<QString> ControllaPrezzo(const QString& testo, int colonna)
{
    if (modTesto::StringaVuota(testo))
        return std::nullopt;
    try {
        // Called only for the exception it may throw; the value is dropped. Unlike a quantity, a
        // negative price or amount passes.
        NumeroRiga(testo);
    } catch (const modTesto::ErroreValore&) {
        return colonna == ColImporto ? QStringLiteral("Importo non corretto") : QStringLiteral("Prezzo non corretto");
    }
    return std::nullopt;
}

std::optional<QString> ControllaImporti(VociDocumento voci, int riga, int colonna, const QString& testo, Moneta moneta,
                                        bool prezziIvati, bool prezziTotali, const modImportiRiga::AliquoteIVA& aliquote)
{
    // `voci` is a copy, so the typed value is tried out here without touching the caller's rows.
    // After acceptance the caller still has to store the cell with ScriviCella.
    if (riga < 0)
        return std::nullopt;
    // The row being typed may not exist yet: with 3 rows and `riga` 5, three blank rows are added
    // so that index 5 is valid.
    while (voci.size() <= riga)
        voci.append(RigaDocumento());
    // Uses the same function as the real store, so in total-price mode the price derived from the
    // amount is what gets checked.
    ScriviCella(voci[riga], colonna, testo, prezziTotali);
    modImportiRiga::ParametriRiepilogo p;
    p.moneta = CodiceMoneta(moneta);
    p.prezziIvati = prezziIvati;
    // The same calculation type as in TestoCella, so the check works on the amounts the grid
    // shows.
    p.tipoCalcolo = modImportiRiga::CalcoloFormato;
    if (!modImportiRiga::ImportiNeiLimiti(voci, p, aliquote))
        return modImportiRiga::TestoImportoTroppoGrande;
    return std::nullopt;
}

QString CodificaCifre(const QString& testo)
{
    // The position in the string is the digit: 0 gives Z, 1 gives A, 9 gives L, so "105" becomes
    // "AZE". Reordering the letters changes the meaning of every printed code.
    static const QString lettere = QStringLiteral("ZABCDEFGHL");
    QString codificato = testo;
    for (QChar& c : codificato)
        if (c >= u'0' && c <= u'9')
            c = lettere.at(c.unicode() - u'0');
    return codificato;
}

// Unit, discount and VAT code are not looked at: a row holding only a VAT code counts as empty,
// and PuoAndareACapo lets a description wrap before it.
bool RigaVuota(const RigaDocumento& riga)
{
    return modTesto::StringaVuota(riga.Codice) && modTesto::StringaVuota(riga.Descrizione) && Zero(riga.Prezzo)
        && Zero(riga.Quantita);
}

std::optional<ACapo> ACapoAutomatico(const QString& testo, int limite)
{
    if (limite <= 0 || testo.size() <= limite)
        return std::nullopt;
    // The last blank, which must come after the twentieth character.
    const int blank = int(testo.lastIndexOf(u' '));
    // Index 20 means twenty characters stand before the blank. The test also catches -1, returned
    // when the text has no blank at all.
    if (blank < 20)
        return std::nullopt;
    // The blank itself goes into neither part. With limit 40 and 41 characters whose last blank is
    // at index 35, the cell keeps 35 characters and 5 are carried over. A blank typed as the 41st
    // character carries over an empty text.
    return ACapo{testo.left(blank), testo.mid(blank + 1)};
}

bool PuoAndareACapo(const VociDocumento& voci, int riga)
{
    // The first test also covers an empty list and a row not yet created, and it keeps at() from
    // being asked for an index past the end.
    return riga >= voci.size() - 1 || RigaVuota(voci.at(riga + 1));
}

void InserisciRiga(VociDocumento& voci, int posizione)
{
    // The position is clamped on both sides, so a negative one inserts at the top.
    voci.insert(qBound(0, posizione, int(voci.size())), RigaDocumento());
}

bool EliminaRiga(VociDocumento& voci, int posizione)
{
    if (posizione < 0 || posizione >= voci.size())
        return false;
    voci.removeAt(posizione);
    return true;
}

DatiParte LeggiParte(db::Connessione& c, qint32 idCliFor)
{
    DatiParte p;
    const QList<QVariantList> r = c.Righe(QStringLiteral("SELECT FasciaDiPrezzo, idTabIVA FROM CliFor WHERE idCliFor = ?"), {idCliFor});
    // An unknown party is not an error: the row gets price band 1 and no preferential VAT code.
    if (r.isEmpty())
        return p;
    // Read through text and trimmed, so padding does not matter. Blank or non-numeric text gives
    // 0, which falls outside 1..4 and becomes band 1.
    const int fascia = r.first().at(0).toString().trimmed().toInt();
    p.fascia = fascia >= 1 && fascia <= 4 ? fascia : 1;
    // Null and 0 both mean no preference, leaving the article's own VAT code to apply.
    if (!r.first().at(1).isNull() && r.first().at(1).toInt() != 0)
        p.ivaPreferenziale = r.first().at(1).toInt();
    return p;
}

ArticoloRiga RigaDaArticolo(Contesto& ctx, const DatiArticoloT& articolo, const DatiParte& parte, bool acquisto,
                            bool prezziIvati, Moneta moneta)
{
    ArticoloRiga r;
    r.codice = articolo.Codice;
    r.descrizione = articolo.Descrizione;
    r.um = articolo.UM;
    r.righeNote = articolo.RigheNote;
    // The VAT code is settled before the price because PrezzoIvato needs it. If neither the party
    // nor the article has one, idTabIVA stays empty.
    if (parte.ivaPreferenziale)
        r.idTabIVA = parte.ivaPreferenziale;
    else if (const int iva = articolo.idTabIVA.trimmed().toInt(); iva != 0)
        r.idTabIVA = iva;
    // The price goes through fixed steps: choice of cost or selling price, VAT, conversion to the
    // document's currency, rounding. Rounding comes last because the decimals depend on the
    // currency and an earlier rounding would be carried into the conversion.
    double prezzo = modTesto::ValoreDouble(acquisto ? articolo.PrezzoNetto : articolo.PrezzoVenditaNumero);
    if (prezziIvati)
        prezzo = modImporti::PrezzoIvato(ctx, prezzo, r.idTabIVA ? QString::number(*r.idTabIVA) : QString());
    prezzo = modRigheDocumento::ConvertiInMonetaDocumento(prezzo, CodiceMoneta(moneta), ctx.Opzioni.MonetaDefault);
    // The row keeps the price the cell shows and the form prints, so that quantity × price
    // gives the amount printed beside it.
    r.prezzo = modTesto::PrezzoMostrato(ctx, modRigheDocumento::NumeroDaDb(prezzo), CodiceMoneta(moneta));
    return r;
}

int ApplicaArticolo(VociDocumento& voci, int riga, const ArticoloRiga& articolo)
{
    // `riga` must not be negative: the loop only adds rows at the end, and the index is used
    // directly afterwards.
    while (voci.size() <= riga)
        voci.append(RigaDocumento());
    // This reference is valid only until rows are inserted below, since an insertion may move the
    // elements; all writes through it must come first. Quantity and discount of the row are left
    // alone.
    RigaDocumento& r = voci[riga];
    r.Codice = articolo.codice;
    r.UM = articolo.um;
    r.Prezzo = articolo.prezzo;
    r.IdTabIVA = articolo.idTabIVA;
    if (articolo.righeNote.isEmpty()) {
        r.Descrizione = articolo.descrizione;
        return 0;
    }
    r.Descrizione = articolo.righeNote.first();
    for (qsizetype i = 1; i < articolo.righeNote.size(); ++i) {
        RigaDocumento nota;
        nota.Descrizione = articolo.righeNote.at(i);
        // Adding i keeps the notes in order: with three notes on row 2, the second goes to index
        // 3, the third to index 4, and 2 is returned.
        voci.insert(riga + i, nota);
    }
    return int(articolo.righeNote.size() - 1);
}

bool AggiungiRigaDaBarcode(Contesto& ctx, const DocumentoRighe& d, const DatiParte& parte, const QString& barcode,
                           const decimale::Numero& quantita, VociDocumento& temporanea, Esiti& avvisi)
{
    const bool acquisto = d.tipo == ::TipoDocumento::OrdineFornitore;
    DatiArticoloT a;
    // The band has to be in the record before the read, which receives it together with the
    // barcode.
    a.FasciaDiPrezzo = QString::number(parte.fascia);
    // The party is passed only for a supplier order; for other kinds a null QVariant goes in its
    // place.
    if (!modLetture::LeggiArticoloDaBarcode(ctx, a, barcode, acquisto ? QVariant(d.idCliFor) : QVariant())) {
        avvisi.Avvisa(QStringLiteral("Articolo ") + barcode + QStringLiteral(" non registrato"));
        return false;
    }
    const ArticoloRiga art = RigaDaArticolo(ctx, a, parte, acquisto, d.prezziIvati, d.moneta);
    // One barcode gives exactly one row: the description is used even when the article has note
    // lines, which ApplicaArticolo would have spread over several rows.
    RigaDocumento r;
    r.Codice = art.codice;
    r.Descrizione = art.descrizione;
    r.UM = art.um;
    r.Quantita = quantita;
    r.Prezzo = art.prezzo;
    r.IdTabIVA = art.idTabIVA;
    temporanea << r;
    return true;
}

UltimoPrezzo UltimoPrezzoFatture(db::Connessione& c, qint32 idCliente, const QString& codice)
{
    const QList<QVariantList> r = c.Righe(
        QStringLiteral("SELECT RigheFatture.Prezzo, RigheFatture.Sconto FROM TestataFatture "
                       "INNER JOIN RigheFatture ON TestataFatture.idDocumento = RigheFatture.idDocumento "
                       "WHERE RigheFatture.Codice = ? AND TestataFatture.idCliFor = ? "
                       "ORDER BY TestataFatture.Data DESC LIMIT 1"),
        {codice, idCliente});
    if (r.isEmpty())
        return {};
    return {r.first().at(0).toDouble(), r.first().at(1).toDouble()};
}

double UltimoPrezzoMovimenti(db::Connessione& c, qint32 idCliFor, const QString& codice)
{
    return c.Valore(QStringLiteral("SELECT GiornaleMagazzino.PrezzoNetto FROM CausMovMag "
                                   "INNER JOIN GiornaleMagazzino ON CausMovMag.idCausale = GiornaleMagazzino.idCausale "
                                   "WHERE GiornaleMagazzino.Codice = ? AND CausMovMag.CaricoScarico = 'S' "
                                   "AND GiornaleMagazzino.idCliFor = ? ORDER BY GiornaleMagazzino.DataMovimento DESC LIMIT 1"),
                    {codice, idCliFor})
        .toDouble();
}

void ApplicaUltimoPrezzo(RigaDocumento& riga, const UltimoPrezzo& ultimo, bool conSconto)
{
    riga.Prezzo = modRigheDocumento::NumeroDaDb(ultimo.prezzo);
    if (!conSconto)
        return;
    // The old discount text must go, or TestoCella would keep showing it in place of the number
    // written next. Without `conSconto` both forms of the row's discount stay.
    riga.ScontoTxt.clear();
    riga.Sconto = modRigheDocumento::NumeroDaDb(ultimo.sconto);
}

void AggiungiRigheTesto(VociDocumento& voci, const QStringList& righe)
{
    // Dropping the trailing empty rows first leaves exactly one blank row between the existing
    // rows and the text.
    modRigheDocumento::EliminaRigheVuoteFinali(voci);
    voci.append(RigaDocumento());
    for (const QString& testo : righe) {
        RigaDocumento r;
        r.Descrizione = testo;
        voci.append(r);
    }
}

bool AggiungiRigaPercentuale(VociDocumento& voci, const QStringList& righe, double percentuale, qint32 idTabIVA)
{
    if (righe.isEmpty())
        return false;
    // The base is summed before the text rows are added, so the percentage row never enters its
    // own base.
    Importo base;
    for (const RigaDocumento& r : voci)
        base += modImportiRiga::ImportoRiga(r, QStringLiteral("E"), modImportiRiga::CalcoloFormato);
    // Finds the index of the first text row. Trailing empty rows are removed here so that the size
    // is final, and the 1 skips the separator row. With 3 filled and 2 empty rows the size becomes
    // 3, the separator takes index 3 and the first text index 4.
    const qsizetype prima = [&] {
        modRigheDocumento::EliminaRigheVuoteFinali(voci);
        return voci.size() + 1;
    }();
    AggiungiRigheTesto(voci, righe);
    // Rows worth 1000 at 4 per cent give a price of 40. The index exists because an empty `righe`
    // was turned away at the start.
    voci[prima].Prezzo = modRigheDocumento::NumeroDaDb(base.ToDouble() * percentuale / 100);
    voci[prima].IdTabIVA = idTabIVA;
    return true;
}

TotaleRapido CalcolaTotaleRapido(const VociDocumento& voci, bool prezziIvati, const modImportiRiga::AliquoteIVA& aliquote)
{
    TotaleRapido t;
    for (const RigaDocumento& r : voci) {
        const double importo = modImportiRiga::ImportoRiga(r, QStringLiteral("E"), modImportiRiga::CalcoloFormato).ToDouble();
        // Without a VAT code the rate is 0 and `aliquote` is not called.
        const double aliquota = r.IdTabIVA.value_or(0) == 0 ? 0.0 : double(aliquote(*r.IdTabIVA));
        if (prezziIvati) {
            // At 22 per cent an inclusive amount of 122 splits into 100 and 22. VAT is taken as
            // the remainder, so the two parts add up to the row's amount.
            const double imponibile = importo / (1 + aliquota / 100);
            t.imponibile += imponibile;
            t.iva += importo - imponibile;
        } else {
            t.imponibile += importo;
            t.iva += importo * aliquota / 100;
        }
    }
    return t;
}

QString TestoTotaleRapido(const TotaleRapido& totale)
{
    // Each figure is rounded on its own from the unrounded sums: 10.004 and 2.204 print as 10.00
    // and 2.20, while the total of 12.208 prints as 12.21.
    return QStringLiteral("Totale imponibile = ") + DueDecimali(totale.imponibile) + QStringLiteral("\r\nTotale I.V.A. = ")
        + DueDecimali(totale.iva) + QStringLiteral("\r\nTotale complessivo = ") + DueDecimali(totale.imponibile + totale.iva);
}

int RigaConIvaNonValida(const VociDocumento& voci, const std::function<bool(qint32)>& esiste)
{
    QSet<qint32> validi;
    for (qsizetype i = 0; i < voci.size(); ++i) {
        const RigaDocumento& r = voci.at(i);
        // Rows without a price, such as note or text rows, need no VAT code.
        if (Zero(r.Prezzo))
            continue;
        const qint32 codice = r.IdTabIVA.value_or(0);
        // Holds accepted codes only, because the first bad one ends the search. Code 0 is never
        // added, so it always reaches the test below.
        if (validi.contains(codice))
            continue;
        if (codice == 0 || !esiste(codice))
            return int(i + 1);
        validi.insert(codice);
    }
    return 0;
}

QString MessaggioIvaNonValida(int riga)
{
    return QStringLiteral("La riga ") + QString::number(riga) + QStringLiteral(" contiene un codice I.V.A. non valido");
}

bool ControlloSottoScorta(Contesto& ctx, TipoDocumento tipo)
{
    // The option switches the warning off for all kinds; the cases below then decide whether this
    // kind counts as unloading stock.
    if (!ctx.Opzioni.AvvertireSottoScorta)
        return false;
    switch (tipo) {
    case TipoDocumento::Ddt: return ctx.Opzioni.Bolle.ScaricareMagazzino;
    case TipoDocumento::FatturaAcc: return true;
    case TipoDocumento::Fattura: return ctx.Opzioni.CriterioScaricoFattura != 1;
    default: return false;
    }
}

std::optional<QString> AvvisoSottoScorta(db::Connessione& c, const VociDocumento& voci, int riga)
{
    if (riga < 0 || riga >= voci.size())
        return std::nullopt;
    const QString codice = voci.at(riga).Codice;
    if (modTesto::StringaVuota(codice))
        return std::nullopt;
    // Sums every row with the same code, since an article may appear more than once. With stock
    // 10, minimum 3 and two rows of 4, what remains is 2 and the warning appears, though either
    // row alone would leave 6. The typed quantity must already be stored in `voci`.
    double richiesta = 0;
    for (const RigaDocumento& r : voci)
        if (r.Codice == codice)
            richiesta += decimale::ToDouble(r.Quantita);
    const QList<QVariantList> a = c.Righe(QStringLiteral("SELECT Giacenza, ScortaMinima FROM Magazzino WHERE Codice = ?"), {codice});
    if (a.isEmpty())
        return std::nullopt;
    const double resta = a.first().at(0).toDouble() - richiesta;
    // Going exactly down to the minimum gives no warning. The test against 0 matters when the
    // stored minimum is itself negative.
    if (resta < 0 || resta < a.first().at(1).toDouble())
        return QStringLiteral("Attenzione: con la quantità digitata la giacenza dell'articolo con codice ") + codice
            + QStringLiteral(" andrà sotto scorta minima");
    return std::nullopt;
}

int CopiaRigheDocumento(Contesto& ctx, TipoDocumento tipo, qint32 idDocumento, Moneta moneta, VociDocumento& voci)
{
    const VociDocumento copiate =
        modRigheDocumento::LeggiVoci(ctx, ctx.Db(), documenti::TabellaRighe(tipo), idDocumento, CodiceMoneta(moneta), QString());
    // Added after whatever is there, trailing empty rows included; the returned count covers only
    // the copied rows.
    voci.append(copiate);
    return int(copiate.size());
}

Intestazione IntestazioneRighe(Contesto& ctx, TipoDocumento tipo, bool prezziIvati)
{
    Intestazione i;
    switch (tipo) {
    case TipoDocumento::Preventivo: i = {QStringLiteral("Righe preventivo"), QStringLiteral("RighePreventivo.htm")}; break;
    case TipoDocumento::DocGenerico:
        i = {QStringLiteral("Righe documento generico - (") + ctx.Opzioni.DocumentoGenerico1.TestoPersonalizzatoScritta
                 + QStringLiteral(")"),
             QStringLiteral("RigheDocumentoGenerico.htm")};
        break;
    case TipoDocumento::OrdineCliente: i = {QStringLiteral("Righe ordine cliente"), QStringLiteral("RigheOrdCli.htm")}; break;
    case TipoDocumento::Ddt:
        i = {QStringLiteral("Righe documento di trasporto"), QStringLiteral("RigheDdt.htm")};
        // A custom name replaces the title alone; the help topic stays the one for this kind.
        if (!modTesto::StringaVuota(ctx.Impostazioni.NomeSostitutivoDDTSingolare))
            i.titolo = QStringLiteral("Righe ") + ctx.Impostazioni.NomeSostitutivoDDTSingolare.toLower();
        break;
    case TipoDocumento::Fattura: i = {QStringLiteral("Righe fattura"), QStringLiteral("RigheFatture.htm")}; break;
    case TipoDocumento::OrdineFornitore:
        i = {QStringLiteral("Righe ordine fornitore"), QStringLiteral("RigheOrdineFornitore.htm")};
        break;
    case TipoDocumento::FatturaAcc: i = {QStringLiteral("Righe fattura accompagnatoria"), QStringLiteral("RigheFattAcc.htm")}; break;
    }
    // Added after the switch so that it also follows a title built from a custom name.
    if (prezziIvati)
        i.titolo += QStringLiteral(" - PREZZI UNITARI I.V.A. COMPRESA");
    return i;
}

}  // namespace modGrigliaRighe

namespace modGrigliaRighe {

bool EsisteCodiceIva(db::Connessione& c, qint32 codice)
{
    return !c.Righe(QStringLiteral("SELECT 1 FROM TabellaIVA WHERE idTabIVA = ?"), {codice}).isEmpty();
}

QString DescrizioneIva(db::Connessione& c, qint32 codice)
{
    return c.Valore(QStringLiteral("SELECT Descrizione FROM TabellaIVA WHERE idTabIVA = ?"), {codice}).toString();
}

bool ArticoloDelFornitore(db::Connessione& c, const QString& codice, qint32 idFornitore)
{
    // Looks only at the link table; whether the article itself exists is the question
    // EsisteArticolo answers.
    return !c.Righe(QStringLiteral("SELECT 1 FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ? AND IdClifor = ?"),
                    {codice, idFornitore})
                .isEmpty();
}

bool EsisteArticolo(db::Connessione& c, const QString& codice)
{
    return !c.Righe(QStringLiteral("SELECT 1 FROM Magazzino WHERE Codice = ?"), {codice}).isEmpty();
}

double MargineRighe(db::Connessione& c, const VociDocumento& voci)
{
    double margine = 0;
    for (const RigaDocumento& r : voci) {
        // Rows without a code, and rows whose code is not in Magazzino, add nothing to the margin.
        if (modTesto::StringaVuota(r.Codice))
            continue;
        const QList<QVariantList> a = c.Righe(QStringLiteral("SELECT PrezzoNetto FROM Magazzino WHERE Codice = ?"), {r.Codice});
        if (a.isEmpty())
            continue;
        const double quantita = Zero(r.Quantita) ? 1.0 : decimale::ToDouble(r.Quantita);
        // Three pieces at 10 with a net cost of 6 add 12; with quantity 0 the same row adds 4. A
        // price below cost lowers the sum, and the row's discount plays no part.
        margine += quantita * (decimale::ToDouble(r.Prezzo) - a.first().at(0).toDouble());
    }
    return margine;
}

QString MessaggioGiacenza(const QString& codice, const QString& descrizione, const QString& giacenza)
{
    // The stock figure arrives as text and is inserted as given, so any formatting is up to the
    // caller.
    return QStringLiteral("Codice: ") + codice + QStringLiteral("\nDescrizione: ") + descrizione + QStringLiteral("\nGiacenza: ")
        + giacenza
        + QStringLiteral("\n\nPer eliminare questa finestra è necessario aprire il menu \"Opzioni/Personalizzazione\", fare click "
                         "sulla linguetta \"Ord. forn.\" e togliere il segno di spunta dalla casella \"Visualizza giacenza articoli\"");
}

}  // namespace modGrigliaRighe
