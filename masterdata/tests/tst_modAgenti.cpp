// Agents' commission rules: loading a rule, discount bands, article percentages, the checks.
#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "DatiProva.h"
#include "masterdata/modAgenti.h"

using namespace modAgenti;

// Discount bands and entry checks are tested on structures filled in memory; loading a rule and
// article percentages need a firm with an open database, which those two tests set up themselves.
class TestAgenti : public QObject {
    Q_OBJECT

private slots:
    void provvigioneDaSconto_data();
    void provvigioneDaSconto();
    void leggiAgente_data();
    void leggiAgente();
    void provvigioneArticolo();
    void valida_data();
    void valida();
};

void TestAgenti::provvigioneDaSconto_data()
{
    // With bands ending at 5, 10 and 20 and paying 8, 6 and 4, a band includes its own end: 5 pays
    // 8 and 5,01 already pays 6. Beyond the last end the last percentage holds, so 35 pays 4, and
    // zero or negative discounts fall in the first band.
    QTest::addColumn<float>("sconto");
    QTest::addColumn<float>("provvigione");
    QTest::newRow("5: prima fascia") << 5.0f << 8.0f;
    QTest::newRow("5,01: seconda") << 5.01f << 6.0f;
    QTest::newRow("10: seconda") << 10.0f << 6.0f;
    QTest::newRow("10,5: terza") << 10.5f << 4.0f;
    QTest::newRow("20: terza") << 20.0f << 4.0f;
    QTest::newRow("35: oltre ogni fascia") << 35.0f << 4.0f;
    QTest::newRow("0") << 0.0f << 8.0f;
    QTest::newRow("negativo") << -3.0f << 8.0f;
}

void TestAgenti::provvigioneDaSconto()
{
    QFETCH(float, sconto);
    QFETCH(float, provvigione);
    RegolaAgente r;
    r.TipoProvvigione = QStringLiteral("S");
    r.FineFascia = {5, 10, 20};
    r.ProvvigioneFascia = {8, 6, 4};
    // NFasce tells how many entries of the two arrays count, so it has to be set along with them.
    r.NFasce = 3;
    QCOMPARE(ProvvigioneDaSconto(r, sconto), provvigione);
}

void TestAgenti::leggiAgente_data()
{
    // Bands are counted only for type S and up to the first end at zero: 5, 0, 20 gives one band
    // and the 20 is ignored. Eight filled ends give 8, with no closing zero needed.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QList<double>>("fini");  // the eight band ends as stored
    QTest::addColumn<int>("fasce");
    QTest::addColumn<float>("fissa");
    QTest::newRow("fissa") << QStringLiteral("F") << QList<double>{5, 10, 0, 0, 0, 0, 0, 0} << 0 << 7.5f;
    QTest::newRow("tre fasce") << QStringLiteral("S") << QList<double>{5, 10, 20, 0, 0, 0, 0, 0} << 3 << 0.0f;
    QTest::newRow("fino alla prima a zero") << QStringLiteral("S") << QList<double>{5, 0, 20, 0, 0, 0, 0, 0} << 1 << 0.0f;
    QTest::newRow("otto fasce") << QStringLiteral("S") << QList<double>{1, 2, 3, 4, 5, 6, 7, 8} << 8 << 0.0f;
    QTest::newRow("articoli") << QStringLiteral("A") << QList<double>{5, 10, 0, 0, 0, 0, 0, 0} << 0 << 0.0f;
}

void TestAgenti::leggiAgente()
{
    QFETCH(QString, tipo);
    QFETCH(QList<double>, fini);
    QFETCH(int, fasce);
    QFETCH(float, fissa);
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Agenti"));
    modDatabase::ApriDatabase();
    const qint64 id = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("F"));
    // 7.5 is stored whatever the type, yet only type F is expected to return it; the others must
    // load 0, so a leftover amount has no effect.
    QVariantMap riga{{QStringLiteral("idCliFor"), id}, {QStringLiteral("TipoProvvigione"), tipo}, {QStringLiteral("ProvvFissa"), 7.5}};
    // Columns are numbered from 1 and the list from 0. The percentages run from 10 down to 3, all
    // different, so a band read from the wrong column shows up.
    for (int i = 0; i < 8; ++i) {
        riga.insert(QStringLiteral("Fascia%1Fin").arg(i + 1), fini.at(i));
        riga.insert(QStringLiteral("Fascia%1Provv").arg(i + 1), 10 - i);
    }
    datiprova::Inserisci(QStringLiteral("Agenti"), riga);
    const RegolaAgente r = LeggiAgente(modDatabase::Db(), qint32(id));
    QCOMPARE(r.TipoProvvigione, tipo);
    QCOMPARE(r.NFasce, fasce);
    QCOMPARE(r.ProvvFissa, fissa);
    // Only the counted bands are compared; nothing is required of the entries after them.
    for (int i = 0; i < fasce; ++i) {
        QCOMPARE(r.FineFascia[i], float(fini.at(i)));
        QCOMPARE(r.ProvvigioneFascia[i], float(10 - i));
    }
}

void TestAgenti::provvigioneArticolo()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Agenti"));
    modDatabase::ApriDatabase();
    // The apostrophe in the code must reach the lookup as plain text. 3.5 has an exact binary
    // form, so it compares equal as a float.
    datiprova::Articolo(QStringLiteral("VITE'1"), {{QStringLiteral("provvigione"), 3.5}});
    const PercentualeArticolo vite = ProvvigioneArticolo(modDatabase::Db(), QStringLiteral("VITE'1"));
    QCOMPARE(vite.percentuale, 3.5f);
    QVERIFY(!vite.rifiuto);
    // A code-less row or an unknown code gives its refusal back, and the program goes on.
    const qsizetype messaggi = amb.messaggi.mostrati.size();
    // value_or turns a missing refusal into an empty string, so the comparison fails cleanly
    // instead of reading an empty optional.
    QCOMPARE(ProvvigioneArticolo(modDatabase::Db(), QStringLiteral("  ")).rifiuto.value_or(QString()),
             QStringLiteral("IMPOSSIBILE PROSEGUIRE: Si è chiesto di calcolare la provvigione in base agli articoli fatturati, "
                            "ma una fattura contiene un importo privo di codice di magazzino"));
    QCOMPARE(ProvvigioneArticolo(modDatabase::Db(), QStringLiteral("BULLONE")).rifiuto.value_or(QString()),
             QStringLiteral("IMPOSSIBILE PROSEGUIRE: Si è chiesto di calcolare la provvigione in base agli articoli fatturati "
                            "ma una fattura contiene il codice \"BULLONE\" che non è registrato in magazzino"));
    // The number of messages shown is unchanged: a refusal is returned to the caller, who decides
    // how to present it.
    QCOMPARE(amb.messaggi.mostrati.size(), messaggi);
}

void TestAgenti::valida_data()
{
    QTest::addColumn<bool>("scelto");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("fissa");
    QTest::addColumn<QStringList>("fini");
    QTest::addColumn<QStringList>("provvigioni");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");
    const QStringList vuote(8, QString());
    // Pads a short list to eight entries, because valida() reads every band by index and at() does
    // not accept a position past the end.
    const auto otto = [](QStringList l) {
        while (l.size() < 8)
            l << QString();
        return l;
    };
    QTest::newRow("senza nominativo") << false << "A" << "" << vuote << vuote << "Nominativo mancante" << "txtCliente";
    QTest::newRow("articoli") << true << "A" << "" << vuote << vuote << "" << "";
    QTest::newRow("fissa") << true << "F" << "7,5" << vuote << vuote << "" << "";
    QTest::newRow("fissa vuota") << true << "F" << "" << vuote << vuote << "Provvigione mancante" << "txtProvvFissa";
    QTest::newRow("fasce") << true << "S" << "" << otto({"5", "10", "20"}) << otto({"8", "6", "4"}) << "" << "";
    // The message box names count from 0. With 5, nothing, 20 the focus goes to the first filled
    // box after the gap, index 2, not to the empty one.
    QTest::newRow("interruzione") << true << "S" << "" << otto({"5", "", "20"}) << otto({"8", "", "4"})
                                  << "E' necessario che non ci siano interruzioni tra i vari sconti" << "txtFasciaFin2";
    // The focus goes to the end that is not greater than the one before it: 5 after 10, at index
    // 1.
    QTest::newRow("ordine") << true << "S" << "" << otto({"10", "5"}) << otto({"8", "6"})
                            << "E' necessario che gli sconti siano in ordine cresente, dal più piccolo al più grande" << "txtFasciaFin1";
    // The first end has nothing before it, but must still be above zero.
    QTest::newRow("prima a zero") << true << "S" << "" << otto({"0"}) << otto({"8"})
                                  << "E' necessario che gli sconti siano in ordine cresente, dal più piccolo al più grande" << "txtFasciaFin0";
    // Here the sixth percent at index 1 lacks its end, so the focus goes to the end box; in the
    // next case 10 lacks its percentage, so it goes to the percentage box instead.
    QTest::newRow("provvigione senza sconto") << true << "S" << "" << otto({"5"}) << otto({"8", "6"})
                                              << "Per ogni provvigione è necessario inserire uno sconto" << "txtFasciaFin1";
    QTest::newRow("sconto senza provvigione") << true << "S" << "" << otto({"5", "10"}) << otto({"8"})
                                              << "Per ogni sconto è necessario inserire una provvigione" << "txtFasciaProvv1";
    // With all the boxes empty there is no gap or order to report, so this case has its own
    // message.
    QTest::newRow("nessun dato") << true << "S" << "" << vuote << vuote << "E' necessario introdurre dei dati" << "txtFasciaFin0";
}

void TestAgenti::valida()
{
    QFETCH(bool, scelto);
    QFETCH(QString, tipo);
    QFETCH(QString, fissa);
    QFETCH(QStringList, fini);
    QFETCH(QStringList, provvigioni);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    DatiAgente d;
    d.nominativoScelto = scelto;
    d.TipoProvvigione = tipo;
    d.ProvvFissa = fissa;
    // Both lists must hold at least NumeroFasce entries.
    for (int i = 0; i < NumeroFasce; ++i) {
        d.FasciaFin[i] = fini.at(i);
        d.FasciaProvv[i] = provvigioni.at(i);
    }
    const Esito e = Valida(d);
    // An accepted entry is one with an empty message and an empty focus.
    QCOMPARE(e.messaggio, messaggio);
    QCOMPARE(e.fuoco, fuoco);
}

// No window is needed, so the tests run on a core application without a GUI.
QTEST_GUILESS_MAIN(TestAgenti)
#include "tst_modAgenti.moc"
