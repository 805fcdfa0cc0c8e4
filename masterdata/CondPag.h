#pragma once
// A payment term as a typed record: its description and up to four instalments. The shares and
// days are kept as typed (or as shown for a stored row: 0 as blank), because the checks tell
// which of them cannot be read.

#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

#include "core/Record.h"
#include "masterdata/modCondPag.h"

class Contesto;

struct CondizionePagamento {
    using Chiave = qint32;  // idCondPag
    using Scritto = Record::RigaScritta<Chiave>;

    qint32 idCondPag = 0;
    QString Descrizione;
    modCondPag::Testi Percentuale;  // "16,75"; blank is 0
    modCondPag::Testi Giorni;       // blank is 0
    std::array<bool, modCondPag::NumeroRate> FineMese{};
    bool RicevutaBancaria = false;

    static std::optional<CondizionePagamento> Leggi(Contesto& c, const Chiave& id);
    bool Aggiunta() const { return m_letti.isEmpty(); }
    // Every check runs: "Descrizione mancante", "Prima percentuale mancante", the sum of 100,
    // then the first unreadable days.
    Esiti Valida(Contesto& c, Domande& domande) const;
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    // A term that parties, documents or registrations use raises db::ErrRiferimento.
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& id);

private:
    void DaValori(const QVariantList& v);
    QVariantList m_letti;
};
static_assert(RecordTipizzato<CondizionePagamento>);
