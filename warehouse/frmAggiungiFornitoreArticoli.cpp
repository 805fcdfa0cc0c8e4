/*
 * Asks for a supplier and three discounts, then applies them to the article codes supplied by the
 * shared bulk-change window. The fields are built in the constructor, and cmdOk_Click checks them
 * before it starts the write.
 */
#include "warehouse/frmAggiungiFornitoreArticoli.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "warehouse/modModificheMassive.h"

namespace mm = modModificheMassive;

REGISTRA_FINESTRA(frmAggiungiFornitoreArticoli)

frmAggiungiFornitoreArticoli::frmAggiungiFornitoreArticoli(QWidget* genitore)
    : Finestra(genitore, QStringLiteral("frmAggiungiFornitoreArticoli"), QStringLiteral("Aggiungi fornitore"),
               QStringLiteral("AggiungiFornitoreArticoli.htm"))
{
    auto* campi = new QFormLayout;
    txtFornitore = ModificaMassiva::CasellaFornitoreTesto(this);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Fornitore"), txtFornitore), txtFornitore);
    m_fornitore = new ModificaMassiva::CasellaFornitore(txtFornitore, cmdAbort);
    ModificaMassiva::CampiSconti(this, campi, txtSc);
    Corpo()->addLayout(campi);
    Completa();
    txtFornitore->setFocus();
}

void frmAggiungiFornitoreArticoli::cmdOk_Click()
{
    // A supplier text that fails the check stops here with nothing written.
    if (!m_fornitore->Verifica())
        return;
    const qint64 fornitore = m_fornitore->Id();
    // A negative id means no supplier is chosen, which Verifica can let through, so it is refused
    // separately.
    if (fornitore < 0) {
        modMessaggi::Messaggio(mm::TestoFornitoreMancante());
        txtFornitore->setFocus();
        return;
    }
    const std::array<decimale::Numero, 3> sconti = ModificaMassiva::Sconti(txtSc);
    // The action captures the supplier and the discounts by reference, so it has to run before
    // this method returns. The discounts were read once, so the same three values go to all the
    // codes.
    EseguiConNotifiche(
        QStringLiteral("Questa operazione aggiungerà un fornitore a "),
        QStringLiteral("Premere SI per aggiungere il fornitore, premere NO per non aggiungerlo."),
        [&](modErroriCondivisione::Scrittura& s, const QStringList& codici) {
            mm::AggiungiFornitore(s, Contesto::Corrente(), codici, fornitore, sconti);
        },
        mm::TestoOperazioneTerminata(), mm::TestoScontiNonModificati());
}
