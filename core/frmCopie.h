#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Esecuzione copie", "Ripristino copie", "Verifica copie": the mode ("C", "R", "V") is popped
// from the parameter stack when the window is made.
class frmCopie : public QDialog {
    Q_OBJECT
public:
    explicit frmCopie(QWidget* genitore = nullptr);

    void cmdOk_Click();
    void chkVerifica_Click();

    QLabel* lblDescr;
    QLabel* lblStatus;
    QProgressBar* KZComprFile1;
    QCheckBox* chkVerifica;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

private:
    QString m_modo;
};
