#pragma once
// PDF output for the print benchmarks: a PDF job through the program's printer (QPrinter at
// high resolution, A4) and, as the baseline, pages recorded on the recording surface drawn
// straight with QPainter on a QPdfWriter (same texts, fonts, lines and boxes, same resolution).

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>

#include "platform/Stampante.h"
#include "platform/ui/Caratteri.h"

namespace pdfdiretto {

constexpr int Risoluzione = 1200;  // QPrinter::HighResolution on a PDF

inline std::unique_ptr<QPrinter> Pdf(const QString& file)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    p->setPageSize(QPageSize(QPageSize::A4));
    return p;
}

// The recorded pages drawn straight with QPainter.
inline void Diretto(const QString& file, const StampanteRegistrata& r)
{
    QPdfWriter w(file);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(Risoluzione);
    QPainter p(&w);
    const double k = Risoluzione / 25.4;
    int pagina = 1;
    QFont font;
    QPen penna(Qt::black);
    penna.setWidthF(qMax(1.0, 0.2 * k));
    for (const auto& o : r.operazioni) {
        while (o.pagina > pagina) {
            w.newPage();
            ++pagina;
        }
        switch (o.tipo) {
        case StampanteRegistrata::Tipo::Carattere:
            Caratteri::Font(o.carattere, font);
            p.setFont(font);
            break;
        case StampanteRegistrata::Tipo::Testo:
            p.setPen(Qt::black);
            p.drawText(QPointF(o.x * k, o.y * k + QFontMetricsF(font, &w).ascent()), o.testo);
            break;
        case StampanteRegistrata::Tipo::Linea:
            p.setPen(penna);
            p.drawLine(QPointF(o.x * k, o.y * k), QPointF(o.x2 * k, o.y2 * k));
            break;
        case StampanteRegistrata::Tipo::Riquadro:
            p.setPen(penna);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(QPointF(o.x * k, o.y * k), QPointF(o.x2 * k, o.y2 * k)));
            break;
        case StampanteRegistrata::Tipo::Immagine:
            break;
        }
    }
}

}  // namespace pdfdiretto
