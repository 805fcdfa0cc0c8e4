#pragma once
// Payment terms (CondPag): at most four instalments, each a share of the amount in percent, a
// delay in days and an end-of-month mark. The shares must add up to exactly 100.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "platform/Decimale.h"

namespace modCondPag {

constexpr int NumeroRate = 4;
constexpr int DecimaliPercentuale = 12;
using Testi = std::array<QString, NumeroRate>;

QString TestoDomandaElimina();
QString TestoInUso();

// A share as typed ("16,75"), as a count of 10^-12; a blank text is 0. Nothing when it is not
// a number, has more than twelve decimals or more than three integer digits.
std::optional<decimale::Intero> LeggiPercentuale(const QString& testo);
// True when the four shares are readable and add up to exactly 100.
bool SommaCento(const Testi& percentuali);
// Days of delay as typed; a blank text is 0. Nothing unless digits only, at most 32767.
std::optional<int> LeggiGiorni(const QString& testo);

struct EsitoValidazione {
    QStringList messaggi;           // in the order shown
    QString fuoco;                  // the control named last, by object name
    bool valido = true;
    bool primoGiornoAZero = false;  // a blank first day box becomes "0"
};
// The edit window's checks: every one runs, so several messages may follow each other.
EsitoValidazione ValidaCondPag(const QString& descrizione, const Testi& percentuali, const Testi& giorni);

}  // namespace modCondPag
