#pragma once
// The family list: every article family with its number of articles, and the total. Articles
// without a family count on one line with an empty family.

#include <QDate>
#include <QString>
#include <QStringList>

class Contesto;
namespace modStampa { class FileStampa; }

namespace modElencoFamiglie {

constexpr int Larghezza = 56;

QStringList Intestazione(const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);
// The number of articles listed.
qint64 ScriviElencoFamiglie(Contesto& c, modStampa::FileStampa& file);

}  // namespace modElencoFamiglie
