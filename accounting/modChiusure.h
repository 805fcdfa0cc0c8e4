#pragma once
// The year-end closings. The income statement's accounts are brought to zero into a general
// account and the result moved to the profit or the loss account; then the balance sheet's
// accounts are closed into a closing account and reopened in the next year from an opening
// account, clients and suppliers party by party. A lire year reopens in euro when the next
// year is kept in euro, each reopening balanced on a conversion-difference account.
//
// Each closing runs inside the caller's unit of work (BEGIN IMMEDIATE, so nobody writes
// between its balances and its articles) and reads the year's closed marks again there: a
// year closed meanwhile by another workstation gives up the unit with the notice the window
// shows for that state. Balances are summed by the database per account (and per party) and
// read through a cursor; only the rows of the articles written are held.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "accounting/ContestoContabile.h"

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modChiusure {

// The accounting year being closed.
struct Esercizio {
    int Anno = 0;
    QDate DataIni;
    QDate DataFin;
    contabilita::Moneta Moneta = contabilita::Moneta::Euro;
};
// The year selected in the session.
Esercizio EsercizioSelezionato(const Contesto& c);

// The closed marks of a year ("S"), read now.
struct Marche {
    bool ContoEconomico = false;
    bool StatoPatrimoniale = false;
};
Marche LeggiMarche(db::Connessione& c, int anno);

// The notices the windows show when the marks do not allow the closing ("OK" disabled).
QStringList AvvisiContoEconomico(const Marche& m);
QStringList AvvisiStatoPatrimoniale(const Marche& m);

QString TestoMovimentiOrfani();
QString TestoConferma();
QString TestoSuccesso();
QString TestoFallimento();

struct DatiContoEconomico {
    Esercizio Anno;
    QDate DataRegistrazione;
    QDate DataCompetenza;
    QString ContoGenerale;
    QString ContoUtile;
    QString ContoPerdita;
};

// Writes the three articles (costs, revenues, result) and marks the income statement closed.
// When the marks no longer allow it, gives up the unit and returns the notice.
std::optional<QString> ChiudiContoEconomico(modErroriCondivisione::Scrittura& s, Contesto& c, const DatiContoEconomico& d);

struct DatiStatoPatrimoniale {
    Esercizio Anno;
    QDate DataRegistrazione;
    QDate DataChiusura;
    QDate DataApertura;
    QString ContoChiusura;
    QString ContoApertura;
    // A lire year followed by a euro year: the reopenings in euro, balanced on these accounts.
    bool Conversione = false;
    QString ContoDifferenzeDare;
    QString ContoDifferenzeAvere;
};

// True when the reopening of a year in `moneta` into the year ending `fineSuccessivo` is
// converted to euro.
bool ConversioneEuro(contabilita::Moneta moneta, const QDate& fineSuccessivo);

// The refusals checked before the closing, in their order; nothing when it may go on. With the
// conversion: a client or supplier row of a registration with lire and no euro. Then: the rows
// of articles without VAT on a client or supplier account without a party, listed.
std::optional<QString> ControllaStatoPatrimoniale(db::Connessione& c, const DatiStatoPatrimoniale& d);

// Writes the closing and reopening articles of the assets and of the liabilities (and, in a
// conversion, the net rounding article) and marks the balance sheet closed; a lire year's
// closing carries both currencies. When the marks no longer allow it, gives up the unit and
// returns the notice.
std::optional<QString> ChiudiStatoPatrimoniale(modErroriCondivisione::Scrittura& s, Contesto& c, const DatiStatoPatrimoniale& d);

}  // namespace modChiusure
