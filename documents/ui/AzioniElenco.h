#pragma once
// The commands of the browse windows that change stored documents: each checks the modify right
// of its kind, asks what it must ask and writes through the documents' engine in one unit.

#include <QtGlobal>

class QWidget;

namespace AzioniElenco {

// "&Impegna" of customer orders. True when the order was committed.
bool ImpegnaOrdine(QWidget* finestra, qint32 idOrdine);
// "Seg&na come fatturato..." of delivery notes: the invoice is chosen by number and year. True
// when the delivery note was linked (or another user linked it meanwhile: the list must be read
// again either way).
bool SegnaComeFatturato(QWidget* finestra, qint32 idDdt);

}  // namespace AzioniElenco
