#pragma once
#include <QDialog>

#include "documents/VenditaDettaglio.h"

class QLineEdit;
class QPushButton;

// Cash tendered and discount of a sale. The caller pushes the sale total; however the dialog
// closes it pushes the discount and then the cash (0 and 0 unless OK accepted them).
class frmChiediContante : public QDialog {
    Q_OBJECT
public:
    explicit frmChiediContante(QWidget* genitore = nullptr);

    QLineEdit* txtContanti;
    QLineEdit* txtSconto;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;

    void cmdOk_Click();
    // The dialog shown modally over the total: the two amounts (0 and 0 when closed without OK).
    static VenditaDettaglio::Contante Chiedi(const Importo& totale, QWidget* genitore);

protected:
    void done(int risultato) override;

private:
    Importo m_totale;
    VenditaDettaglio::Contante m_esito;
    bool m_spinto = false;
};
