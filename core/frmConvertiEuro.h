#pragma once
#include <QDialog>

class QPushButton;

// "Conversione a EURO": a lire firm's prices, totals and amounts converted once and for good,
// in one unit with the firm held exclusively.
class frmConvertiEuro : public QDialog {
    Q_OBJECT
public:
    explicit frmConvertiEuro(QWidget* genitore = nullptr);

    void cmdOk_Click();

    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;
};
