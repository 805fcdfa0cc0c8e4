#pragma once
// Window placement, enlargement for high resolution and help topics.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace modFinestre {

constexpr int TwipPerPixel = 15;
constexpr double FattoreEspansione = 1.25;

// Every work window (a dialog whose name starts with "frm") gets these services without code of
// its own: CaricaForm when it is first shown, SalvaPosizioneForm each time it is hidden (both
// under its object name), and its "&?" button opens the topic it names with
// ImpostaArgomentoGuida. A window that calls CaricaForm itself is not loaded twice.
void ImpostaArgomentoGuida(QWidget* finestra, const QString& argomento);
QString ArgomentoGuida(const QWidget* finestra);
// A window the user may resize keeps its size too (its design size is its minimum).
void ImpostaRidimensionabile(QWidget* finestra);
bool Ridimensionabile(const QWidget* finestra);
// The design size CaricaForm took of a resizable window (after its enlargement); nothing before.
std::optional<QSize> DimensioneProgetto(const QWidget* finestra);

// In every window Enter on a focused command button presses it, as Space does; elsewhere Enter
// is left to the field and the window (the default button, a grid's next cell).
//
// Tab in an edit window follows the screen: top to bottom, left to right on a line (a widget is
// on the line of the first one when each one's middle is within the other's height). Controls that keep
// Tab for themselves (grids, notes) are left alone; a grid leaving the keyboard walk calls
// SpostaFuoco itself.
QList<QWidget*> OrdineTab(QWidget* finestra);
// A window whose data read in another order than the screen's lists its fields in that order
// (by object name; hidden or disabled ones are passed over); its other stops follow them.
void ImpostaOrdineTab(QWidget* finestra, const QList<QWidget*>& campi);
bool HaOrdineTab(const QWidget* finestra);
bool SpostaFuoco(QWidget* da, bool avanti);

// Called at the end of every window's loading and when it unloads. Loading also gives every box
// of the window the control-character filter (CaratteriControllo).
void CaricaForm(QWidget* finestra, bool ridimensionabile);
void SalvaPosizioneForm(QWidget* finestra, bool ridimensionabile);

void RipristinaPosizione(QWidget* finestra, bool ridimensionabile);
void SalvaPosizione(QWidget* finestra, bool ridimensionabile);

// Decided once at start-up, from the screen width and the option. A window is enlarged only
// when it still fits the screen's available area with its frame.
void ImpostaEspansione(bool opzioneAdattaForm);
bool EspansioneAttiva();
void EspandiForm(QWidget* finestra);
int Espandi(int n);
bool EspansioneEntra(QSize progetto, QMargins cornice, QSize disponibile);

// The saved place of a window (its client area, in twips) and back: nothing when the window
// would not be wholly on the screen there.
QPoint PosizioneInTwip(QPoint pixel);
std::optional<QPoint> PosizioneDaTwip(QPoint twip, QSize dimensione, QRect schermo);

// Opens a help topic of the program's help (the folder "Guida/html" of the program folder,
// which is the parent of the current firm folder). A topic is a plain page name (letters,
// digits, "_", ending in ".htm"); any other name is treated as a missing page. When the page
// cannot be opened outside the program it opens in the program's own help window.
void MostraGuida(QWidget* finestra, const QString& argomento);
// How a page file is opened: the desktop's browser in the program; answers false when it could
// not be started. Returns the opener it replaces.
using ApriPagina = std::function<bool(const QString& file)>;
ApriPagina ImpostaApertura(ApriPagina apri);
// Opens a help page file as MostraGuida does: outside the program, or in its own help window
// with `indice` as the page its "Indice" shows.
void ApriFileGuida(const QString& file, const QString& indice);
QString FileGuida(const QString& argomento);
// The program folder, recorded by the firm window before any firm folder becomes current.
void ImpostaCartellaProgramma(const QString& cartella);

}  // namespace modFinestre
