#include "platform/ui/Modale.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QPointer>

namespace Modale {

namespace {
Gestore gestore;
const char* const NonDaAprire = "brevixNonDaAprire";
}

void NonAprire(QDialog* finestra) { finestra->setProperty(NonDaAprire, true); }

int Mostra(QDialog* finestra)
{
    if (finestra->property(NonDaAprire).toBool())
        return QDialog::Rejected;
    if (gestore)
        return gestore(finestra);
    // The window the user was in: the active one, else (the window manager's word not come yet)
    // the one this window belongs to.
    QPointer<QWidget> attiva = QApplication::activeWindow();
    if (!attiva && finestra->parentWidget())
        attiva = finestra->parentWidget()->window();
    const QPointer<QWidget> campo = QApplication::focusWidget();
    const int esito = finestra->exec();
    // The window and the field the user was in take the keyboard back, unless another window
    // of the program has it now: one that closes right after a message of its own could leave
    // it nowhere until a click, the window manager handing it back to the window just going.
    const QWidget* ora = QApplication::activeWindow();
    if (attiva && attiva->isVisible() && (!ora || !ora->isVisible() || ora == attiva)) {
        if (campo && campo->window() == attiva && campo->isVisible())
            campo->setFocus();
        attiva->activateWindow();
    }
    return esito;
}

Gestore ImpostaGestore(Gestore g)
{
    Gestore prima = std::move(gestore);
    gestore = std::move(g);
    return prima;
}

std::optional<QString> ChiediTesto(const QString& domanda, const QString& predefinito)
{
    QInputDialog box;
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(QStringLiteral("Brevix"));
    box.setLabelText(domanda);
    // A long question wraps instead of widening the box past the screen.
    for (QLabel* etichetta : box.findChildren<QLabel*>())
        etichetta->setWordWrap(true);
    box.setTextValue(predefinito);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annulla"));
    // Fixed at the size its question and answer need, as a message box is: no resize handle.
    if (QLayout* l = box.layout())
        l->setSizeConstraint(QLayout::SetFixedSize);
    if (Mostra(&box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

}  // namespace Modale
