#pragma once
// The list of items sold at the counter, printed on paper when a sale is closed: one line a
// row in fixed-width columns whose widths come from the options (0 leaves a column out), the
// total under the last column.

#include <QDateTime>
#include <QStringList>

#include "documents/VenditaDettaglio.h"

class Contesto;
class Stampante;

namespace DistintaVendite {

// The lines of the list, title first, as they are printed.
QStringList Righe(Contesto& c, const VenditaDettaglio::ListaVendita& lista, const QDateTime& ora);

// One print job: the font and margins of the options, a line under the other. A failing
// printer throws ErroreStampante with the job dropped.
void Stampa(Contesto& c, Stampante& p, const VenditaDettaglio::ListaVendita& lista, const QDateTime& ora);

QString TestoErrore();

}  // namespace DistintaVendite
