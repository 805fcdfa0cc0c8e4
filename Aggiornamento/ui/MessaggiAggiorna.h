#pragma once
// The message boxes of the updater: every box goes through the program's message seam (so a
// test records its text), with the title and icon the updater gives it.

#include <QString>

#include "platform/Messaggi.h"

namespace MessaggiAggiorna {

enum class Icona { Avviso, Informazione, Errore };

QString TitoloAggiornamento();  // "Aggiornamento di Brevix contabilità"
QString TitoloAvvio();          // "Aggiornamento Brevix contabilità", the start-up warning's

// Shows one box: an information box goes through the seam as a notice, the others as messages.
void Mostra(const QString& testo, Icona icona, const QString& titolo = TitoloAggiornamento());

// The program's handler: the box with the title and icon given to Mostra; a box shown
// otherwise is titled "Aggiorna".
class Gestore : public Messaggi::Gestore {
public:
    bool Mostra(Messaggi::Tipo tipo, const QString& testo) override;
    [[noreturn]] void Termina(int codice) override;
};

}  // namespace MessaggiAggiorna
