#pragma once
// A grid's view of a recordset: one row per row of the recordset, one column per chosen field.
// The recordset stays the truth; after code changes its rows, Ricarica() shows them again.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>

namespace db { class Recordset; }

class ModelloRecordset : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Colonna {
        QString titolo;
        QString campo;
        // How a value is shown; empty: its text, blank for Null.
        std::function<QString(const QVariant&)> formato;
        Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit ModelloRecordset(db::Recordset* rs = nullptr, QObject* genitore = nullptr);

    void ImpostaRecordset(db::Recordset* rs);
    db::Recordset* Recordset() const { return m_rs; }
    // The columns shown; none chosen: every field, titled with its name.
    void ImpostaColonne(const QList<Colonna>& colonne);
    // The recordset's rows changed (added, deleted, read again): show them again.
    void Ricarica();

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override;
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    void CalcolaColonne();

    db::Recordset* m_rs = nullptr;
    QList<Colonna> m_scelte;
    QList<Colonna> m_colonne;
    QList<int> m_indici;  // field index of each column, -1 when the field is missing
    int m_righe = 0;      // rows as last told to the views
};
