#pragma once
// Document numbers as shown, file names from templates, the carrier from its description and
// the six remembered values shared by two windows.

#include <QString>
#include <array>
#include <optional>

class Contesto;
namespace db { class Connessione; }

namespace modNumeriDocumento {

// From 2013 on numbers carry the year, unless the settings file switches it off.
bool NumeroConAnno(Contesto& c, qint32 numero, const QString& lettera, int anno);
// The number right-aligned in `larghezza` (0: as short as it is), then "/" and the year when
// NumeroConAnno. The letter is not shown.
QString FormattaNumeroDocumento(Contesto& c, qint32 numero, const QString& lettera, int anno, int larghezza);

// The template with every "$" replaced by the number and its letter and every "%" by the date
// text. What is substituted never leads out of the folder: separators and ".." are replaced.
QString ComponiNomeFile(const QString& modello, qint32 numero, const QString& data, const QString& lettera);
// A template the options window accepts: not blank, at most one "$", and with a "$" at most
// one "%".
bool VerificaModelloNomeFile(const QString& modello);

// The given id, or the first carrier with exactly this description; empty when none.
std::optional<qint32> IdVettoreDaDescrizione(db::Connessione& c, std::optional<qint32> idVettore, const QString& descrizione);

// Six texts numbered 1 to 6 (index 0 unused).
using ValoriCondivisi = std::array<QString, 7>;
// Copies the caller's texts aside (ripristina false) or back into them (ripristina true).
void SalvaRipristinaValori(ValoriCondivisi& valori, bool ripristina);

}  // namespace modNumeriDocumento
