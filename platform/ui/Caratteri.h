#pragma once
// Fonts named by the program that Linux lacks map to metric-compatible ones.

#include <QFont>
#include <QString>

#include "platform/Stampante.h"

namespace Caratteri {

// The installed family that stands for the name ("Courier New" is Liberation Mono when it is
// missing); empty when neither the name nor its stand-in is installed.
QString Famiglia(const QString& nome);

// The font for a printer font record; false when its family is not to be had.
bool Font(const Stampante::Carattere& carattere, QFont& font);

}  // namespace Caratteri
