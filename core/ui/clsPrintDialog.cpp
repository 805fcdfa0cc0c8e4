/*
 * Shows the printer window, trading values with it through StackParametri, and reports a cancelled
 * choice as an exception that SceltaStampante turns into false.
 */
#include "core/ui/clsPrintDialog.h"

#include <QApplication>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/frmclsPrintDialog.h"
#include "core/modOpzioni.h"
#include "core/ui/Clessidra.h"
#include "platform/ui/Modale.h"

void clsPrintDialog::ShowPrinter()
{
    // The copies go under the flag that announces them; on return the outcome is popped first,
    // then the copies.
    if (RestituisciNCopie)
        StackParametri::Push(nCopie);
    StackParametri::Push(RestituisciNCopie);
    {
        // The inner block destroys the window before its answer is popped.
        frmclsPrintDialog finestra(QApplication::activeWindow());
        Modale::Mostra(&finestra);
    }
    const bool ok = StackParametri::Pop().toBool();
    // After a cancel no copies are popped and nCopie keeps its value.
    if (ok && RestituisciNCopie)
        nCopie = qint16(StackParametri::Pop().toInt());
    if (!ok && CancelError)
        throw Annullato();
}

namespace modStampanti {

bool SceltaStampante()
{
    Clessidra clessidra(QApplication::activeWindow());
    // With the option off nothing is asked and the report goes ahead.
    if (!OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi)
        return true;
    clsPrintDialog dialogo;
    dialogo.Flags = 0x10000C;
    dialogo.CancelError = true;
    try {
        dialogo.ShowPrinter();
    } catch (const clsPrintDialog::Annullato&) {
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

}  // namespace modStampanti
