/*
 * Turns typed text into exact numbers and numbers back into text, normalising both ways and taking
 * unreadable text as zero.
 */
#include "warehouse/modValoriMagazzino.h"

#include "core/modTesto.h"

namespace modValoriMagazzino {

decimale::Numero Decimale(const QString& testo)
{
    try {
        return decimale::Normalizzato(modTesto::ValoreDecimale(testo));
    } catch (const modTesto::ErroreValore&) {
        return {};
    }
}

QString Testo(const decimale::Numero& valore)
{
    const decimale::Numero p = decimale::Normalizzato(valore);
    return decimale::Testo(p.cifre, p.scala, false);
}

}  // namespace modValoriMagazzino
