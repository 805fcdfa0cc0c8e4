#pragma once
#include <QDialog>

#include "core/modDatiAzienda.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Dati azienda": the firm's name, address, VAT set-up, book headings, posting templates,
// cost accounts and the reverse-charge switch; the reverse-charge values are edited in
// frmDatiReverseCharge and kept here, in hidden boxes, until "OK".
class frmDatiDitta : public QDialog {
    Q_OBJECT
public:
    explicit frmDatiDitta(QWidget* genitore = nullptr);

    void cmdOK_Click();
    void cmdAnnulla_Click() { reject(); }
    void cmdImpostazioni_Click();
    // Leaving a box: the checks of the window's field aids.
    void txtPIva_LostFocus();
    bool ContoLostFocus(QLineEdit* casella, QLabel* descrizione) { return ControllaConto(casella, descrizione); }
    // An account box: blank is accepted; a code is shown normalised with the account's
    // description beside it; a code that cannot be used keeps the focus in the box.
    static bool ControllaConto(QLineEdit* casella, QLabel* descrizione);

    QLineEdit* txtRagSoc1;
    QLineEdit* txtRagSoc2;
    QLineEdit* txtPIva;
    QLineEdit* txtIndirizzo;
    QLineEdit* txtCAP;
    QLineEdit* txtCitta;
    QLineEdit* txtProv;
    QRadioButton* optMensili;
    QRadioButton* optTrimestrali;
    QLineEdit* txtProRata;
    QLineEdit* txtNRegistriIVA;
    QLineEdit* txtNRegistroIVAProRata;
    QCheckBox* chkBollatiNonPreintestati;
    QLineEdit* txtIntestazioneGiornale;
    QLineEdit* txtIntestazioneIvaAcquisti;
    QLineEdit* txtIntestazioneIvaVendite;
    QLineEdit* txtIntestazioneCorrispettivi;
    QComboBox* cmbModelloFatturazione;
    QComboBox* cmbModelloNotaAccredito;
    QComboBox* cmbCodIVASpBancEsenti;
    QLineEdit* txtContoSpeseBancarie;
    QLabel* lblContoSpeseBancarie;
    QLineEdit* txtContoSpeseTrasporto;
    QLabel* lblContoSpeseTrasporto;
    QCheckBox* chkReverseCharge;
    QPushButton* cmdImpostazioni;
    // The reverse-charge values while the window is open ("-1": no client).
    QLineEdit* txtRCRegIVA;
    QLineEdit* txtRCidConto;
    QLineEdit* txtRCidContoCliente;
    QLineEdit* txtRCidCliFor;
    QLineEdit* txtRCidContoIvaVendite;
    QLineEdit* txtRCDescrVendita;
    QLineEdit* txtRCDescrVenditaIncasso;
    QLineEdit* txtRCDescrSenzaIVA;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdHelp;


protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Mostra(const modDatiAzienda::DatiAzienda& d);
    modDatiAzienda::DatiAzienda DaControlli() const;
    void AggiornaVisibilita();

    modDatiAzienda::DatiAzienda m_letti;
    bool m_registriCambiati = false;
    QList<QWidget*> m_intestazioni;
};
