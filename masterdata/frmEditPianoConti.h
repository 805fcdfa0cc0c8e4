#pragma once
#include "core/ui/FinestraRegistro.h"
#include "masterdata/PianoConti.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

// One node of the chart of accounts. Opened by the browse window to add (1) or change (2) its
// current row, or alone by another window to add one (4): then it pushes the new row's code,
// or an empty text, while it unloads.
class frmEditPianoConti : public FinestraRegistro<PianoConti> {
    Q_OBJECT
public:
    explicit frmEditPianoConti(QWidget* genitore = nullptr);

    QLineEdit* txtCodice;
    QLineEdit* txtDescr;
    QCheckBox* chkClienti;
    QCheckBox* chkFornitori;
    QGroupBox* frTipoConto;
    QRadioButton* optEconomico;
    QRadioButton* optPatrimoniale;
    QGroupBox* frSuddivisione;
    QRadioButton* optAttivitaCosti;
    QRadioButton* optPassivitaRicavi;
    QCheckBox* chkConsideraContoPerSitCont;
    QPushButton* cmdSaldoConto;

protected:
    // A new account keeps the kind and subdivision shown.
    PianoConti Nuovo() override;
    void Mostra() override;
    Esiti Controlla(Domande& domande) override;
    int ErroreParticolare(const db::ErroreDb& e) override;
    QWidget* PrimoControllo() override { return txtCodice; }
    void AllaChiusura() override;

private:
    void AbilitaTipo(bool abilitato);
    // The two "Suddivisione" options both cleared.
    void SvuotaSuddivisione();
    // An account typed beneath a mastro shows the mastro's kind, which is the one it is saved with.
    void MostraTipoDelMastro(const QString& codice);
    // A new account typed beneath a mastro is given the mastro's subdivision, once per mastro.
    void ProponiSuddivisione(const QString& codice);
    void Lega();

    int m_mastroProposto = -1;
};
