#pragma once
#include <QDialog>

#include "masterdata/Etichette.h"

class QPushButton;

// The address labels of every party the browse window below shows, on the firm's label sheet
// ("BrevixFoglioEtichette.txt", read when the window opens: a faulty file keeps it closed).
class frmStampaEtichette : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaEtichette(QWidget* genitore = nullptr);

    void cmdOk_Click();

    QPushButton* cmdOk;
    QPushButton* cmdAbort;

private:
    Etichette::Foglio m_foglio;
};
