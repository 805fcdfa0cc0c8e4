#pragma once
#include <array>

#include "warehouse/ui/ModificaMassiva.h"

// "Aggiungi fornitore": links one supplier, with three discounts, to every article the browse
// lists that is not linked to it yet.
class frmAggiungiFornitoreArticoli : public ModificaMassiva::Finestra {
    Q_OBJECT
public:
    explicit frmAggiungiFornitoreArticoli(QWidget* genitore = nullptr);
    void cmdOk_Click() override;

    QLineEdit* txtFornitore;
    std::array<QLineEdit*, 3> txtSc{};

private:
    ModificaMassiva::CasellaFornitore* m_fornitore;
};
