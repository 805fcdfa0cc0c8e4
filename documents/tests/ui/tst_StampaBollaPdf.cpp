// A delivery note with a carrier printed to PDF through the real printing surface, followed by
// its transport card as a second PDF job, both read back with pdftotext.
#include <QtTest>

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include "../ModuliDiProva.h"
#include "documents/StampaBolla.h"
#include "platform/ui/StampanteQt.h"
#include "documents/tests/AvvisiProva.h"

using namespace moduliprova;
using namespace StampaModuli;

namespace {

// Gives a printer that writes to the file instead of a device. The caller owns it and hands it
// over to the StampanteQt that draws on it.
std::unique_ptr<QPrinter> Pdf(const QString& file)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(file);
    p->setPageSize(QPageSize(QPageSize::A4));
    return p;
}

// Has pdftotext write to standard output, the meaning of the last argument "-", while -layout
// keeps the text placed as on the page. If the program gives nothing within 30 seconds the text
// stays empty and the searches in the test fail.
QString TestoPdf(const QString& file)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class tst_StampaBollaPdf : public QObject {
    Q_OBJECT

private slots:
    void bollaESchedaInPdf()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils, scripts/dipendenze.sh) is needed");
        Ditta d;
        // Turns on the transport card and gives it a customer and a place of compilation, both
        // looked for in the second PDF.
        d.c().Esegui(QStringLiteral("UPDATE KZER00 SET STStampare = 'S', STCommittente1 = 'COMMITTENTE SRL', STLuogoCompilazione = 'MILANO'"));
        Documento doc = d.Nuovo(TipoDocumento::Ddt);
        // The carrier is set both by id and by name. The name is expected in both PDFs.
        doc.Trasporto.ACura = QStringLiteral("V");
        doc.Trasporto.idVettore1 = qint32(d.vettore);
        doc.Trasporto.Vettore1 = QStringLiteral("TRASPORTI RAPIDI SPA");
        doc.Trasporto.Causale = QStringLiteral("VENDITA");
        const qint32 id = d.Scrivi(doc);
        const QString bolla = d.amb.ProgrammaFile(QStringLiteral("bolla.pdf"));
        const QString scheda = d.amb.ProgrammaFile(QStringLiteral("scheda.pdf"));
        // The card is printed as a job of its own, so its printer comes from this replaceable
        // function. The previous one is kept and put back after the print, because the lambda
        // refers to a local variable of this test.
        const auto prima = modSchedaTrasporto::ImpostaNuovoLavoro([&](const QString&) { return std::make_unique<StampanteQt>(Pdf(scheda)); });
        {
            // The block destroys the printing surface, and with it the printer, before the file is
            // read.
            StampanteQt s(Pdf(bolla));
            QCOMPARE(ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, true), EsitoStampa::Stampato);
        }
        modSchedaTrasporto::ImpostaNuovoLavoro(prima);
        const QString testoBolla = TestoPdf(bolla);
        for (const char* atteso : {"DOCUMENTO DI TRASPORTO", "ROSSI MARIO SRL", "VERDI LUIGI", "15/03/2024", "Viti zincate", "VETTORE",
                                   "TRASPORTI RAPIDI SPA", "VENDITA"})
            QVERIFY2(testoBolla.contains(QString::fromUtf8(atteso)), atteso);
        const QString testoScheda = TestoPdf(scheda);
        // Number and date of the delivery note must come back on the card, which ties the two
        // papers together.
        for (const char* atteso : {"SCHEDA DI TRASPORTO", "AD INTEGRAZIONE DEL DOCUMENTO DI TRASPORTO N. 7 DEL 15/03/2024.",
                                   "TRASPORTI RAPIDI SPA", "TO/1234567/X", "COMMITTENTE SRL", "MILANO, 15/03/2024"})
            QVERIFY2(testoScheda.contains(QString::fromUtf8(atteso)), atteso);
    }
};

QTEST_MAIN(tst_StampaBollaPdf)
#include "tst_StampaBollaPdf.moc"
