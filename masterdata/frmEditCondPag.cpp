#include "masterdata/frmEditCondPag.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/Controlli.h"
#include "masterdata/frmBrCondPag.h"
#include "masterdata/modCondPag.h"
#include "core/ui/FiltroCasella.h"
#include "platform/Decimale.h"

namespace {

// Shares and days as the boxes show them: 0 and Null as an empty box.
QString TestoPercentuale(const QVariant& v)
{
    if (v.isNull() || v.toDouble() == 0)
        return QString();
    const auto n = decimale::DaDouble(v.toDouble());
    if (!n)
        return v.toString();
    const decimale::Numero normale = decimale::Normalizzato(*n);
    return decimale::Testo(normale.cifre, normale.scala, false);
}

QString TestoGiorni(const QVariant& v) { return (v.isNull() || v.toInt() == 0) ? QString() : QString::number(v.toInt()); }

}  // namespace

frmEditCondPag::frmEditCondPag(frmBrCondPag& elenco)
    : ModificaTabella(&elenco, QStringLiteral("frmEditCondPag"), QStringLiteral("InsVarCondizioniPagamento.htm"))
{
    rsAna = &elenco.Data1().Recordset();

    txtDescr = new QLineEdit(this);
    txtDescr->setObjectName(QStringLiteral("txtDescr"));
    Segui(txtDescr);
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    Corpo()->addLayout(campi);

    const QStringList titoli = {QStringLiteral("Primo pagamento"), QStringLiteral("Secondo pagamento"),
                                QStringLiteral("Terzo pagamento"), QStringLiteral("Quarto pagamento")};
    auto* rate = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        auto* riquadro = new QGroupBox(titoli.at(i), this);
        riquadro->setObjectName(QStringLiteral("frPagamento") + n);
        txtPerc[i] = new QLineEdit(riquadro);
        txtPerc[i]->setObjectName(QStringLiteral("txtPerc") + n);
        txtGiorni[i] = new QLineEdit(riquadro);
        txtGiorni[i]->setObjectName(QStringLiteral("txtGiorni") + n);
        txtFM[i] = new QCheckBox(QStringLiteral("Fine mese"), riquadro);
        txtFM[i]->setObjectName(QStringLiteral("txtFM") + n);
        Segui(txtPerc[i]);
        Segui(txtGiorni[i]);
        Segui(txtFM[i]);
        filtrocasella::Applica(txtPerc[i], [](char16_t tasto, modTastiera::StatoCasella& c) {
            return modTastiera::NDecKeyPress(tasto, c, 16, modCondPag::DecimaliPercentuale);
        });
        filtrocasella::Applica(txtGiorni[i], [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
        txtGiorni[i]->setMaxLength(5);  // longer delays are refused
        Controlli::LarghezzaPer(txtPerc[i], QStringLiteral("100,00"));
        Controlli::LarghezzaPer(txtGiorni[i], QStringLiteral("99999"));
        auto* l = new QFormLayout(riquadro);
        l->addRow(QStringLiteral("Percentuale importo"), txtPerc[i]);
        l->addRow(QStringLiteral("Giorni di ritardo"), txtGiorni[i]);
        l->addRow(txtFM[i]);
        rate->addWidget(riquadro, i / 2, i % 2);
    }
    Corpo()->addLayout(rate);
    chkRicBanc = new QCheckBox(QStringLiteral("Ricevuta bancaria"), this);
    chkRicBanc->setObjectName(QStringLiteral("chkRicBanc"));
    Segui(chkRicBanc);
    Corpo()->addWidget(chkRicBanc);

    Carica(QStringLiteral("Aggiunta condizioni di pagamento"), QStringLiteral("Modifica condizioni di pagamento"));
}

void frmEditCondPag::SvuotaControls()
{
    txtDescr->clear();
    for (int i = 0; i < 4; ++i) {
        txtGiorni[i]->clear();
        txtPerc[i]->clear();
        txtFM[i]->setChecked(false);
    }
    DatiModificati = false;
}

void frmEditCondPag::DaRecordAControls()
{
    txtDescr->setText(rsAna->Campo(QStringLiteral("Descrizione")).toString());
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        txtGiorni[i]->setText(TestoGiorni(rsAna->Campo(QStringLiteral("Giorni") + n)));
        txtPerc[i]->setText(TestoPercentuale(rsAna->Campo(QStringLiteral("Percentuale") + n)));
        txtFM[i]->setChecked(rsAna->Campo(QStringLiteral("FineMese") + n).toBool());
    }
    chkRicBanc->setChecked(rsAna->Campo(QStringLiteral("RicevutaBancaria")).toBool());
    RicordaValoriLetti();
}

bool frmEditCondPag::RecordValidated()
{
    modCondPag::Testi percentuali, giorni;
    for (int i = 0; i < 4; ++i) {
        percentuali[i] = txtPerc[i]->text();
        giorni[i] = txtGiorni[i]->text();
    }
    const modCondPag::EsitoValidazione e = modCondPag::ValidaCondPag(txtDescr->text(), percentuali, giorni);
    for (const QString& m : e.messaggi)
        modMessaggi::Messaggio(m);
    if (!e.fuoco.isEmpty())
        if (QWidget* w = findChild<QWidget*>(e.fuoco))
            w->setFocus();
    if (e.primoGiornoAZero)
        txtGiorni[0]->setText(QStringLiteral("0"));
    return e.valido;
}

void frmEditCondPag::DaControlsARecord()
{
    rsAna->Imposta(QStringLiteral("Descrizione"), txtDescr->text());
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // The checks have read every box already.
        const decimale::Intero quota = modCondPag::LeggiPercentuale(txtPerc[i]->text()).value_or(0);
        rsAna->Imposta(QStringLiteral("Percentuale") + n,
                       decimale::ToDouble(decimale::Numero{quota, modCondPag::DecimaliPercentuale}));
        rsAna->Imposta(QStringLiteral("Giorni") + n, modCondPag::LeggiGiorni(txtGiorni[i]->text()).value_or(0));
        rsAna->Imposta(QStringLiteral("FineMese") + n, txtFM[i]->isChecked() ? 1 : 0);
    }
    rsAna->Imposta(QStringLiteral("RicevutaBancaria"), chkRicBanc->isChecked() ? 1 : 0);
}

QWidget* frmEditCondPag::PrimoControllo() { return txtDescr; }
