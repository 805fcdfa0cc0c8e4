#pragma once
// Texts and numbers as cash registers and their driver programs take them: the single-byte
// Windows code page, texts without control characters, and the four number forms.

#include <QByteArray>
#include <QString>

#include "platform/Decimale.h"
#include "platform/Importo.h"

namespace TestoDispositivo {

// Windows-1252 by the program's own table: the euro sign is 0x80, a character outside the
// table becomes "?".
QByteArray Cp1252(const QString& testo);
// Every character below 32, and 127, becomes a blank, so a text cannot add a command or record.
QString SenzaControlli(const QString& testo);

// Point as separator, no grouping, only the decimals needed, no zero before the point below 1
// (3, 12.5, .5, -2.25).
QString FormaSemplice(const decimale::Numero& n);
// The Italian regional form: comma, a zero before it, no grouping (3, 12,5, 0,5).
QString FormaRegionale(const decimale::Numero& n);
// The amount × 100 rounded to a whole number (12.5 gives 1250).
QString Centesimi(const decimale::Numero& n);
// At least one integer digit and two decimals, each character a key: 1..9 the bytes 1..9, 0 the
// byte 10, the separator 13 (12.5 gives 1 2 13 5 10).
QByteArray CodiciTasto(const decimale::Numero& n);

inline decimale::Numero Numero(const Importo& i) { return {i.Decimillesimi(), 4}; }

}  // namespace TestoDispositivo
