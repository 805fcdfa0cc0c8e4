#pragma once
#include <memory>

#include "core/ui/Legami.h"
#include "core/ui/ModificaTabella.h"
#include "masterdata/PianoConti.h"
#include "platform/Recordset.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class frmBrPianoConti;

// One node of the chart of accounts. Opened by the browse window to add (1) or change (2) its
// current row, or alone by another window to add one (4): then it pushes the new row's code,
// or an empty text, while it unloads.
class frmEditPianoConti : public ModificaTabella, public modArchivi::RecordFinestra {
    Q_OBJECT
public:
    explicit frmEditPianoConti(frmBrPianoConti& elenco);
    explicit frmEditPianoConti(QWidget* genitore = nullptr);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;
    modArchivi::RecordFinestra* RecordTipizzato() override { return this; }
    QVariant ScriviRecord(modErroriCondivisione::Scrittura& s) override;
    void RecordConfermato() override;
    QString ColonnaChiave() const override;
    // A mastro's kind reaches its accounts.
    bool CambiaAltreRighe() const override;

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
    QWidget* PrimoControllo() override;
    void AllaChiusura() override;

private:
    void Costruisci();
    void AbilitaTipo(bool abilitato);
    // The two "Suddivisione" options both cleared.
    void SvuotaSuddivisione();
    void Lega();

    std::unique_ptr<db::Recordset> m_rsProprio;
    PianoConti m_record;
    PianoConti::Scritto m_scritto;  // what the write in progress stored
    Legami<PianoConti> m_legami;  // the rows added for another window
};
