#pragma once
// Puts a keyboard filter of modTastiera on a line edit: each typed character goes through the
// filter with the box's text and selection, which it may change, and is kept, replaced or
// swallowed. Enter, Tab, Esc and the Ctrl shortcuts are left to the window and the box.

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

#include "core/modTastiera.h"
#include "core/ui/LimiteColonna.h"

namespace filtrocasella {

using Filtro = std::function<char16_t(char16_t, modTastiera::StatoCasella&)>;

class FiltroCasella : public QObject {
public:
    FiltroCasella(QLineEdit* casella, Filtro filtro) : QObject(casella), m_casella(casella), m_filtro(std::move(filtro)) {}

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (oggetto != m_casella || evento->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(evento);
        // Shortcuts (Ctrl+A, C, V, X, Z) are the box's, whatever text the platform gives them;
        // Ctrl with Alt is AltGr, which types characters.
        if ((k->modifiers() & Qt::ControlModifier) && !(k->modifiers() & Qt::AltModifier))
            return false;
        const QString testo = k->text();
        if (testo.size() != 1)
            return false;
        const char16_t tasto = testo.at(0).unicode();
        if (tasto == u'\r' || tasto == u'\n' || tasto == u'\t' || tasto == 0x1b)
            return false;
        modTastiera::StatoCasella s;
        s.testo = m_casella->text();
        s.inizioSelezione = m_casella->hasSelectedText() ? m_casella->selectionStart() : m_casella->cursorPosition();
        s.lunghezzaSelezione = int(m_casella->selectedText().size());
        const modTastiera::StatoCasella prima = s;
        const char16_t esito = m_filtro(tasto, s);
        if (s.testo != prima.testo || s.inizioSelezione != prima.inizioSelezione
            || s.lunghezzaSelezione != prima.lunghezzaSelezione) {
            m_casella->setText(s.testo);
            if (s.lunghezzaSelezione > 0)
                m_casella->setSelection(s.inizioSelezione, s.lunghezzaSelezione);
            else
                m_casella->setCursorPosition(s.inizioSelezione);
        }
        if (esito == 0)
            return true;
        if (esito != tasto) {
            m_casella->insert(QString(QChar(esito)));
            return true;
        }
        return false;
    }

private:
    QLineEdit* m_casella;
    Filtro m_filtro;
};

inline void Applica(QLineEdit* casella, Filtro filtro) { casella->installEventFilter(new FiltroCasella(casella, std::move(filtro))); }

// A box of digits only, typed or pasted: pasted text keeps its digits and nothing else.
inline void SoloCifre(QLineEdit* casella)
{
    Applica(casella, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    QObject::connect(casella, &QLineEdit::textChanged, casella, [casella](const QString& testo) {
        const QString cifre = modTastiera::SoloCifre(testo);
        if (cifre != testo)
            casella->setText(cifre);
    });
}

// An ABI or CAB code: digits, as many as its column takes.
inline void CodiceBancario(QLineEdit* casella, const ColonnaDb& colonna)
{
    limitecolonna::Applica(casella, colonna);
    const int cifre = limitecolonna::Lunghezza(colonna);
    Applica(casella, [cifre](char16_t tasto, modTastiera::StatoCasella& s) { return modTastiera::Cifre(tasto, s, cifre); });
}

}  // namespace filtrocasella
