#pragma once
// Deleting a document from its browse window: rows, header, the links other documents hold to
// it and its counter, and for the invoice kinds the registration whole, all in one unit. The
// question before it tells, for the invoice kinds, whether the journal or the sales VAT register
// has already been printed in final form over the registration's date.
//
//     EliminazioneDocumenti::Elimina(s, ctx, tipo, id);                       // in the caller's unit
//     EliminazioneDocumenti::EliminaDocumento(ctx, domande, esiti, tipo, id); // the command

#include <QString>

#include "core/TipiDocumento.h"

class Contesto;
class Domande;
class Esiti;
namespace modErroriCondivisione { class Scrittura; }

namespace EliminazioneDocumenti {

using documenti::TipoDocumento;

// The question asked before deleting the document.
QString Domanda(Contesto& ctx, TipoDocumento tipo, qint32 idDocumento);
// The notice when the database refuses the delete (other rows still refer to the document).
QString MessaggioRifiuto(TipoDocumento tipo);

// Deletes the document in the caller's unit; a document gone meanwhile raises 3167.
void Elimina(modErroriCondivisione::Scrittura& s, Contesto& ctx, TipoDocumento tipo, qint32 idDocumento);

enum class Esito {
    Eliminato,
    NonEliminato,  // no right, No to the question, refused or given up: nothing changed
    Esterno,       // handed to the external delete program of delivery notes
};

// "&Elimina": the right to delete, the external program of delivery notes, the question (for
// an invoice whose registration moves a closed year's balances, that question too), then the
// deletion with the interactive write protocol; a document other rows still refer to is
// refused with a notice in `esiti`.
Esito EliminaDocumento(Contesto& ctx, Domande& domande, Esiti& esiti, TipoDocumento tipo, qint32 idDocumento);

}  // namespace EliminazioneDocumenti
