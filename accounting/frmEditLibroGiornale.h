#pragma once
// One journal article without VAT, entered or changed with its rows, optionally spread from a
// template without VAT. An article of a registration with VAT is shown only.

#include "accounting/ArticoloSenzaIVA.h"
#include "core/ui/FinestraRecord.h"

class DateGiornoUD;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace griglie {
class GrigliaRegistrazione;
class ModelloGiornale;
}

class frmEditLibroGiornale : public FinestraRecord<ArticoloSenzaIVA> {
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

    // An article of a registration with VAT is only shown: OK closes.
    void cmdOK_Click() override;

    const ArticoloSenzaIVA& Articolo() const { return Record(); }

protected:
    ArticoloSenzaIVA Nuovo() override { return ArticoloSenzaIVA::Nuovo(Contesto::Corrente()); }
    void Mostra() override;
    Esiti Controlla(Domande& domande) override;
    QWidget* ControlloDi(const QString& campo) override;
    bool Vai(const QVariant& chiave) override;
    std::optional<QString> Rifiuto(const Scritto& scritto) const override { return scritto.Rifiuto; }
    void DopoScrittura(const Scritto& scritto) override;
    void ConfermaDigitazione() override;
    bool DaSalvare() const override { return DatiModificati && !m_record.NonModificabile(); }
    QWidget* PrimoControllo() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Costruisci();
    void Lega();
    void ImpostaMoneta(contabilita::Moneta moneta);
    void Totali();
    void LasciaData();
    void LasciaCompetenza();
    void LasciaModello();
    void AbilitaInput(bool abilitato);

    griglie::ModelloGiornale* m_modello = nullptr;
    bool m_competenzaModificata = false;
};
