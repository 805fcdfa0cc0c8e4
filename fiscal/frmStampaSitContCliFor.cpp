#include "fiscal/frmStampaSitContCliFor.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/modConti.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modStampanti.h"
#include "fiscal/SituazioneCliFor.h"

REGISTRA_FINESTRA(frmStampaSitContCliFor)

frmStampaSitContCliFor::frmStampaSitContCliFor(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaSitContCliFor"));
    setWindowTitle(QStringLiteral("Stampa situazione contabile clienti/fornitori"));
    Contesto& ctx = Contesto::Corrente();
    txtDataIni = SceltaStampaContabile::CreaData(this, "txtDataIni", ctx.Sessione.DataIniContabile);
    txtDataFin = SceltaStampaContabile::CreaData(this, "txtDataFin", modDate::DataLavoro(ctx));
    tipo = sceltaclifor::CreaTipo(this);
    chkSaldoNoZero = new QCheckBox(QStringLiteral("Considera solo nominativi con saldo diverso da zero"), this);
    chkSaldoNoZero->setObjectName(QStringLiteral("chkSaldoNoZero"));
    chkEsercPrec = new QCheckBox(QStringLiteral("Considera esercizio precedente"), this);
    chkEsercPrec->setObjectName(QStringLiteral("chkEsercPrec"));
    uscita = finestrastampa::CreaUscita(this, true);

    auto* campi = new QGridLayout;
    int r = 0;
    for (const auto& [etichetta, data] : {std::pair{QStringLiteral("Data iniziale"), txtDataIni}, {QStringLiteral("Data finale"), txtDataFin}}) {
        campi->addWidget(Controlli::Etichetta(this, etichetta, data), r, 0);
        campi->addWidget(data, r++, 1, Qt::AlignLeft);
    }
    campi->addWidget(tipo.Frame1, r++, 0, 1, 2);
    nomi = sceltaclifor::CreaNomi(this, campi, r);
    campi->addWidget(chkSaldoNoZero, r++, 0, 1, 2);
    campi->addWidget(chkEsercPrec, r++, 0, 1, 2);
    campi->addWidget(uscita.Frame2, r++, 0, 1, 2);
    pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaSituazioneContabileCliFor.htm"));
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, &frmStampaSitContCliFor::cmdOk_Click);
}

void frmStampaSitContCliFor::cmdOk_Click()
{
    if (!modStampanti::ControllaStampanti())
        return;
    situazioneclifor::OpzioniSituazione o;
    if (!sceltaclifor::ControllaPeriodo(txtDataIni, txtDataFin, true, o.DataIni, o.DataFin))
        return;
    Contesto& ctx = Contesto::Corrente();
    o.Clienti = tipo.optClienti->isChecked();
    o.NomeIni = nomi.txtNomeIni->text();
    o.NomeFin = nomi.txtNomeFin->text();
    o.Tipo = nomi.txtTipo->text();
    o.Moneta = ctx.Sessione.MonetaEsercizio;
    o.SoloSaldoNonZero = chkSaldoNoZero->isChecked();
    o.EsercizioPrecedente = chkEsercPrec->isChecked();
    if (o.EsercizioPrecedente) {
        QDate fine;
        avvisi::Notifica(modConti::DateEsercizioPrecedente(ctx, o.DataIniPrecedente, fine));
    }
    const bool stampante = uscita.optStampante->isChecked();
    sceltaclifor::Esegui(this, stampante,
                         situazioneclifor::IntestazioneSituazione(o, modLetture::RagioneSocialeDitta(ctx.Db()),
                                                                  QDateTime::currentDateTime(), stampante),
                         [&](modStampa::FileStampa& f) { situazioneclifor::ScriviSituazioneContabileCliFor(ctx, f, o); });
}
