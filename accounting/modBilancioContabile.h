#pragma once
// The accounting balance sheet of a period: the balance-sheet accounts split into assets and
// liabilities, the income-statement accounts into costs and revenues, by their second
// classification ("AC" assets and costs, "PR" liabilities and revenues); each part with its
// total, each section with its total and result, and the final check that debits and credits
// agree. One statement sums the period's rows per account, read in one state of the journal.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class Connessione; }
namespace modStampa { class FileStampa; }

namespace modBilancioContabile {

struct Opzioni {
    QDate DataIni;
    QDate DataFin;
    QString Moneta = QStringLiteral("E");  // "L": lire columns without decimals
    bool FiltroConti = false;  // leave out the accounts marked to be ignored
};

// False when an account of either section with rows in the period lacks the classification
// (neither "AC" nor "PR", or none at all): the print is refused with TestoClassificazione().
bool ControllaTipo2Conti(db::Connessione& c, const Opzioni& o);
QString TestoClassificazione();

// The six page-header lines. An invalid time leaves the date and time out of the first line;
// for the printer the title carries the page-number slot.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDateTime& adesso, bool stampante);

// Writes the body into the open report file.
void ScriviBilancio(db::Connessione& c, modStampa::FileStampa& file, const Opzioni& o);

}  // namespace modBilancioContabile
