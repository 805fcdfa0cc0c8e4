#pragma once
// Window placement, enlargement for high resolution and help topics.

#include <QString>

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

// Called at the end of every window's loading and when it unloads.
void CaricaForm(QWidget* finestra, bool ridimensionabile);
void SalvaPosizioneForm(QWidget* finestra, bool ridimensionabile);

void RipristinaPosizione(QWidget* finestra, bool ridimensionabile);
void SalvaPosizione(QWidget* finestra, bool ridimensionabile);

// Decided once at start-up, from the screen width and the option.
void ImpostaEspansione(bool opzioneAdattaForm);
bool EspansioneAttiva();
void EspandiForm(QWidget* finestra);
int Espandi(int n);

// Opens a help topic of the program's help (the folder "Guida/html" of the program folder,
// which is the parent of the current firm folder).
void MostraGuida(QWidget* finestra, const QString& argomento);
QString FileGuida(const QString& argomento);
// The program folder, recorded by the firm window before any firm folder becomes current.
void ImpostaCartellaProgramma(const QString& cartella);

}  // namespace modFinestre
