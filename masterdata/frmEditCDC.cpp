/*
 * Edits one cost centre, made of a code and a description. The constructor binds both boxes to
 * CentroDiCosto before calling Carica, and ErroreParticolare turns two database errors into
 * messages about the code.
 */
#include "masterdata/frmEditCDC.h"

#include <QFormLayout>

#include "core/Colonne.h"
#include "core/modMessaggi.h"
#include "core/ui/TestoMaiuscolo.h"
#include "masterdata/modTabelle.h"
#include "platform/Database.h"

frmEditCDC::frmEditCDC(QWidget* genitore) : FinestraRegistro(genitore, QStringLiteral("frmEditCDC"), AzioneDallaPila(), QString())
{
    txtCodice = NuovaCasella("txtCodice");
    TestoMaiuscolo(txtCodice);
    txtDescr = NuovaCasella("txtDescr");
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice"), txtCodice);
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    Corpo()->addLayout(campi);

    m_legami.Testo(txtCodice, &CentroDiCosto::CDC);
    m_legami.Testo(txtDescr, &CentroDiCosto::Descrizione);
    Carica(modTabelle::CentriDiCosto().titoloAggiunta, modTabelle::CentriDiCosto().titoloModifica);
}

// Both a duplicate key and a refused reference concern the code, so after the message the focus
// returns to its box and the save is abandoned. Any other error is reported as not handled, with
// nothing shown here.
int frmEditCDC::ErroreParticolare(const db::ErroreDb& e)
{
    // The checks found no other centre with the code: one added meanwhile, or a code in use.
    if (e.numero() == db::ErrChiaveDuplicata)
        modMessaggi::Messaggio(modTabelle::TestoCodiceDoppio());
    else if (e.numero() == db::ErrRiferimento)
        modMessaggi::Messaggio(modTabelle::TestoCodiceCDCInUso());
    else
        return modErroriCondivisione::NonGestito;
    txtCodice->setFocus();
    return modErroriCondivisione::Abbandonato;
}
