#pragma once
// Work windows the user may not resize are fixed at their size once shown, growing when what
// they show needs more room: the window manager then offers no resize handle. Their own code
// gives them another size through Ridimensiona (modFinestre.cpp).

#include <QSize>

class QWidget;

namespace modFinestre {

void Ridimensiona(QWidget* finestra, QSize dimensione);
bool DimensioneFissa(const QWidget* finestra);

}  // namespace modFinestre
