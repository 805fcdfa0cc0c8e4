#pragma once
#include <QDialog>

class DateGiornoMeseUD;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The provisional journal print: by registration date, or by the days the current user saved
// the articles; to the screen or the printer.
class frmStampaBrogliaccio : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaBrogliaccio(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QGroupBox* frSoloQuestoUtente;
    QCheckBox* chkSoloQuestoUtente;
    DateGiornoMeseUD* txtDataInsIni;
    DateGiornoMeseUD* txtDataInsFin;
    QCheckBox* chkEsercPrec;
    QGroupBox* Frame2;
    QRadioButton* optStampante;
    QRadioButton* optVideo;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();

private:
    void Visibilita();

    QLabel* m_lblDataIni;
    QLabel* m_lblDataFin;
    QLabel* m_lblDataInsIni;
    QLabel* m_lblDataInsFin;
};
