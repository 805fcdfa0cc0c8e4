#pragma once
// An account of the chart as a typed record: read, validated and written without a window.
// The levels (Conto, SConto, SSConto) come from the code; a conto or sottoconto takes the
// kind (Tipo) of its mastro, and a mastro's kind goes to every account beneath it.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/CampiRecord.h"
#include "core/Record.h"

class Contesto;
namespace db { class Recordset; }

struct PianoConti {
    using Chiave = QString;  // the code, as stored
    using Scritto = Record::RigaScritta<Chiave>;

    QString idConto;  // as typed or stored: "2.12.123" is 002.012.123
    QString Descrizione;
    QString ClienteFornitore = QStringLiteral("A");  // "C" clients, "F" suppliers, "A" any other
    bool IgnoraInSituazioneContabile = false;
    QString Tipo = QStringLiteral("SP");  // "SP" balance sheet, "CE" income statement
    QString Tipo2;                        // "AC" assets/costs, "PR" liabilities/revenues, "" none

    static std::optional<PianoConti> Leggi(Contesto& c, const QString& idConto);
    static PianoConti DaRiga(const db::Recordset& rs);

    bool Aggiunta() const { return m_letti.isEmpty(); }
    // The code as it was read, empty for a new account.
    QString CodiceLetto() const;
    // The checks of the account's edit window, in order, stopping at the first refusal: code,
    // description, a well-written code, no code change under dependent accounts, the mastro of
    // a conto, the conto of a sottoconto.
    Esiti Valida(Contesto& c, Domande& domande) const;
    // Adds or changes the row in the caller's unit (a changed code included); a row changed or
    // deleted by another user since it was read raises 3197 or 3167 and nothing is written.
    // A mastro's kind is carried to the accounts beneath it. Returns the row as stored.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    // Once committed: the record is the stored copy.
    void Applica(Contesto& c, const Scritto& scritto);
    // An account that journal rows, templates or parties use raises db::ErrRiferimento.
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& idConto);

    // The levels are written from the code, never read back.
    static const campi::Tabella<PianoConti>& Campi();

private:
    QVariantList m_letti;  // the row as read; empty for a new account
};

static_assert(RecordTipizzato<PianoConti>);
