/*
 * Opens a window by name, or shows a notice when RegistroFinestre does not know it.
 */
#include "masterdata/ui/ComandoFinestra.h"

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/RegistroFinestre.h"

namespace ComandoFinestra {

QString TestoNonDisponibile() { return QStringLiteral("Questa funzione non è ancora disponibile in questa versione di Brevix."); }

bool Apri(const QString& nome, const QVariant& parametro, QWidget* genitore)
{
    if (!RegistroFinestre::Esiste(nome)) {
        modMessaggi::Notifica(TestoNonDisponibile());
        return false;
    }
    // Pushed only once the window is known to exist, so a refused command leaves nothing on the
    // stack.
    if (parametro.isValid())
        StackParametri::Push(parametro);
    RegistroFinestre::Apri(nome, genitore);
    return true;
}

}  // namespace ComandoFinestra
