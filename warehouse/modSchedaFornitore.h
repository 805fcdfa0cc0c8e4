#pragma once
// The supplier card: every article linked to one supplier, by family and code, with its unit,
// stock and that supplier's net cost. Rows stream from the database in one read.

#include <QDate>
#include <QString>
#include <QStringList>

class Contesto;
namespace modStampa { class FileStampa; }

namespace modSchedaFornitore {

constexpr int Larghezza = 89;

// The six heading lines; for the printer the title carries the page-number slot.
QStringList Intestazione(const QString& ragioneSociale, const QDate& dataLavoro, const QString& fornitore, bool stampante);

void ScriviScheda(Contesto& c, modStampa::FileStampa& file, qint64 idFornitore);

}  // namespace modSchedaFornitore
