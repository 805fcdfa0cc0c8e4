#pragma once
#include <QDate>
#include <QDialog>

#include "core/modEsercizi.h"

class DateGiornoMeseUD;
class QComboBox;
class QPushButton;

// The fiscal-year window: the work date and the VAT and accounting years that hold it, which
// "OK" puts into DatiSessione.
class frmSceltaEsercizio : public QDialog {
    Q_OBJECT
public:
    explicit frmSceltaEsercizio(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtData;
    QComboBox* cmbEsercizioIVA;
    QComboBox* cmbEsercizioContabile;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdFineEsPrec;
    QPushButton* cmdAiuto;

    void cmdOK_Click();
    void cmdFineEsPrec_Click();
    // Leaving the date selects the years that hold it.
    void txtData_LostFocus();
    // "OK" is ignored until the window has been shown.
    bool InCaricamento() const { return m_caricamento; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CaricaEsercizi();
    // True when it told that no year holds the date.
    bool SelezionaEsercizi();
    const modEsercizi::Esercizio* Selezionato(const QComboBox* lista, const QList<modEsercizi::Esercizio>& esercizi) const;

    QList<modEsercizi::Esercizio> m_iva;
    QList<modEsercizi::Esercizio> m_contabili;
    QDate m_fineEsercizioPrecedente;
    bool m_caricamento = true;
    bool m_okDopoAvviso = false;  // a click on OK whose release the notice took
    QString m_dataScelta;         // the date the years were last selected for
};
