/*
 * Adds two choices to the shared client and supplier window and starts the report of balances.
 * Scelte, from the base class, reads the common choices and the period, and a false result ends
 * cmdOk_Click before anything is written; the method then completes the options and gives
 * sceltaclifor::Esegui the heading and the callback that writes the report.
 */
#include "fiscal/frmStampaSitContCliFor.h"

#include <QCheckBox>
#include <QDateTime>
#include <QRadioButton>

#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/modLetture.h"
#include "core/ui/Avvisi.h"
#include "core/ui/RegistroFinestre.h"
#include "fiscal/SituazioneCliFor.h"

REGISTRA_FINESTRA(frmStampaSitContCliFor)

frmStampaSitContCliFor::frmStampaSitContCliFor(QWidget* genitore)
    : FinestraCliFor(genitore, "frmStampaSitContCliFor", QStringLiteral("Stampa situazione contabile clienti/fornitori"))
{
    chkSaldoNoZero = Casella("chkSaldoNoZero", QStringLiteral("Considera solo nominativi con saldo diverso da zero"));
    chkEsercPrec = Casella("chkEsercPrec", QStringLiteral("Considera esercizio precedente"));
    Completa(QStringLiteral("StampaSituazioneContabileCliFor.htm"));
}

void frmStampaSitContCliFor::cmdOk_Click()
{
    situazioneclifor::OpzioniSituazione o;
    if (!Scelte(true, o, o.DataIni, o.DataFin))
        return;
    Contesto& ctx = Contesto::Corrente();
    o.Moneta = ctx.Sessione.MonetaEsercizio;
    o.SoloSaldoNonZero = chkSaldoNoZero->isChecked();
    o.EsercizioPrecedente = chkEsercPrec->isChecked();
    if (o.EsercizioPrecedente) {
        // The call gives both ends of the previous year, but this report keeps only the start; the
        // end goes into a local that is not used again.
        QDate fine;
        avvisi::Notifica(modConti::DateEsercizioPrecedente(ctx, o.DataIniPrecedente, fine));
    }
    const bool stampante = uscita.optStampante->isChecked();
    sceltaclifor::Esegui(this, stampante,
                         situazioneclifor::IntestazioneSituazione(o, modLetture::RagioneSocialeDitta(ctx.Db()),
                                                                  QDateTime::currentDateTime(), stampante),
                         [&](modStampa::FileStampa& f) { situazioneclifor::ScriviSituazioneContabileCliFor(ctx, f, o); });
}
