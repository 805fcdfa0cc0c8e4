#pragma once
// A VAT code as a typed record. The code, the rate and the deductible percentage are kept as
// typed (or as shown for a stored row), because the checks tell which of them cannot be read;
// the code of a stored row never changes.

#include <QString>
#include <QVariantList>
#include <optional>

#include "core/Record.h"

class Contesto;

struct CodiceIva {
    using Chiave = qint32;  // idTabIVA
    using Scritto = Record::RigaScritta<Chiave>;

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

    static std::optional<CodiceIva> Leggi(Contesto& c, const Chiave& codice);
    bool Aggiunta() const { return m_letti.isEmpty(); }
    // A blank rate or percentage is 0, as the checks read it.
    void Completa();
    // The checks of modCodiciIva in their order, then a code another row has.
    Esiti Valida(Contesto& c, Domande& domande) const;
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    // A code that articles, documents or registrations use raises db::ErrRiferimento.
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& codice);

private:
    void DaValori(const QVariantList& v);
    QVariantList m_letti;
};
static_assert(RecordTipizzato<CodiceIva>);
