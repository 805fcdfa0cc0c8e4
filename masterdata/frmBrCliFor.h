#pragma once
// The browse window of one register of parties (clients or suppliers): quick selection by usual
// name and type, advanced search, add, change and delete through the register framework, and
// the register's prints.

#include <QDialog>
#include <QPointer>

#include "core/ui/modArchivi.h"
#include "platform/ui/ControlloDati.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class frmRicercaCliFor;

class frmBrCliFor : public QDialog, public modArchivi::FinestraElenco {
    Q_OBJECT

public:
    // Pops the register's kind, "C" or "F".
    explicit frmBrCliFor(QWidget* genitore = nullptr);
    ~frmBrCliFor() override;

    QWidget* Finestra() override { return this; }
    ControlloDati& Data1() override { return m_dati; }
    void cmdIns_Click() override;
    void cmdDel_Click() override;
    void cmdVar_Click() override;
    void cmdSeleziona_Click();
    void RicercaAvanzata();
    // Ctrl+T on "&?": queues the current party's address label.
    void AccodaEtichettaIndirizzo();

    const QString& Tipo() const { return m_tipo; }
    // The advanced search, once opened (it stays loaded, hidden, while this window is open).
    frmRicercaCliFor* FinestraRicerca() const;

    QTableView* DBGrid1;
    QLineEdit* txtSeleziona;
    QLineEdit* txtSelTipo;
    QPushButton* cmdSeleziona;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdDel;
    QPushButton* cmdChiudi;
    QPushButton* cmdAiuto;
    QMenuBar* mnuBarra;
    QMenu* mnuStampe;
    QAction* mnuElencoCompleto;
    QAction* mnuRubrica;
    QAction* mnuSchedaFornitore;
    QAction* mnuSepEtichette;
    QAction* mnuStampaEtichette;
    QMenu* mnuRicerca;
    QAction* mnuRicercaAvanzata;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void done(int risultato) override;

private:
    int Area() const;
    void Fuoco();
    void ImpostaPredefinito(QPushButton* pulsante);
    void AggiornaPulsanti();
    // Opens a window of another part by name, after pushing its arguments.
    void ApriFinestra(const QString& nome, const QVariantList& argomenti);

    QString m_tipo;
    ControlloDati m_dati;
    QPointer<frmRicercaCliFor> m_ricerca;
    bool m_anteprimaTasti = true;
};
