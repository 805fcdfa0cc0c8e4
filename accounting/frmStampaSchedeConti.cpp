/*
 * Gathers the period, the account range, the cost centres and the layout choices for printing
 * account ledgers, then lets modSchedeConti write them through ProceduraReport::Esegui. Account
 * boxes are checked twice: ControllaConto looks a code up when its box is confirmed or left, and
 * NormalizzaConto puts both codes in standard form on OK. The constructor takes one value from
 * StackParametri, so whoever opens the window must push one first. A completed printer run closes
 * the window and a screen run keeps it open.
 */
#include "accounting/frmStampaSchedeConti.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/modConti.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "accounting/modSchedeConti.h"
#include "accounting/modStampeContabili.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/ProceduraReport.h"

REGISTRA_FINESTRA(frmStampaSchedeConti)

namespace S = SceltaStampaContabile;

frmStampaSchedeConti::frmStampaSchedeConti(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaSchedeConti"));
    setWindowTitle(QStringLiteral("Stampa schede conti"));

    // Stored apart from the box because the user may change the start date, and the print options
    // carry both the typed date and the one proposed.
    m_dataIniProposta = DatiSessione.DataIniContabile;
    txtDataIni = S::CreaData(this, "txtDataIni", m_dataIniProposta);
    txtDataFin = S::CreaData(this, "txtDataFin", modDate::DataLavoro(Contesto::Corrente()));
    // Gives both account boxes the same two ways into ControllaConto: the search box set up by
    // Imposta and the event filter that confirms on leaving. The inner lambda copies t because it
    // is called long after this local has gone.
    const auto conto = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        Controlli::LarghezzaPer(t, QStringLiteral("999.999.999"));
        t->installEventFilter(this);
        CasellaRicerca::Imposta(t, [this, t] { return ControllaConto(t); });
        return t;
    };
    txtContoIni = conto("txtContoIni");
    txtContoFin = conto("txtContoFin");
    txtCDCIni = new QLineEdit(this);
    txtCDCIni->setObjectName(QStringLiteral("txtCDCIni"));
    txtCDCFin = new QLineEdit(this);
    txtCDCFin->setObjectName(QStringLiteral("txtCDCFin"));
    lblCDCIni = Controlli::Etichetta(this, QStringLiteral("Centro di costo iniziale"), txtCDCIni);
    lblCDCFin = Controlli::Etichetta(this, QStringLiteral("Centro di costo finale"), txtCDCFin);
    const auto casella = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    chkTotaliGiornalieri = casella("chkTotaliGiornalieri", QStringLiteral("Stampa totali giornalieri"));
    chkSaldoRiga = casella("chkSaldoRiga", QStringLiteral("Stampa saldo per ogni riga"));
    chkStampaCliFor = casella("chkStampaCliFor", QStringLiteral("Stampa nominativi clienti/fornitori"));
    chkEsercPrec = casella("chkEsercPrec", QStringLiteral("Considera esercizio precedente per conti patrimoniali"));
    chkSaldoIniziale = casella("chkSaldoIniziale", QStringLiteral("Saldo parte iniziale esercizio"));
    chkCambioPagina = casella("chkCambioPagina", QStringLiteral("Cambio pagina tra le schede"));
    uscita = finestrastampa::CreaUscita(this, false);

    auto* campi = new QGridLayout;
    int r = 0;
    // Places a label and its field on the current row; r is captured by reference and advances
    // only with the second widget, so both land on the same row.
    const auto coppia = [&](const QString& etichetta, QWidget* w) {
        campi->addWidget(Controlli::Etichetta(this, etichetta, w), r, 0);
        campi->addWidget(w, r++, 1);
    };
    coppia(QStringLiteral("Data iniziale"), txtDataIni);
    coppia(QStringLiteral("Data finale"), txtDataFin);
    coppia(QStringLiteral("Conto iniziale"), txtContoIni);
    coppia(QStringLiteral("Conto finale"), txtContoFin);
    // These rows are placed by hand because their labels are members that are hidden later; coppia
    // creates its label without handing it back.
    campi->addWidget(lblCDCIni, r, 0);
    campi->addWidget(txtCDCIni, r++, 1);
    campi->addWidget(lblCDCFin, r, 0);
    campi->addWidget(txtCDCFin, r++, 1);
    for (QCheckBox* c : {chkTotaliGiornalieri, chkSaldoRiga, chkStampaCliFor, chkEsercPrec, chkSaldoIniziale, chkCambioPagina})
        campi->addWidget(c, r++, 0, 1, 3);
    campi->addWidget(uscita.Frame2, r++, 0, 1, 3);
    campi->setColumnStretch(2, 1);
    pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaSchedeContabili.htm"));

    // The opener pushes one account's code, or an empty text for a free choice.
    const QString scelto = StackParametri::Pop().toString();
    // One account fills both ends, so the range covers just that account. Otherwise both boxes
    // stay blank.
    if (!scelto.trimmed().isEmpty()) {
        txtContoIni->setText(scelto);
        txtContoFin->setText(scelto);
    }
    // Without cost centres the boxes are hidden, not removed: cmdOk_Click still reads them and
    // finds the blank text they were created with.
    const bool centri = OpzioniProgramma.CDC;
    for (QWidget* w : {static_cast<QWidget*>(lblCDCIni), static_cast<QWidget*>(txtCDCIni), static_cast<QWidget*>(lblCDCFin),
                       static_cast<QWidget*>(txtCDCFin)})
        w->setVisible(centri);

    connect(chkEsercPrec, &QCheckBox::clicked, this, &frmStampaSchedeConti::chkEsercPrec_Click);
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, &frmStampaSchedeConti::cmdOk_Click);
}

// A window can receive this event again, for example when shown after being hidden; the flag
// limits the focus to the first time, so later shows leave the cursor where the user had it.
void frmStampaSchedeConti::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primoShow) {
        m_primoShow = false;
        txtDataIni->setFocus();
    }
}

// Leaving an account box confirms it as if the user had asked for the lookup. The event is still
// handed to the base class, so the box handles the focus change normally. The cast is sound
// because both pointers compared are line edits.
bool frmStampaSchedeConti::eventFilter(QObject* oggetto, QEvent* evento)
{
    if ((oggetto == txtContoIni || oggetto == txtContoFin) && S::CasellaLasciata(evento))
        CasellaRicerca::Di(static_cast<QLineEdit*>(oggetto))->Conferma();
    return QDialog::eventFilter(oggetto, evento);
}

void frmStampaSchedeConti::chkEsercPrec_Click()
{
    // The previous year's opening implies the opening of the part of the year before the start.
    if (chkEsercPrec->isChecked())
        chkSaldoIniziale->setChecked(true);
    // While locked, the opening balance box stays ticked and isChecked still reports it, so the
    // options carry both choices. Unticking the previous year unlocks the box but leaves its tick
    // for the user to remove.
    chkSaldoIniziale->setEnabled(!chkEsercPrec->isChecked());
}

// Accepts an empty box, since an end of the range may be left open. Any other text must be a valid
// code of an account in the archive, and is then replaced by the interpreted code; on failure the
// text stays as typed for correction.
bool frmStampaSchedeConti::ControllaConto(QLineEdit* casella)
{
    if (casella->text().trimmed().isEmpty())
        return true;
    const DatiCodiceConto d = modConti::InterpretaCodiceConto(Contesto::Corrente(), casella->text());
    // Shown before the validity test, so a notice attached to an accepted code is also seen.
    avvisi::Mostra(d.Avviso);
    if (!d.Valido)
        return false;
    // An account counts as missing when no description is found for it.
    if (modConti::DescrizioneConto(Contesto::Corrente().Db(), d.Codice).isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Il codice del conto non è presente in archivio"));
        return false;
    }
    casella->setText(d.Codice);
    return true;
}

// Checks only how the code is written and does not look in the archive. It rewrites the box in
// standard form, which cmdOk_Click then copies into the options, and on failure puts the cursor on
// the wrong box.
bool frmStampaSchedeConti::NormalizzaConto(QLineEdit* casella, const QString& messaggio)
{
    if (casella->text().trimmed().isEmpty())
        return true;
    const DatiCodiceConto d = modConti::ScomponiCodiceConto(casella->text().trimmed());
    if (!d.Valido) {
        modMessaggi::Messaggio(messaggio);
        casella->setFocus();
        return false;
    }
    casella->setText(d.Codice);
    return true;
}

void frmStampaSchedeConti::cmdOk_Click()
{
    if (!S::AccessoConsentito())
        return;
    // An account typed and not looked up yet (Enter in its box) is looked up first.
    if (!ConfermaCaselle(this))
        return;
    modSchedeConti::Opzioni o;
    // On success this also fills the two dates in the options, so they are not read from the boxes
    // again.
    if (!S::ControllaPeriodo(txtDataIni, txtDataFin, true, o.DataIni, o.DataFin))
        return;
    // Must come before the codes are copied below, because it changes the text in the boxes. The
    // final account is not examined if the initial one is wrong.
    if (!NormalizzaConto(txtContoIni, QStringLiteral("Il codice del conto iniziale non è stato scritto correttamente"))
        || !NormalizzaConto(txtContoFin, QStringLiteral("Il codice del conto finale non è stato scritto correttamente")))
        return;
    if (!S::ControllaCentri(txtCDCIni, txtCDCFin))
        return;
    o.DataIniProposta = m_dataIniProposta;
    o.Moneta = DatiSessione.MonetaEsercizio;
    o.ContoIni = txtContoIni->text();
    o.ContoFin = txtContoFin->text();
    o.CDCIni = txtCDCIni->text().trimmed();
    o.CDCFin = txtCDCFin->text().trimmed();
    o.TotaliGiornalieri = chkTotaliGiornalieri->isChecked();
    o.SaldoRiga = chkSaldoRiga->isChecked();
    o.StampaCliFor = chkStampaCliFor->isChecked();
    o.EsercizioPrecedente = chkEsercPrec->isChecked();
    o.SaldoIniziale = chkSaldoIniziale->isChecked();
    o.CambioPagina = chkCambioPagina->isChecked();
    // Fills the previous year's two dates, needed only with this choice. Its notice informs the
    // user and does not stop the print.
    if (o.EsercizioPrecedente)
        avvisi::Notifica(modConti::DateEsercizioPrecedente(Contesto::Corrente(), o.DataIniPrecedente, o.DataFinPrecedente));
    // Tested only when an initial cost centre is given; a range that matches no centre stops here
    // instead of producing a print with nothing in it.
    if (!o.CDCIni.isEmpty() && modStampeContabili::CentriDiCosto(Contesto::Corrente().Db(), o.CDCIni, o.CDCFin).isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Non è stato trovato nessun centro di costo"));
        return;
    }

    const bool stampante = uscita.optStampante->isChecked();
    const ProceduraReport::Uscita u = stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video;
    // Built from the finished options, so it has to stay after all the assignments above,
    // including the previous year's dates.
    const QStringList intestazione =
        modSchedeConti::Intestazione(o, modLetture::RagioneSocialeDitta(Contesto::Corrente().Db()), modDate::DataLavoro(Contesto::Corrente()), stampante);
    // The writer uses o by reference while Esegui runs, so the options must not be changed or go
    // out of scope before the call returns.
    const bool fatto = ProceduraReport::Esegui(this, u, intestazione, [&](modStampa::FileStampa& f) {
        modSchedeConti::ScriviSchedeConti(Contesto::Corrente().Db(), f, o);
    });
    if (fatto && stampante)
        accept();
}
