#pragma once
// The account cards: for every account of a code range with journal rows in a period, its rows
// in competence-date order with optional day totals and running balance, the opening balances,
// the card's totals and balance; optionally one block per cost centre. Rows are read one at a
// time from the database, so memory does not grow with the journal.

#include <QDate>
#include <QString>
#include <QStringList>

namespace db { class Connessione; }
namespace modStampa { class FileStampa; }

namespace modSchedeConti {

struct Opzioni {
    QDate DataIni;
    QDate DataFin;
    QDate DataIniProposta;    // the year's start proposed by the window
    QDate DataIniPrecedente;  // the year before, for the balance-sheet accounts' opening
    QDate DataFinPrecedente;
    QString Moneta = QStringLiteral("E");
    QString ContoIni;  // normalised codes; blank: no limit
    QString ContoFin;
    QString CDCIni;    // both blank: no cost centres
    QString CDCFin;
    bool TotaliGiornalieri = false;
    bool SaldoRiga = false;
    bool StampaCliFor = false;
    bool EsercizioPrecedente = false;
    bool SaldoIniziale = false;
    bool CambioPagina = false;
};

// The six page-header lines; for the printer the title carries the page-number slot.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);

// The query of one card's rows; its values: first date, last date, the cost centre when the
// cards go by centre, then the account.
QString SqlSchede(const Opzioni& o);

enum class Esito { Scritto, NessunCentroDiCosto };

// Writes the body into the open report file. A card is read a second at most at a time, so
// that other users' saves wait for a read well within the lock wait.
Esito ScriviSchedeConti(db::Connessione& c, modStampa::FileStampa& file, const Opzioni& o);

// For tests: a card's rows read in one read at most (0: no limit but the time); returns the
// previous limit.
int ImpostaRighePerLettura(int righe);

}  // namespace modSchedeConti
