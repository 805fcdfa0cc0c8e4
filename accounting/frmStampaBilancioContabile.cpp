/*
 * Asks for a period and an output, then produces the accounting balance on screen or on the
 * printer. The constructor proposes the session's first accounting date and the working date. On
 * OK the access, the period and the account classification are checked in that order, while one
 * Opzioni is filled along the way. The same Opzioni then feeds both the heading and the callback
 * that writes the body for ProceduraReport.
 */
#include "accounting/frmStampaBilancioContabile.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/modBilancioContabile.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmStampaBilancioContabile)

namespace S = SceltaStampaContabile;

frmStampaBilancioContabile::frmStampaBilancioContabile(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaBilancioContabile"));
    setWindowTitle(QStringLiteral("Stampa bilancio contabile"));
    txtDataIni = S::CreaData(this, "txtDataIni", DatiSessione.DataIniContabile);
    txtDataFin = S::CreaData(this, "txtDataFin", modDate::DataLavoro(Contesto::Corrente()));
    uscita = finestrastampa::CreaUscita(this, false);

    auto* campi = new QGridLayout;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data iniziale"), txtDataIni), 0, 0);
    campi->addWidget(txtDataIni, 0, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data finale"), txtDataFin), 1, 0);
    campi->addWidget(txtDataFin, 1, 1);
    campi->addWidget(uscita.Frame2, 2, 0, 1, 2);
    campi->setColumnStretch(1, 1);
    pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaBilancioContabile.htm"));
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, &frmStampaBilancioContabile::cmdOk_Click);
}

void frmStampaBilancioContabile::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Qt sends a show event each time the window is shown again, so the flag limits the focus move
    // to the first one and later shows leave the focus where it was.
    if (m_primoShow) {
        m_primoShow = false;
        txtDataIni->setFocus();
    }
}

void frmStampaBilancioContabile::cmdOk_Click()
{
    if (!S::AccessoConsentito())
        return;
    modBilancioContabile::Opzioni o;
    // Nothing else here sets the two dates of o, so this has to come before the classification
    // check and the heading, which both take o.
    if (!S::ControllaPeriodo(txtDataIni, txtDataFin, true, o.DataIni, o.DataFin))
        return;
    o.Moneta = DatiSessione.MonetaEsercizio;
    o.FiltroConti = OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile;
    // Needs o complete with currency and account filter. On failure the user gets the explanation
    // and the window stays open.
    if (!modBilancioContabile::ControllaTipo2Conti(Contesto::Corrente().Db(), o)) {
        modMessaggi::Messaggio(modBilancioContabile::TestoClassificazione());
        return;
    }
    const bool stampante = uscita.optStampante->isChecked();
    // With the setting on, a null QDateTime goes to the heading in place of the current time.
    const QDateTime adesso = ImpostazioniTesto.NonStampareDataInSituazioneContabile ? QDateTime() : QDateTime::currentDateTime();
    const QStringList intestazione =
        modBilancioContabile::Intestazione(o, modLetture::RagioneSocialeDitta(Contesto::Corrente().Db()), adesso, stampante);
    // The callback captures o by reference, so it must run before this method returns.
    const bool fatto = ProceduraReport::Esegui(
        this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video, intestazione,
        [&](modStampa::FileStampa& f) { modBilancioContabile::ScriviBilancio(Contesto::Corrente().Db(), f, o); },
        ProceduraReport::Elenchi(), windowTitle());
    // Only a completed print closes the window; after a screen report it stays open, ready for
    // another period.
    if (fatto && stampante)
        accept();
}
