#pragma once
// The read-only grid of due dates that payments and bank receipts pick from: due date, amount,
// document number and date, party; several rows may be picked, and the order of picking is
// kept (it is the order things are posted or put out in).

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include "platform/Importo.h"

class QStandardItemModel;
class QTableView;
class QWidget;

class ElencoScadenze : public QObject {
    Q_OBJECT
public:
    struct Riga {
        QDate scadenza;
        Importo importo;
        QString numero;
        QDate data;
        QString nominativo;
    };

    // Makes the grid "TDBGrid1" in the window.
    explicit ElencoScadenze(QWidget* finestra);
    QTableView* Griglia() const { return m_griglia; }

    // Shows the rows (amounts in the firm's default currency); nothing is picked afterwards.
    void Mostra(const QList<Riga>& righe);
    // The rows picked, by position, in the order they were picked.
    const QList<int>& Ordine() const { return m_ordine; }

signals:
    void SceltaCambiata();

private:
    QTableView* m_griglia;
    QStandardItemModel* m_modello;
    QList<int> m_ordine;
};
