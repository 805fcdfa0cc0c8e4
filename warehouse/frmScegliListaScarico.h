#pragma once
#include <QDialog>

#include "warehouse/ListeScarico.h"

class QPushButton;
class QStandardItemModel;
class QTableView;

// "Selezione lista di scarico": one of the unloading lists of Movim.mdb, newest first. Closing,
// whichever way, pushes the chosen list's identifier, -1 when none was chosen.
class frmScegliListaScarico : public QDialog {
    Q_OBJECT
public:
    explicit frmScegliListaScarico(QWidget* genitore = nullptr);

    void cmdOk_Click();
    void cmdVisualizza_Click();
    qint32 Scelta() const { return m_scelta; }

    QTableView* DBGrid1;
    QPushButton* cmdOk;
    QPushButton* cmdVisualizza;
    QPushButton* cmdAbort;

protected:
    void done(int risultato) override;

private:
    // The list of the grid's current row; null with no lists.
    const ListeScarico::Lista* Corrente() const;

    QList<ListeScarico::Lista> m_liste;
    QStandardItemModel* m_modello;
    qint32 m_scelta = -1;
    bool m_spinta = false;
};
