#include "core/ui/Griglia.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include "core/modMessaggi.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/modFinestre.h"

namespace griglie {

// ---- common ----

int ModelloGriglia::rowCount(const QModelIndex& genitore) const { return genitore.isValid() ? 0 : NumeroRighe() + 1; }

int ModelloGriglia::columnCount(const QModelIndex& genitore) const { return genitore.isValid() ? 0 : Colonne(); }

QVariant ModelloGriglia::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid())
        return {};
    const int riga = indice.row();
    const int colonna = indice.column();
    if (ruolo == Qt::DisplayRole)
        return RigaNuova(riga) ? QString() : Mostra(riga, colonna);
    if (ruolo == Qt::EditRole)
        return RigaNuova(riga) ? QString() : TestoModifica(riga, colonna);
    if (ruolo == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignVCenter | (AllineaADestra(colonna) ? Qt::AlignRight : Qt::AlignLeft)));
    return {};
}

QVariant ModelloGriglia::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole)
        return {};
    if (orientamento == Qt::Vertical)
        return RigaNuova(sezione) ? QStringLiteral("*") : QString::number(sezione + 1);
    return sezione < m_titoli.size() ? m_titoli.at(sezione) : QString();
}

Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (indice.isValid() && Modificabile(indice.column()) && !m_bloccate.contains(indice.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloGriglia::setData(const QModelIndex& indice, const QVariant& valore, int ruolo)
{
    // Never again while a value is checked or stored: an editor is committed once.
    if (m_memorizzando || !indice.isValid() || ruolo != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    m_memorizzando = true;
    QString testo = valore.toString();
    int riga = indice.row();
    const bool accettato = Controlla(riga, indice.column(), testo);
    if (accettato) {
        if (RigaNuova(riga))
            riga = Accoda();
        Memorizza(riga, indice.column(), testo);
        RigaCambiata(riga);
        emit ColonnaAggiornata(riga, indice.column());
        emit Modificato();
    }
    m_memorizzando = false;
    if (m_conferme == 0)
        EseguiRinviate();
    return accettato;
}

bool ModelloGriglia::removeRows(int riga, int quante, const QModelIndex& genitore)
{
    if (genitore.isValid() || quante != 1 || riga < 0 || riga >= NumeroRighe())
        return false;
    beginRemoveRows(QModelIndex(), riga, riga);
    EliminaRiga(riga);
    endRemoveRows();
    emit RigaEliminata(riga);
    emit Modificato();
    return true;
}

void ModelloGriglia::BloccaColonna(int colonna, bool bloccata)
{
    if (bloccata)
        m_bloccate.insert(colonna);
    else
        m_bloccate.remove(colonna);
}

QList<Voce> ModelloGriglia::ValoriColonna(int) const { return {}; }

char16_t ModelloGriglia::FiltraTasto(int, int, char16_t tasto, modTastiera::StatoCasella&) { return tasto; }

EsitoTasto ModelloGriglia::TastoGiu(int, int, int, Qt::KeyboardModifiers) { return EsitoTasto::NonGestito; }

QString ModelloGriglia::TestoModifica(int riga, int colonna) const { return Mostra(riga, colonna).trimmed(); }

bool ModelloGriglia::AllineaADestra(int) const { return false; }

void ModelloGriglia::Aggiorna()
{
    beginResetModel();
    endResetModel();
}

void ModelloGriglia::DopoConferma(std::function<void()> finestra)
{
    m_rinviate.append(std::move(finestra));
    if (!InConferma())
        EseguiRinviate();
}

void ModelloGriglia::EseguiRinviate()
{
    // A commit begun meanwhile runs them at its end.
    while (!InConferma() && !m_rinviate.isEmpty())
        m_rinviate.takeFirst()();
}

ModelloGriglia::Conferma::Conferma(ModelloGriglia* modello, bool subito) : m_modello(modello), m_subito(subito)
{
    if (m_modello)
        ++m_modello->m_conferme;
}

ModelloGriglia::Conferma::~Conferma()
{
    if (!m_modello || --m_modello->m_conferme > 0 || m_modello->m_rinviate.isEmpty())
        return;
    if (m_subito)
        m_modello->EseguiRinviate();
    else
        QMetaObject::invokeMethod(
            m_modello, [m = m_modello] { if (m) m->EseguiRinviate(); }, Qt::QueuedConnection);
}

bool ModelloGriglia::Rifiuta(const QString& messaggio)
{
    modMessaggi::Messaggio(messaggio);
    return false;
}

int ModelloGriglia::Accoda()
{
    // The new-row line becomes the entry and a new one opens below it: the cell being typed,
    // the current cell and a cell just clicked stay on the entry.
    const int n = NumeroRighe();
    beginInsertRows(QModelIndex(), n + 1, n + 1);
    AggiungiRiga();
    endInsertRows();
    emit headerDataChanged(Qt::Vertical, n, n + 1);
    return n;
}

void ModelloGriglia::RigaCambiata(int riga) { emit dataChanged(index(riga, 0), index(riga, Colonne() - 1)); }

// ---- the view ----

namespace {

// A list takes what is typed as the start of an item's code ("22" for "Iva 22%") before
// its text: keys typed in quick succession make one code.
int PerCodice(QComboBox* lista, const QString& tasto)
{
    if (tasto.isEmpty() || !tasto.at(0).isPrint())
        return -1;
    const qint64 ora = QDateTime::currentMSecsSinceEpoch();
    const bool seguito = ora - lista->property("digitatoAlle").toLongLong() < QApplication::keyboardInputInterval();
    const QString digitato = (seguito ? lista->property("digitato").toString() : QString()) + tasto;
    lista->setProperty("digitatoAlle", ora);
    lista->setProperty("digitato", digitato);
    const int trovato = lista->findData(digitato, Qt::UserRole, Qt::MatchFixedString);
    return trovato >= 0 ? trovato : lista->findData(digitato, Qt::UserRole, Qt::MatchStartsWith);
}

// The item an arrow, Page Up/Down, Home or End leads to from the list's current one.
int VoceVicina(const QComboBox* lista, int tasto)
{
    const int ultima = lista->count() - 1;
    const int ora = lista->currentIndex();
    const int pagina = std::max(1, lista->maxVisibleItems() - 1);
    switch (tasto) {
    case Qt::Key_Up: return ora < 0 ? 0 : std::max(0, ora - 1);
    case Qt::Key_Down: return std::min(ultima, ora + 1);
    case Qt::Key_PageUp: return std::max(0, ora - pagina);
    case Qt::Key_PageDown: return std::min(ultima, std::max(0, ora) + pagina);
    case Qt::Key_Home: return 0;
    default: return ultima;
    }
}

// A typed code in the list's open popup too, whose view takes the keys.
class CodiceNellaListaAperta : public QObject {
public:
    explicit CodiceNellaListaAperta(QComboBox* lista) : QObject(lista), m_lista(lista) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int trovato = PerCodice(m_lista, static_cast<QKeyEvent*>(evento)->text());
            if (trovato >= 0) {
                m_lista->view()->setCurrentIndex(m_lista->model()->index(trovato, m_lista->modelColumn()));
                return true;
            }
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    QComboBox* m_lista;
};

// Opens a line edit with the column's key filter, or a list for a column with a value list;
// a refused value keeps the edit open on the text typed.
class DelegatoGriglia : public QStyledItemDelegate {
public:
    explicit DelegatoGriglia(GrigliaRegistrazione* griglia) : QStyledItemDelegate(griglia), m_griglia(griglia) {}

    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem&, const QModelIndex& indice) const override
    {
        ModelloGriglia* m = m_griglia->Modello();
        const QList<Voce> voci = m->ValoriColonna(indice.column());
        if (!voci.isEmpty()) {
            auto* lista = new QComboBox(genitore);
            for (const Voce& v : voci)
                lista->addItem(v.testo, v.valore);
            // Choosing an item ends the edit; the cell stays current and the grid takes the
            // focus back from the popup (else the window would give it to its next control).
            // The open list takes a typed code too.
            lista->view()->installEventFilter(new CodiceNellaListaAperta(lista));
            connect(lista, &QComboBox::activated, this, [this, lista] {
                auto* d = const_cast<DelegatoGriglia*>(this);
                emit d->commitData(lista);
                d->Chiudi(lista, QAbstractItemDelegate::NoHint);
                m_griglia->setFocus(Qt::OtherFocusReason);
            });
            return lista;
        }
        auto* casella = new QLineEdit(genitore);
        // A filter may rewrite the text ("+" on a date), which does not count as typed.
        connect(casella, &QLineEdit::textChanged, casella, [casella] { casella->setProperty("cambiata", true); });
        const QPersistentModelIndex p(indice);
        filtrocasella::Applica(casella, [m, p](char16_t tasto, modTastiera::StatoCasella& cella) -> char16_t {
            return p.isValid() ? m->FiltraTasto(p.row(), p.column(), tasto, cella) : tasto;
        });
        return casella;
    }

    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        const QString testo = indice.data(Qt::EditRole).toString();
        if (auto* lista = qobject_cast<QComboBox*>(editor)) {
            lista->setCurrentIndex(lista->findData(testo, Qt::UserRole, Qt::MatchFixedString));
            if (lista->currentIndex() < 0)
                lista->setCurrentIndex(lista->findData(testo.toInt()));
            return;
        }
        if (auto* casella = qobject_cast<QLineEdit*>(editor)) {
            // Not again while typing: the model's row count changes under an open editor.
            if (casella->property("caricata").toBool())
                return;
            casella->setText(testo);
            casella->selectAll();
            casella->setProperty("caricata", true);
            casella->setProperty("cambiata", false);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modello, const QModelIndex& indice) const override
    {
        if (auto* lista = qobject_cast<QComboBox*>(editor)) {
            if (lista->currentIndex() >= 0)
                modello->setData(indice, lista->currentData().toString());
            return;
        }
        if (auto* casella = qobject_cast<QLineEdit*>(editor)) {
            if (casella->property("cambiata").toBool())
                modello->setData(indice, casella->text());
        }
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        auto* casella = qobject_cast<QLineEdit*>(oggetto);
        if (casella && evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            const QModelIndex indice = m_griglia->currentIndex();
            ModelloGriglia* m = m_griglia->Modello();
            const EsitoTasto esito = m->TastoGiu(indice.row(), indice.column(), k->key(), k->modifiers());
            if (esito == EsitoTasto::Cambiato) {
                Chiudi(casella, QAbstractItemDelegate::NoHint);
                return true;
            }
            if (esito == EsitoTasto::Ingoiato)
                return true;
            QAbstractItemDelegate::EndEditHint passo = QAbstractItemDelegate::NoHint;
            const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab: break;  // along the row, below
            case Qt::Key_Return:
            case Qt::Key_Enter: passo = QAbstractItemDelegate::EditNextItem; break;
            default: return QStyledItemDelegate::eventFilter(oggetto, evento);
            }
            // The value stored, the edit closed and the move made before any notice the value
            // calls for.
            const ModelloGriglia::Conferma conferma(m, false);
            if (casella->property("cambiata").toBool()) {
                const QPointer<QLineEdit> viva(casella);
                m_controllo = true;
                const bool accettato = m->setData(indice, casella->text());
                m_controllo = false;
                if (!viva)
                    return true;
                if (!accettato) {
                    // The text typed stays, to be corrected; left as it is, it is not checked
                    // again and the cell keeps its old value.
                    casella->selectAll();
                    casella->setProperty("cambiata", false);
                    return true;
                }
                casella->setProperty("cambiata", false);
            }
            Chiudi(casella, passo);
            if (tab)
                m_griglia->Tabula(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier), indice.row(), indice.column());
            return true;
        }
        // A list cell: Tab and Enter store the item chosen and move on as from a typed cell;
        // neither reaches the window.
        auto* lista = qobject_cast<QComboBox*>(oggetto);
        if (lista && evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                const QModelIndex cella = m_griglia->currentIndex();
                emit commitData(lista);
                Chiudi(lista, QAbstractItemDelegate::NoHint);
                m_griglia->Tabula(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier), cella.row(), cella.column());
                return true;
            }
            case Qt::Key_Return:
            case Qt::Key_Enter:
                emit commitData(lista);
                Chiudi(lista, QAbstractItemDelegate::EditNextItem);
                return true;
            // The arrows move along the list and Enter takes the item: the list's own would take
            // it at once and end the edit, the next arrow then moving in the grid.
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                if (k->modifiers() & Qt::AltModifier)
                    break;
                lista->setCurrentIndex(VoceVicina(lista, k->key()));
                return true;
            default:
                if (const int trovato = PerCodice(lista, k->text()); trovato >= 0) {
                    lista->setCurrentIndex(trovato);
                    return true;
                }
                break;
            }
        }
        // The message of a refusal takes the focus: the check under way is not run again.
        if (casella && evento->type() == QEvent::FocusOut && m_controllo)
            return true;
        return QStyledItemDelegate::eventFilter(oggetto, evento);
    }

private:
    // Ends the edit, unless the value stored made the model read its rows again, which closed
    // the editor already.
    void Chiudi(QWidget* editor, QAbstractItemDelegate::EndEditHint passo)
    {
        if (m_griglia->indexWidget(m_griglia->currentIndex()) == editor)
            emit closeEditor(editor, passo);
    }

    GrigliaRegistrazione* m_griglia;
    bool m_controllo = false;
};

}  // namespace

GrigliaRegistrazione::GrigliaRegistrazione(QWidget* genitore) : QTableView(genitore)
{
    setItemDelegate(new DelegatoGriglia(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Tab is the grid's own: along the row, then out (Tabula).
    setTabKeyNavigation(true);
}

bool GrigliaRegistrazione::CellaLista(const QModelIndex& indice) const
{
    return m_modello && indice.isValid() && !m_modello->ValoriColonna(indice.column()).isEmpty()
           && (m_modello->flags(indice) & Qt::ItemIsEditable);
}

void GrigliaRegistrazione::ApriLista(const QModelIndex& indice)
{
    if (!CellaLista(indice))
        return;
    if (state() != QAbstractItemView::EditingState || currentIndex() != indice) {
        setCurrentIndex(indice);
        edit(indice);
    }
    if (auto* lista = qobject_cast<QComboBox*>(indexWidget(indice)))
        lista->showPopup();
}

int GrigliaRegistrazione::PrimaColonna() const
{
    for (int c = 0; m_modello && c < m_modello->columnCount(); ++c)
        if (!isColumnHidden(c))
            return c;
    return 0;
}

void GrigliaRegistrazione::Tabula(bool avanti, int riga, int colonna)
{
    if (riga < 0) {
        riga = currentIndex().row();
        colonna = currentIndex().column();
    }
    const int colonne = m_modello ? m_modello->columnCount() : 0;
    const int passo = avanti ? 1 : -1;
    // Along the row, then on into the next row (back into the previous one): Tab is the
    // Right arrow of the cells that take a value.
    for (int r = riga, c = colonna + passo; m_modello && r >= 0 && r < m_modello->rowCount(); c += passo) {
        if (c < 0 || c >= colonne) {
            r += passo;
            c = avanti ? -1 : colonne;
            continue;
        }
        const QModelIndex cella = m_modello->index(r, c);
        if (!isColumnHidden(c) && (m_modello->flags(cella) & Qt::ItemIsEditable)) {
            setCurrentIndex(cella);
            return;
        }
    }
    // Past the new-row line's last cell (or before the first row's first): the window's next field.
    modFinestre::SpostaFuoco(this, avanti);
}

void GrigliaRegistrazione::FuocoNellaGriglia()
{
    QWidget* editor = InModifica() ? indexWidget(currentIndex()) : nullptr;
    (editor && editor->isVisible() ? editor : static_cast<QWidget*>(this))->setFocus();
}

void GrigliaRegistrazione::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint passo)
{
    QWidget* finestra = window();
    const bool suo = editor && finestra->focusWidget() == editor;
    QTableView::closeEditor(editor, passo);
    // The window active, Qt has given it to the grid or to the next cell's editor already.
    const QWidget* ora = finestra->focusWidget();
    if (suo && (!ora || ora == editor || (ora != this && !isAncestorOf(ora))))
        FuocoNellaGriglia();
}

void GrigliaRegistrazione::commitData(QWidget* editor)
{
    const ModelloGriglia::Conferma conferma(m_modello, false);
    QTableView::commitData(editor);
}

void GrigliaRegistrazione::reset()
{
    // Rows read again close the cell being typed without a word to the grid.
    const QWidget* campo = window()->focusWidget();
    const bool suo = campo && campo != this && isAncestorOf(campo) && !isActiveWindow();
    QTableView::reset();
    if (suo)
        FuocoNellaGriglia();
}

void GrigliaRegistrazione::mousePressEvent(QMouseEvent* evento)
{
    // A click ends the edit under way (the editor has lost the focus already) and the cell
    // clicked stays current: a move the stored value asked for does not take it elsewhere.
    ++m_clic;
    QTableView::mousePressEvent(evento);
    // A list opens at the first click.
    if (evento->button() == Qt::LeftButton)
        ApriLista(indexAt(evento->position().toPoint()));
}

void GrigliaRegistrazione::ImpostaModello(ModelloGriglia* modello)
{
    m_modello = modello;
    setModel(modello);
    connect(modello, &ModelloGriglia::VaiA, this, [this](int riga, int colonna) {
        QMetaObject::invokeMethod(
            this,
            [this, riga, colonna, clic = m_clic] {
                if (clic == m_clic)
                    setCurrentIndex(model()->index(riga, colonna));
            },
            Qt::QueuedConnection);
    });
}

void LarghezzeColonne(QTableView* griglia, const QStringList& campioni, int larga)
{
    QHeaderView* h = griglia->horizontalHeader();
    h->setStretchLastSection(false);
    for (int c = 0; c < (griglia->model() ? griglia->model()->columnCount() : 0); ++c) {
        const QString campione = campioni.value(c);
        if (c == larga) {
            h->setSectionResizeMode(c, QHeaderView::Stretch);
        } else if (campione.isEmpty()) {
            h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        } else {
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            // The cell's text margins and the grid line on top of the text.
            const int testo = griglia->fontMetrics().horizontalAdvance(campione)
                              + 2 * griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
            griglia->setColumnWidth(c, qMax(h->sectionSizeHint(c), testo));
        }
    }
}

void LarghezzaMinimaLarga(QTableView* griglia, int larga, const QStringList& testi)
{
    int testo = 0;
    for (const QString& t : testi)
        testo = qMax(testo, griglia->fontMetrics().horizontalAdvance(t));
    // The margins of LarghezzeColonne, and the arrow of the list that edits the cell.
    QStyleOptionComboBox lista;
    lista.initFrom(griglia);
    testo += 2 * griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8
             + griglia->style()->subControlRect(QStyle::CC_ComboBox, &lista, QStyle::SC_ComboBoxArrow, griglia).width()
             + 2 * griglia->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth);
    const QHeaderView* h = griglia->horizontalHeader();
    int resto = 0;
    for (int c = 0; c < h->count(); ++c)
        if (c != larga && !h->isSectionHidden(c))
            resto += h->sectionSize(c);
    const int intestazione = griglia->verticalHeader()->isVisible() ? griglia->verticalHeader()->sizeHint().width() : 0;
    griglia->setMinimumWidth(resto + testo + intestazione + 2 * griglia->frameWidth()
                             + griglia->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void GrigliaRegistrazione::ConfermaModifica()
{
    if (state() != QAbstractItemView::EditingState || (m_modello && m_modello->InConferma()))
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    const ModelloGriglia::Conferma conferma(m_modello, true);
    commitData(editor);
    // The rows read again for the value stored may have closed it already.
    if (indexWidget(currentIndex()) == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool GrigliaRegistrazione::EliminaRigaCorrente()
{
    const QModelIndex i = currentIndex();
    if (!i.isValid() || !m_modello || m_modello->RigaNuova(i.row()))
        return false;
    return m_modello->removeRows(i.row(), 1);
}

void GrigliaRegistrazione::keyPressEvent(QKeyEvent* evento)
{
    const QModelIndex i = currentIndex();
    if (m_modello && i.isValid()) {
        const EsitoTasto esito = m_modello->TastoGiu(i.row(), i.column(), evento->key(), evento->modifiers());
        if (esito != EsitoTasto::NonGestito)
            return;
        if (evento->key() == Qt::Key_Delete && evento->modifiers() == Qt::ControlModifier) {
            EliminaRigaCorrente();
            return;
        }
        if ((evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier)
            || (evento->key() == Qt::Key_Down && evento->modifiers() == Qt::AltModifier)) {
            ApriLista(i);
            return;
        }
    }
    switch (evento->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Tabula(evento->key() == Qt::Key_Tab && !(evento->modifiers() & Qt::ShiftModifier));
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves through the cells as from a cell being typed: it never reaches the
        // window's default button.
        if (i.isValid()) {
            const QModelIndex dopo = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
            if (dopo.isValid())
                setCurrentIndex(dopo);
        }
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(evento);
}

void GrigliaRegistrazione::currentChanged(const QModelIndex& corrente, const QModelIndex& precedente)
{
    QTableView::currentChanged(corrente, precedente);
    // Entering the new-row line starts from its first column shown.
    if (m_modello && corrente.isValid() && precedente.isValid() && m_modello->RigaNuova(corrente.row())
        && corrente.column() != PrimaColonna() && precedente.row() != corrente.row())
        QMetaObject::invokeMethod(
            this, [this, r = corrente.row()] { setCurrentIndex(model()->index(r, PrimaColonna())); }, Qt::QueuedConnection);
}
}  // namespace griglie
