#pragma once
#include <QDialog>
#include <array>

#include "core/modUtenti.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// One user of ElencoUtenti, whose number (from 1) it pops: name, password and rights.
// The password boxes start blank: a blank password leaves the stored one unchanged.
class frmUtentiEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmUtentiEdit(QWidget* genitore = nullptr);

    QLineEdit* txtUsername;
    QLineEdit* txtPassword;
    QLineEdit* txtPassword2;
    QCheckBox* chkAmministratore;
    QCheckBox* chkTabelle;
    QCheckBox* chkCopie;
    // Index 1 to 14, by area; index 0 unused.
    std::array<QCheckBox*, modUtenti::NumeroAree + 1> chkAccesso{};
    std::array<QCheckBox*, modUtenti::NumeroAree + 1> chkAggiungi{};
    std::array<QCheckBox*, modUtenti::NumeroAree + 1> chkModifica{};
    std::array<QCheckBox*, modUtenti::NumeroAree + 1> chkElimina{};
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    void cmdOK_Click();
    void chkAmministratore_Click();

private:
    void AggiornaAbilitazioni();
    PermessiUtente PermessiDaControlli() const;

    int m_indice = -1;  // in ElencoUtenti
};
