#include "fiscal/frmStampaSchedeCliFor.h"

#include <QCheckBox>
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
#include "fiscal/EstrattoContoCliFor.h"

REGISTRA_FINESTRA(frmStampaSchedeCliFor)

frmStampaSchedeCliFor::frmStampaSchedeCliFor(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaSchedeCliFor"));
    setWindowTitle(QStringLiteral("Stampa schede clienti/fornitori"));
    Contesto& ctx = Contesto::Corrente();
    txtDataIni = SceltaStampaContabile::CreaData(this, "txtDataIni", ctx.Sessione.DataIniContabile);
    txtDataFin = SceltaStampaContabile::CreaData(this, "txtDataFin", modDate::DataLavoro(ctx));
    m_dataIniMostrata = txtDataIni->Text();
    tipo = sceltaclifor::CreaTipo(this);
    const auto casella = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    chkEsercPrec = casella("chkEsercPrec", QStringLiteral("Considera esercizio precedente"));
    chkSaldoIniziale = casella("chkSaldoIniziale", QStringLiteral("Saldo parte iniziale esercizio"));
    chkSaldoIniziale->setChecked(true);
    chkCambioPagina = casella("chkCambioPagina", QStringLiteral("Cambio pagina tra le schede"));
    uscita = finestrastampa::CreaUscita(this, true);

    auto* campi = new QGridLayout;
    int r = 0;
    for (const auto& [etichetta, data] : {std::pair{QStringLiteral("Data iniziale"), txtDataIni}, {QStringLiteral("Data finale"), txtDataFin}}) {
        campi->addWidget(Controlli::Etichetta(this, etichetta, data), r, 0);
        campi->addWidget(data, r++, 1, Qt::AlignLeft);
    }
    campi->addWidget(tipo.Frame1, r++, 0, 1, 2);
    nomi = sceltaclifor::CreaNomi(this, campi, r);
    for (QCheckBox* c : {chkEsercPrec, chkSaldoIniziale, chkCambioPagina})
        campi->addWidget(c, r++, 0, 1, 2);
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
    o.Clienti = tipo.optClienti->isChecked();
    o.NomeIni = nomi.txtNomeIni->text();
    o.NomeFin = nomi.txtNomeFin->text();
    o.Tipo = nomi.txtTipo->text();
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
