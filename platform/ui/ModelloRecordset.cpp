/*
 * Shows a recordset to Qt views without copying its rows: each cell is read from the recordset
 * when a view asks. The columns, their field indexes and the row count are a snapshot, rebuilt by
 * CalcolaColonne at construction and inside every model reset.
 */
#include "platform/ui/ModelloRecordset.h"

#include "platform/Recordset.h"
#include "platform/ui/Celle.h"

ModelloRecordset::ModelloRecordset(db::Recordset* rs, QObject* genitore) : QAbstractTableModel(genitore), m_rs(rs)
{
    CalcolaColonne();
}

void ModelloRecordset::ImpostaRecordset(db::Recordset* rs)
{
    // The swap happens inside the reset, so views drop their old indexes before the counts change.
    beginResetModel();
    m_rs = rs;
    CalcolaColonne();
    endResetModel();
}

void ModelloRecordset::ImpostaColonne(const QList<Colonna>& colonne)
{
    beginResetModel();
    m_scelte = colonne;
    CalcolaColonne();
    endResetModel();
}

void ModelloRecordset::Ricarica()
{
    beginResetModel();
    CalcolaColonne();
    endResetModel();
}

void ModelloRecordset::CalcolaColonne()
{
    m_colonne.clear();
    m_indici.clear();
    m_righe = m_rs ? m_rs->RecordCount() : 0;
    if (m_scelte.isEmpty() && m_rs) {
        for (const QString& nome : m_rs->NomiCampi())
            m_colonne.append({nome, nome, {}});
    } else {
        m_colonne = m_scelte;
    }
    // Runs parallel to m_colonne: data uses one column number for both lists.
    for (const Colonna& c : m_colonne)
        m_indici.append(m_rs ? m_rs->IndiceCampo(c.campo) : -1);
}

int ModelloRecordset::rowCount(const QModelIndex& genitore) const { return genitore.isValid() ? 0 : m_righe; }

int ModelloRecordset::columnCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : int(m_colonne.size());
}

QVariant ModelloRecordset::data(const QModelIndex& indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_rs)
        return {};
    if (ruolo != Qt::DisplayRole && ruolo != Qt::TextAlignmentRole)
        return {};
    const Colonna& c = m_colonne.at(indice.column());
    // Alignment depends on the column alone, so no row is read for it.
    if (ruolo == Qt::TextAlignmentRole)
        return Celle::Cella(c, QVariant(), ruolo);
    // Code may have changed the rows since the last Ricarica: never read past them.
    const int campo = m_indici.at(indice.column());
    // With 10 rows in the snapshot and 8 left in the recordset, rows 8 and 9 come back empty until
    // the next reset.
    if (campo < 0 || indice.row() >= m_rs->RecordCount())
        return {};
    return Celle::Cella(c, m_rs->Riga(indice.row()).at(campo), ruolo);
}

QVariant ModelloRecordset::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    // The base class numbers rows from 1: section 0 shows 1.
    if (orientamento == Qt::Vertical)
        return ruolo == Qt::DisplayRole ? QAbstractTableModel::headerData(sezione, orientamento, ruolo) : QVariant();
    return Celle::Titolo(m_colonne, sezione, ruolo);
}
