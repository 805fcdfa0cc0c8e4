#pragma once
// The browse windows of the registers: the actions an edit window is opened with, the keys and
// the double click that add, change and delete, and the delete of the current row. The edit
// windows themselves are record windows (core/ui/FinestraRecord.h).
//
//   class frmBrMagazz : public QDialog, public modArchivi::FinestraElenco { ... };

#include <QString>
#include <QVariantList>
#include <functional>
#include <qnamespace.h>

#include "core/modErroriCondivisione.h"

class QDialog;
class QKeyEvent;
class QWidget;
class ControlloDati;
namespace db { class Recordset; }

namespace modArchivi {

// Actions of an edit window, popped from the parameter stack while it loads.
enum Azione : int {
    AzAggiunta = 1,
    AzModifica = 2,
    AzAggiuntaEsterna = 4,  // add asked by another window, which gets the result back
    AzModificaEsterna = 5
};

// Further writes of a delete, run inside the same transaction through the given
// Scrittura (each statement with its own values); empty for none.
using AltreIstruzioni = std::function<void(modErroriCondivisione::Scrittura&)>;

// The browse-window contract.
class FinestraElenco {
public:
    virtual ~FinestraElenco() = default;
    virtual QWidget* Finestra() = 0;
    virtual ControlloDati& Data1() = 0;
    virtual void cmdIns_Click() = 0;  // "&Aggiungi"
    virtual void cmdDel_Click() = 0;  // "&Elimina"
    virtual void cmdVar_Click() = 0;  // "&Modifica"
};

// A double click in the grid.
void ModificaDaGriglia(FinestraElenco& elenco);
// Ins and Del without Shift, Ctrl or Alt start adding and deleting; true when the key was used.
bool TastiInsCanc(FinestraElenco& elenco, int tasto, Qt::KeyboardModifiers modificatori);
bool TastiInsCanc(FinestraElenco& elenco, QKeyEvent* evento);
// Asks `domanda` (No is the default) and deletes the current row of Data1; a row other tables
// refer to is kept and `messaggioInUso` shown. True when deleted.
bool EliminaRecord(FinestraElenco& elenco, const QString& domanda, const QString& messaggioInUso,
                   const AltreIstruzioni& altre = {});

// True when a field stored now differs from the value read: Null against a value counts as a
// change, Null against Null does not.
bool ValoreCambiato(const QVariant& letto, const QVariant& attuale);

}  // namespace modArchivi
