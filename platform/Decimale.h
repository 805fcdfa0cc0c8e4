#pragma once
// Exact decimal numbers for money and for the number formats: a whole count of units of
// 10^-scala. Doubles are read through their 15 significant decimal digits, as they are shown,
// so 2.675 counts as 2.675 and not as the binary 2.67499999...

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace decimale {

using Intero = __int128;

struct Numero {
    Intero cifre = 0;  // value = cifre / 10^scala
    int scala = 0;     // 0..36
};

enum class Regola {
    MetaLontanoDaZero,  // halves away from zero
    MetaPari,           // halves to the even digit
    PerEccesso          // any fraction towards plus infinity
};

// 10^n for n in 0..38.
Intero Potenza10(int n);
// n / d rounded by the rule; d must not be 0.
Intero Dividi(Intero n, Intero d, Regola regola);
// Italian text: optional sign, optional dot grouping in threes, optional comma decimals.
std::optional<Numero> DaTesto(QStringView testo);
// The double's 15 significant digits; nothing for NaN, infinities and magnitudes >= 1e30.
std::optional<Numero> DaDouble(double valore);
// The shortest decimal that reads back as the same double: a number written to a REAL column
// from its decimal value (up to 15 significant digits, or 17 that round-trip) comes back as it
// was. Nothing for NaN, infinities and magnitudes >= 1e30.
std::optional<Numero> DaReale(double valore);
// A stored number exactly as the column holds it: an INTEGER as it is, a REAL by DaReale, a
// TEXT by DaTestoDb (DecimaleDb.h), a text that is no number refused as damaged data
// (RifiutoOperazione); 0 for Null and anything else.
Numero DaDb(const QVariant& valore);
// The number as a count of 10^-scala, rounded by the rule; nothing on overflow.
std::optional<Intero> Riscala(const Numero& numero, int scala, Regola regola);
// The fewest decimals that keep the value exact.
Numero Normalizzato(Numero numero);
double ToDouble(const Numero& numero);
// The exact product of two numbers (at most 36 decimals, rounded halves away from zero);
// std::overflow_error beyond 38 digits.
Numero Prodotto(const Numero& a, const Numero& b);
// a / b to `scala` decimals, halves away from zero; b must not be 0; std::overflow_error when
// the result does not fit.
Numero Quoziente(const Numero& a, const Numero& b, int scala);
// cifre / 10^scala in Italian: "-" when below zero, integer part ("." thousands when
// raggruppa; omitted when zero and !zeroIniziale), "," and the scala decimals.
QString Testo(Intero cifre, int scala, bool raggruppa, bool zeroIniziale = true);

}  // namespace decimale
