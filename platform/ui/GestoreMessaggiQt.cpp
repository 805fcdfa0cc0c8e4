#include "platform/ui/GestoreMessaggiQt.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

bool GestoreMessaggiQt::Mostra(Messaggi::Tipo tipo, const QString& testo)
{
    using T = Messaggi::Tipo;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Brevix"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(testo);
    QAbstractButton* si = nullptr;
    switch (tipo) {
    case T::Messaggio:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case T::Notifica:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case T::ChiediConferma:
    case T::ChiediConfermaNo:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(tipo == T::ChiediConferma ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        si = box.button(QMessageBox::Yes);
        si->setText(QStringLiteral("&Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
        break;
    case T::ChiediOkAnnulla:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        si = box.button(QMessageBox::Ok);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        break;
    case T::RiprovaAnnulla:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Retry);
        si = box.button(QMessageBox::Retry);
        si->setText(QStringLiteral("&Riprova"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        break;
    }
    box.exec();
    return si && box.clickedButton() == si;
}

void GestoreMessaggiQt::Termina(int codice)
{
    std::fflush(nullptr);
    std::_Exit(codice);
}
