#pragma once
#include <array>

#include "warehouse/ui/ModificaMassiva.h"

// "Modifica sconti articoli": sets the three purchase discounts on the supplier links of every
// article the browse lists (all links, or one supplier's), with their net costs.
class frmModificaScontiArticoli : public ModificaMassiva::Finestra {
    Q_OBJECT
public:
    explicit frmModificaScontiArticoli(QWidget* genitore = nullptr);
    void cmdOk_Click() override;

    std::array<QLineEdit*, 3> txtSc{};
    QLineEdit* txtFornitore;

private:
    ModificaMassiva::CasellaFornitore* m_fornitore;
};
