#pragma once
#include <QDialog>

class DateGiornoMeseUD;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ModificaMassiva { class CasellaFornitore; }

// "Elenco movimenti di magazzino": the stock journal over a date range with filters, full or
// summary, on screen or on the printer.
class frmEleGMag : public QDialog {
    Q_OBJECT
public:
    explicit frmEleGMag(QWidget* genitore = nullptr);
    void cmdOk_Click();
    // "Stampa solo i totali" only with the code order and the summary layout.
    void ImpostaVisibilitaStampaTotali();

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QLineEdit* txtCodIni;
    QLineEdit* txtCodFin;
    QLineEdit* txtFamiglia;
    QLineEdit* txtFornitore;
    QLineEdit* txtCliente;
    QComboBox* cmbProduttori;
    QComboBox* cmbCausali;
    QLineEdit* txtCollocazione;
    QRadioButton* optOrdCodice;
    QRadioButton* optOrdData;
    QRadioButton* optOrdCliFor;
    QRadioButton* optCompleta;
    QRadioButton* optSintetica;
    QCheckBox* chkSoloTotali;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

private:
    ModificaMassiva::CasellaFornitore* m_fornitore = nullptr;
    ModificaMassiva::CasellaFornitore* m_cliente = nullptr;
};
