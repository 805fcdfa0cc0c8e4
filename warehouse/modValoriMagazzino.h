#pragma once
// Small conversions the stock windows and routines share: numbers typed the Italian way.

#include <QString>

#include "platform/Decimale.h"

namespace modValoriMagazzino {

// The exact number a box holds (decimal comma, optional grouping); 0 for a blank or what is
// not a number.
decimale::Numero Decimale(const QString& testo);
// The value with as many decimals as it has, decimal comma, no grouping ("2,5", "4").
QString Testo(const decimale::Numero& valore);

}  // namespace modValoriMagazzino
