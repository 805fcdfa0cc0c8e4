#pragma once
#include <QDialog>

class DateGiornoMeseUD;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ModificaMassiva { class CasellaFornitore; }

// The article reports: pops the mode ("E" list, "P" prices, "I" inventory, "L" price list, "S"
// below minimum stock) the article browse pushes, gathers the choices and writes the report.
class frmEleMag : public QDialog {
    Q_OBJECT
public:
    explicit frmEleMag(QWidget* genitore = nullptr);
    void cmdOk_Click();

    QLineEdit* txtCodIni;
    QLineEdit* txtCodFin;
    QLineEdit* txtFamIni;
    QLineEdit* txtFamFin;
    QLineEdit* txtDescrIni;
    QLineEdit* txtDescrFin;
    QComboBox* cmbProduttori;
    QLineEdit* txtCollocazione;
    QLineEdit* txtFornitore;
    QCheckBox* chkPresenti;
    QRadioButton* optOrdCodice;
    QRadioButton* optOrdFamiglia;
    QRadioButton* optOrdDescr;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QGroupBox* frmFasciaPrezzo;
    QRadioButton* optFascia[4];
    DateGiornoMeseUD* txtDataStampa;
    QCheckBox* chkValor;
    QGroupBox* frValorizzazione;
    QRadioButton* optUltimoCosto;
    QRadioButton* optCostoMedio;
    DateGiornoMeseUD* txtDataValIni;
    DateGiornoMeseUD* txtDataValFin;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

private:
    QString m_modo;
    ModificaMassiva::CasellaFornitore* m_fornitore = nullptr;
};
