#pragma once
#include <QDialog>

#include "core/Contesto.h"
#include "core/modUtenti.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The login window: who is working. Closing it without a successful login ends the program.
class frmChiediUtente : public QDialog {
    Q_OBJECT
public:
    explicit frmChiediUtente(QWidget* genitore = nullptr);

    QListWidget* lbUtenti;
    QLabel* lblSoloPasswordPrincipale;  // shown when no user can be chosen
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    void cmdOK_Click();

private:
    QList<int> m_indici;  // the position in ElencoUtenti of each listed user
    modUtenti::ControlloAccesso m_controllo{{}, modUtenti::ControlloAccesso::ArchivioDitta(Contesto::Corrente())};
};
