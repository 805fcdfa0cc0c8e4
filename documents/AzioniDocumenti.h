#pragma once
// What the browse windows do to stored documents besides entering them: a customer order's
// articles committed in stock, and a delivery note marked as invoiced by hand. Each runs in the
// caller's unit of work.

#include <QtGlobal>

class Contesto;
namespace modErroriCondivisione { class Scrittura; }
namespace db { class Connessione; }

namespace AzioniDocumenti {

// Adds the quantity of each row of the customer order that names an article and has a quantity
// above zero to that article's committed quantity (once per row), and marks the order
// committed. Nothing releases a commitment: committing again adds the quantities again.
// Returns the rows that committed an article.
int ImpegnaOrdine(modErroriCondivisione::Scrittura& s, Contesto& ctx, qint32 idOrdine);
// True once the order was committed.
bool OrdineImpegnato(db::Connessione& c, qint32 idOrdine);

// The party of a document of the header table of a kind; nothing when the document is gone.
struct Parte {
    bool trovata = false;
    qint32 idCliFor = 0;
};
Parte ParteFattura(db::Connessione& c, qint32 idFattura);
Parte ParteDdt(db::Connessione& c, qint32 idDdt);

// Links the delivery note to the invoice that invoices it. False (nothing written) when the
// delivery note is gone or another user linked it to an invoice meanwhile.
bool SegnaDdtFatturato(modErroriCondivisione::Scrittura& s, Contesto& ctx, qint32 idDdt, qint32 idFattura);

}  // namespace AzioniDocumenti
