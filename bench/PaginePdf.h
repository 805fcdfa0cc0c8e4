#pragma once
// The two sides of the form-printing benchmarks: a PDF job through the program's printing
// surface, and the same recorded pages drawn straight with QPainter on a QPdfWriter; and the
// benchmarks' common run on a new firm.

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <memory>

#include "bench/Banco.h"
#include "tools/GeneraDitta.h"
#include "platform/Stampante.h"
#include "core/Contesto.h"
#include "platform/Messaggi.h"
#include "documents/StampaModuli.h"
#include "platform/Database.h"
#include "platform/ui/Caratteri.h"
#include "platform/ui/StampanteQt.h"

namespace {

constexpr int Risoluzione = 1200;  // QPrinter::HighResolution on a PDF

std::unique_ptr<QPrinter> Pdf(const QString& file)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    p->setPageSize(QPageSize(QPageSize::A4));
    return p;
}

// The recorded pages drawn straight with QPainter.
void Diretto(const QString& file, const StampanteRegistrata& r)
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

// Each document printed by `stampa` to a PDF job of its own, timed, beside its pages (recorded
// beforehand on the recording surface) drawn straight; writes both figures and their ratio and
// returns how many were printed.
int ConfrontaPdf(QTemporaryDir& dir, const QList<qint32>& documenti, const QString& cosa, const QString& unita,
                 const std::function<StampaModuli::EsitoStampa(Stampante&, qint32)>& stampa)
{
    QList<StampanteRegistrata> pagine(documenti.size());
    for (int i = 0; i < documenti.size(); ++i) stampa(pagine[i], documenti[i]);

    QElapsedTimer t;
    t.start();
    int stampate = 0;
    for (qint32 d : documenti) {
        StampanteQt s(Pdf(dir.filePath(QStringLiteral("r%1.pdf").arg(d))));
        stampate += stampa(s, d) == StampaModuli::EsitoStampa::Stampato;
    }
    const double renderer = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    for (int i = 0; i < documenti.size(); ++i) Diretto(dir.filePath(QStringLiteral("d%1.pdf").arg(i)), pagine[i]);
    const double diretto = double(t.nsecsElapsed()) / 1e6;

    const double n = documenti.size();
    QTextStream(stdout) << documenti.size() << " " << cosa << " in PDF (" << stampate << " stampate)" << Qt::endl
                        << "  renderer (dati, tracciato, pagine, riquadri): " << QString::number(renderer, 'f', 1) << " ms, "
                        << QString::number(renderer / n, 'f', 3) << " ms a " << unita << Qt::endl
                        << "  QPainter su QPdfWriter, stesse pagine:        " << QString::number(diretto, 'f', 1) << " ms, "
                        << QString::number(diretto / n, 'f', 3) << " ms a " << unita << Qt::endl
                        << "  rapporto: " << QString::number(renderer / diretto, 'f', 2) << Qt::endl;
    return stampate;
}

// The firm's letterhead on the documents printed by the benchmarks.
[[maybe_unused]]
void CartaIntestataDiProva(db::Connessione& c)
{
    c.Esegui(QStringLiteral("UPDATE KZER00 SET DatiDittaRTF = ?"),
             {QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs28\\b BIANCHI FORNITURE SPA\\par\\b0\\fs20 Via Verdi 3 - "
                             "10100 Torino\\par P.IVA 09876543210\\par}")});
}

// A form-printing benchmark's run: on a new firm `prepara` writes the documents (as many as the
// first argument says, 1000 by default) to `tabella`, then ConfrontaPdf prints each with
// `stampa`. The exit code is 0 when every one was printed.
[[maybe_unused]]
int EseguiConfrontoPdf(int argc, char** argv, const QString& tabella, const QString& cosa, const QString& unita,
                       const std::function<void(db::Connessione&, Contesto&, int)>& prepara,
                       const std::function<StampaModuli::EsitoStampa(Contesto&, Stampante&, qint32)>& stampa)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    GestoreSilenzioso silenzio;
    Messaggi::ImpostaGestore(&silenzio);
    const int quanti = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    DittaNuova d;
    prepara(d.c, d.ctx, quanti);
    QList<qint32> documenti;
    for (const QVariantList& r : d.c.Righe(QStringLiteral("SELECT IdDocumento FROM %1 ORDER BY IdDocumento").arg(tabella)))
        documenti << r[0].toInt();
    const int stampate =
        ConfrontaPdf(d.dir, documenti, cosa, unita, [&](Stampante& s, qint32 documento) { return stampa(d.ctx, s, documento); });
    return stampate == quanti ? 0 : 1;
}

}  // namespace
