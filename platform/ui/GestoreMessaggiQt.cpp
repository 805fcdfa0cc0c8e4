#include "platform/ui/GestoreMessaggiQt.h"

#include <QApplication>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// The window a notice belongs to: the active one, else the modal window on top (right after a
// file dialog closes no window is active yet, and a notice without its window could leave the
// keyboard to that window's default button).
QWidget* Genitore()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return QApplication::activeModalWidget();
}

// Drops the keys while it is installed on the application.
class ScartaTasti : public QObject {
protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return true;
        default: return QObject::eventFilter(oggetto, evento);
        }
    }
};

// Drops the keys typed but not delivered yet.
void ScartaTastiInAttesa()
{
    ScartaTasti filtro;
    qApp->installEventFilter(&filtro);
    // What the window system holds already is delivered now, its keys to nobody.
    QGuiApplication::sync();
    qApp->removeEventFilter(&filtro);
}

}  // namespace

bool GestoreMessaggiQt::Mostra(Messaggi::Tipo tipo, const QString& testo)
{
    using T = Messaggi::Tipo;
    QMessageBox box(Genitore());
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
    // Once shown the notice takes the keyboard, whatever the window manager gave back meanwhile.
    // Keys typed before it showed, while the program was busy, were meant for the window: they
    // do not answer the notice (a space would press its button).
    QTimer::singleShot(0, &box, [&box] {
        ScartaTastiInAttesa();
        box.raise();
        box.activateWindow();
    });
    box.exec();
    return si && box.clickedButton() == si;
}

void GestoreMessaggiQt::Termina(int codice)
{
    std::fflush(nullptr);
    std::_Exit(codice);
}
