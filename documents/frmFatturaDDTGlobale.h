#pragma once
#include <QDialog>

class DateGiornoMeseUD;
class QCheckBox;
class QLabel;
class QPushButton;

// "Fatturazione D.D.T.": the open delivery notes of a period billed in one run, one invoice per
// client (FatturazioneDdt); closes by itself after telling how many invoices were made.
class frmFatturaDDTGlobale : public QDialog {
    Q_OBJECT
public:
    explicit frmFatturaDDTGlobale(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    DateGiornoMeseUD* txtDataFattura;
    QCheckBox* chkRaggruppa;
    QCheckBox* chkIgnoraSenzaPrezzo;
    QLabel* Label4;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();
};
