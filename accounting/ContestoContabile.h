#pragma once
// What the posting routines need of the session: the firm's default currency and the user who
// signs the articles. Gathered here, in one place, so that the routines receive it as an
// argument instead of reading globals.

#include <QString>

namespace contabilita {

// Lire ("L") or euro ("E"); converted only where the database and the options keep the letter.
enum class Moneta { Lire, Euro };

// "L" is lire; anything else is euro, as the firm's default currency is read.
inline Moneta MonetaDaCodice(const QString& codice) { return codice == QLatin1String("L") ? Moneta::Lire : Moneta::Euro; }
inline QString CodiceMoneta(Moneta m) { return m == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"); }
// Decimals an amount keeps in the currency: none in lire, two in euro.
inline int DecimaliMoneta(Moneta m) { return m == Moneta::Lire ? 0 : 2; }

struct ContestoContabile {
    Moneta MonetaDefault = Moneta::Euro;  // due dates and VAT rows are kept in it
    QString NomeUtente;                   // written on every journal article saved
};

// The context of the running program: the options' default currency and the login name.
ContestoContabile ContestoCorrente();

}  // namespace contabilita
