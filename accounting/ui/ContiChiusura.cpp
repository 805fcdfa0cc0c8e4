/*
 * Builds and checks the account boxes of a closing window, then runs the closing. Crea ties each
 * box to Controlla, so the same check serves a box being left, through Lasciata, and OK, through
 * ControllaConti. Esegui runs the caller's closing as one write unit and turns its outcome into a
 * notice.
 */
#include "accounting/ui/ContiChiusura.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/CodiciConto.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "accounting/modChiusure.h"
#include "accounting/ui/SceltaStampaContabile.h"

namespace contichiusura {

CasellaConto Crea(QWidget* finestra, const char* nomeCasella, const char* nomeEtichetta)
{
    CasellaConto c;
    c.txt = new QLineEdit(finestra);
    c.txt->setObjectName(QLatin1String(nomeCasella));
    Controlli::LarghezzaPer(c.txt, QStringLiteral("999.999.999"));
    c.lbl = new QLabel(finestra);
    c.lbl->setObjectName(QLatin1String(nomeEtichetta));
    // The lambda copies c, so both pointers must be set before this line; a label created later
    // would be null in the copy.
    CasellaRicerca::Imposta(c.txt, [c] { return Controlla(c); });
    return c;
}

bool Controlla(const CasellaConto& c)
{
    // Cleared first, so that a blank or refused code does not keep the description of the previous
    // account.
    c.lbl->clear();
    const conti::EsitoConto e = conti::ControllaCasellaConto(Contesto::Corrente(), c.txt->text());
    avvisi::Mostra(e.avviso);
    if (!e.valido)
        return false;
    if (!e.codice.isEmpty()) {
        c.txt->setText(e.codice);
        c.lbl->setText(e.descrizione);
    }
    return true;
}

bool ControllaConti(const QList<const CasellaConto*>& conti)
{
    // Blanks are looked for in all the boxes before any code is checked: with a wrong first code
    // and a blank second box, the blank is reported.
    for (const CasellaConto* c : conti)
        if (c->txt->text().trimmed().isEmpty()) {
            modMessaggi::Messaggio(QStringLiteral("Il conto non è stato specificato"));
            c->txt->setFocus();
            return false;
        }
    for (const CasellaConto* c : conti)
        if (!Controlla(*c)) {
            c->txt->setFocus();
            return false;
        }
    return true;
}

void Lasciata(QObject* oggetto, QEvent* evento, const QList<const CasellaConto*>& conti)
{
    if (!SceltaStampaContabile::CasellaLasciata(evento))
        return;
    for (const CasellaConto* c : conti)
        if (oggetto == c->txt)
            CasellaRicerca::Di(c->txt)->Conferma();
}

void MostraAvvisi(const QStringList& avvisi, QPushButton* cmdOk)
{
    for (const QString& a : avvisi)
        modMessaggi::Notifica(a);
    if (!avvisi.isEmpty())
        cmdOk->setEnabled(false);
}

bool Esegui(QPushButton* cmdOk, const Chiusura& chiusura)
{
    if (!permessi::VerificaAmministratore(Contesto::Corrente()))
        return false;
    // Tells a refusal by the closing from a write that failed. Each run overwrites it, so after a
    // retry only the last answer counts.
    std::optional<QString> rifiuto;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool fatto = modErroriCondivisione::EseguiScrittura(Contesto::Corrente().Db(), [&](modErroriCondivisione::Scrittura& s) {
        rifiuto = chiusura(s);
    });
    QApplication::restoreOverrideCursor();
    if (fatto) {
        modMessaggi::Notifica(modChiusure::TestoSuccesso());
        return true;
    }
    if (rifiuto)
        MostraAvvisi({*rifiuto}, cmdOk);
    else
        modMessaggi::Notifica(modChiusure::TestoFallimento());
    return false;
}

}  // namespace contichiusura
