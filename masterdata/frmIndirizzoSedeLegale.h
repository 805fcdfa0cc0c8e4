#pragma once
// The client's legal seat, when it differs from the address: seven boxes copied from and back
// into the hidden boxes of the client edit window.

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;

class frmIndirizzoSedeLegale : public QDialog {
    Q_OBJECT

public:
    // `campi`: the edit window's seven hidden boxes (company lines, address lines, postcode,
    // town, province), loaded now and written back by OK.
    frmIndirizzoSedeLegale(const QList<QLineEdit*>& campi, QWidget* genitore);

    QLineEdit* txtRagSoc1;
    QLineEdit* txtRagSoc2;
    QLineEdit* txtIndirizzo;
    QLineEdit* txtIndirizzo2;
    QLineEdit* txtCAP;
    QLineEdit* txtCitta;
    QLineEdit* txtProv;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    void cmdOK_Click();

protected:

private:
    QList<QLineEdit*> Caselle() const;
    QList<QLineEdit*> m_campi;
};
