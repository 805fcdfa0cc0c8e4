#pragma once
// What every renderer prints a document from: the document with its party (and, for the kinds
// that carry goods, the destination), the payment terms' description and the rows split into
// printable lines; and the small rules the renderers share (withholding, codes never printed on
// delivery notes, the supplier's own codes on supplier orders).

#include <QString>
#include <optional>

#include "documents/modDocumenti.h"
#include "masterdata/CliFor.h"

class Contesto;

namespace DatiStampa {

struct DatiStampaDocumento {
    modDocumenti::Documento Documento;
    ::CliFor Cliente;        // the party
    ::CliFor Destinazione;   // the destination (accompanying invoices and delivery notes)
    QString DesPag;          // empty when the document names no payment terms
    QString UsaRitenutaAcconto;  // as stored: "S", "N" or anything else (the option decides)
    VociDocumento Voci;      // printable lines: descriptions wrapped at 40 (57 extended)
};

// The document with its party and rows; nothing when the document, its party or (accompanying
// invoices and delivery notes) its destination is missing.
std::optional<DatiStampaDocumento> ParteInizialeStampa(Contesto& ctx, TipoDocumento tipo, qint32 idDocumento);

inline const QString TestoAnagraficaMancante =
    QStringLiteral("Impossibile stampare il documento: cliente o destinazione non presente in archivio");

// Whether the withholding tax applies: "S" yes, "N" no, anything else as the option
// "Fatture con ritenuta d'acconto" says.
bool ApplicaRitenuta(const Contesto& ctx, const QString& usaRitenutaAcconto);
// The code is one of the CodiceDaNonStampareInDdt= codes (exact, case-sensitive).
bool CodiceNonStampabile(const Contesto& ctx, const QString& codice);
// Every row whose article has a non-blank code at the supplier `idClifor` takes that code.
void SostituisciCodiciFornitore(Contesto& ctx, VociDocumento& voci, qint32 idClifor);

}  // namespace DatiStampa
