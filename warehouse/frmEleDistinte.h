#pragma once
#include <QDialog>

#include "warehouse/modDistinte.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Distinta base valorizzata" / "Elenco materiali necessari" of one article. Pops the kind
// ("V" or "N"), then the article code.
class frmEleDistinte : public QDialog {
    Q_OBJECT
public:
    explicit frmEleDistinte(QWidget* genitore = nullptr);

    void cmdOK_Click();

    QLabel* lblArticolo;
    QLineEdit* txtQProd;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOK;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

private:
    QString m_codice;
    modDistinte::Elenco m_tipo = modDistinte::Elenco::Valorizzata;
};
