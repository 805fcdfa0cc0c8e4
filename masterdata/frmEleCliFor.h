#pragma once
#include <QDialog>

#include "masterdata/EleCliFor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The full list or the phone book of one register of parties. Pops the kind ("C"/"F") and then
// the shape ("E" full list, "R" phone book). Opened by the register's browse window, whose
// shown rows it can print.
class frmEleCliFor : public QDialog {
    Q_OBJECT
public:
    explicit frmEleCliFor(QWidget* genitore = nullptr);

    void cmdOk_Click();

    QLabel* lblNomeIni;
    QLineEdit* txtNomeIni;
    QLabel* lblNomeFin;
    QLineEdit* txtNomeFin;
    QLabel* lblTipo;
    QLineEdit* txtTipo;
    QCheckBox* chkAnnullati;
    QCheckBox* chkStampaSelezionati;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

private:
    void MostraFiltri();

    QString m_tipo;
    EleCliFor::Forma m_forma = EleCliFor::Forma::Completo;
};
