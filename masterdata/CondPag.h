#pragma once
// A payment term as a typed record: its description and up to four instalments. The shares and
// days are kept as typed (or as shown for a stored row: 0 as blank), because the checks tell
// which of them cannot be read.

#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

#include "core/Record.h"
#include "masterdata/Tabelle.h"
#include "masterdata/modCondPag.h"

struct CondizionePagamento : modTabelle::RigaTabella<CondizionePagamento, qint32> {
    qint32 idCondPag = 0;
    QString Descrizione;
    modCondPag::Testi Percentuale;  // "16,75"; blank is 0
    modCondPag::Testi Giorni;       // blank is 0
    std::array<bool, modCondPag::NumeroRate> FineMese{};
    bool RicevutaBancaria = false;

    // Every check runs: "Descrizione mancante", "Prima percentuale mancante", the sum of 100,
    // then the first unreadable days. A term in use by parties, documents or registrations
    // is not deleted.
    Esiti Valida(Contesto& c, Domande& domande) const;

    // The shares and days written as the checks read them.
    static const campi::Tabella<CondizionePagamento>& Campi();
};
static_assert(RecordTipizzato<CondizionePagamento>);
