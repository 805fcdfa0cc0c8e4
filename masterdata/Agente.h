#pragma once
// An agent as a typed record: its party (a supplier, chosen once) and its commission rule. The
// percentages are kept as typed (or as shown for a stored row), because the checks tell which
// of them cannot be read.

#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

#include "core/Record.h"
#include "masterdata/modAgenti.h"

class Contesto;

struct Agente {
    using Chiave = qint32;  // the party's idCliFor
    using Scritto = Record::RigaScritta<Chiave>;

    qint32 idCliFor = -1;  // -1: no party chosen
    QString TipoProvvigione = QStringLiteral("F");  // "F", "S" or "A"
    QString ProvvFissa;
    std::array<QString, modAgenti::NumeroFasce> FasciaFin;
    std::array<QString, modAgenti::NumeroFasce> FasciaProvv;

    static std::optional<Agente> Leggi(Contesto& c, const Chiave& idCliFor);
    bool Aggiunta() const { return m_letti.isEmpty(); }
    // The checks of modAgenti, then a party that is an agent already.
    Esiti Valida(Contesto& c, Domande& domande) const;
    // Every band is written, whatever the method.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    // An agent that parties or invoices refer to raises db::ErrRiferimento; its party stays.
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& idCliFor);

private:
    void DaValori(const QVariantList& v);
    QVariantList m_letti;
};
static_assert(RecordTipizzato<Agente>);
