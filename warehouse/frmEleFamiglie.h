#pragma once
#include <QDialog>

class QPushButton;
class QRadioButton;

// "Elenco famiglie": the article families with their number of articles, on screen or on the printer.
class frmEleFamiglie : public QDialog {
    Q_OBJECT
public:
    explicit frmEleFamiglie(QWidget* genitore = nullptr);
    void cmdOk_Click();

    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;
};
