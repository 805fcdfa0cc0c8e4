#include "masterdata/frmEditVettori.h"

#include <QFormLayout>
#include <QLineEdit>

#include "core/modControlli.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/ui/Controlli.h"
#include "masterdata/frmBrVettori.h"
#include "masterdata/modTabelle.h"
#include "masterdata/ui/TabelleCodici.h"
#include "platform/Recordset.h"


frmEditVettori::frmEditVettori(frmBrVettori& elenco)
    : ModificaTabella(&elenco, QStringLiteral("frmEditVettori"), modTabelle::Vettori().guidaModifica)
{
    rsAna = &elenco.Data1().Recordset();
    txtDescr = NuovaCasella("txtDescr");
    txtDescr2 = NuovaCasella("txtDescr2");
    txtDescr3 = NuovaCasella("txtDescr3");
    txtDescr4 = NuovaCasella("txtDescr4");
    txtPIva = NuovaCasella("txtPIva");
    txtNAlbo = NuovaCasella("txtNAlbo");
    // A carrier's name shown whole.
    for (QLineEdit* t : {txtDescr, txtDescr2, txtDescr3, txtDescr4})
        Controlli::LarghezzaPer(t, QString(30, u'W'));
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Nominativo"), txtDescr);
    for (QLineEdit* t : {txtDescr2, txtDescr3, txtDescr4})
        campi->addRow(QString(), t);
    campi->addRow(QStringLiteral("Partita I.V.A."), txtPIva);
    campi->addRow(QStringLiteral("Numero Iscrizione Albo Autotrasportatori"), txtNAlbo);
    Corpo()->addLayout(campi);
    connect(txtPIva, &QLineEdit::editingFinished, this, &frmEditVettori::txtPIva_LostFocus);
    Carica(modTabelle::Vettori().titoloAggiunta, modTabelle::Vettori().titoloModifica);
}

void frmEditVettori::txtPIva_LostFocus()
{
    if (!modTesto::StringaVuota(txtPIva->text()))
        modControlli::ControllaPartitaIva(txtPIva->text(), true);
}

void frmEditVettori::SvuotaControls()
{
    for (QLineEdit* t : {txtDescr, txtDescr2, txtDescr3, txtDescr4, txtPIva, txtNAlbo})
        t->clear();
}

void frmEditVettori::DaRecordAControls()
{
    CaselleDaRecord(*rsAna, {{txtDescr, "Descrizione"}, {txtDescr2, "Descrizione2"}, {txtDescr3, "Descrizione3"},
                             {txtDescr4, "Descrizione4"}, {txtPIva, "PartitaIVA"}, {txtNAlbo, "IscrizioneAlbo"}});
    RicordaValoriLetti();
}

bool frmEditVettori::RecordValidated()
{
    const QString rifiuto = modTabelle::ValidaDescrizione(modTabelle::Vettori(), txtDescr->text());
    if (rifiuto.isEmpty())
        return true;
    modMessaggi::Messaggio(rifiuto);
    txtDescr->setFocus();
    return false;
}

void frmEditVettori::DaControlsARecord()
{
    CaselleARecord(*rsAna, {{txtDescr, "Descrizione"}, {txtDescr2, "Descrizione2"}, {txtDescr3, "Descrizione3"},
                            {txtDescr4, "Descrizione4"}, {txtPIva, "PartitaIVA"}, {txtNAlbo, "IscrizioneAlbo"}});
}
