#pragma once
// The browse window of one register of parties (clients or suppliers): quick selection by usual
// name and type, advanced search, add, change and delete through the register framework, and
// the register's prints.

#include <QPointer>

#include "core/ui/ElencoTabella.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class frmRicercaCliFor;

class frmBrCliFor : public ElencoTabella {
    Q_OBJECT

public:
    // Pops the register's kind, "C" or "F".
    explicit frmBrCliFor(QWidget* genitore = nullptr);
    ~frmBrCliFor() override;

    void cmdIns_Click() override;
    void cmdVar_Click() override;
    void cmdSeleziona_Click();
    void RicercaAvanzata();
    // Ctrl+T on "&?": queues the current party's address label.
    void AccodaEtichettaIndirizzo();

    const QString& Tipo() const { return m_tipo; }
    // The advanced search, once opened (it stays loaded, hidden, while this window is open).
    frmRicercaCliFor* FinestraRicerca() const;

    QLineEdit* txtSeleziona;
    QLineEdit* txtSelTipo;
    QPushButton* cmdSeleziona;
    QMenu* mnuStampe;
    QAction* mnuElencoCompleto;
    QAction* mnuRubrica;
    QAction* mnuSchedaFornitore;
    QAction* mnuSepEtichette;
    QAction* mnuStampaEtichette;
    QMenu* mnuRicerca;
    QAction* mnuRicercaAvanzata;

protected:
    FinestraRecordBase* CreaFinestraRecord() override;
    QString ColonnaChiave() const override { return QStringLiteral("idCliFor"); }
    void AggiuntaNonVisibile() override;
    void PrimaDellaModifica() override;
    bool PuoEliminare() override;
    void AllaChiusura() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    frmBrCliFor(QWidget* genitore, const QString& tipo);
    int Area() const;
    void ImpostaPredefinito(QPushButton* pulsante);
    // The external program that adds and changes this register's parties, if one is set.
    const QString& ProgrammaEsterno() const;
    // Opens a window of another part by name, after pushing its arguments.
    void ApriFinestra(const QString& nome, const QVariantList& argomenti);

    QString m_tipo;
    QPointer<frmRicercaCliFor> m_ricerca;
    bool m_anteprimaTasti = true;
};
