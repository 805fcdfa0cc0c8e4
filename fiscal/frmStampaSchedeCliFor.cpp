#include "fiscal/frmStampaSchedeCliFor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/Avvisi.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modStampanti.h"
#include "fiscal/EstrattoContoCliFor.h"

REGISTRA_FINESTRA(frmStampaSchedeCliFor)

frmStampaSchedeCliFor::frmStampaSchedeCliFor(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaSchedeCliFor"));
    setWindowTitle(QStringLiteral("Stampa schede clienti/fornitori"));
    Contesto& ctx = Contesto::Corrente();
    auto* campi = new QGridLayout;
    int r = 0;
    const sceltaclifor::Periodo periodo =
        sceltaclifor::CreaPeriodo(this, campi, r, ctx.Sessione.DataIniContabile, modDate::DataLavoro(ctx));
    txtDataIni = periodo.txtDataIni;
    txtDataFin = periodo.txtDataFin;
    m_dataIniMostrata = txtDataIni->Text();
    tipo = sceltaclifor::CreaTipo(this, campi, r);
    nomi = sceltaclifor::CreaNomi(this, campi, r);
    chkEsercPrec = sceltaclifor::CreaCasella(this, campi, r, "chkEsercPrec", QStringLiteral("Considera esercizio precedente"));
    chkSaldoIniziale = sceltaclifor::CreaCasella(this, campi, r, "chkSaldoIniziale", QStringLiteral("Saldo parte iniziale esercizio"));
    chkSaldoIniziale->setChecked(true);
    chkCambioPagina = sceltaclifor::CreaCasella(this, campi, r, "chkCambioPagina", QStringLiteral("Cambio pagina tra le schede"));
    uscita = finestrastampa::CreaUscita(this, true);
    campi->addWidget(uscita.Frame2, r++, 0, 1, 2);
    pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaSchedeCliFor.htm"));
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, &frmStampaSchedeCliFor::cmdOk_Click);
}

void frmStampaSchedeCliFor::cmdOk_Click()
{
    if (!modStampanti::ControllaStampanti())
        return;
    estrattoconto::Opzioni o;
    if (!sceltaclifor::ControllaPeriodo(txtDataIni, txtDataFin, true, o.DataIni, o.DataFin))
        return;
    Contesto& ctx = Contesto::Corrente();
    sceltaclifor::Leggi(tipo, nomi, o);
    o.Moneta = ctx.Sessione.MonetaEsercizio;
    o.CambioPagina = chkCambioPagina->isChecked();
    o.EsercizioPrecedente = chkEsercPrec->isChecked();
    o.SaldoIniziale = chkSaldoIniziale->isChecked();
    // The opening of the part of the year counts from the start shown at opening, and only
    // when the start was moved from it.
    o.DataIniProposta = modDate::ConvertiData(m_dataIniMostrata).value_or(o.DataIni);
    if (txtDataIni->Text() == m_dataIniMostrata)
        o.DataIniProposta = o.DataIni;
    if (o.EsercizioPrecedente)
        avvisi::Notifica(modConti::DateEsercizioPrecedente(ctx, o.DataIniPrecedente, o.DataFinPrecedente));
    const bool stampante = uscita.optStampante->isChecked();
    sceltaclifor::Esegui(this, stampante,
                         estrattoconto::IntestazioneSchede(o, modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), stampante),
                         [&](modStampa::FileStampa& f) { estrattoconto::ScriviSchedeCliFor(ctx, f, o); });
}
