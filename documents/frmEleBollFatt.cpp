/*
 * Asks for the period, party, order and totals of a document list, then sends it to the screen or
 * the printer. The constructor pops the kind code from the parameter stack, so the caller must
 * push it first, and that kind decides which controls are shown. Leaving the party box starts its
 * lookup, which keeps the party's id in m_idCliFor. cmdOk_Click confirms pending lookups, checks
 * the dates, gathers the choices into one request and passes it to the report procedure, whose
 * output is written by EleBollFatt.
 */
#include "documents/frmEleBollFatt.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/ui/FinestraStampa.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "documents/EleBollFatt.h"

REGISTRA_FINESTRA(frmEleBollFatt)

namespace S = SceltaStampaContabile;

frmEleBollFatt::frmEleBollFatt(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEleBollFatt"));
    const std::optional<TipoDocumento> tipo = Codici::TipoDocumentoDaCodice(StackParametri::Pop().toString());
    // An unknown code must not get past this check, since tipo is dereferenced right after it.
    if (!tipo)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    m_tipo = *tipo;
    const bool fatture = m_tipo == TipoDocumento::Fattura;
    const bool fornitori = m_tipo == TipoDocumento::OrdineFornitore;
    Contesto& ctx = Contesto::Corrente();
    setWindowTitle(EleBollFatt::Titolo(ctx, m_tipo));

    const QDate lavoro = modDate::DataLavoro(ctx);
    // The period starts as the working month to date: a working date of 17 May gives 1 May to 17
    // May.
    txtDataIni = S::CreaData(this, "txtDataIni", QDate(lavoro.year(), lavoro.month(), 1));
    txtDataFin = S::CreaData(this, "txtDataFin", lavoro);

    txtCliFor = new QLineEdit(this);
    txtCliFor->setObjectName(QStringLiteral("txtCliFor"));
    TestoMaiuscolo(txtCliFor);
    filtrocasella::Applica(txtCliFor, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::BloccaApice(t); });
    Controlli::LarghezzaPer(txtCliFor, QString(25, u'W'));
    txtCliFor->installEventFilter(this);
    // The lookup passes with a blank box, meaning no party filter, or once an id has been found.
    // Text that matches no party fails it, and cmdOk_Click then stops. The kind letter follows the
    // document: "F" for supplier orders, "C" for the other kinds.
    CasellaRicerca::Imposta(txtCliFor, [this] {
        const QString tipo = m_tipo == TipoDocumento::OrdineFornitore ? QStringLiteral("F") : QStringLiteral("C");
        modScelte::CliForLasciato(txtCliFor, m_idCliFor, tipo, true);
        return txtCliFor->text().trimmed().isEmpty() || m_idCliFor.has_value();
    });
    txtTipoCliente = new QLineEdit(this);
    txtTipoCliente->setObjectName(QStringLiteral("txtTipoCliente"));
    TestoMaiuscolo(txtTipoCliente);
    Controlli::LarghezzaPer(txtTipoCliente, QString(10, u'W'));

    const QString parte = fornitori ? QStringLiteral("Fornitore") : QStringLiteral("Cliente");
    Frame1 = new QGroupBox(QStringLiteral("Ordina per"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Radio buttons exclude each other within one parent, so the parent box is what keeps this
    // choice apart from the totals and the output choices.
    optOrdCliFor = new QRadioButton(parte, Frame1);
    optOrdCliFor->setObjectName(QStringLiteral("optOrdCliFor"));
    optOrdData = new QRadioButton(QStringLiteral("Data"), Frame1);
    optOrdData->setObjectName(QStringLiteral("optOrdData"));
    optOrdData->setChecked(true);
    auto* f1 = new QHBoxLayout(Frame1);
    f1->addWidget(optOrdCliFor);
    f1->addWidget(optOrdData);

    frTotali = new QGroupBox(QStringLiteral("Totali"), this);
    frTotali->setObjectName(QStringLiteral("frTotali"));
    optSoloTotali = new QRadioButton(QStringLiteral("Stampa solo i totali"), frTotali);
    optSoloTotali->setObjectName(QStringLiteral("optSoloTotali"));
    optNoTotale = new QRadioButton(QStringLiteral("Nessun totale"), frTotali);
    optNoTotale->setObjectName(QStringLiteral("optNoTotale"));
    optTotali = new QRadioButton(QStringLiteral("Stampa i totali"), frTotali);
    optTotali->setObjectName(QStringLiteral("optTotali"));
    optNoTotale->setChecked(true);
    auto* ft = new QVBoxLayout(frTotali);
    ft->addWidget(optSoloTotali);
    ft->addWidget(optNoTotale);
    ft->addWidget(optTotali);

    // Each checkbox starts hidden and unticked; the visibility block further down shows those that
    // suit the kind. One that stays hidden therefore reaches the request as false.
    const auto spunta = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        c->hide();
        return c;
    };
    chkStampaRitenuteAcconto = spunta("chkStampaRitenuteAcconto", QStringLiteral("Stampa ritenute d'acconto"));
    chkStampaCondPag = spunta("chkStampaCondPag", QStringLiteral("Stampa condizioni di pagamento"));
    chkStampaSoloOrdiniDaEvadere = spunta("chkStampaSoloOrdiniDaEvadere", QStringLiteral("Stampa solo ordini da evadere"));

    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, true);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;

    auto* campi = new QGridLayout;
    int r = 0;
    // Puts a label and its field on the same row and then moves on, so r grows once per pair. The
    // four pairs take rows 0 to 3, Frame1 lands on row 4 and the output box on row 9.
    const auto coppia = [&](QLabel* etichetta, QWidget* w) {
        campi->addWidget(etichetta, r, 0);
        campi->addWidget(w, r++, 1, Qt::AlignLeft);
    };
    coppia(Controlli::Etichetta(this, QStringLiteral("Data iniziale"), txtDataIni), txtDataIni);
    coppia(Controlli::Etichetta(this, QStringLiteral("Data finale"), txtDataFin), txtDataFin);
    lblCliFor = Controlli::Etichetta(this, parte, txtCliFor);
    lblCliFor->setObjectName(QStringLiteral("lblCliFor"));
    coppia(lblCliFor, txtCliFor);
    auto* lblTipoCliente = Controlli::Etichetta(this, QStringLiteral("Tipo cliente"), txtTipoCliente);
    coppia(lblTipoCliente, txtTipoCliente);
    campi->addWidget(Frame1, r++, 0, 1, 2);
    campi->addWidget(frTotali, r++, 0, 1, 2);
    campi->addWidget(chkStampaRitenuteAcconto, r++, 0, 1, 2);
    campi->addWidget(chkStampaCondPag, r++, 0, 1, 2);
    campi->addWidget(chkStampaSoloOrdiniDaEvadere, r++, 0, 1, 2);
    campi->addWidget(uscita.Frame2, r++, 0, 1, 2);
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, EleBollFatt::ArgomentoGuida(m_tipo));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;

    // Visibility is set once everything is in the layout. The grid keeps a place for each control,
    // and hidden ones take up no space.
    lblTipoCliente->setVisible(fatture);
    txtTipoCliente->setVisible(fatture);
    chkStampaRitenuteAcconto->setVisible(fatture);
    chkStampaCondPag->setVisible(fatture);
    chkStampaSoloOrdiniDaEvadere->setVisible(m_tipo == TipoDocumento::OrdineCliente);
    // The radio buttons are connected through clicked, which setChecked does not emit, so the
    // first state has to be set by hand.
    MostraTotali();

    // The withholding and payment-terms columns exclude each other.
    connect(chkStampaRitenuteAcconto, &QCheckBox::toggled, this, [this](bool si) {
        // Unticking the other box emits its toggled signal with false, which does nothing there,
        // so the two handlers cannot call each other endlessly. Both boxes may be off together.
        if (si)
            chkStampaCondPag->setChecked(false);
    });
    connect(chkStampaCondPag, &QCheckBox::toggled, this, [this](bool si) {
        if (si)
            chkStampaRitenuteAcconto->setChecked(false);
    });
    connect(optOrdCliFor, &QRadioButton::clicked, this, &frmEleBollFatt::MostraTotali);
    connect(optOrdData, &QRadioButton::clicked, this, &frmEleBollFatt::MostraTotali);
    connect(cmdOk, &QPushButton::clicked, this, &frmEleBollFatt::cmdOk_Click);
    txtDataIni->setFocus();
}

// Totals are offered only for the two invoice kinds and only when the list is ordered by party. By
// date the box disappears, but the option chosen in it is kept for when the party order comes
// back.
void frmEleBollFatt::MostraTotali()
{
    frTotali->setVisible((m_tipo == TipoDocumento::Fattura || m_tipo == TipoDocumento::FatturaAcc) && optOrdCliFor->isChecked());
}

bool frmEleBollFatt::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The event is only observed: it goes on to the base class afterwards, so leaving the box
    // proceeds as usual.
    if (oggetto == txtCliFor && S::CasellaLasciata(evento))
        CasellaRicerca::Di(txtCliFor)->Conferma();
    return QDialog::eventFilter(oggetto, evento);
}

void frmEleBollFatt::cmdOk_Click()
{
    // A party typed and not looked up yet (Enter in its box) is looked up first.
    if (!ConfermaCaselle(this))
        return;
    const std::optional<QDate> dal = modDate::ConvertiData(txtDataIni->Text());
    const std::optional<QDate> al = modDate::ConvertiData(txtDataFin->Text());
    // ConvertiData gives no value for a text it cannot read; the dialog then stays open with its
    // entries intact, and the dereferences below are reached only with two real dates.
    if (!dal || !al) {
        modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
        return;
    }
    EleBollFatt::Richiesta r;
    r.tipo = m_tipo;
    r.dal = *dal;
    r.al = *al;
    r.idCliFor = m_idCliFor;
    // The customer type box is shown for invoices only, so other kinds send an empty text.
    r.tipoCliente = m_tipo == TipoDocumento::Fattura ? txtTipoCliente->text() : QString();
    r.perCliFor = optOrdCliFor->isChecked();
    r.totali = optTotali->isChecked()       ? EleBollFatt::Totali::Tutti
               : optSoloTotali->isChecked() ? EleBollFatt::Totali::Solo
                                            : EleBollFatt::Totali::Nessuno;
    r.ritenute = chkStampaRitenuteAcconto->isChecked();
    r.condizioniPagamento = chkStampaCondPag->isChecked();
    r.soloDaEvadere = chkStampaSoloOrdiniDaEvadere->isChecked();

    Contesto& ctx = Contesto::Corrente();
    // Read once, so that the output device, the heading and the closing test below agree.
    const bool stampante = optStampante->isChecked();
    // The writer captures ctx and r by reference, so both must stay alive until Esegui returns.
    const bool fatto = ProceduraReport::Esegui(
        this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
        EleBollFatt::Intestazione(ctx, r, stampante),
        [&](modStampa::FileStampa& f) { EleBollFatt::ScriviElenco(ctx, f, r); }, ProceduraReport::Elenchi(), windowTitle());
    // A list on screen leaves the dialog open for another choice; it closes only after a completed
    // print.
    if (fatto && stampante)
        accept();
}
