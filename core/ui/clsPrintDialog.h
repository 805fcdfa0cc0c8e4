#pragma once
// The printer choice that may precede a list: the class that shows the window "Scelta stampante"
// and the routine the reports call.

#include <QString>
#include <QtGlobal>
#include <exception>

class clsPrintDialog {
public:
    // The user cancelled while CancelError was set: error 32755, source "KZPrintDialog".
    class Annullato : public std::exception {
    public:
        static constexpr int Numero = 32755;
        QString Origine() const { return QStringLiteral("KZPrintDialog"); }
        QString Descrizione() const { return QStringLiteral("Cancel."); }
        const char* what() const noexcept override { return "Cancel."; }
    };

    qint32 Flags = 0;  // kept, not read
    bool CancelError = false;
    // The copies travel through nCopie instead of going to the printer.
    bool RestituisciNCopie = false;
    qint16 nCopie = 0;

    // Shows the window modally; throws Annullato when the user cancelled and CancelError is set.
    void ShowPrinter();
};

namespace modStampanti {

// When the option "Chiedere stampante da usare per elenchi" is on, shows the printer choice;
// false when the user cancelled it.
bool SceltaStampante();

}  // namespace modStampanti
