#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Impegna articolo": commits a quantity of the article and of its components at every level.
// Pops the code of the article it works on (the article browse pushes its current row).
class frmImpegnaArticolo : public QDialog {
    Q_OBJECT
public:
    explicit frmImpegnaArticolo(QWidget* genitore = nullptr);

    void cmdOK_Click();

    QLineEdit* txtCodice;
    QLineEdit* txtDescrizione;
    QLineEdit* txtGiacenza;
    QLineEdit* txtImpegnata;
    QLineEdit* txtQuantita;
    QPushButton* cmdOK;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

private:
    QString m_codice;
};
