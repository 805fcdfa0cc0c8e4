#pragma once
// Fixed-width fields of the files handed to banks and the tax office, in the single-byte code
// page those files are read in (Windows-1252). A text is encoded first and then cut and padded
// in bytes, so that no value can lengthen or split its record: control characters become
// blanks, a letter outside the code page becomes its base letter, anything else "?".

#include <QByteArray>
#include <QString>
#include <optional>

namespace campifissi {

// The text in the code page, one byte per character written.
QByteArray Codifica(const QString& testo);

enum class Allinea { Sinistra, Destra };
// What a value longer than its field gets: its first bytes, or a refusal.
enum class Eccesso { Taglia, Rifiuta };

// The encoded text in exactly `larghezza` bytes, filled with `riempimento` on the side away from
// its alignment; empty when it does not fit and `eccesso` refuses.
std::optional<QByteArray> Campo(const QString& testo, int larghezza, Allinea allinea, char riempimento, Eccesso eccesso);

// The same field, cutting, appended to a record built field by field.
void Accoda(QByteArray& record, QStringView testo, int larghezza, Allinea allinea = Allinea::Sinistra, char riempimento = ' ');

// Left-aligned text filled with blanks, cut to the width.
QByteArray Testo(const QString& testo, int larghezza);
// A code: trimmed, right-aligned, filled with "0", cut to the width.
QByteArray Codice(const QString& testo, int larghezza);
// Decimal digits filled with "0"; empty for a negative number or one wider than the field.
std::optional<QByteArray> Numero(qint64 n, int larghezza);

// Files that must hold the values exactly: the text in the code page, or nothing when it has a
// control character or a character the code page lacks (nothing is folded or replaced).
std::optional<QByteArray> CodificaEsatta(const QString& testo);
// False when the system offers no Windows-1252 converter.
bool CodePageDisponibile();

}  // namespace campifissi
