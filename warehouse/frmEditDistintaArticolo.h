#pragma once
#include "core/ui/ModificaTabella.h"
#include "warehouse/modDistinte.h"

class QLabel;
#include <QLineEdit>
class frmBrDistintaArticolo;

// "Aggiunta componenti distinta" / "Modifica componenti distinta": one component of the list's
// article. Pops the action, then the parent code.
class frmEditDistintaArticolo : public ModificaTabella, public modArchivi::RecordFinestra {
    Q_OBJECT
public:
    explicit frmEditDistintaArticolo(frmBrDistintaArticolo& elenco);

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;
    modArchivi::RecordFinestra* RecordTipizzato() override { return this; }
    QVariant ScriviRecord(modErroriCondivisione::Scrittura& s) override;
    void RecordConfermato() override;
    QString ColonnaChiave() const override { return QStringLiteral("idDistinte"); }

    void cmdOK_Click() override;
    void cmdPrec_Click() override;
    void cmdSucc_Click() override;
    void txtCodice_LostFocus();

    QLineEdit* txtCodice;
    QLabel* lblDescrizione;
    QLineEdit* txtQuantita;
    QLineEdit* txtSequenza;

protected:
    QWidget* PrimoControllo() override { return txtCodice; }
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void DopoSalvataggio();

    QString m_padre;
    modDistinte::ComponenteDistinta m_record;
    modDistinte::ComponenteDistinta::Scritto m_scritto;
    QString m_ciclo;  // the component refused in the unit of work, shown after its rollback
};
