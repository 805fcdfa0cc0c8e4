/*
 * Lists the unloading lists and returns the chosen identifier through StackParametri. They are
 * read once, in the constructor, into m_liste, and the grid model is filled in the same order, so
 * a grid row is also an index into m_liste. OK and Visualizza both go through Corrente(); OK
 * records the identifier and closes, while Visualizza opens another window and comes back here.
 * The push of the result is left to done(), where every accept and reject ends up.
 */
#include "warehouse/frmScegliListaScarico.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmScegliListaScarico)

frmScegliListaScarico::frmScegliListaScarico(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmScegliListaScarico"));
    setWindowTitle(QStringLiteral("Selezione lista di scarico"));

    // The caller has found the file readable; one that fails now shows no lists.
    m_liste = ListeScarico::LeggiListe(Contesto::Corrente()).value_or(QList<ListeScarico::Lista>());
    m_modello = new QStandardItemModel(0, 2, this);
    m_modello->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Descrizione")});
    for (const ListeScarico::Lista& l : m_liste)
        m_modello->appendRow({new QStandardItem(ListeScarico::TestoData(l.data)), new QStandardItem(l.descrizione)});

    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    DBGrid1->setModel(m_modello);
    Controlli::AdattaColonne(DBGrid1);
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdVisualizza = Controlli::Pulsante(this, "cmdVisualizza", QStringLiteral("Visualizza"));
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));

    auto* principale = new QVBoxLayout(this);
    principale->addWidget(DBGrid1, 1);
    principale->addLayout(Controlli::RigaPulsanti({cmdOk, cmdVisualizza, cmdAbort}));
    resize(560, 380);

    connect(cmdOk, &QPushButton::clicked, this, &frmScegliListaScarico::cmdOk_Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &frmScegliListaScarico::cmdOk_Click);
    connect(cmdVisualizza, &QPushButton::clicked, this, &frmScegliListaScarico::cmdVisualizza_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    // With lists present the first is selected, so OK works at once; with none there is no current
    // row and Corrente() gives null.
    if (!m_liste.isEmpty())
        DBGrid1->setCurrentIndex(m_modello->index(0, 0));
    DBGrid1->setFocus();
}

const ListeScarico::Lista* frmScegliListaScarico::Corrente() const
{
    const int riga = DBGrid1->currentIndex().row();
    // The pointer refers into m_liste, which isn't changed after the constructor, so it stays
    // valid while the window lives.
    return riga >= 0 && riga < m_liste.size() ? &m_liste.at(riga) : nullptr;
}

void frmScegliListaScarico::cmdOk_Click()
{
    if (const ListeScarico::Lista* l = Corrente()) {
        // Set before accept(), which leads to done(), where the value is pushed.
        m_scelta = l->idLista;
        accept();
    }
}

void frmScegliListaScarico::cmdVisualizza_Click()
{
    if (const ListeScarico::Lista* l = Corrente()) {
        // The identifier is pushed last and so is the first to be popped, followed by the
        // description and the date; the window opened must pop them in that order.
        StackParametri::Push(l->data);
        StackParametri::Push(l->descrizione);
        StackParametri::Push(l->idLista);
        RegistroFinestre::Apri(QStringLiteral("frmVisualizzaListaScarico"), this);
    }
    DBGrid1->setFocus();
}

void frmScegliListaScarico::done(int risultato)
{
    // Guards against a second push if done() runs again: an extra value would stay on the stack
    // and be popped by someone expecting another parameter.
    if (!m_spinta) {
        m_spinta = true;
        StackParametri::Push(m_scelta);
    }
    QDialog::done(risultato);
}
