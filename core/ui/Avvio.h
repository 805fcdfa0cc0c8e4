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

// Start-up up to the waiting for commands; returns the shown main window. Every refusal ends
// the program through the message seam.
frmMain* Avvia(const QStringList& argomenti);

// The settings profile given on the command line ("" for none), exactly as typed.
QString ProfiloDaRigaDiComando(const QStringList& argomenti);
// The refusal of a profile name unfit for a file name, or "" when it can be used.
QString ControllaProfilo(const QString& profilo);

// The backup reminder, run after the login; installed by the backup routines.
extern std::function<void()> ControllaSollecitoCopie;

}  // namespace Avvio
