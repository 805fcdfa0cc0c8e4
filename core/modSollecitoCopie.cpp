/*
 * Decides whether a backup reminder is due, counting days from the last backup or, without one,
 * from the stored installation date. It stays silent when switched off, already given today, or
 * lacking a valid date to count from.
 */
#include "core/modSollecitoCopie.h"

#include "core/modOpzioni.h"
#include "platform/Registro.h"

namespace modSollecitoCopie {

QDate DataInstallazione()
{
    const QString testo = Registro::LeggiDa(QStringLiteral("Brevix"), QStringLiteral("Installazione"), QStringLiteral("Data")).trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(testo, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return QDate();
}

QDate DataRiferimento(const OpzioniProgrammaT& opzioni)
{
    return opzioni.DataUltimoBackup.isValid() ? opzioni.DataUltimoBackup : DataInstallazione();
}

bool SollecitoDovuto(const OpzioniProgrammaT& opzioni, const QDate& oggi)
{
    if (!opzioni.SollecitareEsecuzioneCopie || opzioni.SollecitareEsecuzioneCopieDopoGiorni <= 0)
        return false;
    if (opzioni.DataUltimoSollecitoBackup == oggi)
        return false;
    const QDate riferimento = DataRiferimento(opzioni);
    // The limit day itself counts: with 7 days and a reference of 1 March, the reminder is due
    // from 8 March.
    return riferimento.isValid() && riferimento.daysTo(oggi) >= opzioni.SollecitareEsecuzioneCopieDopoGiorni;
}

}  // namespace modSollecitoCopie
