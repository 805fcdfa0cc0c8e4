#pragma once
#include "core/ui/FinestraRecord.h"
#include "warehouse/modDistinte.h"

class QLabel;
class QLineEdit;
class frmBrDistintaArticolo;

// "Aggiunta componenti distinta" / "Modifica componenti distinta": one component of the list's
// article. Pops the action, then the parent code; the browse gives the component (ApriChiave).
class frmEditDistintaArticolo : public FinestraRecord<modDistinte::ComponenteDistinta> {
    Q_OBJECT
public:
    explicit frmEditDistintaArticolo(frmBrDistintaArticolo& elenco);

    // The component's lookup; false when no article was found or chosen.
    bool txtCodice_LostFocus();

    QLineEdit* txtCodice;
    QLabel* lblDescrizione;
    QLineEdit* txtQuantita;
    QLineEdit* txtSequenza;

protected:
    modDistinte::ComponenteDistinta Nuovo() override;
    void Mostra() override;
    Esiti Prendi() override;
    Scritto ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx) override;
    std::optional<QString> Rifiuto(const Scritto&) const override;
    int ErroreParticolare(const db::ErroreDb& e) override;
    QWidget* PrimoControllo() override { return txtCodice; }
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QString m_padre;
    QString m_ciclo;  // the component refused in the unit of work
};
