#pragma once
#include <QDialog>

#include "platform/ui/ControlloDati.h"

class QPushButton;
class QTableView;

// "Scelta conto": picks one account among those an account search found (a copy of them) and
// gives back its code.
class frmScConti : public QDialog {
    Q_OBJECT
public:
    explicit frmScConti(const db::Recordset& trovati, QWidget* genitore = nullptr);

    void cmdOk_Click();
    void cmdAbort_Click();

    QTableView* DBGrid1;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;


    // The chosen account's code once accepted.
    const QString& Scelto() const { return m_scelto; }

private:
    ControlloDati Data1;
    QString m_scelto;
};
