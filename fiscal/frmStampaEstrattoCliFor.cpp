#include "fiscal/frmStampaEstrattoCliFor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modStampanti.h"
#include "fiscal/EstrattoContoCliFor.h"

REGISTRA_FINESTRA(frmStampaEstrattoCliFor)

frmStampaEstrattoCliFor::frmStampaEstrattoCliFor(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaEstrattoCliFor"));
    setWindowTitle(QStringLiteral("Stampa estratto conto clienti/fornitori"));
    Contesto& ctx = Contesto::Corrente();
    auto* campi = new QGridLayout;
    int r = 0;
    const sceltaclifor::Periodo periodo =
        sceltaclifor::CreaPeriodo(this, campi, r, ctx.Sessione.DataIniContabile, modDate::DataLavoro(ctx));
    txtDataIni = periodo.txtDataIni;
    txtDataFin = periodo.txtDataFin;
    tipo = sceltaclifor::CreaTipo(this, campi, r);
    nomi = sceltaclifor::CreaNomi(this, campi, r);
    chkSaldoDivZero = sceltaclifor::CreaCasella(this, campi, r, "chkSaldoDivZero",
                                                QStringLiteral("Stampa solo documenti con saldo diverso da zero"));
    chkCambioPagina = sceltaclifor::CreaCasella(this, campi, r, "chkCambioPagina", QStringLiteral("Cambio pagina tra i nominativi"));
    uscita = finestrastampa::CreaUscita(this, true);
    campi->addWidget(uscita.Frame2, r++, 0, 1, 2);
    pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaEstrattoContoCliFor.htm"));
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, &frmStampaEstrattoCliFor::cmdOk_Click);
}

void frmStampaEstrattoCliFor::cmdOk_Click()
{
    if (!modStampanti::ControllaStampanti())
        return;
    estrattoconto::Opzioni o;
    if (!sceltaclifor::ControllaPeriodo(txtDataIni, txtDataFin, false, o.DataIni, o.DataFin))
        return;
    Contesto& ctx = Contesto::Corrente();
    sceltaclifor::Leggi(tipo, nomi, o);
    o.Moneta = ctx.Sessione.MonetaEsercizio;
    o.SoloNonSaldati = chkSaldoDivZero->isChecked();
    o.CambioPagina = chkCambioPagina->isChecked();
    const bool stampante = uscita.optStampante->isChecked();
    sceltaclifor::Esegui(this, stampante,
                         estrattoconto::IntestazioneEstratto(o, modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), stampante),
                         [&](modStampa::FileStampa& f) { estrattoconto::ScriviEstrattoConto(ctx, f, o); });
}
