/*
 * Sets the settings' application name and the message handler before building the window, whose
 * constructor already reads the stored font, and takes the report's path from the arguments after
 * the program name.
 */
#include <QApplication>

#include "Anteprima/frmAnteprima.h"
#include "platform/Registro.h"
#include "platform/ui/GestoreMessaggiQt.h"
#include "platform/ui/LinguaQt.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Prevaro"));
    LinguaQt::Carica();
    Registro::ImpostaApplicazione(frmAnteprima::Applicazione());
    GestoreMessaggiQt messaggi;
    Messaggi::ImpostaGestore(&messaggi);

    frmAnteprima finestra(frmAnteprima::PercorsoDaArgomenti(app.arguments().mid(1)));
    finestra.showMaximized();
    finestra.raise();
    finestra.activateWindow();
    return app.exec();
}
