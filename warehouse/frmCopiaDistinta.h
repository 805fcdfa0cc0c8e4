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
    // The lookup of the code box: false when nothing was found or chosen.
    bool txtCodice_LostFocus();

    QLineEdit* txtCodice;
    QPushButton* cmdOK;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QString m_destinazione;
};
