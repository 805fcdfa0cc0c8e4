#pragma once
// One entry template with its rows: kind "I" with its VAT type, VAT code, due dates and credit
// note marks; kind "N" with the VAT type of the registrations it serves.

#include "accounting/ModelloContabile.h"
#include "core/ui/FinestraRecord.h"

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

class frmEditModelliPrimanota : public FinestraRecord<ModelloContabile> {
    Q_OBJECT
public:
    // Pops the action, then the kind. The browse gives the template (ApriChiave) and its moves.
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

    const ModelloContabile& Modello() const { return Record(); }

protected:
    ModelloContabile Nuovo() override { return ModelloContabile::Nuovo(m_tipo); }
    void Mostra() override;
    Esiti Controlla(Domande& domande) override;
    QWidget* ControlloDi(const QString& campo) override;
    int ErroreParticolare(const db::ErroreDb& e) override;
    void ConfermaDigitazione() override;
    QWidget* PrimoControllo() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Costruisci();
    void Lega();
    QString m_tipo;
    griglie::ModelloModelli* m_righe = nullptr;
};
