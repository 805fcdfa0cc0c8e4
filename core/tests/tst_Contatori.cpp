#include <QtTest>

#include "Fixture.h"
#include "core/Contatori.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

using Contatori::Verso;

Q_DECLARE_METATYPE(Contatori::Verso)

class TestContatori : public QObject {
    Q_OBJECT

private slots:
    void alza_data();
    void alza();
};

void TestContatori::alza_data()
{
    QTest::addColumn<bool>("riga");
    QTest::addColumn<QVariant>("prima");
    QTest::addColumn<Verso>("verso");
    QTest::addColumn<qint64>("atteso");
    const Verso su = Verso::SoloInAlto;
    const Verso giu = Verso::AncheInBasso;
    QTest::newRow("senza riga") << false << QVariant() << su << qint64(5);
    QTest::newRow("senza riga, stampa") << false << QVariant() << giu << qint64(5);
    QTest::newRow("riga vuota") << true << QVariant() << su << qint64(5);
    QTest::newRow("riga vuota, stampa") << true << QVariant() << giu << qint64(5);
    QTest::newRow("più basso") << true << QVariant(3) << su << qint64(5);
    QTest::newRow("uguale") << true << QVariant(5) << su << qint64(5);
    QTest::newRow("più alto resta") << true << QVariant(9) << su << qint64(9);
    QTest::newRow("più alto, stampa") << true << QVariant(9) << giu << qint64(5);
    QTest::newRow("più basso, stampa") << true << QVariant(3) << giu << qint64(5);
    QTest::newRow("oltre 32 bit resta") << true << QVariant(qint64(4294967301)) << su << qint64(4294967301);
}

void TestContatori::alza()
{
    QFETCH(bool, riga);
    QFETCH(QVariant, prima);
    QFETCH(Verso, verso);
    QFETCH(qint64, atteso);
    AmbienteTest amb;
    db::Connessione c(amb.CreaDitta(QStringLiteral("Contatori")) + QStringLiteral("/Brevix.mdb"));
    c.Esegui(QStringLiteral("DELETE FROM ProgrDocumenti"));
    // Neighbours of another year and another code stay as they are.
    c.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2025, 'FT', 1), (2026, 'DDT', 1)"));
    if (riga)
        c.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2026, 'FT', ?)"), {prima});
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(
        c, [&](modErroriCondivisione::Scrittura& s) { Contatori::Alza(s, 2026, QStringLiteral("FT"), 5, verso); }));
    QCOMPARE(c.Righe(QStringLiteral("SELECT Anno, TipoDocumento, Progressivo FROM ProgrDocumenti ORDER BY Anno, TipoDocumento")),
             (QList<QVariantList>{{2025, QStringLiteral("FT"), 1}, {2026, QStringLiteral("DDT"), 1}, {2026, QStringLiteral("FT"), atteso}}));
}

QTEST_GUILESS_MAIN(TestContatori)
#include "tst_Contatori.moc"
