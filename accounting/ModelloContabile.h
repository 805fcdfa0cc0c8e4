#pragma once
// An entry template (ModelliTestata with its rows) as a typed record: read, validated and
// written without a window. Kind "I" are the templates with VAT (TipoIVA "A", "V", "C"),
// kind "N" those without VAT (TipoIVA "N", offered by TipoIVARiferimento).

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "accounting/modModelli.h"
#include "core/CampiRecord.h"
#include "core/Record.h"

class Contesto;

struct ModelloContabile {
    using Chiave = qint32;  // idModello
    using Scritto = Record::RigaScritta<Chiave>;

    QString Descrizione;
    QString TipoIVA = QStringLiteral("A");
    QString TipoIVARiferimento = QStringLiteral("N");
    std::optional<qint32> idTabIVA;
    QString Scadenze = QStringLiteral("N");
    QString NotaAccredito = QStringLiteral("N");
    QList<RigaModello> Righe;

    std::optional<qint32> idModello;  // none: a new template

    // A new template of the kind ("I" or "N").
    static ModelloContabile Nuovo(const QString& tipo);
    static std::optional<ModelloContabile> Leggi(Contesto& c, qint32 idModello);

    bool Aggiunta() const { return !idModello.has_value(); }

    // The checks of the template window, in order: description, rows (trailing rows without an
    // account are dropped first, whatever the other checks say), each row's account, side and
    // amount type, and a description already used by another template.
    Esiti Valida(Contesto& c, Domande& domande);
    // Adds or changes the template with its rows in the caller's unit. A header changed or
    // deleted by another user since it was read raises 3197 or 3167; a description already
    // stored raises 3022; nothing is written then. Returns the header as stored.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    // Once committed: sets idModello and the copy the next write compares with.
    void Applica(Contesto& c, const Scritto& scritto);

    static QString TestoDescrizioneDuplicata();

    // The header's columns; the stamp is written at each save.
    static const campi::Tabella<ModelloContabile>& Campi();

private:
    QVariantList m_letti;
};

static_assert(RecordTipizzato<ModelloContabile>);
