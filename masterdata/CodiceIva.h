#pragma once
// A VAT code as a typed record. The code, the rate and the deductible percentage are kept as
// typed (or as shown for a stored row), because the checks tell which of them cannot be read;
// the code of a stored row never changes. Once a document or a registration uses the code, its
// rate, deductible percentage and flags stay as they were booked: only the description changes.

#include <QString>
#include <QVariantList>
#include <optional>

#include "core/Record.h"
#include "masterdata/Tabelle.h"
#include "masterdata/modCodiciIva.h"

struct CodiceIva : modTabelle::RigaTabella<CodiceIva, qint32> {
    // `rifiuto`: a document or a registration used the code before the write (nothing written).
    struct Scritto : Record::RigaScritta<qint32> {
        QString rifiuto;
    };

    QString idTabIVA;     // digits, not beginning with 0
    QString Descrizione;
    QString Aliquota;     // "22,5"; blank is 0
    QString PercDetr;     // blank is 0
    bool Esente = false;  // the five natures, at most one of them
    bool NonImponibile = false;
    bool EsclusoFuoriCampo = false;
    bool NonEsposta = false;
    bool IgnoraInElencoCliFor = false;
    bool ReverseCharge = false;

    // A blank rate or percentage is 0, as the checks read it.
    void Completa();
    // The checks of modCodiciIva in their order, then a code another row has, then a rate,
    // percentage or flag changed on a code documents or registrations use. A code that
    // articles, documents or registrations use is not deleted.
    Esiti Valida(Contesto& c, Domande& domande) const;
    // Takes the check of a code in use again inside the unit: a document saved since Valida
    // gives the unit up with `rifiuto`.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;

    // The first column changed from the row as read among those that decide a booked
    // document's VAT and where its amounts go in the registers, the settlement and the lists
    // (the rate, the deductible percentage, the six flags); nothing for a new code.
    std::optional<QString> ColonnaFissaCambiata() const;

    // Those columns' values as the checks read them: what a document's figures were computed with.
    modCodiciIva::ValoriFissi Fissi() const;
    // The stored code's, read through the field table; nothing when no row has it.
    static std::optional<modCodiciIva::ValoriFissi> LeggiFissi(db::Connessione& c, qint32 codice);

    // A stored row keeps its code; the rate and percentage are written as the checks read them.
    static const campi::Tabella<CodiceIva>& Campi();
};
static_assert(RecordTipizzato<CodiceIva>);
