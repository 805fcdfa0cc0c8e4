/*
 * Reads, saves and deletes entry templates, each a header with an ordered list of rows, and edits
 * that list in memory. Reading takes a plain connection, while saving and deleting write through
 * the caller's Scrittura and so belong to the unit the caller has open. New rows are appended
 * blank, and saving stores the list exactly as it receives it, so a caller that does not want the
 * blank tail stored has to trim it with ContaRigheModello first.
 */
#include "accounting/modModelli.h"

#include "accounting/RiscritturaRighe.h"
#include "accounting/ValoriDb.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

using namespace contabilita;
using modErroriCondivisione::Scrittura;

namespace modModelli {

void LeggiModello(db::Connessione& c, TestataModello& testata)
{
    const auto r = c.Righe(QStringLiteral("SELECT Descrizione, TipoIVA, idTabIVA, Scadenze, NotaAccredito FROM ModelliTestata "
                                          "WHERE idModello = ?"),
                           {testata.idModello});
    // Set before the early return: when nothing is found the other fields keep whatever the caller
    // had in them, so Trovato has to be tested before they are used.
    testata.Trovato = !r.isEmpty();
    if (!testata.Trovato)
        return;
    const QVariantList& m = r.first();
    testata.Descrizione = m.at(0).toString();
    testata.TipoIVA = m.at(1).toString();
    testata.idTabIVA = IdDaDb(m.at(2));
    testata.Scadenze = m.at(3).toString();
    testata.NotaAccredito = m.at(4).toString();
}

QList<RigaModello> LeggiRigheModello(db::Connessione& c, qint32 idModello)
{
    QList<RigaModello> righe;
    // idRiga settles the order of rows that share a NumeroRiga, so repeated reads give the same
    // sequence.
    const auto lette = c.Righe(QStringLiteral("SELECT idRiga, idModello, idConto, Tipo, DareAvere FROM ModelliRighe "
                                              "WHERE idModello = ? ORDER BY NumeroRiga, idRiga"),
                               {idModello});
    righe.reserve(lette.size());
    for (const QVariantList& l : lette)
        righe << RigaModello{l.at(0).toInt(), l.at(1).toInt(), l.at(2).toString(), l.at(3).toString(), l.at(4).toString()};
    return righe;
}

void SalvaRigheModello(Scrittura& s, qint32 idModello, const QList<RigaModello>& righe)
{
    static const InsiemeRighe insieme{QStringLiteral("ModelliRighe"), QStringLiteral("idRiga"), QStringLiteral("idModello"),
                                      QStringLiteral("NumeroRiga"),
                                      {QStringLiteral("idConto"), QStringLiteral("Tipo"), QStringLiteral("DareAvere")}};
    // The values must come in the same order as the column names in insieme. The template is taken
    // from the argument; the idRiga and idModello held in the rows are not used here.
    RiscriviInPosto(s, insieme, idModello, int(righe.size()), [&](int i) {
        const RigaModello& r = righe.at(i);
        return QVariantList{r.idConto, r.Tipo, r.DareAvere};
    });
}

void EliminaModello(Scrittura& s, qint32 idModello)
{
    // The header goes first, so that a template still in use is refused before its rows go.
    s.Esegui(QStringLiteral("DELETE FROM ModelliTestata WHERE idModello = ?"), {idModello});
    s.Esegui(QStringLiteral("DELETE FROM ModelliRighe WHERE idModello = ?"), {idModello});
}

QString TestoTipoIVANonValido(const QString& descrizione, const QString& tipo)
{
    return QStringLiteral("Impossibile utilizzare il modello \"") + descrizione.trimmed() + QStringLiteral("\": il tipo I.V.A. (\"")
           + tipo + QStringLiteral("\") non è né acquisti (A), né vendite (V), né corrispettivi (C).");
}

QString TestoTipoRigaNonValido(const QString& tipo)
{
    return QStringLiteral("Impossibile utilizzare il modello contabile: una sua riga ha un tipo di importo (\"") + tipo
           + QStringLiteral("\") diverso da IMP, IVA, TOT e NO.");
}

RigaModello InizializzaRigaModello() { return RigaModello(); }

int AggiungiRigaModello(QList<RigaModello>& righe)
{
    righe << InizializzaRigaModello();
    return int(righe.size()) - 1;
}

int ContaRigheModello(QList<RigaModello>& righe)
{
    // Stops at the last row with an account, so a blank row in the middle stays and is counted:
    // accounts "10", "", "20", "" leave three rows. Only the account decides; a last row with a
    // type or side but no account is dropped too.
    while (!righe.isEmpty() && righe.last().idConto.trimmed().isEmpty())
        righe.removeLast();
    return int(righe.size());
}

}  // namespace modModelli
