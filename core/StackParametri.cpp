/*
 * Keeps a fixed array whose count is also the index of the top value, so Push raises it before
 * storing and Pop lowers it after reading.
 */
#include "core/StackParametri.h"

#include "platform/Messaggi.h"

#include <array>

namespace StackParametri {

namespace {
std::array<QVariant, Capienza + 1> slot;  // slot 0 is never used
int conteggio = 0;
}  // namespace

void Push(const QVariant& valore)
{
    if (conteggio >= Capienza)
        Messaggi::ErroreInterno(QStringLiteral("Stack overflow"));
    ++conteggio;
    slot[conteggio] = valore;
}

QVariant Pop()
{
    if (conteggio == 0)
        Messaggi::ErroreInterno(QStringLiteral("Stack underflow"));
    QVariant v = slot[conteggio];
    // Releases the value the slot still held.
    slot[conteggio] = QVariant();
    --conteggio;
    return v;
}

int Numero() { return conteggio; }

}  // namespace StackParametri
