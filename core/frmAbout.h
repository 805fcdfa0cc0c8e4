#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Informazioni su Brevix contabilità": the program's version and folder.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* genitore = nullptr);

    // The title line with the version of the program's own file.
    static QString TitoloVersione();

    QLineEdit* txtPercorso;
    QPushButton* cmdInfoSistema;
    QPushButton* cmdOK;

};
