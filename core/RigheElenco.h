#pragma once
// The pieces the fixed-width register lists share: the firm line with the work date, the title
// with the page slot for the printer, and text columns placed by their first character.

#include <QDate>
#include <QString>

#include "core/TracciatoStampa.h"

namespace RigheElenco {

// The name, blanks, then the date "dd/mm/yyyy" ending at `lunghezza`; a name that leaves no
// room is followed by the date directly.
QString NomeEData(const QString& nome, const QDate& data, int lunghezza);
// The title after `iniziali` blanks; for the printer, blanks and "Pag. @@@" ending at `lunghezza`.
QString Titolo(const QString& titolo, int iniziali, int lunghezza, bool stampante);
// A text from column `inizio`, cut to `larghezza` (0: written whole).
modStampa::ColonnaStampa Testo(int inizio, int larghezza = 0);
// A whole number right-aligned in `larghezza` characters from column `inizio`.
modStampa::ColonnaStampa Numero(int inizio, int larghezza);
// `testo` padded with blanks so that the next text starts at column `colonna`.
QString FinoA(QString testo, int colonna);

}  // namespace RigheElenco
