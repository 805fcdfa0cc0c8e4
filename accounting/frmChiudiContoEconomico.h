#pragma once
#include <QDialog>

#include "accounting/ui/ContiChiusura.h"

class DateGiornoMeseUD;
class QLabel;
class QPushButton;

// The closing of the income statement of the selected accounting year: the costs and revenues
// into the general account, the result to the profit or the loss account.
class frmChiudiContoEconomico : public QDialog {
    Q_OBJECT
public:
    explicit frmChiudiContoEconomico(QWidget* genitore = nullptr);

    QLabel* lblEsercizio;
    DateGiornoMeseUD* txtDataReg;
    DateGiornoMeseUD* txtDataCompetenza;
    contichiusura::CasellaConto contoTransitorio;
    contichiusura::CasellaConto contoUtile;
    contichiusura::CasellaConto contoPerdita;
    QLabel* Label4;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QStringList m_avvisi;
    bool m_primoShow = true;
};
