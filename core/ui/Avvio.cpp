#include "core/ui/Avvio.h"

#include <QApplication>

namespace Avvio {
int Esegui(QApplication& app) { return 0; }
}
