#pragma once
#include <QDate>
#include <QDialog>

#include "accounting/ui/FinestraStampa.h"
#include "fiscal/ui/SceltaCliFor.h"

class DateGiornoMeseUD;
class QCheckBox;

// The ledger cards of clients or suppliers over a period of the accounting year, with their
// opening balances, on screen or on paper.
class frmStampaSchedeCliFor : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaSchedeCliFor(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    sceltaclifor::Tipo tipo;
    sceltaclifor::Nomi nomi;
    QCheckBox* chkEsercPrec;
    QCheckBox* chkSaldoIniziale;
    QCheckBox* chkCambioPagina;
    finestrastampa::Uscita uscita;
    finestrastampa::Pulsanti pulsanti;

    void cmdOk_Click();

private:
    QString m_dataIniMostrata;  // the start as shown at opening
};
