#pragma once
#include <QDialog>

#include "core/modOpzioni.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The layout of the list of items sold at the counter: column widths, margins and font. OK
// changes the options in memory; the options window saves them.
class frmDistintaVendite : public QDialog {
    Q_OBJECT
public:
    explicit frmDistintaVendite(QWidget* genitore = nullptr);

    QLineEdit* txtLCodice;
    QLineEdit* txtLDescr;
    QLineEdit* txtLQta;
    QLineEdit* txtLPrezzo;
    QLineEdit* txtLImporto;
    QLineEdit* txtMargSup;
    QLineEdit* txtMargSin;
    QLabel* lblFont;
    QPushButton* cmdModifica;
    QPushButton* cmdPredefinite;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdModifica_Click();
    void cmdPredefinite_Click();
    void cmdOk_Click();

protected:
    void done(int risultato) override;

private:
    void Mostra(const OpzioniVenditaAlDettaglio& v);

    CarattereStampa m_carattere;
};
