#pragma once
// Due dates of a registration with VAT (PrimanotaMovimenti): the date, the amount in the firm's
// default currency, the payment date (none while open) and the link number that ties a due
// date to its payment article in the journal. Computed from the payment terms (CondPag) with
// up to four instalments.
//
// Stored due dates are matched by their own identifiers, so a due date keeps its row, and with
// it the mark of an issued bank receipt (StampatoRIBA), whatever happens to the others.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "accounting/ContestoContabile.h"
#include "platform/Importo.h"

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

struct Scadenza {
    qint32 idMovimento = -1;  // the stored row as read; -1 for one added in memory
    qint32 idPrimanota = -1;  // the registration as read
    QDate DataScadenza;       // null date: none
    ::Importo Importo;        // in the firm's default currency
    QDate DataMovimento;      // payment date; null while open
    int Link = 0;             // LinkGiornaleTestata, above 0
};

namespace modScadenze {

// The due dates of a registration, by due date.
QList<Scadenza> CaricaScadenze(db::Connessione& c, qint32 idPrimanota);
// Makes the stored due dates of the registration equal to the list: an entry read from it
// rewrites its own row (the bank-receipt mark is kept), stored rows no longer listed are
// deleted, new entries are added.
void SalvaScadenze(modErroriCondivisione::Scrittura& s, qint32 idPrimanota, const QList<Scadenza>& elenco);
// A command other than the registration's own save changed rows of this due date (its
// payment, its bank-receipt mark, its amount): the registration holding it gets a new stamp in
// the caller's unit, so that a copy of it read before (an open window, an open invoice) is
// refused on save instead of writing its due dates and payment articles back as it read them.
void TimbraRegistrazioneDellaScadenza(modErroriCondivisione::Scrittura& s, qint32 idMovimento);

// Replaces the list by the instalments of the payment terms for a document total in the
// document's currency, converted to the default currency and rounded to its decimals; the last
// instalment takes the rest, so that shares of 100 % add up to the converted total. Payment
// terms that do not exist leave the list as it is and give false.
bool CalcolaScadenze(db::Connessione& c, QList<Scadenza>& elenco, const Importo& totale, qint32 idCondPag,
                     const QDate& dataDocumento, contabilita::Moneta monetaDocumento, contabilita::Moneta monetaDefault);
// The date of one instalment: from the end of the month when asked, then whole months for a
// multiple of 30 days (a month end stays a month end), else days.
QDate DataScadenzaRata(const QDate& data, int giorni, bool fineMese);

// A credit note whose amount went onto an earlier due date of its party: its own open due dates
// are settled by that on the note's date, with no payment article (no money moves, and the
// note's article already carries the party's side), so that they ask for nothing more.
void SaldaConNotaAccredito(QList<Scadenza>& elenco, const QDate& data);
// The SQL condition that a settled due date is a collection or a payment: a credit note's due
// date settled with no payment article (SaldaConNotaAccredito) moved no money, its amount being
// already off the earlier due date it went onto. `m` and `d` are the names the query gives the
// due date (PrimanotaMovimenti) and its registration (PrimanotaDocumenti).
QString CondizioneIncasso(const QString& m, const QString& d);

// A credit note that reduced an earlier due date leaves nothing that ties the two: the
// registration keeps only its due dates' shortfall. Ridotte is what the registration's due
// dates, as read, fall short of the amount they are held against, when a credit note of its
// party, kind and register could have taken it off (the note's question looks back a year);
// nothing otherwise, nor when there are none or they reach it. SommaCoerente holds them against
// that amount, or that amount less what was taken off, so that saving the record again asks
// nothing that saving it before the note would not have asked.
Importo Somma(const QList<Scadenza>& elenco);
Importo Ridotte(db::Connessione& c, qint32 idPrimanota, const QList<Scadenza>& elenco, const Importo& base);
bool SommaCoerente(const QList<Scadenza>& elenco, const Importo& base, const Importo& ridotte);

// The highest link of the list plus one (1 for an empty list).
int NuovoLinkScadenza(const QList<Scadenza>& elenco);
// A new, empty due date for the list: no date, no amount, open, with the next link.
Scadenza InizializzaScadenza(const QList<Scadenza>& elenco);
// Appends an empty due date; returns its position counted from 0.
int AggiungiScadenza(QList<Scadenza>& elenco);
// Appends the instalment that brings the due dates up to the document total, with no date;
// nothing when the total is 0, when the due dates sum to 0 (none yet) or already reach it.
// Returns the position of the new due date, or nothing.
std::optional<int> AggiungiScadenzaResto(QList<Scadenza>& elenco, const Importo& totale, contabilita::Moneta monetaDefault);

}  // namespace modScadenze
