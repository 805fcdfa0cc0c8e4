/*
 * Declares a dialog that exposes its controls as public pointers and keeps one helper and a widget
 * list private; cancelling goes straight to reject() and does nothing else.
 */
#pragma once
#include <QDialog>

// Forward declarations are enough because the class holds only pointers to these; code that uses
// the members must include the Qt headers itself.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Personalizzazione documenti generici": the print options of generic documents, saved on "OK".
class frmPersonalizzaDocGen : public QDialog {
    Q_OBJECT
public:
    explicit frmPersonalizzaDocGen(QWidget* genitore = nullptr);

    void cmdOk_Click();
    void cmdAbort_Click() { reject(); }

    QRadioButton* optStaDocGen1CartaSemplice;
    QRadioButton* optStaDocGen1CartaRiquadri;
    QLineEdit* txtMargSupDocGen1;
    QLineEdit* txtMargSinDocGen1;
    QCheckBox* chkStampaDatiDittaDocGen1;
    QLineEdit* txtStUtDocGen1Y;
    QLineEdit* txtStUtDocGen1X;
    QPushButton* cmdModiDatiUtenteDocGen1;
    QCheckBox* chkChiediStampanteDocGen1;
    QCheckBox* chkPrIVAComprDocGen1;
    QLineEdit* txtPersonalizzaFattDiffDocGen1;
    QLabel* lblAccorciaStampaDocGen1;
    QLineEdit* txtAccorciaStampaDocGen1;
    QCheckBox* chkDocGen1SenzaNumeroETotale;
    QLineEdit* txtTestoPersonalizzatoDocGen1;
    QCheckBox* chkStampaPrezziRigaDocGen1;
    QLineEdit* txtNCopieStampaDocGen1;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;


private:
    void AggiornaVisibilita();
    // Plain pointers: the list neither owns nor deletes the widgets in it.
    QList<QWidget*> m_datiUtente;
};
