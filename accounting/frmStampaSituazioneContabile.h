#pragma once
#include <QDialog>

#include "accounting/ui/SceltaStampaContabile.h"

class DateGiornoMeseUD;
class QCheckBox;
class QLabel;
class QLineEdit;

// The trial balance print: period, totals per conto and mastro, the previous year for the
// balance sheet, an excluded account, cost centres; shown on screen or printed.
class frmStampaSituazioneContabile : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaSituazioneContabile(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QCheckBox* chkNonControllareDate;
    QLabel* lblIgnoraConto;
    QLineEdit* txtIgnoraConto;
    QLabel* lblIgnoraContoDescr;
    QCheckBox* chkEsercPrec;
    QCheckBox* chkTotConto;
    QCheckBox* chkTotMastro;
    QCheckBox* chkNonStampareSottoconti;
    QCheckBox* chkSeparatoreMastri;
    QLabel* lblCDCIni;
    QLineEdit* txtCDCIni;
    QLabel* lblCDCFin;
    QLineEdit* txtCDCFin;
    SceltaStampaContabile::Uscita uscita;
    SceltaStampaContabile::Pulsanti pulsanti;

    void cmdOk_Click();
    // Leaving the excluded-account box; false sends the focus back to it.
    bool ControllaContoDaIgnorare();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void AbilitaControlli();
    void MostraContoDaIgnorare();
    bool m_primoShow = true;
};
