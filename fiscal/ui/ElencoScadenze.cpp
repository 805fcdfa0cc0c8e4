/*
 * Keeps a list of picked row numbers in step with a table's selection. The constructor joins the
 * model, the grid and a handler that edits m_ordine; Mostra refills the model and empties that
 * list. Both paths end in SceltaCambiata, so a listener can read Ordine() on one signal.
 */
#include "fiscal/ui/ElencoScadenze.h"

#include <QStandardItemModel>
#include <QTableView>

#include "core/Contesto.h"
#include "core/modTesto.h"
#include "core/ui/Controlli.h"

ElencoScadenze::ElencoScadenze(QWidget* finestra) : QObject(finestra)
{
    m_modello = new QStandardItemModel(0, 5, this);
    m_modello->setHorizontalHeaderLabels(
        {QStringLiteral("Scadenza"), QStringLiteral("Importo"), QStringLiteral("N."), QStringLiteral("Del"), QStringLiteral("Nominativo")});
    m_griglia = Controlli::GrigliaElenco(finestra, "TDBGrid1");
    m_griglia->setModel(m_modello);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::MultiSelection);
    m_griglia->setMinimumHeight(200);
    connect(m_griglia->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& scelte, const QItemSelection& tolte) {
                // Deselected rows leave first, then new ones join at the end. With rows 4, 1, 7
                // picked, dropping 1 and picking it again gives 4, 7, 1.
                for (const QModelIndex& i : tolte.indexes())
                    m_ordine.removeAll(i.row());
                // A selected row arrives as one index per column; column 0 stands for the row, so
                // it is added once.
                for (const QModelIndex& i : scelte.indexes())
                    if (i.column() == 0 && !m_ordine.contains(i.row()))
                        m_ordine << i.row();
                emit SceltaCambiata();
            });
}

void ElencoScadenze::Mostra(const QList<Riga>& righe)
{
    // Holds back the selection handler while the old rows go; the signal at the end comes from
    // this object and still gets out.
    const QSignalBlocker blocco(m_griglia->selectionModel());
    m_griglia->clearSelection();
    m_ordine.clear();
    m_modello->removeRows(0, m_modello->rowCount());
    const QString moneta = OpzioniProgramma.MonetaDefault;
    const auto data = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    for (const Riga& r : righe) {
        QList<QStandardItem*> celle{new QStandardItem(data(r.scadenza)), new QStandardItem(modTesto::FormattaImporto(r.importo, moneta)),
                                    new QStandardItem(r.numero), new QStandardItem(data(r.data)), new QStandardItem(r.nominativo)};
        celle[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QStandardItem* c : celle)
            c->setEditable(false);
        m_modello->appendRow(celle);
    }
    Controlli::AdattaColonne(m_griglia);
    emit SceltaCambiata();
}
