/*
 * Asks for one commission figure and hands it, with the article codes, to modModificheMassive. The
 * constructor adds the box to the window body and then calls Completa(). On OK the value is read
 * once, and EseguiConNotifiche from the base class takes the two question texts, the change itself
 * as a lambda, and the texts for the changed and unchanged outcomes.
 */
#include "warehouse/frmModificaProvvigioneArticoli.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "warehouse/modModificheMassive.h"

namespace mm = modModificheMassive;

REGISTRA_FINESTRA(frmModificaProvvigioneArticoli)

frmModificaProvvigioneArticoli::frmModificaProvvigioneArticoli(QWidget* genitore)
    : Finestra(genitore, QStringLiteral("frmModificaProvvigioneArticoli"), QStringLiteral("Modifica provvigione articoli"),
               QStringLiteral("ModificaProvvigioneArticoli.htm"))
{
    txtProvvigione = ModificaMassiva::CasellaNumero(this, "txtProvvigione", 3, 2);
    Corpo()->addWidget(Controlli::Etichetta(this, QStringLiteral("Introdurre la nuova provvigione"), txtProvvigione));
    Corpo()->addWidget(txtProvvigione);
    Completa();
    txtProvvigione->setFocus();
}

void frmModificaProvvigioneArticoli::cmdOk_Click()
{
    // A blank box, or one holding only spaces, is refused here, so a missing figure can't go on as
    // a value. A typed 0 isn't blank and passes as a commission of zero.
    if (txtProvvigione->text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(mm::TestoProvvigioneMancante());
        txtProvvigione->setFocus();
        return;
    }
    const decimale::Numero provvigione = mm::ValoreCasella(txtProvvigione->text());
    EseguiConNotifiche(
        QStringLiteral("Questa operazione modificherà le provvigioni di "),
        QStringLiteral("Premere SI per modificare le provvigioni, premere NO per non modificare le provvigioni."),
        [&](modErroriCondivisione::Scrittura& s, const QStringList& codici) { mm::ModificaProvvigione(s, codici, provvigione); },
        mm::TestoProvvigioniModificate(), mm::TestoProvvigioniNonModificate());
}
