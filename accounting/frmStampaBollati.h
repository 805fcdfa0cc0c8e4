#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// Book pages: the firm's heading printed on blank pages of a statutory book, numbered; the
// window stays open for the next book.
class frmStampaBollati : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaBollati(QWidget* genitore = nullptr);

    QLineEdit* txtEsercizio;
    QLineEdit* txtNIni;
    QLineEdit* txtNPagine;
    QLineEdit* txtDescrRegistro;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();
};
