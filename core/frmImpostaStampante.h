#pragma once
#include <QDialog>

class PannelloStampanti;
class QPushButton;

// "Imposta stampante": the current printer until the program ends. The orientation is shown
// but cannot be changed here.
class frmImpostaStampante : public QDialog {
    Q_OBJECT
public:
    explicit frmImpostaStampante(QWidget* genitore = nullptr);

    PannelloStampanti* pannello;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;

    void cmdOK_Click();
};
