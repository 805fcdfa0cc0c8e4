#pragma once
#include <QDialog>

#include "core/ui/modArchivi.h"
#include "platform/ui/ControlloDati.h"

class QPushButton;
class QTableView;

// The browse window of the accounting years (kind "C") or of the VAT years (kind "I"), popped
// from the parameter stack.
class frmBrEsercizi : public QDialog, public modArchivi::FinestraElenco {
    Q_OBJECT
public:
    explicit frmBrEsercizi(QWidget* genitore = nullptr);

    QWidget* Finestra() override { return this; }
    ControlloDati& Data1() override { return m_dati; }
    void cmdIns_Click() override;
    void cmdDel_Click() override;
    void cmdVar_Click() override;

    const QString& Tipo() const { return m_tipo; }

    QTableView* DBGrid1;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdDel;
    QPushButton* cmdChiudi;
    QPushButton* cmdAiuto;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void AggiornaPulsanti();
    void Fuoco();

    QString m_tipo;
    ControlloDati m_dati;
};
