#pragma once
#include <QDialog>

#include "accounting/ArticoloPagamento.h"
#include "accounting/modMovimentiGiornale.h"

class DateGiornoMeseUD;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace griglie {
class GrigliaRegistrazione;
class ModelloGiornale;
}  // namespace griglie

// "Registrazione incasso/pagamento": the payment article of one due date, edited in the work
// article of the registration's cache (never written here). The caller fills the work article
// and opens it with the due date's amount (modArticoloPagamento::Dovuto, or the bare amount) and
// the kind ("A", "V", "C"): Registra, or through the parameter stack (the amount pushed, then
// the kind; the answer popped). The answer is true when the work article holds the confirmed
// article.
class frmEditMovimentiPrimanota : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally over the work article of `cache`; true when confirmed.
    static bool Registra(CacheMovimentiGiornale& cache, const modArticoloPagamento::Dovuto& dovuto, const QString& tipo,
                         QWidget* genitore);

    // Pops the kind and the amount; pushes the answer when it closes.
    frmEditMovimentiPrimanota(CacheMovimentiGiornale& cache, QWidget* genitore = nullptr);
    frmEditMovimentiPrimanota(CacheMovimentiGiornale& cache, const modArticoloPagamento::Dovuto& dovuto, const QString& tipo,
                              QWidget* genitore);
    // Opened by name: an article of its own.
    explicit frmEditMovimentiPrimanota(QWidget* genitore = nullptr);
    ~frmEditMovimentiPrimanota() override;

    void cmdOk_Click();
    void cmdAbort_Click() { reject(); }
    bool ValidaDati();
    void DaControlsARecord();

    DateGiornoMeseUD* txtData;
    DateGiornoMeseUD* txtDataCompetenza;
    QLineEdit* txtDescrizione;
    QComboBox* cmbModelli;
    QLineEdit* txtImporto;
    griglie::GrigliaRegistrazione* grdConti;
    QLineEdit* txtTotDare;
    QLineEdit* txtTotAvere;
    QLineEdit* txtDifferenza;
    QLabel* lblImportoInLire;
    QPushButton* cmdSaldoConto;
    QPushButton* cmdSchedaConto;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    bool DatiModificati = false;
    bool MovimentoConfermato = false;

    void done(int risultato) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Costruisci();
    void Carica(const QString& tipo, const modArticoloPagamento::Dovuto& dovuto);
    void ImpostaMonetaMovimento();
    QString ImportoProposto() const;  // the due date's amount in the article's currency, as shown
    void ApplicaModello();
    void Totali();
    void AggiornaPredefinito();
    ArticoloPagamento Articolo() const;

    std::unique_ptr<CacheMovimentiGiornale> m_proprio;
    CacheMovimentiGiornale& m_cache;
    QList<RigaGiornale> m_righe;  // the rows being edited, copied back on confirmation
    griglie::ModelloGiornale* m_modello = nullptr;
    contabilita::Moneta m_moneta = contabilita::Moneta::Euro;
    modArticoloPagamento::Dovuto m_dovuto;
    bool m_dataCompetenzaModificata = false;
    bool m_movimentoNuovo = false;
    bool m_caricamento = true;
    bool m_chiuso = false;
    bool m_rispostaInPila = true;  // opened through the parameter stack: the answer is pushed
};
