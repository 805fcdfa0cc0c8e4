/*
 * Collects the choices for the due-date schedule of clients or suppliers and has it written to the
 * screen or the printer. The constructor builds the controls with their defaults; cmdOk_Click
 * turns them into a scadenzario::Opzioni, builds the heading from it and hands ProceduraReport a
 * callback that writes the report. The agent takes a second path: its box holds only text, and the
 * identifier the report needs is kept in m_idAgente, brought up to date when the box is left. The
 * two must agree before a report starts.
 */
#include "fiscal/frmStampaScadenzeCliFor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/ui/FinestraStampa.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "core/ui/modStampanti.h"
#include "fiscal/Scadenzario.h"

REGISTRA_FINESTRA(frmStampaScadenzeCliFor)

namespace S = SceltaStampaContabile;

frmStampaScadenzeCliFor::frmStampaScadenzeCliFor(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaScadenzeCliFor"));
    setWindowTitle(QStringLiteral("Stampa scadenzario clienti/fornitori"));

    // The proposed period runs from the first day of the working date's month to the working date
    // itself: a working date of 17 March gives 1 to 17 March.
    const QDate lavoro = modDate::DataLavoro(Contesto::Corrente());
    txtDataIni = S::CreaData(this, "txtDataIni", QDate(lavoro.year(), lavoro.month(), 1));
    txtDataFin = S::CreaData(this, "txtDataFin", lavoro);

    // Radio buttons exclude one another among those with the same parent, so a box of its own
    // keeps the choice of clients or suppliers apart from other radio buttons.
    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optClienti = new QRadioButton(QStringLiteral("Clienti"), Frame1);
    optClienti->setObjectName(QStringLiteral("optClienti"));
    optFornitori = new QRadioButton(QStringLiteral("Fornitori"), Frame1);
    optFornitori->setObjectName(QStringLiteral("optFornitori"));
    optClienti->setChecked(true);
    auto* f1 = new QHBoxLayout(Frame1);
    f1->addWidget(optClienti);
    f1->addWidget(optFornitori);

    const auto casella = [this](const char* nome, int lunghezzaVista) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        TestoMaiuscolo(t);
        Controlli::LarghezzaPer(t, QString(lunghezzaVista, QLatin1Char('W')));
        return t;
    };
    txtNomeIni = casella("txtNomeIni", 20);
    txtNomeFin = casella("txtNomeFin", 20);
    txtTipo = casella("txtTipo", 10);
    txtAgente = new QLineEdit(this);
    txtAgente->setObjectName(QStringLiteral("txtAgente"));
    txtAgente->setMaxLength(25);
    Controlli::LarghezzaPer(txtAgente, QString(25, QLatin1Char('W')));
    filtrocasella::Applica(txtAgente, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::BloccaApice(t); });
    txtAgente->installEventFilter(this);
    // The check passed here looks the agent up, then tells whether the box may be accepted: either
    // an identifier was found or the box is blank, which means no agent is asked for.
    CasellaRicerca::Imposta(txtAgente, [this] {
        modScelte::AgenteLasciato(txtAgente, m_idAgente, false);
        return m_idAgente || txtAgente->text().trimmed().isEmpty();
    });

    const auto spunta = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    chkSospeso = spunta("chkSospeso", QStringLiteral("Stampa solo movimenti in sospeso"));
    chkSospeso->setChecked(true);
    chkRaggruppaCliFor = spunta("chkRaggruppaCliFor", QStringLiteral("Raggruppa per cliente/fornitore"));
    auto* frmCondPag = new QGroupBox(this);
    frmCondPag->setObjectName(QStringLiteral("frmCondPag"));
    chkStampaCondPag = new QCheckBox(QStringLiteral("Stampa condizioni di pagamento"), frmCondPag);
    chkStampaCondPag->setObjectName(QStringLiteral("chkStampaCondPag"));
    cmbCondPag = new QComboBox(frmCondPag);
    cmbCondPag->setObjectName(QStringLiteral("cmbCondPag"));
    cmbCondPag->setMinimumContentsLength(30);
    modScelte::CaricaComboCondPag(cmbCondPag);
    // Index -1 means that no single payment condition is asked for; cmdOk_Click then leaves
    // idCondPag unset.
    cmbCondPag->setCurrentIndex(-1);
    cmbCondPag->setVisible(false);
    cmbCondPag->installEventFilter(this);
    auto* cp = new QHBoxLayout(frmCondPag);
    cp->addWidget(chkStampaCondPag);
    cp->addWidget(cmbCondPag, 1);

    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, true);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;

    auto* campi = new QGridLayout;
    int r = 0;
    // Adds a labelled row and moves r on; the full-width rows below advance the same counter, so
    // the order of the calls is the order on the window.
    const auto coppia = [&](const QString& etichetta, QWidget* w) {
        campi->addWidget(Controlli::Etichetta(this, etichetta, w), r, 0);
        campi->addWidget(w, r++, 1, Qt::AlignLeft);
    };
    coppia(QStringLiteral("Data iniziale"), txtDataIni);
    coppia(QStringLiteral("Data finale"), txtDataFin);
    campi->addWidget(Frame1, r++, 0, 1, 2);
    coppia(QStringLiteral("Nome abituale iniziale"), txtNomeIni);
    coppia(QStringLiteral("Nome abituale finale"), txtNomeFin);
    coppia(QStringLiteral("Tipo"), txtTipo);
    coppia(QStringLiteral("Agente"), txtAgente);
    campi->addWidget(chkSospeso, r++, 0, 1, 2);
    campi->addWidget(chkRaggruppaCliFor, r++, 0, 1, 2);
    campi->addWidget(frmCondPag, r++, 0, 1, 2);
    campi->addWidget(uscita.Frame2, r++, 0, 1, 2);
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaScadenzarioCliFor.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;

    connect(chkStampaCondPag, &QCheckBox::toggled, cmbCondPag, &QWidget::setVisible);
    connect(cmdOk, &QPushButton::clicked, this, &frmStampaScadenzeCliFor::cmdOk_Click);
}

bool frmStampaScadenzeCliFor::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A key the helper has used to empty the combo box is swallowed, so the box does not handle it
    // a second time.
    if (oggetto == cmbCondPag && Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    // Leaving the box confirms the agent's name, so m_idAgente follows the text; the event then
    // goes on to its normal handling.
    if (oggetto == txtAgente && S::CasellaLasciata(evento))
        CasellaRicerca::Di(txtAgente)->Conferma();
    return QDialog::eventFilter(oggetto, evento);
}

void frmStampaScadenzeCliFor::cmdOk_Click()
{
    if (!ConfermaCaselle(this) || !modStampanti::ControllaStampanti())
        return;
    scadenzario::Opzioni o;
    if (!S::ControllaPeriodo(txtDataIni, txtDataFin, false, o.dataIni, o.dataFin))
        return;
    // True when text and identifier disagree: a name with no agent found, or an identifier left
    // over with the box blank. A blank box without identifier compares true with false and goes
    // on, as does a name with its identifier.
    if (txtAgente->text().trimmed().isEmpty() == m_idAgente.has_value()) {
        txtDataIni->setFocus();
        return;
    }
    o.clienti = optClienti->isChecked();
    o.nomeIni = txtNomeIni->text();
    o.nomeFin = txtNomeFin->text();
    o.tipo = txtTipo->text();
    o.idAgente = m_idAgente;
    o.soloSospesi = chkSospeso->isChecked();
    o.raggruppa = chkRaggruppaCliFor->isChecked();
    o.condizioniPagamento = chkStampaCondPag->isChecked();
    // The combo box keeps its choice while hidden, so the check box is tested as well; otherwise a
    // condition chosen earlier would still reach the options.
    if (o.condizioniPagamento && cmbCondPag->currentIndex() >= 0)
        o.idCondPag = cmbCondPag->currentData().toInt();
    o.moneta = OpzioniProgramma.MonetaDefault == QLatin1String("L") ? Moneta::Lire : Moneta::Euro;

    const bool stampante = optStampante->isChecked();
    const QStringList intestazione =
        scadenzario::Intestazione(o, modLetture::RagioneSocialeDitta(Contesto::Corrente().Db()), modDate::DataLavoro(Contesto::Corrente()), stampante);
    const bool fatto = ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                                               intestazione, [&](modStampa::FileStampa& f) {
                                                   scadenzario::ScriviScadenzario(Contesto::Corrente().Db(), f, o);
                                               });
    // Only a finished print closes the window; after a view on screen, or when Esegui returns
    // false, it stays open with its choices.
    if (fatto && stampante)
        accept();
}
