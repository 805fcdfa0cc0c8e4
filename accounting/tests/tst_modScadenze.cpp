// Due dates of a registration and the payment articles linked to them.
#include <QtTest>

#include "DittaContabile.h"
#include "accounting/modMovimentiGiornale.h"
#include "accounting/modScadenze.h"

using namespace dittacontabile;
using contabilita::Moneta;

namespace {

Scadenza Voce(const QDate& data, const Importo& importo, int link, const QDate& pagata = QDate())
{
    Scadenza e;
    e.DataScadenza = data;
    e.Importo = importo;
    e.Link = link;
    e.DataMovimento = pagata;
    return e;
}

// A payment article of a due date, in euro or lire.
MovimentoGiornale Pagamento(int link, const Importo& importo, Moneta moneta = Moneta::Euro)
{
    MovimentoGiornale m;
    m.Testata.Link = qint16(link);
    m.Testata.Tipo = QStringLiteral("M");
    m.Testata.DataArticolo = m.Testata.DataCompetenza = QDate(2024, 2, 29);
    m.Testata.Descrizione = QStringLiteral("Pagamento");
    (moneta == Moneta::Lire ? m.Testata.Importo : m.Testata.ImportoEuro) = importo;
    RigaGiornale dare, avere;
    dare.idConto = QStringLiteral("003.001.001");
    avere.idConto = QStringLiteral("001.002.001");
    modGiornale::ImpostaDare(dare, importo, moneta);
    modGiornale::ImpostaAvere(avere, importo, moneta);
    m.Righe = {dare, avere};
    return m;
}

QStringList Stampati(db::Connessione& c, qint32 reg)
{
    QStringList s;
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT idMovimento, DataScadenza, StampatoRIBA FROM PrimanotaMovimenti "
                                                        "WHERE idPrimanota = ? ORDER BY idMovimento"),
                                         {reg}))
        s << r.at(0).toString() + QLatin1Char(' ') + r.at(1).toString() + QLatin1Char(' ') + r.at(2).toString();
    return s;
}

}  // namespace

class TestModScadenze : public QObject {
    Q_OBJECT

private slots:
    void dataRata_data();
    void dataRata();
    void calcolo_data();
    void calcolo();
    void condizioneMancante();
    void nuoveScadenze();
    void resto_data();
    void resto();
    void salvateELette();
    void ricevutaConservata();
    void centounoScadenze();
    void caricaMovimenti();
    void memorizzaELeggi();
    void registraMovimenti();
    void controlloLink_data();
    void controlloLink();
};

void TestModScadenze::dataRata_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<int>("giorni");
    QTest::addColumn<bool>("fineMese");
    QTest::addColumn<QDate>("attesa");
    QTest::newRow("60 days, end of month") << QDate(2024, 1, 15) << 60 << true << QDate(2024, 3, 31);
    QTest::newRow("45 days, end of month") << QDate(2024, 1, 15) << 45 << true << QDate(2024, 3, 16);
    QTest::newRow("30 days from a month end") << QDate(2024, 1, 31) << 30 << false << QDate(2024, 2, 29);
    QTest::newRow("30 days from a day") << QDate(2024, 2, 10) << 30 << false << QDate(2024, 3, 10);
    QTest::newRow("fixed 10 days") << QDate(2024, 2, 25) << 10 << false << QDate(2024, 3, 6);
    QTest::newRow("no delay, end of month") << QDate(2023, 2, 3) << 0 << true << QDate(2023, 2, 28);
    QTest::newRow("no delay") << QDate(2024, 5, 7) << 0 << false << QDate(2024, 5, 7);
    QTest::newRow("90 days across the year") << QDate(2024, 11, 30) << 90 << false << QDate(2025, 2, 28);
}

void TestModScadenze::dataRata()
{
    QFETCH(QDate, data);
    QFETCH(int, giorni);
    QFETCH(bool, fineMese);
    QFETCH(QDate, attesa);
    QCOMPARE(modScadenze::DataScadenzaRata(data, giorni, fineMese), attesa);
}

void TestModScadenze::calcolo_data()
{
    // Instalments as "percent/days/M" (M: end of month); due dates as "dd/mm/yyyy amount".
    QTest::addColumn<QStringList>("rate");
    QTest::addColumn<Importo>("totale");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("documentoInLire");
    QTest::addColumn<bool>("dittaInLire");
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("two instalments on 100.01, end of month")
        << QStringList{"50/30/M", "50/60/M"} << I("100,01") << QDate(2024, 1, 15) << false << false
        << QStringList{"29/02/2024 50,01", "31/03/2024 50"};
    QTest::newRow("two halves of an odd cent") << QStringList{"50/30/", "50/60/"} << I("219,23") << QDate(2024, 1, 15) << false
                                               << false << QStringList{"15/02/2024 109,62", "15/03/2024 109,61"};
    // The last instalment takes what the others leave of their shares together, not of the total.
    QTest::newRow("shares short of the whole") << QStringList{"30/0/", "30/30/"} << I("100,01") << QDate(2024, 1, 15) << false
                                               << false << QStringList{"15/01/2024 30", "15/02/2024 30,01"};
    QTest::newRow("fixed delay of 45 days") << QStringList{"100/45/"} << I("250") << QDate(2024, 1, 15) << false << false
                                            << QStringList{"29/02/2024 250"};
    QTest::newRow("three instalments, shares with decimals")
        << QStringList{"16.75/30/", "52.01/60/", "31.24/90/"} << I("1000") << QDate(2024, 1, 31) << false << false
        << QStringList{"29/02/2024 167,5", "31/03/2024 520,1", "30/04/2024 312,4"};
    QTest::newRow("thirds, the last takes the cent")
        << QStringList{"33.333333333333/0/", "33.333333333333/30/", "33.333333333334/60/"} << I("100") << QDate(2024, 3, 1) << false
        << false << QStringList{"01/03/2024 33,33", "01/04/2024 33,33", "01/05/2024 33,34"};
    QTest::newRow("lire document in a euro firm") << QStringList{"50/0/", "50/30/M"} << I("100000") << QDate(2001, 12, 10) << true
                                                  << false << QStringList{"10/12/2001 25,82", "31/01/2002 25,83"};
    QTest::newRow("lire document in a euro firm, whole") << QStringList{"100/0/"} << I("193627") << QDate(2001, 12, 10) << true
                                                         << false << QStringList{"10/12/2001 100"};
    QTest::newRow("euro document in a lire firm") << QStringList{"100/0/"} << I("0,50") << QDate(2001, 6, 1) << false << true
                                                  << QStringList{"01/06/2001 968"};
    QTest::newRow("lire in a lire firm") << QStringList{"50/0/", "50/0/"} << I("1001") << QDate(2001, 6, 1) << true << true
                                         << QStringList{"01/06/2001 501", "01/06/2001 500"};
    QTest::newRow("all shares 0") << QStringList{} << I("100") << QDate(2024, 1, 15) << false << false << QStringList{};
}

void TestModScadenze::calcolo()
{
    QFETCH(QStringList, rate);
    QFETCH(Importo, totale);
    QFETCH(QDate, data);
    QFETCH(bool, documentoInLire);
    QFETCH(bool, dittaInLire);
    QFETCH(QStringList, attese);
    Ditta d;
    QList<Ditta::Rata> condizioni;
    for (const QString& r : rate) {
        const QStringList p = r.split(u'/');
        condizioni << Ditta::Rata{p.at(0).toDouble(), p.at(1).toInt(), p.at(2) == QLatin1String("M")};
    }
    const qint32 id = d.CondPag(condizioni);
    QList<Scadenza> elenco = {Voce(QDate(2020, 1, 1), I("1"), 7)};
    QVERIFY(modScadenze::CalcolaScadenze(d.c(), elenco, totale, id, data, documentoInLire ? Moneta::Lire : Moneta::Euro,
                                         dittaInLire ? Moneta::Lire : Moneta::Euro));
    QStringList ottenute;
    for (int i = 0; i < elenco.size(); ++i) {
        const Scadenza& e = elenco.at(i);
        ottenute << e.DataScadenza.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + e.Importo.Testo();
        QCOMPARE(e.Link, i + 1);
        QVERIFY(e.DataMovimento.isNull());
        QCOMPARE(e.idMovimento, -1);
    }
    QCOMPARE(ottenute, attese);
}

void TestModScadenze::condizioneMancante()
{
    Ditta d;
    QList<Scadenza> elenco = {Voce(QDate(2024, 2, 1), I("10"), 3)};
    QVERIFY(!modScadenze::CalcolaScadenze(d.c(), elenco, I("100"), 999, QDate(2024, 1, 1), Moneta::Euro, Moneta::Euro));
    QCOMPARE(elenco.size(), 1);
    QCOMPARE(elenco.first().Link, 3);
}

void TestModScadenze::nuoveScadenze()
{
    QList<Scadenza> elenco;
    QCOMPARE(modScadenze::NuovoLinkScadenza(elenco), 1);
    QCOMPARE(modScadenze::AggiungiScadenza(elenco), 0);
    elenco << Voce(QDate(2024, 1, 1), I("5"), 9);
    QCOMPARE(modScadenze::AggiungiScadenza(elenco), 2);
    const Scadenza& e = elenco.last();
    QCOMPARE(e.Link, 10);
    QCOMPARE(e.idMovimento, -1);
    QCOMPARE(e.idPrimanota, -1);
    QVERIFY(e.DataScadenza.isNull() && e.DataMovimento.isNull());
    QVERIFY(e.Importo.Zero());
}

void TestModScadenze::resto_data()
{
    QTest::addColumn<QStringList>("importi");
    QTest::addColumn<Importo>("totale");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QString>("resto");  // "" none
    QTest::newRow("60 of 100") << QStringList{"25", "35"} << I("100") << false << QStringLiteral("40");
    QTest::newRow("cents") << QStringList{"33,33", "33,33"} << I("100") << false << QStringLiteral("33,34");
    QTest::newRow("already reached") << QStringList{"60", "40"} << I("100") << false << QString();
    QTest::newRow("beyond the total") << QStringList{"60", "50"} << I("100") << false << QString();
    QTest::newRow("no due dates") << QStringList{} << I("100") << false << QString();
    QTest::newRow("due dates of 0") << QStringList{"0"} << I("100") << false << QString();
    QTest::newRow("total 0") << QStringList{"10"} << Importo() << false << QString();
    QTest::newRow("lire") << QStringList{"60000"} << I("100000") << true << QStringLiteral("40000");
}

void TestModScadenze::resto()
{
    QFETCH(QStringList, importi);
    QFETCH(Importo, totale);
    QFETCH(bool, lire);
    QFETCH(QString, resto);
    QList<Scadenza> elenco;
    for (const QString& i : importi)
        elenco << Voce(QDate(2024, 1, 31), *Importo::DaTesto(i), int(elenco.size()) + 1);
    const auto pos = modScadenze::AggiungiScadenzaResto(elenco, totale, lire ? Moneta::Lire : Moneta::Euro);
    if (resto.isEmpty()) {
        QVERIFY(!pos);
        QCOMPARE(elenco.size(), importi.size());
        return;
    }
    QCOMPARE(pos, std::optional<int>(int(importi.size())));
    QCOMPARE(elenco.last().Importo, *Importo::DaTesto(resto));
    QVERIFY(elenco.last().DataScadenza.isNull());
    QCOMPARE(elenco.last().Link, int(importi.size()) + 1);
    // Pressed again it adds nothing.
    QVERIFY(!modScadenze::AggiungiScadenzaResto(elenco, totale, lire ? Moneta::Lire : Moneta::Euro));
}

void TestModScadenze::salvateELette()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    const qint32 altra = d.Primanota();
    const QList<Scadenza> elenco = {Voce(QDate(2024, 3, 31), I("50,01"), 2), Voce(QDate(2024, 2, 29), I("50,01"), 1, QDate(2024, 3, 5)),
                                    Voce(QDate(), I("0,01"), 3)};
    d.Unita([&](auto& s) {
        modScadenze::SalvaScadenze(s, reg, elenco);
        modScadenze::SalvaScadenze(s, altra, {Voce(QDate(2024, 5, 1), I("7"), 1)});
    });
    const QList<Scadenza> lette = modScadenze::CaricaScadenze(d.c(), reg);
    QCOMPARE(lette.size(), 3);
    // By due date, a missing one first.
    QVERIFY(lette.at(0).DataScadenza.isNull());
    QCOMPARE(lette.at(1).DataScadenza, QDate(2024, 2, 29));
    QCOMPARE(lette.at(1).DataMovimento, QDate(2024, 3, 5));
    QCOMPARE(lette.at(1).Link, 1);
    QCOMPARE(lette.at(2).Importo, I("50,01"));
    QVERIFY(lette.at(2).DataMovimento.isNull());
    for (const Scadenza& e : lette) {
        QCOMPARE(e.idPrimanota, reg);
        QVERIFY(e.idMovimento > 0);
    }
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("StampatoRIBA = 'N'")), 4);

    // Three of five kept: the other two go, the three keep their rows.
    QList<Scadenza> cinque = lette;
    cinque << Voce(QDate(2024, 6, 1), I("1"), 4) << Voce(QDate(2024, 7, 1), I("1"), 5);
    d.Unita([&](auto& s) { modScadenze::SalvaScadenze(s, reg, cinque); });
    cinque = modScadenze::CaricaScadenze(d.c(), reg);
    QCOMPARE(cinque.size(), 5);
    const QList<Scadenza> tre = cinque.mid(0, 3);
    d.Unita([&](auto& s) { modScadenze::SalvaScadenze(s, reg, tre); });
    const QList<Scadenza> rilette = modScadenze::CaricaScadenze(d.c(), reg);
    QCOMPARE(rilette.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rilette.at(i).idMovimento, tre.at(i).idMovimento);
    QCOMPARE(modScadenze::CaricaScadenze(d.c(), altra).size(), 1);
}

void TestModScadenze::ricevutaConservata()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    d.Unita([&](auto& s) {
        modScadenze::SalvaScadenze(s, reg, {Voce(QDate(2024, 2, 29), I("30"), 1), Voce(QDate(2024, 3, 31), I("30"), 2),
                                            Voce(QDate(2024, 4, 30), I("40"), 3)});
    });
    QList<Scadenza> elenco = modScadenze::CaricaScadenze(d.c(), reg);
    const qint32 emessa = elenco.at(1).idMovimento;
    // The bank receipt of the second due date is issued elsewhere.
    d.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET StampatoRIBA = 'S' WHERE idMovimento = ?"), {emessa});

    // The first is deleted, the third moved before the second.
    elenco.removeFirst();
    elenco[1].DataScadenza = QDate(2024, 3, 15);
    elenco << Voce(QDate(2024, 1, 31), I("5"), 4);
    d.Unita([&](auto& s) { modScadenze::SalvaScadenze(s, reg, elenco); });

    const QStringList attese = {QStringLiteral("%1 2024-03-31 S").arg(emessa), QStringLiteral("%1 2024-03-15 N").arg(elenco.at(1).idMovimento)};
    QCOMPARE(Stampati(d.c(), reg).mid(0, 2), attese);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("idPrimanota = ?"), {reg}), 3);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("StampatoRIBA = 'S'")), 1);

    // An entry copied from the issued one is a new due date, without the mark.
    QList<Scadenza> copia = modScadenze::CaricaScadenze(d.c(), reg);
    Scadenza doppia = copia.last();
    doppia.Link = 9;
    copia << doppia;
    d.Unita([&](auto& s) { modScadenze::SalvaScadenze(s, reg, copia); });
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("idPrimanota = ?"), {reg}), 4);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("StampatoRIBA = 'S'")), 1);
}

void TestModScadenze::centounoScadenze()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    QList<Scadenza> elenco;
    for (int i = 0; i < 101; ++i) {
        modScadenze::AggiungiScadenza(elenco);
        elenco.last().DataScadenza = QDate(2024, 1, 1).addDays(i);
        elenco.last().Importo = Importo::DaUnita(i + 1);
    }
    QCOMPARE(elenco.last().Link, 101);
    d.Unita([&](auto& s) { modScadenze::SalvaScadenze(s, reg, elenco); });
    const QList<Scadenza> lette = modScadenze::CaricaScadenze(d.c(), reg);
    QCOMPARE(lette.size(), 101);
    QCOMPARE(lette.last().Importo, Importo::DaUnita(101));
    QCOMPARE(lette.last().Link, 101);
}

void TestModScadenze::caricaMovimenti()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    d.Unita([&](auto& s) {
        for (int link : {5, 3, 3, 0}) {
            MovimentoGiornale m = Pagamento(link, Importo::DaUnita(link));
            m.Testata.idPrimanota = reg;
            modGiornale::ScriviArticoloGiornale(s, d.ctx, m.Testata, m.Righe);
        }
    });
    CacheMovimentiGiornale cache;
    cache.Movimenti << Pagamento(8, I("1"));
    const QStringList avvisi = modMovimentiGiornale::CaricaMovimentiGiornale(d.c(), cache, reg);
    QCOMPARE(avvisi, QStringList{modMovimentiGiornale::TestoMovimentoScartato()});
    QCOMPARE(cache.NMovimenti(), 2);
    QCOMPARE(cache.Movimenti.at(0).Testata.Link, qint16(3));
    QCOMPARE(cache.Movimenti.at(1).Testata.Link, qint16(5));
    QCOMPARE(cache.Movimenti.at(1).Righe.size(), 2);
    QCOMPARE(cache.Movimenti.at(1).Testata.ImportoEuro, Importo::DaUnita(5));

    // The next save keeps only the cached ones: the duplicate and the unlinked article go.
    d.Unita([&](auto& s) { modMovimentiGiornale::RegistraMovimentiGiornale(s, d.ctx, cache, reg); });
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idPrimanota = ? AND Tipo = 'M'"), {reg}), 2);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 4);
}

void TestModScadenze::memorizzaELeggi()
{
    CacheMovimentiGiornale cache;
    const MovimentoGiornale a = Pagamento(2, I("10"));
    modMovimentiGiornale::MemorizzaMovimentoGiornale(cache, a.Testata, a.Righe);
    const MovimentoGiornale b = Pagamento(4, I("20"));
    modMovimentiGiornale::MemorizzaMovimentoGiornale(cache, b.Testata, b.Righe);
    QCOMPARE(cache.NMovimenti(), 2);
    // The same link replaces its slot.
    MovimentoGiornale a2 = Pagamento(2, I("11"));
    a2.Righe.removeLast();
    modMovimentiGiornale::MemorizzaMovimentoGiornale(cache, a2.Testata, a2.Righe);
    QCOMPARE(cache.NMovimenti(), 2);

    cache.TestataMovimento.Link = 2;
    modMovimentiGiornale::LeggiMovimentoGiornale(cache, cache.TestataMovimento, cache.RigheMovimento);
    QCOMPARE(cache.TestataMovimento.ImportoEuro, I("11"));
    QCOMPARE(cache.NRigheMovimento(), 1);

    // A due date never paid: an empty article that keeps link, kind, registration and stamp.
    TestataGiornale t = a.Testata;
    t.idTestata = 77;
    t.Link = 6;
    t.idPrimanota = 12;
    t.idModello = 3;
    t.UltimaModifica = QDateTime(QDate(2024, 1, 1), QTime(10, 0));
    QList<RigaGiornale> righe = a.Righe;
    modMovimentiGiornale::LeggiMovimentoGiornale(cache, t, righe);
    QVERIFY(righe.isEmpty());
    QVERIFY(!t.idTestata && !t.idModello);
    QVERIFY(t.DataArticolo.isNull() && t.DataCompetenza.isNull());
    QVERIFY(t.Descrizione.isEmpty() && t.ContoDare.isEmpty() && t.ContoAvere.isEmpty());
    QVERIFY(t.Importo.Zero() && t.ImportoEuro.Zero());
    QCOMPARE(t.Link, qint16(6));
    QCOMPARE(t.Tipo, QStringLiteral("M"));
    QCOMPARE(t.idPrimanota, std::optional<qint32>(12));
    QCOMPARE(t.UltimaModifica, QDateTime(QDate(2024, 1, 1), QTime(10, 0)));

    // A deleted due date unlinks its article and zeroes its amounts.
    modMovimentiGiornale::AnnullaMovimentoGiornale(cache, 4);
    QCOMPARE(cache.Movimenti.at(1).Testata.Link, qint16(0));
    for (const RigaGiornale& r : cache.Movimenti.at(1).Righe)
        QVERIFY(r.ImportoDareEuro.Zero() && r.ImportoAvereEuro.Zero() && r.ImportoDare.Zero() && r.ImportoAvere.Zero());
    modMovimentiGiornale::AzzeraMovimentiGiornale(cache);
    QCOMPARE(cache.NMovimenti(), 0);
}

void TestModScadenze::registraMovimenti()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    const qint32 altra = d.Primanota();
    CacheMovimentiGiornale cache;
    for (int link = 1; link <= 42; ++link) {
        MovimentoGiornale m = Pagamento(link, Importo::DaUnita(link));
        m.Testata.idTestata = 999;  // written as a new article whatever it holds
        modMovimentiGiornale::MemorizzaMovimentoGiornale(cache, m.Testata, m.Righe);
    }
    modMovimentiGiornale::AnnullaMovimentoGiornale(cache, 7);
    CacheMovimentiGiornale altraCache;
    altraCache.Movimenti << Pagamento(1, I("3"));
    d.Unita([&](auto& s) {
        modMovimentiGiornale::RegistraMovimentiGiornale(s, d.ctx, cache, reg);
        modMovimentiGiornale::RegistraMovimentiGiornale(s, d.ctx, altraCache, altra);
    });
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idPrimanota = ? AND Tipo = 'M'"), {reg}), 41);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("LinkPrimanotaMovimenti = 7")), 0);

    CacheMovimentiGiornale letta;
    QVERIFY(modMovimentiGiornale::CaricaMovimentiGiornale(d.c(), letta, reg).isEmpty());
    QCOMPARE(letta.NMovimenti(), 41);
    QCOMPARE(letta.Movimenti.last().Testata.Link, qint16(42));
    QCOMPARE(letta.Movimenti.last().Testata.ImportoEuro, Importo::DaUnita(42));
    QCOMPARE(letta.Movimenti.last().Testata.idPrimanota, std::optional<qint32>(reg));

    // Written again: the stored ones are replaced, rows included; the other registration stays.
    letta.Movimenti.removeLast();
    d.Unita([&](auto& s) { modMovimentiGiornale::RegistraMovimentiGiornale(s, d.ctx, letta, reg); });
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idPrimanota = ?"), {reg}), 40);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 2 * 40 + 2);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idPrimanota = ?"), {altra}), 1);
}

void TestModScadenze::controlloLink_data()
{
    // Payment articles as "link:amount"; due dates as "link:amount:paid(P/-)".
    QTest::addColumn<QStringList>("articoli");
    QTest::addColumn<QStringList>("scadenze");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QString>("rifiuto");  // "" accepted
    const QString dupArt = QStringLiteral("nelle righe giornale c'è un valore di link duplicato");
    const QString dupScad = QStringLiteral("nelle righe scadenze c'è un valore di link duplicato");
    const QString nonSaldata = QStringLiteral("una registrazione sul libro giornale corrisponde ad una scadenza non saldata");
    const QString diverso = QStringLiteral("una registrazione sul libro giornale corrisponde ad una scadenza con importo diverso");
    const QString manca = QStringLiteral("una registrazione sul libro giornale non ha la corrispondente scadenza");
    QStringList molte;
    for (int i = 1; i <= 50; ++i)
        molte << QStringLiteral("%1:1:-").arg(i);
    QTest::newRow("agree") << QStringList{"1:10", "2:20"} << QStringList{"1:10:P", "2:20:P", "3:5:-"} << false << QString();
    QTest::newRow("no payments") << QStringList{} << QStringList{"1:10:-"} << false << QString();
    QTest::newRow("unlinked article skipped") << QStringList{"0:10", "0:10"} << QStringList{} << false << QString();
    QTest::newRow("20.00 against 10.00 passes") << QStringList{"1:20"} << QStringList{"1:10:P"} << false << QString();
    QTest::newRow("21.00 against 10.00 refused") << QStringList{"1:21"} << QStringList{"1:10:P"} << false << diverso;
    QTest::newRow("lire firm reads the lire amount") << QStringList{"1:10011"} << QStringList{"1:10000:P"} << true << diverso;
    QTest::newRow("duplicate article links") << QStringList{"1:10", "1:10"} << QStringList{"1:10:P"} << false << dupArt;
    QTest::newRow("duplicate due date links") << QStringList{"1:10"} << QStringList{"1:10:P", "1:10:P"} << false << dupScad;
    QTest::newRow("duplicate among 50 due dates") << QStringList{} << (molte + QStringList{"50:1:-"}) << false << dupScad;
    QTest::newRow("not paid") << QStringList{"2:10"} << QStringList{"1:10:P", "2:10:-"} << false << nonSaldata;
    QTest::newRow("no due date") << QStringList{"4:10"} << QStringList{"1:10:P"} << false << manca;
    QTest::newRow("first failing article decides") << QStringList{"4:10", "1:99"} << QStringList{"1:10:P"} << false << manca;
}

void TestModScadenze::controlloLink()
{
    QFETCH(QStringList, articoli);
    QFETCH(QStringList, scadenze);
    QFETCH(bool, lire);
    QFETCH(QString, rifiuto);
    const Moneta moneta = lire ? Moneta::Lire : Moneta::Euro;
    CacheMovimentiGiornale cache;
    for (const QString& a : articoli) {
        const QStringList p = a.split(u':');
        cache.Movimenti << Pagamento(p.at(0).toInt(), *Importo::DaTesto(p.at(1)), moneta);
    }
    QList<Scadenza> elenco;
    for (const QString& e : scadenze) {
        const QStringList p = e.split(u':');
        elenco << Voce(QDate(2024, 2, 29), *Importo::DaTesto(p.at(1)), p.at(0).toInt(),
                       p.at(2) == QLatin1String("P") ? QDate(2024, 3, 1) : QDate());
    }
    const auto esito = modMovimentiGiornale::ControllaLinkScadenze(cache, elenco, moneta);
    if (rifiuto.isEmpty())
        QVERIFY2(!esito, qPrintable(esito.value_or(QString())));
    else
        QCOMPARE(esito, std::optional<QString>(QStringLiteral("Impossibile registrare i dati: ") + rifiuto));
}

QTEST_GUILESS_MAIN(TestModScadenze)
#include "tst_modScadenze.moc"
