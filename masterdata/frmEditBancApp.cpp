#include "masterdata/frmEditBancApp.h"

#include <QFormLayout>
#include <QLineEdit>

#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/LimiteColonna.h"
#include "masterdata/frmBrBancApp.h"
#include "masterdata/modTabelle.h"
#include "masterdata/ui/TabelleCodici.h"
#include "platform/Recordset.h"

frmEditBancApp::frmEditBancApp(frmBrBancApp& elenco)
    : ModificaTabella(&elenco, QStringLiteral("frmEditBancApp"), modTabelle::BancheAppoggio().guidaModifica)
{
    rsAna = &elenco.Data1().Recordset();
    txtDescr = NuovaCasella("txtDescr");
    txtDescr2 = NuovaCasella("txtDescr2");
    txtABI = NuovaCasella("txtABI");
    txtCAB = NuovaCasella("txtCAB");
    namespace C = Colonne::BancheAppoggio;
    limitecolonna::Applica(txtDescr, C::BancaAppoggio);
    limitecolonna::Applica(txtDescr2, C::BancaAppoggio2);
    filtrocasella::CodiceBancario(txtABI, C::ABI);
    filtrocasella::CodiceBancario(txtCAB, C::CAB);
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Prima riga"), txtDescr);
    campi->addRow(QStringLiteral("Seconda riga"), txtDescr2);
    campi->addRow(QStringLiteral("ABI"), txtABI);
    campi->addRow(QStringLiteral("CAB"), txtCAB);
    Corpo()->addLayout(campi);
    Carica(modTabelle::BancheAppoggio().titoloAggiunta, modTabelle::BancheAppoggio().titoloModifica);
}

void frmEditBancApp::SvuotaControls()
{
    for (QLineEdit* t : {txtDescr, txtDescr2, txtABI, txtCAB})
        t->clear();
}

void frmEditBancApp::DaRecordAControls()
{
    CaselleDaRecord(*rsAna, {{txtDescr, "BancaAppoggio"}, {txtDescr2, "BancaAppoggio2"}, {txtABI, "ABI"}, {txtCAB, "CAB"}});
    RicordaValoriLetti();
}

bool frmEditBancApp::RecordValidated()
{
    const QString rifiuto = modTabelle::ValidaDescrizione(modTabelle::BancheAppoggio(), txtDescr->text());
    if (rifiuto.isEmpty())
        return true;
    modMessaggi::Messaggio(rifiuto);
    txtDescr->setFocus();
    return false;
}

void frmEditBancApp::DaControlsARecord()
{
    CaselleARecord(*rsAna, {{txtDescr, "BancaAppoggio"}, {txtDescr2, "BancaAppoggio2"}, {txtABI, "ABI"}, {txtCAB, "CAB"}});
}
