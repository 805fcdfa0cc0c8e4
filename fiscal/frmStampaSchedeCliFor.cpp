/*
 * Adds the options of the ledger cards to the shared client and supplier window and starts their
 * report. The base class supplies the period, the output choice and Scelte, which reads the common
 * fields into the options; cmdOk_Click adds the three boxes of this window and the start date
 * first shown, then passes heading and writer to sceltaclifor::Esegui.
 */
#include "fiscal/frmStampaSchedeCliFor.h"

#include <QCheckBox>
#include <QRadioButton>

#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/Avvisi.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "fiscal/EstrattoContoCliFor.h"

REGISTRA_FINESTRA(frmStampaSchedeCliFor)

frmStampaSchedeCliFor::frmStampaSchedeCliFor(QWidget* genitore)
    : FinestraCliFor(genitore, "frmStampaSchedeCliFor", QStringLiteral("Stampa schede clienti/fornitori"))
{
    // Kept before the user can change it: with 1 January shown and 1 March typed, cmdOk_Click
    // still has 1 January to count the opening from.
    m_dataIniMostrata = txtDataIni->Text();
    chkEsercPrec = Casella("chkEsercPrec", QStringLiteral("Considera esercizio precedente"));
    chkSaldoIniziale = Casella("chkSaldoIniziale", QStringLiteral("Saldo parte iniziale esercizio"));
    chkSaldoIniziale->setChecked(true);
    chkCambioPagina = Casella("chkCambioPagina", QStringLiteral("Cambio pagina tra le schede"));
    Completa(QStringLiteral("StampaSchedeCliFor.htm"));
}

void frmStampaSchedeCliFor::cmdOk_Click()
{
    estrattoconto::Opzioni o;
    if (!Scelte(true, o, o.DataIni, o.DataFin))
        return;
    Contesto& ctx = Contesto::Corrente();
    o.Moneta = ctx.Sessione.MonetaEsercizio;
    o.CambioPagina = chkCambioPagina->isChecked();
    o.EsercizioPrecedente = chkEsercPrec->isChecked();
    o.SaldoIniziale = chkSaldoIniziale->isChecked();
    // The opening of the part of the year counts from the start shown at opening, and only
    // when the start was moved from it.
    o.DataIniProposta = txtDataIni->Text() == m_dataIniMostrata ? o.DataIni : modDate::ConvertiData(m_dataIniMostrata).value_or(o.DataIni);
    // The previous year's dates are looked up only when asked for; otherwise those two options
    // keep their initial values.
    if (o.EsercizioPrecedente)
        avvisi::Notifica(modConti::DateEsercizioPrecedente(ctx, o.DataIniPrecedente, o.DataFinPrecedente));
    const bool stampante = uscita.optStampante->isChecked();
    sceltaclifor::Esegui(this, stampante,
                         estrattoconto::IntestazioneSchede(o, modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), stampante),
                         [&](modStampa::FileStampa& f) { estrattoconto::ScriviSchedeCliFor(ctx, f, o); });
}
