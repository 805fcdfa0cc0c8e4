/*
 * Passes message boxes and program endings from the core on to the platform layer. The five box
 * functions share one helper, which asks for the current handler at each call, so a handler
 * replaced at run time takes effect with the next box; the endings and the internal-error messages
 * go straight to the platform.
 */
#include "core/modMessaggi.h"

#include "platform/Database.h"
#include "platform/Messaggi.h"

namespace modMessaggi {

using Messaggi::Tipo;

namespace {
bool Mostra(Tipo t, const QString& testo) { return Messaggi::GestoreCorrente()->Mostra(t, testo); }
}  // namespace

void Messaggio(const QString& testo) { Mostra(Tipo::Messaggio, testo); }
void Notifica(const QString& testo) { Mostra(Tipo::Notifica, testo); }
bool ChiediConferma(const QString& testo) { return Mostra(Tipo::ChiediConferma, testo); }
bool ChiediConfermaNo(const QString& testo) { return Mostra(Tipo::ChiediConfermaNo, testo); }
bool ChiediOkAnnulla(const QString& testo) { return Mostra(Tipo::ChiediOkAnnulla, testo); }

void TerminaProgramma(int codice) { Messaggi::Termina(codice); }

void ErroreInterno(const QString& testo) { Messaggi::ErroreInterno(testo); }
void SegnalaErroreInterno(const QString& testo) { Messaggi::SegnalaErroreInterno(testo); }

QString TestoErroreImprevisto(int numero, const QString& descrizione)
{
    // A non-negative number is written with a leading blank, where its sign would stand.
    const QString n = numero >= 0 ? QLatin1Char(' ') + QString::number(numero) : QString::number(numero);
    // For 5 the text starts "... errore imprevisto n. 5 descrizione", for -5 "... errore
    // imprevisto n.-5 descrizione".
    return QStringLiteral("Si è verificato un errore imprevisto n.") + n + QStringLiteral(" descrizione dell'errore:\n\n")
           + descrizione;
}

void ErroreImprevisto(int numero, const QString& descrizione)
{
    // The box has to come first, because TerminaProgramma does not return.
    Messaggio(TestoErroreImprevisto(numero, descrizione));
    TerminaProgramma(1);
}

void ErroreImprevisto(const db::ErroreDb& errore) { ErroreImprevisto(errore.numero(), errore.descrizione()); }

}  // namespace modMessaggi
