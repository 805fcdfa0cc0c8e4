#include "accounting/modModelli.h"

#include "accounting/RiscritturaRighe.h"
#include "accounting/ValoriDb.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

using namespace contabilita;
using modErroriCondivisione::Scrittura;

namespace modModelli {

namespace {

QVariantList ValoriRiga(const RigaModello& r, qint32 idModello)
{
    return {idModello, r.idConto, r.Tipo, r.DareAvere};
}

}  // namespace

void LeggiModello(db::Connessione& c, TestataModello& testata)
{
    const auto r = c.Righe(QStringLiteral("SELECT Descrizione, TipoIVA, idTabIVA, Scadenze, NotaAccredito FROM ModelliTestata "
                                          "WHERE idModello = ?"),
                           {testata.idModello});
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
    RiscriviInPosto(
        s, QStringLiteral("SELECT idRiga FROM ModelliRighe WHERE idModello = ? ORDER BY NumeroRiga, idRiga"), {idModello},
        QStringLiteral("DELETE FROM ModelliRighe WHERE idRiga = ?"), int(righe.size()),
        [&](int i, const QVariant& id) {
            s.Esegui(QStringLiteral("UPDATE ModelliRighe SET idModello = ?, idConto = ?, Tipo = ?, DareAvere = ?, NumeroRiga = ? "
                                    "WHERE idRiga = ?"),
                     ValoriRiga(righe.at(i), idModello) + QVariantList{i + 1, id});
        },
        [&](int i) {
            s.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, idConto, Tipo, DareAvere, NumeroRiga) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     ValoriRiga(righe.at(i), idModello) + QVariantList{i + 1});
        });
}

void EliminaModello(Scrittura& s, qint32 idModello)
{
    // The header goes first, so that a template still in use is refused before its rows go.
    s.Esegui(QStringLiteral("DELETE FROM ModelliTestata WHERE idModello = ?"), {idModello});
    s.Esegui(QStringLiteral("DELETE FROM ModelliRighe WHERE idModello = ?"), {idModello});
}

RigaModello InizializzaRigaModello() { return RigaModello(); }

int AggiungiRigaModello(QList<RigaModello>& righe)
{
    righe << InizializzaRigaModello();
    return int(righe.size()) - 1;
}

int ContaRigheModello(QList<RigaModello>& righe)
{
    while (!righe.isEmpty() && righe.last().idConto.trimmed().isEmpty())
        righe.removeLast();
    return int(righe.size());
}

}  // namespace modModelli
