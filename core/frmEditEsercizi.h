#pragma once
#include <QDialog>

#include "core/ui/modArchivi.h"

class QLineEdit;
class QPushButton;

// The edit window of one accounting or VAT year, over the browse window's rows. It pops the
// action, then the kind ("C" or "I").
class frmEditEsercizi : public QDialog, public modArchivi::FinestraModifica {
    Q_OBJECT
public:
    frmEditEsercizi(QWidget* genitore, db::Recordset& righe);

    QDialog* Finestra() override { return this; }
    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;
    void cmdPrec_Click() override;
    void cmdSucc_Click() override;

    void cmdOK_Click();
    void cmdUtilizziF24_Click();

    QLineEdit* txtAnno;
    QLineEdit* txtDataIni;
    QLineEdit* txtDataFin;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdPrec;
    QPushButton* cmdSucc;
    QPushButton* cmdUtilizziF24;
    QPushButton* cmdAiuto;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // Checks again, inside the save's transaction, that no other user stored an overlapping
    // year meanwhile.
    modArchivi::AltreIstruzioni ControlloSovrapposizione();
    void MostraSovrapposizione();

    QString m_tipo;
    QString m_sovrapposizione;
};
