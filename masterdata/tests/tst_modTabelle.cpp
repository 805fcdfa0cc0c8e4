// The small code tables: their texts and the checks of their edit windows.
#include <QtTest>

#include "masterdata/modTabelle.h"

using namespace modTabelle;

// ValidaDescrizione, CodiceCDC, ValidaCDC and Generica are called directly, without a window,
// which is why QTEST_GUILESS_MAIN is enough to run these tests.
class TestTabelle : public QObject {
    Q_OBJECT

private slots:
    void descrizioneMancante_data();
    void descrizioneMancante();
    void centriDiCosto_data();
    void centriDiCosto();
    void tabelleGeneriche();
};

// The table names are read from the module's own descriptors, so a renamed table needs no change
// here. Only the expected message is spelled out in each row.
void TestTabelle::descrizioneMancante_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("vettori") << Vettori().tabella << "Nominativo mancante";
    QTest::newRow("banche") << BancheAppoggio().tabella << "Prima riga mancante";
    QTest::newRow("causali") << CausaliTrasporto().tabella << "Descrizione mancante";
    QTest::newRow("produttori") << Generica(QStringLiteral("P"))->tabella << "Descrizione mancante";
    QTest::newRow("aspetto beni") << Generica(QStringLiteral("A"))->tabella << "Descrizione mancante";
}

void TestTabelle::descrizioneMancante()
{
    QFETCH(QString, tabella);
    QFETCH(QString, messaggio);
    // Nothing but tabella is filled in, so the choice of message has to rest on the table name
    // alone.
    Tabella t;
    t.tabella = tabella;
    // A description of blanks counts as missing, just like a null one. An empty result means the
    // description is accepted.
    QCOMPARE(ValidaDescrizione(t, QStringLiteral("  ")), messaggio);
    QCOMPARE(ValidaDescrizione(t, QString()), messaggio);
    QCOMPARE(ValidaDescrizione(t, QStringLiteral("x")), QString());
}

void TestTabelle::centriDiCosto_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("memorizzato");
    QTest::addColumn<QStringList>("messaggi");
    QTest::newRow("minuscolo") << "amm" << "Amministrazione" << "AMM" << QStringList();
    // Blanks at the ends go, the one inside stays, and the letters become capitals: " prod 1 " is
    // stored as "PROD 1".
    QTest::newRow("spazi") << " prod 1 " << "Produzione" << "PROD 1" << QStringList();
    QTest::newRow("accenti") << "città" << "Sede" << "CITTÀ" << QStringList();
    QTest::newRow("senza codice") << "  " << "Sede" << "" << QStringList{"Codice mancante"};
    QTest::newRow("senza descrizione") << "A" << "" << "A" << QStringList{"Descrizione mancante"};
    // Both errors are reported together. The comparison is on an ordered list, so the code's
    // message must come before the description's.
    QTest::newRow("entrambi") << "" << " " << "" << QStringList{"Codice mancante", "Descrizione mancante"};
}

void TestTabelle::centriDiCosto()
{
    QFETCH(QString, codice);
    QFETCH(QString, descrizione);
    QFETCH(QString, memorizzato);
    QFETCH(QStringList, messaggi);
    QCOMPARE(CodiceCDC(codice), memorizzato);
    QCOMPARE(ValidaCDC(codice, descrizione), messaggi);
}

void TestTabelle::tabelleGeneriche()
{
    // The codes are case sensitive: "P" is known, while "p" gives an empty result just like the
    // unknown "X".
    QVERIFY(!Generica(QStringLiteral("X")));
    QVERIFY(!Generica(QStringLiteral("p")));
    QCOMPARE(Generica(QStringLiteral("P"))->titoloElenco, QStringLiteral("Selezione produttore"));
    QCOMPARE(Generica(QStringLiteral("A"))->titoloAggiunta, QStringLiteral("Aggiunta aspetto beni"));
    QCOMPARE(LunghezzaDescrizione(QStringLiteral("A")), 25);
    QCOMPARE(LunghezzaDescrizione(QStringLiteral("P")), 0);
}

QTEST_GUILESS_MAIN(TestTabelle)
#include "tst_modTabelle.moc"
