#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class frmDatiDitta;

// "Dati per reverse charge": the reverse-charge values of the firm-data window, read from its
// hidden boxes and written back on "OK"; nothing reaches the database from here.
class frmDatiReverseCharge : public QDialog {
    Q_OBJECT
public:
    explicit frmDatiReverseCharge(frmDatiDitta& ditta);

    void cmdOK_Click();
    void cmdAnnulla_Click() { reject(); }
    // The client box's lookup; false when the client typed was not found or not chosen.
    bool txtCliente_LostFocus();
    bool ContoLostFocus(QLineEdit* casella);

    QLineEdit* txtRCRegIVA;
    QLineEdit* txtRCidConto;
    QLabel* lblRCidConto;
    QLineEdit* txtRCidContoCliente;
    QLabel* lblRCidContoCliente;
    QLineEdit* txtCliente;
    QLineEdit* txtRCidContoIvaVendite;
    QLabel* lblRCidContoIvaVendite;
    QLineEdit* txtRCDescrVendita;
    QLineEdit* txtRCDescrVenditaIncasso;
    QLineEdit* txtRCDescrSenzaIVA;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdHelp;


protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QLabel* Descrizione(QLineEdit* conto) const;

    frmDatiDitta& m_ditta;
    qint32 m_idCliFor = -1;
};
