#pragma once
// Stored numbers read one way: what DaDb does with a number kept as text, and the same reading
// without the refusal for the grids, which must not throw from a cell.

#include "platform/Decimale.h"

namespace decimale {

// A number stored as text in a numeric column, read as the field tables read it: Italian
// notation with a point standing for the decimal comma ("1,5", "1.5", "-3"); a blank text is 0.
// Nothing for a text that is no number ("1e3", "abc"): DaDb refuses it as damaged data
// (RifiutoOperazione).
std::optional<Numero> DaTestoDb(QStringView testo);
// DaDb without the refusal: nothing for a stored text that is no number.
std::optional<Numero> LeggiDb(const QVariant& valore);

}  // namespace decimale
