#pragma once
// The writes of a document from a window or a command: the interactive write protocol (lock
// waits, Retry/Annulla) around the engine operations of modDocumenti, with the messages and
// the question shown here.

#include <QString>

#include "documents/modDocumenti.h"

class Contesto;
namespace db { class Connessione; }

namespace ScrittureDocumenti {

using documenti::TipoDocumento;

// The handler of a write's database error: 1 for any error but 3022; for 3022 the kind's
// duplicate-number message and 2.
int MessaggioNumeroDuplicato(int numero, const QString& descrizione, TipoDocumento tipo);
// The whole save on `c` with its messages; true when committed (the record then holds the new
// id, number and stamp).
bool Salva(Contesto& ctx, db::Connessione& c, modDocumenti::Documento& doc, const modDocumenti::ScrittureAggiuntive& azioni = {});
// Asks `domanda` (No the default), deletes; a document still referred to shows `messaggioInUso`.
bool Cancella(db::Connessione& c, const QString& domanda, const QString& messaggioInUso, TipoDocumento tipo, qint32 idDocumento,
              const modDocumenti::AltreIstruzioni& altre = {});
// The printed mark after a print job, with the below-minimum notice after the commit.
bool SegnaStampato(Contesto& ctx, db::Connessione& c, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci,
                   bool scarica, qint32 causale);

}  // namespace ScrittureDocumenti
