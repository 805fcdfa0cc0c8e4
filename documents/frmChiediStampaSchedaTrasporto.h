#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Stampa scheda di trasporto": whether to print the transport card and, when the commissioner
// data are missing, what to put in their place. The caller pushes a Boolean on StackParametri
// (true: commissioner missing) and pops a Boolean (true: print), then, when printing, a text:
// "C" the client's data as commissioner, "V" the commissioner data left as they are.
class frmChiediStampaSchedaTrasporto : public QDialog {
    Q_OBJECT
public:
    explicit frmChiediStampaSchedaTrasporto(QWidget* genitore = nullptr);

    void cmdStampa_Click();
    void cmdNonStampare_Click() { reject(); }

    QLabel* lblDomanda;
    QLabel* lblCommittente;
    QGroupBox* frCommittente;
    QRadioButton* optLasciaVuoto;
    QRadioButton* optStampaDatiCliente;
    QPushButton* cmdStampa;
    QPushButton* cmdNonStampare;

    void done(int risultato) override;

private:
    bool m_mancante = false;
    bool m_risposto = false;
};
