/*
 * Keeps decimal numbers as a 128-bit integer with a count of decimals, and reads, rescales,
 * multiplies, divides and prints them. Text goes through DaTesto; a double is written out in
 * scientific notation and read back by DaNotazioneC, except where DaReale finds a short decimal
 * directly; database values are sent to one or the other by their type. Cuts to fewer decimals are
 * made by Dividi with a divisor from Potenza10, and Normalizzato brings results to their shortest
 * form. The functions share no mutable state. Readers report bad input with an empty optional,
 * while DaDb, Prodotto and Quoziente throw.
 */
#include "platform/Decimale.h"

#include "platform/DecimaleDb.h"
#include "platform/RifiutoOperazione.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace decimale {

namespace {
// 10^38 is the largest power of ten a signed 128-bit integer holds, so a number of up to 38 digits
// fits.
constexpr int MaxCifre = 38;

Intero Assoluto(Intero x) { return x < 0 ? -x : x; }

// True when the product fits: the builtin reports the opposite, an overflow.
bool Moltiplica(Intero a, Intero b, Intero& risultato) { return !__builtin_mul_overflow(a, b, &risultato); }
}  // namespace

Intero Potenza10(int n)
{
    Intero p = 1;
    // Stops at 10^38, so a larger n gives 10^38 instead of overflowing, and a negative one gives
    // 1. Riscala and DaNotazioneC compare their cut with MaxCifre before relying on the result.
    for (int i = 0; i < n && i < MaxCifre; ++i)
        p *= 10;
    return p;
}

Intero Dividi(Intero n, Intero d, Regola regola)
{
    // With the sign moved to n, d is positive from here on and the comparisons with it below hold.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Integer division truncates towards zero and the remainder takes the sign of n: -7 / 2 gives
    // q = -3 and resto = -1.
    Intero q = n / d;
    const Intero resto = n % d;
    if (resto == 0)
        return q;
    // Taken from n because q may already be 0 and have lost the sign, as in -1 / 2.
    const int segno = n < 0 ? -1 : 1;
    // Twice the remainder against d tells below, at or above one half without any fraction.
    const Intero doppio = Assoluto(resto) * 2;
    switch (regola) {
    case Regola::MetaLontanoDaZero:
        if (doppio >= d)
            q += segno;
        break;
    case Regola::MetaPari:
        // On an exact half only an odd q moves: 25 / 10 stays 2, 35 / 10 becomes 4.
        if (doppio > d || (doppio == d && q % 2 != 0))
            q += segno;
        break;
    case Regola::PerEccesso:
        if (n > 0)
            q += 1;  // truncation already moved a negative value towards plus infinity
        break;
    }
    return q;
}

// Digits are gathered into one integer on both sides of the comma, and scala counts those after
// it: "1.234,56" gives 123456 with scala 2. Trailing zeros stay, so "1,50" is 150 with scala 2.
std::optional<Numero> DaTesto(QStringView testo)
{
    testo = testo.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < testo.size() && (testo[i] == u'-' || testo[i] == u'+')) {
        negativo = testo[i] == u'-';
        ++i;
    }
    Numero n;
    int cifre = 0;
    int cifreGruppo = 0;   // digits since the last dot
    bool gruppi = false;
    bool primoGruppo = true;
    auto aggiungi = [&](QChar c) {
        // Leading zeros count too. The limit is tested before the digit is added, so n.cifre
        // cannot overflow.
        if (++cifre > MaxCifre)
            return false;
        n.cifre = n.cifre * 10 + (c.unicode() - u'0');
        return true;
    };
    for (; i < testo.size() && testo[i] != u','; ++i) {
        const QChar c = testo[i];
        if (c == u'.') {
            // Thousands grouping: 1 to 3 digits first, then exactly three per group.
            if (cifreGruppo == 0 || cifreGruppo > 3 || (!primoGruppo && cifreGruppo != 3))
                return std::nullopt;
            gruppi = true;
            primoGruppo = false;
            cifreGruppo = 0;
        } else if (c >= u'0' && c <= u'9') {
            if (!aggiungi(c))
                return std::nullopt;
            ++cifreGruppo;
        } else {
            return std::nullopt;
        }
    }
    // The last group has no dot after it to trigger the check above: "1.234" is 1234, but "1.23"
    // is refused.
    if (gruppi && cifreGruppo != 3)
        return std::nullopt;
    if (i < testo.size()) {  // the comma
        for (++i; i < testo.size(); ++i) {
            const QChar c = testo[i];
            if (c < u'0' || c > u'9' || !aggiungi(c))
                return std::nullopt;
            ++n.scala;
        }
    }
    // Refuses a lone sign or comma, while "5," and ",5" both pass.
    if (cifre == 0)
        return std::nullopt;
    if (negativo)
        n.cifre = -n.cifre;
    return n;
}

namespace {

// The number a run of digits with an optional point and exponent stands for ("-1.25e-3");
// nothing for anything else or a value out of range.
std::optional<Numero> DaNotazioneC(const char* p, const char* fine)
{
    Intero mantissa = 0;
    int esponente = 0;
    int cifre = 0;
    bool negativo = false;
    if (p < fine && (*p == '-' || *p == '+')) {
        negativo = *p == '-';
        ++p;
    }
    bool punto = false;
    for (; p < fine && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.' && !punto) {
            punto = true;
        } else if (*p >= '0' && *p <= '9') {
            // Leading zeros use up none of the digit allowance, but after the point they still
            // shift the value: "0.05" ends as mantissa 5, esponente -2.
            if (mantissa == 0 && *p == '0') {
                if (punto)
                    --esponente;
                continue;
            }
            if (++cifre > MaxCifre - 1)
                return std::nullopt;
            mantissa = mantissa * 10 + (*p - '0');
            if (punto)
                --esponente;
        } else {
            return std::nullopt;
        }
    }
    if (p < fine) {  // the exponent
        int e = 0;
        // from_chars does not accept a plus sign, so it is stepped over here, after checking that
        // there is a character to look at.
        const auto r = std::from_chars(p + 1 + (p + 1 < fine && p[1] == '+'), fine, e);
        if (r.ec != std::errc() || r.ptr != fine)
            return std::nullopt;
        // The exponent adds to the shift already counted after the point: "1.25e-3" has mantissa
        // 125 and -2 - 3 = -5, hence 125 with scala 5.
        esponente += e;
    }
    if (mantissa == 0)
        return Numero{};
    Numero n;
    if (esponente >= 0) {
        // Holds the result to 30 digits. A double just under 1e30 passes the callers' check, but
        // at 15 digits it can round up to 1e30, which has 31 digits and is refused here.
        if (cifre + esponente > 30)
            return std::nullopt;
        n.cifre = mantissa * Potenza10(esponente);
    } else {
        n.cifre = mantissa;
        n.scala = -esponente;
        if (n.scala > 36) {  // below 1e-22: nothing that shows
            const int taglio = n.scala - 36;
            // The mantissa has at most 37 digits, so a cut of more than 38 leaves far less than
            // half a unit: 0.
            n.cifre = taglio > MaxCifre ? 0 : Dividi(n.cifre, Potenza10(taglio), Regola::MetaPari);
            n.scala = 36;
        }
    }
    if (negativo)
        n.cifre = -n.cifre;
    // Drops the zeros of the fixed 15-digit form: 2.5 arrives as 2.50000000000000e+00 and leaves
    // as 25 with scala 1.
    return Normalizzato(n);
}

}  // namespace

// Rounding to 15 digits hides binary noise: the double 0.1 + 0.2 gives 0,3 here, while DaReale
// keeps 0,30000000000000004.
std::optional<Numero> DaDouble(double valore)
{
    if (!std::isfinite(valore) || std::fabs(valore) >= 1e30)
        return std::nullopt;
    if (valore == 0)
        return Numero{};
    // The longest text is 22 characters, so the conversion cannot run out of room.
    char buf[64];
    // d.dddddddddddddde±x: 15 significant digits, independent of the C locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::scientific, 14);
    return DaNotazioneC(buf, r.ptr);
}

std::optional<Numero> DaReale(double valore)
{
    if (!std::isfinite(valore) || std::fabs(valore) >= 1e30)
        return std::nullopt;
    if (valore == 0)
        return Numero{};
    // A value of few decimals (a price, a quantity) without writing it out: the first power of
    // ten whose integer gives the double back is the shortest text's. Below 2^40 the integers'
    // steps are far wider than the doubles' spacing, so that integer is the only one and the
    // product rounds to it.
    static constexpr double potenze[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    // Going up from k = 0, the first match has the fewest decimals and needs no Normalizzato:
    // 12.34 fails with 12 and 123, then matches as 1234 with scala 2.
    for (int k = 0; k < int(std::size(potenze)); ++k) {
        const double x = valore * potenze[k];
        if (std::fabs(x) >= 0x1p40)
            break;
        const double intero = std::nearbyint(x);
        // Only a quotient equal to the very same double is accepted; anything else goes on to the
        // text form below.
        if (intero / potenze[k] == valore)
            return Numero{Intero(qint64(intero)), k};
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::scientific);
    return DaNotazioneC(buf, r.ptr);
}

std::optional<Numero> DaTestoDb(QStringView testo)
{
    testo = testo.trimmed();
    if (testo.isEmpty())
        return Numero{};
    if (!testo.contains(u'.'))
        return DaTesto(testo);
    QString t = testo.toString();
    // Each point becomes a comma, so stored text has no grouping by dots: "1.234" is 1,234 and not
    // 1234, and "1.234,5" ends with two commas and is refused.
    t.replace(u'.', u',');
    return DaTesto(t);
}

std::optional<Numero> LeggiDb(const QVariant& valore)
{
    switch (valore.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
        return Numero{valore.toLongLong(), 0};
    case QMetaType::Double:
    case QMetaType::Float:
        // NaN, infinities and magnitudes from 1e30 read as 0; only text can make this function
        // return nothing.
        return DaReale(valore.toDouble()).value_or(Numero{});
    case QMetaType::QString:
        return DaTestoDb(valore.toString());
    default:
        return Numero{};
    }
}

Numero DaDb(const QVariant& valore)
{
    // Stored INTEGERs and REALs first, without the detour through the optional.
    switch (valore.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return Numero{valore.toLongLong(), 0};
    case QMetaType::Double:
        return DaReale(valore.toDouble()).value_or(Numero{});
    case QMetaType::QString: {
        const QString t = valore.toString();
        if (const auto n = DaTestoDb(t))
            return *n;
        throw RifiutoOperazione(QStringLiteral("Impossibile leggere un numero dagli archivi: il valore registrato (\"")
                                + QStringView(t).left(40).toString()
                                + QStringLiteral("\") non è un numero.\r\n\r\nPer continuare a lavorare è necessario "
                                                 "ripristinare gli archivi dall'ultima copia di salvataggio (menu Archivi, "
                                                 "Ripristino copie)."));
    }
    default:
        // Text was handled above, so LeggiDb has a value for whatever type arrives here.
        return LeggiDb(valore).value_or(Numero{});
    }
}

std::optional<Intero> Riscala(const Numero& numero, int scala, Regola regola)
{
    if (scala >= numero.scala) {
        const int salto = scala - numero.scala;
        // Zero fits any scale; any other count times more than 10^38 would overflow.
        if (salto > MaxCifre)
            return numero.cifre == 0 ? std::optional<Intero>(0) : std::nullopt;
        Intero r;
        if (!Moltiplica(numero.cifre, Potenza10(salto), r))
            return std::nullopt;
        return r;
    }
    const int taglio = numero.scala - scala;
    if (taglio > MaxCifre)  // less than half a unit of the new scale
        return (regola == Regola::PerEccesso && numero.cifre > 0) ? 1 : 0;
    // 2,345 taken to two decimals is 2345 / 10: 235 with halves away from zero, 234 with halves to
    // even.
    return Dividi(numero.cifre, Potenza10(taglio), regola);
}

Numero Normalizzato(Numero numero)
{
    if (numero.cifre == 0)
        return Numero{};
    // Stops at scala 0, so 100 stays 100 and the scale never goes negative.
    while (numero.scala > 0 && numero.cifre % 10 == 0) {
        numero.cifre /= 10;
        --numero.scala;
    }
    return numero;
}

double ToDouble(const Numero& numero)
{
    // Digits and power of ten both exact in a double: their quotient, rounded once, is already
    // the nearest double to the decimal, as the reading below would give it.
    static constexpr double potenze[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr Intero esatte = Intero(1) << 53;
    if (numero.scala >= 0 && numero.scala <= 22 && numero.cifre > -esatte && numero.cifre < esatte)
        return double(qint64(numero.cifre)) / potenze[numero.scala];
    // Otherwise the exact decimal written out and read back: the nearest double, without a
    // detour through a QString (every REAL bound to a statement comes here).
    char testo[48];
    char* const fine = testo + sizeof testo;
    char* p = fine;
    using Naturale = unsigned __int128;
    // Negating in the unsigned type also works for the lowest Intero, whose magnitude does not fit
    // the signed one.
    Naturale v = numero.cifre < 0 ? Naturale(0) - Naturale(numero.cifre) : Naturale(numero.cifre);
    int i = 0;
    // Digits are written backwards from the end of the buffer. The loop runs past scala to put a
    // zero before the point: 5 with scala 3 becomes "0.005".
    do {
        if (numero.scala > 0 && i == numero.scala)
            *--p = '.';
        *--p = char('0' + int(v % 10));
        v /= 10;
        ++i;
    } while (v != 0 || i <= numero.scala);
    if (numero.cifre < 0)
        *--p = '-';
    double d = 0;
    std::from_chars(p, fine, d);
    return d;
}

QString Testo(Intero cifre, int scala, bool raggruppa, bool zeroIniziale)
{
    const bool negativo = cifre < 0;
    Intero a = Assoluto(cifre);
    QString tutte;
    do {
        tutte.prepend(QChar(u'0' + int(a % 10)));
        a /= 10;
    } while (a > 0);
    // Pads so that at least one digit stays before the comma: 5 with scala 2 becomes "005", then
    // "0" and "05".
    if (tutte.size() <= scala)
        tutte = QString(scala - tutte.size() + 1, u'0') + tutte;
    QString intera = tutte.left(tutte.size() - scala);
    const QString decimali = tutte.right(scala);
    if (raggruppa)
        for (qsizetype pos = intera.size() - 3; pos > 0; pos -= 3)
            intera.insert(pos, u'.');
    // 0,50 becomes ",50"; a zero without decimals becomes an empty text.
    if (!zeroIniziale && intera == u"0")
        intera.clear();
    QString r;
    if (negativo)
        r += u'-';
    r += intera;
    if (scala > 0)
        r += u',' + decimali;
    return r;
}

Numero Prodotto(const Numero& a, const Numero& b)
{
    // Dropping trailing zeros first keeps the factors small, so they do not cause a needless
    // overflow.
    const Numero x = Normalizzato(a);
    const Numero y = Normalizzato(b);
    Intero p;
    if (__builtin_mul_overflow(x.cifre, y.cifre, &p))
        throw std::overflow_error("prodotto fuori misura");
    int scala = x.scala + y.scala;
    if (scala > 36) {
        p = Dividi(p, Potenza10(scala - 36), Regola::MetaLontanoDaZero);
        scala = 36;
    }
    return Normalizzato(Numero{p, scala});
}

Numero Quoziente(const Numero& a, const Numero& b, int scala)
{
    const Numero x = Normalizzato(a);
    const Numero y = Normalizzato(b);
    // x / y = x.cifre·10^(y.scala + scala - x.scala) / y.cifre, counted in 10^-scala.
    const int e = y.scala + scala - x.scala;
    Intero n = x.cifre;
    Intero d = y.cifre;
    // A negative e enlarges the divisor instead of cutting the dividend, so Dividi does the only
    // rounding: 1,2345 / 2 to two decimals is 12345 / 200, giving 62, that is 0,62.
    if (__builtin_mul_overflow(e >= 0 ? n : d, Potenza10(std::abs(e)), e >= 0 ? &n : &d))
        throw std::overflow_error("quoziente fuori misura");
    return Normalizzato(Numero{Dividi(n, d, Regola::MetaLontanoDaZero), scala});
}

}  // namespace decimale
