/*
 * Keeps a recordset and a grid on the same row. Opening rows or calling Aggiorna resets the model
 * and then moves the grid to the recordset's row; a row change in the grid moves the recordset. A
 * flag marks changes made by code, so they do not come back as user moves.
 */
#include "platform/ui/ControlloDati.h"

#include <QItemSelectionModel>
#include <QTableView>

ControlloDati::ControlloDati(QObject* genitore) : QObject(genitore), m_modello(&m_rs) {}

void ControlloDati::ApriTabella(db::Connessione& c, const QString& tabella, const QString& sql, const QVariantList& valori)
{
    // Assigned in place, because the model holds the address of this member.
    m_rs = db::Recordset::ApriTabella(c, tabella, sql, valori);
    Aggiorna();
}

void ControlloDati::Apri(db::Connessione& c, const QString& sql, const QVariantList& valori)
{
    m_rs = db::Recordset::Apri(c, sql, valori);
    Aggiorna();
}

void ControlloDati::Collega(QTableView* griglia)
{
    m_griglia = griglia;
    griglia->setModel(&m_modello);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected after setModel, which gives the view a new selection model.
    connect(griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& corrente) {
                if (m_dalCodice || !corrente.isValid() || corrente.row() >= m_rs.RecordCount())
                    return;
                if (corrente.row() != m_rs.AbsolutePosition() || m_rs.Eof() || m_rs.Bof()) {
                    m_rs.SetAbsolutePosition(corrente.row());
                    emit Reposition();
                }
            });
    MostraCorrente();
}

void ControlloDati::Aggiorna()
{
    m_dalCodice = true;
    m_modello.Ricarica();
    m_dalCodice = false;
    MostraCorrente();
    emit Reposition();
}

void ControlloDati::MostraCorrente()
{
    if (!m_griglia || m_rs.Bof() || m_rs.Eof())
        return;
    m_dalCodice = true;
    // Keeps the user's column; with no current cell the column is -1, so 0 is used.
    const QModelIndex i = m_modello.index(m_rs.AbsolutePosition(), qMax(0, m_griglia->currentIndex().column()));
    m_griglia->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_griglia->scrollTo(i);
    m_dalCodice = false;
}
