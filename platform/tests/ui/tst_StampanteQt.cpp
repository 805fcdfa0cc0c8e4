// A form's own paper on a print job: set before anything is drawn, kept exactly and upright
// whatever the job's orientation; refused once drawing has started.
#include <QtTest>

#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/ui/StampanteQt.h"

class TestStampanteQt : public QObject {
    Q_OBJECT

private slots:
    void carta_data();
    void carta();
};

void TestStampanteQt::carta_data()
{
    QTest::addColumn<bool>("orizzontale");
    QTest::addColumn<bool>("dopoIlTesto");
    QTest::newRow("verticale") << false << false;
    QTest::newRow("lavoro orizzontale") << true << false;
    QTest::newRow("dopo il primo testo") << false << true;
}

void TestStampanteQt::carta()
{
    QFETCH(bool, orizzontale);
    QFETCH(bool, dopoIlTesto);
    QTemporaryDir dir;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath(QStringLiteral("ricevuta.pdf")));
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrinter* p = printer.get();
    StampanteQt s(std::move(printer));
    const QRectF prima = p->pageLayout().fullRect(QPageLayout::Millimeter);
    if (dopoIlTesto)
        s.Stampa(QStringLiteral("testo"));
    QCOMPARE(s.ImpostaCarta(250.0, 101.6), !dopoIlTesto);
    const QRectF carta = p->pageLayout().fullRect(QPageLayout::Millimeter);
    if (dopoIlTesto) {
        QCOMPARE(carta, prima);
    } else {
        QVERIFY2(qAbs(carta.width() - 250.0) < 0.01 && qAbs(carta.height() - 101.6) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(carta.width()).arg(carta.height())));
        // The area drawn on is the paper less the printer's margins.
        QVERIFY(s.Larghezza() <= 250.0 && s.Larghezza() > 200.0);
        QVERIFY(s.Altezza() <= 101.6 && s.Altezza() > 80.0);
    }
    s.Fine();
}

QTEST_MAIN(TestStampanteQt)
#include "tst_StampanteQt.moc"
