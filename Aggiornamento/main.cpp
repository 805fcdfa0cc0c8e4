// The updater Aggiorna: no command line, one window.
#include <QApplication>

#include "Aggiornamento/frmAggiorna.h"
#include "Aggiornamento/ui/MessaggiAggiorna.h"
#include "platform/Registro.h"
#include "platform/ui/LinguaQt.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Aggiorna"));
    LinguaQt::Carica();
    Registro::ImpostaApplicazione(QStringLiteral("Brevix"));
    // The handler is installed before the window is built, because frmAggiorna's constructor may
    // already show a notice. Declared before finestra, messaggi is also destroyed after it.
    MessaggiAggiorna::Gestore messaggi;
    Messaggi::ImpostaGestore(&messaggi);

    frmAggiorna finestra(QCoreApplication::applicationDirPath());
    finestra.show();
    finestra.raise();
    finestra.activateWindow();
    return app.exec();
}
