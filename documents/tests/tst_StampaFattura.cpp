// The invoice form on the recording surface, on the pre-printed form (set 1) and on plain paper
// with the drawn boxes (set 2): the data of a small invoice where they belong, the outline
// around them, and the prints that must be abandoned without leaving a job behind.
#include <QtTest>

#include "DatiProva.h"
#include "FatturaDiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "documents/StampaFattura.h"
#include "platform/Database.h"
#include "platform/Stampante.h"
#include "documents/tests/AvvisiProva.h"

using modDocumenti::Documento;
using fatturaprova::Ditta;
using namespace StampaModuli;

namespace {

QStringList Puliti(const QStringList& testi)
{
    QStringList t;
    for (const QString& s : testi) t << s.trimmed();
    return t;
}

// The text printed at the layout position of a datum (set chosen, margins 4 and 40), or null.
std::optional<QString> TestoDelDato(Ditta& d, const StampanteRegistrata& s, int ordinale, bool riquadri)
{
    const QString set = riquadri ? QStringLiteral("2") : QString();
    const QList<QVariantList> r = d.c().Righe(QStringLiteral("SELECT X%1, Y%1, InizioFine%1 FROM StampaPersonalizzata "
                                                             "WHERE TipoDocumento = 'F_' AND TestataRighe = 'T' AND NumeroOrdine = ?")
                                                  .arg(set), {ordinale});
    if (r.isEmpty())
        return std::nullopt;
    const double y = r[0][1].toDouble() + 40 - (riquadri && r[0][2].toString() != u"I" ? d.ctx.Opzioni.Fatturazione.AccorciareStampa : 0);
    for (const auto& o : s.operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Testo && std::abs(o.y - std::nearbyint(y)) < 0.01 &&
            o.pagina == s.Pagine() &&
            (std::abs(o.x - std::nearbyint(r[0][0].toDouble() + 4)) < 0.01 || std::abs(o.x - std::nearbyint(r[0][0].toDouble() - 7)) < 0.01))
            return o.testo;
    return std::nullopt;
}

bool Dentro(const QList<StampanteRegistrata::Operazione>& riquadri, double x, double y)
{
    for (const auto& b : riquadri)
        if (x >= std::min(b.x, b.x2) && x < std::max(b.x, b.x2) && y >= std::min(b.y, b.y2) && y < std::max(b.y, b.y2))
            return true;
    return false;
}

QList<StampanteRegistrata::Operazione> Riquadri(const StampanteRegistrata& s)
{
    QList<StampanteRegistrata::Operazione> r;
    for (const auto& o : s.operazioni)
        if (o.tipo == StampanteRegistrata::Tipo::Riquadro)
            r << o;
    return r;
}

}  // namespace

class tst_StampaFattura : public QObject {
    Q_OBJECT

private slots:
    void datiDellaFattura_data()
    {
        QTest::addColumn<bool>("riquadri");
        QTest::newRow("modulo prestampato") << false;
        QTest::newRow("carta con riquadri") << true;
    }
    void datiDellaFattura()
    {
        QFETCH(bool, riquadri);
        Ditta d;
        const qint32 id = d.Normale();
        QVERIFY(id > 0);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        QVERIFY(s.finito);
        QCOMPARE(s.Pagine(), 1);
        auto dato = [&](int o) { return TestoDelDato(d, s, o, riquadri).value_or(QStringLiteral("<nulla>")).trimmed(); };
        QCOMPARE(dato(0), QStringLiteral("ROSSI MARIO SRL"));
        QCOMPARE(dato(300), QStringLiteral("20100 MILANO (MI)"));
        QCOMPARE(dato(400), QStringLiteral("01234567890"));
        QCOMPARE(dato(700), QStringLiteral("15/03/2024"));
        QCOMPARE(dato(800), QStringLiteral("7/2024"));      // the year, 11 mm to the left
        QCOMPARE(dato(900), QStringLiteral("1"));
        QCOMPARE(dato(1200), QStringLiteral("120,00"));     // rows total, shown for the discount
        QCOMPARE(dato(1230), QStringLiteral("10,00"));
        QCOMPARE(dato(1270), QStringLiteral("108,00"));
        QCOMPARE(dato(1300), QStringLiteral("10,00"));
        QCOMPARE(dato(1600), QStringLiteral("21,78"));
        QCOMPARE(dato(1900), QStringLiteral("19,80"));
        QCOMPARE(dato(2000), QStringLiteral("119,98"));     // 139,78 less the withholding
        QCOMPARE(dato(2100), QStringLiteral("22"));
        QCOMPARE(dato(2200), QStringLiteral("99,00"));
        QCOMPARE(dato(2400), QStringLiteral("21,78"));
        QCOMPARE(dato(2500), QStringLiteral("8"));
        QCOMPARE(dato(2800), QStringLiteral("Esente art. 10 D.P.R. 633/72"));  // zero rate: never cut
        QCOMPARE(dato(3700), QStringLiteral("30/04/2024"));
        QCOMPARE(dato(3800), QStringLiteral("69,99"));
        QCOMPARE(dato(3900), QStringLiteral("31/05/2024"));
        QCOMPARE(dato(4000), QStringLiteral("69,79"));
        QVERIFY(!TestoDelDato(d, s, 4100, riquadri).has_value());  // third slot: empty date, blank amount
        QCOMPARE(TestoDelDato(d, s, 4200, riquadri).value_or(QStringLiteral("<nulla>")), QString(12, u' '));
        // The rows: code, quantity, description, price, amount, VAT code.
        const QStringList testi = Puliti(s.Testi(1));
        for (const char* t : {"A1", "2", "Viti zincate", "50,00", "100,00", "22", "B2", "Consulenza", "20,00"})
            QVERIFY2(testi.contains(QString::fromUtf8(t)), t);
        QCOMPARE(testi.contains(QStringLiteral("FATTURA")), riquadri);  // drawn title; the datum is not in use
    }

    void notaDiAccredito()
    {
        Ditta d;
        d.InUsoSet1({4500});
        const qint32 id = d.Registra(d.Fattura(), {{22, "99", "21,78"}}, {}, true);
        StampanteRegistrata modulo;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, modulo, id, false), EsitoStampa::Stampato);
        QCOMPARE(TestoDelDato(d, modulo, 4500, false).value_or(QString()), QStringLiteral("NOTA DI ACCREDITO"));
        StampanteRegistrata disegnata;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, disegnata, id, true), EsitoStampa::Stampato);
        bool titolo = false;
        for (const auto& o : disegnata.operazioni)
            if (o.testo == u"NOTA DI ACCREDITO" && o.tipo == StampanteRegistrata::Tipo::Testo) {
                titolo = true;
                QCOMPARE(o.carattere.Punti, 16.0);
                QCOMPARE(o.x, 24.0);
            }
        QVERIFY(titolo);
        QVERIFY(!disegnata.Testi(1).contains(QStringLiteral("FATTURA")));
    }

    // Expenses stored in euro print in lire at 1936,27; without boxes the total also prints
    // in euro.
    void fatturaInLireInDittaInEuro()
    {
        Ditta d;
        d.InUsoSet1({4600, 4700});
        Documento f = d.Fattura(Moneta::Lire);
        f.Fattura.UsaRitenutaAcconto = false;
        f.Fattura.ImportoRitAcc = Importo();
        f.Fattura.ScontoAbituale = 0;
        const qint32 id = d.Registra(f, {{22, "100", "22"}}, {});
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, false), EsitoStampa::Stampato);
        auto dato = [&](int o) { return TestoDelDato(d, s, o, false).value_or(QStringLiteral("<nulla>")).trimmed(); };
        QCOMPARE(dato(1270), QStringLiteral("232.353"));   // 2 x 96.814 + 38.725
        QCOMPARE(dato(1300), QStringLiteral("19.363"));    // 10,00 euro
        QCOMPARE(dato(1600), QStringLiteral("46.859"));    // the document's: 22% of 193.628 + 19.363, up to the lira
        QCOMPARE(dato(4600), QStringLiteral("LIRE"));
        // 232.353 + 19.363 + 46.859 = 298.575 lire: 154,20 euro
        QCOMPARE(dato(4700), QStringLiteral("154,20"));
        QCOMPARE(dato(1200), QStringLiteral("232.353"));  // no discount: follows InUso
    }

    // A document in the firm's other currency prints its own VAT summary and totals, as its
    // window computes them from its rows, discount and charges (charges converted to the lira
    // or the cent), not the registration's rows converted back. The registration here holds
    // what posting the document gives in the year's currency.
    void documentoNellAltraMoneta_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("riquadri");
        QTest::addColumn<QStringList>("attesi");  // taxable and VAT of lines 1 and 2, VAT total, total
        const QList<std::pair<const char*, QStringList>> casi{
            // 2 x 96.814 + 19.363 of transport (10,00 euro) at 22%: 212.991, VAT 46.858,02 up to
            // the lira; 38.725 exempt; 232.353 + 19.363 + 46.859.
            {"lire in ditta in euro", {"212.991", "46.859", "38.725", "46.859", "298.575"}},
            // 10% off: 174.265,2 and 34.852,5 to the lira; 174.265 + 19.363 at 22%: VAT
            // 42.598,16 up to the lira; 209.118 + 19.363 + 42.599.
            {"lire con sconto in ditta in euro", {"193.628", "42.599", "34.853", "42.599", "271.080"}},
            // 100,00 + 10,00 of transport (19.363 lire) at 22%: VAT 24,20; 120 + 10 + 24,20.
            {"euro in ditta in lire", {"110,00", "24,20", "20,00", "24,20", "154,20"}},
            // 2.486.076 at 22%: 546.936,72.
            {"lire oltre il milione in ditta in euro", {"2.486.076", "546.937", "", "546.937", "3.033.013"}},
        };
        for (const auto& [caso, attesi] : casi)
            for (bool riquadri : {false, true})
                QTest::addRow("%s, %s", caso, riquadri ? "riquadri" : "prestampato") << QString::fromUtf8(caso) << riquadri << attesi;
    }
    void documentoNellAltraMoneta()
    {
        QFETCH(QString, caso);
        QFETCH(bool, riquadri);
        QFETCH(QStringList, attesi);
        Ditta d;
        const bool dittaInLire = caso.endsWith(QStringLiteral("ditta in lire"));
        if (dittaInLire)
            d.DittaInLire();
        Documento f = d.Fattura(dittaInLire ? Moneta::Euro : Moneta::Lire);
        f.Fattura.UsaRitenutaAcconto = false;
        f.Fattura.ImportoRitAcc = Importo();
        f.Fattura.ScontoAbituale = caso.contains(QStringLiteral("sconto")) ? 10 : 0;
        f.Fattura.SpeseTrasporto = dittaInLire ? fatturaprova::I("19363") : fatturaprova::I("10");
        QList<std::tuple<int, const char*, const char*>> registrate;
        if (caso.contains(QStringLiteral("milione"))) {
            f.Voci = {f.Voci[0]};
            f.Voci[0].Quantita = decimale::Numero{1, 0};
            f.Voci[0].Prezzo = decimale::Numero{2486076, 0};
            f.Fattura.SpeseTrasporto = Importo();
            registrate = {{22, "1283,94", "282,47"}};
        } else if (caso.contains(QStringLiteral("sconto"))) {
            registrate = {{22, "100", "22"}, {8, "18", "0"}};
        } else if (dittaInLire) {
            registrate = {{22, "212990", "46858"}, {8, "38725", "0"}};
        } else {
            registrate = {{22, "110", "24,2"}, {8, "20", "0"}};
        }
        const qint32 id = d.Registra(f, registrate, {});
        QVERIFY(id > 0);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        // A summary line the invoice does not have prints nothing.
        auto dato = [&](int o) { return TestoDelDato(d, s, o, riquadri).value_or(QString()).trimmed(); };
        QCOMPARE((QStringList{dato(2200), dato(2400), dato(2600), dato(1600), dato(2000)}), attesi);
    }

    // A unit price wider than its column prints whole: without thousands separators when
    // they do not fit, and from the column's start past its end when it is still wider.
    void prezzoIntero_data()
    {
        QTest::addColumn<bool>("riquadri");
        QTest::addColumn<bool>("lire");
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<QString>("stampato");
        QTest::newRow("un milione di lire, prestampato") << false << true << "2486076" << "2486076,00";
        QTest::newRow("un milione di lire, riquadri") << true << true << "2486076" << "2486076,00";
        QTest::newRow("mille miliardi di lire") << true << true << "999999999999" << "999999999999,00";
        QTest::newRow("dodici milioni di euro") << true << false << "12345678,9" << "12345678,90";
        QTest::newRow("nella colonna, con i separatori") << false << true << "999999" << "999.999,00";
    }
    void prezzoIntero()
    {
        QFETCH(bool, riquadri);
        QFETCH(bool, lire);
        QFETCH(QString, prezzo);
        QFETCH(QString, stampato);
        Ditta d;
        Documento f = d.Fattura(lire ? Moneta::Lire : Moneta::Euro);
        f.Voci[0].Quantita = decimale::Numero{1, 0};
        f.Voci[0].Prezzo = *decimale::DaTesto(prezzo);
        f.Voci[1].Quantita = decimale::Numero{2, 0};  // its amount is not its price
        const qint32 id = d.Registra(f, {}, {});
        QVERIFY(id > 0);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        // The second row's price fits its column: the wide one starts where it does, and ends
        // where it does when it fits too (fixed pitch on the recording surface).
        // A row amount may print the same text in its own column.
        const QString normale = lire ? QStringLiteral("38.725,00") : QStringLiteral("20,00");
        std::optional<StampanteRegistrata::Operazione> grande, piccolo;
        for (const auto& o : s.operazioni)
            if (o.tipo == StampanteRegistrata::Tipo::Testo && o.testo.trimmed() == normale)
                piccolo = o;
        QVERIFY(piccolo.has_value());
        for (const auto& o : s.operazioni)
            if (o.tipo == StampanteRegistrata::Tipo::Testo && o.testo.trimmed() == stampato && o.x == piccolo->x)
                grande = o;
        QVERIFY2(grande.has_value(), qPrintable(s.Testi(1).join(u'|')));
        QCOMPARE(grande->testo.size(), std::max(stampato.size(), piccolo->testo.size()));
    }

    // A row amount or a total wider than its column prints whole as the price does: without
    // thousands separators when they do not fit, then from the column's start past its end.
    // One exempt row of quantity × price, no charges: the row amount, the net goods and the
    // amount to pay are the same figure.
    void importoIntero_data()
    {
        QTest::addColumn<bool>("riquadri");
        QTest::addColumn<bool>("lire");
        QTest::addColumn<int>("quantita");
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<QString>("stampato");
        QTest::newRow("nella colonna, con i separatori") << false << true << 1 << "999999999" << "999.999.999";
        QTest::newRow("un miliardo di lire senza separatori") << false << true << 1 << "1000999999" << "1000999999";
        QTest::newRow("mille miliardi di lire oltre la colonna") << true << true << 1 << "1000000000000" << "1000000000000";
        QTest::newRow("negativo senza separatori") << true << true << -1 << "1000999999" << "-1000999999";
        QTest::newRow("miliardi di euro oltre la colonna") << false << false << 1 << "12345678901,23" << "12345678901,23";
        QTest::newRow("negativo oltre la colonna") << true << false << -1 << "1234567890,12" << "-1234567890,12";
    }
    void importoIntero()
    {
        QFETCH(bool, riquadri);
        QFETCH(bool, lire);
        QFETCH(int, quantita);
        QFETCH(QString, prezzo);
        QFETCH(QString, stampato);
        Ditta d;
        if (lire)
            d.DittaInLire();
        Documento f = d.Fattura(lire ? Moneta::Lire : Moneta::Euro);
        f.Fattura = {};
        f.Voci = {f.Voci[1]};
        f.Voci[0].Quantita = decimale::Numero{quantita, 0};
        f.Voci[0].Prezzo = *decimale::DaTesto(prezzo);
        const qint32 id = d.Registra(f, {}, {});
        QVERIFY(id > 0);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        // The amount column: X 165 and 12 characters in both sets, left margin 4; the rows band
        // ends at 178 mm, top margin 40.
        std::optional<StampanteRegistrata::Operazione> riga;
        for (const auto& o : s.operazioni)
            if (o.tipo == StampanteRegistrata::Tipo::Testo && std::abs(o.x - (165 + 4)) < 0.01 && o.y < 178 + 40)
                riga = o;
        QVERIFY2(riga.has_value(), qPrintable(s.Testi(1).join(u'|')));
        QCOMPARE(riga->testo, stampato.rightJustified(12));
        for (int dato : {1270, 2000})
            QCOMPARE(TestoDelDato(d, s, dato, riquadri).value_or(QString()), stampato.rightJustified(12));
    }

    // The due dates are kept in the firm's currency; printed in the document's other currency,
    // each converted to the lira or the cent, the last takes what the others leave of the amount
    // to pay, so that they add up to it, when they add up to the base they were computed on;
    // a schedule changed by hand prints each as converted. The invoice: 2 x 50,00 at 22% and
    // 20,00 exempt with 10,00 of transport (2 x 96.814 and 38.725 lire, transport 19.363), no
    // discount; its registration holds the VAT rows posting it gives in the firm's currency.
    void scadenzeNellAltraMoneta_data()
    {
        QTest::addColumn<bool>("dittaInLire");
        QTest::addColumn<bool>("riquadri");
        QTest::addColumn<QString>("ritenuta");     // stored, in the firm's currency
        QTest::addColumn<QStringList>("scadenze");  // stored, in the firm's currency
        QTest::addColumn<QString>("daPagare");      // as printed
        QTest::addColumn<QStringList>("stampate");
        QTest::addColumn<bool>("coprono");          // the printed due dates add up to the amount to pay
        // 232.353 + 19.363 + 22% of 212.991 (46.859) = 298.575 lire; 154,20 euro in three
        // instalments of 51,40, each 99.524,278 lire: the last takes 298.575 - 2 x 99.524.
        QTest::newRow("lire in ditta in euro, tre rate")
            << false << false << "" << QStringList{"51,4", "51,4", "51,4"} << "298.575"
            << QStringList{"99.524", "99.524", "99.527"} << true;
        // Withholding of 24,00 euro: 46.470,48 lire, 298.575 - 46.470 = 252.105 to pay; 130,20
        // euro at 33, 33 and 34%: 83.201,52 and 85.699,31 lire, the last 252.105 - 2 x 83.202.
        QTest::newRow("lire in ditta in euro, ritenuta, rate diverse")
            << false << true << "24" << QStringList{"42,97", "42,97", "44,26"} << "252.105"
            << QStringList{"83.202", "83.202", "85.701"} << true;
        // 100 + 20 + 10,00 (19.363 / 1936,27 = 9,99998) + 22% of 110 = 154,20 euro; the
        // registration's 298.573 lire at 33, 33 and 34%: 50,886 and 52,428 euro, the last
        // 154,20 - 2 x 50,89.
        QTest::newRow("euro in ditta in lire, tre rate")
            << true << true << "" << QStringList{"98529", "98529", "101515"} << "154,20"
            << QStringList{"50,89", "50,89", "52,42"} << true;
        // Withholding of 46.470 lire: 23,99975, 24,00 euro; 130,20 to pay; 252.103 lire at 33,
        // 33 and 34%: 42,966 and 44,268 euro, the last 130,20 - 2 x 42,97.
        QTest::newRow("euro in ditta in lire, ritenuta")
            << true << false << "46470" << QStringList{"83194", "83194", "85715"} << "130,20"
            << QStringList{"42,97", "42,97", "44,26"} << true;
        // A third of the schedule left out by hand: nothing to spread, each as converted.
        QTest::newRow("rate ridotte a mano")
            << false << false << "" << QStringList{"51,4", "51,4"} << "298.575" << QStringList{"99.524", "99.524"} << false;
        // The last changed by hand by half a euro: 153,70 is not the base of 154,20, and 50,90
        // euro are 98.556,143 lire.
        QTest::newRow("rata cambiata a mano di meno di un euro")
            << false << true << "" << QStringList{"51,4", "51,4", "50,9"} << "298.575" << QStringList{"99.524", "99.524", "98.556"}
            << false;
        // 101.000 lire instead of 101.515: 298.058 is not the base of 298.573; 52,162 euro.
        QTest::newRow("euro in ditta in lire, rata cambiata a mano")
            << true << false << "" << QStringList{"98529", "98529", "101000"} << "154,20" << QStringList{"50,89", "50,89", "52,16"}
            << false;
    }
    void scadenzeNellAltraMoneta()
    {
        QFETCH(bool, dittaInLire);
        QFETCH(bool, riquadri);
        QFETCH(QString, ritenuta);
        QFETCH(QStringList, scadenze);
        QFETCH(QString, daPagare);
        QFETCH(QStringList, stampate);
        QFETCH(bool, coprono);
        Ditta d;
        if (dittaInLire)
            d.DittaInLire();
        Documento f = d.Fattura(dittaInLire ? Moneta::Euro : Moneta::Lire);
        f.Fattura.ScontoAbituale = 0;
        f.Fattura.SpeseTrasporto = dittaInLire ? fatturaprova::I("19363") : fatturaprova::I("10");
        f.Fattura.UsaRitenutaAcconto = !ritenuta.isEmpty();
        f.Fattura.ImportoRitAcc = ritenuta.isEmpty() ? Importo() : *Importo::DaTesto(ritenuta);
        QList<std::pair<QDate, const char*>> rate;
        QList<QByteArray> testi;
        for (const QString& r : scadenze) testi << r.toUtf8();
        for (int k = 0; k < testi.size(); ++k) rate << std::pair{QDate(2024, 4 + k, 30), testi[k].constData()};
        // 110,00 (212.990 lire) at 22%, VAT 24,20 (46.858), and 20,00 (38.725) exempt.
        const QList<std::tuple<int, const char*, const char*>> iva =
            dittaInLire ? QList<std::tuple<int, const char*, const char*>>{{22, "212990", "46858"}, {8, "38725", "0"}}
                        : QList<std::tuple<int, const char*, const char*>>{{22, "110", "24,2"}, {8, "20", "0"}};
        const qint32 id = d.Registra(f, iva, rate);
        QVERIFY(id > 0);
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Stampato);
        auto dato = [&](int o) { return TestoDelDato(d, s, o, riquadri).value_or(QString()).trimmed(); };
        QCOMPARE(dato(2000), daPagare);
        QStringList lette;
        Importo somma;
        for (int k = 0; k < stampate.size(); ++k) {
            lette << dato(3800 + 200 * k);
            somma += Importo::DaTesto(lette.last()).value_or(Importo());
        }
        QCOMPARE(lette, stampate);
        QCOMPARE(somma == *Importo::DaTesto(daPagare), coprono);
    }

    void rigaDelTracciatoFuoriPosto()
    {
        Ditta d;
        const qint32 id = d.Normale();
        d.c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET NumeroOrdine = 801 WHERE TipoDocumento = 'F_' "
                                    "AND TestataRighe = 'T' AND NumeroOrdine = 800"));
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, true), EsitoStampa::Abbandonato);
        QVERIFY(s.operazioni.isEmpty());
        QVERIFY(!s.finito);
        QVERIFY(d.amb.messaggi.Ultimo().contains(QStringLiteral("Numero fattura")));
        QVERIFY(d.amb.messaggi.Ultimo().endsWith(QStringLiteral("Tipo documento: F_, dato n. 800")));
    }

    // A position the surface cannot hold, margins included, abandons the print before any page
    // instead of wrapping onto another place of the sheet.
    void posizioneFuoriFoglio_data()
    {
        QTest::addColumn<bool>("riquadri");
        QTest::addColumn<QString>("dove");  // the layout rows moved
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("dato");
        const QString data = QStringLiteral("TestataRighe = 'T' AND NumeroOrdine = 700");
        const QString righe = QStringLiteral("TestataRighe = 'R'");
        QTest::newRow("data a X 40000, prestampato") << false << data << "X" << 40000.0 << "Data fattura";
        QTest::newRow("data a X -40000, riquadri") << true << data << "X2" << -40000.0 << "Data fattura";
        QTest::newRow("data a Y 65586, prestampato") << false << data << "Y" << 65586.0 << "Data fattura";
        QTest::newRow("data a X 32767 più il margine di 20") << false << data << "X" << 32767.0 << "Data fattura";
        QTest::newRow("colonne delle righe a X 70000") << false << righe << "X" << 70000.0 << "Codice";
        QTest::newRow("colonne delle righe a Y 70000, riquadri") << true << righe << "Y2" << 70000.0 << "Codice";
    }
    void posizioneFuoriFoglio()
    {
        QFETCH(bool, riquadri);
        QFETCH(QString, dove);
        QFETCH(QString, colonna);
        QFETCH(double, valore);
        QFETCH(QString, dato);
        Ditta d;
        d.ctx.Opzioni.Fatturazione.MargineSinistro = 20;
        const qint32 id = d.Normale();
        d.InUsoSet1({700});
        d.c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET %1 = ? WHERE TipoDocumento = 'F_' AND %2").arg(colonna, dove),
                     {valore});
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, riquadri), EsitoStampa::Abbandonato);
        QVERIFY(s.operazioni.isEmpty());
        QVERIFY(!s.finito);
        const QString messaggio = d.amb.messaggi.Ultimo();
        QVERIFY2(messaggio.contains(QStringLiteral("fuori dai limiti del foglio")), qPrintable(messaggio));
        QVERIFY2(messaggio.contains(dato), qPrintable(messaggio));
    }

    void clienteMancante()
    {
        Ditta d;
        const qint32 id = d.Normale();
        // A damaged file: the guards of the party's references are gone.
        for (const QVariantList& t : d.c().Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'CliFor'")))
            d.c().Esegui(QStringLiteral("DROP TRIGGER \"%1\"").arg(t[0].toString()));
        d.c().Esegui(QStringLiteral("DELETE FROM CliFor WHERE idCliFor = ?"), {d.cliente});
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, true), EsitoStampa::Abbandonato);
        QVERIFY(s.operazioni.isEmpty());
        QCOMPARE(d.amb.messaggi.Ultimo(), DatiStampa::TestoAnagraficaMancante);
    }

    void piuDiQuattroAliquote_data()
    {
        QTest::addColumn<bool>("risposta");
        QTest::newRow("No") << false;
        QTest::newRow("Si") << true;
    }
    void piuDiQuattroAliquote()
    {
        QFETCH(bool, risposta);
        Ditta d;
        const qint32 id = d.Registra(d.Fattura(), {{22, "10", "2,2"}, {45, "10", "0,45"}, {8, "10", "0"}, {22, "1", "0,22"}, {45, "1", "0,05"}},
                                     {});
        d.amb.messaggi.risposte = {risposta};
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, true), risposta ? EsitoStampa::Stampato : EsitoStampa::Abbandonato);
        QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::ChiediConfermaNo);
        QCOMPARE(d.amb.messaggi.mostrati.first().testo,
                 QStringLiteral("La fattura n. 7 ha 5 aliquote I.V.A.: il modulo ne stampa solo 4. Stampo ugualmente?"));
        QCOMPARE(s.operazioni.isEmpty(), !risposta);
        if (risposta) {
            QCOMPARE(TestoDelDato(d, s, 3400, true).value_or(QString()).trimmed(), QStringLiteral("1,00"));  // line 4
            QVERIFY(!Puliti(s.Testi(1)).contains(QStringLiteral("0,05")));                                   // line 5 left out
        }
    }

    // Every set-2 datum in use and every row column starts inside a drawn box, whatever the
    // options; the rows band lies inside the rows box.
    void datiDentroIRiquadri_data()
    {
        QTest::addColumn<int>("accorciare");
        QTest::addColumn<bool>("nota");
        QTest::addColumn<bool>("scadenze");
        QTest::addColumn<bool>("scontoComposto");
        QTest::addColumn<bool>("estesa");
        QTest::addColumn<bool>("conAnno");
        QTest::newRow("normale") << 0 << false << true << false << false << true;
        QTest::newRow("accorciata") << 10 << false << true << false << false << true;
        QTest::newRow("nota senza scadenze") << 0 << true << false << false << false << false;
        QTest::newRow("sconto composto") << 5 << false << false << true << false << true;
        QTest::newRow("descrizione estesa") << 0 << false << true << false << true << false;
    }
    void datiDentroIRiquadri()
    {
        QFETCH(int, accorciare);
        QFETCH(bool, nota);
        QFETCH(bool, scadenze);
        QFETCH(bool, scontoComposto);
        QFETCH(bool, estesa);
        QFETCH(bool, conAnno);
        Ditta d;
        d.ctx.Opzioni.Fatturazione.AccorciareStampa = qint16(accorciare);
        d.ctx.Opzioni.Fatturazione.StampaScadenze = scadenze;
        d.ctx.NumeroFatturaUnivoco = conAnno;
        Documento f = d.Fattura();
        f.DescrizioneEstesa = estesa;
        if (scontoComposto)
            f.Voci[0].ScontoTxt = QStringLiteral("10+5");
        const qint32 id = d.Registra(f, {{22, "99", "21,78"}, {8, "18", "0"}}, {{QDate(2024, 4, 30), "69,99"}}, nota);
        const auto dati = DatiStampa::ParteInizialeStampa(d.ctx, TipoDocumento::Fattura, id);
        QVERIFY(dati.has_value());
        const StampaFattura::FatturaComposta c = StampaFattura::ComponiFattura(d.ctx, *dati, true);
        StampanteRegistrata s;
        DisegnoModuli::DisegnaModulo(s, QStringLiteral("F_"), c.Disegno);
        const auto box = Riquadri(s);
        for (const ElementoStampa& e : c.Dati.OgniPagina + c.Dati.UltimaPagina)
            QVERIFY2(Dentro(box, e.X, e.Y), qPrintable(QStringLiteral("%1 at %2,%3").arg(e.Testo).arg(e.X).arg(e.Y)));
        for (int k = 0; k < c.Dati.Righe[0].Conta; ++k) {
            const ElementoStampa& e = c.Dati.Righe[0].Elementi[k];
            QVERIFY2(Dentro(box, e.X, c.Pagine.InizioRighe + e.Y), qPrintable(e.Testo));
        }
        // The rows band within the rows box of the outline.
        const DisegnoModuli::Fascia r = DisegnoModuli::FasciaRighe(QStringLiteral("F_"), accorciare);
        QVERIFY(c.Pagine.InizioRighe > r.inizio + 40);
        QVERIFY(c.Pagine.FineRighe <= r.fine + 40);
    }

    // Shortening the rows band moves the footer boxes and the last-page data up by as much,
    // and nothing of the header.
    void accorciareSpostaIlPiede()
    {
        Ditta d;
        const qint32 id = d.Normale();
        const auto dati = DatiStampa::ParteInizialeStampa(d.ctx, TipoDocumento::Fattura, id);
        auto componi = [&](int a) {
            d.ctx.Opzioni.Fatturazione.AccorciareStampa = qint16(a);
            return StampaFattura::ComponiFattura(d.ctx, *dati, true);
        };
        const auto lunga = componi(0);
        const auto corta = componi(12);
        QCOMPARE(corta.Pagine.FineRighe, lunga.Pagine.FineRighe - 12);
        QCOMPARE(corta.Pagine.InizioRighe, lunga.Pagine.InizioRighe);
        QCOMPARE(corta.Dati.UltimaPagina.size(), lunga.Dati.UltimaPagina.size());
        for (int k = 0; k < lunga.Dati.UltimaPagina.size(); ++k)
            QCOMPARE(corta.Dati.UltimaPagina[k].Y, qint16(lunga.Dati.UltimaPagina[k].Y - 12));
        for (int k = 0; k < lunga.Dati.OgniPagina.size(); ++k)
            QCOMPARE(corta.Dati.OgniPagina[k].Y, lunga.Dati.OgniPagina[k].Y);
        StampanteRegistrata sl, sc;
        DisegnoModuli::DisegnaModulo(sl, QStringLiteral("F_"), lunga.Disegno);
        DisegnoModuli::DisegnaModulo(sc, QStringLiteral("F_"), corta.Disegno);
        const auto bl = Riquadri(sl), bc = Riquadri(sc);
        QCOMPARE(bc.size(), bl.size());
        for (int k = 0; k < bl.size(); ++k) {
            const double spostamento = bl[k].y > 40 + 77 ? 12 : 0;  // below the rows box top
            QCOMPARE(bc[k].y, bl[k].y - spostamento);
            QCOMPARE(bc[k].y2, bl[k].y2 - (bl[k].y2 > 40 + 74 ? 12 : 0));
        }
    }

    // Services of the renderers.
    void applicaRitenuta_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<bool>("opzione");
        QTest::addColumn<bool>("atteso");
        QTest::newRow("S con opzione spenta") << "S" << false << true;
        QTest::newRow("N con opzione accesa") << "N" << true << false;
        QTest::newRow("vuoto segue l'opzione") << "" << true << true;
        QTest::newRow("altro segue l'opzione") << "X" << false << false;
    }
    void applicaRitenuta()
    {
        QFETCH(QString, valore);
        QFETCH(bool, opzione);
        QFETCH(bool, atteso);
        Contesto ctx;
        ctx.Opzioni.FattureConRitenutaAcconto = opzione;
        QCOMPARE(DatiStampa::ApplicaRitenuta(ctx, valore), atteso);
    }

    void codiciDaNonStampareESostituiti()
    {
        Ditta d;
        d.ctx.Impostazioni.CodiceDaNonStampareInDdt = {QStringLiteral("ABC")};
        QVERIFY(DatiStampa::CodiceNonStampabile(d.ctx, QStringLiteral("ABC")));
        QVERIFY(!DatiStampa::CodiceNonStampabile(d.ctx, QStringLiteral("abc")));
        const qint64 f1 = datiprova::CliFor(QStringLiteral("F1"), QStringLiteral("F"));
        const qint64 f2 = datiprova::CliFor(QStringLiteral("F2"), QStringLiteral("F"));
        datiprova::Articolo(QStringLiteral("ART"));
        datiprova::Articolo(QStringLiteral("NOCOD"));
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QStringLiteral("ART")}, {QStringLiteral("IdClifor"), f1},
                              {QStringLiteral("CodPForn"), QStringLiteral("F1-ART")}});
        VociDocumento voci(4);
        voci[0].Codice = QStringLiteral("ART");
        voci[1].Codice = QStringLiteral("NOCOD");
        voci[2].Codice = QStringLiteral("NONE");
        VociDocumento altro = voci;
        DatiStampa::SostituisciCodiciFornitore(d.ctx, voci, qint32(f1));
        QCOMPARE(voci[0].Codice, QStringLiteral("F1-ART"));
        QCOMPARE(voci[1].Codice, QStringLiteral("NOCOD"));
        QCOMPARE(voci[2].Codice, QStringLiteral("NONE"));
        QCOMPARE(voci[3].Codice, QString());
        DatiStampa::SostituisciCodiciFornitore(d.ctx, altro, qint32(f2));
        QCOMPARE(altro[0].Codice, QStringLiteral("ART"));
    }

    // The print data wrap descriptions at 40 characters, 57 with extended descriptions; only
    // the last line carries the quantity.
    void righeDaStampare()
    {
        Ditta d;
        Documento f = d.Fattura();
        f.Voci[0].Descrizione = QStringLiteral("Viti zincate a testa esagonale per carpenteria metallica leggera, confezione da cento");
        const qint32 id = d.Registra(f, {}, {});
        auto dati = DatiStampa::ParteInizialeStampa(d.ctx, TipoDocumento::Fattura, id);
        QVERIFY(dati.has_value());
        QCOMPARE(dati->Voci.size(), 4);  // three lines and the second row
        QCOMPARE(dati->Voci[0].Codice, QStringLiteral("A1"));
        QVERIFY(decimale::ToDouble(dati->Voci[0].Quantita) == 0);
        QVERIFY(decimale::ToDouble(dati->Voci[2].Quantita) == 2);
        QVERIFY(dati->DesPag.isEmpty());
        d.c().Esegui(QStringLiteral("UPDATE TestataFatture SET DescrizioneEstesa = 'S' WHERE IdDocumento = ?"), {id});
        dati = DatiStampa::ParteInizialeStampa(d.ctx, TipoDocumento::Fattura, id);
        QCOMPARE(dati->Voci.size(), 3);
    }
};

QTEST_GUILESS_MAIN(tst_StampaFattura)
#include "tst_StampaFattura.moc"
