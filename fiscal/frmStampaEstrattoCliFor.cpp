#include "fiscal/frmStampaEstrattoCliFor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/Controlli.h"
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
    txtDataIni = SceltaStampaContabile::CreaData(this, "txtDataIni", ctx.Sessione.DataIniContabile);
    txtDataFin = SceltaStampaContabile::CreaData(this, "txtDataFin", modDate::DataLavoro(ctx));
    tipo = sceltaclifor::CreaTipo(this);
    chkSaldoDivZero = new QCheckBox(QStringLiteral("Stampa solo documenti con saldo diverso da zero"), this);
    chkSaldoDivZero->setObjectName(QStringLiteral("chkSaldoDivZero"));
    chkCambioPagina = new QCheckBox(QStringLiteral("Cambio pagina tra i nominativi"), this);
    chkCambioPagina->setObjectName(QStringLiteral("chkCambioPagina"));
    uscita = finestrastampa::CreaUscita(this, true);

    auto* campi = new QGridLayout;
    int r = 0;
    for (const auto& [etichetta, data] : {std::pair{QStringLiteral("Data iniziale"), txtDataIni}, {QStringLiteral("Data finale"), txtDataFin}}) {
        campi->addWidget(Controlli::Etichetta(this, etichetta, data), r, 0);
        campi->addWidget(data, r++, 1, Qt::AlignLeft);
    }
    campi->addWidget(tipo.Frame1, r++, 0, 1, 2);
    nomi = sceltaclifor::CreaNomi(this, campi, r);
    campi->addWidget(chkSaldoDivZero, r++, 0, 1, 2);
    campi->addWidget(chkCambioPagina, r++, 0, 1, 2);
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
    o.Clienti = tipo.optClienti->isChecked();
    o.NomeIni = nomi.txtNomeIni->text();
    o.NomeFin = nomi.txtNomeFin->text();
    o.Tipo = nomi.txtTipo->text();
    o.Moneta = ctx.Sessione.MonetaEsercizio;
    o.SoloNonSaldati = chkSaldoDivZero->isChecked();
    o.CambioPagina = chkCambioPagina->isChecked();
    const bool stampante = uscita.optStampante->isChecked();
    sceltaclifor::Esegui(this, stampante,
                         estrattoconto::IntestazioneEstratto(o, modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), stampante),
                         [&](modStampa::FileStampa& f) { estrattoconto::ScriviEstrattoConto(ctx, f, o); });
}
