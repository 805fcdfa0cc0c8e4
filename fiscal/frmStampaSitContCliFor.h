#pragma once
#include <QDialog>

#include "accounting/ui/FinestraStampa.h"
#include "fiscal/ui/SceltaCliFor.h"

class DateGiornoMeseUD;
class QCheckBox;

// The balance of every client or supplier over a period of the accounting year, one line each.
class frmStampaSitContCliFor : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaSitContCliFor(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    sceltaclifor::Tipo tipo;
    sceltaclifor::Nomi nomi;
    QCheckBox* chkSaldoNoZero;
    QCheckBox* chkEsercPrec;
    finestrastampa::Uscita uscita;
    finestrastampa::Pulsanti pulsanti;

    void cmdOk_Click();
};
