#pragma once
// The window side of the notices engine routines give back instead of showing them.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Record.h"
#include "core/modMessaggi.h"

namespace avvisi {

// Shows the notice, if any, as a message box; true when there was none.
inline bool Nessuno(const std::optional<QString>& avviso)
{
    if (avviso)
        modMessaggi::Messaggio(*avviso);
    return !avviso;
}

// Shows a notice given as text, when there is one.
inline void Mostra(const QString& avviso)
{
    if (!avviso.isEmpty())
        modMessaggi::Messaggio(avviso);
}

// Shows each notice as a message box, in order.
inline void Mostra(const QStringList& avvisi)
{
    for (const QString& avviso : avvisi)
        modMessaggi::Messaggio(avviso);
}

// Shows the refusals (message box) and notices (information box) of an operation in their
// order; its questions were asked as it ran.
inline void Mostra(const Esiti& esiti)
{
    for (const Esito& e : esiti.Elenco()) {
        if (e.tipo == Esito::Tipo::Rifiuto)
            modMessaggi::Messaggio(e.messaggio);
        else if (e.tipo == Esito::Tipo::Avviso)
            modMessaggi::Notifica(e.messaggio);
    }
}

// Shows the notice, if any, as an information box.
inline void Notifica(const std::optional<QString>& avviso)
{
    if (avviso)
        modMessaggi::Notifica(*avviso);
}

}  // namespace avvisi
