#pragma once
// The open dialog for a picture file; the current folder (the firm's, on which every relative
// file name of the program depends) is the same afterwards.

#include <QString>

class QWidget;

namespace SceltaImmagine {

// The chosen path; empty when cancelled.
QString Scegli(QWidget* genitore);

}  // namespace SceltaImmagine
