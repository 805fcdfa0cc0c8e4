#include "warehouse/ui/CaselleMagazzino.h"

#include <QLineEdit>

#include "core/ui/LimiteColonna.h"

namespace CaselleMagazzino {

QLineEdit* Casella(QWidget* genitore, const char* nome, int lunghezza)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(lunghezza);
    return c;
}

QLineEdit* Casella(QWidget* genitore, const char* nome, const ColonnaDb& colonna)
{
    QLineEdit* c = Casella(genitore, nome, limitecolonna::Lunghezza(colonna));
    limitecolonna::Applica(c, colonna);
    return c;
}

}  // namespace CaselleMagazzino
