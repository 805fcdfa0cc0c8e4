#pragma once
#include "core/EsercizioFiscale.h"
#include "core/ui/FinestraRegistro.h"

// The edit window of one accounting or VAT year, opened by the browse window. It pops the
// action, then the kind ("C" or "I").
class frmEditEsercizi : public FinestraRegistro<EsercizioFiscale> {
    Q_OBJECT
public:
    explicit frmEditEsercizi(QWidget* genitore = nullptr);

    void cmdUtilizziF24_Click();

    QLineEdit* txtAnno;
    QLineEdit* txtDataIni;
    QLineEdit* txtDataFin;
    QPushButton* cmdUtilizziF24;

protected:
    EsercizioFiscale Nuovo() override;
    void Mostra() override;
    QWidget* PrimoControllo() override { return txtAnno; }
    std::optional<Chiave> ChiaveDa(const QVariant& chiave) const override;
    QVariant ChiaveElenco(const Chiave& chiave) const override { return chiave.anno; }
    std::optional<QString> Rifiuto(const Scritto& scritto) const override;
    int ErroreParticolare(const db::ErroreDb& e) override;

private:
    QString m_tipo;
};
