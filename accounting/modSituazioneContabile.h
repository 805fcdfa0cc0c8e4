#pragma once
// The trial balance: per account the Dare and Avere totals of a period and their balance, the
// balance-sheet section then the income-statement section, with optional conto and mastro
// totals, or the income-statement section once per cost centre. Both sections are summed by one
// statement grouped by account, in one read, so they agree whatever other users commit
// meanwhile; memory grows with the chart of accounts, not with the journal.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class Connessione; }
namespace modStampa { class FileStampa; }

namespace modSituazioneContabile {

struct Opzioni {
    QDate DataIni;
    QDate DataFin;
    QDate DataIniContabile;   // start of the selected accounting year
    QDate DataIniPrecedente;  // start of the year before, used with EsercizioPrecedente
    QString Moneta = QStringLiteral("E");  // "L": lire columns without decimals
    bool EsercizioPrecedente = false;
    bool TotConto = false;
    bool TotMastro = false;
    bool NonStampareSottoconti = false;
    bool SeparatoreMastri = false;
    bool FiltroConti = false;  // leave out the accounts marked to be ignored
    QString ContoIgnorato;     // blank: none
    QString CDCIni;            // both blank: no cost centres
    QString CDCFin;
};

// The six page-header lines. An invalid time leaves the date and time out of the first line;
// for the printer the title carries the page-number slot.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDateTime& adesso, bool stampante);

enum class Esito { Scritto, NessunCentroDiCosto };

// Writes the body into the open report file.
Esito ScriviFileSituazioneContabile(db::Connessione& c, modStampa::FileStampa& file, const Opzioni& o);

}  // namespace modSituazioneContabile
