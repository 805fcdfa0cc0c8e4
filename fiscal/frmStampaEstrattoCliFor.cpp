/*
 * Adds two print options to the client and supplier selection of FinestraCliFor and prints the
 * statement of account. cmdOk_Click takes the common choices from the base class, completes them
 * with its own, and gives sceltaclifor::Esegui a heading and a function that writes the body.
 */
#include "fiscal/frmStampaEstrattoCliFor.h"

#include <QCheckBox>
#include <QRadioButton>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/RegistroFinestre.h"
#include "fiscal/EstrattoContoCliFor.h"

REGISTRA_FINESTRA(frmStampaEstrattoCliFor)

frmStampaEstrattoCliFor::frmStampaEstrattoCliFor(QWidget* genitore)
    : FinestraCliFor(genitore, "frmStampaEstrattoCliFor", QStringLiteral("Stampa estratto conto clienti/fornitori"))
{
    chkSaldoDivZero = Casella("chkSaldoDivZero", QStringLiteral("Stampa solo documenti con saldo diverso da zero"));
    chkCambioPagina = Casella("chkCambioPagina", QStringLiteral("Cambio pagina tra i nominativi"));
    Completa(QStringLiteral("StampaEstrattoContoCliFor.htm"));
}

void frmStampaEstrattoCliFor::cmdOk_Click()
{
    estrattoconto::Opzioni o;
    // Fills both the options and their two dates; a false result ends the command before anything
    // is printed.
    if (!Scelte(false, o, o.DataIni, o.DataFin))
        return;
    Contesto& ctx = Contesto::Corrente();
    o.Moneta = ctx.Sessione.MonetaEsercizio;
    o.SoloNonSaldati = chkSaldoDivZero->isChecked();
    o.CambioPagina = chkCambioPagina->isChecked();
    // Read once, so that the heading and the destination agree.
    const bool stampante = uscita.optStampante->isChecked();
    sceltaclifor::Esegui(this, stampante,
                         estrattoconto::IntestazioneEstratto(o, modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), stampante),
                         [&](modStampa::FileStampa& f) { estrattoconto::ScriviEstrattoConto(ctx, f, o); });
}
