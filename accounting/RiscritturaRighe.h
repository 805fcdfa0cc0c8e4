#pragma once
// Rows of a stored set rewritten in place: the stored rows, in their order, receive the rows in
// memory in theirs; surplus stored rows are deleted, missing ones appended. Each row is
// numbered with its position from 1.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace modErroriCondivisione { class Scrittura; }

namespace contabilita {

// A set of rows belonging to one parent row. Names only from the program's own lists.
struct InsiemeRighe {
    QString tabella;      // "GiornaleRighe"
    QString chiave;       // the row's key, "idRiga"
    QString padre;        // the parent's key column, "idTestata"
    QString numero;       // the position column, "NumeroRiga"
    QStringList colonne;  // the columns `valori` gives, in its order
};

// Makes the rows of `idPadre` equal to the `n` rows whose values `valori(i)` gives.
void RiscriviInPosto(modErroriCondivisione::Scrittura& s, const InsiemeRighe& insieme, const QVariant& idPadre, int n,
                     const std::function<QVariantList(int i)>& valori);

}  // namespace contabilita
