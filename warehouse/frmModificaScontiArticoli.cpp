/*
 * Sets three discounts, optionally for one supplier's links only. On OK the supplier is checked
 * first, then blank discounts are queried, and only then does EseguiConNotifiche receive the
 * lambda that calls ModificaSconti. Nothing is handed over for writing if either check stops the
 * method.
 */
#include "warehouse/frmModificaScontiArticoli.h"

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

REGISTRA_FINESTRA(frmModificaScontiArticoli)

frmModificaScontiArticoli::frmModificaScontiArticoli(QWidget* genitore)
    : Finestra(genitore, QStringLiteral("frmModificaScontiArticoli"), QStringLiteral("Modifica sconti articoli"),
               QStringLiteral("ModificaScontiArticoli.htm"))
{
    auto* campi = new QFormLayout;
    ModificaMassiva::CampiSconti(this, campi, txtSc);
    txtFornitore = ModificaMassiva::CasellaFornitoreTesto(this);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Fornitore"), txtFornitore), txtFornitore);
    m_fornitore = new ModificaMassiva::CasellaFornitore(txtFornitore, cmdAbort);
    Corpo()->addLayout(campi);
    Completa();
    txtSc[0]->setFocus();
}

void frmModificaScontiArticoli::cmdOk_Click()
{
    // Stops before the discounts are even read when the supplier box doesn't verify. Id() is read
    // further down, after this check, so that it matches the text just verified.
    if (!m_fornitore->Verifica())
        return;
    const std::array<decimale::Numero, 3> sconti = ModificaMassiva::Sconti(txtSc);
    // Blank discounts aren't refused outright: the user is asked, and on a yes the blank boxes go
    // on with the values Sconti() gave them.
    if (ModificaMassiva::Vuoti(txtSc) && !modMessaggi::ChiediConfermaNo(mm::TestoScontiMancanti()))
        return;
    const qint64 fornitore = m_fornitore->Id();
    EseguiConNotifiche(
        QStringLiteral("Questa operazione modificherà gli sconti di "),
        QStringLiteral("Premere SI per modificare gli sconti, premere NO per non modificare gli sconti."),
        [&](modErroriCondivisione::Scrittura& s, const QStringList& codici) {
            mm::ModificaSconti(s, Contesto::Corrente(), codici, sconti, fornitore);
        },
        mm::TestoScontiModificati(), mm::TestoScontiNonModificati());
}
