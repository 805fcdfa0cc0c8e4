#pragma once
#include <QDialog>

#include "core/ui/Legami.h"
#include "fiscal/ComunicazioneIVA.h"

class FrecceSuGiu;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The yearly communication of VAT operations: the declarant data, then the file for the tax
// agency or a listing of the same data on screen or paper.
class frmComunicazioneOperazioniIVA : public QDialog {
    Q_OBJECT
public:
    explicit frmComunicazioneOperazioniIVA(QWidget* genitore = nullptr);

    QLineEdit* txtPartitaIva;
    QLineEdit* txtCodiceFiscale;
    QRadioButton* optPersFisica;
    QRadioButton* optPersNonFisica;
    QGroupBox* fraSesso;
    QRadioButton* optMaschio;
    QRadioButton* optFemmina;
    QLineEdit* txtCognome;
    QLineEdit* txtNome;
    QLineEdit* txtDataNascita;
    QLineEdit* txtComuneNascita;
    QLineEdit* txtProvNascita;
    QLineEdit* txtDenominazione;
    QLineEdit* txtComuneSedeLegale;
    QLineEdit* txtProvSedeLegale;
    QLineEdit* txtCodFiscIntermediario;
    QLineEdit* txtNCAFIntermediario;
    QRadioButton* optPredispostaContribuente;
    QRadioButton* optPredispostaIntermediario;
    QLineEdit* txtDataImpegno;
    QLineEdit* txtCodiceAttivita;
    QLineEdit* txtTelefono;
    QLineEdit* txtFax;
    QLineEdit* txtEMail;
    QRadioButton* optAnalitica;
    QRadioButton* optAggregata;
    QLineEdit* txtAnno;
    FrecceSuGiu* udAnno;
    QRadioButton* optFormatoElettronico;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    // Where the file is written; tests answer instead of the dialog. Empty: cancelled.
    using SceltaFile = std::function<QString(QWidget* finestra, const QString& nomeProposto)>;
    static SceltaFile ImpostaSceltaFile(SceltaFile scelta);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Lega();
    void MostraDatiPersona();
    void cmdOk_Click();
    bool SalvaDatiDichiarante();
    void CreaComunicazione(QStringList& esclusi);
    void Elenco(QStringList& esclusi);

    comunicazioneiva::Dichiarante m_record;
    Legami<comunicazioneiva::Dichiarante> m_legami;
    QList<QWidget*> m_persona;
    QList<QWidget*> m_societa;
};
