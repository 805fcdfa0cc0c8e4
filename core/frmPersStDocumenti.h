#pragma once
#include <QDialog>

#include "core/TracciatiModuli.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Personalizzazione stampa ...": where each datum and rows column of the kind popped while
// loading prints on its pre-printed form, the rows band and the form's scanned image. The
// layout is written when the window closes, once it passes ValidaDati.
class frmPersStDocumenti : public QDialog {
    Q_OBJECT
public:
    explicit frmPersStDocumenti(QWidget* genitore = nullptr);

    bool ValidaDati();
    void cmdSfoglia_Click();
    void cmdChiudi_Click();

    QTableWidget* grdTestata;
    QTableWidget* grdRighe;
    QLineEdit* txtIniRighe;
    QLineEdit* txtFineRighe;
    QCheckBox* chkStampaTracciatoModulo;
    QLineEdit* txtFileModulo;
    QPushButton* cmdSfoglia;
    QLineEdit* txtDPIModulo;
    QLineEdit* txtMargSup;
    QLineEdit* txtMargSin;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void MostraImmagine();
    modTracciatiModuli::TracciatoModulo Tracciato() const;
    bool Chiudi();

    modTracciatiModuli::TracciatoModulo m_tracciato;
    QList<QWidget*> m_immagine;
    bool m_chiuso = false;
};
