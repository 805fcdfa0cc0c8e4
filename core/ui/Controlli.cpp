#include "core/ui/Controlli.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/ui/FrecceSuGiu.h"

namespace Controlli {

QPushButton* Pulsante(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QLatin1String(nome));
    // Taking the focus does not make a button the window's default: Enter in a field stays with
    // the window's own default. Enter on the focused button itself presses it (modFinestre).
    b->setAutoDefault(false);
    return b;
}

QLabel* Etichetta(QWidget* genitore, const QString& testo, QWidget* amico)
{
    auto* l = new QLabel(testo, genitore);
    l->setBuddy(amico);
    return l;
}

QTableView* GrigliaElenco(QWidget* genitore, const char* nome)
{
    auto* g = new QTableView(genitore);
    g->setObjectName(QLatin1String(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    // Tab moves on to the window's buttons (the arrows move between rows): a read-only list
    // would otherwise keep Tab among its cells for good.
    g->setTabKeyNavigation(false);
    return g;
}

namespace {

// Keeps a grid's columns as wide as their titles and values, measured when rows come, change or
// are read again (and when the grid's font changes) instead of at every layout pass; the wide
// column also takes the width the others leave free. One per grid, following the model the grid
// has when AdattaColonne is called.
class Misuratore : public QObject {
public:
    explicit Misuratore(QTableView* griglia) : QObject(griglia), m_griglia(griglia), m_vista(griglia->viewport())
    {
        griglia->installEventFilter(this);
        m_vista->installEventFilter(this);
    }

    static Misuratore* Di(QTableView* griglia)
    {
        for (QObject* o : griglia->children())
            if (auto* m = dynamic_cast<Misuratore*>(o))
                return m;
        return new Misuratore(griglia);
    }

    void Segui(int larga)
    {
        m_larga = larga;
        QAbstractItemModel* m = m_griglia->model();
        if (m != m_modello) {
            if (m_modello)
                disconnect(m_modello, nullptr, this, nullptr);
            m_modello = m;
            if (m) {
                connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& g, int da, int a) {
                    if (!g.isValid())
                        Misura(da, a);
                });
                connect(m, &QAbstractItemModel::dataChanged, this,
                        [this](const QModelIndex& da, const QModelIndex& a) { Misura(da.row(), a.row()); });
                connect(m, &QAbstractItemModel::modelReset, this, [this] { DaCapo(); });
                connect(m, &QAbstractItemModel::layoutChanged, this, [this] { DaCapo(); });
            }
        }
        DaCapo();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The view is not asked for its viewport here: the filter still sees the viewport's
        // events while the view is being destroyed, when no call on the view is valid.
        if (o == m_vista && e->type() == QEvent::Resize)
            Riempi();
        else if (o == m_griglia && e->type() == QEvent::FontChange)
            DaCapo();
        return QObject::eventFilter(o, e);
    }

private:
    void DaCapo() { Misura(-1, m_modello ? m_modello->rowCount() - 1 : -1); }
    void Misura(int da, int a);
    void Riempi();

    QTableView* m_griglia;
    QWidget* m_vista;  // the viewport the view had, which is the one it keeps
    QPointer<QAbstractItemModel> m_modello;
    int m_larga = -1;
    int m_contenutoLarga = 0;  // what the wide column's titles and values need
};

// As resizing to the contents would make them, but in each column only on the cells whose text
// is among the widest: a text's width is first estimated as the sum of its characters' advances
// (no text layout; each character measured once), which kerning can only make a few pixels wider
// than the laid-out text; the cells within that margin of the widest estimate are then measured
// exactly, one per estimated width, since texts as wide lay out as wide and a column's pictures
// are all of one size. From -1 the columns start again from their titles.
void Misuratore::Misura(int da, int a)
{
    if (!m_modello)
        return;
    QHeaderView* h = m_griglia->horizontalHeader();
    const int colonne = m_modello->columnCount();
    const int linea = m_griglia->showGrid() ? 1 : 0;
    const QFontMetricsF fm(m_griglia->font(), m_griglia);
    QHash<QChar, qreal> avanzamenti;
    const auto stima = [&](const QString& t) {
        qreal w = 0;
        for (const QChar ch : t) {
            auto it = avanzamenti.find(ch);
            if (it == avanzamenti.end())
                it = avanzamenti.insert(ch, fm.horizontalAdvance(ch));
            w += *it;
        }
        return w;
    };
    const auto* delegato = qobject_cast<QStyledItemDelegate*>(m_griglia->itemDelegate());
    const QLocale locale = m_griglia->locale();
    for (int c = 0; c < colonne; ++c) {
        if (m_griglia->isColumnHidden(c))
            continue;
        int misura = da < 0 ? h->sectionSizeHint(c) : (c == m_larga ? m_contenutoLarga : h->sectionSize(c));
        QSet<QString> visti;
        QMap<qreal, int> larghezze;  // each estimated width, and a row showing it
        for (int r = qMax(da, 0); r <= a; ++r) {
            const QVariant v = m_modello->index(r, c).data();
            const QString t = delegato ? delegato->displayText(v, locale) : v.toString();
            if (visti.contains(t))
                continue;
            visti.insert(t);
            larghezze.insert(stima(t), r);
        }
        const qreal massimo = larghezze.isEmpty() ? 0 : larghezze.lastKey();
        // The margin covers kerning and a laid-out text a little wider than another.
        const qreal margine = 4 + massimo / 50;
        for (auto it = larghezze.upperBound(massimo - margine - 1); it != larghezze.cend(); ++it)
            misura = qMax(misura, m_griglia->sizeHintForIndex(m_modello->index(it.value(), c)).width() + linea);
        misura = qBound(h->minimumSectionSize(), misura, h->maximumSectionSize());
        if (c == m_larga)
            m_contenutoLarga = misura;
        else if (misura != h->sectionSize(c))
            h->resizeSection(c, misura);
    }
    Riempi();
}

// The wide column: its values whole, and the width the other columns leave in the grid.
void Misuratore::Riempi()
{
    QHeaderView* h = m_griglia->horizontalHeader();
    if (m_larga < 0 || m_larga >= h->count() || m_griglia->isColumnHidden(m_larga))
        return;
    int altre = 0;
    for (int c = 0; c < h->count(); ++c)
        if (c != m_larga && !h->isSectionHidden(c))
            altre += h->sectionSize(c);
    const int larghezza = qMax(m_contenutoLarga, m_griglia->viewport()->width() - altre);
    if (larghezza != h->sectionSize(m_larga))
        h->resizeSection(m_larga, larghezza);
}

}  // namespace

void AdattaColonne(QTableView* griglia, int larga)
{
    QHeaderView* h = griglia->horizontalHeader();
    const int colonne = griglia->model() ? griglia->model()->columnCount() : 0;
    for (int c = colonne - 1; larga < 0 && c >= 0; --c)
        if (!griglia->isColumnHidden(c))
            larga = c;
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::Fixed);
    griglia->setProperty("ColonneMisurate", true);  // left alone when the window is enlarged
    Misuratore::Di(griglia)->Segui(larga);
}

void LarghezzaPer(QLineEdit* casella, const QString& campione)
{
    // As QLineEdit sizes itself: the text, its two-pixel side margins and the text margins,
    // then the frame the style draws around it.
    const QFontMetrics fm = casella->fontMetrics();
    const QMargins m = casella->textMargins();
    const int testo = fm.horizontalAdvance(campione) + 2 * 2 + m.left() + m.right() + 1;
    QStyleOptionFrame opt;
    opt.initFrom(casella);
    opt.lineWidth = casella->hasFrame() ? casella->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, casella) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QSize s = casella->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(testo, fm.height()), casella);
    casella->setMinimumWidth(qMax(casella->minimumWidth(), s.width()));
}

QWidget* PrimoCampo(QWidget* finestra)
{
    QWidget* w = finestra->nextInFocusChain();
    while (w && w != finestra) {
        const bool raggiungibile = finestra->isAncestorOf(w) && w->isVisibleTo(finestra) && w->isEnabled()
                                   && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
        if (raggiungibile && !qobject_cast<QPushButton*>(w))
            return w;
        w = w->nextInFocusChain();
    }
    return nullptr;
}

QHBoxLayout* RigaPulsanti(std::initializer_list<QPushButton*> pulsanti)
{
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    for (QPushButton* b : pulsanti)
        riga->addWidget(b);
    return riga;
}

QVBoxLayout* ColonnaPulsanti(std::initializer_list<QPushButton*> pulsanti)
{
    auto* colonna = new QVBoxLayout;
    for (QPushButton* b : pulsanti)
        colonna->addWidget(b);
    colonna->addStretch();
    return colonna;
}

bool SvuotaListaDaTasto(QObject* oggetto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* lista = qobject_cast<QComboBox*>(oggetto);
    const int tasto = static_cast<QKeyEvent*>(evento)->key();
    if (!lista || (tasto != Qt::Key_Delete && tasto != Qt::Key_Backspace))
        return false;
    lista->setCurrentIndex(-1);
    return true;
}

void FrecceAnno(FrecceSuGiu* frecce, QLineEdit* anno)
{
    const auto passo = [anno](int n) {
        bool ok = false;
        const int a = anno->text().toInt(&ok);
        if (ok)
            anno->setText(QString::number(a + n));
    };
    QObject::connect(frecce, &FrecceSuGiu::ClickSu, anno, [passo] { passo(1); });
    QObject::connect(frecce, &FrecceSuGiu::ClickGiu, anno, [passo] { passo(-1); });
}

}  // namespace Controlli
