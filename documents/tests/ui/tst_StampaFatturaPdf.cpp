// One invoice printed to a PDF file through the real printing surface and read back with
// pdftotext: the seller's letterhead, the number, the VAT lines and the net to pay are there.
#include <QtTest>

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include "../FatturaDiProva.h"
#include "documents/StampaFattura.h"
#include "platform/ui/StampanteQt.h"
#include "documents/tests/AvvisiProva.h"

using fatturaprova::Ditta;
using namespace StampaModuli;

class tst_StampaFatturaPdf : public QObject {
    Q_OBJECT

private slots:
    void fatturaInPdf_data()
    {
        QTest::addColumn<bool>("riquadri");
        // The same invoice is printed for paper that already has its frames and headings, and for
        // plain paper where the program draws them.
        QTest::newRow("modulo prestampato") << false;
        QTest::newRow("carta con riquadri") << true;
    }
    void fatturaInPdf()
    {
        QFETCH(bool, riquadri);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils, scripts/dipendenze.sh) is needed");
        Ditta d;
        // The letterhead is stored as RTF. The search below is for the plain name, so the text
        // must reach the page through the RTF reader.
        d.c().Esegui(QStringLiteral("UPDATE KZER00 SET DatiDittaRTF = ?"),
                     {QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\\b BIANCHI FORNITURE SPA\\b0\\par Via Verdi 3 - Torino\\par}")});
        d.ctx.Opzioni.Fatturazione.StampareDatiDitta = true;
        const qint32 id = d.Normale();
        const QString file = d.amb.ProgrammaFile(QStringLiteral("fattura.pdf"));
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPageSize(QPageSize(QPageSize::A4));
        {
            // The surface takes ownership of the printer, and closing the block destroys both, so
            // that the PDF is complete when pdftotext opens it.
            StampanteQt s(std::move(printer));
            QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        }
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString testo = QString::fromUtf8(p.readAllStandardOutput());
        // The VAT is 22% of the taxable amount: 99,00 x 0,22 = 21,78. The net to pay, 119,98, is
        // 0,80 less than their sum of 120,78, so it cannot be found by just adding the two.
        for (const char* atteso : {"BIANCHI FORNITURE SPA", "ROSSI MARIO SRL", "7/2024", "99,00", "21,78", "119,98"})
            QVERIFY2(testo.contains(QString::fromUtf8(atteso)), atteso);
        // The heading in capitals belongs to the drawn form. On preprinted paper it must be
        // missing, or it would be printed over the one already there.
        QCOMPARE(testo.contains(QStringLiteral("FATTURA")), riquadri);
    }
};

QTEST_MAIN(tst_StampaFatturaPdf)
#include "tst_StampaFatturaPdf.moc"
