/*
 * Turns document rows into money: row amounts, a VAT summary with one line per code, and the
 * document totals. ImportoRiga prices a single row on exact decimals; CalcolaRiepilogoIVA groups
 * those amounts by VAT code, and the net goods and limit checks run it again with their own
 * parameters instead of repeating its arithmetic. VAT rates come in through a function, so the
 * calculation itself needs no database. An amount too large to hold leaves as std::overflow_error,
 * which ImportiNeiLimiti turns into a plain false.
 */
#include "documents/modImportiRiga.h"

#include <QHash>
#include <stdexcept>

#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

namespace modImportiRiga {

namespace {

using decimale::Intero;
using decimale::Numero;
using decimale::Regola;

// a × b exactly; when the digits would not fit, the factor with more decimals loses its last
// ones first (halves to even), never below `minimaScala` decimals in all.
Numero Moltiplica(Numero a, Numero b, int minimaScala)
{
    for (;;) {
        Intero r;
        if (!__builtin_mul_overflow(a.cifre, b.cifre, &r))
            return Numero{r, a.scala + b.scala};
        // Both factors are copies, so trimming one through this reference leaves the caller's
        // numbers alone. On equal scales the first factor is the one trimmed.
        Numero& grande = a.scala >= b.scala ? a : b;
        if (grande.scala == 0 || a.scala + b.scala <= minimaScala)
            throw std::overflow_error("importo fuori misura");
        grande.cifre = decimale::Dividi(grande.cifre, 10, Regola::MetaPari);
        grande.scala -= 1;
    }
}

// Rounds to `decimali` places, then pads to the ten-thousandths an Importo is built from: 12,35 at
// two decimals is 1235, times 10^2 gives 123500. `decimali` must lie between 0 and 4.
Importo DaNumero(const Numero& n, int decimali, Regola regola)
{
    const auto r = decimale::Riscala(n, decimali, regola);
    if (!r)
        throw std::overflow_error("importo fuori misura");
    const Intero v = *r * decimale::Potenza10(4 - decimali);
    // The range is checked while the value is still an Intero, because the cast to qint64 would
    // silently drop the excess.
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw std::overflow_error("importo fuori misura");
    return Importo::DaDecimillesimi(static_cast<qint64>(v));
}

// A rate held as single precision, read with the digits it was typed with.
double Percentuale(float aliquota) { return QString::number(aliquota, 'g', 7).toDouble(); }

// 1 − discount/100, exactly as the discount was typed.
Numero FattoreSconto(double sconto)
{
    // A discount that has no decimal form counts as 0, which makes the factor 1. For 12,5 the
    // digits are 125 at scale 1, so the result is 1000 − 125 = 875 at scale 3, that is 0,875.
    const Numero s = decimale::Normalizzato(decimale::DaDouble(sconto).value_or(Numero{}));
    return Numero{decimale::Potenza10(s.scala + 2) - s.cifre, s.scala + 2};
}

// The taxable amount of a VAT line after the header discount, to the cent (lire to the lira),
// halves away from zero: the VAT rows, the registers and the invoice's totals add up the same.
Importo ImponibileScontato(const Importo& imponibile, const Numero& fattore, bool lire)
{
    // Keeping at least eight decimals beyond the rounding place protects the final rounding when
    // Moltiplica has to trim. For example 10,01 × 0,875 = 8,75875 becomes 8,76.
    const int decimali = lire ? 0 : 2;
    return DaNumero(Moltiplica(Numero{imponibile.Decimillesimi(), 4}, fattore, decimali + 8), decimali,
                    Regola::MetaLontanoDaZero);
}

}  // namespace

Importo ImportoRiga(const RigaDocumento& riga, const QString& moneta, int tipoCalcolo)
{
    // Normalising the three values first keeps their digits short, so the products below rarely
    // need trimming.
    const Numero prezzo = decimale::Normalizzato(riga.Prezzo);
    Numero quantita = decimale::Normalizzato(riga.Quantita);
    if (quantita.cifre == 0)
        quantita = Numero{1, 0};
    const Numero sconto = decimale::Normalizzato(riga.Sconto);
    // 1 − sconto/100 = (100·10^s − cifre) / 10^(s+2)
    const Numero fattore{decimale::Potenza10(sconto.scala + 2) - sconto.cifre, sconto.scala + 2};

    int decimali;
    Regola regola;
    // Lire ignore tipoCalcolo, so an unknown mode is noticed only for other currencies. The two
    // euro modes differ on exact halves alone: price 0,25 × quantity 0,5 = 0,125 gives 0,12 with
    // CalcoloCentesimi and 0,13 with CalcoloFormato.
    if (moneta == u"L") {
        decimali = 0;
        regola = Regola::MetaPari;
    } else if (tipoCalcolo == CalcoloCentesimi) {
        decimali = 2;
        regola = Regola::MetaPari;
    } else if (tipoCalcolo == CalcoloFormato) {
        decimali = 2;
        regola = Regola::MetaLontanoDaZero;
    } else {
        // This call must not return: `decimali` and `regola` have no value on this branch.
        Messaggi::ErroreInterno(QStringLiteral("TipoCalcolo non valido"));
    }
    // Rounding waits for DaNumero, once both products are done: 10,50 × 3 × 0,875 = 27,5625
    // becomes 27,56. Rounding after the first product could change the cents.
    const Numero importo = Moltiplica(Moltiplica(prezzo, quantita, decimali + 8), fattore, decimali + 8);
    return DaNumero(importo, decimali, regola);
}

bool ScontoValido(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || t.startsWith(u'+') || t.endsWith(u'+'))
        return false;
    const qsizetype piu = t.indexOf(u'+');
    const auto a = decimale::DaTesto(piu < 0 ? QStringView(t) : QStringView(t).left(piu));
    const auto b = piu < 0 ? std::optional<Numero>(Numero{}) : decimale::DaTesto(QStringView(t).mid(piu + 1));
    if (!a || !b)
        return false;
    const double x = decimale::ToDouble(*a);
    const double y = decimale::ToDouble(*b);
    if (x < 0 || y < 0 || x >= 100)
        return false;
    // No second part can be below 0, so the rule y < x would refuse a plain "0". Here "0" and
    // "0+0" pass while "0+5" does not.
    if (x == 0)
        return y <= 0;
    return y < x;
}

double ScontoComposto(const QString& testo)
{
    // More lenient than ScontoValido, which it does not call: one plus at either end is dropped,
    // so "10+" and "+10" both give 10.
    QString t = testo.trimmed();
    if (t.endsWith(u'+'))
        t.chop(1);
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    const qsizetype piu = t.indexOf(u'+');
    const double x = modRigheDocumento::DoubleRiga(piu < 0 ? t : t.left(piu));
    const double y = piu < 0 ? 0 : modRigheDocumento::DoubleRiga(t.mid(piu + 1));
    // Through the decimal digits, so that 12,5+7,3 gives 18,8875 and not its binary neighbour.
    return decimale::ToDouble(*decimale::DaDouble(x + y - x * y / 100));
}

AliquoteIVA AliquoteDaArchivio(db::Connessione& c)
{
    // The cache sits behind a shared pointer because a std::function may be copied; all copies
    // then fill and read the same rates. A rate changed in the table after its first reading is
    // not seen until a new function is made.
    auto lette = std::make_shared<QHash<int, float>>();
    // The connection is captured by reference and must outlive the returned function.
    return [&c, lette](int codice) -> float {
        const auto it = lette->constFind(codice);
        if (it != lette->constEnd())
            return *it;
        const QVariant v = c.Valore(QStringLiteral("SELECT Aliquota FROM TabellaIVA WHERE idTabIVA = ?"), {codice});
        // The 0 of a missing code is cached like a real rate, so that code is not queried again.
        const float a = v.isNull() ? 0.0f : v.toFloat();
        lette->insert(codice, a);
        return a;
    };
}

// The order of the steps matters: group, take VAT out, discount and round, add charges, compute
// tax, then reconcile with the gross. Charges come after the discount and so are not reduced by
// it, but they are taxed.
RiepilogoIVA CalcolaRiepilogoIVA(const VociDocumento& voci, const ParametriRiepilogo& p, const AliquoteIVA& aliquote)
{
    RiepilogoIVA r;
    for (const RigaDocumento& riga : voci) {
        const int codice = riga.IdTabIVA.value_or(0);
        if (codice == 0)
            continue;
        const Importo importo = ImportoRiga(riga, p.moneta, p.tipoCalcolo);
        auto it = std::find_if(r.begin(), r.end(), [&](const RigaRiepilogoIVA& l) { return l.IdTabIVA == codice; });
        if (it != r.end())
            it->Imponibile += importo;
        else
            r.append(RigaRiepilogoIVA{qint16(codice), aliquote(codice), importo, {}});
    }

    const bool lire = p.moneta == u"L";
    Importo lordo;
    if (p.prezziIvati) {
        // The gross is summed before the division, while the amounts still include VAT; the
        // reconciliation at the end needs it.
        for (RigaRiepilogoIVA& l : r) {
            lordo += l.Imponibile;
            l.Imponibile = l.Imponibile.Diviso(1 + Percentuale(l.Aliquota) / 100);
        }
    }
    // Runs even without a discount (factor 1), because it also rounds to the cent the amounts left
    // by the division above.
    const Numero fattore = FattoreSconto(p.scontoTestata);
    for (RigaRiepilogoIVA& l : r)
        l.Imponibile = ImponibileScontato(l.Imponibile, fattore, lire);
    if (p.prezziIvati && p.scontoTestata != 0)
        lordo = lordo.Per(1 - p.scontoTestata / 100);

    // The first of equal amounts wins. Starting from −1 lets a document of only negative amounts
    // still find its largest line, and leaves −1 when there are no lines, in which case the
    // charges enter no line.
    qsizetype maggiore = -1;
    for (qsizetype i = 0; i < r.size(); ++i)
        if (maggiore < 0 || r.at(i).Imponibile > r.at(maggiore).Imponibile)
            maggiore = i;
    if (maggiore >= 0) {
        r[maggiore].Imponibile += p.spese;
        if (p.prezziIvati)
            lordo += p.spese;
    }

    for (RigaRiepilogoIVA& l : r) {
        const Importo imposta = l.Imponibile.Per(Percentuale(l.Aliquota) / 100);
        l.Imposta = lire ? imposta.ArrotondaPerEccesso(0) : imposta.Arrotonda(2);
    }

    // Net and tax are rounded separately and may miss the gross. For 10,01 at 22%, the net is 8,20
    // and the tax 1,80, which leaves 0,01; the tax becomes 1,81 and the taxable amount stays as it
    // is.
    if (p.prezziIvati && !lire && maggiore >= 0) {
        Importo residuo = lordo;
        for (const RigaRiepilogoIVA& l : r)
            residuo -= l.Imponibile + l.Imposta;
        // Only a gap below 0,10 is absorbed; a larger one leaves the taxes as computed.
        if (residuo.Assoluto() < Importo::DaDecimillesimi(1000)) {
            qsizetype scelta = maggiore;
            // A zero-rate line must not receive tax, so the first line with a rate takes the
            // difference. If no line has one, nothing is corrected.
            if (r.at(scelta).Aliquota == 0) {
                scelta = -1;
                for (qsizetype i = 0; i < r.size() && scelta < 0; ++i)
                    if (r.at(i).Aliquota != 0)
                        scelta = i;
            }
            if (scelta >= 0)
                r[scelta].Imposta = (r.at(scelta).Imposta + residuo).Arrotonda(2);
        }
    }
    return r;
}

// Stamp charges stay out in both cases; TotaleDocumento adds them untaxed.
Importo SpeseRiepilogo(const SpeseDocumento& spese, bool speseBancaEsenti)
{
    return speseBancaEsenti ? spese.trasportoImballo : spese.trasportoImballo + spese.banca;
}

RiepilogoIVA CalcolaRiepilogoIVADocumento(const VociDocumento& voci, const TestataRiepilogo& testata, bool prezziIvati,
                                          int tipoCalcolo, const AliquoteIVA& aliquote)
{
    ParametriRiepilogo p;
    p.spese = SpeseRiepilogo(testata.spese, testata.speseBancaEsenti);
    p.moneta = testata.moneta == ::Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E");
    p.scontoTestata = testata.scontoTestata;
    p.prezziIvati = prezziIvati;
    p.tipoCalcolo = tipoCalcolo;
    return CalcolaRiepilogoIVA(voci, p, aliquote);
}

Importo TotaleImportoRighe(const VociDocumento& voci, const QString& moneta, bool prezziIvati, int tipoCalcolo,
                           const AliquoteIVA& aliquote)
{
    Importo totale;
    if (!prezziIvati) {
        for (const RigaDocumento& riga : voci)
            totale += ImportoRiga(riga, moneta, tipoCalcolo);
        return totale;
    }
    // Charges and header discount keep their zero defaults, so only the VAT is taken out.
    ParametriRiepilogo p;
    p.moneta = moneta;
    p.prezziIvati = true;
    p.tipoCalcolo = tipoCalcolo;
    for (const RigaRiepilogoIVA& l : CalcolaRiepilogoIVA(voci, p, aliquote))
        totale += l.Imponibile;
    return totale;
}

Importo NettoMerceScontata(const VociDocumento& voci, const QString& moneta, double scontoTestata, bool prezziIvati,
                           int tipoCalcolo, const AliquoteIVA& aliquote)
{
    ParametriRiepilogo p;
    p.moneta = moneta;
    p.scontoTestata = scontoTestata;
    p.prezziIvati = prezziIvati;
    p.tipoCalcolo = tipoCalcolo;
    Importo netto;
    // Summing the lines keeps the rounding of each code. With a 10% discount, two codes of 10,05
    // give 9,05 each, 18,10 in all, while discounting 20,10 at once would give 18,09.
    for (const RigaRiepilogoIVA& l : CalcolaRiepilogoIVA(voci, p, aliquote))
        netto += l.Imponibile;
    if (prezziIvati)
        return netto;
    Importo senzaCodice;
    for (const RigaDocumento& riga : voci)
        if (riga.IdTabIVA.value_or(0) == 0)
            senzaCodice += ImportoRiga(riga, moneta, tipoCalcolo);
    return netto + ImponibileScontato(senzaCodice, FattoreSconto(scontoTestata), moneta == u"L");
}

bool ImportiNeiLimiti(const VociDocumento& voci, const ParametriRiepilogo& p, const AliquoteIVA& aliquote)
{
    try {
        // The results are dropped; the calls are made for their exception. With VAT-inclusive
        // prices, rows without a VAT code are reached only here.
        for (const RigaDocumento& riga : voci)
            ImportoRiga(riga, p.moneta, p.tipoCalcolo);
        Importo totale = TotaleImportoRighe(voci, p.moneta, p.prezziIvati, p.tipoCalcolo, aliquote) + p.spese;
        for (const RigaRiepilogoIVA& l : CalcolaRiepilogoIVA(voci, p, aliquote))
            totale += l.Imponibile + l.Imposta;
    } catch (const std::overflow_error&) {
        // Other exceptions, such as one raised by the rate function, pass through to the caller.
        return false;
    }
    return true;
}

// `nettoMerce` must already carry the header discount. Only the tax is taken from the summary,
// since its taxable amounts already contain the goods and the taxed charges.
Importo TotaleDocumento(const Importo& nettoMerce, const SpeseDocumento& spese, const RiepilogoIVA& riepilogo)
{
    Importo totale = nettoMerce + spese.banca + spese.trasportoImballo + spese.bolli;
    for (const RigaRiepilogoIVA& l : riepilogo)
        totale += l.Imposta;
    return totale;
}

}  // namespace modImportiRiga
