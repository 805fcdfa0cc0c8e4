#pragma once
// The advanced search of a register of parties: up to eleven columns, each beginning with,
// equal to or containing a text; the rows found replace those of the browse window's grid.
// OK and Annulla hide it, so that its criteria stay for the next search.

#include <QDialog>
#include <QList>

class ControlloDati;
class QComboBox;
class QLineEdit;
class QPushButton;

class frmRicercaCliFor : public QDialog {
    Q_OBJECT

public:
    // Pops the register's kind; `dati` is the browse window's grid.
    frmRicercaCliFor(ControlloDati& dati, QWidget* genitore);

    // One box and one mode list per column of modCliFor::ColonneRicerca(), in that order; their
    // names are "txt" and "cmb" followed by the column.
    QList<QLineEdit*> txtCriteri;
    QList<QComboBox*> cmbCriteri;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    void cmdOK_Click();

private:
    ControlloDati& m_dati;
    QString m_tipo;
};
