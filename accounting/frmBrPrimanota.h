#pragma once
// The registrations with VAT of the accounting year, newest first: all, the purchases, the
// sales or one party's; adds and changes them through the entry window and deletes those
// entered here.

#include <QIcon>
#include <memory>
#include <optional>

#include "accounting/ElenchiRegistrazioni.h"
#include "core/ui/ElencoPaginato.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

class frmBrPrimanota : public ElencoPaginato {
    Q_OBJECT
public:
    explicit frmBrPrimanota(QWidget* genitore = nullptr);

    QGroupBox* Frame1;
    QRadioButton* optTutti;
    QRadioButton* optFornitore;
    QRadioButton* optCliente;
    QLineEdit* txtCliente;
    QPushButton* cmdSeleziona;

    void cmdIns_Click() override;
    void cmdVar_Click() override;
    void cmdDel_Click() override;
    void cmdSeleziona_Click();
    std::unique_ptr<ModelloPaginato> rsTutto();
    // Ctrl+M: the stock-load window.
    void CaricoMagazzino();

    enum { ColNumero, ColData, ColImporto, ColSaldato, ColNome, ColTipo, ColNota, ColCreatoDa, ColStatoSaldo };

protected:
    QVariant Aspetto(int riga, int colonna, int ruolo) const override;
    void RigaCambiata() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    std::unique_ptr<ModelloPaginato> Elenco(const elenchi::Filtro& filtro);
    void CercaParte();
    void Opzione();
    std::optional<qint32> m_idCliFor;  // the party chosen in the box
    QString m_moneta;
    // "Saldato": paid, not paid, no due dates. Made once: the grid asks for them on every cell
    // it measures or paints, and each icon made anew decodes its picture again.
    QIcon m_pagata;
    QIcon m_nonPagata;
    QIcon m_senzaScadenze;
};
