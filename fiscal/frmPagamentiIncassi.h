#pragma once
#include <QDialog>
#include <QList>
#include <optional>

#include "fiscal/PagamentiIncassi.h"

class DateGiornoUD;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ElencoScadenze;
class QTableView;

// Pays suppliers or collects from clients by ticking their open due dates: one payment
// article per due date, all of a confirmation in one unit. Stays open for the next one.
class frmPagamentiIncassi : public QDialog {
    Q_OBJECT
public:
    explicit frmPagamentiIncassi(QWidget* genitore = nullptr);

    QLineEdit* txtCliente;
    QLabel* lblCliFor;
    QPushButton* cmdSeleziona;
    QRadioButton* optAcquisti;
    QRadioButton* optVendite;
    QTableView* TDBGrid1;
    QLineEdit* txtTotale;
    QComboBox* cmbModello;
    DateGiornoUD* txtDataRegistrazione;
    QLineEdit* txtDescrizione;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    // The due dates the grid shows, in its order.
    const QList<pagamenti::ScadenzaAperta>& Scadenze() const { return m_scadenze; }
    // The selected due dates in the order they were selected.
    QList<pagamenti::ScadenzaAperta> Selezionate() const;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    pagamenti::Lato Lato() const;
    // The party box's lookup; false when the party typed was not found or not chosen.
    bool RisolviCliente();
    void cmdSeleziona_Click();
    void CambiaLato();
    void MostraScadenze(const QList<pagamenti::ScadenzaAperta>& scadenze);
    void TotaleScadenzeSelezionate();
    void CaricaModelli();
    void cmdOk_Click();

    QList<pagamenti::ScadenzaAperta> m_scadenze;
    ElencoScadenze* m_elenco;
    std::optional<qint32> m_idCliFor;
    bool m_parteDaLeggere = false;  // the party field was left for a side's button unread
};
