/*
 * Edits one transport reason: its description and whether delivery notes bearing it are to be
 * invoiced. The constructor builds and binds both controls, then calls Carica with the titles.
 */
#include "masterdata/frmEditCausTrasp.h"

#include <QFormLayout>

#include "core/Colonne.h"
#include "masterdata/modTabelle.h"

frmEditCausTrasp::frmEditCausTrasp(QWidget* genitore)
    : FinestraRegistro(genitore, QStringLiteral("frmEditCausTrasp"), AzioneDallaPila(), modTabelle::CausaliTrasporto().guidaModifica)
{
    txtDescr = NuovaCasella("txtDescr");
    chkFatturareDDt = NuovaSpunta("chkFatturareDDt", QStringLiteral("Fatturare i d.d.t. con questa causale"));
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    // Added without a separate label, as the check box carries its own text.
    campi->addRow(chkFatturareDDt);
    Corpo()->addLayout(campi);

    m_legami.Testo(txtDescr, &CausaleTrasporto::Descrizione);
    m_legami.Spunta(chkFatturareDDt, &CausaleTrasporto::FatturareDDT);
    Carica(modTabelle::CausaliTrasporto().titoloAggiunta, modTabelle::CausaliTrasporto().titoloModifica);
}
