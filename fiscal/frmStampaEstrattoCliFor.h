#pragma once
#include <QDialog>

#include "accounting/ui/FinestraStampa.h"
#include "fiscal/ui/SceltaCliFor.h"

class DateGiornoMeseUD;
class QCheckBox;

// The statements of account of clients or suppliers over a period, on screen or on paper.
class frmStampaEstrattoCliFor : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaEstrattoCliFor(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    sceltaclifor::Tipo tipo;
    sceltaclifor::Nomi nomi;
    QCheckBox* chkSaldoDivZero;
    QCheckBox* chkCambioPagina;
    finestrastampa::Uscita uscita;
    finestrastampa::Pulsanti pulsanti;

    void cmdOk_Click();
};
