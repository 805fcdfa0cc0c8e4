#pragma once
#include <QDialog>
#include <optional>

#include "documents/CaricaDocumenti.h"

class DateGiornoMeseUD;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Loads every open document of one kind of a client in a period into the document being
// edited. Pops, in this order, the kind code ("B_", "P_", "D1", "OC"), the currency ("L"/"E"),
// the client's name, the client's id and whether prices include VAT. OK appends to the document
// given with ImpostaDocumento (or to the window's own, read back with Documento()).
class frmFatturaBolle : public QDialog {
    Q_OBJECT
public:
    // The client's documents of a kind through frmFatturaBolle, then the client's note lines when
    // due: the command of an invoice's or a delivery note's pop-up. False without a client ("E'
    // necessario aver selezionato un cliente").
    static bool DocumentiCliente(QWidget* genitore, CaricaDocumenti::DocumentoInCorso& doc, CaricaDocumenti::TipoDocumento sorgente);
    // One document chosen by number and year (frmChiediNumeroAnno) loaded into `doc`, its refusals
    // shown and its questions asked; true when loaded.
    static bool UnDocumento(QWidget* genitore, CaricaDocumenti::DocumentoInCorso& doc, CaricaDocumenti::TipoDocumento sorgente);

    explicit frmFatturaBolle(QWidget* genitore = nullptr);

    void ImpostaDocumento(CaricaDocumenti::DocumentoInCorso* documento) { m_documento = documento; }
    const CaricaDocumenti::DocumentoInCorso& Documento() const { return *m_documento; }

    QLabel* lblNomeCliente;
    QLabel* lblFatturo;
    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QLabel* lblCausale;
    QComboBox* txtCausale;
    QLabel* lblDestinazione;
    QLineEdit* txtDestinazione;
    QCheckBox* chkRaggruppa;
    QCheckBox* chkIgnoraSenzaPrezzo;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The destination box's lookup (a blank box removes the filter; the text a destination was
    // taken with keeps it); false when nothing was chosen (the focus is back in the box).
    bool ControllaDestinazione();

    CaricaDocumenti::TipoDocumento m_tipo = CaricaDocumenti::TipoDocumento::Ddt;
    qint32 m_idCliente = 0;
    bool m_ivaCompresa = false;
    std::optional<qint32> m_destinazione;
    CaricaDocumenti::DocumentoInCorso m_proprio;
    CaricaDocumenti::DocumentoInCorso* m_documento = &m_proprio;
};

