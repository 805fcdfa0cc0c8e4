#pragma once
// Copying an article under a new code, with its supplier links.

#include <QString>

#include "core/Record.h"

class Contesto;

namespace modCopiaArticoli {

// The checks of "OK" in order: the source code, the new code, the source present, the new one
// absent. Fields: "txtCodVecchio" or "txtCodNuovo".
Esiti ValidaCopia(Contesto& c, const QString& vecchio, const QString& nuovo);

// In the caller's unit: a new Magazzino row with every column of the source except the code,
// the barcode (none), the stock and the committed quantity (0); one new link per link of the
// source without the supplier's code and the last load date. No journal rows, no bill of
// materials. Blank codes copy nothing.
void CopiaArticolo(modErroriCondivisione::Scrittura& s, const QString& nuovo, const QString& vecchio);

QString TestoVecchioMancante();
QString TestoNuovoMancante();
QString TestoVecchioAssente();
QString TestoNuovoPresente();

}  // namespace modCopiaArticoli
