#include <QtTest>

#include "Fixture.h"
#include "documents/modImportiRiga.h"

using namespace modImportiRiga;

namespace {

// The text must be a readable amount with a decimal comma, since the result of DaTesto is
// dereferenced without a test. Meant for literals written in the tests.
Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

// A blank iva leaves IdTabIVA unset, while "0" sets it to code 0. The two states differ in the
// row, but neither gets a line in the VAT summary, as riepilogoSpeseEScontoTestata shows.
RigaDocumento Riga(const QString& quantita, const QString& prezzo, const QString& sconto = QStringLiteral("0"),
                   const QString& iva = QString())
{
    RigaDocumento r;
    r.Codice = QStringLiteral("ART");
    r.Quantita = modRigheDocumento::NumeroRiga(quantita);
    r.Prezzo = modRigheDocumento::NumeroRiga(prezzo);
    r.Sconto = modRigheDocumento::NumeroRiga(sconto);
    if (!iva.trimmed().isEmpty())
        r.IdTabIVA = iva.toInt();
    return r;
}

// Codes 22 and 10 carry their rate, 4 is 4%, 9 is exempt; anything else is not in the table.
float Aliquota(int codice)
{
    // Code 9 has no case of its own: it reaches the default and gets 0, just like a code missing
    // from the table such as 77. The tests tell the two apart only by intent.
    switch (codice) {
    case 22: return 22;
    case 10: return 10;
    case 20: return 20;
    case 4: return 4;
    default: return 0;
    }
}

}  // namespace

// Lets a RigaDocumento travel through a test table column. The macro has to stand at global scope,
// outside the unnamed namespace above.
Q_DECLARE_METATYPE(RigaDocumento)

class TestImportiRiga : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test
    // itself: it fills the table for the slot of the same name without the ending, which then runs
    // once per row.
    void importoRiga_data();
    void importoRiga();
    void importoFuoriMisura();
    void tipoCalcoloNonValido();
    void scontoValido_data();
    void scontoValido();
    void scontoComposto_data();
    void scontoComposto();
    void riepilogoIvaCompresa();
    void riepilogoSpeseEScontoTestata();
    void riepilogoLire_data();
    void riepilogoLire();
    void imponibileAlCentesimo_data();
    void imponibileAlCentesimo();
    void nettoMerceScontata_data();
    void nettoMerceScontata();
    void residuoSuAliquotaNonZero();
    void totali_data();
    void totali();
    void riepilogoDocumento_data();
    void riepilogoDocumento();
};

void TestImportiRiga::importoRiga_data()
{
    QTest::addColumn<RigaDocumento>("riga");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("atteso");
    // A quantity of zero or left empty does not cancel the amount: the price counts once, so 12,50
    // stays 12,50.
    QTest::newRow("senza quantita") << Riga(QStringLiteral("0"), QStringLiteral("12,50")) << "E" << 1 << "12,5";
    QTest::newRow("quantita vuota") << Riga(QString(), QStringLiteral("12,50")) << "E" << 0 << "12,5";
    // 3 × 1,15 is 3,45, less 10% is 3,105, exactly half a cent. Mode 1 takes the half away from
    // zero, 3,11; mode 0 takes it to the even cent, 3,10. The next cases repeat this: in mode 0,
    // 1,005 goes down to 1,00 but 1,015 goes up to 1,02.
    QTest::newRow("3,105 formato") << Riga(QStringLiteral("3"), QStringLiteral("1,15"), QStringLiteral("10")) << "E" << 1 << "3,11";
    QTest::newRow("3,105 centesimi") << Riga(QStringLiteral("3"), QStringLiteral("1,15"), QStringLiteral("10")) << "E" << 0
                                     << "3,1";
    QTest::newRow("1,005 formato") << Riga(QStringLiteral("1"), QStringLiteral("1,005")) << "E" << 1 << "1,01";
    QTest::newRow("1,005 centesimi") << Riga(QStringLiteral("1"), QStringLiteral("1,005")) << "E" << 0 << "1";
    QTest::newRow("1,015 centesimi") << Riga(QStringLiteral("1"), QStringLiteral("1,015")) << "E" << 0 << "1,02";
    // Away from zero also holds below zero: −1,005 becomes −1,01, not −1,00.
    QTest::newRow("-1,005 formato") << Riga(QStringLiteral("-1"), QStringLiteral("1,005")) << "E" << 1 << "-1,01";
    // Lire are rounded to whole units with halves to the even one, even when mode 1 is asked for:
    // 1000,5 goes down to 1000, and 1001,5 in the next case goes up to 1002.
    QTest::newRow("lire pari") << Riga(QStringLiteral("3"), QStringLiteral("333,5")) << "L" << 1 << "1000";
    QTest::newRow("lire 1001,5") << Riga(QStringLiteral("1"), QStringLiteral("1001,5")) << "L" << 0 << "1002";
    QTest::newRow("euro 1000,50") << Riga(QStringLiteral("3"), QStringLiteral("333,5")) << "E" << 1 << "1000,5";
    QTest::newRow("sconto composto") << Riga(QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("55")) << "E" << 1 << "90";
    // The result does not fit in 32 bits, and the points in the price are thousands separators.
    QTest::newRow("miliardi di lire") << Riga(QStringLiteral("3"), QStringLiteral("2.000.000.000")) << "L" << 0
                                      << "6000000000";
    QTest::newRow("decine di milioni di euro") << Riga(QStringLiteral("1"), QStringLiteral("45000000,005")) << "E" << 0
                                               << "45000000";
    // The price must enter the product with all its decimals: 1000 × 0,000516456894358 is 0,516…,
    // that is 0,52. Rounded to the cent beforehand, the price would be zero.
    QTest::newRow("prezzo convertito") << Riga(QStringLiteral("1000"), QStringLiteral("0,000516456894358")) << "E" << 1 << "0,52";
    // Only the final result is rounded: 1,5 × 3,33 is 4,995, less 12,5% is 4,370625, that is 4,37.
    // Rounding 4,995 to 5,00 halfway would give 4,375 and then 4,38.
    QTest::newRow("quantita decimale") << Riga(QStringLiteral("1,5"), QStringLiteral("3,33"), QStringLiteral("12,5")) << "E" << 1
                                       << "4,37";
}

void TestImportiRiga::importoRiga()
{
    QFETCH(RigaDocumento, riga);
    QFETCH(QString, moneta);
    QFETCH(int, tipo);
    QFETCH(QString, atteso);
    // Testo drops the trailing zeros of the decimals, so the tables say 12,5 and not 12,50.
    QCOMPARE(ImportoRiga(riga, moneta, tipo).Testo(), atteso);
}

void TestImportiRiga::importoFuoriMisura()
{
    // The product is 10^20 lire. An amount too large has to raise an exception rather than come
    // back as a wrong figure.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                             ImportoRiga(Riga(QStringLiteral("10000000000"), QStringLiteral("10000000000")), QStringLiteral("L"), 1));
    // Many decimals on every factor still compute, through the digits that matter.
    const Importo i = ImportoRiga(Riga(QStringLiteral("1,23456789012345"), QStringLiteral("9876543,21098765"),
                                       QStringLiteral("1,23456789012345")),
                                  QStringLiteral("E"), 0);
    // The product is about 12193263,11 and the discount takes off about 150534,11, which leaves
    // 12042729,00 to the cent.
    QCOMPARE(i.Testo(), QStringLiteral("12042729"));
}

void TestImportiRiga::tipoCalcoloNonValido()
{
    GestoreTest g;
    // The earlier handler is kept because g, a local object, replaces it for the length of this
    // test in order to record the message.
    Messaggi::Gestore* prima = Messaggi::ImpostaGestore(&g);
    QVERIFY_TERMINA(ImportoRiga(Riga(QStringLiteral("1"), QStringLiteral("1")), QStringLiteral("E"), 2));
    QVERIFY(g.Ultimo().contains(QStringLiteral("TipoCalcolo non valido")));
    // Lire never look at the mode.
    QCOMPARE(ImportoRiga(Riga(QStringLiteral("1"), QStringLiteral("7")), QStringLiteral("L"), 2), I("7"));
    // Nothing may go on using g once the function has ended, so the earlier handler goes back in
    // place.
    Messaggi::ImpostaGestore(prima);
}

void TestImportiRiga::scontoValido_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    // A compound discount is valid when its parts go down from left to right: 50+10 passes, while
    // 10+10, 5+10 and 0+5 do not. A single 0 is accepted, 100 and negative values are not, and
    // spaces around the text do not matter.
    QTest::newRow("10") << "10" << true;
    QTest::newRow("50+10") << "50+10" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("12,5") << " 12,5 " << true;
    QTest::newRow("10+10") << "10+10" << false;
    QTest::newRow("5+10") << "5+10" << false;
    QTest::newRow("0+5") << "0+5" << false;
    QTest::newRow("100") << "100" << false;
    QTest::newRow("negativo") << "-5" << false;
    QTest::newRow("vuoto") << "  " << false;
    QTest::newRow("+ iniziale") << "+5" << false;
    QTest::newRow("+ finale") << "5+" << false;
    QTest::newRow("lettere") << "5+a" << false;
}

void TestImportiRiga::scontoValido()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QCOMPARE(ScontoValido(testo), valido);
}

void TestImportiRiga::scontoComposto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<double>("effettivo");
    // Each part applies to what the one before has left: 100 less 50% is 50, less 10% of that is
    // 45, so the whole discount is 55 and not 60. Likewise 12,5+7,3 leaves 0,875 × 0,927 =
    // 0,811125, that is 18,8875.
    QTest::newRow("50+10") << "50+10" << 55.0;
    QTest::newRow("10+5") << "10+5" << 14.5;
    QTest::newRow("12,5+7,3") << "12,5+7,3" << 18.8875;
    QTest::newRow("uno") << "10" << 10.0;
    // Empty parts are skipped here, although ScontoValido refuses texts such as +5 and 5+.
    QTest::newRow("piu ai lati") << "+10+" << 10.0;
}

void TestImportiRiga::scontoComposto()
{
    QFETCH(QString, testo);
    QFETCH(double, effettivo);
    // QCOMPARE allows doubles a tiny relative difference, so the last binary digits of the product
    // do not matter.
    QCOMPARE(ScontoComposto(testo), effettivo);
}

void TestImportiRiga::riepilogoIvaCompresa()
{
    const VociDocumento voci{Riga(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("22")),
                             Riga(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("10"))};
    ParametriRiepilogo p;
    // From here a price contains its VAT: the summary divides by one plus the rate to find the
    // taxable amount, then works out the tax from the rounded result.
    p.prezziIvati = true;
    const RiepilogoIVA r = CalcolaRiepilogoIVA(voci, p, Aliquota);
    QCOMPARE(r.size(), 2);
    // Summary lines follow the order in which the codes first appear in the rows, not their
    // numeric order: here 22 comes before 10. The checks by position below depend on it.
    QCOMPARE(r.at(0).IdTabIVA, qint16(22));
    QCOMPARE(r.at(0).Aliquota, 22.0f);
    // Taxable amounts to the cent: 8,1967 is 8,20 and 9,0909 is 9,09; 20 - 17,29 - 2,71 leaves nothing.
    QCOMPARE(r.at(0).Imponibile, I("8,20"));
    // 22% of the rounded 8,20 is 1,804, that is 1,80; 10% of 9,09 is 0,909, that is 0,91.
    QCOMPARE(r.at(0).Imposta, I("1,80"));
    QCOMPARE(r.at(1).Imponibile, I("9,09"));
    QCOMPARE(r.at(1).Imposta, I("0,91"));

    // Lines that already add up to their gross leave the taxes as they were.
    const VociDocumento tre{Riga(QStringLiteral("1"), QStringLiteral("0,99"), QStringLiteral("0"), QStringLiteral("22")),
                            Riga(QStringLiteral("1"), QStringLiteral("0,99"), QStringLiteral("0"), QStringLiteral("4"))};
    const RiepilogoIVA r2 = CalcolaRiepilogoIVA(tre, p, Aliquota);
    // 0,99/1,22 = 0,81 tax 0,18; 0,99/1,04 = 0,95 tax 0,04; 1,98 - 1,76 - 0,22 = 0
    QCOMPARE(r2.at(1).Imponibile, I("0,95"));
    QCOMPARE(r2.at(1).Imposta, I("0,04"));
    QCOMPARE(r2.at(0).Imposta, I("0,18"));
    // 12,34/1,22 = 10,11 tax 2,22: the cent left goes to the tax.
    const RiepilogoIVA uno = CalcolaRiepilogoIVA({Riga(QStringLiteral("1"), QStringLiteral("12,34"), QStringLiteral("0"), QStringLiteral("22"))},
                                                 p, Aliquota);
    QCOMPARE(uno.at(0).Imponibile, I("10,11"));
    QCOMPARE(uno.at(0).Imposta, I("2,23"));

    // Net prices and lire get no residual.
    p.moneta = QStringLiteral("L");
    const RiepilogoIVA lire = CalcolaRiepilogoIVA(voci, p, Aliquota);
    // 10 / 1,22 is 8,1967, which in lire becomes 8 whole units; the tax is taken on that 8.
    QCOMPARE(lire.at(0).Imponibile, I("8"));
    QCOMPARE(lire.at(0).Imposta, I("2"));  // 1,76 up to the next lira
}

void TestImportiRiga::riepilogoSpeseEScontoTestata()
{
    const VociDocumento voci{Riga(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("10")),
                             Riga(QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("0"), QString()),
                             Riga(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("22")),
                             Riga(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0")),
                             Riga(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("10"))};
    ParametriRiepilogo p;
    // The expenses join the taxable amount of one line instead of getting a line of their own, so
    // they are taxed at that line's rate.
    p.spese = I("5");
    RiepilogoIVA r = CalcolaRiepilogoIVA(voci, p, Aliquota);
    // The first and the last row share code 10 and merge into one line, 100 + 10.
    QCOMPARE(r.size(), 2);  // rows without code or with code 0 take no part
    QCOMPARE(r.at(0).IdTabIVA, qint16(10));
    QCOMPARE(r.at(0).Imponibile, I("115"));  // 110 is the larger one and takes the expenses
    QCOMPARE(r.at(0).Imposta, I("11,5"));
    QCOMPARE(r.at(1).Imponibile, I("100"));
    QCOMPARE(r.at(1).Imposta, I("22"));

    // Equal taxable amounts: the code met first in the rows takes the expenses.
    const VociDocumento pari{Riga(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("22")),
                             Riga(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("10"))};
    r = CalcolaRiepilogoIVA(pari, p, Aliquota);
    QCOMPARE(r.at(0).Imponibile, I("55"));
    QCOMPARE(r.at(1).Imponibile, I("50"));

    // Header discount before the expenses, which are never discounted.
    p.scontoTestata = 10;
    r = CalcolaRiepilogoIVA(pari, p, Aliquota);
    // 50 less 10% is 45, plus 5 is 50. Discounting after adding the expenses would give 55 less
    // 10%, that is 49,50.
    QCOMPARE(r.at(0).Imponibile, I("50"));
    QCOMPARE(r.at(0).Imposta, I("11"));
    QCOMPARE(r.at(1).Imponibile, I("45"));

    // A code not in the table has rate 0.
    r = CalcolaRiepilogoIVA({Riga(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("77"))},
                            ParametriRiepilogo{}, Aliquota);
    // A code the table does not know still gets its line, so its taxable amount is not lost; only
    // the tax is zero.
    QCOMPARE(r.at(0).Aliquota, 0.0f);
    QCOMPARE(r.at(0).Imposta, Importo());

    // The three charges are transport, bank and stamps, in that order. Stamps stay out of the
    // taxable expenses in both calls; the flag leaves out the bank charges too, so 3 + 2 drops to
    // 3.
    QCOMPARE(SpeseRiepilogo({I("3"), I("2"), I("1")}, false), I("5"));
    QCOMPARE(SpeseRiepilogo({I("3"), I("2"), I("1")}, true), I("3"));
}

void TestImportiRiga::riepilogoLire_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("imposta");
    // Tax in lire goes up to the next whole unit, towards plus infinity: 1234,2 becomes 1235 and
    // −1234,2 becomes −1234. An exact 1234 must stay as it is, so the slightest excess in the
    // calculation would show up here as 1235.
    QTest::newRow("1234,2 sale") << "6171" << "1235";
    QTest::newRow("-1234,2 sale verso zero") << "-6171" << "-1234";
    QTest::newRow("intera") << "6170" << "1234";
}

void TestImportiRiga::riepilogoLire()
{
    QFETCH(QString, prezzo);
    QFETCH(QString, imposta);
    ParametriRiepilogo p;
    p.moneta = QStringLiteral("L");
    const RiepilogoIVA r = CalcolaRiepilogoIVA({Riga(QStringLiteral("1"), prezzo, QStringLiteral("0"), QStringLiteral("20"))}, p,
                                               Aliquota);
    QCOMPARE(r.at(0).Imposta, *Importo::DaTesto(imposta));
}

void TestImportiRiga::imponibileAlCentesimo_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<double>("sconto");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("imposta");  // at 22%
    // A half cent left by the header discount goes away from zero: 9,045 is 9,05, where rounding
    // to even would give 9,04. The tax then starts from the rounded figure: 22% of 9,05 is 1,991,
    // that is 1,99.
    QTest::newRow("9,045 sale") << "10,05" << 10.0 << false << "9,05" << "1,99";
    QTest::newRow("29,988") << "33,32" << 10.0 << false << "29,99" << "6,6";
    QTest::newRow("negativo lontano da zero") << "-10,05" << 10.0 << false << "-9,05" << "-1,99";
    // Exactly 3,15495: no intermediate rounding pushes it to 3,16.
    QTest::newRow("3,15495 scende") << "3,42" << 7.75 << false << "3,15" << "0,69";
    QTest::newRow("senza sconto") << "10,05" << 0.0 << false << "10,05" << "2,21";
    // Here 904,5 lire become 905, while a row amount of 1000,5 lire goes to the even 1000: the
    // discounted taxable amount and the row have different rules. The tax, 199,1, goes up to 200,
    // and in the negative case −199,1 goes up to −199.
    QTest::newRow("lire 904,5 sale") << "1005" << 10.0 << true << "905" << "200";
    QTest::newRow("lire negative") << "-1005" << 10.0 << true << "-905" << "-199";
}

void TestImportiRiga::imponibileAlCentesimo()
{
    QFETCH(QString, prezzo);
    QFETCH(double, sconto);
    QFETCH(bool, lire);
    QFETCH(QString, imponibile);
    QFETCH(QString, imposta);
    ParametriRiepilogo p;
    p.moneta = lire ? QStringLiteral("L") : QStringLiteral("E");
    p.scontoTestata = sconto;
    const RiepilogoIVA r = CalcolaRiepilogoIVA({Riga(QStringLiteral("1"), prezzo, QStringLiteral("0"), QStringLiteral("22"))}, p,
                                               Aliquota);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().Imponibile.Testo(), imponibile);
    QCOMPARE(r.first().Imposta.Testo(), imposta);
}

void TestImportiRiga::nettoMerceScontata_data()
{
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<double>("sconto");
    QTest::addColumn<QString>("netto");
    // 10,05 at 22%, 10% and 4%, and 10,05 without code. Less 10% the whole 40,20 would be 36,18;
    // split as the VAT rows are, each part is 9,045, that is 9,05, and they add up to 36,20.
    QTest::newRow("sconto 10%") << false << 10.0 << "36,2";
    QTest::newRow("senza sconto") << false << 0.0 << "40,2";
    // 10,05/1,22 less 10% = 7,4139, that is 7,41; /1,10: 8,2228, 8,22; /1,04: 8,6971, 8,70; no code: left out.
    QTest::newRow("prezzi ivati") << true << 10.0 << "24,33";
}

void TestImportiRiga::nettoMerceScontata()
{
    QFETCH(bool, ivati);
    QFETCH(double, sconto);
    QFETCH(QString, netto);
    const VociDocumento voci{Riga(QStringLiteral("1"), QStringLiteral("10,05"), QStringLiteral("0"), QStringLiteral("22")),
                             Riga(QStringLiteral("1"), QStringLiteral("10,05"), QStringLiteral("0"), QStringLiteral("10")),
                             Riga(QStringLiteral("1"), QStringLiteral("10,05"), QStringLiteral("0"), QStringLiteral("4")),
                             Riga(QStringLiteral("1"), QStringLiteral("10,05"))};
    // The discount is applied to each VAT code's share rather than to the whole sum, so that the
    // net agrees with the summary lines compared below.
    const Importo n = NettoMerceScontata(voci, QStringLiteral("E"), sconto, ivati, CalcoloFormato, Aliquota);
    QCOMPARE(n.Testo(), netto);
    // What the VAT rows add up to, and the rows without code.
    ParametriRiepilogo p;
    p.scontoTestata = sconto;
    p.prezziIvati = ivati;
    Importo righeIva;
    for (const RigaRiepilogoIVA& l : CalcolaRiepilogoIVA(voci, p, Aliquota))
        righeIva += l.Imponibile;
    // The difference isolates the row without code, which is in the net but not in the summary.
    // With net prices it is worth 10,05, or 9,05 after the discount; with VAT included the net
    // leaves it out as well, so nothing remains.
    QCOMPARE(n - righeIva, ivati ? Importo() : (sconto != 0 ? I("9,05") : I("10,05")));
}

void TestImportiRiga::residuoSuAliquotaNonZero()
{
    // The exempt line is the larger one: the residual goes to the first line with a rate.
    const VociDocumento voci{Riga(QStringLiteral("1"), QStringLiteral("0,99"), QStringLiteral("0"), QStringLiteral("22")),
                             Riga(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("9")),
                             Riga(QStringLiteral("1"), QStringLiteral("0,99"), QStringLiteral("0"), QStringLiteral("4"))};
    ParametriRiepilogo p;
    p.prezziIvati = true;
    const RiepilogoIVA r = CalcolaRiepilogoIVA(voci, p, Aliquota);
    // 51,98 - (0,81 + 50 + 0,95) - (0,18 + 0 + 0,04) = 0
    QCOMPARE(r.at(0).Imposta, I("0,18"));
    // An exempt line never receives the residual, however large it is: its tax must stay at zero.
    QCOMPARE(r.at(1).Imposta, Importo());
    // 0,08 at 22%: 0,07, tax 0,0154; 0,16 at 10%: 0,15, tax 0,015; both 0,02.
    // Residual 50,24 - 50,22 - 0,04 = -0,02 goes to the 22% line: 0,02 - 0,02, that is 0.
    const VociDocumento spinto{Riga(QStringLiteral("1"), QStringLiteral("0,08"), QStringLiteral("0"), QStringLiteral("22")),
                               Riga(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("9")),
                               Riga(QStringLiteral("2"), QStringLiteral("0,08"), QStringLiteral("0"), QStringLiteral("10"))};
    const RiepilogoIVA r2 = CalcolaRiepilogoIVA(spinto, p, Aliquota);
    QCOMPARE(r2.size(), 3);
    QCOMPARE(r2.at(0).Imponibile, I("0,07"));
    QCOMPARE(r2.at(2).Imponibile, I("0,15"));
    QCOMPARE(r2.at(0).Imposta, Importo());
    QCOMPARE(r2.at(1).Imposta, Importo());
    // The 10% line keeps its 0,02 because the residual goes whole to one line and is not shared
    // out.
    QCOMPARE(r2.at(2).Imposta, I("0,02"));
    // Without the exempt line the 10% line is the larger one and takes it.
    const RiepilogoIVA r3 = CalcolaRiepilogoIVA({spinto.at(0), spinto.at(2)}, p, Aliquota);
    QCOMPARE(r3.at(0).Imposta, I("0,02"));
    // 0,24 − 0,22 − 0,04 is −0,02, which cancels the tax of the 10% line, now the larger one at
    // 0,15.
    QCOMPARE(r3.at(1).Imposta, Importo());
}

void TestImportiRiga::totali_data()
{
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("ivati");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("totale");
    // Rows: 3 × 1,15 −10% = 3,105 (code 22), 1 × 1,005 (code 10), 2 × 0,50 without code;
    // charges: transport 0,30, bank 0,50, stamps 0,04 (lire: 300, 500, 40).
    QTest::newRow("euro formato") << "E" << 1 << false << "5,12" << "0,78" << "6,74";  // 3,11 1,01 1; VAT 0,68 0,10
    // The total is the net plus the tax plus all three charges: 5,10 + 0,78 + 0,84 = 6,72.
    QTest::newRow("euro centesimi") << "E" << 0 << false << "5,1" << "0,78" << "6,72"; // 3,10 1,00 1; VAT 0,682 0,10
    // 3,11/1,22 = 2,55 VAT 0,56; 1,01/1,10 = 0,92 VAT 0,09; no residual.
    QTest::newRow("euro ivati") << "E" << 1 << true << "3,47" << "0,65" << "4,96";
    // The two modes agree in lire, because the mode matters only for euro: 5 + 2 + 840 = 847 in
    // both.
    QTest::newRow("lire formato") << "L" << 1 << false << "5" << "2" << "847";         // 3 1 1; VAT 0,66 and 0,1 up
    QTest::newRow("lire centesimi") << "L" << 0 << false << "5" << "2" << "847";
}

void TestImportiRiga::totali()
{
    QFETCH(QString, moneta);
    QFETCH(int, tipo);
    QFETCH(bool, ivati);
    QFETCH(QString, netto);
    QFETCH(QString, iva);
    QFETCH(QString, totale);
    const VociDocumento voci{Riga(QStringLiteral("3"), QStringLiteral("1,15"), QStringLiteral("10"), QStringLiteral("22")),
                             Riga(QStringLiteral("1"), QStringLiteral("1,005"), QStringLiteral("0"), QStringLiteral("10")),
                             Riga(QStringLiteral("2"), QStringLiteral("0,50"))};
    // With VAT included this net is the sum of the taxable amounts, 2,55 + 0,92 = 3,47, and the
    // row without code, worth 1,00, does not count.
    const Importo n = TotaleImportoRighe(voci, moneta, ivati, tipo, Aliquota);
    QCOMPARE(n.Testo(), netto);
    // The expenses are not set in p, so the tax here is on the goods alone; the charges come in
    // later, through TotaleDocumento.
    ParametriRiepilogo p;
    p.moneta = moneta;
    p.prezziIvati = ivati;
    p.tipoCalcolo = tipo;
    const RiepilogoIVA r = CalcolaRiepilogoIVA(voci, p, Aliquota);
    Importo imposta;
    for (const RigaRiepilogoIVA& l : r)
        imposta += l.Imposta;
    QCOMPARE(imposta.Testo(), iva);
    const SpeseDocumento spese = moneta == u"E" ? SpeseDocumento{I("0,30"), I("0,50"), I("0,04")}
                                                : SpeseDocumento{I("300"), I("500"), I("40")};
    QCOMPARE(TotaleDocumento(n, spese, r).Testo(), totale);
}


void TestImportiRiga::riepilogoDocumento_data()
{
    QTest::addColumn<bool>("esenti");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("imposta");
    // 100 less the usual 10%, plus transport 10 and bank 5 unless the bank charges are exempt.
    QTest::newRow("spese banca con iva") << false << false << "100" << "105" << "23,1";
    QTest::newRow("spese banca esenti") << true << false << "100" << "100" << "22";
    // 1001 lire less 10% is 900,9, that is 901; 15 lire of charges; the VAT of 916 at 22% goes up to 202.
    QTest::newRow("lire") << false << true << "1001" << "916" << "202";
}

void TestImportiRiga::riepilogoDocumento()
{
    QFETCH(bool, esenti);
    QFETCH(bool, lire);
    QFETCH(QString, prezzo);
    QFETCH(QString, imponibile);
    QFETCH(QString, imposta);
    const VociDocumento voci{Riga(QStringLiteral("1"), prezzo, QStringLiteral("0"), QStringLiteral("22")),
                             Riga(QStringLiteral("1"), QStringLiteral("3"))};
    TestataRiepilogo t;
    // The header holds the separate charges and the calculation itself decides which are taxable,
    // where ParametriRiepilogo takes a sum already made.
    t.spese.trasportoImballo = I("10");
    t.spese.banca = I("5");
    t.speseBancaEsenti = esenti;
    t.moneta = lire ? Moneta::Lire : Moneta::Euro;
    t.scontoTestata = 10;
    const RiepilogoIVA r = CalcolaRiepilogoIVADocumento(voci, t, false, CalcoloFormato, Aliquota);
    // The row of 3 without code adds neither a line nor an amount, and bank charges that are
    // exempt do not open a line of their own.
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().IdTabIVA, qint16(22));
    QCOMPARE(r.first().Imponibile, *Importo::DaTesto(imponibile));
    QCOMPARE(r.first().Imposta, *Importo::DaTesto(imposta));
}

// Builds a main without a graphical application. The class with Q_OBJECT lives in this source
// file, so the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestImportiRiga)
#include "tst_modImportiRiga.moc"
