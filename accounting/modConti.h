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
QString TipoConto(const QVariant& idConto);               // "SP", "CE" or ""
QString ClienteFornitoreConto(const QVariant& idConto);   // "C", "F", or "A" for anything else
// The descriptions of the levels present, joined by " - ".
QString DescrizioneLivelliConto(const QVariant& idConto);
// A notice with the account's debit and credit totals from one year before the selected
// accounting year up to the work date; nothing for an empty code.
void MostraSaldoConto(Contesto& c, const QString& idConto, const QString& descrizione);

// ---- years and dates ----
// True when the date lies in the selected accounting year, VAT year, or both; otherwise, with
// `mostra`, a warning naming the date as `testo` ("data di registrazione").
bool DataInEsercizioContabile(Contesto& c, const QDate& data, const QString& testo, bool mostra);
// The warning DataInEsercizioContabile gives; nothing when the date lies in the year.
std::optional<QString> DataFuoriEsercizioContabile(Contesto& c, const QDate& data, const QString& testo);
bool DataInEsercizioIVA(Contesto& c, const QDate& data, const QString& testo, bool mostra);
bool DataInEsercizio(Contesto& c, const QDate& data, const QString& testo, bool mostra);
// The warning DataInEsercizio gives (accounting year first, then VAT year); nothing when the
// date lies in both.
std::optional<QString> DataFuoriEsercizio(Contesto& c, const QDate& data, const QString& testo);
// The year whose period holds the date: the selected one first, then the first recorded in
// order of start; -1 when none.
int AnnoEsercizioContabile(Contesto& c, const QDate& data);
int AnnoEsercizioIVA(Contesto& c, const QDate& data);
// "E" or "L", the currency of the accounting year holding the date; "" when none.
QString ValutaEsercizio(Contesto& c, const QDate& data);
// The first and last day of the accounting year before the selected one; when no recorded
// year holds the day before, a notice and the selected year's dates moved back one year.
void DateEsercizioPrecedente(Contesto& c, QDate& dataIni, QDate& dataFin);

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
// For a credit note, the open due date of the party's previous registration that the note may
// reduce: asks the user and returns its idMovimento on Yes, else -1 (with a notice saying why
// when there is none to propose).
// What ControllaNotaAccredito asks or tells, without showing it: the question with the due
// date it proposes, or the notice saying why there is none.
struct PropostaNotaAccredito {
    int idMovimento = -1;
    QString Domanda;  // empty when there is no due date to propose
    QString Avviso;
};
PropostaNotaAccredito CercaScadenzaNotaAccredito(db::Connessione& c, const QString& tipoIVA, int idCliFor, const Importo& totale,
                                                 const QDate& dataRegistrazione, int nRegistroIVA);
int ControllaNotaAccredito(const QString& tipoIVA, int idCliFor, const Importo& totale, const QDate& dataRegistrazione,
                           int nRegistroIVA);
// Inside the caller's save transaction.
void RiduciImportoScadenza(modErroriCondivisione::Scrittura& s, int idMovimento, const Importo& importo);
// True when no registration of the same VAT year, type and register has a smaller progressive
// and a later date, or a larger progressive and an earlier date.
bool ProgressivoIVACoerente(int esercizioIVA, const QString& tipoIVA, int nRegistroIVA, int progrIVA, const QDate& data);
// True when the selected accounting year holds payment articles whose due date is gone.
bool EsistonoMovimentiOrfani(Contesto& c);

}  // namespace modConti
