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

// The VAT register of purchases, sales or receipts for a period of the VAT year, to the screen
// or the printer; a printed register may be stored as definitive for its type.
class frmStampaRegistriIVA : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaRegistriIVA(QWidget* genitore = nullptr);

    QGroupBox* frIVA;
    QRadioButton* optAcquisti;
    QRadioButton* optVendite;
    QRadioButton* optCorrispScorporo;
    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QLabel* lblNRegistroIVA;
    QLineEdit* txtNRegistroIVA;
    QCheckBox* chkStampaSoloRiepilogo;
    QCheckBox* chkDefinitiva;
    QGroupBox* Frame2;
    QRadioButton* optStampante;
    QRadioButton* optVideo;
    QLabel* lblBollati;
    QLineEdit* txtEsercizio;
    QLabel* lblSlash;
    QLineEdit* txtNIni;
    QLabel* lblUltimaStampa;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();
    // The code of the register type chosen: "A", "V" or "C".
    QString TipoScelto() const;

private:
    stampeiva::Pagine m_pagine{};
    void AbilitaControlli();
    void LeggiUltimaStampa();
    void MostraUltimaStampa();

    QDate m_ultimaStampa;
};
