/*
 * Builds the dialog for the trial balance print and turns its boxes into the options of
 * modSituazioneContabile. The constructor creates and lays out the controls, sets their first
 * state and then connects the handlers that keep dependent boxes consistent. The excluded account
 * is looked up when its box is left and again, if still pending, on OK. cmdOk_Click runs its
 * checks in sequence, gives up at the first one that fails, and only then hands the heading and a
 * body writer to ProceduraReport.
 */
#include "accounting/frmStampaSituazioneContabile.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/modConti.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "accounting/modSituazioneContabile.h"
#include "accounting/modStampeContabili.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/ProceduraReport.h"

REGISTRA_FINESTRA(frmStampaSituazioneContabile)

namespace S = SceltaStampaContabile;

// Text boxes are created before their labels because Controlli::Etichetta takes the box it belongs
// to. The dialog is the parent of the controls, so they are destroyed with it.
frmStampaSituazioneContabile::frmStampaSituazioneContabile(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaSituazioneContabile"));
    setWindowTitle(QStringLiteral("Stampa situazione contabile"));

    txtDataIni = S::CreaData(this, "txtDataIni", DatiSessione.DataIniContabile);
    txtDataFin = S::CreaData(this, "txtDataFin", modDate::DataLavoro(Contesto::Corrente()));
    const auto casella = [this](const char* nome) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    chkNonControllareDate = casella("chkNonControllareDate");
    chkNonControllareDate->setText(QStringLiteral("Non controllare date"));
    txtIgnoraConto = new QLineEdit(this);
    txtIgnoraConto->setObjectName(QStringLiteral("txtIgnoraConto"));
    Controlli::LarghezzaPer(txtIgnoraConto, QStringLiteral("999.999.999"));
    lblIgnoraConto = Controlli::Etichetta(this, QStringLiteral("Conto da ignorare"), txtIgnoraConto);
    lblIgnoraContoDescr = new QLabel(this);
    lblIgnoraContoDescr->setObjectName(QStringLiteral("lblIgnoraContoDescr"));
    chkEsercPrec = casella("chkEsercPrec");
    chkEsercPrec->setText(QStringLiteral("Considera esercizio precedente per stato patrimoniale"));
    chkTotConto = casella("chkTotConto");
    chkTotConto->setText(QStringLiteral("Totali conto (xxx.xxx)"));
    chkTotMastro = casella("chkTotMastro");
    chkTotMastro->setText(QStringLiteral("Totali mastro (xxx)"));
    chkNonStampareSottoconti = casella("chkNonStampareSottoconti");
    chkNonStampareSottoconti->setText(QStringLiteral("Non stampare sottoconti (xxx.xxx.xxx)"));
    chkSeparatoreMastri = casella("chkSeparatoreMastri");
    chkSeparatoreMastri->setText(QStringLiteral("Stampa un separatore tra i mastri"));
    txtCDCIni = new QLineEdit(this);
    txtCDCIni->setObjectName(QStringLiteral("txtCDCIni"));
    txtCDCFin = new QLineEdit(this);
    txtCDCFin->setObjectName(QStringLiteral("txtCDCFin"));
    lblCDCIni = Controlli::Etichetta(this, QStringLiteral("Centro di costo iniziale"), txtCDCIni);
    lblCDCFin = Controlli::Etichetta(this, QStringLiteral("Centro di costo finale"), txtCDCFin);
    uscita = finestrastampa::CreaUscita(this, false);

    auto* campi = new QGridLayout;
    // The row counter advances on the last widget of a row: a label uses r, the widget that closes
    // the row uses r++. A widget added to a row must keep that pattern or the following rows
    // shift.
    int r = 0;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data iniziale"), txtDataIni), r, 0);
    campi->addWidget(txtDataIni, r++, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data finale"), txtDataFin), r, 0);
    campi->addWidget(txtDataFin, r++, 1);
    campi->addWidget(chkNonControllareDate, r++, 0, 1, 3);
    campi->addWidget(lblIgnoraConto, r, 0);
    campi->addWidget(txtIgnoraConto, r, 1);
    campi->addWidget(lblIgnoraContoDescr, r++, 2);
    for (QCheckBox* c : {chkEsercPrec, chkTotConto, chkTotMastro, chkNonStampareSottoconti, chkSeparatoreMastri})
        campi->addWidget(c, r++, 0, 1, 3);
    campi->addWidget(lblCDCIni, r, 0);
    campi->addWidget(txtCDCIni, r++, 1);
    campi->addWidget(lblCDCFin, r, 0);
    campi->addWidget(txtCDCFin, r++, 1);
    campi->addWidget(uscita.Frame2, r++, 0, 1, 3);
    campi->setColumnStretch(2, 1);
    pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaSituazioneContabile.htm"));

    // The first state is set by hand because the signals connected below do not fire for the
    // values the boxes start with.
    MostraContoDaIgnorare();
    // Without cost centres in the program options the two boxes are hidden, not removed.
    // cmdOk_Click still reads them, and an empty initial centre makes it skip the search for
    // centres.
    const bool centri = OpzioniProgramma.CDC;
    for (QWidget* w : {static_cast<QWidget*>(lblCDCIni), static_cast<QWidget*>(txtCDCIni), static_cast<QWidget*>(lblCDCFin),
                       static_cast<QWidget*>(txtCDCFin)})
        w->setVisible(centri);
    AbilitaControlli();

    // clicked is not emitted by setChecked, so the ticks AbilitaControlli clears do not call it
    // again. Code that sets these boxes itself must call AbilitaControlli afterwards.
    for (QCheckBox* c : {chkTotConto, chkTotMastro, chkNonStampareSottoconti})
        connect(c, &QCheckBox::clicked, this, &frmStampaSituazioneContabile::AbilitaControlli);
    // toggled also fires when the tick is changed by code, so the excluded-account row follows the
    // box in both cases.
    connect(chkNonControllareDate, &QCheckBox::toggled, this, &frmStampaSituazioneContabile::MostraContoDaIgnorare);
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, &frmStampaSituazioneContabile::cmdOk_Click);
    txtIgnoraConto->installEventFilter(this);
    CasellaRicerca::Imposta(txtIgnoraConto, [this] { return ControllaContoDaIgnorare(); });
}

// The focus goes to the start date on the first showing only; if the dialog is hidden and shown
// again, this method leaves the focus alone.
void frmStampaSituazioneContabile::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primoShow) {
        m_primoShow = false;
        txtDataIni->setFocus();
    }
}

// Leaving the excluded-account box confirms its lookup, which runs ControllaContoDaIgnorare
// through the function given to CasellaRicerca. The event is then passed on to QDialog and not
// consumed here.
bool frmStampaSituazioneContabile::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtIgnoraConto && S::CasellaLasciata(evento))
        CasellaRicerca::Di(txtIgnoraConto)->Conferma();
    return QDialog::eventFilter(oggetto, evento);
}

// Keeps the three total options and the separator in combinations the print accepts. Sub-accounts
// can be left out only if at least one total is printed. The separator is allowed with no totals
// at all, or with both totals and no sub-accounts: ticking just the conto total clears and
// disables it, while ticking all three boxes enables it again. An option is cleared before it is
// disabled, so a greyed box never stays ticked.
void frmStampaSituazioneContabile::AbilitaControlli()
{
    const bool totali = chkTotConto->isChecked() || chkTotMastro->isChecked();
    if (!totali)
        chkNonStampareSottoconti->setChecked(false);
    chkNonStampareSottoconti->setEnabled(totali);
    const bool separatore = !totali || (chkTotConto->isChecked() && chkTotMastro->isChecked() && chkNonStampareSottoconti->isChecked());
    if (!separatore)
        chkSeparatoreMastri->setChecked(false);
    chkSeparatoreMastri->setEnabled(separatore);
}

void frmStampaSituazioneContabile::MostraContoDaIgnorare()
{
    const bool mostra = chkNonControllareDate->isChecked();
    lblIgnoraConto->setVisible(mostra);
    txtIgnoraConto->setVisible(mostra);
    lblIgnoraContoDescr->setVisible(mostra);
}

// The old description is cleared first, so a refused code never stands beside the name of another
// account. An empty box is accepted and means no excluded account. Otherwise the text must be a
// valid code and also have a description in the chart; the box is rewritten with the interpreted
// code only after both tests, so a refused text stays as typed.
bool frmStampaSituazioneContabile::ControllaContoDaIgnorare()
{
    lblIgnoraContoDescr->clear();
    const QString testo = txtIgnoraConto->text();
    if (testo.trimmed().isEmpty())
        return true;
    const DatiCodiceConto d = modConti::InterpretaCodiceConto(Contesto::Corrente(), testo);
    // The notice is shown before the validity test because an accepted code may carry one too.
    avvisi::Mostra(d.Avviso);
    if (!d.Valido)
        return false;
    const QString descrizione = modConti::DescrizioneConto(Contesto::Corrente().Db(), d.Codice);
    if (descrizione.isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Il codice del conto non è presente in archivio"));
        return false;
    }
    txtIgnoraConto->setText(d.Codice);
    lblIgnoraContoDescr->setText(descrizione);
    return true;
}

void frmStampaSituazioneContabile::cmdOk_Click()
{
    if (!S::AccessoConsentito())
        return;
    // The account typed and not looked up yet (Enter in its box) is looked up first.
    if (!ConfermaCaselle(this))
        return;
    modSituazioneContabile::Opzioni o;
    // The tick is inverted: the argument asks for the date check, the box asks to skip it. The
    // accepted dates come back in o.
    if (!S::ControllaPeriodo(txtDataIni, txtDataFin, !chkNonControllareDate->isChecked(), o.DataIni, o.DataFin))
        return;
    if (!S::ControllaCentri(txtCDCIni, txtCDCFin))
        return;
    o.DataIniContabile = DatiSessione.DataIniContabile;
    o.EsercizioPrecedente = chkEsercPrec->isChecked();
    // The start of the previous year is filled in only when the option is ticked. The end date is
    // required by the call but not used here.
    if (o.EsercizioPrecedente) {
        QDate fine;
        avvisi::Notifica(modConti::DateEsercizioPrecedente(Contesto::Corrente(), o.DataIniPrecedente, fine));
    }
    o.Moneta = DatiSessione.MonetaEsercizio;
    // The ticks are copied without further checks, since AbilitaControlli has already cleared
    // those that do not fit together.
    o.TotConto = chkTotConto->isChecked();
    o.TotMastro = chkTotMastro->isChecked();
    o.NonStampareSottoconti = chkNonStampareSottoconti->isChecked();
    o.SeparatoreMastri = chkSeparatoreMastri->isChecked();
    o.FiltroConti = OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile;
    o.ContoIgnorato = txtIgnoraConto->text().trimmed();
    o.CDCIni = txtCDCIni->text().trimmed();
    o.CDCFin = txtCDCFin->text().trimmed();

    // A range that matches no cost centre is stopped here, before any report is started. With an
    // empty initial centre there is no search, whatever the final one holds.
    if (!o.CDCIni.isEmpty() && modStampeContabili::CentriDiCosto(Contesto::Corrente().Db(), o.CDCIni, o.CDCFin).isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Non è stato trovato nessun centro di costo"));
        return;
    }
    const bool stampante = uscita.optStampante->isChecked();
    const ProceduraReport::Uscita u = stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video;
    // When the settings leave the date out of this print, a null QDateTime is passed in place of
    // the current time.
    const QDateTime adesso = ImpostazioniTesto.NonStampareDataInSituazioneContabile ? QDateTime() : QDateTime::currentDateTime();
    const QStringList intestazione = modSituazioneContabile::Intestazione(o, modLetture::RagioneSocialeDitta(Contesto::Corrente().Db()), adesso, stampante);
    // The body writer captures o by reference, so it may be called only while this method is
    // running.
    const bool fatto = ProceduraReport::Esegui(this, u, intestazione, [&](modStampa::FileStampa& f) {
        modSituazioneContabile::ScriviFileSituazioneContabile(Contesto::Corrente().Db(), f, o);
    });
    // The dialog closes only after a successful print on paper. After a screen view or a failed
    // run it stays open with its choices, ready for another attempt.
    if (fatto && stampante)
        accept();
}
