#pragma once
#include <QtGlobal>
#include <functional>

#include "platform/Messaggi.h"

// The program's message handler: modal boxes titled "Brevix".
class GestoreMessaggiQt : public Messaggi::Gestore {
public:
    // Milliseconds from any fixed start; tests give one they move by hand.
    using Orologio = std::function<qint64()>;
    // For this long after it shows, a notice ignores the keys that text being typed is made of
    // (printable keys, blank, Return): it stays until a deliberate key.
    static constexpr qint64 PausaTasti = 400;

    explicit GestoreMessaggiQt(Orologio orologio = {});
    bool Mostra(Messaggi::Tipo tipo, const QString& testo) override;
    [[noreturn]] void Termina(int codice) override;

private:
    Orologio m_orologio;
};
