#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Importazione listino METEL": phase 1 checks a price-list file and shows its header, phase 2
// imports it into the article register in one unit of work and closes the window.
class frmLeggiMetel : public QDialog {
    Q_OBJECT
public:
    explicit frmLeggiMetel(QWidget* genitore = nullptr);

    void cmdSfoglia_Click();
    void cmdFase1_Click();
    void cmdFase2_Click();

    QLineEdit* txtFilnam;
    QPushButton* cmdSfoglia;
    QLabel* lblInfo;
    QPlainTextEdit* txtInfo;
    QLabel* lblIVA;
    QComboBox* cmbIva;
    QCheckBox* chkAggiornaCostiFornitori;
    QLabel* lblSituazione;
    QPushButton* cmdFase1;
    QPushButton* cmdFase2;
    QPushButton* cmdAnnulla;
    QPushButton* cmdHelp;

private:
    bool m_conSigla = true;  // phase 1 found no code too long for the producer's prefix
};
