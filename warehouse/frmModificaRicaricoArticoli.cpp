/*
 * Collects four band percentages and applies them together to the listed articles. The constructor
 * builds the boxes in a loop, so txtRicar[n] belongs to the band labelled n + 1. On OK the four
 * texts become one array, which the lambda given to the base class's EseguiConNotifiche passes to
 * ModificaRicarichi.
 */
#include "warehouse/frmModificaRicaricoArticoli.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "warehouse/modModificheMassive.h"

namespace mm = modModificheMassive;

REGISTRA_FINESTRA(frmModificaRicaricoArticoli)

frmModificaRicaricoArticoli::frmModificaRicaricoArticoli(QWidget* genitore)
    : Finestra(genitore, QStringLiteral("frmModificaRicaricoArticoli"), QStringLiteral("Modifica ricarico articoli"),
               QStringLiteral("ModificaRicaricoArticoli.htm"))
{
    auto* campi = new QFormLayout;
    for (int n = 0; n < 4; ++n) {
        const QByteArray nome = "txtRicar" + QByteArray::number(n + 1);
        txtRicar[n] = ModificaMassiva::CasellaNumero(this, nome.constData(), 3, 2);
        campi->addRow(Controlli::Etichetta(this, QStringLiteral("Fascia %1").arg(n + 1), txtRicar[n]), txtRicar[n]);
    }
    Corpo()->addLayout(campi);
    Completa();
    txtRicar[0]->setFocus();
}

void frmModificaRicaricoArticoli::cmdOk_Click()
{
    std::array<decimale::Numero, 4> ricarichi{};
    bool vuoti = true;
    for (int n = 0; n < 4; ++n) {
        // Stays true only while every box so far is blank. With 30 in the first box and the others
        // empty it turns false at n = 0 and stays so: the change goes on, and the three blank
        // boxes are passed too, as whatever ValoreCasella gives for an empty text.
        vuoti = vuoti && txtRicar[n]->text().trimmed().isEmpty();
        ricarichi[n] = mm::ValoreCasella(txtRicar[n]->text());
    }
    if (vuoti) {
        modMessaggi::Messaggio(mm::TestoRicaricoMancante());
        txtRicar[0]->setFocus();
        return;
    }
    EseguiConNotifiche(
        QStringLiteral("Questa operazione modificherà i ricarichi di "),
        QStringLiteral("Premere SI per modificare i ricarichi, premere NO per non modificare i ricarichi."),
        [&](modErroriCondivisione::Scrittura& s, const QStringList& codici) { mm::ModificaRicarichi(s, codici, ricarichi); },
        mm::TestoRicarichiModificati(), mm::TestoRicarichiNonModificati());
}
