#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The program and the libraries it runs on, with their versions.
class frmVersioniDLL : public QDialog {
    Q_OBJECT
public:
    explicit frmVersioniDLL(QWidget* genitore = nullptr);

    QPlainTextEdit* txtTesto;
    QPushButton* cmdCopia;
    QPushButton* cmdChiudi;

    void cmdCopia_Click();

private:
    QString m_testo;  // lines ended by CR LF, as copied
};
