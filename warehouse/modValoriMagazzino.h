#pragma once
// Small conversions the stock windows and routines share: numbers typed the Italian way, and
// questions whose default answer is Yes.

#include <QString>

#include "core/Record.h"

namespace modValoriMagazzino {

// The number a box holds (decimal comma, optional grouping); 0 for a blank or what is not a
// number.
double Numero(const QString& testo);
// The value with as many decimals as it has, decimal comma, no grouping ("2,5", "4").
QString Testo(double valore);

// The message box with Yes as the default answer.
class DomandeSi : public Domande {
public:
    bool Chiedi(const QString& domanda) override;
};

}  // namespace modValoriMagazzino
