#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QApplication;
class frmMain;

// The start-up sequence of BrevixC.
namespace Avvio {

// Runs the whole program: start-up, then the event loop.
int Esegui(QApplication& app);

// Qt's own dialogs (file choice, standard buttons) in Italian, texts and dates, once; false when
// the translations are not installed.
bool CaricaTraduzioniQt();

// Start-up up to the waiting for commands; returns the shown main window. Every refusal ends
// the program through the message seam.
frmMain* Avvia(const QStringList& argomenti);

// The settings profile given on the command line ("" for none), exactly as typed.
QString ProfiloDaRigaDiComando(const QStringList& argomenti);
// The refusal of a profile name unfit for a file name, or "" when it can be used.
QString ControllaProfilo(const QString& profilo);
// The refusal shown when the settings file of the profile ("" for none) cannot be written.
QString MessaggioFileImpostazioni(const QString& profilo);

}  // namespace Avvio
