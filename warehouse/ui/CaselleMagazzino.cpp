#include "warehouse/ui/CaselleMagazzino.h"

#include <QLineEdit>

namespace CaselleMagazzino {

QLineEdit* Casella(QWidget* genitore, const char* nome, int lunghezza)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(lunghezza);
    return c;
}

}  // namespace CaselleMagazzino
