#include "warehouse/modValoriMagazzino.h"

#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "platform/Decimale.h"

namespace modValoriMagazzino {

double Numero(const QString& testo)
{
    try {
        return modTesto::ValoreDouble(testo);
    } catch (const modTesto::ErroreValore&) {
        return 0;
    }
}

QString Testo(double valore)
{
    const auto n = decimale::DaDouble(valore);
    if (!n)
        return QString::number(valore);
    const decimale::Numero p = decimale::Normalizzato(*n);
    return decimale::Testo(p.cifre, p.scala, false);
}

bool DomandeSi::Chiedi(const QString& domanda) { return modMessaggi::ChiediConferma(domanda); }

}  // namespace modValoriMagazzino
