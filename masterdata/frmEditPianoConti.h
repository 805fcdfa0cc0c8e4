#pragma once
#include <memory>

#include "core/ui/ModificaTabella.h"
#include "platform/Recordset.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class frmBrPianoConti;

// One node of the chart of accounts. Opened by the browse window to add (1) or change (2) its
// current row, or alone by another window to add one (4): then it pushes the new row's code,
// or an empty text, while it unloads.
class frmEditPianoConti : public ModificaTabella {
    Q_OBJECT
public:
    explicit frmEditPianoConti(frmBrPianoConti& elenco);
    explicit frmEditPianoConti(QWidget* genitore = nullptr);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;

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
    modArchivi::AltreIstruzioni AltreIstruzioni() override;
    QWidget* PrimoControllo() override;
    void AllaChiusura() override;

private:
    void Costruisci();
    void AbilitaTipo(bool abilitato);
    // The two "Suddivisione" options both cleared.
    void SvuotaSuddivisione();

    std::unique_ptr<db::Recordset> m_rsProprio;  // the rows added for another window
};
