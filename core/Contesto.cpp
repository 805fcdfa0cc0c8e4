#include "core/Contesto.h"

#include "core/RifiutoOperazione.h"
#include "platform/Database.h"

namespace {
// The contexts alive, the current one last. A test may make the next context before it drops
// the previous one: each leaves the list whenever it goes.
QList<Contesto*>& Vivi()
{
    static QList<Contesto*> vivi;
    return vivi;
}
}  // namespace

Contesto::Contesto(Base) {}

Contesto::Contesto() : m_installato(true) { Vivi().append(this); }

Contesto::~Contesto()
{
    m_connessione.reset();
    if (m_installato)
        Vivi().removeOne(this);
}

Contesto& Contesto::Corrente()
{
    if (!Vivi().isEmpty())
        return *Vivi().last();
    static Contesto processo{Base{}};
    return processo;
}

db::Connessione& Contesto::Db()
{
    if (m_prestata)
        return *m_prestata;
    if (!m_connessione)
        throw RifiutoOperazione(QStringLiteral("Impossibile proseguire: gli archivi della ditta non sono aperti."));
    return *m_connessione;
}

void Contesto::ImpostaConnessione(std::unique_ptr<db::Connessione> c)
{
    // Once the file is let go, another may be put at its path: the next opening reads its own.
    if (m_connessione)
        OpzioniDellaDitta = false;
    m_connessione = std::move(c);
}
