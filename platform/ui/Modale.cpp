#include "platform/ui/Modale.h"

#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>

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
    return finestra->exec();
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
