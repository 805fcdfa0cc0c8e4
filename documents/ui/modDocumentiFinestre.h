#pragma once
// What the document edit windows share: OK, "&Prec." and "&Succ." over the document record.
// A window takes part by deriving from FinestraDocumento: its DaControlsARecord fills
// `Documento` (header and rows) from the controls, its DaRecordAControls shows the document of
// the current row of rsAna after reading it with Documento::Leggi, and rebinds its rows grid.

#include "documents/modDocumenti.h"
#include "core/ui/modArchivi.h"

class QWidget;

namespace modDocumentiFinestre {

class FinestraDocumento : public modArchivi::FinestraModifica {
public:
    virtual documenti::TipoDocumento Tipo() const = 0;
    // The window's further writes for the saved document, inside the save's unit.
    virtual void AzioniUpdate(modErroriCondivisione::Scrittura& s, qint32 idDocumento);
    // The save may have changed the number: the number box shows it again.
    virtual void MostraNumero(qint32 numero) = 0;

    void cmdPrec_Click() override;
    void cmdSucc_Click() override;

    modDocumenti::Documento Documento;
};

// Validation, then the document save with its messages; true when committed.
bool SalvaDocumento(FinestraDocumento& f);
// OK: a changed document is saved (a failed save keeps the window open); after an add with
// "Inserimenti multipli" the window is emptied and `fuoco` gets the focus, otherwise it closes.
void ConfermaDocumento(FinestraDocumento& f, QWidget* fuoco);
// Save a changed document, then move to the next (previous) row of rsAna and show it.
void RecordSuccessivoGriglia(FinestraDocumento& f);
void RecordPrecedenteGriglia(FinestraDocumento& f);

}  // namespace modDocumentiFinestre
