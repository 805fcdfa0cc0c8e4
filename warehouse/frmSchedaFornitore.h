#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// "Scheda fornitore": the articles linked to one supplier, on screen or on the printer. Pops the
// supplier's idCliFor (the supplier browse pushes its current row's).
class frmSchedaFornitore : public QDialog {
    Q_OBJECT
public:
    explicit frmSchedaFornitore(QWidget* genitore = nullptr);
    void cmdOk_Click();

    QLabel* lblFornitore;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

private:
    qint64 m_idFornitore = -1;
};
