#include "core/ui/AperturaDitta.h"

#include <QDialog>
#include <QString>

#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/RegistroFinestre.h"

namespace AperturaDitta {

namespace {

// The login the firm's row asks when nobody is in; cancelled (or missing), the firm is closed.
bool Accesso(QWidget* genitore)
{
    Contesto& c = Contesto::Corrente();
    if (!modUtenti::AccessoDaChiedere(c))
        return true;
    // Nobody may work on a firm whose access control is on without logging in first.
    const int esito = RegistroFinestre::Apri(QStringLiteral("frmChiediUtente"), genitore);
    if (esito == QDialog::Accepted && !modUtenti::AccessoDaChiedere(c))
        return true;
    modDatabase::ChiudiDatabase();
    if (esito < 0)
        modMessaggi::Messaggio(QString::fromUtf8(TestoLoginMancante));
    return false;
}

}  // namespace

bool Apri(QWidget* genitore)
{
    if (modDatabase::DatabaseDitta())
        return true;
    Contesto& c = Contesto::Corrente();
    {
        Clessidra clessidra(genitore);
        if (!modDatabase::ApriDatabase(false))
            return false;
        if (!c.OpzioniDellaDitta) {
            // What start-up read without the file (or from the one replaced) gives way to the
            // firm's own settings: its access control, its users, its values.
            const QStringList avvisi = modOpzioni::LeggiOpzioni(c);
            c.OpzioniDellaDitta = true;
            avvisi::Mostra(avvisi);
        }
    }
    return Accesso(genitore);
}

bool AccessoSenzaControlli(QWidget* genitore)
{
    Contesto& c = Contesto::Corrente();
    // A row that does not read counts as access control on.
    if (!c.OpzioniDellaDitta)
        modOpzioni::LeggiOpzioniArchivio(c);
    return Accesso(genitore);
}

}  // namespace AperturaDitta
