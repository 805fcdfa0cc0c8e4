#pragma once
#include <QDialog>

#include "core/DatiUtente.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// "Definizione dati utente": the firm's letterhead printed on plain paper, as formatted text or
// as a picture. The row is saved when the window closes; the choice of text or picture goes to
// the options record, written with the next saving of the options.
class frmDatiUtente : public QDialog {
    Q_OBJECT
public:
    explicit frmDatiUtente(QWidget* genitore = nullptr);

    void cmdFormatta_Click();
    void cmdColore_Click();
    void cmdSfoglia_Click();
    void cmdProva_Click();
    void cmdChiudi_Click();

    QRadioButton* optStampaTesto;
    QRadioButton* optStampaImmagine;
    QGroupBox* frTesto;
    QTextEdit* RichTextBox1;
    QPushButton* cmdFormatta;
    QPushButton* cmdColore;
    QGroupBox* frImmagine;
    QLineEdit* txtFilnam;
    QPushButton* cmdSfoglia;
    QLineEdit* txtLargImg;
    QLineEdit* txtAltImg;
    QLineEdit* txtDPIImg;
    QLabel* Picture1;
    QPushButton* cmdProva;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void MostraTipo();
    void CaricaImmagine();
    modDatiUtente::DatiUtente Dati() const;
    bool Salva();
    bool m_chiuso = false;
};
