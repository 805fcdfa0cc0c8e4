#pragma once
// A credit note that may go onto an earlier due date of its client: an answerer for that
// question, and the client's two figures that must agree afterwards, each summed here from the
// stored rows: what its open due dates still ask for, and the balance of its account.

#include <QString>

#include "core/Record.h"
#include "platform/Database.h"
#include "platform/Importo.h"

namespace notasullascadenza {

// Answers the credit note's question as told and Yes to any other; counts the former.
class Risposta : public Domande {
public:
    explicit Risposta(bool si) : m_si(si) {}
    bool Chiedi(const QString& domanda) override
    {
        if (!domanda.startsWith(QStringLiteral("Si sta registrando una nota di accredito che potrebbe modificare la scadenza")))
            return true;
        ++chiesta;
        return m_si;
    }
    int chiesta = 0;

private:
    bool m_si;
};

// The open due dates of the client's registrations; a credit note's take off.
inline Importo ScadenzeAperte(db::Connessione& c, qint32 idCliFor)
{
    return Importo::DaDb(c.Valore(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN d.NotaAccredito = 'S' THEN -m.Importo ELSE m.Importo END), 0) "
                                                 "FROM PrimanotaMovimenti m JOIN PrimanotaDocumenti d ON d.idPrimanota = m.idPrimanota "
                                                 "WHERE d.IdClifor = ? AND m.DataMovimento IS NULL"),
                                  {idCliFor}));
}

// Dare less Avere, in euro, of the account over every article of the client's registrations.
inline Importo SaldoConto(db::Connessione& c, qint32 idCliFor, const QString& conto)
{
    return Importo::DaDb(c.Valore(QStringLiteral("SELECT COALESCE(SUM(r.ImportoDareEuro - r.ImportoAvereEuro), 0) FROM GiornaleRighe r "
                                                 "JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                                 "JOIN PrimanotaDocumenti d ON d.idPrimanota = t.idPrimanota "
                                                 "WHERE d.IdClifor = ? AND r.idConto = ?"),
                                  {idCliFor, conto}));
}

// The amount of a due date as stored.
inline Importo ImportoScadenza(db::Connessione& c, qint32 idMovimento)
{
    return Importo::DaDb(c.Valore(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti WHERE idMovimento = ?"), {idMovimento}));
}

}  // namespace notasullascadenza
