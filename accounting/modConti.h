#pragma once
// General-ledger helpers shared by every accounting window, the closings, the reports and the
// invoices: the account code typed by the user (levels, search, chooser), an account's data,
// which accounting or VAT year a date belongs to, lire and euro, the two tax roundings, and a
// few checks on registrations. The account codes themselves are read in core/CodiciConto.h.

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/CodiciConto.h"
#include "core/modTesto.h"
#include "platform/Importo.h"
#include "platform/Recordset.h"

class Contesto;
class Domande;
class Esiti;
namespace modErroriCondivisione { class Scrittura; }

namespace modConti {

// ---- account codes (kept in core, where the firm's own windows check their account boxes) ----
using conti::CercaConto;
using conti::ImpostaSceltaConto;
using conti::InterpretaCodiceConto;
using conti::LeggiLivelli;
using conti::LivelliConto;
using conti::SceltaConto;
using conti::ScomponiCodiceConto;
using conti::ScomponiCodiceSottoconto;
using conti::TestoCodiceErrato;

// ---- account data (a Null or unknown code gives the empty answer) ----
using conti::DescrizioneConto;
QString TipoConto(db::Connessione& c, const QVariant& idConto);               // "SP", "CE" or ""
QString ClienteFornitoreConto(db::Connessione& c, const QVariant& idConto);   // "C", "F", or "A" for anything else
// The descriptions of the levels present, joined by " - ".
QString DescrizioneLivelliConto(db::Connessione& c, const QVariant& idConto);
// The notice with the account's debit and credit totals from one year before the selected
// accounting year up to the work date, for the window to show; nothing for an empty code.
std::optional<QString> SaldoConto(Contesto& c, const QString& idConto, const QString& descrizione);

// ---- years and dates ----
// True when the date lies in the selected accounting year, VAT year, or both.
bool DataInEsercizioContabile(Contesto& c, const QDate& data);
bool DataInEsercizioIVA(Contesto& c, const QDate& data);
bool DataInEsercizio(Contesto& c, const QDate& data);
// The warnings when it does not, naming the date as `testo` ("data di registrazione");
// nothing when the date lies in the year.
std::optional<QString> DataFuoriEsercizioContabile(Contesto& c, const QDate& data, const QString& testo);
std::optional<QString> DataFuoriEsercizioIVA(Contesto& c, const QDate& data, const QString& testo);
// Accounting year first, then VAT year.
std::optional<QString> DataFuoriEsercizio(Contesto& c, const QDate& data, const QString& testo);
// The year whose period holds the date: the selected one first, then the first recorded in
// order of start; -1 when none.
int AnnoEsercizioContabile(Contesto& c, const QDate& data);
int AnnoEsercizioIVA(Contesto& c, const QDate& data);
// "E" or "L", the currency of the accounting year holding the date; "" when none.
QString ValutaEsercizio(Contesto& c, const QDate& data);
// The currency a registration's amounts are kept in (its VAT rows and journal): that of the
// accounting year holding its registration date, whichever year is selected. No date (a
// registration not yet stored) takes the selected year's; a date no recorded year holds (its
// year removed or its dates changed since) that of its calendar year: lire up to 2001.
::Moneta MonetaRegistrazione(Contesto& c, const QDate& data);
// The first and last day of the accounting year before the selected one; when no recorded
// year holds the day before, the selected year's dates moved back one year and the notice
// saying so is returned.
[[nodiscard]] std::optional<QString> DateEsercizioPrecedente(Contesto& c, QDate& dataIni, QDate& dataFin);

// ---- currency ----
using modTesto::EuroInLire;
using modTesto::LireInEuro;
// The tax of a taxable amount at a rate (percent): to the cent halves away from zero, in lire
// ("L") up to the next lira.
Importo ImpostaDaImponibile(const Importo& imponibile, double aliquota, const QString& moneta);
// A gross amount split into taxable amount and tax: the tax is rounded up (to the cent, in
// lire to the lira) and the taxable amount takes the rest, so the two add up to the gross.
struct Scorporo {
    Importo Imponibile;
    Importo Imposta;
};
Scorporo ScorporaLordo(const Importo& lordo, double aliquota, const QString& moneta);

// ---- registrations ----
// What ControllaNotaAccredito asks or tells: the question with the due date it proposes, or
// the notice saying why there is none.
struct PropostaNotaAccredito {
    int idMovimento = -1;
    QString Domanda;  // empty when there is no due date to propose
    QString Avviso;
};
PropostaNotaAccredito CercaScadenzaNotaAccredito(db::Connessione& c, const QString& tipoIVA, int idCliFor, const Importo& totale,
                                                 const QDate& dataRegistrazione, int nRegistroIVA);
// For a credit note, the open due date of the party's previous registration that the note may
// reduce: asks `domande` and returns its idMovimento on Yes, else -1 (with a notice in `esiti`
// saying why when there is none to propose).
int ControllaNotaAccredito(db::Connessione& c, Domande& domande, Esiti& esiti, const QString& tipoIVA, int idCliFor,
                           const Importo& totale, const QDate& dataRegistrazione, int nRegistroIVA);
// Inside the caller's save transaction.
void RiduciImportoScadenza(modErroriCondivisione::Scrittura& s, int idMovimento, const Importo& importo);
// True when no registration of the same VAT year, type and register has a smaller progressive
// and a later date, or a larger progressive and an earlier date.
bool ProgressivoIVACoerente(db::Connessione& c, int esercizioIVA, const QString& tipoIVA, int nRegistroIVA, int progrIVA, const QDate& data);
// True when the selected accounting year holds payment articles whose due date is gone.
bool EsistonoMovimentiOrfani(Contesto& c);

}  // namespace modConti
