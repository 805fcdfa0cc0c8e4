#include "core/ui/modFinestre.h"

#include "core/modMessaggi.h"
#include "core/ui/FinestraGuida.h"
#include "core/ui/CaratteriControllo.h"
#include "core/ui/DimensioneFinestre.h"
#include "core/ui/SelezioneIngresso.h"
#include "platform/Registro.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSet>
#include <QTableView>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace modFinestre {

namespace {

bool espansione = false;
QString cartellaProgramma;

// What the settings hold of each window's place and size (Top, Left, Width, Height in twips),
// as last read or written by this program: a window closed where it was needs no look at the
// file.
QHash<QString, QList<int>> posizioniNote;

QString ChiavePosizione(const QString& sezione) { return Registro::Applicazione() + QLatin1Char('\n') + sezione; }

QScreen* SchermoDi(QWidget* finestra)
{
    return finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
}

QRect AreaSchermo(QWidget* finestra)
{
    QScreen* s = SchermoDi(finestra);
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// The window manager's frame around a window not shown yet: the one the program's shown
// windows have, else a common title bar and border.
QMargins CorniceProbabile(QWidget* finestra)
{
    QMargins cornice;
    if (finestra->windowHandle())
        cornice = finestra->windowHandle()->frameMargins();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (cornice.isNull() && w->isVisible() && w->windowHandle())
            cornice = w->windowHandle()->frameMargins();
    // Never less than a usual title bar: a window manager may tell its frame late.
    cornice.setTop(std::max(cornice.top(), 32));
    return cornice;
}

int LeggiNumero(const QString& sezione, const QString& chiave)
{
    bool ok = false;
    const int n = Registro::Leggi(sezione, chiave, QStringLiteral("-10")).toInt(&ok);
    return ok ? n : -10;
}

const char* const ProprietaGuida = "ArgomentoGuida";
const char* const ProprietaCaricata = "FinestraCaricata";
const char* const ProprietaGuidaCollegata = "GuidaCollegata";
const char* const ProprietaRidimensionabile = "Ridimensionabile";
const char* const ProprietaStdWidth = "STD_WIDTH";
const char* const ProprietaStdHeight = "STD_HEIGHT";
const char* const ProprietaOrdineTab = "OrdineTab";

// Wrapped texts take the lines they need at the width the window opens with: a window given
// less height (its size fixed before its font grew, or restored) grows; one that would pass the
// screen's height grows wider instead, up to the screen's width.
void TestiInteri(QWidget* finestra)
{
    QLayout* l = finestra->layout();
    if (!l || !l->hasHeightForWidth() || l->sizeConstraint() == QLayout::SetFixedSize)
        return;
    l->activate();
    QScreen* schermo = SchermoDi(finestra);
    const QMargins cornice = CorniceProbabile(finestra);
    const QSize spazio = (schermo ? schermo->availableGeometry().size() : QSize(1024, 768))
                         - QSize(cornice.left() + cornice.right(), cornice.top() + cornice.bottom());
    int larghezza = finestra->width();
    int altezza = l->totalHeightForWidth(larghezza);
    while (altezza > spazio.height() && larghezza < spazio.width()) {
        larghezza = std::min(spazio.width(), larghezza + 40);
        altezza = l->totalHeightForWidth(larghezza);
    }
    if (altezza > finestra->height() || larghezza > finestra->width())
        finestra->resize(std::max(larghezza, finestra->width()), std::max(altezza, finestra->height()));
}

bool FinestraDiLavoro(QObject* o)
{
    auto* d = qobject_cast<QDialog*>(o);
    return d && d->isWindow() && d->objectName().startsWith(QLatin1String("frm"));
}

const char* const ProprietaFissa = "DimensioneFissa";

// A window the user may not resize says so to the window manager (its least and greatest size
// the same), which then draws no resize handle along its bottom edge. It still grows when what
// it shows needs more room (a part shown on a choice).
void FissaDimensione(QWidget* finestra)
{
    QLayout* l = finestra->layout();
    if (l && l->sizeConstraint() == QLayout::SetFixedSize)
        return;  // its layout keeps it fixed already
    QSize dimensione = finestra->size();
    if (l) {
        dimensione = dimensione.expandedTo(l->totalMinimumSize());
        if (l->hasHeightForWidth())
            dimensione.setHeight(std::max(dimensione.height(), l->totalHeightForWidth(dimensione.width())));
    }
    finestra->setProperty(ProprietaFissa, true);
    if (finestra->minimumSize() != dimensione || finestra->maximumSize() != dimensione)
        finestra->setFixedSize(dimensione);
}

// The "&?" buttons of a window open the topic the window names at the time of the click.
void CollegaGuida(QWidget* finestra)
{
    const QPointer<QWidget> f(finestra);
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (b->text() == QLatin1String("&?"))
            QObject::connect(b, &QAbstractButton::clicked, finestra, [f] {
                if (f && !ArgomentoGuida(f).isEmpty())
                    MostraGuida(f, ArgomentoGuida(f));
            });
}

// The letter a text's "&" marks, or a null character.
QChar Tasto(const QString& testo)
{
    for (qsizetype i = 0; i + 1 < testo.size(); ++i) {
        if (testo.at(i) != QLatin1Char('&'))
            continue;
        if (testo.at(i + 1) != QLatin1Char('&'))
            return testo.at(i + 1).toUpper();
        ++i;  // "&&" is an ampersand
    }
    return QChar();
}

// The text with its "&" mark moved to the first letter after it (then from the start) that is not
// in `usati`; without one free, the text without a mark. "&&" stays an ampersand.
QString AltroTasto(const QString& testo, const QSet<QChar>& usati)
{
    QString lettere;  // the text as shown, "&&" as one "&"
    qsizetype marcata = -1;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo.at(i) == QLatin1Char('&') && i + 1 < testo.size()) {
            ++i;
            if (testo.at(i) != QLatin1Char('&') && marcata < 0)
                marcata = lettere.size();
        }
        lettere += testo.at(i);
    }
    qsizetype scelta = -1;
    for (qsizetype n = 1; n <= lettere.size() && scelta < 0; ++n) {
        const qsizetype i = (marcata + n) % lettere.size();
        if (lettere.at(i).isLetterOrNumber() && !usati.contains(lettere.at(i).toUpper()))
            scelta = i;
    }
    QString risultato;
    for (qsizetype i = 0; i < lettere.size(); ++i) {
        if (i == scelta)
            risultato += QLatin1Char('&');
        risultato += lettere.at(i) == QLatin1Char('&') ? QStringLiteral("&&") : QString(lettere.at(i));
    }
    return risultato;
}

// A menu-bar title marked with a letter a button or a labelled box of the window uses would share
// its key with it (Qt would then only move between the two at each press): the controls keep
// their keys, as in every other window, and the title takes a free letter of its own text.
void LasciaITastiAiPulsanti(QWidget* finestra)
{
    QSet<QChar> usati;
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (const QChar t = Tasto(b->text()); !t.isNull())
            usati.insert(t);
    for (QLabel* l : finestra->findChildren<QLabel*>())
        if (const QChar t = Tasto(l->text()); l->buddy() && !t.isNull())
            usati.insert(t);
    // Alt and a letter given to a command of the window.
    const auto scorciatoia = [&usati](const QKeySequence& k) {
        if (k.count() == 1 && k[0].keyboardModifiers() == Qt::AltModifier && k[0].key() >= Qt::Key_0 && k[0].key() <= Qt::Key_Z)
            usati.insert(QChar(k[0].key()));
    };
    for (QShortcut* s : finestra->findChildren<QShortcut*>())
        scorciatoia(s->key());
    for (QAction* a : finestra->findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts())
            scorciatoia(k);
    const QList<QMenuBar*> barre = finestra->findChildren<QMenuBar*>();
    QList<QAction*> daSpostare;
    for (QMenuBar* barra : barre)
        for (QAction* voce : barra->actions()) {
            const QChar t = Tasto(voce->text());
            if (t.isNull())
                continue;
            if (usati.contains(t))
                daSpostare << voce;
            else
                usati.insert(t);
        }
    for (QAction* voce : daSpostare) {
        voce->setText(AltroTasto(voce->text(), usati));
        if (const QChar t = Tasto(voce->text()); !t.isNull())
            usati.insert(t);
    }
}

bool DentroElenco(QWidget* w, QWidget* finestra)
{
    for (QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            return true;
    return false;
}

// A widget Tab stops at: as Qt's own focus chain takes them, not inside a grid; of a group of
// options only the chosen one (or the first when none is).
bool Fermata(QWidget* w, QWidget* finestra)
{
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisible() || !w->isEnabled() || w->window() != finestra
        || DentroElenco(w, finestra))
        return false;
    if (auto* o = qobject_cast<QRadioButton*>(w); o && o->autoExclusive() && !o->isChecked()) {
        const auto gruppo = o->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        for (QRadioButton* a : gruppo)
            if (a->isChecked() && a->autoExclusive())
                return false;
        for (QRadioButton* a : gruppo)
            if (a->autoExclusive() && a->isVisible() && a->isEnabled())
                return a == o;
    }
    return true;
}

// The window's own handling of Tab, where a control keeps it for itself.
bool TieneIlTab(QWidget* w, QWidget* finestra)
{
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
        return v->tabKeyNavigation();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return !p->tabChangesFocus();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return !t->tabChangesFocus();
    return DentroElenco(w, finestra);
}

const char* const ProprietaModifica = "FinestraDiModifica";

// An edit window: one with a default button when it loads (a notes box may take the default
// away while it has the focus).
bool FinestraDiModifica(QWidget* finestra)
{
    for (QPushButton* b : finestra->findChildren<QPushButton*>())
        if (b->isDefault())
            return true;
    return false;
}

bool TastoInvio(const QKeyEvent& k) { return k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter; }

// The Enter last pressed, until it is truly released. The platform does not always mark a held
// key's repeats: X may send each as a release and a press of the same time, unmarked. A release
// may also never arrive: X sends it to the window the press made blocked by a new modal one,
// and Qt drops it there.
struct InvioTenuto {
    bool tenuto = false;
    bool rilasciato = false;
    bool altraFinestra = false;  // a window shown or activated since the press: the press is done
    int tasto = 0;
    quint64 rilascio = 0;  // the release's time, 0 when the platform gave none
    quint64 pressione = 0;  // the last press's or repeat's time, likewise
    QPointer<QWidget> finestra;  // where the press or its last repeat went
} invioTenuto;

// Repeats follow each other within a fraction of a second; a press without a release long
// after the last one is a new press whose release went elsewhere (another program's window).
constexpr quint64 PausaRipetizioni = 2000;

void RilascioInvio(const QKeyEvent& k)
{
    if (invioTenuto.tenuto && k.key() == invioTenuto.tasto && !k.isAutoRepeat()) {
        invioTenuto.rilasciato = true;
        invioTenuto.rilascio = k.timestamp();
    }
}

// A window shown or activated after a press of Enter (the window that press opened, or the one
// under it again once that closed): a later press without a release is no longer taken for a
// repeat, since the release may have been lost on the way.
void FinestraDopoInvio()
{
    if (invioTenuto.tenuto)
        invioTenuto.altraFinestra = true;
}

// A press of Enter that only repeats a held one: it does nothing, wherever the focus went
// meanwhile (a window the first press opened). Any other press is held from now on. A repeat
// is marked as such, or comes as a release and a press of the same time; a press alone is one
// only in the same window, with no window opened or activated since, soon after the last.
bool RipetizioneInvio(const QKeyEvent& k, QWidget* finestra)
{
    const quint64 t = k.timestamp();
    const bool stesso = invioTenuto.tenuto && k.key() == invioTenuto.tasto;
    const bool vicina = t == 0 || invioTenuto.pressione == 0 || (t >= invioTenuto.pressione && t - invioTenuto.pressione < PausaRipetizioni);
    const bool sola = !invioTenuto.rilasciato && vicina && !invioTenuto.altraFinestra && finestra == invioTenuto.finestra;
    if (k.isAutoRepeat() || (stesso && (sola || (t != 0 && t == invioTenuto.rilascio)))) {
        // The key is still held, now over this window.
        if (stesso) {
            invioTenuto.rilasciato = false;
            invioTenuto.altraFinestra = false;
            invioTenuto.pressione = t;
            invioTenuto.finestra = finestra;
        }
        return true;
    }
    invioTenuto = {true, false, false, k.key(), 0, t, finestra};
    return false;
}

// Enter on a focused command button presses that button, as Space does (a button with a menu
// opens it); in a field Enter keeps its meaning: the window's default button, a grid's next cell.
// A held Enter presses once: its repeats never get here.
bool PremiConInvio(QWidget* w, const QKeyEvent& k)
{
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || b->isCheckable() || !TastoInvio(k) || (k.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* p = qobject_cast<QPushButton*>(b);
    auto* t = qobject_cast<QToolButton*>(b);
    if (p && p->menu())
        p->showMenu();
    else if (t && t->menu())
        t->showMenu();
    else
        b->click();
    return true;
}

// Watches every window of the program: loading on the first show, saving on each hide.
class GestoreFinestre : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease && TastoInvio(*static_cast<const QKeyEvent*>(e)))
            RilascioInvio(*static_cast<const QKeyEvent*>(e));
        // A window with nothing focused gets its keys itself, a menu opened gets them all. Only
        // the first receiver counts a press: the others are its parents.
        const bool primo = e->type() == QEvent::KeyPress && o->isWidgetType()
                           && (o == QApplication::focusWidget() || (!QApplication::focusWidget() && static_cast<QWidget*>(o)->isWindow()));
        if ((primo || (e->type() == QEvent::KeyPress && o == QApplication::activePopupWidget()))
            && TastoInvio(*static_cast<const QKeyEvent*>(e))
            && RipetizioneInvio(*static_cast<const QKeyEvent*>(e), static_cast<QWidget*>(o)->window()))
            return true;
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()
            && (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && static_cast<QWidget*>(o)->isModal())))
            FinestraDopoInvio();
        if (primo) {
            const auto* k = static_cast<QKeyEvent*>(e);
            auto* w = static_cast<QWidget*>(o);
            QWidget* finestra = w->window();
            if (k->key() == Qt::Key_F1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
                const QString argomento = finestra->objectName() == QLatin1String("frmMain") ? QStringLiteral("Default.htm")
                                          : FinestraDiLavoro(finestra)                     ? ArgomentoGuida(finestra)
                                                                                           : QString();
                if (!argomento.isEmpty()) {
                    MostraGuida(finestra, argomento);
                    return true;
                }
            }
            if (PremiConInvio(w, *k))
                return true;
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && FinestraDiLavoro(finestra) && finestra->property(ProprietaModifica).toBool() && !TieneIlTab(w, finestra)
                && SpostaFuoco(w, k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier)))
                return true;
        }
        if (e->type() == QEvent::LayoutRequest && o->property(ProprietaFissa).toBool() && FinestraDiLavoro(o)) {
            // The layout first (a layout that sets the window's least size would undo the fixing
            // after it), then the size; the layout's own turn then finds nothing to do.
            auto* f = static_cast<QWidget*>(o);
            if (QLayout* l = f->layout(); l && f->isVisible())
                l->activate();
            FissaDimensione(f);
        }
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && FinestraDiLavoro(o) && !e->spontaneous()) {
            auto* f = static_cast<QWidget*>(o);
            if (e->type() == QEvent::Show) {
                // Also for a window that loaded itself before showing: each "&?" is connected once.
                if (!f->property(ProprietaGuidaCollegata).toBool() && !ArgomentoGuida(f).isEmpty()) {
                    f->setProperty(ProprietaGuidaCollegata, true);
                    CollegaGuida(f);
                }
                if (!f->property(ProprietaCaricata).toBool())
                    CaricaForm(f, Ridimensionabile(f));
                TestiInteri(f);
                // Also a window that loaded itself as resizable keeps its handle.
                if (!Ridimensionabile(f) && !f->property(ProprietaStdWidth).isValid())
                    FissaDimensione(f);
            } else if (f->property(ProprietaCaricata).toBool()) {
                SalvaPosizioneForm(f, Ridimensionabile(f));
            }
        }
        return QObject::eventFilter(o, e);
    }
};

void InstallaGestore()
{
    // Only an application with widgets has windows to manage (a test may run on a core one).
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->installEventFilter(new GestoreFinestre(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallaGestore)

namespace {

// Where a widget stands in the window, with any page it is on scrolled back to its top: the
// walk does not change with how far a page was scrolled.
QPoint PostoSullaPagina(QWidget* w, QWidget* finestra)
{
    QPoint p = w->mapTo(finestra, QPoint(0, 0));
    for (QWidget* su = w; su && su != finestra; su = su->parentWidget()) {
        QWidget* vista = su->parentWidget();
        auto* s = vista ? qobject_cast<QScrollArea*>(vista->parentWidget()) : nullptr;
        if (s && s->widget() == su)
            p -= su->pos();
    }
    return p;
}

// The screen's order of the window's stops.
QList<QWidget*> OrdineSchermo(QWidget* finestra)
{
    struct Voce {
        QWidget* w;
        QRect r;
    };
    QList<Voce> voci;
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if (Fermata(w, finestra))
            voci.append({w, QRect(PostoSullaPagina(w, finestra), w->size())});
    std::stable_sort(voci.begin(), voci.end(), [](const Voce& a, const Voce& b) { return a.r.center().y() < b.r.center().y(); });
    // Fields first, command buttons after them: a column of buttons beside the fields would
    // otherwise cut the fields' walk. Then lines: the widgets whose middle lies within the
    // height of the line's first one, and the other way round.
    std::stable_partition(voci.begin(), voci.end(), [](const Voce& v) {
        auto* b = qobject_cast<QAbstractButton*>(v.w);
        return !b || b->isCheckable();
    });
    QList<QWidget*> ordine;
    for (qsizetype i = 0; i < voci.size();) {
        const QRect primo = voci.at(i).r;
        qsizetype fine = i + 1;
        const auto pulsante = [](const Voce& v) {
            auto* b = qobject_cast<QAbstractButton*>(v.w);
            return b && !b->isCheckable();
        };
        // Each one's middle within the other's height: a tall grid does not take in the
        // widgets beside its lower part.
        while (fine < voci.size() && voci.at(fine).r.center().y() <= primo.bottom() && primo.center().y() >= voci.at(fine).r.top()
               && pulsante(voci.at(fine)) == pulsante(voci.at(i)))
            ++fine;
        std::stable_sort(voci.begin() + i, voci.begin() + fine, [](const Voce& a, const Voce& b) {
            return a.r.left() != b.r.left() ? a.r.left() < b.r.left() : a.r.top() < b.r.top();
        });
        for (qsizetype j = i; j < fine; ++j)
            ordine << voci.at(j).w;
        i = fine;
    }
    return ordine;
}

}  // namespace

void ImpostaOrdineTab(QWidget* finestra, const QList<QWidget*>& campi)
{
    QStringList nomi;
    for (const QWidget* w : campi)
        nomi << w->objectName();
    finestra->setProperty(ProprietaOrdineTab, nomi);
}

bool HaOrdineTab(const QWidget* finestra) { return !finestra->property(ProprietaOrdineTab).toStringList().isEmpty(); }

QList<QWidget*> OrdineTab(QWidget* finestra)
{
    const QList<QWidget*> schermo = OrdineSchermo(finestra);
    const QStringList nomi = finestra->property(ProprietaOrdineTab).toStringList();
    if (nomi.isEmpty())
        return schermo;
    QList<QWidget*> ordine;
    for (const QString& n : nomi)
        for (QWidget* w : schermo)
            if (w->objectName() == n && !ordine.contains(w))
                ordine << w;
    // The stops the window did not list (its buttons) follow the fields, in the screen's order.
    for (QWidget* w : schermo)
        if (!ordine.contains(w))
            ordine << w;
    return ordine;
}

bool SpostaFuoco(QWidget* da, bool avanti)
{
    QWidget* finestra = da->window();
    const QList<QWidget*> ordine = OrdineTab(finestra);
    if (ordine.isEmpty())
        return false;
    // A control inside a stop (the box of a list) counts as the stop.
    qsizetype i = ordine.indexOf(da);
    for (QWidget* p = da->parentWidget(); i < 0 && p && p != finestra; p = p->parentWidget())
        i = ordine.indexOf(p);
    const qsizetype n = ordine.size();
    const qsizetype prossimo = i < 0 ? (avanti ? 0 : n - 1) : (i + (avanti ? 1 : n - 1)) % n;
    QWidget* arrivo = ordine.at(prossimo);
    arrivo->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // On a scrolled page the control the keys reached comes into view.
    for (QWidget* su = arrivo->parentWidget(); su && su != finestra; su = su->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(su))
            s->ensureWidgetVisible(arrivo);
    return true;
}

void ImpostaArgomentoGuida(QWidget* finestra, const QString& argomento) { finestra->setProperty(ProprietaGuida, argomento); }

QString ArgomentoGuida(const QWidget* finestra) { return finestra->property(ProprietaGuida).toString(); }

void ImpostaRidimensionabile(QWidget* finestra) { finestra->setProperty(ProprietaRidimensionabile, true); }

void Ridimensiona(QWidget* finestra, QSize dimensione)
{
    if (!finestra->property(ProprietaFissa).toBool()) {
        finestra->resize(dimensione);
    } else {
        finestra->setMinimumSize(0, 0);
        finestra->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        finestra->resize(dimensione);
        FissaDimensione(finestra);
    }
    // A shown window grown past the screen's bottom or right edge moves back onto it, as far as
    // its title bar stays on the screen.
    QScreen* schermo = SchermoDi(finestra);
    if (!finestra->isVisible() || !finestra->isWindow() || !schermo)
        return;
    const QRect area = schermo->availableGeometry();
    const QRect cornice = finestra->geometry().marginsAdded(CorniceProbabile(finestra));
    const QPoint sposta(std::min(0, std::max(area.left() - cornice.left(), area.right() - cornice.right())),
                        std::min(0, std::max(area.top() - cornice.top(), area.bottom() - cornice.bottom())));
    if (!sposta.isNull())
        finestra->move(finestra->pos() + sposta);
}

bool DimensioneFissa(const QWidget* finestra) { return finestra->property(ProprietaFissa).toBool(); }

bool Ridimensionabile(const QWidget* finestra) { return finestra->property(ProprietaRidimensionabile).toBool(); }

std::optional<QSize> DimensioneProgetto(const QWidget* finestra)
{
    const QVariant w = finestra->property(ProprietaStdWidth);
    const QVariant h = finestra->property(ProprietaStdHeight);
    if (!w.isValid() || !h.isValid())
        return std::nullopt;
    return QSize(w.toInt() / TwipPerPixel, h.toInt() / TwipPerPixel);
}

void ImpostaEspansione(bool opzioneAdattaForm)
{
    QScreen* s = QGuiApplication::primaryScreen();
    const int larghezza = s ? s->geometry().width() : 0;
    espansione = larghezza > 700 && opzioneAdattaForm;
}

bool EspansioneAttiva() { return espansione; }

int Espandi(int n)
{
    if (!espansione)
        return n;
    return int(std::nearbyint(n * FattoreEspansione));  // the default rounding mode: halves to even
}

bool EspansioneEntra(QSize progetto, QMargins cornice, QSize disponibile)
{
    return Espandi(progetto.width()) + cornice.left() + cornice.right() <= disponibile.width()
           && Espandi(progetto.height()) + cornice.top() + cornice.bottom() <= disponibile.height();
}

QPoint PosizioneInTwip(QPoint pixel) { return pixel * TwipPerPixel; }

std::optional<QPoint> PosizioneDaTwip(QPoint twip, QSize dimensione, QRect schermo)
{
    if (twip.x() < 0 || twip.y() < 0)
        return std::nullopt;
    const QPoint p(twip.x() / TwipPerPixel, twip.y() / TwipPerPixel);
    if (p.y() > schermo.height() - dimensione.height() || p.x() > schermo.width() - dimensione.width())
        return std::nullopt;
    return p;
}

void EspandiForm(QWidget* finestra)
{
    if (!espansione)
        return;
    // Enlarged only while the whole window, title bar included, stays on the screen.
    QScreen* schermo = SchermoDi(finestra);
    if (schermo && !EspansioneEntra(finestra->size(), CorniceProbabile(finestra), schermo->availableGeometry().size()))
        return;
    // A window kept to a width or height at most keeps that limit in proportion.
    if (finestra->maximumWidth() < QWIDGETSIZE_MAX)
        finestra->setMaximumWidth(Espandi(finestra->maximumWidth()));
    if (finestra->maximumHeight() < QWIDGETSIZE_MAX)
        finestra->setMaximumHeight(Espandi(finestra->maximumHeight()));
    finestra->resize(Espandi(finestra->width()), Espandi(finestra->height()));
    QFont f = finestra->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * FattoreEspansione);
    finestra->setFont(f);  // children without a font of their own follow
    // Boxes sized for a sample of their text keep showing it in the larger font.
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if (w->minimumWidth() > 0 && !w->isWindow()) {
            if (w->maximumWidth() == w->minimumWidth())
                w->setFixedWidth(Espandi(w->minimumWidth()));
            else
                w->setMinimumWidth(Espandi(w->minimumWidth()));
        }
    for (QTableView* griglia : finestra->findChildren<QTableView*>()) {
        // Columns measured on their values are measured again in the new font by themselves.
        if (griglia->property("ColonneMisurate").toBool())
            continue;
        QHeaderView* h = griglia->horizontalHeader();
        // The column that takes the width left, and those the grid sizes itself, follow the
        // larger window and font on their own: enlarged again they would overflow it.
        int distesa = -1;
        for (int v = h->count() - 1; h->stretchLastSection() && v >= 0 && distesa < 0; --v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                distesa = h->logicalIndex(v);
        for (int i = 0; i < h->count(); ++i) {
            if (i == distesa || h->sectionResizeMode(i) == QHeaderView::Stretch || h->sectionResizeMode(i) == QHeaderView::ResizeToContents)
                continue;
            h->resizeSection(i, std::max(Espandi(h->sectionSize(i)), h->isSectionHidden(i) ? 0 : static_cast<QAbstractItemView*>(griglia)->sizeHintForColumn(i)));
        }
    }
}

// The place kept is the client area's, which is also what a window is placed by before the
// window manager has framed it: saving the frame's would move the window by its title bar at
// each opening.
void RipristinaPosizione(QWidget* finestra, bool ridimensionabile)
{
    const QString sezione = finestra->objectName();
    const Registro::Lotto lotto;  // the file read once for the four values
    const QPoint twip(LeggiNumero(sezione, QStringLiteral("Left")), LeggiNumero(sezione, QStringLiteral("Top")));
    QSize dimensione = finestra->size();
    const int w = ridimensionabile ? LeggiNumero(sezione, QStringLiteral("Width")) : -10;
    const int h = ridimensionabile ? LeggiNumero(sezione, QStringLiteral("Height")) : -10;
    if (w >= 0 && h >= 0)
        dimensione = QSize(w / TwipPerPixel, h / TwipPerPixel);
    posizioniNote.insert(ChiavePosizione(sezione), {twip.y(), twip.x(), w, h});
    // A place (and size) that would leave part of the window off the screen, after a change
    // of screen, is ignored.
    const auto posizione = PosizioneDaTwip(twip, dimensione.expandedTo(finestra->size()), AreaSchermo(finestra));
    if (!posizione)
        return;
    finestra->setGeometry(QRect(*posizione, dimensione));
}

void SalvaPosizione(QWidget* finestra, bool ridimensionabile)
{
    const QString sezione = finestra->objectName();
    const QPoint twip = PosizioneInTwip(finestra->geometry().topLeft());
    const QString chiave = ChiavePosizione(sezione);
    QList<int> valori = posizioniNote.value(chiave, {-10, -10, -10, -10});
    const QList<int> prima = valori;
    valori[0] = twip.y();
    valori[1] = twip.x();
    if (ridimensionabile) {
        valori[2] = finestra->width() * TwipPerPixel;
        valori[3] = finestra->height() * TwipPerPixel;
    }
    // Closed where it was: the settings are not even read.
    if (posizioniNote.contains(chiave) && valori == prima)
        return;
    // Written once control is back in the event loop, not while the window closes: one rewrite
    // of the settings file for what changed meanwhile, none when it holds these values already.
    Registro::ScriviDopo(sezione, QStringLiteral("Top"), QString::number(twip.y()));
    Registro::ScriviDopo(sezione, QStringLiteral("Left"), QString::number(twip.x()));
    if (ridimensionabile) {
        Registro::ScriviDopo(sezione, QStringLiteral("Width"), QString::number(valori[2]));
        Registro::ScriviDopo(sezione, QStringLiteral("Height"), QString::number(valori[3]));
    }
    posizioniNote.insert(chiave, valori);
}

void CaricaForm(QWidget* finestra, bool ridimensionabile)
{
    if (finestra->property(ProprietaCaricata).toBool())
        return;
    finestra->setProperty(ProprietaCaricata, true);
    CaratteriControllo::ApplicaAFinestra(finestra);
    SelezioneIngresso::ApplicaAFinestra(finestra);
    LasciaITastiAiPulsanti(finestra);
    finestra->setProperty(ProprietaModifica, FinestraDiModifica(finestra));
    EspandiForm(finestra);
    QSize standard;
    if (ridimensionabile) {
        standard = finestra->size();
        finestra->setProperty(ProprietaStdWidth, standard.width() * TwipPerPixel);
        finestra->setProperty(ProprietaStdHeight, standard.height() * TwipPerPixel);
    }
    RipristinaPosizione(finestra, ridimensionabile);
    if (ridimensionabile)
        finestra->resize(finestra->size().expandedTo(standard));
}

void SalvaPosizioneForm(QWidget* finestra, bool ridimensionabile) { SalvaPosizione(finestra, ridimensionabile); }

namespace {
ApriPagina apertura = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
}

void ImpostaCartellaProgramma(const QString& cartella) { cartellaProgramma = QDir(cartella).absolutePath(); }

QString FileGuida(const QString& argomento)
{
    // The firm window asks for help while the program folder is still the current one.
    if (!cartellaProgramma.isEmpty())
        return QDir(cartellaProgramma).absoluteFilePath(QStringLiteral("Guida/html/") + argomento);
    return QDir::current().absoluteFilePath(QStringLiteral("../Guida/html/") + argomento);
}

ApriPagina ImpostaApertura(ApriPagina apri)
{
    ApriPagina prima = std::move(apertura);
    apertura = std::move(apri);
    return prima;
}

void MostraGuida(QWidget*, const QString& argomento)
{
    // Only a page of the help folder itself: no way out of it through the topic's name.
    static const QRegularExpression pagina(QStringLiteral("^[A-Za-z0-9_]+\\.htm$"));
    const QString file = QDir::cleanPath(FileGuida(argomento));
    if (!pagina.match(argomento).hasMatch() || !QFileInfo(file).isFile()) {
        modMessaggi::Messaggio(QStringLiteral("Impossibile trovare la guida in linea: il file \"") + file
                               + QStringLiteral("\" non esiste."));
        return;
    }
    ApriFileGuida(file, QDir::cleanPath(FileGuida(QStringLiteral("Default.htm"))));
}

void ApriFileGuida(const QString& file, const QString& indice)
{
    if (!apertura(file))
        FinestraGuida::Mostra(file, indice);
}

}  // namespace modFinestre
