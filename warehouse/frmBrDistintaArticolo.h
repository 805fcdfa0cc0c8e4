/*
 * Declares the component list of one article, which keeps that article's code for its whole life
 * and reuses the general list window for the rest.
 */
#pragma once
#include "core/ui/ElencoTabella.h"

// "Distinta articolo <code>": the components of one article's bill of materials. Pops the code.
class frmBrDistintaArticolo : public ElencoTabella {
    Q_OBJECT
public:
    explicit frmBrDistintaArticolo(QWidget* genitore = nullptr);

    void cmdIns_Click() override;
    void cmdVar_Click() override;
    void cmdCopia_Click();
    // The letter is the report kind that Stampa passes on to frmEleDistinte.
    void mnuValorizzata_Click() { Stampa(QStringLiteral("V")); }
    void mnuMateriali_Click() { Stampa(QStringLiteral("N")); }

    const QString& Padre() const { return m_padre; }

    QPushButton* cmdCopia;

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    // Rows are told apart by their own id, not by the component code shown in the grid.
    QString ColonnaChiave() const override { return QStringLiteral("idDistinte"); }
    void PrimaDellaModifica() override;
    bool PuoEliminare() override;

private:
    void Stampa(const QString& tipo);
    QString m_padre;
};
