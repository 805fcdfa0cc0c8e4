#pragma once
// The party chooser: the candidate rows left in CliForScelto by the choosers, one of which the
// user picks.

#include <QDialog>

#include "platform/ui/ModelloRecordset.h"

class QPushButton;
class QTableView;

class frmScCliFor : public QDialog {
    Q_OBJECT

public:
    explicit frmScCliFor(QWidget* genitore = nullptr);

    QTableView* DBGrid1;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    void cmdOK_Click();

protected:

private:
    ModelloRecordset m_modello;
};
