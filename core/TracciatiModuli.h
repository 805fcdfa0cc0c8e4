#pragma once
// The pre-printed-form set of a kind's print layout as the layout window edits it: the data and
// rows columns with their positions, widths and flags, the rows band, and the scanned form
// image of the kinds that have one. The rows themselves come with the template: they are
// changed, never added or deleted.

#include <QList>
#include <QString>
#include <optional>

namespace db { class Connessione; }

namespace modTracciatiModuli {

struct RigaModulo {
    int NumeroOrdine = 0;
    QString Descrizione;
    double X = 0;
    double Y = 0;
    int Lung = 0;
    bool InUso = false;
    bool Inizio = true;  // InizioFine "I"
    bool Numerico = false;
    friend bool operator==(const RigaModulo&, const RigaModulo&) = default;
};

struct TracciatoModulo {
    QString Tipo;
    QList<RigaModulo> Testata;  // 'T' rows by ordinal
    QList<RigaModulo> Righe;    // 'R' rows by ordinal
    std::optional<int> InizioRighe;  // nothing: a blank box
    std::optional<int> FineRighe;
    bool ConImmagine = false;  // "F_", "B_", "FA"
    bool StampaImmagine = false;
    QString FileImmagine;
    std::optional<int> Dpi;
};

// The window's caption for the kind; empty for a kind the window does not edit.
QString Titolo(const QString& tipo);

TracciatoModulo Leggi(db::Connessione& c, const QString& tipo);
// The first reason the layout cannot be kept (a position beyond PosizioneMassima, ...), empty when
// it can.
QString Valida(const TracciatoModulo& t);
// Writes the pre-printed set, the band and the image settings in the caller's unit of work.
void Scrivi(db::Connessione& c, const TracciatoModulo& t);

// The farthest a datum may stand from the page's corner either way, in millimetres: what the
// printing surface's 16-bit coordinates hold.
inline constexpr int PosizioneMassima = 32767;
inline constexpr int DpiMinimo = 100;
inline constexpr int DpiMassimo = 2400;

}  // namespace modTracciatiModuli
