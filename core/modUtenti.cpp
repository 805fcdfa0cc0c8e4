#include "core/modUtenti.h"

#include "core/modMessaggi.h"
#include "core/modOpzioni.h"

namespace modUtenti {

namespace {
const QString Par = QStringLiteral("\r\n\r\n");
}

bool VerificaPermesso(int area, int azione)
{
    if (!OpzioniProgramma.ControlloAccessi || UtenteCorrente.Permessi.Amministratore)
        return true;
    if (area < 1 || area > NumeroAree)
        modMessaggi::ErroreInterno(QStringLiteral("Errore selezione modulo"));
    const PermessiModulo& m = UtenteCorrente.Permessi.Moduli[area];
    bool ok = !m.NonAccede;
    if (ok && azione == 2) ok = m.Aggiungi;
    if (ok && azione == 3) ok = m.Modifica;
    if (ok && azione == 4) ok = m.Elimina;
    if (!ok)
        modMessaggi::Notifica(QStringLiteral("L'utente corrente non ha il permesso di eseguire l'operazione richiesta.") + Par
                              + QStringLiteral("Per eseguire l'operazione è necessario accedere al programma con un altro nome utente."));
    return ok;
}

bool VerificaAmministratore()
{
    if (!OpzioniProgramma.ControlloAccessi || UtenteCorrente.Permessi.Amministratore)
        return true;
    modMessaggi::Notifica(QStringLiteral("L'utente corrente non ha la qualifica di Amministratore.") + Par
                          + QStringLiteral("Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia la qualifica da amministratore."));
    return false;
}

bool VerificaAccessoTabelle()
{
    if (!OpzioniProgramma.ControlloAccessi || UtenteCorrente.Permessi.Tabelle)
        return true;
    modMessaggi::Notifica(QStringLiteral("L'utente corrente non ha il permesso di accedere alle tabelle.") + Par
                          + QStringLiteral("Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia il permesso di accedere alle tabelle."));
    return false;
}

bool VerificaEsecuzioneCopie()
{
    if (!OpzioniProgramma.ControlloAccessi || UtenteCorrente.Permessi.Copie)
        return true;
    modMessaggi::Notifica(QStringLiteral("L'utente corrente non ha il permesso di eseguire le copie dei dati.") + Par
                          + QStringLiteral("Per eseguire l'operazione richiesta è necessario accedere al programma con un nome utente che abbia questo permesso."));
    return false;
}

}  // namespace modUtenti
