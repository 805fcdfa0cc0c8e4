/*
 * Edits the shared ElencoUtenti through a list box whose row i stands for user i. Adding and
 * modifying push a user number counted from one on StackParametri and open frmUtentiEdit, which
 * pops it. Position is the link between box and list, so a change to ElencoUtenti is followed by
 * Aggiorna, which fills the box again.
 */
#include "core/frmUtentiBrowse.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmUtentiBrowse)

frmUtentiBrowse::frmUtentiBrowse(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmUtentiBrowse"));
    setWindowTitle(QStringLiteral("Selezione utente"));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SelezioneUtente.htm"));

    lbUtenti = new QListWidget(this);
    lbUtenti->setObjectName(QStringLiteral("lbUtenti"));
    cmdAggiungi = Controlli::Pulsante(this, "cmdAggiungi", QStringLiteral("&Aggiungi"));
    cmdModifica = Controlli::Pulsante(this, "cmdModifica", QStringLiteral("&Modifica"));
    cmdElimina = Controlli::Pulsante(this, "cmdElimina", QStringLiteral("&Elimina"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* principale = new QHBoxLayout(this);
    principale->addWidget(lbUtenti, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({cmdAggiungi, cmdModifica, cmdElimina, cmdChiudi, cmdAiuto}));
    resize(360, 260);

    connect(cmdAggiungi, &QPushButton::clicked, this, &frmUtentiBrowse::cmdAggiungi_Click);
    connect(cmdModifica, &QPushButton::clicked, this, &frmUtentiBrowse::cmdModifica_Click);
    connect(cmdElimina, &QPushButton::clicked, this, &frmUtentiBrowse::cmdElimina_Click);
    // Closes with accept, as the changes are already in ElencoUtenti.
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    connect(lbUtenti, &QListWidget::itemDoubleClicked, this, &frmUtentiBrowse::cmdModifica_Click);

    Aggiorna(0);
    lbUtenti->setFocus();
}

void frmUtentiBrowse::Aggiorna(int riga)
{
    lbUtenti->clear();
    for (const UtenteProgramma& u : ElencoUtenti)
        lbUtenti->addItem(u.Disabilitato ? u.Utente + QStringLiteral(" (disabilitato)") : u.Utente);
    const bool pieno = !ElencoUtenti.isEmpty();
    // An empty list skips the clamp, whose upper bound of -1 would lie below the lower one.
    // Otherwise the row is brought into range: after deleting row 2 of three users, 2 becomes 1,
    // and -1 becomes 0.
    if (pieno)
        lbUtenti->setCurrentRow(std::clamp(riga, 0, int(ElencoUtenti.size()) - 1));
    cmdModifica->setEnabled(pieno);
    cmdElimina->setEnabled(pieno);
}

void frmUtentiBrowse::cmdAggiungi_Click()
{
    // The entry is added before the window opens because frmUtentiEdit works on an existing one.
    // With three users the new one is the fourth, so 4 is pushed.
    ElencoUtenti.append(modUtenti::NuovoUtente());
    const int numero = int(ElencoUtenti.size());
    StackParametri::Push(qint32(numero));
    RegistroFinestre::Apri(QStringLiteral("frmUtentiEdit"), this);
    // A cancelled window leaves the new user without a name.
    if (ElencoUtenti.size() >= numero && ElencoUtenti.at(numero - 1).Utente.isEmpty()) {
        ElencoUtenti.removeAt(numero - 1);
        // The box has not been filled again since the append, so its current row is still the one
        // selected before "Aggiungi".
        Aggiorna(lbUtenti->currentRow());
        return;
    }
    Aggiorna(numero - 1);
}

void frmUtentiBrowse::cmdModifica_Click()
{
    // currentRow is -1 when nothing is selected.
    const int riga = lbUtenti->currentRow();
    if (riga < 0 || riga >= ElencoUtenti.size())
        return;
    // Row 0 travels as 1; frmUtentiEdit takes the one off again.
    StackParametri::Push(qint16(riga + 1));
    RegistroFinestre::Apri(QStringLiteral("frmUtentiEdit"), this);
    Aggiorna(riga);
}

void frmUtentiBrowse::cmdElimina_Click()
{
    const int riga = lbUtenti->currentRow();
    if (riga < 0 || riga >= ElencoUtenti.size())
        return;
    if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Sei sicuro di voler eliminare questo utente?")))
        return;
    ElencoUtenti.removeAt(riga);
    // The same row now holds the user who moved up into the gap, or is clamped to the new last
    // one.
    Aggiorna(riga);
}
