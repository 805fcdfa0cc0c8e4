/*
 * Does the arithmetic, rounding and conversions of amounts held as a 64-bit count of
 * ten-thousandths. Operations widen the count to Intero, work there, and come back through Da,
 * whose range check throws instead of wrapping. Double factors first become decimals in Fattore,
 * and quotients are rounded by decimale::Dividi. Reading text or a double returns nothing on
 * failure, where arithmetic throws.
 */
#include "platform/Importo.h"

#include <limits>
#include <stdexcept>

#include "platform/Decimale.h"

using decimale::Intero;
using decimale::Regola;

namespace {

// Intero holds the product of any two 64-bit counts, so checking after the operation is enough.
qint64 InRange(Intero x)
{
    if (x > std::numeric_limits<qint64>::max() || x < std::numeric_limits<qint64>::min())
        throw std::overflow_error("Overflow");
    return qint64(x);
}

Importo Da(Intero x) { return Importo::DaDecimillesimi(InRange(x)); }

// Ten-thousandths of v rounded to `decimali` decimals by the rule.
Importo ArrotondaCon(qint64 v, int decimali, Regola regola)
{
    // The count has four decimals, so there is nothing to round.
    if (decimali >= 4)
        return Importo::DaDecimillesimi(v);
    if (decimali < 0)
        decimali = 0;
    const Intero passo = decimale::Potenza10(4 - decimali);
    // Rounds to whole steps, then returns to ten-thousandths: 2,345 to two decimals is 23450 /
    // 100, giving 235 or 234 by the rule, then 23500 or 23400. Rounding up near the limit can
    // leave the range, hence Da.
    return Da(decimale::Dividi(v, passo, regola) * passo);
}

decimale::Numero Fattore(double valore)
{
    const auto n = decimale::DaDouble(valore);
    if (!n)
        throw std::overflow_error("Overflow");
    return *n;
}

}  // namespace

Importo Importo::DaUnita(qint64 unita)
{
    return Da(Intero(unita) * Scala);
}

std::optional<Importo> Importo::DaTesto(QStringView testo)
{
    const auto n = decimale::DaTesto(testo);
    if (!n)
        return std::nullopt;
    // Typed halves go away from zero, unlike those in DaDouble: "0,00005" becomes 0,0001, while
    // the double 0.00005 becomes 0.
    const auto v = decimale::Riscala(*n, 4, Regola::MetaLontanoDaZero);
    if (!v || *v > std::numeric_limits<qint64>::max() || *v < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return DaDecimillesimi(qint64(*v));
}

std::optional<Importo> Importo::DaDouble(double valore)
{
    const auto n = decimale::DaDouble(valore);
    if (!n)
        return std::nullopt;
    const auto v = decimale::Riscala(*n, 4, Regola::MetaPari);
    if (!v || *v > std::numeric_limits<qint64>::max() || *v < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return DaDecimillesimi(qint64(*v));
}

Importo Importo::DaDb(const QVariant& valore)
{
    if (valore.isNull())
        return {};
    return DaDecimillesimi(valore.toLongLong());
}

// The lowest count has no positive counterpart; the negation then throws std::overflow_error.
Importo Importo::Assoluto() const { return v_ < 0 ? -*this : *this; }

Importo Importo::operator+(const Importo& altro) const { return Da(Intero(v_) + altro.v_); }
Importo Importo::operator-(const Importo& altro) const { return Da(Intero(v_) - altro.v_); }
Importo Importo::operator-() const { return Da(-Intero(v_)); }
// The sum is complete before the assignment, so an overflow leaves the amount unchanged.
Importo& Importo::operator+=(const Importo& altro) { return *this = *this + altro; }
Importo& Importo::operator-=(const Importo& altro) { return *this = *this - altro; }
Importo Importo::operator*(qint64 fattore) const { return Da(Intero(v_) * fattore); }

Importo Importo::Per(const Importo& fattore) const
{
    // The product carries Scala twice and one division removes the extra: 2,5 by 1,5 is 25000 *
    // 15000 / 10000 = 37500, that is 3,75.
    return Da(decimale::Dividi(Intero(v_) * fattore.v_, Scala, Regola::MetaPari));
}

Importo Importo::Per(double fattore) const
{
    const decimale::Numero f = Fattore(fattore);
    Intero prodotto;
    // A factor may have up to 30 digits, so this product can exceed even 128 bits.
    if (__builtin_mul_overflow(Intero(v_), f.cifre, &prodotto))
        throw std::overflow_error("Overflow");
    if (f.scala > 38)
        return {};
    return Da(decimale::Dividi(prodotto, decimale::Potenza10(f.scala), Regola::MetaPari));
}

Importo Importo::Diviso(const Importo& divisore) const
{
    if (divisore.v_ == 0)
        throw std::domain_error("Divisione per zero");
    // Dividing two counts cancels Scala, so it is multiplied in first: 10 / 4 is 100000 * 10000 /
    // 40000 = 25000, that is 2,5.
    return Da(decimale::Dividi(Intero(v_) * Scala, divisore.v_, Regola::MetaPari));
}

Importo Importo::Diviso(double divisore) const
{
    const decimale::Numero f = Fattore(divisore);
    // Also catches a divisor such as 1e-40, which DaDouble has already rounded to 0.
    if (f.cifre == 0)
        throw std::domain_error("Divisione per zero");
    // v / (c / 10^s) = v * 10^s / c
    Intero numeratore;
    if (f.scala > 38 || __builtin_mul_overflow(Intero(v_), decimale::Potenza10(f.scala), &numeratore))
        throw std::overflow_error("Overflow");
    return Da(decimale::Dividi(numeratore, f.cifre, Regola::MetaPari));
}

Importo Importo::Arrotonda(int decimali) const { return ArrotondaCon(v_, decimali, Regola::MetaLontanoDaZero); }
Importo Importo::ArrotondaPari(int decimali) const { return ArrotondaCon(v_, decimali, Regola::MetaPari); }
Importo Importo::ArrotondaPerEccesso(int decimali) const { return ArrotondaCon(v_, decimali, Regola::PerEccesso); }

QString Importo::Testo() const
{
    // Drops trailing zeros, so -12345000 prints as "-1234,5".
    const decimale::Numero n = decimale::Normalizzato({v_, 4});
    return decimale::Testo(n.cifre, n.scala, false);
}
