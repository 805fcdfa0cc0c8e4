#pragma once
// Paying suppliers and collecting from clients by due date: the open due dates of one side,
// the templates without VAT that post them, the checks of a confirmation and the posting of
// one payment article of kind "M" per due date, all due dates of a confirmation in the
// caller's one unit of work.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/Record.h"
#include "platform/Importo.h"

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace pagamenti {

enum class Lato { Acquisti, Vendite };

// One open due date as the list shows it.
struct ScadenzaAperta {
    qint32 idMovimento = 0;
    qint32 idPrimanota = 0;
    QDate DataScadenza;
    Importo importo;  // in the firm's default currency
    QString NDocumento;
    QDate DataDocumento;
    QString NomeAbituale;
    qint16 Link = 0;  // LinkGiornaleTestata
};

// The open due dates of the side: of every party by due date then name, or of one party by
// due date.
QList<ScadenzaAperta> ScadenzeAperte(db::Connessione& c, Lato lato, std::optional<qint32> idCliFor = std::nullopt);

struct VoceModello {
    qint32 idModello = 0;
    QString descrizione;  // trimmed
};

// The templates without VAT referring to the side, by description; all templates without VAT
// when none refers to it.
QList<VoceModello> ModelliPerLato(db::Connessione& c, Lato lato);

Importo TotaleScadenze(const QList<ScadenzaAperta>& scadenze);

// One confirmation of the window.
struct Pagamenti {
    QList<ScadenzaAperta> selezionate;  // in the order of selection
    std::optional<VoceModello> modello;
    QString data;  // the registration date as typed
    QString descrizione;

    // The checks in order, the last being the confirmation question. Fields: "Scadenze",
    // "Modello", "Data", "Descrizione".
    Esiti Valida(Contesto& c, Domande& domande) const;
};

// What a posting gave: written, or given up with nothing written, with the message to show and
// the field it is about.
struct EsitoPagamenti {
    std::optional<QString> Rifiuto;
    QString CampoRifiuto;
    bool Registrati() const { return !Rifiuto; }
};

// Posts every selected due date in the caller's unit: one article of kind "M" built from the
// template, the payment date on the due date, and "Saldato" on the registration once none of
// its due dates stays open. The unit is given up, nothing written, when the template is gone
// ("Modello non trovato" on "Modello") or no recorded accounting year holds the date any more
// (another user deleted or narrowed it since Valida: EsercizioFiscale::TestoDataSenzaEsercizio
// on "Data").
EsitoPagamenti RegistraPagamentiIncassi(modErroriCondivisione::Scrittura& s, Contesto& c, const Pagamenti& p);

inline const QString TestoModelloNonTrovato = QStringLiteral("Modello non trovato");

}  // namespace pagamenti
