/*
 * Rewrites a parent's rows by pairing them with the stored keys in order, so rows that survive
 * keep their key. With 3 stored rows and 5 new ones it runs 3 updates and 2 inserts, numbered 4
 * and 5; with 5 stored and 3 new, 3 updates and 2 deletes.
 */
#include "accounting/RiscritturaRighe.h"

#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

namespace contabilita {

void RiscriviInPosto(modErroriCondivisione::Scrittura& s, const InsiemeRighe& r, const QVariant& idPadre, int n,
                     const std::function<QVariantList(int i)>& valori)
{
    // The key breaks ties between equal numbers, making the pairing repeatable.
    const auto chiavi = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, %1").arg(r.chiave, r.tabella, r.padre, r.numero),
                                     {idPadre});
    });
    const QString aggiorna = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                                 .arg(r.tabella, r.colonne.join(QStringLiteral(" = ?, ")), r.numero, r.chiave);
    int i = 0;
    for (; i < n && i < chiavi.size(); ++i)
        s.Esegui(aggiorna, valori(i) + QVariantList{i + 1, chiavi.at(i).first()});
    const QString elimina = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(r.tabella, r.chiave);
    for (qsizetype k = i; k < chiavi.size(); ++k)
        s.Esegui(elimina, {chiavi.at(k).first()});
    QStringList segnaposti;
    // Two more placeholders than `colonne`: the position and the parent.
    for (int k = 0; k < r.colonne.size() + 2; ++k)
        segnaposti << QStringLiteral("?");
    const QString aggiungi = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5)")
                                 .arg(r.tabella, r.colonne.join(QStringLiteral(", ")), r.numero, r.padre,
                                      segnaposti.join(QStringLiteral(", ")));
    // `i` continues from the updates, so nothing is inserted unless the stored rows ran out.
    for (; i < n; ++i)
        s.Esegui(aggiungi, valori(i) + QVariantList{i + 1, idPadre});
}

}  // namespace contabilita
