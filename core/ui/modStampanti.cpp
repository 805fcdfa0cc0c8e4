#include "core/ui/modStampanti.h"

#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "platform/ui/Caratteri.h"

#include <QPrinterInfo>

namespace modStampanti {

int NumeroStampantiInstallate() { return int(QPrinterInfo::availablePrinterNames().size()); }

bool ControllaStampanti()
{
    // The PDF printer is always there: the refusal for a computer without printers, which
    // would also stop reports shown on screen, can no longer occur.
    return NumeroStampantiInstallate() + 1 > 0;
}

bool ImpostaFontStampante(QFont& fontStampante, const CarattereStampa& carattere)
{
    if (carattere.Nome.trimmed().isEmpty()) {
        modMessaggi::Messaggio(modStampa::AvvisoCarattereMancante());
        return false;
    }
    QFont font;
    if (!Caratteri::Font({carattere.Nome, double(carattere.Punti), carattere.Grassetto, false}, font)) {
        modMessaggi::Messaggio(modStampa::AvvisoCarattereNonAssegnabile());
        return false;
    }
    fontStampante = font;
    return true;
}

}  // namespace modStampanti
