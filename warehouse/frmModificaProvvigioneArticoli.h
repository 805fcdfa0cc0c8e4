#pragma once
#include "warehouse/ui/ModificaMassiva.h"

// "Modifica provvigione articoli": sets the agents' commission of every article the browse lists.
class frmModificaProvvigioneArticoli : public ModificaMassiva::Finestra {
    Q_OBJECT
public:
    explicit frmModificaProvvigioneArticoli(QWidget* genitore = nullptr);
    void cmdOk_Click() override;

    QLineEdit* txtProvvigione;
};
