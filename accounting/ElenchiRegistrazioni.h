#pragma once
// What the browses of the registrations with VAT and of the journal articles list: their
// sources, the filters (conditions with bound values) and the questions of their deletes.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>

class Contesto;
namespace db { class Connessione; }

namespace elenchi {

// A condition over the browse's source and the values it binds; or the refusal of what was
// typed (its message and the box it names: "data", "importo").
struct Filtro {
    QString condizione;
    QVariantList valori;
    QString errore;
    QString campo;
};

// ---- registrations with VAT ----
// The registrations with their party's usual name (NomeAbituale), a view of this connection.
QString SorgenteRegistrazioni(db::Connessione& c);
// The same with ImportoNellAnno: each registration's total in the currency of the session's
// year, as the registration window shows it (RegistrazioneIVA::TotaleNellAnno). An invoice's
// total kept in the firm's other currency shows as its VAT rows' own sum when it is them
// converted one by one, else converted at once.
QString SorgenteRegistrazioni(Contesto& c);
// The registrations of the session's accounting year; of one party when `idCliFor` is given,
// else of one kind ("A", "V") when `tipoIVA` is not empty.
Filtro FiltroRegistrazioni(Contesto& c, std::optional<qint32> idCliFor, const QString& tipoIVA);
// The question before deleting a registration of that date and kind: it names the journal
// and the VAT register already printed for it.
QString DomandaEliminaRegistrazione(Contesto& c, const QDate& dataRegistrazione, const QString& tipoIVA);
// The same for registrations deleted together (date and kind of each): it names the journal or
// a VAT register printed for any of them.
QString DomandaEliminaRegistrazione(Contesto& c, const QList<std::pair<QDate, QString>>& registrazioni);

// ---- journal articles ----
// The articles of the session's accounting year; only those without VAT when asked.
Filtro FiltroArticoli(Contesto& c, bool soloSenzaIVA);
// With a day (as typed, blank for any) and an amount (as typed, blank for any) in the currency
// of the session's year; a date or an amount that does not read is refused.
Filtro FiltroArticoli(Contesto& c, const QString& data, const QString& importo, bool soloSenzaIVA);
QString DomandaEliminaArticolo(Contesto& c, const QDate& dataArticolo);

}  // namespace elenchi
