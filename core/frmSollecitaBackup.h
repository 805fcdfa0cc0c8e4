#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class frmMain;

// "Sollecito esecuzione copie": reminds that no backup was made for many days and can start
// one. Its result (true: run the backup) is pushed on the parameter stack while it unloads.
class frmSollecitaBackup : public QDialog {
    Q_OBJECT
public:
    explicit frmSollecitaBackup(QWidget* genitore = nullptr);

    void cmdEseguiCopie_Click();
    void cmdChiudi_Click() { reject(); }

    QLabel* lblData;
    QCheckBox* chkNonPresentare;
    QPushButton* cmdEseguiCopie;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;

    void done(int risultato) override;

    // The check run at start-up (after the login): shows the window when a reminder is due,
    // remembers today's reminder and, when asked, runs the main window's backup command.
    static void ControllaSollecitoCopie(frmMain* principale);

private:
    bool m_esegui = false;
    bool m_chiusa = false;
};
