#pragma once
// One entry template with its rows: kind "I" with its VAT type, VAT code, due dates and credit
// note marks; kind "N" with the VAT type of the registrations it serves.

#include "accounting/ModelloContabile.h"
#include "core/ui/ModificaTabella.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class frmBrModelliPrimanota;
namespace griglie {
class GrigliaRegistrazione;
class ModelloModelli;
}

class frmEditModelliPrimanota : public ModificaTabella, public modArchivi::RecordFinestra {
    Q_OBJECT
public:
    // Pops the action, then the kind.
    explicit frmEditModelliPrimanota(frmBrModelliPrimanota& elenco);
    explicit frmEditModelliPrimanota(QWidget* genitore);

    QLineEdit* txtDescr;
    QGroupBox* frIVA;
    QRadioButton* optAcquisti;
    QRadioButton* optVendite;
    QRadioButton* optCorrispScorporo;
    QLabel* lblIVA;
    QComboBox* cmbIva;
    QCheckBox* chkScadenze;
    QCheckBox* chkNotaAccredito;
    QGroupBox* frIVARif;
    QRadioButton* optRifNessuna;
    QRadioButton* optRifAcquisti;
    QRadioButton* optRifVendite;
    QRadioButton* optRifCorrispScorporo;
    griglie::GrigliaRegistrazione* grdModelli;

    ~frmEditModelliPrimanota() override;

    bool RecordValidated() override;
    void DaControlsARecord() override;
    void DaRecordAControls() override;
    void SvuotaControls() override;
    int GestisciErroriParticolari(int numero, const QString& descrizione) override;
    // True when the template was saved.
    bool SalvaModello();

    modArchivi::RecordFinestra* RecordTipizzato() override { return this; }
    QVariant ScriviRecord(modErroriCondivisione::Scrittura& s) override;
    void RecordConfermato() override;
    QString ColonnaChiave() const override { return QStringLiteral("idModello"); }

    const ModelloContabile& Modello() const { return m_modello; }

protected:
    QWidget* PrimoControllo() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Costruisci();
    void Mostra();
    void Prendi();
    QString m_tipo;
    ModelloContabile m_modello;
    ModelloContabile::Scritto m_scritto;
    griglie::ModelloModelli* m_righe = nullptr;
    bool m_caricando = false;
};
