#pragma once
#include <QDialog>

class DateGiornoMeseUD;
class FrecceSuGiu;
class QLabel;
class QLineEdit;
class QPushButton;

// The withholding-tax certificates of one year's payments, one page and one print job for
// each supplier subject to withholding.
class frmStampaCertRitAcconto : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaCertRitAcconto(QWidget* genitore = nullptr);

    QLineEdit* txtAnno;
    FrecceSuGiu* udAnno;
    QLineEdit* txtFornitore;
    QLineEdit* txtContoRDA;
    QLabel* lblContoRDA;
    DateGiornoMeseUD* txtDataStampa;
    QLineEdit* txtLuogoStampa;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void done(int risultato) override;

private:
    // The supplier box's lookup; false when none subject to withholding was found or chosen.
    bool txtFornitore_LostFocus();
    bool txtContoRDA_LostFocus();
    void cmdOk_Click();

    qint32 m_idFornitore = -1;  // -1: every subject supplier
};
