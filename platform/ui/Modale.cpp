#include "platform/ui/Modale.h"

#include <QDialog>

namespace Modale {

namespace {
Gestore gestore;
}

int Mostra(QDialog* finestra)
{
    if (gestore)
        return gestore(finestra);
    return finestra->exec();
}

Gestore ImpostaGestore(Gestore g)
{
    Gestore prima = std::move(gestore);
    gestore = std::move(g);
    return prima;
}

}  // namespace Modale
