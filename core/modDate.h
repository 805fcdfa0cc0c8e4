#pragma once
// Date helpers. Dates travel through the windows as texts "dd/mm/yyyy" and reach SQL as bound
// ISO texts "yyyy-mm-dd", the form the database stores.

#include <QDate>
#include <QString>
#include <optional>

class Contesto;

namespace modDate {

// The date a typed text stands for, day before month: "5/3/2012", "05-03-12", "05.03.2012",
// "050312", "05032012". Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
std::optional<QDate> ConvertiData(const QString& testo);

// Converts and its year is 1900 to 2100.
bool DataValida(const QString& testo);
// "dd/mm/yyyy", or the text unchanged when it does not convert.
QString NormalizzaData(const QString& testo);
// "dd/mm/yyyy", or an empty text for a null date.
QString DataInTesto(const QDate& data);
// The date of the text as the ISO text "yyyy-mm-dd" to bind in SQL. A text that does not
// convert throws modTesto::ErroreValore.
QString DataSql(const QString& testo);
QString DataSqlDaData(const QString& testo);

// Blank or invalid texts are returned unchanged by the shifts.
QString AggiungiGiorni(const QString& testo, int giorni);
QString GiornoSuccessivo(const QString& testo);
QString GiornoPrecedente(const QString& testo);
// Whole months; the last day of a month stays the last day of the target month.
QString AggiungiMesi(const QString& testo, int mesi);
QString MeseSuccessivo(const QString& testo);
QString MesePrecedente(const QString& testo);
// Last day of the date's month; an invalid text is returned unchanged.
QString FineMese(const QString& testo);
bool UltimoGiornoDelMese(const QString& testo);
// "Gennaio" .. "Dicembre", empty out of 1..12.
QString NomeMese(int mese);

// The work date chosen in the fiscal-year window (the session's DataDiLavoro), else today.
QDate DataLavoro(Contesto& c);

}  // namespace modDate
