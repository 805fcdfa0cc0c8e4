/*
 * Edits one support bank of the firm. The constructor creates the four boxes, sets their input
 * limits from the column definitions, binds them to BancaAppoggio and then calls Carica with the
 * titles for adding and editing.
 */
#include "masterdata/frmEditBancApp.h"

#include <QFormLayout>

#include "core/Colonne.h"
#include "core/ui/FiltroCasella.h"
#include "masterdata/modTabelle.h"

frmEditBancApp::frmEditBancApp(QWidget* genitore)
    : FinestraRegistro(genitore, QStringLiteral("frmEditBancApp"), AzioneDallaPila(), modTabelle::BancheAppoggio().guidaModifica)
{
    txtDescr = NuovaCasella("txtDescr");
    txtDescr2 = NuovaCasella("txtDescr2");
    txtABI = NuovaCasella("txtABI");
    txtCAB = NuovaCasella("txtCAB");
    namespace C = Colonne::BancheAppoggio;
    // The description lines take just the limit of their column, while ABI and CAB go through the
    // bank code filter, which is given the column as well.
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

    m_legami.Testo(txtDescr, &BancaAppoggio::Descrizione);
    m_legami.Testo(txtDescr2, &BancaAppoggio::Descrizione2);
    m_legami.Testo(txtABI, &BancaAppoggio::ABI);
    m_legami.Testo(txtCAB, &BancaAppoggio::CAB);
    Carica(modTabelle::BancheAppoggio().titoloAggiunta, modTabelle::BancheAppoggio().titoloModifica);
}
