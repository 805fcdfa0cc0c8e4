#pragma once
#include "core/ui/ModificaTabella.h"

// The edit window of one accounting or VAT year, over the browse window's rows. It pops the
// action, then the kind ("C" or "I").
class frmEditEsercizi : public ModificaTabella {
    Q_OBJECT
public:
    frmEditEsercizi(QWidget* genitore, db::Recordset& righe);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;
    void cmdPrec_Click() override;
    void cmdSucc_Click() override;

    void cmdOK_Click() override;
    void cmdUtilizziF24_Click();

    QLineEdit* txtAnno;
    QLineEdit* txtDataIni;
    QLineEdit* txtDataFin;
    QPushButton* cmdUtilizziF24;

protected:
    QWidget* PrimoControllo() override;

private:
    // Checks again, inside the save's transaction, that no other user stored an overlapping
    // year meanwhile.
    modArchivi::AltreIstruzioni ControlloSovrapposizione();
    void MostraSovrapposizione();

    QString m_tipo;
    QString m_sovrapposizione;
};
