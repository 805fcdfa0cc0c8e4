#include "masterdata/frmEditCDC.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/ui/TestoMaiuscolo.h"
#include "masterdata/frmBrCDC.h"
#include "masterdata/modTabelle.h"
#include "masterdata/ui/TabelleCodici.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

frmEditCDC::frmEditCDC(frmBrCDC& elenco) : ModificaTabella(&elenco, QStringLiteral("frmEditCDC"), QString())
{
    rsAna = &elenco.Data1().Recordset();
    txtCodice = NuovaCasella("txtCodice");
    TestoMaiuscolo(txtCodice);
    txtDescr = NuovaCasella("txtDescr");
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice"), txtCodice);
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    Corpo()->addLayout(campi);
    Carica(modTabelle::CentriDiCosto().titoloAggiunta, modTabelle::CentriDiCosto().titoloModifica);
}

void frmEditCDC::SvuotaControls()
{
    txtCodice->clear();
    txtDescr->clear();
}

void frmEditCDC::DaRecordAControls()
{
    CaselleDaRecord(*rsAna, {{txtCodice, "CDC"}, {txtDescr, "Descrizione"}});
    RicordaValoriLetti();
}

bool frmEditCDC::RecordValidated()
{
    const QStringList rifiuti = modTabelle::ValidaCDC(txtCodice->text(), txtDescr->text());
    for (const QString& m : rifiuti)
        modMessaggi::Messaggio(m);
    if (!rifiuti.isEmpty())
        (modTabelle::CodiceCDC(txtCodice->text()).isEmpty() ? txtCodice : txtDescr)->setFocus();
    return rifiuti.isEmpty();
}

void frmEditCDC::DaControlsARecord()
{
    rsAna->Imposta(QStringLiteral("CDC"), modTabelle::CodiceCDC(txtCodice->text()));
    CaselleARecord(*rsAna, {{txtDescr, "Descrizione"}});
}

int frmEditCDC::GestisciErroriParticolari(int numero, const QString&)
{
    if (numero == db::ErrChiaveDuplicata)
        modMessaggi::Messaggio(modTabelle::TestoCodiceDoppio());
    else if (numero == db::ErrRiferimento)
        modMessaggi::Messaggio(modTabelle::TestoCodiceCDCInUso());
    else
        return modErroriCondivisione::NonGestito;
    txtCodice->setFocus();
    return modErroriCondivisione::Abbandonato;
}
