/*
 * Checks the supplier sheet of modSchedaFornitore: its body rows, read back as text through
 * RigheReport, and its six heading lines. The two body tests each build a fresh Ditta, which opens
 * the Alfa test database, fixes the number formats and stores four articles, then pass its context
 * and a supplier id to ScriviScheda. The heading tests need no database, since Intestazione takes
 * what it prints as arguments. The formats set in Ditta and the expected rows must change
 * together.
 */
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modStampa.h"
#include "fiscal/tests/RigheReport.h"
#include "warehouse/modSchedaFornitore.h"

namespace {

// ROSSI is linked to three of the four articles and VERDI to none, so one fixture serves both the
// full sheet and the empty one.
struct Ditta {
    AmbienteTest amb;
    qint64 rossi = 0;
    qint64 verdi = 0;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        amb.contesto.Opzioni.MonetaDefault = QStringLiteral("E");
        amb.contesto.Decimali.Costi = 3;
        amb.contesto.Opzioni.QuantitaConDecimali = true;
        amb.contesto.Opzioni.NumeroDecimaliQuantita = 2;
        rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("F"));
        verdi = datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("F"));
        // code | family | description | unit | stock | ROSSI net cost (- no link)
        for (const char* r : {"B2|VITI|Vite lunga oltre i quaranta caratteri della colonna|PZ|1234.5|2.0005",
                              "A1|VITI|Vite|PZ|3|0", "C1|BULL|Bullone|KG|-2|12345.678", "D1|BULL|Dado||0|-"}) {
            // split keeps empty fields, so D1's missing unit still fills p[3] and the later
            // positions hold. It is stored as NULL, not as an empty text.
            const QStringList p = QString::fromUtf8(r).split(u'|');
            datiprova::Articolo(p[0], {{QStringLiteral("Famiglia"), p[1]}, {QStringLiteral("Descrizione"), p[2]},
                                       {QStringLiteral("UM"), p[3].isEmpty() ? QVariant() : QVariant(p[3])},
                                       {QStringLiteral("Giacenza"), p[4].toDouble()}});
            if (p[5] != u"-")
                datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                                     {{QStringLiteral("CodiceArticolo"), p[0]}, {QStringLiteral("IdClifor"), rossi},
                                      {QStringLiteral("PrezzoNetto"), p[5].toDouble()}});
        }
    }
};

}  // namespace

class TestModSchedaFornitore : public QObject {
    Q_OBJECT
private slots:
    void scheda();
    void senzaLegami();
    void intestazione_data();
    void intestazione();
};

void TestModSchedaFornitore::scheda()
{
    Ditta d;
    const QStringList righe =
        RigheReport([&](modStampa::FileStampa& f) { modSchedaFornitore::ScriviScheda(d.amb.contesto, f, d.rossi); });
    // Rows come by family, then code, and D1 is absent for want of a link. The description is cut
    // at 40 characters, 2.0005 rounds to 2,001 at three decimals, and a cost of 0 prints blank.
    // Thousands are separated in the cost but not in the stock.
    QCOMPARE(righe, (QStringList{
                        "BULL  C1               Bullone                                  KG    -2,00    12.345,678",
                        "VITI  A1               Vite                                     PZ     3,00",
                        "VITI  B2               Vite lunga oltre i quaranta caratteri de PZ  1234,50         2,001",
                    }));
}

void TestModSchedaFornitore::senzaLegami()
{
    Ditta d;
    QVERIFY(RigheReport([&](modStampa::FileStampa& f) { modSchedaFornitore::ScriviScheda(d.amb.contesto, f, d.verdi); }).isEmpty());
}

void TestModSchedaFornitore::intestazione_data()
{
    QTest::addColumn<QString>("ditta");
    QTest::addColumn<bool>("stampante");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("video") << "Alfa srl" << false << QStringLiteral("Alfa srl") + QString(71, u' ') + QStringLiteral("15/12/2026")
                           << "                  SCHEDA FORNITORE ROSSI                    ";
    QTest::newRow("stampante") << "Alfa srl" << true << QStringLiteral("Alfa srl") + QString(71, u' ') + QStringLiteral("15/12/2026")
                               << "                  SCHEDA FORNITORE ROSSI                                         Pag. @@@";
    // The first line stays 89 wide: 78 characters of name, a space and 10 of date. Alfa srl needs
    // 8 + 71 + 10 instead.
    QTest::newRow("nome lungo") << QString(100, u'X') << false << QString(78, u'X') + QStringLiteral(" 15/12/2026")
                                << "                  SCHEDA FORNITORE ROSSI                    ";
}

void TestModSchedaFornitore::intestazione()
{
    QFETCH(QString, ditta);
    QFETCH(bool, stampante);
    QFETCH(QString, prima);
    QFETCH(QString, titolo);
    const QStringList r = modSchedaFornitore::Intestazione(ditta, QDate(2026, 12, 15), QStringLiteral("ROSSI"), stampante);
    // Checked first because a failed QCOMPARE leaves the test, so the at() calls below cannot run
    // past the end.
    QCOMPARE(r.size(), 6);
    QCOMPARE(r.at(0), prima);
    QCOMPARE(r.at(0).size(), 89);
    QCOMPARE(r.at(1), QString(89, u'-'));
    QCOMPARE(r.at(2), titolo);
    QCOMPARE(r.at(4), QStringLiteral("Fam.  Codice           Descrizione                              UM Giacenza         Costo"));
}

QTEST_GUILESS_MAIN(TestModSchedaFornitore)
#include "tst_modSchedaFornitore.moc"
