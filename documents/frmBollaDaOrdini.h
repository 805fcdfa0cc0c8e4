#pragma once
#include <QDialog>

#include "documents/CaricaDocumenti.h"

class DateGiornoMeseUD;
class QCheckBox;
class QLabel;
class QPushButton;

// Reads a client's open customer orders of a period into the delivery note being added. Pops,
// in this order, the note's currency ("L"/"E"), the client's name, the client's id and whether
// the note's prices include VAT. OK appends to the document given with ImpostaDocumento (or to
// the window's own, read back with Documento()).
class frmBollaDaOrdini : public QDialog {
    Q_OBJECT
public:
    // "Leggi un ordine cliente": one order chosen by number and year into the note.
    static bool LeggiUnOrdine(QWidget* genitore, CaricaDocumenti::DocumentoInCorso& bolla);
    // "Leggi gli ordini di un cliente": frmBollaDaOrdini, then the client's note lines when due.
    // False without a client ("E' necessario aver selezionato un cliente"); true once the window
    // was shown, whatever was done there: the caller then disables the command.
    static bool LeggiOrdiniCliente(QWidget* genitore, CaricaDocumenti::DocumentoInCorso& bolla);

    explicit frmBollaDaOrdini(QWidget* genitore = nullptr);

    void ImpostaDocumento(CaricaDocumenti::DocumentoInCorso* documento) { m_documento = documento; }
    const CaricaDocumenti::DocumentoInCorso& Documento() const { return *m_documento; }

    QLabel* lblNomeCliente;
    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QCheckBox* chkIgnoraSenzaPrezzo;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    void cmdOk_Click();

private:
    qint32 m_idCliente = 0;
    bool m_ivaCompresa = false;
    CaricaDocumenti::DocumentoInCorso m_proprio;
    CaricaDocumenti::DocumentoInCorso* m_documento = &m_proprio;
};

