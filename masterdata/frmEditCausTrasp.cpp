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
    campi->addRow(chkFatturareDDt);
    Corpo()->addLayout(campi);

    namespace C = Colonne::TabellaCausaliTrasporto;
    m_legami.Testo(txtDescr, &CausaleTrasporto::Descrizione, C::Descrizione);
    m_legami.Spunta(chkFatturareDDt, &CausaleTrasporto::FatturareDDT, C::FatturareDDT);
    Carica(modTabelle::CausaliTrasporto().titoloAggiunta, modTabelle::CausaliTrasporto().titoloModifica);
}
