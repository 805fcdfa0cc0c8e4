#pragma once
// The provisional journal (brogliaccio): a working copy of the journal without article numbers
// and without effect on the stored counters, with each registration's party, the rows' own
// descriptions and cost centres and the VAT rows of each registration. It selects articles by
// registration date, or by the day the current user last saved them.

#include <QDate>
#include <QString>
#include <QStringList>

#include "accounting/modLibroGiornale.h"

namespace db { class Connessione; }

namespace modBrogliaccio {

struct OpzioniBrogliaccio {
    QDate DataIni;  // registration dates
    QDate DataFin;
    // Only the articles the user saved between the two days (in entry order).
    bool SoloQuestoUtente = false;
    QDate DataInsIni;
    QDate DataInsFin;
    QString NomeUtente;  // the system user name the articles carry
    // Only the articles whose competence falls before the accounting year.
    bool SoloEsercizioPrecedente = false;
    bool CentriDiCosto = false;  // the firm uses cost centres
    modLibroGiornale::ValutaEsercizio Valuta;
};

// The six page-header lines; on the printer the title carries the page-number slot.
QStringList Intestazione(const QString& ragioneSociale, const QDate& dataLavoro, const QDate& dal, const QDate& al, bool stampante);

// Writes the body to an open report file. Throws db::ErroreDb.
void ScriviBrogliaccio(db::Connessione& c, const OpzioniBrogliaccio& o, modStampa::FileStampa& file);

// The whole report file with the header lines first (the screen's file). False when the file
// could not be opened or written.
bool ScriviBrogliaccio(db::Connessione& c, const OpzioniBrogliaccio& o, const QString& percorso, const QStringList& intestazione);

}  // namespace modBrogliaccio
