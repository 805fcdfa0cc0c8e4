#include <QApplication>

#include "core/ui/Avvio.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return Avvio::Esegui(app);
}
