/*
 * Gathers a delivery note period, an invoice date and two options, then turns them into one
 * billing run. The constructor builds the fields and starts them from the working date.
 * cmdOk_Click sends the typed texts to FatturazioneDdt::Controlla, and only the request that comes
 * back is used to find the clients and to start Esegui, which writes through a callback around
 * modErroriCondivisione::EseguiScrittura. Refused input, a period without clients and an
 * interrupted run all leave the window open; only a completed run reaches accept().
 */
#include "documents/frmFatturaDDTGlobale.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "accounting/ui/FinestraStampa.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/FatturazioneDdt.h"
#include "documents/modDocumenti.h"
#include "documents/ui/ScrittureDocumenti.h"

REGISTRA_FINESTRA(frmFatturaDDTGlobale)

frmFatturaDDTGlobale::frmFatturaDDTGlobale(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmFatturaDDTGlobale"));
    setWindowTitle(QStringLiteral("Fatturazione D.D.T."));
    // With a working date of 17 March the window proposes the period from 1 to 17 March and 17
    // March as invoice date.
    const QDate lavoro = modDate::DataLavoro(Contesto::Corrente());
    txtDataIni = SceltaStampaContabile::CreaData(this, "txtDataIni", QDate(lavoro.year(), lavoro.month(), 1));
    txtDataFin = SceltaStampaContabile::CreaData(this, "txtDataFin", lavoro);
    txtDataFattura = SceltaStampaContabile::CreaData(this, "txtDataFattura", lavoro);
    chkRaggruppa = new QCheckBox(QStringLiteral("Raggruppa codici uguali"), this);
    chkRaggruppa->setObjectName(QStringLiteral("chkRaggruppa"));
    chkIgnoraSenzaPrezzo = new QCheckBox(QStringLiteral("Ignora righe senza prezzo"), this);
    chkIgnoraSenzaPrezzo->setObjectName(QStringLiteral("chkIgnoraSenzaPrezzo"));
    // Its place stays reserved, so that showing it moves nothing and the window keeps its size.
    QSizePolicy spazio = chkIgnoraSenzaPrezzo->sizePolicy();
    spazio.setRetainSizeWhenHidden(true);
    chkIgnoraSenzaPrezzo->setSizePolicy(spazio);
    // The toggled connection below fires only on a change, so the hidden state that matches an
    // unticked chkRaggruppa has to be set here.
    chkIgnoraSenzaPrezzo->setVisible(false);
    Label4 = new QLabel(QStringLiteral("IMPORTANTE: Prima di procedere con questa operazione è consigliabile consultare la Guida "
                                       "premendo il pulsante ?"),
                        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);

    auto* campi = new QGridLayout;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Fatturo tutti i D.D.T. emessi dal"), txtDataIni), 0, 0);
    campi->addWidget(txtDataIni, 0, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("al"), txtDataFin), 0, 2);
    campi->addWidget(txtDataFin, 0, 3, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data di fatturazione"), txtDataFattura), 1, 0);
    campi->addWidget(txtDataFattura, 1, 1, Qt::AlignLeft);
    campi->addWidget(chkRaggruppa, 2, 0, 1, 4);
    campi->addWidget(chkIgnoraSenzaPrezzo, 3, 0, 1, 4);
    campi->addWidget(Label4, 4, 0, 1, 4);
    // The three button members have no value until this call returns them, so the connection of
    // cmdOk must stay below it.
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("FatturazioneAutomaticaDdt.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;
    setTabOrder(txtDataIni, txtDataFin);
    setTabOrder(txtDataFin, txtDataFattura);
    setTabOrder(txtDataFattura, chkRaggruppa);
    setTabOrder(chkRaggruppa, chkIgnoraSenzaPrezzo);

    connect(chkRaggruppa, &QCheckBox::toggled, chkIgnoraSenzaPrezzo, &QWidget::setVisible);
    connect(cmdOk, &QPushButton::clicked, this, &frmFatturaDDTGlobale::cmdOk_Click);
    txtDataIni->setFocus();
}

void frmFatturaDDTGlobale::cmdOk_Click()
{
    Contesto& ctx = Contesto::Corrente();
    // The texts are read once: rewriting txtDataFattura further down does not touch what Controlla
    // receives.
    const FatturazioneDdt::Testi testi{txtDataIni->Text(), txtDataFin->Text(), txtDataFattura->Text(), chkRaggruppa->isChecked(),
                                       chkIgnoraSenzaPrezzo->isChecked()};
    DomandeUtente domande;
    Esiti esiti;
    const std::optional<FatturazioneDdt::Richiesta> richiesta = FatturazioneDdt::Controlla(ctx, testi, domande, esiti);
    // The messages are shown before the request is tested, because a warning may come with a
    // request that is still valid.
    for (const Esito& e : esiti.Elenco()) {
        if (e.tipo == Esito::Tipo::Rifiuto)
            modMessaggi::Messaggio(e.messaggio);
        else if (e.tipo == Esito::Tipo::Avviso)
            modMessaggi::Notifica(e.messaggio);
    }
    // A valid invoice date is rewritten in its normalised form even when another field was
    // refused; an invalid one stays as typed, ready to be corrected.
    if (modDate::DataValida(testi.DataFattura))
        txtDataFattura->SetText(modDate::NormalizzaData(testi.DataFattura));
    if (!richiesta) {
        // The field to correct is found by object name. An empty name must be excluded, since
        // findChild could then match a child that has nothing to do with the error.
        if (QWidget* fuoco = findChild<QWidget*>(esiti.CampoFuoco()); fuoco && !esiti.CampoFuoco().isEmpty())
            fuoco->setFocus();
        return;
    }
    FatturazioneDdt::Risultato fatto;
    {
        // Kept in an optional so that the branch without clients can end it before its message
        // opens; otherwise it ends with this block, ahead of the messages below.
        std::optional<Clessidra> clessidra(std::in_place, this);
        const QList<FatturazioneDdt::Cliente> clienti = FatturazioneDdt::Clienti(ctx.Db(), *richiesta);
        if (clienti.isEmpty()) {
            clessidra.reset();
            modMessaggi::Messaggio(FatturazioneDdt::TestoNessunaBolla());
            return;
        }
        // The callback has three answers: true when the write was done, false when the operation
        // gave up or a database error was handled here, and nullopt when neither explains the
        // failure. So a duplicate number gives false, while Annulla in a protocol box gives
        // nullopt.
        fatto = FatturazioneDdt::Esegui(ctx, *richiesta, clienti, [&ctx](const modErroriCondivisione::Operazione& op) -> std::optional<bool> {
            bool rinunciato = false, gestito = false;
            const bool fatta = modErroriCondivisione::EseguiScrittura(
                ctx.Db(),
                [&](modErroriCondivisione::Scrittura& s) {
                    // Cleared on each entry, so that if the body is run again the outcome of an
                    // earlier attempt is not counted.
                    rinunciato = gestito = false;
                    op(s);
                    rinunciato = s.Rinunciato();
                },
                [&gestito](const db::ErroreDb& e) {
                    gestito = true;
                    return ScrittureDocumenti::MessaggioNumeroDuplicato(e.numero(), e.descrizione(), documenti::TipoDocumento::Fattura);
                });
            // Neither the client's own refusal nor a handled error: the user said Annulla to a
            // box of the write protocol.
            if (!fatta && !rinunciato && !gestito)
                return std::nullopt;
            return fatta;
        });
    }
    // Notices are shown for interrupted runs too, before the text that tells how the run ended.
    for (const QString& a : fatto.Avvisi)
        modMessaggi::Messaggio(a);
    if (fatto.Interrotto) {
        // The window stays as typed: once the cause is mended, OK invoices the notes still open.
        modMessaggi::Notifica(FatturazioneDdt::TestoInterrotta(fatto.Fatture));
        return;
    }
    modMessaggi::Notifica(FatturazioneDdt::TestoFine(fatto.Fatture));
    accept();
}
