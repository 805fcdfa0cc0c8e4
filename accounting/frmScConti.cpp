/*
 * Lets the user pick one account among the rows a search found and hands its code back to the
 * search. While the program loads, a static initialiser registers a callback with modConti; each
 * call builds the dialog on the found rows, runs it modally and turns the outcome into a code or
 * nullopt. Inside the dialog, Data1 ties the recordset to the grid, and its current record is the
 * one OK takes.
 */
#include "accounting/frmScConti.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/modConti.h"
#include "core/ui/Controlli.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/ui/Modale.h"

namespace {

// The window is the chooser of every account search.
const bool registrata = (modConti::ImpostaSceltaConto([](db::Recordset& trovati) -> std::optional<QString> {
                             // The account box being looked up is not left by the chooser taking the keyboard.
                             const modScelte::RicercaInCorso ricerca;
                             // The wait cursor covers only the building of the window. Qt stacks
                             // override cursors, so it is taken off before the modal loop;
                             // otherwise the user would choose under an hourglass.
                             QApplication::setOverrideCursor(Qt::WaitCursor);
                             frmScConti finestra(trovati, QApplication::activeWindow());
                             QApplication::restoreOverrideCursor();
                             // Any outcome but Accepted gives nullopt, which tells a cancelled
                             // choice from a code.
                             if (Modale::Mostra(&finestra) != QDialog::Accepted)
                                 return std::nullopt;
                             return finestra.Scelto();
                         }),
                         true);

}  // namespace

frmScConti::frmScConti(const db::Recordset& trovati, QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmScConti"));
    setWindowTitle(QStringLiteral("Scelta conto"));

    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");

    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* pulsanti = Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp});
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1);
    l->addLayout(pulsanti);
    resize(520, 320);

    Data1.Collega(DBGrid1);
    Data1.Modello().ImpostaColonne({{QStringLiteral("Conto"), QStringLiteral("idConto"), {}},
                                    {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}}});
    // The rows stay the caller's: the window shows a copy, on its first row.
    Data1.Recordset() = trovati;
    Data1.Recordset().MoveFirst();
    Data1.Aggiorna();

    connect(cmdOk, &QPushButton::clicked, this, &frmScConti::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &frmScConti::cmdAbort_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SceltaConto.htm"));
    // A double click runs the same slot as OK, so it also passes the check for a current record.
    connect(DBGrid1, &QTableView::doubleClicked, this, &frmScConti::cmdOk_Click);

}

void frmScConti::cmdOk_Click()
{
    const db::Recordset& rs = Data1.Recordset();
    // Without a current record, as when the list is empty, OK does nothing and the window stays
    // open.
    if (rs.Bof() || rs.Eof())
        return;
    // Stored before accept(), because the callback reads Scelto() as soon as the modal loop ends.
    m_scelto = rs.Campo(QStringLiteral("idConto")).toString();
    accept();
}

void frmScConti::cmdAbort_Click() { reject(); }
