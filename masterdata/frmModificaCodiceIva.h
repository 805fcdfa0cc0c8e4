#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

// "Modifica codice I.V.A.": moves every stock article from one VAT code to another.
class frmModificaCodiceIva : public QDialog {
    Q_OBJECT
public:
    explicit frmModificaCodiceIva(QWidget* genitore = nullptr);

    void cmdOK_Click();

    QComboBox* cmbIvaVecchio;
    QComboBox* cmbIvaNuovo;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdHelp;

};
