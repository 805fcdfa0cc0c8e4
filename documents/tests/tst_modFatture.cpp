// The invoice as the window holds it, without a window: withholding, the VAT rows, due dates
// and journal rows proposed from the document and the template, their currencies, the checks
// before a save with a scripted answerer, and the save with its registration in one unit.
#include <QtTest>

#include <algorithm>
#include <optional>

#include "DittaFatture.h"
#include "accounting/RegistrazioneIVA.h"
#include "accounting/modModelli.h"
#include "accounting/tests/NotaSullaScadenza.h"
#include "core/RifiutoOperazione.h"
#include "core/modEsercizi.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/modFatture.h"
#include "fiscal/PagamentiIncassi.h"
#include "fiscal/modLiquidazioneIVA.h"
#include "fiscal/modRegistriIVA.h"
#include "fiscal/tests/RigheReport.h"

using modFatture::Fattura;

// The enum travels through QTest columns as a QVariant, which valoriCliente_data and its QFETCH
// rely on. The macro specialises a Qt template, so it has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(modFatture::OrigineCliente)

namespace {

// Answers the questions from a script and remembers them; a question past the script is
// answered No and counted.
class DomandeScritte : public Domande {
public:
    // Without a script every question gets No, which suits the tests that expect none: an
    // unexpected question shows up in chieste and turns the answer into a refusal.
    explicit DomandeScritte(QList<bool> risposte = {}) : m_risposte(std::move(risposte)) {}
    bool Chiedi(const QString& domanda) override
    {
        chieste << domanda;
        if (m_risposte.isEmpty()) {
            ++inattese;
            return false;
        }
        return m_risposte.takeFirst();
    }
    // Passing through Chiedi puts the question in both lists and uses up a single answer.
    // Comparing conSi with chieste therefore tells whether each question asked had Yes as its
    // default.
    bool ChiediSi(const QString& domanda) override
    {
        conSi << domanda;
        return Chiedi(domanda);
    }
    QStringList chieste;
    QStringList conSi;  // those whose box has Yes as its default
    // A non-zero count means the code asked more than the script foresaw. controlli checks it; the
    // other tests compare chieste with the exact list they expect.
    int inattese = 0;

private:
    QList<bool> m_risposte;
};

// The firm of the invoice tests with a 20% code, a 20% code 40% deductible, a 0% code, a credit
// note template reversing the invoice's, and 30/70% terms.
struct DittaF : Ditta {
    // Ids given by the database, known only once the constructor has made the rows.
    qint32 condPag3070 = 0, modelloNota = 0;

    DittaF()
    {
        // The first value is the code that Riga takes as its second argument, so Riga("100", 40)
        // is 100,00 at 20% with 40% of the VAT deductible. Code 1 bears no VAT, which keeps a
        // document's total equal to its taxable amount in the tests that need plain figures.
        for (const QVariantList& r : QList<QVariantList>{{20, "IVA 20%", 20.0, 100}, {40, "IVA 20% detr. 40%", 20.0, 40},
                                                          {1, "Esente", 0.0, 100}})
            c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (?, ?, ?, ?)"), r);
        // 30% after 30 days and 70% after 60, neither moved to the end of the month. Two
        // instalments are what scadenzeInPercentuale needs to see how each one is rounded.
        c().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                                  "FineMese2) VALUES ('30/70', 30, 30, 0, 70, 60, 0)"));
        // The id is read straight after its own insert, because another insert on the same
        // connection would replace it.
        condPag3070 = qint32(c().UltimoId());
        modelloNota = ModelloNota();
        // A fixed working date makes numbers such as 1/2024 and due dates such as 15/04/2024 come
        // out the same on whatever day the tests run.
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
    }

    // A new invoice for the client, empty; with the 4% withholding when asked.
    modFatture::Fattura Vuota(bool ritenuta = false)
    {
        modFatture::Fattura f = modFatture::Fattura::Nuova(ctx);
        f.Doc.IdClifor = cliente;
        f.Doc.Fattura.UsaRitenutaAcconto = ritenuta;
        f.Doc.Fattura.PercRitAcconto = ritenuta ? 4 : 0;
        return f;
    }
    // A new invoice for the client with its rows recalculated and its journal proposed.
    modFatture::Fattura Nuova(const VociDocumento& voci, std::optional<qint32> condizioni = std::nullopt)
    {
        modFatture::Fattura f = Vuota();
        f.Doc.Importi.idCondPag = condizioni;
        f.Doc.Voci = voci;
        // Terms and rows have to be in place before this call, since it works out the totals, the
        // VAT rows and the due dates from them. The journal comes after it, because its amounts
        // are taken from those totals.
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        return f;
    }
    // A credit note of 2 × 4,41 at 22 % (10,76) for the client, on the terms, its journal proposed.
    modFatture::Fattura NotaDaDueVoci()
    {
        modFatture::Fattura nota = Vuota();
        // The switch to a credit note comes before the rows are computed, so that the note's own
        // template decides whether due dates are proposed and which way the journal runs. The VAT
        // on 8,82 is 1,9404, rounded to 1,94.
        nota.ImpostaNotaAccredito(ctx, true);
        nota.Doc.Importi.idCondPag = condPag;
        nota.Doc.Voci = {Riga("4,41", 22, 2)};
        nota.Ricalcola(ctx);
        nota.CostruisciGiornale(ctx);
        return nota;
    }
};

// Reads one side of a journal row in euro. The lire columns stay at zero in a euro year, as monete
// checks, so the tests on a euro year compare the euro ones.
Importo Euro(const RigaGiornale& r, bool dare) { return dare ? r.ImportoDareEuro : r.ImportoAvereEuro; }

// The three kinds the invoice engine holds.
enum class Genere { Fattura, NotaAccredito, Accompagnatoria };

// A new document of the kind for the client on the work date: 100,00 at 22 % on 30-day terms,
// its journal proposed; an accompanying invoice goes to the client itself.
Fattura DelGenere(DittaF& d, Genere genere)
{
    // An accompanying invoice is a type of its own, chosen at creation. A credit note starts as an
    // ordinary invoice and is turned into a note afterwards, before its rows are entered.
    Fattura f = Fattura::Nuova(d.ctx, genere == Genere::Accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura);
    f.Doc.IdClifor = d.cliente;
    f.Doc.Importi.idCondPag = d.condPag;
    if (genere == Genere::NotaAccredito)
        f.ImpostaNotaAccredito(d.ctx, true);
    if (genere == Genere::Accompagnatoria)
        RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {.idDestinazione = d.cliente});
    // 100,00 plus 22,00 of VAT: each of the three kinds comes to 122,00 and has one due date on
    // the 30-day terms.
    f.Doc.Voci = {DittaF::Riga("100", 22)};
    f.Ricalcola(d.ctx);
    f.CostruisciGiornale(d.ctx);
    return f;
}

// The accounting and VAT year 2025 beside 2024.
void AnnoDopo(DittaF& d)
{
    // A table name cannot be bound as a parameter, so it is put into the text; both names are
    // constants from the list above. Lavora changes only the session, so the rows of the second
    // year have to come from here.
    for (const char* tabella : {"EserciziContabili", "EserciziIVA"})
        d.c().Esegui(QStringLiteral("INSERT INTO %1 (Anno, DataIni, DataFin) VALUES (2025, '2025-01-01', '2025-12-31')")
                         .arg(QLatin1String(tabella)));
}

// The calendar year of the date selected, working on that date.
void Lavora(Contesto& ctx, const QDate& data)
{
    const modEsercizi::Esercizio e{data.year(), QDate(data.year(), 1, 1), QDate(data.year(), 12, 31)};
    // The same period serves as the accounting year and as the VAT year. Calling this again later
    // is how a test moves to another day or year while the stored documents stay as they are.
    modEsercizi::ImpostaSessione(ctx, data, e, e);
}

// The first due date collected whole on `data` as the payment window gives it back: from the
// client's account to the bank.
void Incassa(Fattura& f, const QDate& data)
{
    TestataGiornale t;
    QList<RigaGiornale> righe;
    // Fills in the header proposed for due date 0. The proposed rows are left unused: the two rows
    // that the window would return are built below.
    f.ArticoloIncasso(0, t, righe);
    // The invoice needs at least one due date here, because first() on an empty list is not
    // allowed. The same amount goes to both sides, so the article balances.
    const Importo importo = f.Parti.ElencoScadenze.first().Importo;
    t.DataArticolo = data;
    t.Descrizione = QStringLiteral("Incasso");
    t.ImportoEuro = importo;
    // M marks a payment article, while the document's own article has D; queries on
    // GiornaleTestata further down tell the two apart by this letter.
    t.Tipo = QStringLiteral("M");
    RigaGiornale banca, clienti;
    banca.idConto = QStringLiteral("004.002.001");
    banca.ImportoDareEuro = importo;
    clienti.idConto = QStringLiteral("002.001.001");
    clienti.ImportoAvereEuro = importo;
    // Works on the invoice in memory: the due date gets the article's date as its payment date,
    // and the caller still has to save before the database holds the collection.
    f.RegistraIncasso(0, t, {banca, clienti});
}

}  // namespace

// Qt runs the private slots in the order declared and feeds each test from the function of the
// same name ending in _data, once per row. The tests that need a firm build their own DittaF as a
// local, so none depends on what an earlier one stored, and a test can be run alone.
class TestModFatture : public QObject {
    Q_OBJECT

private slots:
    void ritenuta_data();
    void ritenuta();
    void ritenutaSoloSullaMerce();
    void giornaleDelModello();
    void ivaIndetraibileSpostata();
    void contoRicaviDelCliente();
    void monete_data();
    void monete();
    void scadenzeSenzaCondizioni();
    void scadenzeInPercentuale();
    void controlli_data();
    void controlli();
    void numeroEProgressivo();
    void saldato_data();
    void saldato();
    void guastoNelleRigheIVA();
    void rigaDelModelloDanneggiata();
    void notaAccreditoRiduceLaScadenza();
    void notaAccreditoContataUnaVolta_data();
    void notaAccreditoContataUnaVolta();
    void scadenzaRidottaDaUnaNota_data();
    void scadenzaRidottaDaUnaNota();
    void scadenzaRidottaRicalcolata();
    void scadenzaRidottaNelleRegistrazioni();
    void notaSullaScadenzaPerCassa_data();
    void notaSullaScadenzaPerCassa();
    void bloccoRiprovatoUnaFattura();
    void registrazioneMancanteNonApre();
    void registrazioneEliminataNelFrattempo();
    void giornaleDiscordeInAggiunta_data();
    void giornaleDiscordeInAggiunta();
    void totaleCambiatoConScadenzaPagata();
    void scadenzeIncassate();
    void dopoRighe_data();
    void dopoRighe();
    void riapertaComeMemorizzata();
    void senzaModelloDellaNota();
    void notaSenzaModelloSenzaScadenze();
    void incasso();
    void speseBancaEsenti_data();
    void speseBancaEsenti();
    void valoriCliente_data();
    void valoriCliente();
    void annoDellaRegistrazione_data();
    void annoDellaRegistrazione();
    void numeroDopoAccompagnatoria_data();
    void numeroDopoAccompagnatoria();
};

void TestModFatture::ritenuta_data()
{
    QTest::addColumn<QString>("netto");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<QString>("atteso");
    // 4% of 1.234 is 49,36. Rounding to the whole lira would give 49, so the expected 50 shows
    // that the lire amount is rounded more coarsely than that. The euro rows below keep cents.
    QTest::newRow("1.234 lire: 49,36 va a 50") << "1234" << true << "50";
    QTest::newRow("1.250 lire: 50 esatte") << "1250" << true << "50";
    QTest::newRow("1.234,00 euro") << "1234" << false << "49,36";
    QTest::newRow("0,99 euro: 0,0396 al centesimo") << "0,99" << false << "0,04";
}

void TestModFatture::ritenuta()
{
    QFETCH(QString, netto);
    QFETCH(bool, lire);
    QFETCH(QString, atteso);
    // DaTesto returns an optional and reads the Italian decimal comma; dereferencing it relies on
    // the column holding a valid number.
    QCOMPARE(modFatture::RitenutaAcconto(*Importo::DaTesto(netto), 4, lire ? Moneta::Lire : Moneta::Euro), *Importo::DaTesto(atteso));
}

void TestModFatture::ritenutaSoloSullaMerce()
{
    DittaF d;
    Fattura f = d.Vuota(true);
    f.Doc.Fattura.ScontoAbituale = 10;
    // Charges of 5, 7 and 2 are there to be left out of the withholding. If the two charges
    // counted, it would be 4% of 192 = 7,68 and not 7,20.
    f.Doc.Fattura.SpeseBanca = I("5");
    f.Doc.Fattura.SpeseTrasporto = I("7");
    f.Doc.Fattura.SpeseBolli = I("2");
    f.Doc.Voci = {DittaF::Riga("200", 22)};
    f.Ricalcola(d.ctx);
    // 200 less 10% = 180 net goods: 4% of them, no charges, no stamp duty.
    QCOMPARE(f.NettoMerce(), I("180"));
    QCOMPARE(f.Doc.Fattura.ImportoRitAcc, I("7,2"));
    // The one due date is the document total less the withholding: 180 + 14 + 22% of 192 = 236,24.
    QCOMPARE(f.Parti.ElencoScadenze.size(), 1);
    // 236,24 - 7,20 = 229,04. The stamp duty is part of the 14 of charges but not of the 192 that
    // bears VAT, which is goods 180 plus 5 and 7.
    QCOMPARE(f.Parti.ElencoScadenze.first().Importo, I("236,24") - I("7,2"));
}

void TestModFatture::giornaleDelModello()
{
    DittaF d;
    Fattura f = d.Vuota();
    f.Doc.Fattura.SpeseBanca = I("5");
    // Goods of 95 and bank charges of 5 make a round taxable amount of 100, with 20 of VAT at code
    // 20.
    f.Doc.Voci = {DittaF::Riga("95", 20)};
    f.Ricalcola(d.ctx);
    QCOMPARE(f.ImponibileTotale, I("100"));
    QCOMPARE(f.IVATotale, I("20"));
    f.CostruisciGiornale(d.ctx);
    const QList<RigaGiornale>& g = f.Parti.RigheArticolo;
    // The template gives three rows: client, revenue and VAT. The bank charges add a fourth on an
    // account of their own, so revenue shows 95 and not 100, and 95 + 20 + 5 balances the client's
    // 120.
    QCOMPARE(g.size(), 4);
    QCOMPARE(g.at(0).idConto, QStringLiteral("002.001.001"));
    QCOMPARE(Euro(g.at(0), true), I("120"));
    QCOMPARE(Euro(g.at(1), false), I("95"));
    QCOMPARE(Euro(g.at(2), false), I("20"));
    QCOMPARE(g.at(3).idConto, QStringLiteral("006.002.001"));
    QCOMPARE(Euro(g.at(3), false), I("5"));
    QVERIFY(Euro(g.at(3), true).Zero());
    QCOMPARE(f.TotaleDare(d.ctx), f.TotaleAvere(d.ctx));
    // Rows already there are never proposed again.
    f.Parti.RigheArticolo.removeLast();
    f.CostruisciGiornale(d.ctx);
    QCOMPARE(f.Parti.RigheArticolo.size(), 3);
}

void TestModFatture::ivaIndetraibileSpostata()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 40)});
    // 20,00 of VAT, 60% of it not deductible: 12,00 moves onto the taxable row.
    const QList<RigaGiornale>& g = f.Parti.RigheArticolo;
    QCOMPARE(g.size(), 3);
    // The client still owes the whole 120. The move only shifts 12,00 between the two credit rows:
    // 112 + 8 = 120.
    QCOMPARE(Euro(g.at(0), true), I("120"));
    QCOMPARE(Euro(g.at(1), false), I("112"));
    QCOMPARE(Euro(g.at(2), false), I("8"));
    // With a second VAT row in the template nothing moves.
    d.c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) "
                                "VALUES (?, 4, '004.002.001', 'IVA', 'A')"),
                 {d.modello});
    Fattura g2 = d.Nuova({DittaF::Riga("100", 40)});
    QCOMPARE(Euro(g2.Parti.RigheArticolo.at(1), false), I("100"));
    QCOMPARE(Euro(g2.Parti.RigheArticolo.at(2), false), I("20"));
}

void TestModFatture::contoRicaviDelCliente()
{
    DittaF d;
    d.c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                                "VALUES ('006.001.009', 'Ricavi del cliente', 'A', 'CE')"));
    // The client's own revenue account takes the place of the template's on the first
    // income-statement row. The account is created above with type CE, like the one it replaces.
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET idContoCliente = '006.001.009' WHERE idCliFor = ?"), {d.cliente});
    // A second income-statement row (no amount) stays on its own account.
    d.c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) "
                                "VALUES (?, 4, '006.002.001', 'NO', 'A')"),
                 {d.modello});
    const Fattura f = d.Nuova({DittaF::Riga("100", 22)});
    QStringList conti;
    for (const RigaGiornale& r : f.Parti.RigheArticolo)
        conti << r.idConto;
    // The order is that of the template rows. The second entry shows the replacement, and the last
    // one shows that it happens once and does not spread to later income-statement rows.
    QCOMPARE(conti, (QStringList{"002.001.001", "006.001.009", "004.002.001", "006.002.001"}));
}

void TestModFatture::monete_data()
{
    // Three currencies vary independently: the year's, the document's and the firm's. 193627 lire
    // at 1936,27 per euro are exactly 100 euro, so each row carries one and the same value and
    // rounding cannot hide a wrong conversion.
    QTest::addColumn<bool>("annoLire");
    QTest::addColumn<bool>("docLire");
    QTest::addColumn<bool>("dittaLire");
    QTest::addColumn<QString>("importo");      // in the document's currency
    QTest::addColumn<QString>("lire");         // journal row
    QTest::addColumn<QString>("euro");
    QTest::addColumn<QString>("iva");          // VAT row, year's currency
    QTest::addColumn<QString>("scadenza");     // firm's currency
    QTest::newRow("anno E, doc E") << false << false << false << "100" << "0" << "100" << "100" << "100";
    QTest::newRow("anno E, doc L") << false << true << false << "193627" << "0" << "100" << "100" << "100";
    QTest::newRow("anno L, doc L") << true << true << true << "193627" << "193627" << "100" << "193627" << "193627";
    QTest::newRow("anno L, doc E") << true << false << true << "100" << "193627" << "100" << "193627" << "193627";
    // The row that separates the firm's currency from the year's: the VAT row stays at 100 euro
    // while the due date becomes 193627 lire.
    QTest::newRow("anno E, doc E, ditta L") << false << false << true << "100" << "0" << "100" << "100" << "193627";
}

void TestModFatture::monete()
{
    QFETCH(bool, annoLire);
    QFETCH(bool, docLire);
    QFETCH(bool, dittaLire);
    QFETCH(QString, importo);
    QFETCH(QString, lire);
    QFETCH(QString, euro);
    QFETCH(QString, iva);
    QFETCH(QString, scadenza);
    DittaF d;
    // The session holds the year's currency as a letter, while the functions called below also
    // take it as a parameter; the two are kept in agreement here.
    d.ctx.Sessione.MonetaEsercizio = annoLire ? QStringLiteral("L") : QStringLiteral("E");
    const Moneta doc = docLire ? Moneta::Lire : Moneta::Euro;
    const Importo a = *Importo::DaTesto(importo);

    // Journal: a lire year fills both columns, a euro year the euro ones.
    Fatturazione::TotaliArticolo t;
    t.Moneta = doc;
    t.Imponibile = a;
    RigaModello totale;
    totale.idConto = QStringLiteral("002.001.001");
    totale.Tipo = QStringLiteral("TOT");
    totale.DareAvere = QStringLiteral("D");
    const Moneta anno = annoLire ? Moneta::Lire : Moneta::Euro;
    const QList<RigaGiornale> g = Fatturazione::RigheArticolo(d.ctx, anno, {totale}, QString(), t, QString(), QString());
    QCOMPARE(g.size(), 1);
    QCOMPARE(g.first().ImportoDare, *Importo::DaTesto(lire));
    QCOMPARE(g.first().ImportoDareEuro, *Importo::DaTesto(euro));
    QVERIFY(g.first().ImportoAvere.Zero() && g.first().ImportoAvereEuro.Zero());

    // VAT rows in the year's currency.
    RigaRiepilogoIVA l;
    // Code 1 has a rate of zero, which leaves the taxable amount as the only figure to convert.
    l.IdTabIVA = 1;
    l.Imponibile = a;
    const QList<RigaIVA> righe = Fatturazione::RigheIVA(d.ctx, anno, {l}, doc, Importo(), Fatturazione::SpeseEsenti{});
    QCOMPARE(righe.size(), 1);
    QCOMPARE(righe.first().Imponibile, *Importo::DaTesto(iva));

    // Due dates in the firm's currency.
    const QList<Scadenza> s = Fatturazione::Scadenze(d.c(), a, std::nullopt, QDate(2024, 3, 15), doc,
                                                     dittaLire ? Moneta::Lire : Moneta::Euro, {});
    QCOMPARE(s.size(), 1);
    QCOMPARE(s.first().Importo, *Importo::DaTesto(scadenza));
}

void TestModFatture::scadenzeSenzaCondizioni()
{
    DittaF d;
    Fattura f = d.Vuota(true);
    f.Doc.Fattura.SpeseBolli = I("2");
    f.Doc.Voci = {DittaF::Riga("100", 22)};
    f.Ricalcola(d.ctx);
    // 100 + 2 stamp duty + 22 VAT, less 4 withheld: one due date without a date.
    QCOMPARE(f.Parti.ElencoScadenze.size(), 1);
    const Scadenza& s = f.Parti.ElencoScadenze.first();
    QVERIFY(s.DataScadenza.isNull());
    // An empty movement date means that the due date is still open; saldato marks one as paid by
    // filling it in.
    QVERIFY(s.DataMovimento.isNull());
    QCOMPARE(s.Importo, I("120"));
    QVERIFY(s.Link > 0);
}

void TestModFatture::scadenzeInPercentuale()
{
    DittaF d;
    // 30% of 100,01 is 30,003 and 70% is 70,007. They round to 30,00 and 70,01, which happen to
    // add up to the total again.
    Fattura f = d.Nuova({DittaF::Riga("100,01", 1)}, d.condPag3070);
    QCOMPARE(f.Parti.ElencoScadenze.size(), 2);
    // Each instalment rounded on its own: no remainder is moved.
    QCOMPARE(f.Parti.ElencoScadenze.at(0).Importo, I("30"));
    QCOMPARE(f.Parti.ElencoScadenze.at(1).Importo, I("70,01"));
    // Thirty days from 15/03 are counted as one month: 31 calendar days, not 30, lead to 15/04.
    QCOMPARE(f.Parti.ElencoScadenze.at(0).DataScadenza, QDate(2024, 4, 15));
    DomandeScritte domande;
    // The instalments add up to the invoice total, so Valida has no reason to ask about the due
    // dates.
    const Esiti e = f.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.chieste, QStringList());
}

namespace {

// Each value names one change that controlli makes to an invoice that is otherwise in order. It
// goes through the test data as an int, which spares the enum a metatype declaration.
enum class Caso {
    Nessuno, DataVuota, SenzaCliente, NumeroUsatoESbilanciato, ScadenzeDiverse, SenzaScadenze, ConaiEProgressivo,
    RigaIVASenzaCodice, NessunContoCliente, ProgressivoRegistrato, ProgressivoPropostoPreso, FuoriEsercizio
};

const QString Sbilancio = QStringLiteral("Il totale Dare deve essere uguale al totale Avere");
// The tests compare these texts whole, carriage returns included, so a change of wording in the
// program has to be repeated here. Later tests use the questions on due dates and on the
// progressive too.
const QString DomandaScadenze =
    QStringLiteral("La somma degli importi delle scadenze è diversa dall'importo totale della fattura. Vuoi proseguire ugualmente?");
const QString DomandaConai = QStringLiteral("Nella fattura manca la dicitura relativa al contributo CONAI.\r\rProseguo ugualmente?");
const QString DomandaProgressivo =
    QStringLiteral("Il numero della fattura è diverso dal progressivo IVA. Questa è una situazione anomala per la registrazione di "
                   "una vendita.\r\n\r\nSei sicuro di voler proseguire?");

}  // namespace

void TestModFatture::controlli_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QList<bool>>("risposte");
    // The outcome collects refusals, notices and the questions that were asked, in the order they
    // arose. A row can therefore expect messages and still be valid.
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("valido");
    auto riga = [](const char* nome, Caso c, QList<bool> r, QStringList m, bool v) {
        QTest::newRow(nome) << int(c) << r << m << v;
    };
    riga("in regola", Caso::Nessuno, {}, {}, true);
    riga("data vuota: nient'altro dei controlli 2-9", Caso::DataVuota, {}, {"Data non corretta"}, false);
    riga("cliente mancante", Caso::SenzaCliente, {}, {"Cliente mancante"}, false);
    // The number that is already used does not end the checks: the balance of the journal is
    // looked at as well, and both messages are reported together.
    riga("numero usato, e Dare e Avere diversi comunque", Caso::NumeroUsatoESbilanciato, {},
         {"Numero già registrato", Sbilancio}, false);
    riga("scadenze diverse, Sì prosegue fino a CONAI", Caso::ScadenzeDiverse, {true, true}, {DomandaScadenze, DomandaConai}, true);
    // A No ends the questions, so the CONAI one never comes up although its option is on. The
    // script holds one answer, and a second question would be counted in inattese.
    riga("scadenze diverse, No ferma CONAI", Caso::ScadenzeDiverse, {false}, {DomandaScadenze}, false);
    riga("senza scadenze, Sì", Caso::SenzaScadenze, {true},
         {"Non sono state definite scadenze per questa fattura. Vuoi proseguire ugualmente?"}, true);
    riga("CONAI e progressivo: Sì, Sì", Caso::ConaiEProgressivo, {true, true}, {DomandaConai, DomandaProgressivo}, true);
    riga("CONAI No: il progressivo non è chiesto", Caso::ConaiEProgressivo, {false}, {DomandaConai}, false);
    // The invoice has two VAT rows, for codes 22 and 10, so the one appended without a code is
    // number 3; the message counts from 1.
    riga("riga I.V.A. senza codice", Caso::RigaIVASenzaCodice, {}, {"Nella riga n. 3 manca il codice I.V.A."}, false);
    riga("nessun conto clienti: solo un avviso", Caso::NessunContoCliente, {},
         {"Nessuno dei conti specificati è stato definito come conto clienti: per il corretto funzionamento del programma è "
          "necessario che uno dei conti sia definito in questo modo. L'operazione si compie selezionando la casella opportuna "
          "nella gestione del piano dei conti."},
         true);
    riga("progressivo già registrato", Caso::ProgressivoRegistrato, {}, {RegistrazioneIVA::TestoProgressivoRegistrato()}, false);
    // Taken by another user after it was proposed: the next one, which differs from the number.
    riga("progressivo proposto già registrato", Caso::ProgressivoPropostoPreso, {true}, {DomandaProgressivo}, true);
    riga("fuori dall'esercizio I.V.A.", Caso::FuoriEsercizio, {},
         {"La data fattura non fa parte dell'esercizio I.V.A. selezionato (2024)"}, false);
}

void TestModFatture::controlli()
{
    QFETCH(int, caso);
    QFETCH(QList<bool>, risposte);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, valido);
    DittaF d;
    if (Caso(caso) == Caso::NumeroUsatoESbilanciato) {
        // Saved before the invoice under test is created, so that number 1 is taken. The new
        // invoice gets the next number and is set back to 1 below.
        Fattura prima = d.Nuova({DittaF::Riga("10", 22)});
        QVERIFY(d.Salva(prima));
    }
    // 100 at 22% and 50 at 10% give two VAT rows and a total of 177,00. The switch spoils it only
    // after rows, due dates and journal are complete, so each check meets a single cause, apart
    // from the cases that combine two.
    Fattura f = d.Nuova({DittaF::Riga("100", 22), DittaF::Riga("50", 10)}, d.condPag);
    switch (Caso(caso)) {
    case Caso::Nessuno:
        break;
    case Caso::DataVuota:
        f.Doc.Data = QDate();
        break;
    case Caso::SenzaCliente:
        f.Doc.IdClifor.reset();
        break;
    case Caso::NumeroUsatoESbilanciato:
        f.Doc.Numero = 1;
        // One euro more on the client's debit, with nothing opposite, is what unbalances the
        // journal.
        f.Parti.RigheArticolo[0].ImportoDareEuro += I("1");
        break;
    case Caso::ScadenzeDiverse:
        // 122,00 + 55,00 due; the due dates add up to 1 cent less.
        f.Parti.ElencoScadenze.first().Importo -= I("0,01");
        d.ctx.Opzioni.Fatturazione.ControllaDicituraCONAI = true;
        break;
    case Caso::SenzaScadenze:
        f.Parti.ElencoScadenze.clear();
        break;
    case Caso::ConaiEProgressivo:
        d.ctx.Opzioni.Fatturazione.ControllaDicituraCONAI = true;
        // The text looked for begins with a capital, while the row appended below has the same
        // words in small letters. The question must therefore still be asked, which shows that the
        // comparison tells capitals from small letters.
        d.ctx.Opzioni.Fatturazione.TestoDicituraCONAI = QStringLiteral("Contributo CONAI assolto");
        f.Doc.Voci.append(DittaF::Riga("0", 0));
        f.Doc.Voci.last().Descrizione = QStringLiteral("contributo conai assolto");  // case counts
        // The invoice has number 1, so a progressive of 5 also brings up the second question,
        // provided the first gets a Yes.
        f.progrIVA = 5;
        break;
    case Caso::RigaIVASenzaCodice:
        f.Parti.RigheIVA.append(modRigheIVA::InizializzaRigaIVA());
        break;
    case Caso::NessunContoCliente:
        // Changed after the journal was proposed on that account: the check reads the chart of
        // accounts when it runs.
        d.c().Esegui(QStringLiteral("UPDATE PianoConti SET ClienteFornitore = 'A' WHERE idConto = '002.001.001'"));
        break;
    case Caso::ProgressivoRegistrato:
    case Caso::ProgressivoPropostoPreso:
        // The invoice already holds the proposed progressive 1 when this registration takes it, as
        // when two users work at the same time.
        d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (progrIVA, NRegistroIVA, EsercizioIVA, TipoIVA, DataRegistrazione) "
                                    "VALUES (1, 1, 2024, 'V', '2024-01-02')"));
        // Typed by the user rather than proposed.
        if (Caso(caso) == Caso::ProgressivoRegistrato)
            f.progrIVAProposto = 0;
        break;
    case Caso::FuoriEsercizio:
        // The VAT year now starts in June, so the invoice of 15/03 falls before it. The message
        // still names the year 2024, which has not changed.
        d.ctx.Sessione.DataIniIVA = QDate(2024, 6, 1);
        break;
    }
    DomandeScritte domande(risposte);
    const Esiti e = f.Valida(d.ctx, domande);
    QCOMPARE(e.Messaggi(), messaggi);
    QCOMPARE(e.Valido(), valido);
    QCOMPARE(domande.inattese, 0);
    // Moving to the next progressive leaves the invoice number alone: 2 against 1 is the
    // difference that the question was about.
    if (Caso(caso) == Caso::ProgressivoPropostoPreso) {
        QCOMPARE(f.progrIVA, 2);
        QCOMPARE(f.Doc.Numero, 1);
    }
}

void TestModFatture::numeroEProgressivo()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)}, d.condPag);
    f.ComunicazioneIVA = 3;
    QVERIFY(d.Salva(f));
    // The registration's id is known on the invoice only after the save, which writes both in one
    // unit.
    const qint32 id = *f.idPrimanota;
    QCOMPARE(d.Registrazione(QStringLiteral("NDocumento"), id).toString(), QStringLiteral("1/2024"));
    QCOMPARE(d.Registrazione(QStringLiteral("progrIVA"), id).toInt(), 1);
    QCOMPARE(d.Registrazione(QStringLiteral("ComunicazioneIVA"), id).toInt(), 3);
    QCOMPARE(d.Registrazione(QStringLiteral("CreatoDa"), id).toString(), QStringLiteral("F_"));
    QCOMPARE(d.Registrazione(QStringLiteral("IdDocumento"), id).toInt(), f.Doc.IdDocumento);
    QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoTotale"), id)), I("122"));
    QCOMPARE(Importo::DaDb(d.Registrazione(QStringLiteral("ImportoIVA"), id)), I("22"));
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 1);

    // Without the unique number the year is left out; a typed progressive above the counter
    // moves it, one below leaves it.
    d.ctx.NumeroFatturaUnivoco = false;
    Fattura g = d.Nuova({DittaF::Riga("10", 22)});
    // The counter stands at 1 after the first invoice. Saving a typed 9 raises it to 9, and the 4
    // typed on the next invoice lies below that and changes nothing.
    g.progrIVA = 9;
    QVERIFY(d.Salva(g));
    QCOMPARE(d.Registrazione(QStringLiteral("NDocumento"), *g.idPrimanota).toString(), QStringLiteral("2"));
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 9);
    Fattura h = d.Nuova({DittaF::Riga("10", 22)});
    h.progrIVA = 4;
    QVERIFY(d.Salva(h));
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 9);
    // The proposal is the next of the register's own counter.
    Fattura p = Fattura::Nuova(d.ctx);
    QCOMPARE(p.progrIVA, 10);
    // Register 1 counts under IVA_VEND and register 2 under IVA_VEND2. The proposal depends on the
    // register chosen: 9 + 1 = 10 on the first, 4 + 1 = 5 on the second.
    d.c().Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2024, 'IVA_VEND2', 4)"));
    p.NRegistroIVA = 2;
    p.ProponiProgressivoIVA(d.ctx);
    QCOMPARE(p.progrIVA, 5);

    // A change keeps number, register, model and counters.
    QString errore;
    // The option for unique numbers is still off at this point. The number nevertheless has to
    // read 1/2024 after the save, which shows that a change keeps the stored text and does not
    // compose it again.
    Fattura l = *Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
    QCOMPARE(l.Parti.RigheArticolo.size(), 3);
    l.Doc.Voci.first().Prezzo = decimale::Numero{200, 0};
    l.Ricalcola(d.ctx);
    QVERIFY(d.Salva(l));
    QCOMPARE(*l.idPrimanota, id);
    QCOMPARE(d.Registrazione(QStringLiteral("NDocumento"), id).toString(), QStringLiteral("1/2024"));
    QCOMPARE(d.Registrazione(QStringLiteral("idModello"), id).toInt(), d.modello);
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 9);
    // Three invoices were saved as new, f, g and h. The proposal p was never saved and the change
    // to the first one consumes no number, so counter and registrations both stand at 3.
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), 3);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 3);
}

void TestModFatture::saldato_data()
{
    QTest::addColumn<bool>("modelloConScadenze");
    QTest::addColumn<int>("scadenze");  // 0 none, 1 one open, 2 one paid
    QTest::addColumn<QString>("atteso");
    QTest::newRow("scadenza aperta") << true << 1 << "N";
    QTest::newRow("tutte pagate") << true << 2 << "S";
    // Nothing left to collect counts as settled, so an empty list gives S just as a paid one does.
    // NA is kept for a template that does not handle due dates.
    QTest::newRow("nessuna scadenza") << true << 0 << "S";
    QTest::newRow("modello senza scadenze") << false << 1 << "NA";
}

void TestModFatture::saldato()
{
    QFETCH(bool, modelloConScadenze);
    QFETCH(int, scadenze);
    QFETCH(QString, atteso);
    DittaF d;
    if (!modelloConScadenze)
        d.c().Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N' WHERE idModello = ?"), {d.modello});
    Fattura f = d.Nuova({DittaF::Riga("100", 22)});
    if (scadenze == 0)
        f.Parti.ElencoScadenze.clear();
    if (scadenze == 2)
        f.Parti.ElencoScadenze.first().DataMovimento = QDate(2024, 3, 20);
    // With the due dates cleared Valida asks whether to go on, the SenzaScadenze case of
    // controlli; a No would end the test there.
    DomandePolitica si(true);
    QVERIFY(f.Valida(d.ctx, si).Valido());
    QVERIFY(d.Salva(f));
    QCOMPARE(d.Registrazione(QStringLiteral("Saldato"), *f.idPrimanota).toString(), atteso);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti")).toInt(),
             modelloConScadenze ? std::min(scadenze, 1) : 0);
}

void TestModFatture::guastoNelleRigheIVA()
{
    DittaF d;
    Fattura prima = d.Nuova({DittaF::Riga("10", 22)});
    // An invoice already stored gives the snapshot some rows and counters above zero, so a counter
    // left advanced by the failed save would show up.
    QVERIFY(d.Salva(prima));
    const auto stato = d.Istantanea();
    // The trigger makes the database reject the VAT rows, so the save breaks off in the middle of
    // its unit. Being temporary, it belongs to this connection and disappears with it.
    d.c().Esegui(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON PrimanotaIVA BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    Fattura f = d.Nuova({DittaF::Riga("100", 22), DittaF::Riga("50", 10)}, d.condPag);
    QVERIFY_THROWS_EXCEPTION(db::ErroreDb, d.Salva(f));
    QCOMPARE(d.Istantanea(), stato);
    // The invoice in memory takes over its new state only from a save that succeeded. Still new
    // and without a registration, it can be saved again as it is.
    QVERIFY(f.Doc.Nuovo());
    QVERIFY(!f.idPrimanota);
}

// A template row of an unknown type, as a damaged firm holds it, refuses the invoice's journal:
// nothing proposed, nothing written, no message from the engine, and the program goes on.
void TestModFatture::rigaDelModelloDanneggiata()
{
    DittaF d;
    d.c().Esegui(QStringLiteral("UPDATE ModelliRighe SET Tipo = 'TOTALE' WHERE idModello = ? AND NumeroRiga = 2"), {d.modello});
    const auto stato = d.Istantanea();
    Fattura f = d.Vuota();
    f.Doc.Voci = {DittaF::Riga("100", 22)};
    // Totals and VAT rows do not depend on the type of the template rows, so this step goes
    // through; the refusal comes when the journal is proposed.
    f.Ricalcola(d.ctx);
    QString rifiuto;
    try {
        f.CostruisciGiornale(d.ctx);
    } catch (const RifiutoOperazione& e) {
        // If nothing is thrown the text stays empty and the comparison below fails, so no separate
        // check for a missing refusal is needed.
        rifiuto = e.Messaggio();
    }
    QCOMPARE(rifiuto, modModelli::TestoTipoRigaNonValido(QStringLiteral("TOTALE")));
    QVERIFY(f.Parti.RigheArticolo.isEmpty());
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    QCOMPARE(d.Istantanea(), stato);
    d.c().Esegui(QStringLiteral("UPDATE ModelliRighe SET Tipo = 'IMP' WHERE idModello = ? AND NumeroRiga = 2"), {d.modello});
    // The same invoice object is used after the template is put right: the refusal left it in a
    // state from which the journal can still be proposed.
    f.CostruisciGiornale(d.ctx);
    QVERIFY(!f.Parti.RigheArticolo.isEmpty());
}

void TestModFatture::notaAccreditoRiduceLaScadenza()
{
    DittaF d;
    Fattura fattura = d.Nuova({DittaF::Riga("100", 1)});
    QVERIFY(d.Salva(fattura));
    // The due date's id exists only after the save; it identifies the row that the credit note is
    // to reduce.
    const qint32 idScadenza = fattura.Parti.ElencoScadenze.first().idMovimento;

    Fattura nota = Fattura::Nuova(d.ctx);
    nota.ImpostaNotaAccredito(d.ctx, true);
    QCOMPARE(nota.idModello, std::optional<qint32>(d.modelloNota));
    nota.Doc.IdClifor = d.cliente;
    nota.Doc.Voci = {DittaF::Riga("30", 1)};
    nota.Ricalcola(d.ctx);
    nota.CostruisciGiornale(d.ctx);
    // The credit note's template makes the reverse entry.
    QCOMPARE(Euro(nota.Parti.RigheArticolo.first(), false), I("30"));
    DomandeScritte domande({true});
    const Esiti e = nota.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.chieste.size(), 1);
    QVERIFY(domande.chieste.first().startsWith(QStringLiteral("Si sta registrando una nota di accredito")));
    // The Yes only makes the note remember which due date to reduce. The new amount, 100 - 30 =
    // 70, is looked for after the save.
    QCOMPARE(nota.ScadenzaDaRidurre, idScadenza);
    QVERIFY(d.Salva(nota));
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti WHERE idMovimento = ?"), {idScadenza})),
             I("70"));
    QCOMPARE(d.Registrazione(QStringLiteral("NotaAccredito"), *nota.idPrimanota).toString(), QStringLiteral("S"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT TipoDocumento FROM TestataFatture WHERE IdDocumento = ?"), {nota.Doc.IdDocumento})
                 .toString(),
             QStringLiteral("N"));
    // A credit note being changed looks for nothing.
    QString errore;
    Fattura letta = *Fattura::Apri(d.ctx, nota.Doc.ChiaveLetta(), errore);
    // An empty script would answer No, but the point is that no question comes at all: the
    // reduction belongs to the first save, and -1 says that there is no due date to reduce.
    DomandeScritte nessuna;
    letta.Valida(d.ctx, nessuna);
    QCOMPARE(nessuna.chieste, QStringList());
    QCOMPARE(letta.ScadenzaDaRidurre, -1);
}

void TestModFatture::notaAccreditoContataUnaVolta_data()
{
    // An invoice of 364,94 at 22 % (445,23) on one due date, then a credit note of 2 × 4,41 at
    // 22 % (8,82 + 1,94 = 10,76): the client's account holds 445,23 - 10,76 = 434,47 whatever the answer.
    QTest::addColumn<bool>("conScadenze");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("scadenzaFattura");
    QTest::addColumn<QString>("aperte");
    QTest::newRow("nota con scadenze, Sì") << true << true << "434,47" << "434,47";
    QTest::newRow("nota con scadenze, No") << true << false << "445,23" << "434,47";
    QTest::newRow("nota senza scadenze, Sì") << false << true << "434,47" << "434,47";
    // Declined, and no due date of its own: left to the user, as the notice says.
    QTest::newRow("nota senza scadenze, No") << false << false << "445,23" << "445,23";
}

// A credit note whose amount goes onto the invoice's due date keeps none open for it: the
// client's open due dates and its account agree, the invoice's due date is reduced once, also
// when the note is changed and saved again.
void TestModFatture::notaAccreditoContataUnaVolta()
{
    QFETCH(bool, conScadenze);
    QFETCH(bool, si);
    QFETCH(QString, scadenzaFattura);
    QFETCH(QString, aperte);
    using namespace notasullascadenza;
    DittaF d;
    if (!conScadenze)
        d.c().Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N' WHERE idModello = ?"), {d.modelloNota});
    Fattura fattura = d.Nuova({DittaF::Riga("364,94", 22)}, d.condPag);
    QVERIFY(d.Salva(fattura));
    QCOMPARE(fattura.Parti.ElencoScadenze.size(), 1);
    const qint32 idScadenza = fattura.Parti.ElencoScadenze.first().idMovimento;
    QCOMPARE(ImportoScadenza(d.c(), idScadenza), I("445,23"));

    Fattura nota = d.NotaDaDueVoci();
    QCOMPARE(nota.Parti.ElencoScadenze.size(), conScadenze ? 1 : 0);
    Risposta risposta(si);
    const Esiti e = nota.Valida(d.ctx, risposta);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    // The question is asked once also when the note has no due dates of its own, because it
    // concerns the invoice's.
    QCOMPARE(risposta.chiesta, 1);
    QVERIFY(d.Salva(nota));

    const Importo conto = I("445,23") - I("10,76");
    // Run after the first save and again after the note is reopened and saved, with the same
    // figures expected: a second reduction would bring the due date down to 423,71.
    const auto controlla = [&] {
        QCOMPARE(ImportoScadenza(d.c(), idScadenza), I(qPrintable(scadenzaFattura)));
        QCOMPARE(SaldoConto(d.c(), d.cliente, QStringLiteral("002.001.001")), conto);
        QCOMPARE(ScadenzeAperte(d.c(), d.cliente), I(qPrintable(aperte)));
        // The note's due dates, settled or open, are its whole amount; none has a payment article.
        QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT COALESCE(SUM(Importo), 0) FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
                                        {*nota.idPrimanota})),
                 conScadenze ? I("10,76") : Importo());
        QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'M'"),
                          {*nota.idPrimanota})
                     .toInt(),
                 0);
        // "Pagamenti/incassi" offers the note's due date only while it is open.
        const QList<pagamenti::ScadenzaAperta> offerte = pagamenti::ScadenzeAperte(d.c(), pagamenti::Lato::Vendite, d.cliente);
        // A settled due date must not be offered for payment, or the same 10,76 could be taken off
        // twice.
        QCOMPARE(int(std::count_if(offerte.cbegin(), offerte.cend(),
                                   [&](const pagamenti::ScadenzaAperta& a) { return a.idPrimanota == *nota.idPrimanota; })),
                 conScadenze && !si ? 1 : 0);
        if (conScadenze)
            QCOMPARE(d.Registrazione(QStringLiteral("Saldato"), *nota.idPrimanota).toString(),
                     si ? QStringLiteral("S") : QStringLiteral("N"));
    };
    controlla();
    // A comparison that fails inside the lambda leaves only the lambda. Without this check the
    // test would go on and report further errors that follow from the first.
    if (QTest::currentTestFailed())
        return;
    // Opened again, its rows recomputed and saved: nothing asked about the earlier due date,
    // nothing reduced or opened again.
    QString errore;
    std::optional<Fattura> letta = Fattura::Apri(d.ctx, nota.Doc.ChiaveLetta(), errore);
    QVERIFY2(letta, qPrintable(errore));
    letta->Ricalcola(d.ctx);
    // Ready to say Yes, so that a question asked by mistake would also reduce the due date again
    // and be caught by the amounts as well as by the count.
    Risposta ancora(true);
    const Esiti e2 = letta->Valida(d.ctx, ancora);
    QVERIFY2(e2.Valido(), qPrintable(e2.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(ancora.chiesta, 0);
    QVERIFY(d.Salva(*letta));
    controlla();
}

namespace {

// An invoice of 364,94 + 80,29 at 22 % = 445,23 on one due date, saved, and a credit note of
// 2 × 4,41 (8,82 + 1,94 = 10,76) whose amount went onto that due date: 434,47. The invoice
// opened again.
Fattura RidottaDaUnaNota(DittaF& d, qint32& idScadenza)
{
    Fattura fattura = d.Nuova({DittaF::Riga("364,94", 22)}, d.condPag);
    if (!d.Salva(fattura))
        qFatal("invoice");
    idScadenza = fattura.Parti.ElencoScadenze.first().idMovimento;
    Fattura nota = d.NotaDaDueVoci();
    notasullascadenza::Risposta si(true);
    // The order counts: the check asks the question and stores the answer in the note, and the
    // save then applies it. The count makes sure that the question really came up.
    if (!nota.Valida(d.ctx, si).Valido() || si.chiesta != 1 || !d.Salva(nota))
        qFatal("credit note");
    QString errore;
    return *Fattura::Apri(d.ctx, fattura.Doc.ChiaveLetta(), errore);
}

}  // namespace

void TestModFatture::scadenzaRidottaDaUnaNota_data()
{
    QTest::addColumn<bool>("descrizione");  // the description changed
    QTest::addColumn<QString>("scadenza");  // the due date typed again; empty: as read
    QTest::addColumn<bool>("chiesta");
    QTest::newRow("invariata") << false << QString() << false;
    QTest::newRow("descrizione cambiata") << true << QString() << false;
    // What a new invoice of this total would hold.
    QTest::newRow("scadenza dell'intero totale") << false << QStringLiteral("445,23") << false;
    QTest::newRow("scadenza sbagliata") << true << QStringLiteral("400") << true;
}

// An invoice whose due date a credit note reduced is saved again as it was stored, its
// description changed or not, with nothing asked; a due date typed to another sum still asks.
void TestModFatture::scadenzaRidottaDaUnaNota()
{
    QFETCH(bool, descrizione);
    QFETCH(QString, scadenza);
    QFETCH(bool, chiesta);
    using notasullascadenza::ImportoScadenza;
    DittaF d;
    qint32 idScadenza = 0;
    Fattura letta = RidottaDaUnaNota(d, idScadenza);
    const Importo ridotta = I("445,23") - I("10,76");
    QCOMPARE(ImportoScadenza(d.c(), idScadenza), ridotta);
    QCOMPARE(letta.Parti.ElencoScadenze.size(), 1);
    QCOMPARE(letta.Parti.ElencoScadenze.first().Importo, ridotta);
    if (descrizione)
        letta.Descrizione = QStringLiteral("Corretta");
    if (!scadenza.isEmpty())
        letta.Parti.ElencoScadenze[0].Importo = I(qPrintable(scadenza));
    DomandeScritte domande;  // No, as Enter answers this box
    const Esiti e = letta.Valida(d.ctx, domande);
    if (chiesta) {
        QCOMPARE(domande.chieste, QStringList{DomandaScadenze});
        QVERIFY(!e.Valido());
        // The question got a No, so nothing is saved and the stored due date still holds the
        // reduced amount.
        QCOMPARE(ImportoScadenza(d.c(), idScadenza), ridotta);
        return;
    }
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.chieste, QStringList());
    QVERIFY(d.Salva(letta));
    QCOMPARE(ImportoScadenza(d.c(), idScadenza), scadenza.isEmpty() ? ridotta : I(qPrintable(scadenza)));
    // D selects the document's own article. Comparing the result with the flag checks both
    // directions: the new text arrives when it was changed, and does not appear when it was not.
    QCOMPARE(d.Valore(QStringLiteral("SELECT Descrizione FROM GiornaleTestata WHERE idPrimanota = ? AND Tipo = 'D'"),
                      {*letta.idPrimanota})
                 .toString()
                 == QStringLiteral("Corretta"),
             descrizione);
    // Saved again as it now is, it asks nothing either.
    DomandeScritte ancora;
    // The object is checked again without being read anew, so the save must have brought its idea
    // of the stored due dates up to date.
    QVERIFY(letta.Valida(d.ctx, ancora).Valido());
    QCOMPARE(ancora.chieste, QStringList());
}

// The reduced invoice's row changed and its due dates computed again on Yes: they hold the new
// total less the note, 400,00 + 88,00 - 10,76 = 477,24, as the client's account does.
void TestModFatture::scadenzaRidottaRicalcolata()
{
    using namespace notasullascadenza;
    DittaF d;
    qint32 idScadenza = 0;
    Fattura letta = RidottaDaUnaNota(d, idScadenza);
    // Both figures are taken before the row changes, because Ricalcola overwrites them; DopoRighe
    // needs them to see what is different.
    const Importo prima = letta.TotaleMerce;
    const Importo registrato = letta.TotaleRegistrato(d.ctx);
    letta.Doc.Voci.first().Prezzo = decimale::Numero{400, 0};
    letta.Ricalcola(d.ctx);
    DomandeScritte si({true});
    Esiti e;
    QVERIFY(letta.DopoRighe(d.ctx, prima, registrato, si, e));
    // The due date is recomputed from the new total of 488,00, and the 10,76 already taken off by
    // the note is taken off again. Without that the due dates would exceed the client's account by
    // the note's amount.
    QCOMPARE(letta.Parti.ElencoScadenze.size(), 1);
    QCOMPARE(letta.Parti.ElencoScadenze.first().Importo, I("477,24"));
    DomandeScritte domande;
    const Esiti valida = letta.Valida(d.ctx, domande);
    QVERIFY2(valida.Valido(), qPrintable(valida.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.chieste, QStringList());
    QVERIFY(d.Salva(letta));
    QCOMPARE(SaldoConto(d.c(), d.cliente, QStringLiteral("002.001.001")), I("477,24"));
    QCOMPARE(ScadenzeAperte(d.c(), d.cliente), I("477,24"));
}

// The reduced invoice's registration opened in the registrations window, its description
// changed: saved with nothing asked, its due date still 434,47.
void TestModFatture::scadenzaRidottaNelleRegistrazioni()
{
    DittaF d;
    qint32 idScadenza = 0;
    const Fattura fattura = RidottaDaUnaNota(d, idScadenza);
    RegistrazioneIVA r = *RegistrazioneIVA::Leggi(d.ctx, *fattura.idPrimanota);
    r.Descrizione = QStringLiteral("Corretta");
    // The description is stored on the journal article, so the registration is told that this part
    // has changed.
    r.ArticoloModificato = true;
    DomandeScritte domande;
    const Esiti e = r.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.chieste, QStringList());
    RegistrazioneScritta scritta;
    // The write runs inside the unit and leaves its result in a variable outside the lambda. The
    // return value tells whether the unit went through, and Rifiuto whether the registration was
    // refused.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = r.Scrivi(s, d.ctx); }));
    QVERIFY(!scritta.Rifiuto);
    QCOMPARE(notasullascadenza::ImportoScadenza(d.c(), idScadenza), I("434,47"));
}

namespace {

// The registration's open due dates collected on `data` through "Pagamenti/incassi", from the
// client's account to a bank, with a template made the first time.
void IncassaDaPagamenti(DittaF& d, qint32 idPrimanota, const QString& data)
{
    // No such template gives an empty value, which becomes 0 and leads to its creation. The second
    // call in the same test finds it and adds nothing.
    qint32 modello = d.Valore(QStringLiteral("SELECT idModello FROM ModelliTestata WHERE Descrizione = 'Incasso'")).toInt();
    if (!modello) {
        d.c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                                    "VALUES ('001.002.001', 'Banca', 'A', 'SP')"));
        d.c().Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, "
                                    "NotaAccredito) VALUES ('Incasso', 'N', 'V', 22, 'N', 'N')"));
        modello = qint32(d.c().UltimoId());
        int n = 0;
        // The bank is debited and the client credited, both for the whole amount. Each pair of
        // leading values, template id and row number, is joined to the three of the list to fill
        // the five placeholders.
        for (const QVariantList& r : QList<QVariantList>{{"001.002.001", "TOT", "D"}, {"002.001.001", "TOT", "A"}})
            d.c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                         QVariantList{modello, ++n} + r);
    }
    pagamenti::Pagamenti p;
    for (const pagamenti::ScadenzaAperta& a : pagamenti::ScadenzeAperte(d.c(), pagamenti::Lato::Vendite, d.cliente))
        if (a.idPrimanota == idPrimanota)
            p.selezionate << a;
    QVERIFY(!p.selezionate.isEmpty());
    p.modello = pagamenti::VoceModello{modello, QStringLiteral("Incasso")};
    p.data = data;
    p.descrizione = QStringLiteral("Incasso");
    bool fatto = false;
    // Two results are needed: the unit can go through while the collection itself was declined. A
    // failed check here leaves only this helper, which is why its callers look at
    // currentTestFailed.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(
        d.c(), [&](Scrittura& s) { fatto = pagamenti::RegistraPagamentiIncassi(s, d.ctx, p).Registrati(); }));
    QVERIFY(fatto);
}

}  // namespace

void TestModFatture::notaSullaScadenzaPerCassa_data()
{
    // A cash-basis invoice of 364,94 + 80,29 = 445,23 and a credit note of 8,82 + 1,94 = 10,76,
    // both of 15/03; collections of 20/03, the VAT of March. With Yes the invoice's due date of
    // 434,47 is collected: 80,29 × 434,47 / 445,23 = 78,3496 (taxable 356,1204), which already
    // leaves out the note's share, and the note moved no money. With No the invoice is collected
    // whole and the note counts once, when its own due date is settled.
    QTest::addColumn<bool>("si");
    QTest::addColumn<bool>("notaIncassata");
    QTest::addColumn<QString>("incassata");
    QTest::addColumn<QString>("incassataNote");
    // The four amounts are the taxable amount and VAT of the notes, then those of the invoices,
    // rounded to cents in print: 78,3496 appears as 78,35 and 356,1204 as 356,12.
    QTest::addColumn<QString>("riga");  // the code's line among the invoices paid in the register
    QTest::newRow("Sì") << true << false << "78,3496" << "0"
                        << "|22 IVA 22%                       |           0,00 |           0,00 |         356,12 |          78,35 |";
    QTest::newRow("No, nota saldata da Pagamenti/incassi")
        << false << true << "80,29" << "1,94"
        << "|22 IVA 22%                       |           8,82 |           1,94 |         364,94 |          80,29 |";
    QTest::newRow("No, nota aperta") << false << false << "80,29" << "0"
                                     << "|22 IVA 22%                       |           0,00 |           0,00 |         364,94 |          80,29 |";
}

// Under cash-basis VAT a credit note whose amount went onto the invoice's due date takes its VAT
// off once: in the collected share of the invoice, not again as a collection of its own.
void TestModFatture::notaSullaScadenzaPerCassa()
{
    QFETCH(bool, si);
    QFETCH(bool, notaIncassata);
    QFETCH(QString, incassata);
    QFETCH(QString, incassataNote);
    QFETCH(QString, riga);
    DittaF d;
    // Cash-basis VAT is set for the firm here and then on each of the two documents, after they
    // are built and before they are saved.
    d.ctx.Impostazioni.LiquidazioneIVAPerCassaCliente = true;
    Fattura fattura = d.Nuova({DittaF::Riga("364,94", 22)}, d.condPag);
    fattura.Doc.Fattura.LiquidazioneIVAPerCassa = true;
    QVERIFY(d.Salva(fattura));
    Fattura nota = d.NotaDaDueVoci();
    nota.Doc.Fattura.LiquidazioneIVAPerCassa = true;
    notasullascadenza::Risposta risposta(si);
    QVERIFY(nota.Valida(d.ctx, risposta).Valido());
    QCOMPARE(risposta.chiesta, 1);
    QVERIFY(d.Salva(nota));
    // Collects what is open on the invoice at this moment, so the note has to be saved first for
    // the reduced amount of 434,47 to be the one collected.
    IncassaDaPagamenti(d, *fattura.idPrimanota, QStringLiteral("20/03/2024"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(Importo) FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
                                    {*fattura.idPrimanota})),
             si ? I("434,47") : I("445,23"));
    if (notaIncassata)
        IncassaDaPagamenti(d, *nota.idPrimanota, QStringLiteral("20/03/2024"));
    if (QTest::currentTestFailed())
        return;

    const modLiquidazioneIVA::TotaliRegistro t =
        modLiquidazioneIVA::CalcolaTotali(d.ctx, QDate(2024, 3, 1), QDate(2024, 3, 31)).first();
    // What was registered does not depend on the answer or on any collection: 80,29 for the
    // invoice and 1,94 for the note. Only the collected figures below vary.
    QCOMPARE(t.SospesaRegistrata, I("80,29"));
    QCOMPARE(t.SospesaRegistrataNoteAccredito, I("1,94"));
    QCOMPARE(t.SospesaIncassata, I(qPrintable(incassata)));
    QCOMPARE(t.SospesaIncassataNoteAccredito, I(qPrintable(incassataNote)));

    modRegistriIVA::OpzioniRegistro o;
    o.Tipo = QStringLiteral("V");
    o.DataIni = QDate(2024, 3, 1);
    o.DataFin = QDate(2024, 3, 31);
    const QStringList righe = RigheReport([&](modStampa::FileStampa& f) { modRegistriIVA::ScriviRegistro(d.ctx, o, f); });
    // The search compares whole lines, so the title has to be padded to the printed width and
    // closed with the bar exactly as the register writes it.
    const QString titolo = (QStringLiteral("| FATTURE CON IVA AD ESIGIBILITA’ DIFFERITA PAGATE")).leftJustified(102) + QLatin1Char('|');
    const qsizetype pagate = righe.indexOf(titolo);
    QVERIFY2(pagate > 0, qPrintable(righe.join(u'\n')));
    // Only lines from the title onwards are considered, so a line for code 22 in an earlier part
    // of the register is not taken for one of the invoices paid.
    const QStringList codice = righe.mid(pagate).filter(QRegularExpression(QStringLiteral("^\\|22 ")));
    QCOMPARE(codice, QStringList{riga});
}

void TestModFatture::bloccoRiprovatoUnaFattura()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)}, d.condPag);
    // A second connection to the same file plays another user. Its update below stays uncommitted
    // and so keeps the database locked when the invoice is first written.
    db::Connessione altro(d.c().File());
    std::optional<db::Transazione> unitaAltro(std::in_place, altro);
    altro.Esegui(QStringLiteral("UPDATE DatiAzienda SET NRegistriIVA = 1"));
    int pause = 0;
    // The waiting function is replaced by one that ends the other user's transaction, so the next
    // attempt finds the lock gone and the test does not depend on timing. The check on
    // InTransazione keeps a further pause from committing twice.
    const auto prima = modErroriCondivisione::ImpostaPausa([&](int) {
        ++pause;
        if (altro.InTransazione())
            unitaAltro->Conferma();
    });
    Fatturazione::FatturaScritta scritta;
    // The lambda can run several times, once per attempt. Scrivi therefore returns its result, and
    // the invoice itself is updated by Applica further down, after an attempt has succeeded.
    const bool salvata = modErroriCondivisione::EseguiScrittura(d.c(), [&](Scrittura& s) { scritta = f.Scrivi(s, d.ctx); });
    // Put back before the first check that could end the test, because the replacement refers to
    // local variables of this function.
    modErroriCondivisione::ImpostaPausa(prima);
    unitaAltro.reset();
    QVERIFY(salvata);
    QVERIFY(pause >= 1);
    f.Applica(d.ctx, scritta);
    // One of each, and both counters at 1: the blocked attempt left neither rows nor a used number
    // behind.
    QCOMPARE(d.Conta(QStringLiteral("TestataFatture")), 1);
    QCOMPARE(d.Conta(QStringLiteral("RigheFatture")), 1);
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), 1);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), 1);
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), 1);
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(), 1);
}

void TestModFatture::registrazioneMancanteNonApre()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)});
    QVERIFY(d.Salva(f));
    // Only the registration is removed; the invoice's own rows stay, and that is the state in
    // which opening must refuse with an explanation.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { RegistrazioneIVA::Elimina(s, *f.idPrimanota); }));
    QString errore;
    QVERIFY(!Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore));
    QCOMPARE(errore, modFatture::TestoRegistrazioneMancante());
    QVERIFY(errore.endsWith(QStringLiteral("digitando lo stesso numero fattura e progressivo I.V.A.")));
    QVERIFY(!Fattura::Leggi(d.ctx, f.Doc.ChiaveLetta()));
    // Nothing was shown and the program goes on.
    QCOMPARE(d.amb.messaggi.mostrati.size(), 0);
}

void TestModFatture::registrazioneEliminataNelFrattempo()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)});
    QVERIFY(d.Salva(f));
    QString errore;
    Fattura l = *Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
    // Another user removes the registration.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { RegistrazioneIVA::Elimina(s, *f.idPrimanota); }));
    // Taken after the registration is gone, so it shows the state that the refused save must leave
    // as it found it.
    const auto stato = d.Istantanea();
    l.Doc.Voci.first().Prezzo = decimale::Numero{150, 0};
    l.Ricalcola(d.ctx);
    try {
        d.Salva(l);
        // Reached only if the save went through. QFAIL is needed because the missing exception
        // would otherwise let the test go on.
        QFAIL("the change should have been refused");
    } catch (const db::ErroreDb& e) {
        QCOMPARE(e.numero(), int(db::ErrRecordEliminato));
    }
    QCOMPARE(d.Istantanea(), stato);
}

void TestModFatture::giornaleDiscordeInAggiunta_data()
{
    QTest::addColumn<bool>("risposta");
    QTest::newRow("Sì ricostruisce") << true;
    QTest::newRow("No lascia") << false;
}

void TestModFatture::giornaleDiscordeInAggiunta()
{
    QFETCH(bool, risposta);
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)});
    QCOMPARE(f.TotaleDare(d.ctx), I("122"));
    // A text typed on the revenue row: the rows are the user's now (rows never edited follow the
    // figures unasked).
    f.Parti.RigheArticolo[1].Descrizione = QStringLiteral("Viti");
    {
        // Nothing changed: nothing asked.
        DomandeScritte domande;
        Esiti e;
        QVERIFY(!f.ControllaTotaleCambiato(d.ctx, domande, e));
        QCOMPARE(domande.chieste, QStringList());
    }
    // Transport is taxable: 110,00 plus 24,20 gives 134,20 against the 122,00 in the journal, and
    // this difference is what the question is about.
    f.Doc.Fattura.SpeseTrasporto = I("10");
    f.Ricalcola(d.ctx);
    DomandeScritte domande({risposta});
    Esiti e;
    QCOMPARE(f.ControllaTotaleCambiato(d.ctx, domande, e), risposta);
    QCOMPARE(domande.chieste, QStringList{modFatture::TestoRicalcolo()});
    QCOMPARE(domande.conSi, domande.chieste);
    // 110 taxable and 24,20 VAT after Yes; the rows as typed after No.
    QCOMPARE(f.TotaleDare(d.ctx), risposta ? I("134,2") : I("122"));
    QCOMPARE(f.TotaleAvere(d.ctx), f.TotaleDare(d.ctx));
    // The due date follows the new total even after a No. The invoice is not stored yet, so
    // Ricalcola proposes its due dates afresh, and the answer concerns only the journal.
    QCOMPARE(f.Parti.ElencoScadenze.first().Importo, I("134,2"));
}

void TestModFatture::totaleCambiatoConScadenzaPagata()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)}, d.condPag);
    QVERIFY(d.Salva(f));
    QString errore;
    Fattura l = *Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
    // Marked as paid in memory only, which is enough for the recalculation to leave the due dates
    // alone.
    l.Parti.ElencoScadenze.first().DataMovimento = QDate(2024, 4, 15);
    l.Doc.Voci.first().Prezzo = decimale::Numero{200, 0};
    l.Ricalcola(d.ctx);
    // A stored invoice keeps its due dates on a recalculation.
    QCOMPARE(l.Parti.ElencoScadenze.first().Importo, I("122"));
    DomandeScritte domande({true});
    Esiti e;
    QVERIFY(l.ControllaTotaleCambiato(d.ctx, domande, e));
    // The Yes rebuilds the journal for 200 + 44 = 244, while the paid due date stays at 122. The
    // second message is a notice of that, not a question.
    QCOMPARE(e.Messaggi(), (QStringList{modFatture::TestoRicalcolo(), modFatture::TestoScadenzePagate()}));
    QCOMPARE(l.Parti.ElencoScadenze.first().Importo, I("122"));
    QCOMPARE(l.TotaleDare(d.ctx), I("244"));
}

// A schedule wholly paid holds what was collected, here a cent short of the invoice: reopened
// unchanged nothing is asked; once its total changes it is asked about again.
void TestModFatture::scadenzeIncassate()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)}, d.condPag);
    QVERIFY(d.Salva(f));
    d.c().Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = ?, DataMovimento = '2024-04-15' WHERE idPrimanota = ?"),
                 {I("121,99").PerDb(), *f.idPrimanota});
    QString errore;
    Fattura l = *Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
    // This is the total that the due dates ought to reach, taken from the invoice, and not the sum
    // of those stored, which is 121,99.
    QCOMPARE(l.TotaleScadenze(d.ctx), I("122"));
    {
        // The script would let every question pass, so a valid outcome alone proves nothing; the
        // empty list of questions does.
        DomandeScritte domande({true, true, true});
        Esiti e;
        QVERIFY(!l.ControllaTotaleCambiato(d.ctx, domande, e));
        QVERIFY(l.Valida(d.ctx, domande).Valido());
        QCOMPARE(domande.chieste, QStringList());
    }
    l.Doc.Voci.first().Prezzo = decimale::Numero{200, 0};
    l.Ricalcola(d.ctx);
    // The first answer declines the recalculation, which leaves the due dates short of the new
    // 244,00. The second therefore belongs to the question about their sum.
    DomandeScritte domande({false, true});
    Esiti e;
    QVERIFY(!l.ControllaTotaleCambiato(d.ctx, domande, e));
    QVERIFY(l.Valida(d.ctx, domande).Valido());
    QCOMPARE(domande.chieste, (QStringList{modFatture::TestoRicalcolo(), DomandaScadenze}));
}

void TestModFatture::dopoRighe_data()
{
    QTest::addColumn<bool>("cambiaRighe");
    QTest::addColumn<bool>("cambiaAliquota");  // another user changed the rows' VAT rate meanwhile
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<QString>("dare");
    QTest::addColumn<QString>("scadenza");
    QTest::newRow("righe uguali: nessuna domanda") << false << false << true << "122" << "122";
    QTest::newRow("cambiate, Sì") << true << false << true << "244" << "244";
    // The journal never edited by hand follows the figures whatever the answer.
    QTest::newRow("cambiate, No") << true << false << false << "244" << "122";
    QTest::newRow("aliquota cambiata, Sì") << false << true << true << "124" << "124";
}

void TestModFatture::dopoRighe()
{
    QFETCH(bool, cambiaRighe);
    QFETCH(bool, cambiaAliquota);
    QFETCH(bool, risposta);
    QFETCH(QString, dare);
    QFETCH(QString, scadenza);
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)}, d.condPag);
    QVERIFY(d.Salva(f));
    QString errore;
    Fattura l = *Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
    // With only the VAT rate changed, the goods total is still 100,00. The total that was
    // registered, 122 against the new 124, is then the only thing that shows a change, so both
    // figures are handed to DopoRighe.
    const Importo prima = l.TotaleMerce;
    const Importo registrato = l.TotaleRegistrato(d.ctx);
    if (cambiaRighe)
        l.Doc.Voci.first().Prezzo = decimale::Numero{200, 0};
    if (cambiaAliquota)
        d.c().Esegui(QStringLiteral("UPDATE TabellaIVA SET Aliquota = 24 WHERE idTabIVA = 22"));
    l.Ricalcola(d.ctx);
    DomandeScritte domande({risposta});
    Esiti e;
    const bool cambiata = cambiaRighe || cambiaAliquota;
    // True means that the due dates were computed again, which takes both a change and a Yes. In
    // the unchanged case the prepared Yes remains unused.
    QCOMPARE(l.DopoRighe(d.ctx, prima, registrato, domande, e), cambiata && risposta);
    QCOMPARE(domande.chieste, cambiata ? QStringList{modFatture::TestoImportoCambiato()} : QStringList());
    QCOMPARE(domande.conSi, domande.chieste);
    QCOMPARE(l.TotaleDare(d.ctx), *Importo::DaTesto(dare));
    QCOMPARE(l.Parti.ElencoScadenze.first().Importo, *Importo::DaTesto(scadenza));
}

void TestModFatture::riapertaComeMemorizzata()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)}, d.condPag);
    f.Descrizione = QStringLiteral("Vendita a Rossi");
    QVERIFY(d.Salva(f));
    // Changed by hand in the accounting windows: the reopened invoice shows them as stored.
    d.c().Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET Importo = 1220000, DataScadenza = '2024-05-31'"));
    d.c().Esegui(QStringLiteral("UPDATE PrimanotaIVA SET Imponibile = 1000100"));
    QString errore;
    const Fattura l = *Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
    QVERIFY(errore.isEmpty());
    QCOMPARE(l.Parti.ElencoScadenze.size(), 1);
    QCOMPARE(l.Parti.ElencoScadenze.first().Importo, I("122"));
    QCOMPARE(l.Parti.ElencoScadenze.first().DataScadenza, QDate(2024, 5, 31));
    QCOMPARE(l.Parti.RigheIVA.first().Imponibile, I("100,01"));
    // The total follows the stored VAT row and not the invoice's goods of 100,00: opening shows
    // what the accounts hold and computes nothing anew.
    QCOMPARE(l.ImponibileTotale, I("100,01"));
    QCOMPARE(l.Descrizione, QStringLiteral("Vendita a Rossi"));
    QCOMPARE(l.progrIVA, 1);
    QVERIFY(!l.DatiModificati);
}

void TestModFatture::senzaModelloDellaNota()
{
    DittaF d;
    d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloNotaAccredito = NULL"));
    Fattura f = d.Vuota();
    const QString descrizione = f.Descrizione;
    const QList<RigaIVA> righeIVA = f.Parti.RigheIVA;
    // With no credit-note template to take over, the description and the VAT rows have to stay as
    // they were, and the journal further down has nothing to be proposed from.
    f.ImpostaNotaAccredito(d.ctx, true);
    QCOMPARE(f.Descrizione, descrizione);
    QCOMPARE(f.Parti.RigheIVA.size(), righeIVA.size());
    f.Doc.Voci = {DittaF::Riga("100", 22)};
    f.Ricalcola(d.ctx);
    f.CostruisciGiornale(d.ctx);
    QVERIFY(f.Parti.RigheArticolo.isEmpty());

    // A model without due dates empties them and proposes none.
    Fattura g = d.Nuova({DittaF::Riga("100", 22)});
    QVERIFY(!g.Parti.ElencoScadenze.isEmpty());
    d.c().Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N' WHERE idModello = ?"), {d.modello});
    // The template was changed after this invoice was built, so applying it again is what makes
    // the invoice read the new setting and drop its due dates. Ricalcola must then not bring them
    // back.
    QVERIFY(g.ApplicaModello(d.ctx));
    QVERIFY(!g.ModelloConScadenze);
    QVERIFY(g.Parti.ElencoScadenze.isEmpty());
    g.Ricalcola(d.ctx);
    QVERIFY(g.Parti.ElencoScadenze.isEmpty());
}

void TestModFatture::notaSenzaModelloSenzaScadenze()
{
    // The invoice's model has due dates, the firm has no credit-note model: the due dates the
    // window proposed are not kept, and the registration says it has none.
    DittaF d;
    d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloNotaAccredito = NULL"));
    Fattura nota = d.Vuota();
    nota.ImpostaNotaAccredito(d.ctx, true);
    QVERIFY(!nota.idModello);
    nota.Doc.Importi.idCondPag = d.condPag;
    nota.Doc.Voci = {DittaF::Riga("100", 22)};
    nota.Ricalcola(d.ctx);
    QVERIFY(!nota.Parti.ElencoScadenze.isEmpty());
    // Without a model the journal is typed.
    const auto riga = [&](const char* conto, const char* dare, const char* avere) {
        RigaGiornale r;
        r.idConto = QString::fromLatin1(conto);
        r.ImportoDareEuro = I(dare);
        r.ImportoAvereEuro = I(avere);
        // Rows are numbered from 1 in the order typed; the number is taken before the row is
        // added.
        r.NumeroRiga = qint16(nota.Parti.RigheArticolo.size() + 1);
        nota.Parti.RigheArticolo << r;
    };
    // The reverse of an invoice: the client is credited with 122, against 100 of revenue and 22 of
    // VAT on the debit side, so the balance check passes.
    riga("002.001.001", "0", "122");
    riga("006.001.001", "100", "0");
    riga("004.002.001", "22", "0");
    DomandeScritte domande({true, true, true});
    const Esiti e = nota.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    // The check itself empties the list. Saving afterwards stores no due dates, and the
    // registration is marked accordingly.
    QVERIFY(nota.Parti.ElencoScadenze.isEmpty());
    QVERIFY(d.Salva(nota));
    QCOMPARE(d.Registrazione(QStringLiteral("Scadenze"), *nota.idPrimanota).toString(), QStringLiteral("N"));
    QCOMPARE(d.Registrazione(QStringLiteral("NotaAccredito"), *nota.idPrimanota).toString(), QStringLiteral("S"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {*nota.idPrimanota}).toInt(), 0);
}

void TestModFatture::incasso()
{
    DittaF d;
    Fattura f = d.Nuova({DittaF::Riga("100", 22)}, d.condPag);
    // An empty result means that collecting is allowed; otherwise it holds the reason to show.
    QCOMPARE(f.IncassoNonPossibile(d.ctx), std::nullopt);
    TestataGiornale t;
    QList<RigaGiornale> righe;
    f.ArticoloIncasso(0, t, righe);
    // The date proposed for the collection is that of the due date. The user may choose another,
    // as done below with 20/04, and that one becomes the movement date.
    QCOMPARE(t.DataArticolo, QDate(2024, 4, 15));
    QVERIFY(righe.isEmpty());
    // The payment window: 122,00 collected on 20/04 from the client to the bank.
    QCOMPARE(f.Parti.ElencoScadenze.first().Importo, I("122"));
    Incassa(f, QDate(2024, 4, 20));
    QVERIFY(f.PagamentiModificati);
    QCOMPARE(f.Parti.ElencoScadenze.first().DataMovimento, QDate(2024, 4, 20));
    QVERIFY(d.Salva(f));
    QCOMPARE(d.Registrazione(QStringLiteral("Saldato"), *f.idPrimanota).toString(), QStringLiteral("S"));
    // The two articles are the document's own and the one for the payment, written by the same
    // save.
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata WHERE idPrimanota = ?"), {*f.idPrimanota}).toInt(), 2);

    // Outside the selected years no collection is registered.
    d.ctx.Sessione.DataIniContabile = QDate(2024, 6, 1);
    QVERIFY(f.IncassoNonPossibile(d.ctx)->startsWith(QStringLiteral("Non è possibile registrare gli incassi")));
}

void TestModFatture::speseBancaEsenti_data()
{
    QTest::addColumn<bool>("esenti");
    QTest::addColumn<bool>("codice");
    QTest::addColumn<QStringList>("imponibili");  // VAT rows: code 22, then code 1
    QTest::addColumn<int>("avvisi");
    // Option off: the 2,00 of charges join the goods under code 22, and the VAT is 22% of 102 =
    // 22,44. With the option on, the same row has 100 and 22,00.
    QTest::newRow("opzione spenta: nel riepilogo") << false << true << QStringList{"102"} << 0;
    QTest::newRow("esenti sul proprio codice") << true << true << QStringList{"100", "2"} << 0;
    QTest::newRow("esenti senza codice: avviso") << true << false << QStringList{"100"} << 1;
}

void TestModFatture::speseBancaEsenti()
{
    QFETCH(bool, esenti);
    QFETCH(bool, codice);
    QFETCH(QStringList, imponibili);
    QFETCH(int, avvisi);
    DittaF d;
    d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = esenti;
    if (codice)
        d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = 1"));
    Fattura f = d.Vuota();
    f.Doc.Fattura.SpeseBanca = I("2");
    f.Doc.Voci = {DittaF::Riga("100", 22)};
    QStringList notifiche;
    // Notices are collected in the list passed in and do not stop the calculation. With the code
    // missing, the charges are left out of the VAT rows and one notice says why.
    f.Ricalcola(d.ctx, &notifiche);
    QStringList trovati;
    for (const RigaIVA& r : f.Parti.RigheIVA)
        trovati << r.Imponibile.Testo();
    QCOMPARE(trovati, imponibili);
    QCOMPARE(f.Parti.RigheIVA.first().ImportoIVA, esenti ? I("22") : I("22,44"));
    QCOMPARE(notifiche.size(), avvisi);
    if (avvisi)
        QCOMPARE(notifiche.first(), Fatturazione::TestoCodiceSpeseEsentiMancante());
}

// A client's defaults by kind and origin: what is not taken keeps the invoice's value.
void TestModFatture::valoriCliente_data()
{
    QTest::addColumn<TipoDocumento>("tipo");
    QTest::addColumn<modFatture::OrigineCliente>("origine");
    // Words separated by blanks name what is taken from the client: abi covers ABI and CAB, spese
    // both kinds of charges, speseBanca the bank's alone. The bank's name and the terms are taken
    // in all four cases, so the test compares them without looking for a word.
    QTest::addColumn<QString>("attesi");
    using O = modFatture::OrigineCliente;
    QTest::newRow("fattura, scelto") << TipoDocumento::Fattura << O::Scelto << "banca abi spese sconto agente cassa";
    QTest::newRow("fattura, documenti") << TipoDocumento::Fattura << O::Documenti << "banca abi spese";
    QTest::newRow("accompagnatoria, scelto") << TipoDocumento::FatturaAcc << O::Scelto << "banca speseBanca sconto";
    QTest::newRow("accompagnatoria, documenti") << TipoDocumento::FatturaAcc << O::Documenti << "banca";
}

void TestModFatture::valoriCliente()
{
    QFETCH(TipoDocumento, tipo);
    QFETCH(modFatture::OrigineCliente, origine);
    QFETCH(QString, attesi);
    const QStringList presi = attesi.split(QLatin1Char(' '));
    Nominativo c;
    c.BancaAppoggio = QStringLiteral("BANCA UNO");
    c.BancaAppoggio2 = QStringLiteral("FILIALE 2");
    c.idCondPag = 7;
    c.ABI = QStringLiteral("01234");
    c.CAB = QStringLiteral("56789");
    c.SpeseBanca = Importo::DaTesto(QStringLiteral("2,50")).value();
    c.SpeseTrasporto = Importo::DaTesto(QStringLiteral("10")).value();
    c.ScontoAbituale = decimale::Numero{35, 1};
    c.idAgente = 44;
    c.LiquidazioneIVAPerCassa = true;
    modDocumenti::Documento d;
    d.Tipo = tipo;
    // The starting values differ from the client's, so a value kept and a value taken cannot be
    // confused.
    d.Importi.idCondPag = 1;
    d.Fattura.ABI = QStringLiteral("ABI");
    d.Fattura.CAB = QStringLiteral("CAB");
    d.Fattura.SpeseBanca = Importo::DaTesto(QStringLiteral("1")).value();
    d.Fattura.SpeseTrasporto = Importo::DaTesto(QStringLiteral("1")).value();
    d.Fattura.ScontoAbituale = 1;
    d.Fattura.idAgente = 1;
    // Copied before the call, to have the original values for whatever should not be taken.
    const modDocumenti::Documento prima = d;
    modFatture::ValoriCliente(d, c, origine);
    QCOMPARE(d.Importi.BancaAppoggio, c.BancaAppoggio);
    QCOMPARE(d.Importi.BancaAppoggio2, c.BancaAppoggio2);
    QCOMPARE(d.Importi.idCondPag, std::optional<qint32>(7));
    const bool abi = presi.contains(QStringLiteral("abi"));
    const bool spese = presi.contains(QStringLiteral("spese"));
    const bool speseBanca = spese || presi.contains(QStringLiteral("speseBanca"));
    QCOMPARE(d.Fattura.ABI, abi ? c.ABI : prima.Fattura.ABI);
    QCOMPARE(d.Fattura.CAB, abi ? c.CAB : prima.Fattura.CAB);
    QCOMPARE(d.Fattura.SpeseBanca, speseBanca ? c.SpeseBanca : prima.Fattura.SpeseBanca);
    QCOMPARE(d.Fattura.SpeseTrasporto, spese ? c.SpeseTrasporto : prima.Fattura.SpeseTrasporto);
    QCOMPARE(d.Fattura.ScontoAbituale, presi.contains(QStringLiteral("sconto")) ? decimale::ToDouble(c.ScontoAbituale) : prima.Fattura.ScontoAbituale);
    QCOMPARE(d.Fattura.idAgente, presi.contains(QStringLiteral("agente")) ? std::optional<qint32>(44) : prima.Fattura.idAgente);
    QCOMPARE(d.Fattura.LiquidazioneIVAPerCassa, presi.contains(QStringLiteral("cassa")));
    // No terms are none.
    c.idCondPag = std::nullopt;
    modFatture::ValoriCliente(d, c, origine);
    QCOMPARE(d.Importi.idCondPag, std::nullopt);
}

// Needed for the column of this type in the next data function. It stands after the anonymous
// namespace is closed, because the macro must be used at global scope, and before the first use of
// the type in a column.
Q_DECLARE_METATYPE(Genere)

namespace {
const QString DomandaProgressivoData =
    QStringLiteral("Il progressivo IVA e la data di questa fattura sono in conflitto tra loro. Sei sicuro di voler proseguire?");
}  // namespace

void TestModFatture::annoDellaRegistrazione_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<bool>("incassata");
    QTest::addColumn<bool>("conflitto");  // a registration of its own year out of order with it
    // Three kinds, collected or not, in conflict or not: twelve rows, each with a name composed
    // from its three parts.
    for (const auto& [genere, nome] : {std::pair{Genere::Fattura, "fattura"}, std::pair{Genere::NotaAccredito, "nota"},
                                       std::pair{Genere::Accompagnatoria, "accompagnatoria"}})
        for (const bool incassata : {false, true})
            for (const bool conflitto : {false, true})
                QTest::addRow("%s%s%s", nome, incassata ? ", incassata a gennaio" : ", riaperta",
                              conflitto ? ", in conflitto nel suo anno" : "")
                    << genere << incassata << conflitto;
}

// A document booked on 16/12/2024 with progressive 2, after invoice 1 of 2/12; 2025 has its own
// progressive 1 of 10/01. Reopened while working in 2025, and OK'd as it is or after its due
// date is collected in January: the order of progressives and dates is that of 2024, where it
// is in order unless a registration of 2024 with a larger progressive comes earlier.
void TestModFatture::annoDellaRegistrazione()
{
    QFETCH(Genere, genere);
    QFETCH(bool, incassata);
    QFETCH(bool, conflitto);
    DittaF d;
    AnnoDopo(d);
    Lavora(d.ctx, QDate(2024, 12, 2));
    Fattura prima = DelGenere(d, Genere::Fattura);
    QVERIFY(d.Salva(prima));
    Lavora(d.ctx, QDate(2024, 12, 16));
    Fattura f = DelGenere(d, genere);
    QVERIFY(d.Salva(f));
    // The three kinds draw from the same sales register, so the second document gets progressive 2
    // whichever it is.
    QCOMPARE(f.progrIVA, 2);
    if (conflitto)
        d.c().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (progrIVA, NRegistroIVA, EsercizioIVA, TipoIVA, DataRegistrazione) "
                                    "VALUES (3, 1, 2024, 'V', '2024-12-10')"));
    Lavora(d.ctx, QDate(2025, 1, 10));
    Fattura gennaio = DelGenere(d, Genere::Fattura);
    QVERIFY(d.Salva(gennaio));
    // The count starts again in the new year. Compared across years, this 1 of 10/01/2025 would
    // look out of order beside the 2 of 16/12/2024; the test shows that it is not held against it.
    QCOMPARE(gennaio.progrIVA, 1);

    Lavora(d.ctx, QDate(2025, 1, 20));
    QString errore;
    Fattura l = *Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
    if (incassata)
        Incassa(l, QDate(2025, 1, 20));
    DomandeScritte domande({true});
    const Esiti e = l.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.chieste, conflitto ? QStringList{DomandaProgressivoData} : QStringList());
    QVERIFY(d.Salva(l));
    // The session is in 2025 by now, but saving must leave the registration in its own year with
    // its own progressive.
    QCOMPARE(d.Registrazione(QStringLiteral("EsercizioIVA"), *l.idPrimanota).toInt(), 2024);
    QCOMPARE(d.Registrazione(QStringLiteral("progrIVA"), *l.idPrimanota).toInt(), 2);
    QCOMPARE(d.Valore(QStringLiteral("SELECT DataMovimento FROM PrimanotaMovimenti WHERE idPrimanota = ?"), {*l.idPrimanota}).toString(),
             incassata ? QStringLiteral("2025-01-20") : QString());
}

void TestModFatture::numeroDopoAccompagnatoria_data()
{
    QTest::addColumn<bool>("accompagnatoria");  // accompanying invoice 1/2024 booked first, with progressive 1
    QTest::addColumn<int>("progressivo");       // typed on the invoice; 0: the one proposed
    QTest::addColumn<int>("riaperta");          // 0 new, 1 reopened, 2 reopened and collected
    QTest::addColumn<int>("anno");              // worked in at the check
    QTest::addColumn<bool>("chiesto");
    QTest::newRow("nuova dopo un'accompagnatoria") << true << 0 << 0 << 2024 << false;
    // Invoice number 1 with progressive 5: no accompanying invoice can account for the difference,
    // so it is asked about.
    QTest::newRow("nuova senza accompagnatorie, progressivo digitato") << false << 5 << 0 << 2024 << true;
    QTest::newRow("riaperta dopo un'accompagnatoria") << true << 0 << 1 << 2024 << false;
    QTest::newRow("riaperta e incassata dopo un'accompagnatoria") << true << 0 << 2 << 2024 << false;
    // The year worked in has no accompanying invoices while the document's year has one. No
    // question is expected, so the check has to look at the year of the document.
    QTest::newRow("riaperta dall'anno dopo, che non ne ha") << true << 0 << 1 << 2025 << false;
    QTest::newRow("riaperta senza accompagnatorie, progressivo diverso") << false << 5 << 2 << 2024 << true;
}

// Invoice 1/2024 takes progressive 2 after accompanying invoice 1/2024 took 1, as usual where
// both are issued: not asked about when new, reopened or collected. Where its year has no
// accompanying invoice a progressive other than the number is asked about, new or reopened.
void TestModFatture::numeroDopoAccompagnatoria()
{
    QFETCH(bool, accompagnatoria);
    QFETCH(int, progressivo);
    QFETCH(int, riaperta);
    QFETCH(int, anno);
    QFETCH(bool, chiesto);
    DittaF d;
    AnnoDopo(d);
    Lavora(d.ctx, QDate(2024, 3, 15));
    if (accompagnatoria) {
        Fattura a = DelGenere(d, Genere::Accompagnatoria);
        QVERIFY(d.Salva(a));
        QCOMPARE(a.progrIVA, 1);
    }
    Fattura f = DelGenere(d, Genere::Fattura);
    if (progressivo)
        f.progrIVA = progressivo;
    // Accompanying invoices have a number series of their own but share the VAT progressive. That
    // is how invoice 1 comes to hold progressive 2.
    QCOMPARE(f.Doc.Numero, 1);
    QCOMPARE(f.progrIVA, progressivo ? progressivo : 2);
    // A new invoice is checked without being saved. The other cases save it, move to the working
    // date of the check and read it again.
    if (riaperta) {
        QVERIFY(d.Salva(f));
        Lavora(d.ctx, QDate(anno, 3, 20));
        QString errore;
        f = *Fattura::Apri(d.ctx, f.Doc.ChiaveLetta(), errore);
        if (riaperta == 2)
            Incassa(f, QDate(anno, 3, 20));
    }
    // A Yes is ready in every case, so the outcome is valid either way and the list of questions
    // makes the difference.
    DomandeScritte domande({true});
    const Esiti e = f.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.chieste, chiesto ? QStringList{DomandaProgressivo} : QStringList());
}

// Gives the program a main with a core application and no GUI, since no window is opened. The moc
// output has to be included below it because the class with Q_OBJECT is declared in a source file,
// not in a header.
QTEST_GUILESS_MAIN(TestModFatture)
#include "tst_modFatture.moc"
