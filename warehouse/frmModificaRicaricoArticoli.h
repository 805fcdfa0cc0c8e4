#pragma once
#include <array>

#include "warehouse/ui/ModificaMassiva.h"

// "Modifica ricarico articoli": sets the four band percentages of every article the browse lists.
class frmModificaRicaricoArticoli : public ModificaMassiva::Finestra {
    Q_OBJECT
public:
    explicit frmModificaRicaricoArticoli(QWidget* genitore = nullptr);
    void cmdOk_Click() override;

    std::array<QLineEdit*, 4> txtRicar{};
};
