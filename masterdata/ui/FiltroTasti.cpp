#include "masterdata/ui/FiltroTasti.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class FiltroTasti : public QObject {
public:
    FiltroTasti(QLineEdit* casella, FunzioneFiltroTasti filtro) : QObject(casella), m_casella(casella), m_filtro(std::move(filtro)) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (oggetto != m_casella || evento->type() != QEvent::KeyPress)
            return false;
        const QString testo = static_cast<QKeyEvent*>(evento)->text();
        if (testo.size() != 1)
            return false;
        const char16_t tasto = testo.at(0).unicode();
        // Keys such as Enter, Tab and Escape keep their own meaning in the window.
        if (tasto < 32 && !modTastiera::TastoControllo(tasto))
            return false;
        modTastiera::StatoCasella stato;
        stato.testo = m_casella->text();
        stato.inizioSelezione = m_casella->hasSelectedText() ? m_casella->selectionStart() : m_casella->cursorPosition();
        stato.lunghezzaSelezione = int(m_casella->selectedText().size());
        const modTastiera::StatoCasella prima = stato;
        const char16_t risultato = m_filtro(tasto, stato);
        if (stato.testo != prima.testo || stato.inizioSelezione != prima.inizioSelezione
            || stato.lunghezzaSelezione != prima.lunghezzaSelezione) {
            if (stato.testo != prima.testo)
                m_casella->setText(stato.testo);
            if (stato.lunghezzaSelezione > 0)
                m_casella->setSelection(stato.inizioSelezione, stato.lunghezzaSelezione);
            else
                m_casella->setCursorPosition(stato.inizioSelezione);
        }
        if (risultato == 0)
            return true;
        if (risultato == tasto)
            return false;
        m_casella->insert(QString(QChar(risultato)));
        return true;
    }

private:
    QLineEdit* m_casella;
    FunzioneFiltroTasti m_filtro;
};

}  // namespace

void ApplicaFiltroTasti(QLineEdit* casella, FunzioneFiltroTasti filtro)
{
    casella->installEventFilter(new FiltroTasti(casella, std::move(filtro)));
}
