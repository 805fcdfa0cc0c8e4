#pragma once
// An agent as a typed record: its party (a supplier, chosen once) and its commission rule. The
// percentages are kept as typed (or as shown for a stored row), because the checks tell which
// of them cannot be read.

#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

#include "core/Record.h"
#include "masterdata/Tabelle.h"
#include "masterdata/modAgenti.h"

struct Agente : modTabelle::RigaTabella<Agente, qint32> {
    qint32 idCliFor = -1;  // the party; -1: none chosen
    QString TipoProvvigione = QStringLiteral("F");  // "F", "S" or "A"
    QString ProvvFissa;
    std::array<QString, modAgenti::NumeroFasce> FasciaFin;
    std::array<QString, modAgenti::NumeroFasce> FasciaProvv;

    // The checks of modAgenti, then a party that is an agent already. Every band is written,
    // whatever the method; an agent that parties or invoices refer to is not deleted, and
    // its party stays in any case.
    Esiti Valida(Contesto& c, Domande& domande) const;

    // The party keyed, then the method and the percentages as the checks read them.
    static const campi::Tabella<Agente>& Campi();
};
static_assert(RecordTipizzato<Agente>);
