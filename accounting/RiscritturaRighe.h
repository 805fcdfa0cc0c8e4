#pragma once
// Rows of a stored set rewritten in place: the stored rows, in the order the query gives them,
// receive the rows in memory in theirs; surplus stored rows are deleted, missing ones appended.

#include <QString>
#include <QVariantList>

#include "core/modErroriCondivisione.h"

namespace contabilita {

// `sqlChiavi` selects the keys of the stored rows in order; `sqlElimina` deletes one row by
// key. `sovrascrivi(i, chiave)` writes memory row i over a stored row, `aggiungi(i)` appends it.
template <class Sovrascrivi, class Aggiungi>
void RiscriviInPosto(modErroriCondivisione::Scrittura& s, const QString& sqlChiavi, const QVariantList& valori,
                     const QString& sqlElimina, int n, Sovrascrivi sovrascrivi, Aggiungi aggiungi)
{
    const auto chiavi = s.Passo([&] { return s.Connessione().Righe(sqlChiavi, valori); });
    int i = 0;
    for (; i < n && i < chiavi.size(); ++i)
        sovrascrivi(i, chiavi.at(i).first());
    for (qsizetype k = i; k < chiavi.size(); ++k)
        s.Esegui(sqlElimina, {chiavi.at(k).first()});
    for (; i < n; ++i)
        aggiungi(i);
}

}  // namespace contabilita
