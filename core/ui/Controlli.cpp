#include "core/ui/Controlli.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QVBoxLayout>

namespace Controlli {

QPushButton* Pulsante(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QLatin1String(nome));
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

void AdattaColonne(QTableView* griglia, int larga)
{
    QHeaderView* h = griglia->horizontalHeader();
    const int colonne = griglia->model() ? griglia->model()->columnCount() : 0;
    if (larga < 0)
        larga = colonne - 1;
    h->setStretchLastSection(false);
    for (int i = 0; i < colonne; ++i)
        h->setSectionResizeMode(i, i == larga ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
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

void FrecceAnno(QSpinBox* frecce, QLineEdit* anno)
{
    QObject::connect(frecce, &QSpinBox::valueChanged, anno, [frecce, anno](int passo) {
        if (passo == 0)
            return;
        bool ok = false;
        const int a = anno->text().toInt(&ok);
        if (ok)
            anno->setText(QString::number(a + passo));
        const QSignalBlocker blocco(frecce);
        frecce->setValue(0);
    });
}

}  // namespace Controlli
