#pragma once
// What the account cards and the trial balance share: the amount columns of the year's
// currency, account descriptions read on the report's own connection, and the cost centres of
// a range with the title line of each centre's block.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/TracciatoStampa.h"

namespace db { class Connessione; }
namespace modStampa { class FileStampa; }

namespace modStampeContabili {

// The journal-row amount columns of a currency ("L": lire without decimals, else euro).
struct Colonne {
    explicit Colonne(const QString& moneta);
    QString Dare;
    QString Avere;
    int Decimali;
};

// "" for an unknown code.
QString DescrizioneConto(db::Connessione& c, const QString& idConto);
// The descriptions of the levels present, joined by " - ".
QString DescrizioneLivelliConto(db::Connessione& c, const QString& idConto);

struct CentroDiCosto {
    QString Codice;
    QString Descrizione;
};
// The centres from the first code to the last, in code order.
QList<CentroDiCosto> CentriDiCosto(db::Connessione& c, const QString& dal, const QString& al);
// "CDC " + the code in 5 + " - " + the description cut to 40.
void TitoloCentro(modStampa::FileStampa& f, const CentroDiCosto& centro);

// The columns of the balances (trial balance, balance sheet): the code (or a total's label)
// and the description, then Dare, Avere and their balance. Labels and descriptions are written
// whole.
struct ColonneSaldi {
    explicit ColonneSaldi(int decimali);
    modStampa::Tracciato t;
    int Codice, Descrizione, Dare, Avere, Saldo;
};

// The six page-header lines of a balance: the firm and, for a valid time, the date and time;
// the title indented by `rientro` with the period ("<titolo> DAL <inizio> AL <fine>"), for the
// printer with the page-number slot; the columns' titles between lines.
QStringList IntestazioneSaldi(int rientro, const QString& titolo, const QDate& dal, const QDate& al, int decimali,
                              const QString& ragioneSociale, const QDateTime& adesso, bool stampante);

}  // namespace modStampeContabili
