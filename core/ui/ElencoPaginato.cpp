/*
 * Drives a list dialog whose grid reads a paged model through an identity proxy, so the set of
 * rows can be replaced while the grid keeps the same model. Row changes made by code go through
 * Seleziona, which makes sure RigaCambiata runs to bring the buttons in line. Adding and changing
 * pass parameters on StackParametri, open the edit window by name, then read the rows again around
 * the key that should be current. Deleting runs the caller's function inside EseguiScrittura and
 * takes the row off the list only if that succeeded. Keys handled here have two parts, the date
 * and then the id.
 */
#include "core/ui/ElencoPaginato.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/Contesto.h"
#include "platform/Database.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "platform/ui/Modale.h"
#include "core/ui/modFinestre.h"
#include "platform/ui/ModelloPaginato.h"

// The model as the grid sees it: the rows' own looks asked of the window.
class ElencoPaginato::Aspetti : public QIdentityProxyModel {
public:
    explicit Aspetti(ElencoPaginato* finestra) : QIdentityProxyModel(finestra), m_finestra(finestra) {}
    QVariant data(const QModelIndex& indice, int ruolo) const override
    {
        // These four roles stop here and never reach the source model: an invalid value from
        // Aspetto leaves the cell with its default look. Row and column pass unchanged because the
        // proxy keeps the source's positions.
        if (indice.isValid()
            && (ruolo == Qt::ForegroundRole || ruolo == Qt::DecorationRole || ruolo == Qt::CheckStateRole || ruolo == Qt::ToolTipRole))
            return m_finestra->Aspetto(indice.row(), indice.column(), ruolo);
        return QIdentityProxyModel::data(indice, ruolo);
    }

private:
    ElencoPaginato* m_finestra;
};

ElencoPaginato::ElencoPaginato(QWidget* genitore, const char* nome, const QString& titolo, const QString& guida)
    : QDialog(genitore)
{
    setObjectName(QLatin1String(nome));
    setWindowTitle(titolo);
    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_aspetti = new Aspetti(this);
    DBGrid1->setModel(m_aspetti);
    // The selection model is made by setModel, so this connection must come after it. It stays
    // good for the window's life because later only the proxy's source changes, not the grid's
    // model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        m_rigaSeguita = true;
        RigaCambiata();
    });
    cmdIns = Controlli::Pulsante(this, "cmdIns", QStringLiteral("&Aggiungi"));
    cmdVar = Controlli::Pulsante(this, "cmdVar", QStringLiteral("&Modifica"));
    cmdDel = Controlli::Pulsante(this, "cmdDel", QStringLiteral("&Elimina"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    m_sopra = new QVBoxLayout;
    m_sotto = new QVBoxLayout;
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(m_sopra);
    sinistra->addWidget(DBGrid1, 1);
    sinistra->addLayout(m_sotto);
    auto* corpo = new QHBoxLayout(this);
    corpo->addLayout(sinistra, 1);
    corpo->addLayout(Controlli::ColonnaPulsanti({cmdIns, cmdVar, cmdDel, cmdChiudi, cmdHelp}));
    resize(720, 520);

    connect(cmdIns, &QPushButton::clicked, this, [this] { cmdIns_Click(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { cmdVar_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // A double click does not pass through the button, so its enabled state has to be checked
    // here.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (cmdVar->isEnabled())
            cmdVar_Click();
    });
    modFinestre::ImpostaArgomentoGuida(this, guida);
    modFinestre::ImpostaRidimensionabile(this);
    // The grid would take Ins and Del for itself: the window sees them first.
    DBGrid1->installEventFilter(this);
}

// Needs a model that is not null.
void ElencoPaginato::ImpostaModello(std::unique_ptr<ModelloPaginato> modello, const QList<int>& nascoste, int larga)
{
    // The proxy moves to the new model first: the assignment below destroys the old one, which the
    // proxy must no longer be using.
    m_aspetti->setSourceModel(modello.get());
    m_modello = std::move(modello);
    const int colonne = m_aspetti->columnCount();
    // Columns are hidden before the widths are set, since AdattaColonne picks the last visible
    // column when `larga` is -1.
    for (int c = 0; c < colonne; ++c)
        DBGrid1->setColumnHidden(c, nascoste.contains(c));
    // Rows read as the grid scrolls widen the columns; a set read again is measured anew.
    Controlli::AdattaColonne(DBGrid1, larga);
    Seleziona(m_modello->rowCount() > 0 ? 0 : -1);
}

void ElencoPaginato::Seleziona(int riga)
{
    // The grid signals only when the current row really changes. The flag, cleared here and set by
    // that signal's handler, tells whether RigaCambiata has already run: asking for row 3 while
    // row 3 is current gives no signal, so it is called at the end instead.
    m_rigaSeguita = false;
    if (riga >= 0 && riga < m_aspetti->rowCount()) {
        DBGrid1->setCurrentIndex(m_aspetti->index(riga, 0));
        DBGrid1->scrollTo(m_aspetti->index(riga, 0));
    } else {
        DBGrid1->setCurrentIndex(QModelIndex());
    }
    // The rows changed under a row that stayed current: followed once here.
    if (!m_rigaSeguita)
        RigaCambiata();
}

void ElencoPaginato::Rileggi(const QVariantList& chiave)
{
    const int riga = m_modello->Segui(chiave);
    // A negative row from Segui falls back to the first row, or to none in an empty list.
    Seleziona(riga >= 0 ? riga : (m_modello->rowCount() > 0 ? 0 : -1));
}

void ElencoPaginato::Eliminata(const QVariantList& chiave)
{
    // Taken before the model drops the row, which can move the grid's current index. The same
    // number then points at the row that followed; if row 9 was the last of 10, the 9 rows left
    // bring it down to 8.
    const int riga = RigaCorrente();
    m_modello->RigaEliminata(chiave);
    const int righe = m_modello->rowCount();
    Seleziona(righe == 0 ? -1 : qMin(qMax(riga, 0), righe - 1));
}

int ElencoPaginato::RigaCorrente() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QVariant ElencoPaginato::Valore(int riga, int colonna) const
{
    return m_modello ? m_modello->index(riga, colonna).data() : QVariant();
}

QVariantList ElencoPaginato::ChiaveCorrente() const
{
    const int riga = RigaCorrente();
    return riga >= 0 && m_modello ? m_modello->Chiave(riga) : QVariantList();
}

std::function<QVariant(bool)> ElencoPaginato::Scorrimento(int parte)
{
    // The function keeps a pointer to this window, so it must not be called after the list is
    // gone.
    return [this, parte](bool avanti) -> QVariant {
        const int riga = RigaCorrente();
        if (riga < 0 || !m_modello)
            return {};
        const int nuova = riga + (avanti ? 1 : -1);
        // With 50 rows read and row 49 current, a step forward asks for row 50 and fetches more
        // first. The range is tested again afterwards, because the fetch may bring nothing; the
        // current row then stays put.
        if (nuova >= m_modello->rowCount() && m_modello->canFetchMore(QModelIndex()))
            m_modello->fetchMore(QModelIndex());
        if (nuova < 0 || nuova >= m_modello->rowCount())
            return {};
        Seleziona(nuova);
        return m_modello->Chiave(nuova).value(parte);
    };
}

void ElencoPaginato::Fuoco()
{
    // RigaCambiata disables the grid when there are no rows, and a disabled grid cannot take the
    // focus.
    if (m_modello && m_modello->rowCount() > 0)
        DBGrid1->setFocus();
    else
        cmdIns->setFocus();
}

QVariant ElencoPaginato::Aspetto(int, int, int) const { return {}; }

void ElencoPaginato::RigaCambiata()
{
    const bool righe = m_modello && m_modello->rowCount() > 0;
    DBGrid1->setEnabled(righe);
    // Changing needs only some rows, deleting also a current one; Modifica itself does nothing
    // when there is no current key.
    cmdVar->setEnabled(righe);
    cmdDel->setEnabled(righe && RigaCorrente() >= 0);
}

namespace {
// Ins and Del without Shift, Ctrl or Alt.
int TastoInsCanc(QKeyEvent* e)
{
    // The keypad modifier is not among those tested, so Ins and Del on the numeric keypad count
    // too.
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return 0;
    return e->key() == Qt::Key_Insert || e->key() == Qt::Key_Delete ? e->key() : 0;
}
}  // namespace

void ElencoPaginato::keyPressEvent(QKeyEvent* e)
{
    if (const int t = TastoInsCanc(e)) {
        if (t == Qt::Key_Insert && cmdIns->isEnabled())
            cmdIns_Click();
        else if (t == Qt::Key_Delete && cmdDel->isEnabled())
            cmdDel_Click();
        // The key is used up even when its button is disabled.
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ElencoPaginato::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == DBGrid1 && evento->type() == QEvent::KeyPress && TastoInsCanc(static_cast<QKeyEvent*>(evento))) {
        keyPressEvent(static_cast<QKeyEvent*>(evento));
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool ElencoPaginato::PermessoRegistrazioni(int azione)
{
    constexpr int AreaPrimanota = 11;
    constexpr int AreaContabilita = 13;
    Contesto& c = Contesto::Corrente();
    // The second right is not asked once the first is refused, so the user gets one refusal at
    // most.
    return permessi::VerificaPermesso(c, AreaContabilita, azione) && permessi::VerificaPermesso(c, AreaPrimanota, azione);
}

void ElencoPaginato::Aggiungi(const QString& finestra)
{
    if (!PermessoRegistrazioni(2))
        return;
    ApriModifica(finestra, modArchivi::AzAggiunta);
    Fuoco();
}

void ElencoPaginato::Modifica(const QString& finestra)
{
    // The key is tested before the rights, so that without a current row no refusal is shown.
    if (ChiaveCorrente().size() != 2 || !PermessoRegistrazioni(3))
        return;
    ApriModifica(finestra, modArchivi::AzModifica);
    Fuoco();
}

void ElencoPaginato::ApriModifica(const QString& finestra, int azione)
{
    if (azione == modArchivi::AzModifica)
        StackParametri::Push(ChiaveCorrente().at(1).toInt());
    StackParametri::Push(azione);
    std::unique_ptr<QDialog> f(RegistroFinestre::Crea(finestra, this));
    if (!f) {
        // No window was made to take the parameters, so as many are removed as were pushed: one
        // for an add, two for a change. Left there, they would be taken by the next reader of the
        // stack.
        StackParametri::Pop();
        if (azione == modArchivi::AzModifica)
            StackParametri::Pop();
        modMessaggi::SegnalaErroreInterno(RegistroFinestre::TestoNonRegistrata(finestra));
        return;
    }
    // Element 1 of the key is the id, so the edit window's moves receive the id of the row
    // reached.
    if (auto* r = qobject_cast<FinestraRecordBase*>(f.get()))
        r->ImpostaScorrimento(Scorrimento(1));
    Modale::Mostra(f.get());
    const QVariant salvato = f->property("idUltimoSalvato");
    const QVariant data = f->property("dataUltimoSalvato");
    // An add shows the row added; a change stays where "&Prec." and "&Succ." left the list,
    // on the row as saved when it is the one saved last.
    QVariantList chiave = ChiaveCorrente();
    // If a change opened on id 7 was saved and the user then moved to id 9, the ids differ and the
    // list stays on 9. If 9 was saved last, its key is rebuilt with the saved date, which may
    // differ from the one in the list. When nothing was saved the current key is kept.
    if (salvato.isValid()
        && (azione == modArchivi::AzAggiunta || (chiave.size() == 2 && chiave.at(1).toLongLong() == salvato.toLongLong())))
        chiave = QVariantList{data, salvato};
    f.reset();
    Rileggi(chiave);
}

void ElencoPaginato::EliminaCorrente(const std::function<void(modErroriCondivisione::Scrittura&, qint32 id)>& elimina,
                                     const QString& messaggioInUso)
{
    const QVariantList chiave = ChiaveCorrente();
    if (chiave.size() != 2)
        return;
    const qint32 id = chiave.at(1).toInt();
    bool inUso = false;
    const bool eliminata = modErroriCondivisione::EseguiScrittura(
        Contesto::Corrente().Db(), [&](modErroriCondivisione::Scrittura& s) { elimina(s, id); },
        [&](const db::ErroreDb& e) {
            // Only a reference error is marked as a row in use; other errors get the other return
            // value and leave the flag alone.
            if (e.numero() != db::ErrRiferimento)
                return 1;
            inUso = true;
            return 2;
        });
    // The message waits until EseguiScrittura has returned, so no dialog is open in the middle of
    // the write.
    if (inUso)
        modMessaggi::Notifica(messaggioInUso);
    if (eliminata)
        Eliminata(chiave);
}
