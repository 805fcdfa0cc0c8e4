#pragma once
#include <QDialog>

#include "platform/ui/ControlloDati.h"

class QPushButton;
class QTableView;

// "Scelta conto": picks one account among those an account search found. Shows
// CodiceConto.Risultati and writes the chosen code and Valido back into CodiceConto.
class frmScConti : public QDialog {
    Q_OBJECT
public:
    explicit frmScConti(QWidget* genitore = nullptr);

    void cmdOk_Click();
    void cmdAbort_Click();

    QTableView* DBGrid1;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;


private:
    ControlloDati Data1;
};
