#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Copia distinta base - Articolo <code>": appends another article's components to this one's.
// Pops the target code.
class frmCopiaDistinta : public QDialog {
    Q_OBJECT
public:
    explicit frmCopiaDistinta(QWidget* genitore = nullptr);

    void cmdOK_Click();

    QLineEdit* txtCodice;
    QPushButton* cmdOK;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

private:
    QString m_destinazione;
};
