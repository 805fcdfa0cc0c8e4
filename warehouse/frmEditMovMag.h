#pragma once
#include <QDialog>

#include "warehouse/modGiornaleMagazzino.h"

class QLabel;
class QLineEdit;
class QPushButton;
class DateGiornoUD;
class frmBrMovMag;

// "Modifica movimenti di magazzino": one journal row of the browse, with "&Prec." and "&Succ.".
class frmEditMovMag : public QDialog {
    Q_OBJECT
public:
    explicit frmEditMovMag(frmBrMovMag& elenco);

    void cmdOK_Click();
    void cmdPrec_Click() { Sposta(-1); }
    void cmdSucc_Click() { Sposta(1); }
    // The party box's lookup; false when the party typed was not found or not chosen.
    bool txtCliFor_LostFocus();
    // Validates and saves a changed row; false when it stays unsaved.
    bool Salva();
    bool DatiModificati() const { return m_modificati; }

    QLineEdit* txtCodice;
    QLineEdit* txtDescr;
    QLineEdit* txtQMov;
    DateGiornoUD* txtDataMov;
    QLineEdit* txtNDoc;
    DateGiornoUD* txtDataDoc;
    QLabel* lblCliFor;
    QLineEdit* txtCliFor;
    QLineEdit* txtPrezzo;
    QPushButton* cmdPrec;
    QPushButton* cmdSucc;
    QPushButton* cmdOK;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Mostra(qint32 id);
    void Sposta(int passo);

    frmBrMovMag& m_elenco;
    modGiornaleMagazzino::MovimentoGiornale m_mov;
    bool m_modificati = false;
    bool m_mostrando = false;
};
