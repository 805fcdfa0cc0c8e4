#pragma once
// A VAT code as a typed record. The code, the rate and the deductible percentage are kept as
// typed (or as shown for a stored row), because the checks tell which of them cannot be read;
// the code of a stored row never changes.

#include <QString>
#include <QVariantList>
#include <optional>

#include "core/Record.h"
#include "masterdata/Tabelle.h"

struct CodiceIva : modTabelle::RigaTabella<CodiceIva, qint32> {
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
    // The checks of modCodiciIva in their order, then a code another row has. A code that
    // articles, documents or registrations use is not deleted.
    Esiti Valida(Contesto& c, Domande& domande) const;

    // A stored row keeps its code; the rate and percentage are written as the checks read them.
    static const campi::Tabella<CodiceIva>& Campi();
};
static_assert(RecordTipizzato<CodiceIva>);
