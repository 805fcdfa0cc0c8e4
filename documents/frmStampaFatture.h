#pragma once
#include <QDialog>
#include <optional>

#include "core/TipiDocumento.h"
#include "documents/StampaDocumenti.h"

class FrecceSuGiu;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The range of invoices, accompanying invoices or delivery notes to print: first and last
// number and year, copies and (invoices) the unload. The caller pushes the kind code; once it
// is accepted, Intervallo() holds the values (nothing otherwise).
class frmStampaFatture : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaFatture(QWidget* genitore = nullptr);

    QLabel* lblNIni;
    QLineEdit* txtNumeroIni;
    QLineEdit* txtAnnoIni;
    FrecceSuGiu* udAnnoIni;
    QLabel* lblNFin;
    QLineEdit* txtNumeroFin;
    QLineEdit* txtAnnoFin;
    FrecceSuGiu* udAnnoFin;
    QLabel* Label3;
    QLineEdit* txtNCopie;
    FrecceSuGiu* udNCopie;
    QCheckBox* chkScarica;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();
    TipoDocumento Tipo() const { return m_tipo; }
    const std::optional<StampaDocumenti::Intervallo>& Intervallo() const { return m_intervallo; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void done(int risultato) override;

private:
    TipoDocumento m_tipo = TipoDocumento::Fattura;
    std::optional<StampaDocumenti::Intervallo> m_intervallo;
};
