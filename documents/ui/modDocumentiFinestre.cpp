/*
 * Saves a document from its entry window and moves the window along the rows of the browse list.
 * Confirming and scrolling both hand SalvaDocumento to modArchivi as a callback, so they share one
 * validation and one write. A false result means that the document was refused or not written.
 */
#include "documents/ui/modDocumentiFinestre.h"

#include <QDialog>
#include <QWidget>

#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

namespace modDocumentiFinestre {

namespace {

// The connection of the browse window's rows, else the firm's.
db::Connessione& Connessione(const FinestraDocumento& f)
{
    if (f.rsAna && f.rsAna->ConnessioneDati())
        return *f.rsAna->ConnessioneDati();
    return modDatabase::Db();
}

}  // namespace

void FinestraDocumento::AzioniUpdate(modErroriCondivisione::Scrittura&, qint32) {}
void FinestraDocumento::cmdPrec_Click() { RecordPrecedenteGriglia(*this); }
void FinestraDocumento::cmdSucc_Click() { RecordSuccessivoGriglia(*this); }

bool SalvaDocumento(FinestraDocumento& f)
{
    if (!f.RecordValidated())
        return false;
    // The controls are copied into the record only after validation has passed.
    f.DaControlsARecord();
    f.Documento.Tipo = f.Tipo();
    if (!modDocumenti::SalvaDocumento(Connessione(f), f.Documento,
                                      [&f](modErroriCondivisione::Scrittura& s, qint32 id) { f.AzioniUpdate(s, id); }))
        return false;
    // Reached only after a successful write; a failed one leaves DatiModificati as it was, so the
    // changes still count as unsaved.
    f.MostraNumero(f.Documento.Numero);
    f.DatiModificati = false;
    return true;
}

void ConfermaDocumento(FinestraDocumento& f, QWidget* fuoco)
{
    modArchivi::Conferma(f, fuoco, [&f] { return SalvaDocumento(f); });
}

void RecordSuccessivoGriglia(FinestraDocumento& f)
{
    modArchivi::SpostaRecord(f, [&f] { return SalvaDocumento(f); }, true);
}
void RecordPrecedenteGriglia(FinestraDocumento& f)
{
    modArchivi::SpostaRecord(f, [&f] { return SalvaDocumento(f); }, false);
}

}  // namespace modDocumentiFinestre
