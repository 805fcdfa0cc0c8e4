#pragma once
#include <QDialog>
#include <QList>

#include "fiscal/RicevuteBancarie.h"

class DateGiornoMeseUD;
class DateGiornoUD;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ElencoScadenze;
class QTableView;
class QWidget;

// The open due dates collected by bank receipt: their list on screen or paper, or the bank
// file; on closing, a partial output may be marked final so it is not offered again.
class frmEleRiBa : public QDialog {
    Q_OBJECT
public:
    explicit frmEleRiBa(QWidget* genitore = nullptr);

    QRadioButton* optDataScadenza;
    QRadioButton* optDataFattura;
    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QCheckBox* chkScegliScadenze;
    QTableView* TDBGrid1;
    QLabel* lblTotale;
    QLineEdit* txtTotale;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QRadioButton* optDischetto;
    QWidget* Picture1;
    QLineEdit* txtCodAzienda;
    QLineEdit* txtABI;
    QLineEdit* txtCAB;
    QLineEdit* txtCC;
    QLineEdit* txtRagSoc;
    DateGiornoUD* txtDataPresentazione;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    // The receipts of the last output, in their order.
    const QList<ricevute::RigaRiBa>& Raccolte() const { return m_raccolte; }

protected:
    void done(int risultato) override;

private:
    bool SelezionaScadenzeRiBa();
    void RaccogliScadenzeRiBa();
    void TotaleRiBaSelezionate();
    void MostraDatiPresentatoreRiBa();
    QList<int> OrdineSelezione() const;
    ricevute::DatiPresentatore Presentatore() const;
    void CreaDischettoRiBa();
    void cmdOk_Click();

    QList<ricevute::RigaRiBa> m_selezione;
    QList<ricevute::RigaRiBa> m_raccolte;
    ElencoScadenze* m_elenco;
    bool m_parziale = false;
};
