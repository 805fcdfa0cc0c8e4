#include "platform/Lettura.h"

#include "platform/Database.h"

#include <sqlite3.h>

namespace db {

Lettura::Lettura(Connessione& c) : m_c(c)
{
    if (c.InTransazione() || !sqlite3_get_autocommit(c.Motore()))
        return;
    c.Esegui(QStringLiteral("BEGIN DEFERRED"));
    m_aperta = true;
    try {
        // The state is taken now, not at the caller's first statement.
        c.Valore(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
    } catch (...) {
        Chiudi();
        throw;
    }
}

Lettura::~Lettura()
{
    try {
        Chiudi();
    } catch (...) {
    }
}

void Lettura::Chiudi()
{
    if (!m_aperta)
        return;
    m_aperta = false;
    // A read-only transaction ends without locks to wait for; the engine may have ended it.
    if (!sqlite3_get_autocommit(m_c.Motore()))
        m_c.Esegui(QStringLiteral("COMMIT"));
}

}  // namespace db
