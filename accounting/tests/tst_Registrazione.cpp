// VAT rows and their tax rules, and a whole registration read, written, rolled back and deleted.
#include <QtTest>

#include "DittaContabile.h"
#include "accounting/Registrazione.h"

using namespace dittacontabile;
using contabilita::Moneta;

namespace {

// Sets only the code and the two amounts. PercDetr keeps its default, so a test that needs a
// percentage either sets it by hand or reads the row back from the database, where it comes from
// the table of codes.
RigaIVA RigaIva(qint32 codice, const Importo& imponibile, const Importo& imposta)
{
    RigaIVA r;
    r.idTabIVA = codice;
    r.Imponibile = imponibile;
    r.ImportoIVA = imposta;
    return r;
}

// The amounts go in through ImpostaDare and ImpostaAvere as euro, not straight into the fields;
// registrazioneScrittaELetta relies on this when it expects the lire columns to stay 0. The side
// not used is given an empty Importo.
RigaGiornale Riga(const QString& conto, const Importo& dare, const Importo& avere)
{
    RigaGiornale r;
    r.idConto = conto;
    modGiornale::ImpostaDare(r, dare, Moneta::Euro);
    modGiornale::ImpostaAvere(r, avere, Moneta::Euro);
    return r;
}

// A purchase of 100.00 + 22.00 with two due dates, the first paid.
Registrazione Acquisto(qint32 fornitore)
{
    Registrazione r;
    r.TestataArticolo.DataArticolo = r.TestataArticolo.DataCompetenza = QDate(2024, 1, 15);
    r.TestataArticolo.Descrizione = QStringLiteral("Fattura 7");
    r.TestataArticolo.ContoDare = QStringLiteral("DIVERSI");
    r.TestataArticolo.ContoAvere = QStringLiteral("003.001.001");
    r.TestataArticolo.ImportoEuro = I("122");
    // The two Dare rows, 100 of goods and 22 of tax, balance the 122 owed to the supplier.
    r.RigheArticolo = {Riga(QStringLiteral("005.001.001"), I("100"), Importo()), Riga(QStringLiteral("004.001.001"), I("22"), Importo()),
                       Riga(QStringLiteral("003.001.001"), Importo(), I("122"))};
    // Only the row of the supplier's account names the party; the test that reads the registration
    // back looks for it at this same index.
    r.RigheArticolo[2].IdClifor = fornitore;
    r.RigheIVA = {RigaIva(22, I("100"), I("22"))};
    // The due date has to be added before it can be filled by index. Its Link comes from this call
    // too, and the payment below needs it.
    modScadenze::AggiungiScadenza(r.ElencoScadenze);
    r.ElencoScadenze[0].DataScadenza = QDate(2024, 2, 29);
    r.ElencoScadenze[0].Importo = I("61");
    r.ElencoScadenze[0].DataMovimento = QDate(2024, 2, 20);
    modScadenze::AggiungiScadenza(r.ElencoScadenze);
    r.ElencoScadenze[1].DataScadenza = QDate(2024, 3, 31);
    r.ElencoScadenze[1].Importo = I("61");
    // The payment of the first due date.
    TestataGiornale& t = r.CacheMovimentiGiornale.TestataMovimento;
    // The link is what ties a payment to its due date. It goes into the header before
    // LeggiMovimentoGiornale is called, as nothing else there says which movement is meant. The
    // header t is a reference to the working header inside the cache, so what is written to it is
    // written to the cache.
    t.Link = qint16(r.ElencoScadenze[0].Link);
    modMovimentiGiornale::LeggiMovimentoGiornale(r.CacheMovimentiGiornale, t, r.CacheMovimentiGiornale.RigheMovimento);
    t.DataArticolo = t.DataCompetenza = QDate(2024, 2, 20);
    t.Descrizione = QStringLiteral("Pagamento fattura 7");
    t.ContoDare = QStringLiteral("003.001.001");
    t.ContoAvere = QStringLiteral("001.002.001");
    t.ImportoEuro = I("61");
    // Paying the first half: 61 off the debt to the supplier, 61 out of the bank account.
    r.CacheMovimentiGiornale.RigheMovimento = {Riga(QStringLiteral("003.001.001"), I("61"), Importo()),
                                               Riga(QStringLiteral("001.002.001"), Importo(), I("61"))};
    // Until this call the payment stands only in the working header and rows. Storing it puts it
    // among Movimenti, the list the tests look at after reading a registration back.
    modMovimentiGiornale::MemorizzaMovimentoGiornale(r.CacheMovimentiGiornale, t, r.CacheMovimentiGiornale.RigheMovimento);
    return r;
}

}  // namespace

// The first tests check the VAT arithmetic on single rows, the next two the storing of VAT rows,
// and the rest a whole registration. Writes run inside Unita, which returns false when the unit is
// rolled back. Scrivi returns an optional text that is empty on success and holds the reason for a
// refusal, hence the many QVERIFY(!...Scrivi(...)). Tests of failed writes compare Istantanea
// before and after. Acquisto supplies the sample purchase: 3 article rows, 1 VAT row, 2 due dates
// and 1 payment.
class TestRegistrazione : public QObject {
    Q_OBJECT

private slots:
    void impostaDaImponibile_data();
    void impostaDaImponibile();
    void scorporo_data();
    void scorporo();
    void indetraibile_data();
    void indetraibile();
    void righeIvaSalvateELette();
    void quarantunoRigheIva();
    void registrazioneScrittaELetta();
    void pagamentoSenzaScadenza();
    void modificaSenzaArticolo();
    void guasto_data();
    void guasto();
    void eliminaRegistrazione();
    void modelloInUso();
};

// Tax from the taxable amount. Euro amounts round to the nearest cent with halves away from zero:
// 22% of 10,25 is 2,255 and gives 2,26, while 22% of 10,20 is 2,244 and gives 2,24.
void TestRegistrazione::impostaDaImponibile_data()
{
    QTest::addColumn<bool>("lire");
    QTest::addColumn<int>("codice");
    QTest::addColumn<Importo>("imponibile");
    QTest::addColumn<Importo>("impostaPrima");
    QTest::addColumn<Importo>("imposta");
    QTest::newRow("euro 22% on 10.25") << false << 22 << I("10,25") << Importo() << I("2,26");
    QTest::newRow("euro 22% on 10.20") << false << 22 << I("10,20") << Importo() << I("2,24");
    QTest::newRow("euro 22% on -10.25") << false << 22 << I("-10,25") << Importo() << I("-2,26");
    // 10% of 0,05 is 0,005, exactly half a cent, and becomes a whole one.
    QTest::newRow("euro 10% on 0.05") << false << 10 << I("0,05") << Importo() << I("0,01");
    // Lire go up to the next whole lira: 20% of 1003 is 200,6 and gives 201, while an exact 200
    // stays as it is.
    QTest::newRow("lire 20% on 1003") << true << 20 << I("1003") << Importo() << I("201");
    QTest::newRow("lire 20% on 1000") << true << 20 << I("1000") << Importo() << I("200");
    // Up means towards the greater number, also below zero: -220,66 becomes -220, where rounding
    // to the nearest would give -221.
    QTest::newRow("lire 22% on -1003 up") << true << 22 << I("-1003") << Importo() << I("-220");
    // A code missing from the table still counts as calculated, with a tax of zero; only -1, no
    // code at all, makes the method return false without calculating.
    QTest::newRow("code not in the table") << false << 99 << I("100") << Importo() << Importo();
    QTest::newRow("tax already entered stays") << false << 22 << I("100") << I("5") << I("5");
    QTest::newRow("no code chosen") << false << -1 << I("100") << Importo() << Importo();
}

void TestRegistrazione::impostaDaImponibile()
{
    QFETCH(bool, lire);
    QFETCH(int, codice);
    QFETCH(Importo, imponibile);
    QFETCH(Importo, impostaPrima);
    QFETCH(Importo, imposta);
    Ditta d;
    RigaIVA r = RigaIva(codice, imponibile, impostaPrima);
    const bool calcolata = modRigheIVA::ImpostaDaImponibileRiga(d.c(), r, lire ? Moneta::Lire : Moneta::Euro);
    // True when there was something to calculate: a code is chosen and no tax has been entered
    // yet. The row with 5 already in place therefore expects false and its 5 untouched.
    QCOMPARE(calcolata, codice != -1 && impostaPrima.Zero());
    QCOMPARE(r.ImportoIVA, imposta);
    QCOMPARE(r.Imponibile, imponibile);
}

// Splits a gross amount into taxable and tax. The tax is rounded up and the taxable amount is what
// remains, so 100,00 at 22% holds 18,0327 of tax, which gives 18,04 and leaves 81,96.
void TestRegistrazione::scorporo_data()
{
    QTest::addColumn<bool>("lire");
    QTest::addColumn<int>("codice");
    QTest::addColumn<Importo>("lordo");
    QTest::addColumn<Importo>("imponibile");
    QTest::addColumn<Importo>("imposta");
    QTest::newRow("euro 22% of 100.00, tax up") << false << 22 << I("100") << I("81,96") << I("18,04");
    QTest::newRow("euro 10% of 11.00, exact") << false << 10 << I("11") << I("10") << I("1");
    QTest::newRow("euro 22% of -12.20") << false << 22 << I("-12,20") << I("-10") << I("-2,2");
    // The tax in 0,01 is a fraction of a cent; rounded up it takes the whole amount and leaves
    // nothing taxable.
    QTest::newRow("euro 22% of 0.01") << false << 22 << I("0,01") << Importo() << I("0,01");
    // The same rule on whole lire: 166,67 becomes 167, and 833 remain.
    QTest::newRow("lire 20% of 1000, tax up") << true << 20 << I("1000") << I("833") << I("167");
    QTest::newRow("lire 22% of 1220") << true << 22 << I("1220") << I("1000") << I("220");
    QTest::newRow("code not in the table: all taxable") << false << 99 << I("50") << I("50") << Importo();
}

void TestRegistrazione::scorporo()
{
    QFETCH(bool, lire);
    QFETCH(int, codice);
    QFETCH(Importo, lordo);
    QFETCH(Importo, imponibile);
    QFETCH(Importo, imposta);
    Ditta d;
    // The row starts with amounts of its own, 3 and 4, to show that both are replaced by the split
    // and not added to or kept.
    RigaIVA r = RigaIva(codice, I("3"), I("4"));
    QVERIFY(modRigheIVA::ScorporaLordoRiga(d.c(), r, lordo, lire ? Moneta::Lire : Moneta::Euro));
    QCOMPARE(r.Imponibile, imponibile);
    QCOMPARE(r.ImportoIVA, imposta);
    // Whatever the rounding, the two parts must add up to the gross amount again.
    QCOMPARE(r.Imponibile + r.ImportoIVA, lordo);

    // Without a code there is no rate to split by: the method returns false and the taxable amount
    // stays at 3.
    RigaIVA senzaCodice = RigaIva(-1, I("3"), I("4"));
    QVERIFY(!modRigheIVA::ScorporaLordoRiga(d.c(), senzaCodice, lordo, Moneta::Euro));
    QCOMPARE(senzaCodice.Imponibile, I("3"));
}

// PercDetr is the deductible share, and the result is the tax on the rest: at 40, 60% of 2,25
// gives 1,35. Halves round away from zero, so half of 0,05 is 0,025 and gives 0,03, and the
// negative amount mirrors it. In lire 100,5 gives 101.
void TestRegistrazione::indetraibile_data()
{
    QTest::addColumn<bool>("lire");
    QTest::addColumn<double>("percDetr");
    QTest::addColumn<Importo>("imposta");
    QTest::addColumn<Importo>("indetraibile");
    QTest::newRow("half of 22.00") << false << 50.0 << I("22") << I("11");
    QTest::newRow("60% of 2.25, half cent away from zero") << false << 40.0 << I("2,25") << I("1,35");
    QTest::newRow("60% of 0.25") << false << 40.0 << I("0,25") << I("0,15");
    QTest::newRow("half of 0.05") << false << 50.0 << I("0,05") << I("0,03");
    QTest::newRow("half of -0.05") << false << 50.0 << I("-0,05") << I("-0,03");
    QTest::newRow("lire, half of 201") << true << 50.0 << I("201") << I("101");
    QTest::newRow("fully deductible") << false << 100.0 << I("22") << Importo();
    QTest::newRow("not deductible") << false << 0.0 << I("22") << I("22");
    // A percentage of -1 means unknown, as for a code no longer in the table. It gives no
    // non-deductible tax, rather than 101% of it.
    QTest::newRow("unknown percentage") << false << -1.0 << I("22") << Importo();
}

void TestRegistrazione::indetraibile()
{
    QFETCH(bool, lire);
    QFETCH(double, percDetr);
    QFETCH(Importo, imposta);
    QFETCH(Importo, indetraibile);
    RigaIVA r = RigaIva(22, I("100"), imposta);
    r.PercDetr = percDetr;
    QCOMPARE(modRigheIVA::IvaIndetraibile(r, lire ? Moneta::Lire : Moneta::Euro), indetraibile);
    // A second, fully deductible row: it adds 50 and 11 to the totals but nothing to the
    // non-deductible tax, which must stay that of the first row alone.
    RigaIVA piena = RigaIva(22, I("50"), I("11"));
    piena.PercDetr = 100;
    const modRigheIVA::TotaliIVA t = modRigheIVA::CalcolaTotaliIVA({r, piena}, lire ? Moneta::Lire : Moneta::Euro);
    QCOMPARE(t.TotImponibile, I("150"));
    QCOMPARE(t.TotIVA, imposta + I("11"));
    QCOMPARE(t.TotIVAIndetraibile, indetraibile);
    // Taxable plus all the tax: 150 + 11 + the tax of the first row, so 183 when that is 22. The
    // non-deductible part is already inside the tax and is not added again.
    QCOMPARE(t.Totale(), I("161") + imposta);
}

// Follows the rows of one registration through a first save, a read, and a second save with fewer
// rows.
void TestRegistrazione::righeIvaSalvateELette()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    const qint32 altra = d.Primanota();
    d.Unita([&](auto& s) {
        modRigheIVA::SalvaRigheIVA(s, reg, 2,
                                   {RigaIva(22, I("100"), I("22")), RigaIva(122, I("50"), I("11")), RigaIva(10, I("10"), I("1"))});
        modRigheIVA::SalvaRigheIVA(s, altra, 1, {RigaIva(20, I("5"), I("1"))});
    });
    // The ids are kept in row order, to see after the second save which stored rows were used
    // again.
    const auto idPrima = d.c().Righe(QStringLiteral("SELECT idRegistrazione FROM PrimanotaIVA WHERE idPrimanota = ? ORDER BY nOrdine"),
                                     {reg});
    // Neither the register saved nor a likely default, so the 2 found after the read must come
    // from the stored rows.
    qint16 registro = 9;
    QList<RigaIVA> lette = modRigheIVA::CaricaRigheIVA(d.c(), reg, registro);
    QCOMPARE(registro, qint16(2));
    QCOMPARE(lette.size(), 3);
    QCOMPARE(lette.at(1).idTabIVA, 122);
    // Not set when the row was built: the read takes the percentage from the table of codes, where
    // 122 is half deductible.
    QCOMPARE(lette.at(1).PercDetr, 50.0);
    QCOMPARE(lette.at(1).ImportoIVA, I("11"));
    QCOMPARE(lette.at(0).idPrimanota, reg);

    // Two over three: the first two renumbered in place, the third deleted.
    lette.removeFirst();
    // Codes 122 and 10 remain, now in first and second place, and the register changes to 3.
    d.Unita([&](auto& s) { modRigheIVA::SalvaRigheIVA(s, reg, 3, lette); });
    const auto dopo = d.c().Righe(
        QStringLiteral("SELECT idRegistrazione, nOrdine, idTabIVA, NRegistroIVA FROM PrimanotaIVA WHERE idPrimanota = ? ORDER BY nOrdine"),
        {reg});
    QCOMPARE(dopo.size(), 2);
    // Stored rows are matched by position, not by code: the row that held code 22 keeps its id and
    // now holds 122. An idRegistrazione therefore does not follow the content of its row across
    // saves.
    QCOMPARE(dopo.at(0), (QVariantList{idPrima.at(0).first(), 1, 122, 3}));
    QCOMPARE(dopo.at(1), (QVariantList{idPrima.at(1).first(), 2, 10, 3}));

    // No rows: the register is left as the caller had it; a code no longer in the table has no
    // percentage.
    registro = 7;
    // An id with no VAT rows behind it gives an empty list, and with no row to take a register
    // from, the caller's 7 stays.
    QVERIFY(modRigheIVA::CaricaRigheIVA(d.c(), reg + 100, registro).isEmpty());
    QCOMPARE(registro, qint16(7));
    d.Esegui(QStringLiteral("UPDATE PrimanotaIVA SET idTabIVA = 55 WHERE idPrimanota = ?"), {altra});
    QCOMPARE(modRigheIVA::CaricaRigheIVA(d.c(), altra, registro).first().PercDetr, -1.0);
}

void TestRegistrazione::quarantunoRigheIva()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    QList<RigaIVA> righe;
    for (int i = 0; i < 41; ++i) {
        // AggiungiRigaIVA appends a row and returns its index, so the first call gives 0.
        QCOMPARE(modRigheIVA::AggiungiRigaIVA(righe), i);
        righe.last().idTabIVA = 22;
        righe.last().Imponibile = Importo::DaUnita(i + 1);
    }
    // A new row starts with -1 for both the percentage and its id: unknown, and not yet stored.
    QCOMPARE(righe.first().PercDetr, -1.0);
    QCOMPARE(righe.first().idRegistrazione, -1);
    d.Unita([&](auto& s) { modRigheIVA::SalvaRigheIVA(s, reg, 1, righe); });
    qint16 registro = 0;
    const QList<RigaIVA> lette = modRigheIVA::CaricaRigheIVA(d.c(), reg, registro);
    QCOMPARE(lette.size(), 41);
    // The amounts run from 1 to 41, so the last one being 41 shows that no row was dropped and
    // that the last kept its place.
    QCOMPARE(lette.last().Imponibile, Importo::DaUnita(41));
}

void TestRegistrazione::registrazioneScrittaELetta()
{
    Ditta d;
    // Const, so writing cannot hand ids back through it; whatever the database assigned is seen
    // only by reading the registration again.
    const Registrazione r = Acquisto(d.fornitore);
    qint32 reg = 0;
    // The registration row is created in the same unit, since the article, VAT rows and due dates
    // refer to its id. The last argument of Scrivi asks for the article to be written as well;
    // modificaSenzaArticolo shows what false does.
    d.Unita([&](auto& s) {
        reg = d.Primanota();
        QVERIFY(!r.Scrivi(s, d.ctx, reg, 1, true));
    });
    QStringList avvisi;
    const Registrazione letta = Registrazione::Leggi(d.c(), reg, &avvisi);
    QVERIFY(avvisi.isEmpty());
    QVERIFY(letta.TestataArticolo.idTestata);
    // Acquisto sets neither the type nor idPrimanota: both are given to the header when it is
    // written. Payments get the type M instead.
    QCOMPARE(letta.TestataArticolo.Tipo, QStringLiteral("D"));
    QCOMPARE(letta.TestataArticolo.idPrimanota, std::optional<qint32>(reg));
    QCOMPARE(letta.TestataArticolo.ImportoEuro, I("122"));
    QCOMPARE(letta.NRigheArticolo(), 3);
    QCOMPARE(letta.RigheArticolo.at(2).IdClifor, std::optional<qint32>(d.fornitore));
    QCOMPARE(letta.NScadenze(), 2);
    QCOMPARE(letta.ElencoScadenze.at(0).DataMovimento, QDate(2024, 2, 20));
    QCOMPARE(letta.NRigheIVA(), 1);
    QCOMPARE(letta.RigheIVA.first().PercDetr, 100.0);
    QCOMPARE(letta.CacheMovimentiGiornale.NMovimenti(), 1);
    const MovimentoGiornale& m = letta.CacheMovimentiGiornale.Movimenti.first();
    // The link is compared with the due date as read back, not with the one in r, because what
    // matters is that the two still agree after the round trip.
    QCOMPARE(m.Testata.Link, qint16(letta.ElencoScadenze.at(0).Link));
    QCOMPARE(m.Testata.ImportoEuro, I("61"));
    QCOMPARE(m.Righe.size(), 2);

    // The journal balances in euro and the lire columns stay 0.
    const auto saldo = d.c().Righe(QStringLiteral("SELECT SUM(ImportoDareEuro) - SUM(ImportoAvereEuro), SUM(ImportoDare), "
                                                  "SUM(ImportoAvere) FROM GiornaleRighe"));
    // Taken over the article and the payment together: Dare is 100 + 22 + 61 = 183 and Avere 122 +
    // 61 = 183. A zero rather than NULL in the other two sums shows that the lire columns do hold
    // values.
    QCOMPARE(saldo.first(), (QVariantList{0, 0, 0}));
}

void TestRegistrazione::pagamentoSenzaScadenza()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    Registrazione r = Acquisto(d.fornitore);
    // The paid due date is deleted without unlinking its payment.
    r.ElencoScadenze.removeFirst();
    // Taken after the registration row has been created, so it is the state the refused write has
    // to come back to.
    const auto prima = d.Istantanea();
    std::optional<QString> rifiuto;
    // The caller's own write of the registration row goes with the refusal.
    QVERIFY(!d.Unita([&](auto& s) {
        s.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET NDocumento = 'X' WHERE idPrimanota = ?"), {reg});
        // The lambda returns nothing, and yet Unita gives false: a refusal by Scrivi is enough to
        // roll the unit back, including the update made just before it.
        rifiuto = r.Scrivi(s, d.ctx, reg, 1, true);
    }));
    QCOMPARE(rifiuto, std::optional<QString>(QStringLiteral(
                          "Impossibile registrare i dati: una registrazione sul libro giornale non ha la corrispondente scadenza")));
    QCOMPARE(d.Istantanea(), prima);

    // Deleted the proper way, its payment goes with it.
    Registrazione giusta = Acquisto(d.fornitore);
    // Has to come before the due date is removed, because the link is taken from it.
    modMovimentiGiornale::AnnullaMovimentoGiornale(giusta.CacheMovimentiGiornale, giusta.ElencoScadenze.first().Link);
    giusta.ElencoScadenze.removeFirst();
    QVERIFY(d.Unita([&](auto& s) { QVERIFY(!giusta.Scrivi(s, d.ctx, reg, 1, true)); }));
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Tipo = 'M'")), 0);
    // Only the unpaid due date is left, and no payment of type M.
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaMovimenti")), 1);
}

// Scrivi with false as its last argument must leave the stored article alone while the due dates
// and payments are still written.
void TestRegistrazione::modificaSenzaArticolo()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    d.Unita([&](auto& s) { QVERIFY(!Acquisto(d.fornitore).Scrivi(s, d.ctx, reg, 1, true)); });
    Registrazione r = Registrazione::Leggi(d.c(), reg);
    // The whole header row is kept, so that a change to any column would show.
    const auto articolo = d.c().Righe(QStringLiteral("SELECT * FROM GiornaleTestata WHERE Tipo = 'D'"));
    const auto idPagamento = d.c().Valore(QStringLiteral("SELECT idTestata FROM GiornaleTestata WHERE Tipo = 'M'"));

    // Only the second due date gets paid: the article is not rewritten, the payments are.
    r.ElencoScadenze[1].DataMovimento = QDate(2024, 3, 30);
    // A copy of the first payment turned into the payment of the second due date: with another
    // link it is stored as a second movement and does not replace the first.
    MovimentoGiornale secondo = r.CacheMovimentiGiornale.Movimenti.first();
    secondo.Testata.Link = qint16(r.ElencoScadenze[1].Link);
    modMovimentiGiornale::MemorizzaMovimentoGiornale(r.CacheMovimentiGiornale, secondo.Testata, secondo.Righe);
    r.RigheArticolo.removeLast();
    // The article in memory has lost a row, but with false this goes unnoticed in the database,
    // where its 3 rows remain.
    d.Unita([&](auto& s) { QVERIFY(!r.Scrivi(s, d.ctx, reg, 1, false)); });
    QCOMPARE(d.c().Righe(QStringLiteral("SELECT * FROM GiornaleTestata WHERE Tipo = 'D'")), articolo);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {articolo.first().first()}), 3);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Tipo = 'M'")), 2);
    // Payments are deleted and inserted again on each of these writes, so even the unchanged first
    // one has a new idTestata. Nothing should hold on to a payment's id across a save.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idTestata = ?"), {idPagamento}), 0);

    // Rewritten with the article: same header, its rows now 2.
    d.Unita([&](auto& s) { QVERIFY(!r.Scrivi(s, d.ctx, reg, 1, true)); });
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Tipo = 'D'")), 1);
    // Counted under the old idTestata: unlike a payment, the article keeps its header when
    // rewritten, and the 2 rows now replace the 3.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe"), QStringLiteral("idTestata = ?"), {articolo.first().first()}), 2);
}

// Every pairing of four tables and three kinds of statement, 12 rows in all, each named after the
// statement that is made to fail.
void TestRegistrazione::guasto_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("evento");
    QTest::addColumn<int>("righeIva");  // VAT rows after the change, over the one stored
    // One VAT row is stored and saving matches rows by position, so two rows give an update and an
    // insert but no delete. Only an empty list makes the save delete one, hence 0 for DELETE.
    for (const char* t : {"PrimanotaMovimenti", "PrimanotaIVA", "GiornaleTestata", "GiornaleRighe"})
        for (const char* e : {"INSERT", "UPDATE", "DELETE"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(t), QLatin1String(e))))
                << QString::fromLatin1(t) << QString::fromLatin1(e) << (qstrcmp(e, "DELETE") == 0 ? 0 : 2);
}

// Makes one kind of statement fail in the middle of a write and checks that the whole unit is
// undone. The change below has to reach the failing statement in all 12 rows, or UnitaFallita
// would have no error to return.
void TestRegistrazione::guasto()
{
    QFETCH(QString, tabella);
    QFETCH(QString, evento);
    QFETCH(int, righeIva);
    Ditta d;
    const qint32 reg = d.Primanota();
    d.Unita([&](auto& s) { QVERIFY(!Acquisto(d.fornitore).Scrivi(s, d.ctx, reg, 1, true)); });

    // A change touching the tables in every way: due dates and article rows rewritten, deleted
    // and added, the VAT rows as the row says, the payment written again.
    Registrazione r = Registrazione::Leggi(d.c(), reg);
    // Removes the unpaid due date. The paid one has to stay, or its payment would be left without
    // a due date and the write refused before the failure is met.
    r.ElencoScadenze.removeLast();
    modScadenze::AggiungiScadenza(r.ElencoScadenze);
    r.ElencoScadenze.last().Importo = I("61");
    // Cut to the length the data row asks for: both rows, or none.
    r.RigheIVA = QList<RigaIVA>{RigaIva(10, I("1"), I("0,1")), RigaIva(122, I("2"), I("0,44"))}.mid(0, righeIva);
    r.RigheArticolo.removeFirst();
    r.RigheArticolo << Riga(QStringLiteral("006.001.001"), Importo(), I("1")) << Riga(QStringLiteral("001.001.001"), I("1"), Importo());
    // Changes the article's own header, which is updated in place; the inserts and deletes on
    // GiornaleTestata come from the payment.
    r.TestataArticolo.Descrizione = QStringLiteral("cambiata");

    const auto prima = d.Istantanea();
    d.Guasto(tabella, evento);
    QVERIFY(d.UnitaFallita([&](auto& s) {
        // Stands for the caller's own work in the same unit: it succeeds, and must still be undone
        // with the rest.
        s.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET NDocumento = 'X' WHERE idPrimanota = ?"), {reg});
        r.Scrivi(s, d.ctx, reg, 1, true);
    }) != 0);
    d.RiparaGuasto();
    QCOMPARE(d.Istantanea(), prima);
    // A transaction left open would make the next unit start inside it.
    QVERIFY(!d.c().InTransazione());

    // The same change goes through once the failure is gone.
    d.Unita([&](auto& s) { QVERIFY(!r.Scrivi(s, d.ctx, reg, 1, true)); });
    // Three rows, less the first, plus the two added.
    QCOMPARE(Registrazione::Leggi(d.c(), reg).NRigheArticolo(), 4);
}

// Deletes one of two equal registrations and uses the other to show that nothing else is touched.
void TestRegistrazione::eliminaRegistrazione()
{
    Ditta d;
    const qint32 reg = d.Primanota();
    const qint32 altra = d.Primanota();
    d.Unita([&](auto& s) {
        QVERIFY(!Acquisto(d.fornitore).Scrivi(s, d.ctx, reg, 1, true));
        QVERIFY(!Acquisto(d.fornitore).Scrivi(s, d.ctx, altra, 1, true));
    });
    // Counts, in this order, the registration, its due dates, its VAT rows, its journal headers
    // and their rows. The rows are reached through their headers, so once the headers are gone
    // this gives 0 even for rows left behind.
    const auto conta = [&](qint32 id) {
        return QList<int>{d.Conta(QStringLiteral("PrimanotaDocumenti"), QStringLiteral("idPrimanota = ?"), {id}),
                          d.Conta(QStringLiteral("PrimanotaMovimenti"), QStringLiteral("idPrimanota = ?"), {id}),
                          d.Conta(QStringLiteral("PrimanotaIVA"), QStringLiteral("idPrimanota = ?"), {id}),
                          d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("idPrimanota = ?"), {id}),
                          d.Conta(QStringLiteral("GiornaleRighe"),
                                  QStringLiteral("idTestata IN (SELECT idTestata FROM GiornaleTestata WHERE idPrimanota = ?)"), {id})};
    };
    // Two headers, the article and the payment, with 3 + 2 = 5 rows between them.
    QCOMPARE(conta(reg), (QList<int>{1, 2, 1, 2, 5}));

    // A failure on the last statement keeps it whole.
    d.Guasto(QStringLiteral("PrimanotaDocumenti"), QStringLiteral("DELETE"));
    // The registration row goes last, so when its delete fails the dependent rows have already
    // been removed and must all come back.
    QVERIFY(d.UnitaFallita([&](auto& s) { Registrazione::Elimina(s, reg); }) != 0);
    d.RiparaGuasto();
    QCOMPARE(conta(reg), (QList<int>{1, 2, 1, 2, 5}));

    d.Unita([&](auto& s) { Registrazione::Elimina(s, reg); });
    QCOMPARE(conta(reg), (QList<int>{0, 0, 0, 0, 0}));
    // Counted over the whole table, because conta cannot see rows without a header: the 5 left are
    // those of the other registration.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 5);
    QCOMPARE(conta(altra), (QList<int>{1, 2, 1, 2, 5}));

    // Deleting the registration row alone takes everything along too.
    d.Esegui(QStringLiteral("DELETE FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {altra});
    // Here plain SQL is used and not Elimina, so it is the database itself that removes the
    // dependent rows.
    QCOMPARE(conta(altra), (QList<int>{0, 0, 0, 0, 0}));
    QCOMPARE(d.Conta(QStringLiteral("GiornaleRighe")), 0);
}

// A model is stored with its rows, taken into use by a registration, and then asked for under an
// id that does not exist.
void TestRegistrazione::modelloInUso()
{
    Ditta d;
    const qint32 id = d.Modello(QStringLiteral("Acquisti merce"));
    QList<RigaModello> righe(21);
    for (int i = 0; i < righe.size(); ++i) {
        righe[i].idConto = QStringLiteral("005.001.001");
        righe[i].Tipo = QStringLiteral("IMP");
        righe[i].DareAvere = QStringLiteral("D");
    }
    d.Unita([&](auto& s) { modModelli::SalvaRigheModello(s, id, righe); });
    Registrazione r;
    QVERIFY(r.UsaModello(d.c(), id));
    QCOMPARE(r.ModelloInUso.Descrizione, QStringLiteral("Acquisti merce"));
    QCOMPARE(r.NRigheModello(), 21);
    // No model has this id: the call returns false and clears Trovato, but the description of the
    // model used before stays. Callers have to look at the result or at Trovato, not at whether
    // the description is filled.
    QVERIFY(!r.UsaModello(d.c(), id + 1));
    QVERIFY(!r.ModelloInUso.Trovato);
    QCOMPARE(r.ModelloInUso.Descrizione, QStringLiteral("Acquisti merce"));
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestRegistrazione)
#include "tst_Registrazione.moc"
