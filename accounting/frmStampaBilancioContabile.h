#pragma once
#include <QDialog>

#include "accounting/ui/FinestraStampa.h"

class DateGiornoMeseUD;

// The accounting balance sheet of a period, shown on screen or printed.
class frmStampaBilancioContabile : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaBilancioContabile(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    finestrastampa::Uscita uscita;
    finestrastampa::Pulsanti pulsanti;

    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool m_primoShow = true;
};
