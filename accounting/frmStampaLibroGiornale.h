#pragma once
#include <QDate>
#include <QDialog>

class DateGiornoMeseUD;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The journal book print: a period of the accounting year to the screen or the printer; a
// printer print may be recorded as definitive (last printed date and journal counter).
class frmStampaLibroGiornale : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaLibroGiornale(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QCheckBox* chkModificaProgressivo;
    QCheckBox* chkDefinitiva;
    QGroupBox* Frame2;
    QRadioButton* optStampante;
    QRadioButton* optVideo;
    QLabel* lblBollati;
    QLineEdit* txtEsercizio;
    QLabel* lblSlash;
    QLineEdit* txtNIni;
    QLabel* lblUltimaStampa;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();

private:
    void AbilitaControlli();
    void MostraUltimaStampa();
    // The first article number the user types (0: stop).
    qint32 ChiediProgressivo(const QString& domanda);

    QDate m_ultimaStampa;
};
