#pragma once
#include <QDialog>

#include "core/modAziende.h"

class QListWidget;
class QPushButton;

// The firm window: lists the firms, creates and deletes them, and makes the chosen firm's
// folder the current folder.
class frmSceltaAzienda : public QDialog {
    Q_OBJECT
public:
    explicit frmSceltaAzienda(QWidget* genitore = nullptr);

    // The firm chosen with "OK"; empty after "Annulla" or the close box.
    const QString& AziendaScelta() const { return m_scelta; }
    // The window was left with "Annulla" (or its close box), which ends the program.
    bool Annullata() const { return m_annullata; }

    void cmdOK_Click();
    void cmdAnnulla_Click();
    void cmdAggiungi_Click();
    void cmdElimina_Click();

protected:
    // Escape and the close box count as "Annulla".
    void reject() override;

private:
    void RiempiLista();
    void AggiornaPulsanti();

    QString m_cartellaProgramma;
    QString m_scelta;
    bool m_annullata = false;
    QListWidget* lbAziende;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAggiungi;
    QPushButton* cmdElimina;
    QPushButton* cmdAiuto;
};
