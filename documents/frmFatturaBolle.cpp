/*
 * Brings a customer's earlier documents into the document being written, either by period or one
 * at a time. DocumentiCliente pushes the parameters, builds the dialog, gives it the document and
 * runs it modally; the constructor pops those parameters in reverse order and adapts the fields to
 * the source kind. On OK the dialog confirms the destination, builds a selection, checks the
 * prices' VAT setting and only then loads. UnDocumento bypasses the dialog: a chooser names a
 * single document, which is loaded directly.
 */
#include "documents/frmFatturaBolle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "documents/frmChiediNumeroAnno.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmFatturaBolle)

using CaricaDocumenti::TipoDocumento;
using T = TipoDocumento;

frmFatturaBolle::frmFatturaBolle(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmFatturaBolle"));
    // The pops mirror the pushes in DocumentiCliente: code, currency, name, customer id, VAT flag.
    // Changing the order on one side means changing it on the other, since the values carry no
    // names.
    const QString codice = StackParametri::Pop().toString();
    // Any value other than "L" is taken as "E", including an empty one.
    m_proprio.Moneta = StackParametri::Pop().toString() == u"L" ? QStringLiteral("L") : QStringLiteral("E");
    const QString nome = StackParametri::Pop().toString();
    m_idCliente = StackParametri::Pop().toInt();
    m_ivaCompresa = StackParametri::Pop().toBool();
    m_proprio.PrezziIVACompresa = m_ivaCompresa;
    const TipologiaDocumento* tipo = TipiDocumento::DaCodice(codice);
    // Four source kinds are accepted; the null test comes first because the code may match no kind
    // at all. The switch below relies on this: its default branch can only mean customer orders.
    if (!tipo || (tipo->tipo != T::Ddt && tipo->tipo != T::Preventivo && tipo->tipo != T::DocGenerico && tipo->tipo != T::OrdineCliente))
        modMessaggi::ErroreInterno(QStringLiteral("Tipo documento non corretto"));
    m_tipo = tipo->tipo;

    lblNomeCliente = new QLabel(nome, this);
    lblNomeCliente->setObjectName(QStringLiteral("lblNomeCliente"));
    lblFatturo = new QLabel(QStringLiteral("Fatturo D.d.T. emessi dal"), this);
    lblFatturo->setObjectName(QStringLiteral("lblFatturo"));
    txtDataIni = new DateGiornoMeseUD(this);
    txtDataIni->setObjectName(QStringLiteral("txtDataIni"));
    txtDataFin = new DateGiornoMeseUD(this);
    txtDataFin->setObjectName(QStringLiteral("txtDataFin"));
    txtCausale = new QComboBox(this);
    txtCausale->setObjectName(QStringLiteral("txtCausale"));
    txtDestinazione = new QLineEdit(this);
    txtDestinazione->setObjectName(QStringLiteral("txtDestinazione"));
    TestoMaiuscolo(txtDestinazione);
    Controlli::LarghezzaPer(txtDestinazione, QString(30, QLatin1Char('W')));
    chkRaggruppa = new QCheckBox(QStringLiteral("Raggruppa codici uguali"), this);
    chkRaggruppa->setObjectName(QStringLiteral("chkRaggruppa"));
    chkIgnoraSenzaPrezzo = new QCheckBox(QStringLiteral("Ignora righe senza prezzo"), this);
    chkIgnoraSenzaPrezzo->setObjectName(QStringLiteral("chkIgnoraSenzaPrezzo"));
    // Shown only while grouping is ticked, through the toggled connection further down.
    chkIgnoraSenzaPrezzo->setVisible(false);
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QGridLayout;
    campi->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 0, 0);
    campi->addWidget(lblNomeCliente, 0, 1, 1, 3);
    campi->addWidget(lblFatturo, 1, 0);
    campi->addWidget(txtDataIni, 1, 1);
    campi->addWidget(new QLabel(QStringLiteral("al"), this), 1, 2);
    campi->addWidget(txtDataFin, 1, 3);
    lblCausale = Controlli::Etichetta(this, QStringLiteral("Causale"), txtCausale);
    campi->addWidget(lblCausale, 2, 0);
    campi->addWidget(txtCausale, 2, 1, 1, 3);
    lblDestinazione = Controlli::Etichetta(this, QStringLiteral("Destinazione merce"), txtDestinazione);
    campi->addWidget(lblDestinazione, 3, 0);
    campi->addWidget(txtDestinazione, 3, 1, 1, 3);
    campi->addWidget(chkRaggruppa, 4, 0, 1, 2);
    campi->addWidget(chkIgnoraSenzaPrezzo, 4, 2, 1, 2);
    campi->setRowStretch(5, 1);
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(campi, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    switch (m_tipo) {
    case T::Ddt:
        setWindowTitle(QStringLiteral("Fatturazione documenti di trasporto"));
        modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("FatturazioneDocumentiTrasporto.htm"));
        modScelte::CaricaComboCausaliTrasporto(txtCausale);
        break;
    case T::Preventivo:
        setWindowTitle(QStringLiteral("Fatturazione preventivi"));
        lblFatturo->setText(QStringLiteral("Fatturo preventivi emessi dal"));
        modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("FatturazionePreventivi.htm"));
        chkRaggruppa->hide();
        break;
    case T::DocGenerico:
        setWindowTitle(QStringLiteral("Fatturazione documenti generici"));
        lblFatturo->setText(QStringLiteral("Fatturo documenti emessi dal"));
        modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("FatturazioneDocumentiGenerici.htm"));
        chkRaggruppa->hide();
        break;
    default:
        setWindowTitle(QStringLiteral("Fatturazione ordini cliente"));
        lblFatturo->setText(QStringLiteral("Fatturo ordini emessi dal"));
        modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("FatturazioneOrdCli.htm"));
        break;
    }
    // Reason and destination apply to delivery notes alone. They are hidden here, and cmdOk_Click
    // leaves them out of the selection for the other kinds.
    if (m_tipo != T::Ddt)
        for (QWidget* w : std::initializer_list<QWidget*>{lblCausale, txtCausale, lblDestinazione, txtDestinazione})
            w->hide();

    const QDate lavoro = modDate::DataLavoro(Contesto::Corrente());
    // From the first of the working month to the working date: 17 May gives 1 May to 17 May.
    txtDataIni->SetText(modDate::DataInTesto(QDate(lavoro.year(), lavoro.month(), 1)));
    txtDataFin->SetText(modDate::DataInTesto(lavoro));

    connect(chkRaggruppa, &QCheckBox::toggled, chkIgnoraSenzaPrezzo, &QWidget::setVisible);
    connect(cmdOk, &QPushButton::clicked, this, &frmFatturaBolle::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    txtDestinazione->installEventFilter(this);
    CasellaRicerca::Imposta(txtDestinazione, [this] { return ControllaDestinazione(); });
    txtDataIni->txtData()->setFocus();
}

bool frmFatturaBolle::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Leaving for "Annulla" checks nothing.
    if (oggetto == txtDestinazione && modScelte::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort
        && QApplication::activeModalWidget() == this)
        CasellaRicerca::Di(txtDestinazione)->Conferma();
    return QDialog::eventFilter(oggetto, evento);
}

// Settles what the destination text stands for and returns false only when it names nobody. An
// empty box passes without a filter, a choice already made passes without asking again, and other
// text goes to the customer lookup. The same check serves both leaving the box and pressing OK.
bool frmFatturaBolle::ControllaDestinazione()
{
    const QString testo = txtDestinazione->text();
    if (testo.trimmed().isEmpty()) {
        // An emptied box removes the destination filter.
        m_destinazione.reset();
        return true;
    }
    if (modScelte::SceltaGiaPresa(txtDestinazione, m_destinazione))
        return true;
    const modScelte::CliForScelto scelto = modScelte::ScegliCliente(testo, false);
    if (!scelto) {
        // No destination is kept under a text that names none.
        m_destinazione.reset();
        txtDestinazione->setFocus();
        return false;
    }
    m_destinazione = scelto->idCliFor;
    // The typed text gives way to the name of the customer found, and the choice is then recorded
    // so that SceltaGiaPresa can recognise it at the next check.
    txtDestinazione->setText(scelto->nomeAbituale);
    modScelte::SceltaPresa(txtDestinazione, scelto->idCliFor);
    return true;
}

void frmFatturaBolle::cmdOk_Click()
{
    // Enter in the destination box leaves no focus: the text typed is looked up here.
    if (!ConfermaCaselle(this))
        return;
    if (!modDate::DataValida(txtDataIni->Text()) || !modDate::DataValida(txtDataFin->Text())) {
        modMessaggi::Messaggio(QStringLiteral("Data non valida"));
        return;
    }
    CaricaDocumenti::Selezione sel;
    sel.Tipo = m_tipo;
    sel.IdCliente = m_idCliente;
    // The DataValida test above is what allows both conversions to be dereferenced without a
    // further check.
    sel.Dal = *modDate::ConvertiData(txtDataIni->Text());
    sel.Al = *modDate::ConvertiData(txtDataFin->Text());
    if (m_tipo == T::Ddt) {
        // With no entry selected in the combo, the reason is sent as an empty text.
        sel.Causale = txtCausale->currentIndex() >= 0 ? txtCausale->currentText() : QString();
        sel.IdDestinazione = m_destinazione;
    }
    // isHidden tells whether the box itself was hidden for this kind, whatever the state of the
    // dialog around it. Quotes and generic documents therefore never group.
    sel.Raggruppa = !chkRaggruppa->isHidden() && chkRaggruppa->isChecked();
    // Skipping rows without a price depends on grouping: a tick left from before grouping was
    // turned off does not count.
    sel.IgnoraSenzaPrezzo = sel.Raggruppa && chkIgnoraSenzaPrezzo->isChecked();
    Contesto& ctx = Contesto::Corrente();
    // This has to come before the load, which works on the caller's document. A non-empty text is
    // the refusal to show; the dialog then stays open and nothing has been loaded.
    const QString rifiuto = CaricaDocumenti::ControllaDocumentiIVACompresa(ctx, sel, m_ivaCompresa);
    if (!rifiuto.isEmpty()) {
        modMessaggi::Messaggio(rifiuto);
        return;
    }
    {
        // The inner block ends the hourglass before the dialog closes, and also if the load leaves
        // by an exception.
        Clessidra clessidra(this);
        CaricaDocumenti::CaricaDocumentiCliente(ctx, *m_documento, sel);
    }
    accept();
}

bool frmFatturaBolle::DocumentiCliente(QWidget* genitore, CaricaDocumenti::DocumentoInCorso& doc, TipoDocumento sorgente)
{
    // Checked before the pushes: returning after them would leave five values on the stack for the
    // next window to pop.
    if (!doc.Cliente) {
        modMessaggi::Messaggio(QStringLiteral("E' necessario aver selezionato un cliente"));
        return false;
    }
    StackParametri::Push(doc.PrezziIVACompresa);
    StackParametri::Push(doc.Cliente->idCliFor);
    StackParametri::Push(doc.Cliente->nomeAbituale);
    StackParametri::Push(doc.Moneta);
    StackParametri::Push(TipiDocumento::Di(sorgente).Codice());
    frmFatturaBolle finestra(genitore);
    // The dialog works on the caller's document through a pointer, so doc must outlive the modal
    // run; it does, since Mostra returns before this function ends.
    finestra.ImpostaDocumento(&doc);
    Modale::Mostra(&finestra);
    CaricaDocumenti::NoteCliente(doc);
    // True tells the caller that the dialog was run, not that documents were loaded.
    return true;
}

bool frmFatturaBolle::UnDocumento(QWidget* genitore, CaricaDocumenti::DocumentoInCorso& doc, TipoDocumento sorgente)
{
    StackParametri::Push(TipiDocumento::Di(sorgente).Codice());
    // The chooser asks itself about a quote, note or generic document billed already; orders are asked below.
    StackParametri::Push(sorgente != T::OrdineCliente);
    frmChiediNumeroAnno chooser(genitore);
    // Both tests are needed: the dialog must be accepted and must hold a choice, as Scelto is
    // dereferenced below. Otherwise doc is left as it was.
    if (Modale::Mostra(&chooser) != QDialog::Accepted || !chooser.Scelto())
        return false;
    DomandeUtente domande;
    // The outcome comes back as a list. Only refusals that carry a text are shown, one message
    // each, while the return value rests on Valido for the list as a whole.
    const Esiti esiti = CaricaDocumenti::CaricaDocumento(Contesto::Corrente(), doc, *chooser.Scelto(), domande);
    for (const Esito& e : esiti.Elenco())
        if (e.tipo == Esito::Tipo::Rifiuto && !e.messaggio.isEmpty())
            modMessaggi::Messaggio(e.messaggio);
    return esiti.Valido();
}
