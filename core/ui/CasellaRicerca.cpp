#include "core/ui/CasellaRicerca.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>

namespace {
const char* const NomeCasella = "brevixCasellaRicerca";
}

CasellaRicerca::CasellaRicerca(QLineEdit* casella, Ricerca cerca) : QObject(casella), m_casella(casella), m_cerca(std::move(cerca))
{
    setObjectName(QLatin1String(NomeCasella));
    // A validator that rewrites what is typed (capitals) sets the text again, which clears the
    // line edit's flag: what the user typed stays typed.
    connect(casella, &QLineEdit::textEdited, this, [casella] { casella->setModified(true); });
}

CasellaRicerca* CasellaRicerca::Imposta(QLineEdit* casella, Ricerca cerca)
{
    if (CasellaRicerca* c = Di(casella)) {
        c->m_cerca = std::move(cerca);
        return c;
    }
    return new CasellaRicerca(casella, std::move(cerca));
}

CasellaRicerca* CasellaRicerca::Di(const QWidget* casella)
{
    return casella ? casella->findChild<CasellaRicerca*>(QLatin1String(NomeCasella), Qt::FindDirectChildrenOnly) : nullptr;
}

// The line edit's own flag: set by the user's typing, cleared by any text the program writes.
bool CasellaRicerca::DaCercare() const { return m_casella->isModified(); }

void CasellaRicerca::Presa() { m_casella->setModified(false); }

bool CasellaRicerca::Conferma()
{
    if (!DaCercare())
        return true;
    const QPointer<QLineEdit> casella = m_casella;
    if (m_cerca && m_cerca()) {
        if (casella)
            casella->setModified(false);
        return true;
    }
    if (casella && casella->isEnabled() && casella->isVisible())
        casella->setFocus();
    return false;
}

bool ConfermaCaselle(QWidget* finestra)
{
    if (!finestra)
        return true;
    // The focus chain gives the tab order; a box of another window (a dialog opened from this
    // one) is not this window's to confirm.
    QList<QPointer<CasellaRicerca>> caselle;
    QWidget* w = finestra;
    do {
        if (CasellaRicerca* c = CasellaRicerca::Di(w); c && w->window() == finestra->window() && w->isEnabled()
                                                         && w->isVisibleTo(finestra->window()) && c->DaCercare())
            caselle << c;
        w = w->nextInFocusChain();
    } while (w && w != finestra);
    for (const QPointer<CasellaRicerca>& c : std::as_const(caselle))
        if (c && !c->Conferma())
            return false;
    return true;
}
