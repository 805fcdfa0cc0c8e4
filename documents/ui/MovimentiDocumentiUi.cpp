#include "documents/ui/MovimentiDocumentiUi.h"

#include <QLineEdit>

#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/ui/DateGiornoUD.h"
#include "warehouse/modMagazzino.h"

namespace MovimentiDocumentiUi {

bool Registra(DateGiornoUD* dataDocumento, DateGiornoUD* dataMovimento, const MovimentiDocumenti::DatiMovimento& dati,
              const std::function<void(modErroriCondivisione::Scrittura&, Esiti&)>& operazione)
{
    const Esiti e = MovimentiDocumenti::ValidaDate(dati);
    if (!e.Valido()) {
        modMessaggi::Messaggio(e.Messaggi().first());
        (e.CampoFuoco() == u"txtDataDoc" ? dataDocumento : dataMovimento)->txtData()->setFocus();
        return false;
    }
    Esiti avvisi;
    bool ok = false;
    try {
        ok = modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
            // A unit run again starts its notices afresh.
            avvisi = Esiti();
            operazione(s, avvisi);
        });
    } catch (const RifiutoOperazione& x) {  // a cyclic bill, a reason not registered
        modMessaggi::Messaggio(x.Messaggio());
        return false;
    }
    // Nothing of a unit given up is shown.
    if (ok)
        for (const QString& avviso : avvisi.Messaggi())
            modMessaggi::Notifica(avviso);
    return ok;
}

}  // namespace MovimentiDocumentiUi
