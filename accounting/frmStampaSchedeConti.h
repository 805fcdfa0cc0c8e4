#pragma once
#include <QDate>
#include <QDialog>

#include "accounting/ui/FinestraStampa.h"

class DateGiornoMeseUD;
class QCheckBox;
class QLabel;
class QLineEdit;

// The account cards print: a period, a range of accounts (one account when the opener pushes its
// code), optional cost centres and the card options; shown on screen or printed.
class frmStampaSchedeConti : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaSchedeConti(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QLineEdit* txtContoIni;
    QLineEdit* txtContoFin;
    QLabel* lblCDCIni;
    QLineEdit* txtCDCIni;
    QLabel* lblCDCFin;
    QLineEdit* txtCDCFin;
    QCheckBox* chkTotaliGiornalieri;
    QCheckBox* chkSaldoRiga;
    QCheckBox* chkStampaCliFor;
    QCheckBox* chkEsercPrec;
    QCheckBox* chkSaldoIniziale;
    QCheckBox* chkCambioPagina;
    finestrastampa::Uscita uscita;
    finestrastampa::Pulsanti pulsanti;

    void cmdOk_Click();
    // An account box's lookup (on leaving it, or on OK): the typed text becomes the account's
    // code; false, with its message, when it names no account of the chart.
    bool ControllaConto(QLineEdit* casella);

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void chkEsercPrec_Click();
    bool NormalizzaConto(QLineEdit* casella, const QString& messaggio);
    QDate m_dataIniProposta;
    bool m_primoShow = true;
};
