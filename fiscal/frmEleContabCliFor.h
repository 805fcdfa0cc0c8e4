#pragma once
#include <QDialog>

#include "accounting/ui/FinestraStampa.h"
#include "fiscal/ui/SceltaCliFor.h"

class FrecceSuGiu;
class QLineEdit;
class QRadioButton;

// The year's list of clients or suppliers with their registrations counted and their taxable,
// VAT, exempt and excluded amounts.
class frmEleContabCliFor : public QDialog {
    Q_OBJECT
public:
    explicit frmEleContabCliFor(QWidget* genitore = nullptr);

    sceltaclifor::Tipo tipo;
    QLineEdit* txtAnno;
    FrecceSuGiu* udAnno;
    QRadioButton* optNominTutti;
    QRadioButton* optNominPIVA;
    QRadioButton* optNominCodFisc;
    finestrastampa::Uscita uscita;
    finestrastampa::Pulsanti pulsanti;

    void cmdOk_Click();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};
