#pragma once
// What the posting routines need of the session: the firm's default currency and the user who
// signs the articles. Gathered here, in one place, so that the routines receive it as an
// argument instead of reading globals.

#include <QString>

#include "core/Codici.h"

class Contesto;

namespace contabilita {

using Moneta = ::Moneta;

inline QString CodiceMoneta(Moneta m) { return Codici::Codice(m); }
// Decimals an amount keeps in the currency: none in lire, two in euro.
inline int DecimaliMoneta(Moneta m) { return m == Moneta::Lire ? 0 : 2; }

struct ContestoContabile {
    Moneta MonetaDefault = Moneta::Euro;  // due dates and VAT rows are kept in it
    QString NomeUtente;                   // written on every journal article saved
};

// The posting context of a program context: its default currency and the login name.
ContestoContabile ContestoDi(const Contesto& c);

}  // namespace contabilita
