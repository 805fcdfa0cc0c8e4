#include "core/Contesto.h"

#include "core/modMessaggi.h"
#include "platform/Database.h"

namespace {
Contesto* corrente = nullptr;
}  // namespace

Contesto::Contesto(Base) {}

Contesto::Contesto() : m_precedente(corrente), m_installato(true) { corrente = this; }

Contesto::~Contesto()
{
    m_connessione.reset();
    if (m_installato && corrente == this)
        corrente = m_precedente;
}

Contesto& Contesto::Corrente()
{
    if (corrente)
        return *corrente;
    static Contesto processo{Base{}};
    return processo;
}

db::Connessione& Contesto::Db()
{
    if (!m_connessione)
        modMessaggi::ErroreInterno(QStringLiteral("Database non aperto"));
    return *m_connessione;
}

void Contesto::ImpostaConnessione(std::unique_ptr<db::Connessione> c) { m_connessione = std::move(c); }
