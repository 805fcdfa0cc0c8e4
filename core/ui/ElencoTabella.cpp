/*
 * Runs a browse window whose grid, buttons, keys and optional print menu act on the one recordset
 * held by m_dati. The constructor builds and connects the controls, and Carica then opens the
 * rows. Adding and changing go through ApriFinestraRecord, which leaves the action on
 * StackParametri for the edit window the derived class makes. Deleting goes either through the
 * register's own function or through modArchivi. The focus afterwards depends on the number of
 * rows.
 */
#include "core/ui/ElencoTabella.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/StackParametri.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/RegistroFinestre.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "core/ui/modFinestre.h"

ElencoTabella::ElencoTabella(QWidget* genitore, const Impostazioni& impostazioni) : QDialog(genitore), m_imp(impostazioni)
{
    setObjectName(m_imp.nome);
    setWindowTitle(m_imp.titolo);

    menuBar = nullptr;
    if (!m_imp.voceStampa.isEmpty() || m_imp.barraMenu) {
        menuBar = new QMenuBar(this);
        menuBar->setObjectName(QLatin1String(m_imp.nomeMenu));
    }
    // menuBar is not tested for null here, since a non-empty voceStampa has already made it above;
    // with barraMenu alone the bar does not get this menu.
    if (!m_imp.voceStampa.isEmpty()) {
        QMenu* stampe = menuBar->addMenu(QStringLiteral("St&ampe"));
        stampe->setObjectName(QStringLiteral("mnuStampe"));
        QAction* voce = stampe->addAction(m_imp.voceStampa);
        voce->setObjectName(QStringLiteral("mnuStampa"));
        connect(voce, &QAction::triggered, this, &ElencoTabella::mnuStampa_Click);
    }

    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");

    cmdIns = Controlli::Pulsante(this, "cmdIns", QStringLiteral("&Aggiungi"));
    cmdVar = Controlli::Pulsante(this, "cmdVar", QStringLiteral("&Modifica"));
    cmdDel = Controlli::Pulsante(this, "cmdDel", QStringLiteral("&Elimina"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdHelp = Controlli::Pulsante(this, m_imp.nomeAiuto, QStringLiteral("&?"));

    auto* tutto = new QVBoxLayout(this);
    if (menuBar)
        tutto->setMenuBar(menuBar);
    auto* riga = new QHBoxLayout;
    riga->addWidget(DBGrid1, 1);
    tutto->addLayout(riga, 1);
    m_sotto = new QVBoxLayout;
    tutto->addLayout(m_sotto);
    if (m_imp.pulsantiInRiga) {
        auto* pulsanti = new QHBoxLayout;
        for (QPushButton* b : Pulsanti())
            pulsanti->addWidget(b);
        tutto->addLayout(pulsanti);
    } else {
        riga->addLayout(Controlli::ColonnaPulsanti({cmdIns, cmdVar, cmdDel, cmdChiudi, cmdHelp}));
    }
    resize(560, 360);

    connect(cmdIns, &QPushButton::clicked, this, &ElencoTabella::cmdIns_Click);
    connect(cmdVar, &QPushButton::clicked, this, &ElencoTabella::cmdVar_Click);
    connect(cmdDel, &QPushButton::clicked, this, &ElencoTabella::cmdDel_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &ElencoTabella::cmdChiudi_Click);
    modFinestre::ImpostaArgomentoGuida(this, m_imp.guida);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { modArchivi::ModificaDaGriglia(*this); });
    connect(&m_dati, &ControlloDati::Reposition, this, &ElencoTabella::AggiornaPulsanti);

    // The grid would take Ins and Del for itself: the window sees them first.
    DBGrid1->installEventFilter(this);
    m_dati.Collega(DBGrid1);
    m_dati.Modello().ImpostaColonne(m_imp.colonne);
}

void ElencoTabella::Carica()
{
    m_dati.ApriTabella(modDatabase::Db(), m_imp.tabella, m_imp.sql, m_imp.valori);
    Controlli::AdattaColonne(DBGrid1, m_imp.colonnaLarga);
    // The grid is enabled before Fuoco runs, because Qt ignores setFocus on a disabled widget.
    AggiornaPulsanti();
    Fuoco();
}

void ElencoTabella::AggiornaPulsanti()
{
    const bool righe = m_dati.Recordset().RecordCount() > 0;
    DBGrid1->setEnabled(righe);
    cmdVar->setEnabled(righe);
    cmdDel->setEnabled(righe);
}

void ElencoTabella::Fuoco()
{
    if (m_dati.Recordset().RecordCount() > 0)
        DBGrid1->setFocus();
    else
        cmdIns->setFocus();
}

void ElencoTabella::cmdIns_Click()
{
    // Runs before ApriFinestraRecord pushes the action, so that the action lies on top of the
    // stack and what is pushed here comes out after it.
    PrimaDellaModifica();
    ApriFinestraRecord(modArchivi::AzAggiunta);
    Fuoco();
}

void ElencoTabella::cmdVar_Click()
{
    const db::Recordset& rs = m_dati.Recordset();
    // Leaves before PrimaDellaModifica, so that without a current row nothing stays behind on the
    // parameter stack.
    if (rs.Bof() || rs.Eof())
        return;
    PrimaDellaModifica();
    ApriFinestraRecord(modArchivi::AzModifica);
    Fuoco();
}

void ElencoTabella::ApriFinestraRecord(int azione)
{
    db::Recordset& rs = m_dati.Recordset();
    // An add may start on an empty table, with no row to read: the key then stays invalid, and
    // only a change uses it.
    const QVariant chiave = rs.Bof() || rs.Eof() ? QVariant() : rs.Campo(ColonnaChiave());
    {
        Clessidra c(this);
        StackParametri::Push(azione);
        std::unique_ptr<FinestraRecordBase> f(CreaFinestraRecord());
        if (azione == modArchivi::AzModifica)
            f->ApriChiave(chiave);
        MostraDaElenco(*f, rs, ColonnaChiave(), [this] { AggiuntaNonVisibile(); });
    }
    m_dati.Aggiorna();
}

void ElencoTabella::cmdDel_Click()
{
    const db::Recordset& rs = m_dati.Recordset();
    // PuoEliminare comes last, so a derived check can count on a current row.
    if (!rs.Bof() && !rs.Eof() && PuoEliminare()) {
        if (m_imp.elimina)
            EliminaConRecord();
        else
            modArchivi::EliminaRecord(*this, m_imp.domandaElimina, m_imp.messaggioInUso);
    }
    Fuoco();
}

void ElencoTabella::EliminaConRecord()
{
    if (!modMessaggi::ChiediConfermaNo(m_imp.domandaElimina))
        return;
    db::Recordset& rs = m_dati.Recordset();
    // Key and position are read now, because the deleted row can no longer give them after the
    // write.
    const QVariant chiave = rs.Campo(ColonnaChiave());
    const int posizione = rs.AbsolutePosition();
    const bool eliminato = modErroriCondivisione::EseguiScrittura(
        modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) { m_imp.elimina(s, chiave); },
        [this](const db::ErroreDb& e) {
            // Only a row still used by other tables is answered here, with the register's own
            // text; other errors go back as not handled.
            if (e.numero() != db::ErrRiferimento)
                return int(modErroriCondivisione::NonGestito);
            modMessaggi::Notifica(m_imp.messaggioInUso);
            return int(modErroriCondivisione::Abbandonato);
        });
    if (eliminato) {
        // The row that took its place, or the last one.
        rs.Requery();
        // Positions count from 0. Deleting row 4 of rows 0 to 4 leaves four, and min(4, 3) picks
        // row 3, the new last one; deleting row 1 keeps 1, where the next row now stands. With no
        // rows left the result would be -1, hence the test.
        if (rs.RecordCount() > 0)
            rs.SetAbsolutePosition(std::min(posizione, rs.RecordCount() - 1));
    }
    m_dati.Aggiorna();
    AggiornaPulsanti();
}

void ElencoTabella::mnuStampa_Click()
{
    if (m_imp.comandoStampa)
        return m_imp.comandoStampa(this);
    RegistroFinestre::ApriComando(m_imp.finestraStampa, m_imp.codiceStampa, this);
}

void ElencoTabella::keyPressEvent(QKeyEvent* e)
{
    if (!modArchivi::TastiInsCanc(*this, e))
        QDialog::keyPressEvent(e);
}

bool ElencoTabella::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Returning true keeps the key from the grid; a key that TastiInsCanc does not use goes on to
    // it.
    if (oggetto == DBGrid1 && evento->type() == QEvent::KeyPress)
        return modArchivi::TastiInsCanc(*this, static_cast<QKeyEvent*>(evento));
    return QDialog::eventFilter(oggetto, evento);
}

void ElencoTabella::done(int risultato)
{
    // "Chiudi" and Esc both arrive here through reject(), so the hook runs for either, before
    // QDialog hides the window.
    AllaChiusura();
    QDialog::done(risultato);
}
