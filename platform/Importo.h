#pragma once
// Money: Jet's Currency as a fixed-point count of ten-thousandths, exact to the last digit.
// Stored columns hold the count as INTEGER. Every rounding rule the program uses has its
// own function, so that no amount is ever rounded by accident through a binary double.

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <optional>

class Importo {
public:
    static constexpr qint64 Scala = 10000;  // ten-thousandths in one lira or euro

    constexpr Importo() = default;

    // From the count of ten-thousandths, as stored in the database.
    static constexpr Importo DaDecimillesimi(qint64 decimillesimi)
    {
        Importo i;
        i.v_ = decimillesimi;
        return i;
    }
    // From a whole number of lire or euro. Throws std::overflow_error out of range.
    static Importo DaUnita(qint64 unita);
    // From text typed the Italian way: optional sign, dots grouping thousands (in groups of
    // three), a comma before the decimals ("-1.234,56", "1234,5", "12"). Blanks around are
    // ignored. More than four decimals are rounded halves away from zero. Nothing for a blank,
    // malformed or out-of-range text.
    static std::optional<Importo> DaTesto(QStringView testo);
    // As the database engine converts a number to currency: four decimals, ties to even,
    // from the double's decimal value (15 significant digits). Nothing for NaN, infinities
    // or out of range.
    static std::optional<Importo> DaDouble(double valore);
    // A stored Currency column: Null is 0, otherwise the integer count of ten-thousandths.
    static Importo DaDb(const QVariant& valore);
    // The value to bind for a Currency column.
    QVariant PerDb() const { return QVariant(v_); }

    constexpr qint64 Decimillesimi() const { return v_; }
    // Only for callers that need a double (prices, percentages, REAL columns).
    double ToDouble() const { return double(v_) / double(Scala); }
    // The whole part, truncated towards zero.
    qint64 ParteIntera() const { return v_ / Scala; }

    constexpr bool Zero() const { return v_ == 0; }
    constexpr int Segno() const { return v_ > 0 ? 1 : (v_ < 0 ? -1 : 0); }
    Importo Assoluto() const;

    // Arithmetic is exact; a result out of range throws std::overflow_error.
    Importo operator+(const Importo& altro) const;
    Importo operator-(const Importo& altro) const;
    Importo operator-() const;
    Importo& operator+=(const Importo& altro);
    Importo& operator-=(const Importo& altro);
    Importo operator*(qint64 fattore) const;
    // Amount times a factor (a rate, a percentage / 100, an exchange rate), kept to four
    // decimals with ties to even, as a currency result is. Double factors count with their
    // 15 significant decimal digits.
    Importo Per(const Importo& fattore) const;
    Importo Per(double fattore) const;
    // Amount divided, kept to four decimals with ties to even. Division by zero throws
    // std::domain_error.
    Importo Diviso(const Importo& divisore) const;
    Importo Diviso(double divisore) const;

    constexpr auto operator<=>(const Importo&) const = default;

    // Rounding to 0..4 decimals, one function per rule.
    // Halves away from zero: amounts shown or stored (2,345 -> 2,35; -2,345 -> -2,35).
    Importo Arrotonda(int decimali) const;
    // Halves to the even digit (2,345 -> 2,34; 2,355 -> 2,36).
    Importo ArrotondaPari(int decimali) const;
    // Any fraction raised towards plus infinity (taxes: 200,6 lire -> 201; -2,341 -> -2,34).
    Importo ArrotondaPerEccesso(int decimali) const;

    // Plain text with the Italian comma and every significant decimal, no grouping
    // ("-1234,5"); for messages and test output, not for reports.
    QString Testo() const;

private:
    qint64 v_ = 0;
};

Q_DECLARE_METATYPE(Importo)

// 1936,27 lire to the euro: the program's one rate; every other form of it (prices, SQL) is
// taken from here, and amounts convert by modTesto::Converti.
inline constexpr Importo CambioLireEuro = Importo::DaDecimillesimi(19362700);
