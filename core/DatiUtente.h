#pragma once
// The firm's letterhead ("dati utente") printed on plain paper: its rich text or its picture,
// as kept in the settings row KZER00; the size of a picture file; and the rich-text files
// printed after the rows of some documents.

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/TestoRtf.h"

class Contesto;
class Esiti;
class Stampante;
namespace db { class Connessione; }

namespace modDatiUtente {

// The letterhead as stored.
struct DatiUtente {
    QString TestoRtf;          // DatiDittaRTF
    QString NomeImmagine;      // NomeBitmapLogo
    int Dpi = 0;               // DPIBitmapLogo
    int Larghezza = 0;         // LarghezzaBitmapLogo (mm)
    int Altezza = 0;           // AltezzaBimapLogo (mm)
};
DatiUtente Leggi(db::Connessione& c);
// Writes the letterhead in the caller's unit of work.
void Scrivi(db::Connessione& c, const DatiUtente& d);

// Width and height in pixels of a PNG, JPEG, GIF or BMP file; nothing when it cannot be read.
std::optional<QSize> PixelImmagine(const QString& file);

// The printed size of the picture in millimetres: from its pixels and the resolution when above
// 0, else the typed width and height; nothing when the picture is not usable (blank name,
// missing or unreadable file, resolution 0 with a width or height of 0).
std::optional<std::pair<double, double>> DimensioniStampa(const DatiUtente& d);

// What is wrong with a picture letterhead, in the order the window tells it: blank name, missing
// file, and with resolution 0 a width or height of 0. Empty when usable.
QStringList ControlliImmagine(const DatiUtente& d);
inline const QString TestoFormatoImmagine =
    QStringLiteral("Il file indicato in \"Nome file immagine\" non è un'immagine in un formato grafico valido: scegliere "
                   "un'immagine valida oppure stampare i dati utente come testo.");

// Prints the letterhead with its top-left corner at (x, y): the text when "Tipo intestazione
// documenti" is 1, else the picture (nothing when not usable).
void StampaDatiUtente(Contesto& ctx, Stampante& s, double x, double y);

inline constexpr qint64 MassimoFileTesto = 1024 * 1024;
// A final text file (RTF) printed at (x, y): nothing for a blank name or a missing file; a file
// that is not a regular file or is larger than 1 MiB prints nothing and adds to `avvisi` the refusal
// "File di testo finale non utilizzabile: <nome>".
void StampaFileRTF(Stampante& s, Esiti& avvisi, const QString& file, double x, double y);

}  // namespace modDatiUtente
