#pragma once
// One journal article without VAT, entered or changed with its rows, optionally spread from a
// template without VAT. An article of a registration with VAT is shown only.

#include "accounting/ArticoloSenzaIVA.h"
#include "core/ui/ModificaTabella.h"

class DateGiornoUD;
class QComboBox;
class QLabel;
class QLineEdit;
namespace griglie {
class GrigliaRegistrazione;
class ModelloGiornale;
}

class frmEditLibroGiornale : public ModificaTabella {
    Q_OBJECT
public:
    // Pops the action and, to change, the article's idTestata (pushed before the action).
    explicit frmEditLibroGiornale(QWidget* genitore = nullptr);

    DateGiornoUD* txtData;
    DateGiornoUD* txtDataCompetenza;
    QLineEdit* txtDescrizione;
    QComboBox* cmbModelli;
    QLineEdit* txtImporto;
    griglie::GrigliaRegistrazione* grdConti;
    QLineEdit* txtTotDare;
    QLineEdit* txtTotAvere;
    QLineEdit* txtDifferenza;
    QLabel* lblNonModificabile;
    QLabel* lblImportoInLire;
    QPushButton* cmdSaldoConto;
    QPushButton* cmdSchedaConto;

    ~frmEditLibroGiornale() override;

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    void cmdOK_Click() override;
    void cmdPrec_Click() override { Sposta(false); }
    void cmdSucc_Click() override { Sposta(true); }
    // True when the article was saved.
    bool SalvaArticoloSenzaIVA();

    const ArticoloSenzaIVA& Articolo() const { return m_articolo; }

protected:
    QWidget* PrimoControllo() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Costruisci();
    void Mostra(const ArticoloSenzaIVA& a);
    void ImpostaMoneta(contabilita::Moneta moneta);
    void Totali();
    void LasciaData();
    void LasciaCompetenza();
    void LasciaModello();
    void Sposta(bool avanti);
    void AbilitaInput(bool abilitato);

    ArticoloSenzaIVA m_articolo;
    griglie::ModelloGiornale* m_modello = nullptr;
    bool m_competenzaModificata = false;
    bool m_caricando = false;
};
