/*
 * Turns modTesto's validity tests and a Null test into fixed notices; the functions share no state
 * and can be called in any order.
 */
#include "core/ui/modControlli.h"

#include "core/modMessaggi.h"
#include "core/modTesto.h"

namespace modControlli {

bool ControllaCodiceFiscale(const QString& codice, bool mostra)
{
    if (modTesto::CodiceFiscaleValido(codice))
        return true;
    // Without `mostra` the failure is silent, so the caller must act on the false returned.
    if (mostra)
        modMessaggi::Notifica(QStringLiteral("Codice fiscale non corretto"));
    return false;
}

bool ControllaPartitaIva(const QString& partitaIva, bool mostra)
{
    if (modTesto::PartitaIvaValida(partitaIva))
        return true;
    if (mostra)
        modMessaggi::Notifica(QStringLiteral("Partita I.V.A. non corretta"));
    return false;
}

void AvvisoIvaPreferenziale(const QVariant& codice)
{
    // Only Null counts as no code: a 0 still brings up the warning.
    if (codice.isNull())
        return;
    modMessaggi::Notifica(QStringLiteral("ATTENZIONE: per questo cliente è stato definito un codice I.V.A. preferenziale.\r\n\r\n"
                                         "Questo codice I.V.A. verrà utilizzato al posto di quello memorizzato nel magazzino per i vari articoli."));
}

}  // namespace modControlli
