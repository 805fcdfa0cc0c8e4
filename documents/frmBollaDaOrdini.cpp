/*
 * Lets the user pick a period and appends the client's orders of that period to a delivery note in
 * progress. LeggiOrdiniCliente pushes the client's data on the shared parameter stack, and the
 * constructor pops them in the opposite order. It then hands the window the caller's note, so
 * cmdOk_Click writes straight into that document. LeggiUnOrdine bypasses this window and delegates
 * the choice of a single order to frmFatturaBolle.
 */
#include "documents/frmBollaDaOrdini.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "documents/frmFatturaBolle.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmBollaDaOrdini)

frmBollaDaOrdini::frmBollaDaOrdini(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmBollaDaOrdini"));
    setWindowTitle(QStringLiteral("Leggi ordini cliente"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("BollaDaOrdini.htm"));
    m_proprio.Tipo = CaricaDocumenti::TipoDocumento::Ddt;
    // The pops must mirror the pushes of LeggiOrdiniCliente, last in first out; a changed order
    // would give each field another one's value. Any currency other than "L" is taken as "E".
    m_proprio.Moneta = StackParametri::Pop().toString() == u"L" ? QStringLiteral("L") : QStringLiteral("E");
    const QString nome = StackParametri::Pop().toString();
    m_idCliente = StackParametri::Pop().toInt();
    m_ivaCompresa = StackParametri::Pop().toBool();
    m_proprio.PrezziIVACompresa = m_ivaCompresa;

    lblNomeCliente = new QLabel(nome, this);
    lblNomeCliente->setObjectName(QStringLiteral("lblNomeCliente"));
    txtDataIni = new DateGiornoMeseUD(this);
    txtDataIni->setObjectName(QStringLiteral("txtDataIni"));
    txtDataFin = new DateGiornoMeseUD(this);
    txtDataFin->setObjectName(QStringLiteral("txtDataFin"));
    chkIgnoraSenzaPrezzo = new QCheckBox(QStringLiteral("Ignora righe senza prezzo"), this);
    chkIgnoraSenzaPrezzo->setObjectName(QStringLiteral("chkIgnoraSenzaPrezzo"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QGridLayout;
    campi->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 0, 0);
    campi->addWidget(lblNomeCliente, 0, 1, 1, 3);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Considero ordini emessi dal"), txtDataIni->txtData()), 1, 0);
    campi->addWidget(txtDataIni, 1, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("al"), txtDataFin->txtData()), 1, 2);
    campi->addWidget(txtDataFin, 1, 3);
    campi->addWidget(chkIgnoraSenzaPrezzo, 2, 0, 1, 4);
    campi->setRowStretch(3, 1);
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(campi, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    const QDate lavoro = modDate::DataLavoro(Contesto::Corrente());
    // The proposed period runs from the first of the work date's month to the work date: for 17
    // May, from 1 May to 17 May.
    txtDataIni->SetText(modDate::DataInTesto(QDate(lavoro.year(), lavoro.month(), 1)));
    txtDataFin->SetText(modDate::DataInTesto(lavoro));

    connect(cmdOk, &QPushButton::clicked, this, &frmBollaDaOrdini::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    txtDataIni->txtData()->setFocus();
}

void frmBollaDaOrdini::cmdOk_Click()
{
    // Both dates must pass here, because the conversions below are dereferenced without a further
    // test.
    if (!modDate::DataValida(txtDataIni->Text()) || !modDate::DataValida(txtDataFin->Text())) {
        modMessaggi::Messaggio(QStringLiteral("Data non valida"));
        return;
    }
    const QDate dal = *modDate::ConvertiData(txtDataIni->Text());
    const QDate al = *modDate::ConvertiData(txtDataFin->Text());
    Contesto& ctx = Contesto::Corrente();
    // Runs before anything is read, so a refusal leaves the note unchanged and the window open for
    // another period.
    const QString rifiuto = CaricaDocumenti::ControllaOrdiniIVA(ctx, m_idCliente, dal, al, m_ivaCompresa);
    if (!rifiuto.isEmpty()) {
        modMessaggi::Messaggio(rifiuto);
        return;
    }
    {
        // The inner block ends the Clessidra's life before the dialog is accepted.
        Clessidra clessidra(this);
        CaricaDocumenti::LeggiOrdiniCliente(ctx, *m_documento, m_idCliente, dal, al, chkIgnoraSenzaPrezzo->isChecked());
    }
    accept();
}

bool frmBollaDaOrdini::LeggiUnOrdine(QWidget* genitore, CaricaDocumenti::DocumentoInCorso& bolla)
{
    return frmFatturaBolle::UnDocumento(genitore, bolla, CaricaDocumenti::TipoDocumento::OrdineCliente);
}

bool frmBollaDaOrdini::LeggiOrdiniCliente(QWidget* genitore, CaricaDocumenti::DocumentoInCorso& bolla)
{
    // Tested before the pushes, so that leaving here puts nothing on the parameter stack and the
    // client can be dereferenced below.
    if (!bolla.Cliente) {
        modMessaggi::Messaggio(QStringLiteral("E' necessario aver selezionato un cliente"));
        return false;
    }
    StackParametri::Push(bolla.PrezziIVACompresa);
    StackParametri::Push(bolla.Cliente->idCliFor);
    StackParametri::Push(bolla.Cliente->nomeAbituale);
    StackParametri::Push(bolla.Moneta);
    frmBollaDaOrdini finestra(genitore);
    // Without this call the orders would go into the window's own document and be lost with it.
    // The note must outlive the window, which keeps only a pointer.
    finestra.ImpostaDocumento(&bolla);
    Modale::Mostra(&finestra);
    // Runs after the window closes whether it was accepted or cancelled, since the outcome of the
    // dialog is not looked at.
    CaricaDocumenti::NoteCliente(bolla);
    return true;
}
