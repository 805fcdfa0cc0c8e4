#pragma once
#include "platform/Messaggi.h"

// The program's message handler: modal boxes titled "Brevix".
class GestoreMessaggiQt : public Messaggi::Gestore {
public:
    bool Mostra(Messaggi::Tipo tipo, const QString& testo) override;
    [[noreturn]] void Termina(int codice) override;
};
