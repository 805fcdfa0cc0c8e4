/*
 * Keeps a fully selected text selected by withholding from the box the left click that gave it the
 * focus. The filter follows the events in order: FocusIn by mouse arms it, the next press uses
 * that up, the release of a withheld press is withheld too, and FocusOut clears both flags.
 */
#include "core/ui/SelezioneIngresso.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace SelezioneIngresso {

namespace {

const char* const Fatto = "brevixSelezioneIngresso";

class Filtro : public QObject {
public:
    // The box is the filter's parent, so the filter is destroyed with it.
    explicit Filtro(QLineEdit* casella) : QObject(casella), m_casella(casella) {}

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (oggetto != m_casella)
            return false;
        switch (evento->type()) {
        case QEvent::FocusIn:
            // The window's own handler has selected (or not) by the time the click arrives.
            m_clicDiIngresso = static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::MouseButtonPress:
            if (m_clicDiIngresso && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
                m_clicDiIngresso = false;
                // With "abc" in the box, the click is withheld only if all of "abc" is selected;
                // with "ab" selected it places the caret as usual.
                if (!m_casella->text().isEmpty() && m_casella->selectedText() == m_casella->text()) {
                    m_ingoiaRilascio = true;
                    return true;  // the caret would end the selection
                }
            }
            // Only the first press after entry is special; a second click behaves normally.
            m_clicDiIngresso = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_ingoiaRilascio) {
                m_ingoiaRilascio = false;
                return true;
            }
            break;
        case QEvent::FocusOut:
            m_clicDiIngresso = m_ingoiaRilascio = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* m_casella;
    bool m_clicDiIngresso = false;
    bool m_ingoiaRilascio = false;
};

}  // namespace

void Applica(QLineEdit* casella)
{
    // The property marks a box already treated, so repeated calls do not stack filters.
    if (casella->property(Fatto).toBool())
        return;
    casella->setProperty(Fatto, true);
    casella->installEventFilter(new Filtro(casella));
}

void ApplicaAFinestra(QWidget* finestra)
{
    // Finds boxes at any depth, but only those that exist at the time of the call.
    for (QLineEdit* t : finestra->findChildren<QLineEdit*>())
        Applica(t);
}

}  // namespace SelezioneIngresso
