#pragma once
// The register framework: the browse window lists a table in a grid, the edit window shows one
// row of the same recordset in plain controls; these routines open, save, move and delete for
// every such pair. A window takes part by deriving from the contract and offering its members.
//
//   class frmEditVettori : public QDialog, public modArchivi::FinestraModifica { ... };
//   class frmBrVettori : public QDialog, public modArchivi::FinestraElenco { ... };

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

// Further writes of a save or delete, run inside the same transaction through the given
// Scrittura (each statement with its own values); empty for none.
using AltreIstruzioni = std::function<void(modErroriCondivisione::Scrittura&)>;

// An edit window whose typed record validates and writes itself: the framework then writes no
// row of rsAna but runs the record's write in the unit of work and shows the row written.
class RecordFinestra {
public:
    virtual ~RecordFinestra() = default;
    // Writes the record the controls hold (already validated) in the caller's unit, on a copy;
    // returns the key of the row written.
    virtual QVariant ScriviRecord(modErroriCondivisione::Scrittura& s) = 0;
    // The unit was committed: the copy written becomes the window's record.
    virtual void RecordConfermato() = 0;
    // The key column of the table, to find the row written among rsAna's.
    virtual QString ColonnaChiave() const = 0;
    // True when the last save wrote other rows of the same table too: they are read again.
    virtual bool CambiaAltreRighe() const { return false; }
};

// The edit-window contract.
class FinestraModifica {
public:
    virtual ~FinestraModifica() = default;

    int CurAz = 0;
    bool DatiModificati = false;
    bool AggiuntiRecords = false;
    db::Recordset* rsAna = nullptr;
    // The fields of the current row of rsAna as they were when shown, in field order: the
    // reference of the optimistic check.
    QVariantList ValoriLetti;

    virtual QDialog* Finestra() = 0;
    // Checks the controls and shows its own messages; true when the record may be saved.
    virtual bool RecordValidated() = 0;
    // Copies the controls into the current row of rsAna (already in add or edit mode).
    virtual void DaControlsARecord() = 0;
    // Shows the current row of rsAna and ends with RicordaValoriLetti().
    virtual void DaRecordAControls() = 0;
    virtual void SvuotaControls() = 0;
    // A database error that is not a sharing error: 1 not handled (the program ends), 2 handled
    // (the window has shown its message; the save gives up), 3 try the save again.
    virtual int GestisciErroriParticolari(int numero, const QString& descrizione) { return 1; }
    // Reads rsAna again in its order and makes the row added last the current one.
    virtual void RiordinaAddNew();
    // "&Prec." and "&Succ." (and PgUp, PgDn): save a changed row and move. A window with
    // further writes overrides them to pass its AltreIstruzioni.
    virtual void cmdPrec_Click();
    virtual void cmdSucc_Click();
    // The window's typed record, null for a window that writes rsAna's row itself.
    virtual RecordFinestra* RecordTipizzato() { return nullptr; }

    bool Aggiunta() const { return CurAz == AzAggiunta || CurAz == AzAggiuntaEsterna; }
    // The bookmark of the row saved last: the one the typed record wrote, else rsAna's.
    QVariant UltimoSalvato() const;
    // The key of the row the typed record wrote last; invalid before a save.
    QVariant UltimaChiave;

protected:
    // Remembers the current row of rsAna as read and marks the controls unchanged.
    void RicordaValoriLetti();
};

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

// Makes the edit window, which pops CurAz while it is built; the framework deletes it once it
// has closed (so it must not delete itself on close).
using CreaFinestra = std::function<FinestraModifica*()>;

// Show the edit window for adding (CurAz 1) or changing (CurAz 2) the current row, then delete
// it; after adds the row added last becomes current (RiposizionaDopoAggiunta) and the grid shows
// the rows as the edit window left them. Return the window's result.
int ApriEditAggiunta(FinestraElenco& elenco, const CreaFinestra& crea);
int ApriEditModifica(FinestraElenco& elenco, const CreaFinestra& crea);
// A double click in the grid.
void ModificaDaGriglia(FinestraElenco& elenco);
// Ins and Del without Shift, Ctrl or Alt start adding and deleting; true when the key was used.
bool TastiInsCanc(FinestraElenco& elenco, int tasto, Qt::KeyboardModifiers modificatori);
bool TastiInsCanc(FinestraElenco& elenco, QKeyEvent* evento);
// Page Up and Page Down move to the previous and next row; the key is then set to 0.
bool TastiPagina(FinestraModifica& finestra, int& tasto, Qt::KeyboardModifiers modificatori);
bool TastiPagina(FinestraModifica& finestra, QKeyEvent* evento);

// Saves the edit window's record: validation, then in one transaction the optimistic check
// against ValoriLetti, the row and the further writes (a window with a typed record: its
// write, then the further writes). True when saved.
bool SalvaRecord(FinestraModifica& finestra, db::Recordset& rsAna, const QVariantList& valoriLetti,
                 const AltreIstruzioni& altre = {});
bool SalvaRecord(FinestraModifica& finestra, const AltreIstruzioni& altre = {});
// The OK button: saves a changed record, then closes the window, or after an add with
// "Inserimenti multipli" on empties it and gives the focus to `fuoco`.
void ConfermaRecord(FinestraModifica& finestra, QWidget* fuoco, const AltreIstruzioni& altre = {});
// The same with the window's own save (true when saved).
void Conferma(FinestraModifica& finestra, QWidget* fuoco, const std::function<bool()>& salva);
// Save a changed record, then move; on a failed save stay on the record.
void RecordSuccessivo(FinestraModifica& finestra, const AltreIstruzioni& altre = {});
void RecordPrecedente(FinestraModifica& finestra, const AltreIstruzioni& altre = {});
// Saves a changed record with `salva` (false: stay), then moves one row of rsAna and shows it;
// at either end it stays on the last or first row. Add windows do not move.
void SpostaRecord(FinestraModifica& finestra, const std::function<bool()>& salva, bool avanti);
// After adds the row added last becomes current; ApriEditAggiunta calls it once the window has
// closed, windows shown otherwise call it while they unload.
void RiposizionaDopoAggiunta(FinestraModifica& finestra);
// Asks `domanda` (No is the default) and deletes the current row of Data1; a row other tables
// refer to is kept and `messaggioInUso` shown. True when deleted.
bool EliminaRecord(FinestraElenco& elenco, const QString& domanda, const QString& messaggioInUso,
                   const AltreIstruzioni& altre = {});

// True when a field stored now differs from the value read: Null against a value counts as a
// change, Null against Null does not.
bool ValoreCambiato(const QVariant& letto, const QVariant& attuale);

}  // namespace modArchivi
