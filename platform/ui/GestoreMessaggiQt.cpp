#include "platform/ui/GestoreMessaggiQt.h"

#include <QApplication>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <chrono>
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

// Drops, for a while after the notice shows, the keys of text being typed: keys typed on after
// the click that brought the notice up would otherwise answer it (a blank presses its button, a
// letter its mnemonic, Return its default). Other keys (Esc, Tab, arrows, Alt+letter) pass.
class TastiAffrettati : public QObject {
public:
    explicit TastiAffrettati(const GestoreMessaggiQt::Orologio& orologio) : m_orologio(orologio), m_inizio(orologio()) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(evento);
            if (!DiTesto(*k) || m_orologio() - m_inizio >= GestoreMessaggiQt::PausaTasti)
                break;
            if (evento->type() == QEvent::KeyPress)
                m_scartati.insert(k->key());
            // Taken, so that no shortcut acts on it either.
            evento->accept();
            return true;
        }
        case QEvent::KeyRelease: {
            // The release of a dropped key goes with it, whenever it comes.
            const auto* k = static_cast<QKeyEvent*>(evento);
            if (!m_scartati.contains(k->key()))
                break;
            if (!k->isAutoRepeat())
                m_scartati.remove(k->key());
            return true;
        }
        default: break;
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    static bool DiTesto(const QKeyEvent& k)
    {
        if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter || k.key() == Qt::Key_Space)
            return true;
        return !k.text().isEmpty() && k.text().at(0).isPrint();
    }

    const GestoreMessaggiQt::Orologio& m_orologio;
    const qint64 m_inizio;
    QSet<int> m_scartati;
};

qint64 OraDiSistema()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GestoreMessaggiQt::GestoreMessaggiQt(Orologio orologio) : m_orologio(orologio ? std::move(orologio) : Orologio(OraDiSistema)) {}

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
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    // Keys still queued from before it showed fall in the pause too: nothing is run here.
    TastiAffrettati filtro(m_orologio);
    QCoreApplication::instance()->installEventFilter(&filtro);
    box.exec();
    QCoreApplication::instance()->removeEventFilter(&filtro);
    return si && box.clickedButton() == si;
}

void GestoreMessaggiQt::Termina(int codice)
{
    std::fflush(nullptr);
    std::_Exit(codice);
}
