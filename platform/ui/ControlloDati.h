#pragma once
// The rows a browse window shows in its grid: a recordset, the model that shows it and the grid
// bound to it. The grid's current row is the recordset's current row, both ways.

#include <QObject>
#include <QPointer>

#include "platform/Recordset.h"
#include "platform/ui/ModelloRecordset.h"

#include <QTableView>

class ControlloDati : public QObject {
    Q_OBJECT

public:
    explicit ControlloDati(QObject* genitore = nullptr);

    // Rows of one table that can be changed (see db::Recordset::ApriTabella).
    void ApriTabella(db::Connessione& c, const QString& tabella, const QString& sql = QString(),
                     const QVariantList& valori = {});
    // Rows of a query, read only.
    void Apri(db::Connessione& c, const QString& sql, const QVariantList& valori = {});

    db::Recordset& Recordset() { return m_rs; }
    ModelloRecordset& Modello() { return m_modello; }

    // Binds the grid (the model becomes its model).
    void Collega(QTableView* griglia);
    QTableView* Griglia() const { return m_griglia; }
    // Code changed the rows or moved the recordset: the grid shows the rows again and its
    // current row follows the recordset.
    void Aggiorna();

signals:
    // The current row changed, in the grid or by Aggiorna.
    void Reposition();

private:
    void MostraCorrente();

    db::Recordset m_rs;
    ModelloRecordset m_modello;
    QPointer<QTableView> m_griglia;
    bool m_dalCodice = false;
};
