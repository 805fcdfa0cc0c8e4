#pragma once
#include <QDialog>
#include <optional>

#include "fiscal/modRicevuteBancarie.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// One paper bank receipt of an invoice or accompanying invoice: pick a due date, correct the
// amount or the date if needed, print. Pops the document's identifier, then its kind.
class frmStampaRiBa : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaRiBa(QWidget* genitore = nullptr);

    QLabel* lblDatiFattura;
    QLabel* lblCliente;
    QListWidget* lbScadenze;
    QLineEdit* txtImporto;
    QLineEdit* txtScadenza;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void cmdOk_Click();

    modRicevuteBancarie::DocumentoRiBa m_documento;
    Moneta m_moneta = Moneta::Euro;
};
