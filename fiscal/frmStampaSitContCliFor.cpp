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
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/ui/Avvisi.h"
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
    auto* campi = new QGridLayout;
    int r = 0;
    const sceltaclifor::Periodo periodo =
        sceltaclifor::CreaPeriodo(this, campi, r, ctx.Sessione.DataIniContabile, modDate::DataLavoro(ctx));
    txtDataIni = periodo.txtDataIni;
    txtDataFin = periodo.txtDataFin;
    tipo = sceltaclifor::CreaTipo(this, campi, r);
    nomi = sceltaclifor::CreaNomi(this, campi, r);
    chkSaldoNoZero = sceltaclifor::CreaCasella(this, campi, r, "chkSaldoNoZero",
                                               QStringLiteral("Considera solo nominativi con saldo diverso da zero"));
    chkEsercPrec = sceltaclifor::CreaCasella(this, campi, r, "chkEsercPrec", QStringLiteral("Considera esercizio precedente"));
    uscita = finestrastampa::CreaUscita(this, true);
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
    sceltaclifor::Leggi(tipo, nomi, o);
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
