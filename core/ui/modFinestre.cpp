#include "core/ui/modFinestre.h"

#include "core/modMessaggi.h"
#include "core/ui/CaratteriControllo.h"
#include "platform/Registro.h"

#include <QAbstractItemView>
#include <QDesktopServices>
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

}  // namespace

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
    const QRect schermo = AreaSchermo(finestra);
    const int y = top / TwipPerPixel, x = left / TwipPerPixel;
    if (y > schermo.height() - finestra->height() || x > schermo.width() - finestra->width())
        return;
    QSize dimensione = finestra->size();
    if (ridimensionabile) {
        const int w = LeggiNumero(sezione, QStringLiteral("Width"));
        const int h = LeggiNumero(sezione, QStringLiteral("Height"));
        if (w >= 0 && h >= 0)
            dimensione = QSize(w / TwipPerPixel, h / TwipPerPixel);
    }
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
    CaratteriControllo::ApplicaAFinestra(finestra);
    EspandiForm(finestra);
    QSize standard;
    if (ridimensionabile) {
        standard = finestra->size();
        finestra->setProperty("STD_WIDTH", standard.width() * TwipPerPixel);
        finestra->setProperty("STD_HEIGHT", standard.height() * TwipPerPixel);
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
