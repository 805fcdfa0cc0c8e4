#pragma once
#include <QDialog>

#include "core/RecordCondivisi.h"
#include "warehouse/modCaricoScarico.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DateGiornoUD;

// "Carico magazzino" / "Scarico magazzino": stock moved by hand, one article at a time. Pops the
// article code, then the mode "C" or "S"; the article of a code given is taken at once, as a
// lookup takes it.
class frmCarScar : public QDialog {
    Q_OBJECT
public:
    explicit frmCarScar(QWidget* genitore = nullptr);

    // The lookups of the party and article boxes: false when nothing was found or chosen.
    bool txtCliFor_LostFocus();
    bool txtCodice_LostFocus();
    void cmdOk_Click();
    void cmdCR_Click();
    void cmdCaricaOrdine_Click();
    void CalcPrNetto();

    bool Carico() const { return m_carico; }
    bool Movimentato() const { return m_movimentato; }

    QLabel* lblCliFor;
    QLineEdit* txtCliFor;
    QLineEdit* txtCodice;
    QCheckBox* chkCodBarre;
    QCheckBox* chkCodPForn;
    QCheckBox* chkDescrizione;
    QLineEdit* txtCodArt;
    QLineEdit* txtDescr;
    QLineEdit* txtUM;
    QLineEdit* txtGiacenza;
    QLineEdit* txtQMov;
    QLineEdit* txtNDoc;
    DateGiornoUD* txtDataMov;
    DateGiornoUD* txtDataDoc;
    QLineEdit* txtPrezzo;
    QLineEdit* txtSc1;
    QLineEdit* txtSc2;
    QLineEdit* txtSc3;
    QLineEdit* txtPrNetto;
    QLabel* lblUltimoCarico;
    QCheckBox* chkAggiornaPrezziMagazzino;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdCaricaOrdine;
    QPushButton* cmdCR;
    QPushButton* Command1;

    void done(int risultato) override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    modCaricoScarico::CaricoScarico Valori() const;
    // The article whose code the window was opened with, taken at once.
    void PrendiArticoloPassato();
    void MostraArticolo(const DatiArticoloT& d);
    void SvuotaArticolo();
    void Spunta(QCheckBox* scelta);
    bool InUscita() const;

    bool m_carico = true;
    QString m_idCliFor = QStringLiteral("-1");
    bool m_articoloValido = true;
    bool m_movimentato = false;
    bool m_opzioneCambiata = false;
};
