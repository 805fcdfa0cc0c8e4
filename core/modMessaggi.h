#pragma once
// Message boxes titled "Brevix" and the two fatal errors.

#include <QString>

namespace db { class ErroreDb; }

namespace modMessaggi {

void Messaggio(const QString& testo);
void Notifica(const QString& testo);
bool ChiediConferma(const QString& testo);
bool ChiediConfermaNo(const QString& testo);
bool ChiediOkAnnulla(const QString& testo);

// A broken contract between parts of the program: message and immediate end.
[[noreturn]] void ErroreInterno(const QString& testo);
// The message of an internal error without the end: for data the user can enter, the caller
// abandons the operation and the program goes on.
void SegnalaErroreInterno(const QString& testo);
// An error nobody handled: its number and description, then immediate end.
[[noreturn]] void ErroreImprevisto(int numero, const QString& descrizione);
[[noreturn]] void ErroreImprevisto(const db::ErroreDb& errore);
// The text ErroreImprevisto shows.
QString TestoErroreImprevisto(int numero, const QString& descrizione);
// Ends the program at once, saving nothing.
[[noreturn]] void TerminaProgramma(int codice = 0);

}  // namespace modMessaggi
