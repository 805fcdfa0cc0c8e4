/*
 * Checks the report that counts articles by family: its lines, its total on a large table and its
 * heading. Each report test opens its own test company, fills the article table and reads back the
 * lines written to the print file, while the heading is built from plain arguments.
 */
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modStampa.h"
#include "fiscal/tests/RigheReport.h"
#include "platform/Database.h"
#include "warehouse/modElencoFamiglie.h"

using modDatabase::Db;

class TestModElencoFamiglie : public QObject {
    Q_OBJECT
private slots:
    void famiglie();
    void oltreSedicIBit();
    void intestazione();
};

void TestModElencoFamiglie::famiglie()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase());
    for (const char* r : {"A1|VITI", "A2|VITI", "B1|BULL", "N1|", "N2|", "L1|LUNGA"}) {
        const QStringList p = QString::fromLatin1(r).split(u'|');
        // N1 and N2 get a null family. Both must fall into one group with a blank name, printed
        // first and counted in the total of 6.
        datiprova::Articolo(p[0], {{QStringLiteral("Famiglia"), p[1].isEmpty() ? QVariant() : QVariant(p[1])}});
    }
    const QStringList righe = RigheReport([&](modStampa::FileStampa& f) { modElencoFamiglie::ScriviElencoFamiglie(amb.contesto, f); });
    QCOMPARE(righe, (QStringList{"                     2", "BULL                 1", "LUNGA                1", "VITI                 2",
                                 "            ----------", "Totale:              6"}));
}

void TestModElencoFamiglie::oltreSedicIBit()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    QVERIFY(modDatabase::ApriDatabase());
    {
        // One transaction spares 40000 separate commits, and the rows are confirmed before the
        // report reads them.
        db::Transazione t(Db());
        // 40000 is beyond 32767, the top of a signed 16-bit integer. Each family has 20000, so
        // only the total crosses the limit.
        for (int i = 0; i < 40000; ++i)
            Db().Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Famiglia, Note2Descr) VALUES (?, ?, 0)"),
                        {QStringLiteral("C%1").arg(i), i % 2 ? QStringLiteral("F1") : QStringLiteral("F2")});
        t.Conferma();
    }
    qint64 totale = 0;
    const QStringList righe =
        RigheReport([&](modStampa::FileStampa& f) { totale = modElencoFamiglie::ScriviElencoFamiglie(amb.contesto, f); });
    QCOMPARE(totale, 40000);
    QCOMPARE(righe.last(), QStringLiteral("Totale:          40000"));
}

void TestModElencoFamiglie::intestazione()
{
    const QStringList r = modElencoFamiglie::Intestazione(QStringLiteral("Alfa"), QDate(2026, 12, 15), true);
    // Both lines are 56 characters wide: 4 + 42 + 10 here, 15 + 25 + 8 + 8 in the title line.
    QCOMPARE(r.at(0), QStringLiteral("Alfa") + QString(42, u' ') + QStringLiteral("15/12/2026"));
    QCOMPARE(r.at(2), QString(15, u' ') + QStringLiteral("ELENCO FAMIGLIE MAGAZZINO") + QString(8, u' ') + QStringLiteral("Pag. @@@"));
    QCOMPARE(r.at(4), QStringLiteral("Famiglia   N. Articoli"));
}

QTEST_GUILESS_MAIN(TestModElencoFamiglie)
#include "tst_modElencoFamiglie.moc"
