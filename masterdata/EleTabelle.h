#pragma once
// The lists of the small master-data tables (goods' appearance, producers, carriers, transport
// reasons, banks, payment terms, VAT codes, cost centres), each chosen by its code.

#include <QString>
#include <QStringList>

class Contesto;
namespace modStampa { class FileStampa; }

namespace EleTabelle {

// "A", "P", "V", "CT", "B", "CPAG", "CI", "CC".
bool CodiceValido(const QString& codice);
// The window's caption of the list ("Elenco vettori", ...).
QString Titolo(const QString& codice);
// The six page-header lines, with the page slot for the printer.
QStringList Intestazione(Contesto& ctx, const QString& codice, bool stampante);
// One entry per row of the table in the list's order.
void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file, const QString& codice);

}  // namespace EleTabelle
