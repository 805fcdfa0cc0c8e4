#pragma once
#include <QDate>
#include <QDialog>

#include "fiscal/ui/StampeIVA.h"

class DateGiornoMeseUD;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The periodic VAT settlement of a month or a quarter, to the screen or the printer; a
// complete period printed may be stored as definitive with what it carries forward.
class frmStampaLiquidazioneIVA : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaLiquidazioneIVA(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QLabel* lblUltimaStampa;
    QLabel* lblDebitoPrec;
    QLineEdit* txtDebitoPrec;
    QLabel* lblCreditoPrec;
    QLineEdit* txtCreditoPrec;
    QLineEdit* txtArrotondamento;
    QLineEdit* txtImportoMinimoVersamento;
    QLabel* lblInteressiTrim;
    QLineEdit* txtInteressiTrim;
    QLabel* lblProRata;
    QLineEdit* txtProRata;
    QLabel* lblNRegistroIVAProRata;
    QLineEdit* txtNRegistroIVAProrata;
    QLineEdit* txtVP16;
    QLineEdit* txtVP13;
    QLineEdit* txtAcconto;
    QLabel* lblBollati;
    QLineEdit* txtEsercizio;
    QLabel* lblSlash;
    QLineEdit* txtNIni;
    QCheckBox* chkDefinitiva;
    QGroupBox* Frame2;
    QRadioButton* optStampante;
    QRadioButton* optVideo;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();
    bool Trimestrale() const { return m_trimestrale; }

private:
    stampeiva::Pagine m_pagine{};
    void AbilitaControlli();
    void MostraUltimaStampa();
    void ProponiUtilizziF24();
    QString Moneta() const;

    bool m_inCaricamento = true;
    bool m_trimestrale = false;
    bool m_proRata = false;          // the pro-rata boxes are shown
    bool m_registroProRata = false;  // and its register box too
    QDate m_ultimaLiquidazione;
};
