#pragma once
#include "warehouse/ui/ModificaMassiva.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Modifica costi e prezzi articoli": raises or lowers, by a percentage or an amount, the
// purchase costs, the band selling prices or both, of every article the browse lists.
class frmModificaCostoArticoli : public ModificaMassiva::Finestra {
    Q_OBJECT
public:
    explicit frmModificaCostoArticoli(QWidget* genitore = nullptr);

    void cmdOk_Click() override;

    QRadioButton* optAumento;
    QRadioButton* optDiminuisco;
    QRadioButton* optCostiEPrezzi;
    QRadioButton* optSoloCosti;
    QRadioButton* optSoloPrezzi;
    QRadioButton* optPercento;
    QRadioButton* optEuro;
    QLineEdit* txtPerc;
    QLineEdit* txtEuro;
    QLineEdit* txtFornitore;

private:
    void ImpostaVisibilitaFornitore();
    ModificaMassiva::CasellaFornitore* m_fornitore;
    class QLabel* m_lblFornitore;
};
