#include "masterdata/frmEditCausTrasp.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/modMessaggi.h"
#include "masterdata/frmBrCausTrasp.h"
#include "masterdata/modTabelle.h"
#include "masterdata/ui/TabelleCodici.h"
#include "platform/Recordset.h"

frmEditCausTrasp::frmEditCausTrasp(frmBrCausTrasp& elenco)
    : ModificaTabella(&elenco, QStringLiteral("frmEditCausTrasp"), modTabelle::CausaliTrasporto().guidaModifica)
{
    rsAna = &elenco.Data1().Recordset();
    txtDescr = NuovaCasella("txtDescr");
    chkFatturareDDt = NuovaSpunta("chkFatturareDDt", QStringLiteral("Fatturare i d.d.t. con questa causale"));
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    campi->addRow(chkFatturareDDt);
    Corpo()->addLayout(campi);
    Carica(modTabelle::CausaliTrasporto().titoloAggiunta, modTabelle::CausaliTrasporto().titoloModifica);
}

void frmEditCausTrasp::SvuotaControls()
{
    txtDescr->clear();
    chkFatturareDDt->setChecked(true);  // a new reason is invoiced unless the user says otherwise
}

void frmEditCausTrasp::DaRecordAControls()
{
    CaselleDaRecord(*rsAna, {{txtDescr, "Descrizione"}});
    chkFatturareDDt->setChecked(rsAna->Campo(QStringLiteral("FatturareDDT")).toString() == QLatin1String("S"));
    RicordaValoriLetti();
}

bool frmEditCausTrasp::RecordValidated()
{
    const QString rifiuto = modTabelle::ValidaDescrizione(modTabelle::CausaliTrasporto(), txtDescr->text());
    if (rifiuto.isEmpty())
        return true;
    modMessaggi::Messaggio(rifiuto);
    txtDescr->setFocus();
    return false;
}

void frmEditCausTrasp::DaControlsARecord()
{
    CaselleARecord(*rsAna, {{txtDescr, "Descrizione"}});
    rsAna->Imposta(QStringLiteral("FatturareDDT"), chkFatturareDDt->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
}
