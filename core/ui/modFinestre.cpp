#include "core/ui/modFinestre.h"

#include "core/modMessaggi.h"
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
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QUrl>
#include <QWidget>
#include <cmath>

namespace modFinestre {

namespace {

bool espansione = false;
QString cartellaProgramma;

QRect AreaSchermo(QWidget* finestra)
{
    QScreen* s = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

int LeggiNumero(const QString& sezione, const QString& chiave)
{
    bool ok = false;
    const int n = Registro::Leggi(sezione, chiave, QStringLiteral("-10")).toInt(&ok);
    return ok ? n : -10;
}

const char* const ProprietaGuida = "ArgomentoGuida";
const char* const ProprietaCaricata = "FinestraCaricata";
const char* const ProprietaRidimensionabile = "Ridimensionabile";
const char* const ProprietaStdWidth = "STD_WIDTH";
const char* const ProprietaStdHeight = "STD_HEIGHT";

bool FinestraDiLavoro(QObject* o)
{
    auto* d = qobject_cast<QDialog*>(o);
    return d && d->isWindow() && d->objectName().startsWith(QLatin1String("frm"));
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

// Watches every window of the program: loading on the first show, saving on each hide.
class GestoreFinestre : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && FinestraDiLavoro(o) && !e->spontaneous()) {
            auto* f = static_cast<QWidget*>(o);
            if (e->type() == QEvent::Show) {
                if (!f->property(ProprietaCaricata).toBool()) {
                    if (!ArgomentoGuida(f).isEmpty())
                        CollegaGuida(f);
                    CaricaForm(f, Ridimensionabile(f));
                }
            } else if (f->property(ProprietaCaricata).toBool()) {
                SalvaPosizioneForm(f, Ridimensionabile(f));
            }
        }
        return QObject::eventFilter(o, e);
    }
};

void InstallaGestore()
{
    qApp->installEventFilter(new GestoreFinestre(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallaGestore)

void ImpostaArgomentoGuida(QWidget* finestra, const QString& argomento) { finestra->setProperty(ProprietaGuida, argomento); }

QString ArgomentoGuida(const QWidget* finestra) { return finestra->property(ProprietaGuida).toString(); }

void ImpostaRidimensionabile(QWidget* finestra) { finestra->setProperty(ProprietaRidimensionabile, true); }

bool Ridimensionabile(const QWidget* finestra) { return finestra->property(ProprietaRidimensionabile).toBool(); }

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

void EspandiForm(QWidget* finestra)
{
    if (!espansione)
        return;
    finestra->resize(Espandi(finestra->width()), Espandi(finestra->height()));
    QFont f = finestra->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * FattoreEspansione);
    finestra->setFont(f);  // children without a font of their own follow
    for (QTableView* griglia : finestra->findChildren<QTableView*>()) {
        QHeaderView* h = griglia->horizontalHeader();
        for (int i = 0; i < h->count(); ++i)
            h->resizeSection(i, Espandi(h->sectionSize(i)));
    }
}

void RipristinaPosizione(QWidget* finestra, bool ridimensionabile)
{
    const QString sezione = finestra->objectName();
    const int top = LeggiNumero(sezione, QStringLiteral("Top"));
    const int left = LeggiNumero(sezione, QStringLiteral("Left"));
    if (top < 0 || left < 0)
        return;
    QSize dimensione = finestra->size();
    if (ridimensionabile) {
        const int w = LeggiNumero(sezione, QStringLiteral("Width"));
        const int h = LeggiNumero(sezione, QStringLiteral("Height"));
        if (w >= 0 && h >= 0)
            dimensione = QSize(w / TwipPerPixel, h / TwipPerPixel);
    }
    // A place (and size) that would leave part of the window off the screen, after a change
    // of screen, is ignored.
    const QRect schermo = AreaSchermo(finestra);
    const int y = top / TwipPerPixel, x = left / TwipPerPixel;
    if (y > schermo.height() - std::max(finestra->height(), dimensione.height())
        || x > schermo.width() - std::max(finestra->width(), dimensione.width()))
        return;
    finestra->move(x, y);
    finestra->resize(dimensione);
}

void SalvaPosizione(QWidget* finestra, bool ridimensionabile)
{
    const QString sezione = finestra->objectName();
    Registro::Scrivi(sezione, QStringLiteral("Top"), QString::number(finestra->y() * TwipPerPixel));
    Registro::Scrivi(sezione, QStringLiteral("Left"), QString::number(finestra->x() * TwipPerPixel));
    if (ridimensionabile) {
        Registro::Scrivi(sezione, QStringLiteral("Width"), QString::number(finestra->width() * TwipPerPixel));
        Registro::Scrivi(sezione, QStringLiteral("Height"), QString::number(finestra->height() * TwipPerPixel));
    }
}

void CaricaForm(QWidget* finestra, bool ridimensionabile)
{
    if (finestra->property(ProprietaCaricata).toBool())
        return;
    finestra->setProperty(ProprietaCaricata, true);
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

void ImpostaCartellaProgramma(const QString& cartella) { cartellaProgramma = QDir(cartella).absolutePath(); }

QString FileGuida(const QString& argomento)
{
    // The firm window asks for help while the program folder is still the current one.
    if (!cartellaProgramma.isEmpty())
        return QDir(cartellaProgramma).absoluteFilePath(QStringLiteral("Guida/html/") + argomento);
    return QDir::current().absoluteFilePath(QStringLiteral("../Guida/html/") + argomento);
}

void MostraGuida(QWidget*, const QString& argomento)
{
    const QString file = QDir::cleanPath(FileGuida(argomento));
    if (!QFileInfo::exists(file)) {
        modMessaggi::Messaggio(QStringLiteral("Impossibile trovare la guida in linea: il file \"") + file
                               + QStringLiteral("\" non esiste."));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

}  // namespace modFinestre
