#pragma once
#include <QDialog>
#include <optional>

#include "accounting/ui/FinestraStampa.h"

class DateGiornoMeseUD;
class QLabel;
class QLineEdit;

// The agents' commissions on the invoices issued ("F") or collected ("I") in a period, as the
// opener pushes the mode; shown on screen or printed.
class frmCalcolaProvvigioniAgenti : public QDialog {
    Q_OBJECT
public:
    explicit frmCalcolaProvvigioniAgenti(QWidget* genitore = nullptr);

    QLabel* lblDescrizione;
    QLineEdit* txtAgente;
    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    finestrastampa::Uscita uscita;
    finestrastampa::Pulsanti pulsanti;

    void cmdOk_Click();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool m_incassate = false;
    std::optional<qint32> m_idAgente;
};
