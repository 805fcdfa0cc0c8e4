/*
 * Draws text, lines, boxes and images through one QPainter on the printer, taking positions and
 * sizes in millimetres from the top left of the printable area. Each drawing call goes through
 * Pittore(), which begins the job at first use and refuses once it is closed. m_iniziato and
 * m_chiuso hold the job's state: Chiudi finishes it, Interrompi or the destructor cancels one
 * still open.
 */
#include "platform/ui/StampanteQt.h"

#include <QPageSize>

#include <QFontMetricsF>
#include <QImage>
#include <QPen>
#include <QPrinter>

#include "platform/ui/Caratteri.h"

StampanteQt::StampanteQt(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer))
{
    // The painter's origin is then the corner of the paint rectangle, not of the sheet;
    // InizioAreaX and InizioAreaY give the offset.
    m_printer->setFullPage(false);
    Caratteri::Font(CarattereCorrente(), m_font);
}

StampanteQt::~StampanteQt()
{
    if (m_iniziato && !m_chiuso)
        Interrompi();
}

double StampanteQt::Larghezza() const { return m_printer->pageLayout().paintRect(QPageLayout::Millimeter).width(); }

double StampanteQt::Altezza() const { return m_printer->pageLayout().paintRect(QPageLayout::Millimeter).height(); }

double StampanteQt::LarghezzaCarta() const { return m_printer->pageLayout().fullRect(QPageLayout::Millimeter).width(); }

double StampanteQt::AltezzaCarta() const { return m_printer->pageLayout().fullRect(QPageLayout::Millimeter).height(); }

double StampanteQt::InizioAreaX() const { return m_printer->pageLayout().paintRect(QPageLayout::Millimeter).left(); }

double StampanteQt::InizioAreaY() const { return m_printer->pageLayout().paintRect(QPageLayout::Millimeter).top(); }

// At 300 dots per inch 50.8 mm are 600 units.
double StampanteQt::Punti(double mm) const { return mm * m_printer->resolution() / 25.4; }

bool StampanteQt::ImpostaCarta(double larghezza, double altezza)
{
    if (m_iniziato)
        return false;
    // A custom size kept exactly, not rounded to the nearest standard paper.
    const QPageSize carta(QSizeF(larghezza, altezza), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Portrait keeps width and height as given; a landscape setting left from before would swap
    // them.
    return m_printer->setPageSize(carta) && m_printer->setPageOrientation(QPageLayout::Portrait);
}

double StampanteQt::LarghezzaTesto(const QString& testo) const
{
    return QFontMetricsF(m_font, m_printer.get()).horizontalAdvance(testo) * 25.4 / m_printer->resolution();
}

double StampanteQt::AltezzaRiga() const
{
    return QFontMetricsF(m_font, m_printer.get()).lineSpacing() * 25.4 / m_printer->resolution();
}

bool StampanteQt::ApplicaCarattere(const Carattere& carattere)
{
    QFont f;
    if (!Caratteri::Font(carattere, f))
        return false;
    m_font = f;
    if (m_iniziato)
        m_pittore.setFont(m_font);
    return true;
}

QPainter& StampanteQt::Pittore()
{
    if (m_chiuso)
        throw ErroreStampante(QStringLiteral("lavoro di stampa già chiuso"));
    if (!m_iniziato) {
        if (!m_pittore.begin(m_printer.get()))
            throw ErroreStampante(QStringLiteral("la stampante non può iniziare il lavoro"));
        // Set only after begin() succeeds, so a failed start leaves nothing to abort.
        m_iniziato = true;
        m_pittore.setFont(m_font);
    }
    return m_pittore;
}

QPen StampanteQt::Penna() const
{
    QPen penna(Qt::black);
    // At least one unit wide: 0.1 mm at 96 dots per inch would be 0.38.
    penna.setWidthF(qMax(1.0, Punti(SpessoreLinea())));
    return penna;
}

void StampanteQt::DisegnaTesto(double x, double y, const QString& testo)
{
    QPainter& p = Pittore();
    p.setPen(Qt::black);
    const QFontMetricsF m(m_font, m_printer.get());
    // drawText wants the baseline, while y is the top of the line: the ascent, in device units,
    // makes up the difference.
    p.drawText(QPointF(Punti(x), Punti(y) + m.ascent()), testo);
}

void StampanteQt::DisegnaLinea(double x1, double y1, double x2, double y2)
{
    QPainter& p = Pittore();
    p.setPen(Penna());
    p.drawLine(QPointF(Punti(x1), Punti(y1)), QPointF(Punti(x2), Punti(y2)));
}

void StampanteQt::DisegnaRiquadro(double x1, double y1, double x2, double y2)
{
    QPainter& p = Pittore();
    p.setPen(Penna());
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(Punti(x1), Punti(y1)), QPointF(Punti(x2), Punti(y2))));
}

bool StampanteQt::DisegnaImmagine(const QString& file, double x, double y, double larghezza, double altezza)
{
    QImage immagine;
    // Loaded before Pittore() is called, so an unreadable file does not start the job.
    if (!immagine.load(file))
        return false;
    Pittore().drawImage(QRectF(Punti(x), Punti(y), Punti(larghezza), Punti(altezza)), immagine);
    return true;
}

void StampanteQt::PaginaSuccessiva()
{
    // Starts the job if nothing is drawn yet, which leaves the first page blank.
    Pittore();
    if (!m_printer->newPage())
        throw ErroreStampante(QStringLiteral("la stampante non può cambiare pagina"));
}

void StampanteQt::Chiudi()
{
    // When end() fails m_chiuso stays false, so the destructor still aborts.
    if (m_iniziato && !m_chiuso && !m_pittore.end())
        throw ErroreStampante(QStringLiteral("la stampante non può chiudere il lavoro"));
    m_chiuso = true;
}

void StampanteQt::Interrompi()
{
    if (m_iniziato && !m_chiuso) {
        // abort() comes first, since end() on its own would complete the job.
        m_printer->abort();
        m_pittore.end();
    }
    m_chiuso = true;
}
