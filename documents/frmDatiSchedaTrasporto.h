#pragma once
#include <QDialog>
#include <array>

#include "documents/modSchedaTrasporto.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Dati per scheda di trasporto": the firm's fixed data of the transport card (commissioner,
// loader, owner of the goods, places and compiler) and the rule for printing it, kept in KZER00.
class frmDatiSchedaTrasporto : public QDialog {
    Q_OBJECT
public:
    explicit frmDatiSchedaTrasporto(QWidget* genitore = nullptr);

    void LeggiDatiSchedaTrasporto();
    bool ScriviDatiSchedaTrasporto();
    void cmdOK_Click();
    void cmdAnnulla_Click() { reject(); }

    std::array<QLineEdit*, 4> txtCommittente;
    QLineEdit* txtPIvaCommittente;
    std::array<QLineEdit*, 4> txtCaricatore;
    QLineEdit* txtPIvaCaricatore;
    std::array<QLineEdit*, 4> txtProprietario;
    QLineEdit* txtPIvaProprietario;
    QLineEdit* txtLuogoCarico;
    QLineEdit* txtLuogoCompilazione;
    QLineEdit* txtDatiCompilatore;
    QRadioButton* optStampareMai;
    QRadioButton* optStampareSempre;
    QRadioButton* optStampareChiedere;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdHelp;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    modSchedaTrasporto::DatiSchedaTrasporto Dati() const;
};
