// Stock loads and unloads typed by hand (checks and arguments) and the stock journal changed or
// deleted with and without the correction of the stock.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "warehouse/modCaricoScarico.h"
#include "warehouse/modGiornaleMagazzino.h"

using modCaricoScarico::CaricoScarico;
using modErroriCondivisione::Scrittura;
using modGiornaleMagazzino::MovimentoGiornale;
using modDatabase::Db;

namespace {

// Stands in for the message boxes: it answers from a prepared list and records each question, so a
// test can check both what was asked and what followed from the answer.
class DomandeScript : public Domande {
public:
    // Used up from the front, one for each question, in the order in which they are asked.
    QList<bool> risposte;
    QStringList chieste;
    QStringList conSi;  // those whose box has Yes as its default
    bool Chiedi(const QString& d) override
    {
        chieste << d;
        // With no answers left the reply is No. takeFirst needs a non-empty list, and the question
        // has already been recorded, so an unexpected one still shows up in chieste.
        return risposte.isEmpty() ? false : risposte.takeFirst();
    }
    bool ChiediSi(const QString& d) override
    {
        conSi << d;
        // Going through Chiedi puts the question in both lists. When conSi equals chieste, every
        // question asked had Yes as its default.
        return Chiedi(d);
    }
};

// A fixed current date, passed in by the tests, so the expected registration date does not depend
// on the clock. It differs from the movement date of 10/12/2026, so swapping the two would be
// noticed.
const QString Oggi = QStringLiteral("14/12/2026");

// A number as the movement's text used to carry it: its own decimals, comma, no grouping.
QString Testo(const decimale::Numero& n)
{
    // Normalizing first makes the text independent of the number of decimals typed: "1.000,00" is
    // compared as "1000" and "1.234,50" as "1234,5".
    const decimale::Numero m = decimale::Normalizzato(n);
    return decimale::Testo(m.cifre, m.scala, false);
}

// A movement that passes all the checks of Valida. The tests start from it and change only the
// fields they are about, so a refusal can come only from the changed field.
CaricoScarico Valido(bool carico)
{
    CaricoScarico m;
    m.carico = carico;
    // The apostrophe is deliberate: a code pasted into an SQL text between single quotes would
    // break the statement, while a bound parameter takes it as it is.
    m.CodArt = QStringLiteral("L'ARTICOLO");
    m.articoloValido = true;
    m.Quantita = QStringLiteral("3");
    m.DataMovimento = QStringLiteral("10/12/2026");
    return m;
}

// Runs a write and turns its outcome into a number: 0 when it went through, otherwise the number
// of the database error. A test can then compare success and a specific refusal in the same way.
// Exceptions of other types are not caught and reach the test framework.
int SalvaSenzaDomande(const std::function<void(Scrittura&)>& op)
{
    try {
        modErroriCondivisione::EseguiSenzaDomande(Db(), op);
        return 0;
    } catch (const db::ErroreDb& e) {
        return e.numero();
    }
}

QVariant Giacenza(const QString& codice)
{
    return Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = ?"), {codice});
}

// Puts a row straight into the journal and returns its id. The stock in Magazzino is not touched,
// so an article keeps its initial quantity until the code under test corrects it. No supplier and
// no document date are given.
qint32 Movimento(const QString& codice, double quantita, int causale)
{
    return qint32(datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"),
                                       {{QStringLiteral("Codice"), codice},
                                        {QStringLiteral("quantita"), quantita},
                                        {QStringLiteral("DataMovimento"), QStringLiteral("2026-12-10")},
                                        {QStringLiteral("DataRegistrazione"), QStringLiteral("2026-12-11")},
                                        {QStringLiteral("idCausale"), causale},
                                        {QStringLiteral("NDocumento"), QStringLiteral("7")},
                                        {QStringLiteral("PrezzoNetto"), 2.5}}));
}

}  // namespace

// Each test starts from a new environment and database prepared by init, with one article and one
// supplier. The expected stocks are worked out from those starting quantities.
class TestMovimentiMagazzino : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { amb.reset(); }

    void argomenti_data();
    void argomenti();
    void controlliOk_data();
    void controlliOk();
    void valoriRicordati();
    void caricoRegistrato();
    void netto();
    void nettoEsatto_data();
    void nettoEsatto();
    void correzioneEsatta_data();
    void correzioneEsatta();

    void modificaConCorrezione_data();
    void modificaConCorrezione();
    void soloNumeroDocumento();
    void controlliModifica_data();
    void controlliModifica();
    void modificatoDaAltri();
    void eliminazione_data();
    void eliminazione();

private:
    std::unique_ptr<AmbienteTest> amb;
    // Id of the supplier that init creates, the one used wherever a test needs an existing
    // supplier.
    qint64 fornitore = 0;
};

void TestMovimentiMagazzino::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Movimenti"));
    // The options are global and outlive the environment. Without this reset, the
    // committed-quantity option switched on by eliminazione would still be on in whatever test ran
    // next.
    OpzioniProgramma = OpzioniProgrammaT();
    ImpostazioniTesto = ImpostazioniTestoT();
    QVERIFY(modDatabase::ApriDatabase());
    // Stock 10 and committed quantity 4 are the base of the expected results: a load of 3 gives
    // 13, for instance, while the 4 must come out unchanged. The database has to be open before
    // these rows can be inserted.
    datiprova::Articolo(QStringLiteral("L'ARTICOLO"), {{QStringLiteral("Giacenza"), 10}, {QStringLiteral("QImpegnata"), 4}});
    fornitore = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"));
}

// What the window passes to the movement routine, for a load and an unload.
void TestMovimentiMagazzino::argomenti_data()
{
    QTest::addColumn<bool>("carico");
    QTest::addColumn<QString>("idCliFor");
    QTest::addColumn<QString>("listino");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<bool>("aggiorna");
    QTest::addColumn<int>("attesoCliFor");
    QTest::addColumn<int>("causale");
    QTest::addColumn<QString>("attesoListino");
    QTest::addColumn<QString>("attesoNetto");
    // Prices are typed in the Italian way, with a point for thousands and a comma for decimals, so
    // "1.234,50" must become 1234,5. The reason code is 1 for a load and 2 for an unload.
    QTest::addRow("carico") << true << "12" << "1.234,50" << "1.000,00" << true << 12 << 1 << "1234,5" << "1000";
    QTest::addRow("carico senza fornitore") << true << "-1" << "" << "0,25" << false << -1 << 1 << "0" << "0,25";
    // An unload leaves the cost boxes empty, and empty text has to reach the movement as zero.
    QTest::addRow("scarico, costi nascosti vuoti") << false << "3" << "" << "" << false << 3 << 2 << "0" << "0";
}

void TestMovimentiMagazzino::argomenti()
{
    QFETCH(bool, carico);
    CaricoScarico m = Valido(carico);
    QFETCH(QString, idCliFor);
    QFETCH(QString, listino);
    QFETCH(QString, netto);
    QFETCH(bool, aggiorna);
    m.IdCliFor = idCliFor;
    m.PrezzoListino = listino;
    m.PrezzoNetto = netto;
    // Only a load has discounts here; for an unload they stay empty and must arrive as zero, like
    // the prices.
    m.Sc1 = carico ? QStringLiteral("10") : QString();
    m.Sc2 = carico ? QStringLiteral("5,5") : QString();
    m.NDocumento = QStringLiteral("B/77");
    m.DataDocumento = QStringLiteral("09/12/2026");
    m.AggiornaCostiPrezzi = aggiorna;
    const modMagazzino::MovimentoMagazzino a = m.Movimento(Oggi);
    QCOMPARE(a.Codice, QStringLiteral("L'ARTICOLO"));
    QCOMPARE(Testo(a.Quantita), QStringLiteral("3"));
    QTEST(int(a.IdClifor), "attesoCliFor");
    QTEST(int(a.idCausale), "causale");
    QCOMPARE(a.NDocumento, QStringLiteral("B/77"));
    QCOMPARE(a.DataDocumento, QDate(2026, 12, 9));
    QCOMPARE(a.DataRegistrazione, QDate::fromString(Oggi, QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(a.DataMovimento, QDate(2026, 12, 10));
    QTEST(Testo(a.PrezzoListino), "attesoListino");
    QTEST(Testo(a.PrezzoNetto), "attesoNetto");
    // The expected value comes from the same conversion used for typed text, so the row with "5,5"
    // and the one with an empty discount are checked by the same line.
    QCOMPARE(Testo(a.Sc1), Testo(modTesto::ValoreDecimale(m.Sc1)));
    QCOMPARE(Testo(a.Sc2), Testo(modTesto::ValoreDecimale(m.Sc2)));
    // Sc3 is never filled in by this test, so it shows what a discount left at its default
    // becomes.
    QCOMPARE(Testo(a.Sc3), QStringLiteral("0"));
    QCOMPARE(a.AggiornaCostiPrezzi, aggiorna);
    QVERIFY(!a.NonAggiornareSconti);
}

// The checks of OK, in their order; the big quantity asks and No stops.
void TestMovimentiMagazzino::controlliOk_data()
{
    // campo names the field to spoil and valore is what goes into it; an empty campo leaves the
    // movement valid. risposte holds the answers to the questions expected, and is empty where
    // none may be asked.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");
    QTest::addRow("tutto giusto") << "" << "" << QList<bool>{} << true << "" << "";
    QTest::addRow("nessun articolo") << "CodArt" << "" << QList<bool>{} << false << "E' necessario specificare un articolo" << "txtCodice";
    // When the article is not valid the movement is refused without a message and without moving
    // the focus, unlike the empty code just above.
    QTest::addRow("ricerca fallita") << "valido" << "" << QList<bool>{} << false << "" << "";
    QTest::addRow("quantità mancante") << "Quantita" << "" << QList<bool>{} << false << "Quantità mancante" << "txtQMov";
    // The limit is on the length of the text: six characters pass in silence, while seven bring up
    // the question.
    QTest::addRow("sei caratteri") << "Quantita" << "123456" << QList<bool>{} << true << "" << "";
    QTest::addRow("sette caratteri, sì") << "Quantita" << "1234567" << QList<bool>{true} << true << "" << "";
    QTest::addRow("sette caratteri, no") << "Quantita" << "1234567" << QList<bool>{false} << false << "" << "txtQMov";
    QTest::addRow("data mancante") << "DataMovimento" << "" << QList<bool>{} << false << "Data movimento mancante" << "txtDataMov";
    // The date is well formed but February has no day 31, so the check must look at the calendar
    // and not only at the pattern.
    QTest::addRow("data errata") << "DataMovimento" << "31/02/2026" << QList<bool>{} << false << "Data movimento non corretta" << "txtDataMov";
    QTest::addRow("data documento errata") << "DataDocumento" << "32/01/2026" << QList<bool>{} << false << "Data documento non corretta" << "txtDataDoc";
}

void TestMovimentiMagazzino::controlliOk()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QList<bool>, risposte);
    CaricoScarico m = Valido(true);
    if (campo == u"CodArt") m.CodArt = valore;
    if (campo == u"valido") m.articoloValido = false;
    if (campo == u"Quantita") m.Quantita = valore;
    if (campo == u"DataMovimento") m.DataMovimento = valore;
    if (campo == u"DataDocumento") m.DataDocumento = valore;
    DomandeScript d;
    d.risposte = risposte;
    const Esiti e = m.Valida(d);
    QTEST(e.Valido(), "valido");
    // As many questions as prepared answers: none was asked unexpectedly and no answer was left
    // unused.
    QCOMPARE(d.chieste.size(), risposte.size());
    QCOMPARE(d.conSi, d.chieste);
    if (!risposte.isEmpty())
        QVERIFY(d.chieste.first().startsWith(QStringLiteral("E' stata digitata una quantità molto grande (1234567)")));
    QFETCH(QString, messaggio);
    // When one of the messages contains the text of the big-quantity question, the comparison uses
    // an empty string, because the question itself is already checked through chieste. In the
    // other cases the messages are joined with a bar, so a second, unexpected one would make the
    // comparison fail.
    QCOMPARE(e.Messaggi().filter(QStringLiteral("E' stata")).isEmpty() ? e.Messaggi().join(u'|') : QString(), messaggio);
    QTEST(e.CampoFuoco(), "fuoco");
}

// Stored when a movement passes the checks and proposed when the window opens again; an
// unload never keeps the supplier-code search.
void TestMovimentiMagazzino::valoriRicordati()
{
    CaricoScarico m = Valido(true);
    m.IdCliFor = QString::number(fornitore);
    m.NomeCliFor = QStringLiteral("BIANCHI");
    m.NDocumento = QStringLiteral("B/77");
    m.DataDocumento = QStringLiteral("09/12/2026");
    m.CodPForn = true;
    modNumeriDocumento::ValoriCondivisi v = m.Valori();
    // The flag gives the direction: false stores the values, true reads them back.
    modNumeriDocumento::SalvaRipristinaValori(v, false);

    // A new object, so what is read into it can come only from the stored values and not from v.
    modNumeriDocumento::ValoriCondivisi letti;
    modNumeriDocumento::SalvaRipristinaValori(letti, true);
    CaricoScarico carico;
    carico.Ripristina(letti, Oggi);
    QCOMPARE(carico.DataMovimento, QStringLiteral("10/12/2026"));
    QCOMPARE(carico.IdCliFor, QString::number(fornitore));
    QCOMPARE(carico.NomeCliFor, QStringLiteral("BIANCHI"));
    QCOMPARE(carico.NDocumento, QStringLiteral("B/77"));
    QCOMPARE(carico.DataDocumento, QStringLiteral("09/12/2026"));
    QVERIFY(carico.CodPForn);
    CaricoScarico scarico;
    // Has to be set before Ripristina, which looks at the kind of movement to decide whether the
    // supplier-code search is kept. The stored values are the same that gave true for the load.
    scarico.carico = false;
    scarico.Ripristina(letti, Oggi);
    QVERIFY(!scarico.CodPForn);

    CaricoScarico vuoto;
    // With nothing remembered, the supplier is -1, meaning none, and both dates are the current
    // one.
    vuoto.Ripristina(modNumeriDocumento::ValoriCondivisi{}, Oggi);
    QCOMPARE(vuoto.IdCliFor, QStringLiteral("-1"));
    QCOMPARE(vuoto.DataMovimento, Oggi);
    QCOMPARE(vuoto.DataDocumento, Oggi);
}

// A load from a supplier goes through the movement routine: stock, journal and link.
void TestMovimentiMagazzino::caricoRegistrato()
{
    CaricoScarico m = Valido(true);
    m.IdCliFor = QString::number(fornitore);
    m.PrezzoNetto = QStringLiteral("2,50");
    m.AggiornaCostiPrezzi = true;
    // Starts as true so that the check for false proves the call really assigned it.
    bool sotto = true;
    Esiti avvisi;
    QCOMPARE(SalvaSenzaDomande([&](Scrittura& s) { sotto = modCaricoScarico::Registra(s, Contesto::Corrente(), m, Oggi, avvisi); }), 0);
    QVERIFY(!sotto);
    // 10 in stock plus the 3 loaded.
    QCOMPARE(Giacenza(QStringLiteral("L'ARTICOLO")).toDouble(), 13.0);
    // The journal holds only this row, so no condition is needed. The date typed as 14/12/2026 is
    // stored as 2026-12-14, and the reason is 1, a load.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idCausale || '|' || DataRegistrazione || '|' || IdClifor FROM GiornaleMagazzino")).toString(),
             QStringLiteral("1|2026-12-14|%1").arg(fornitore));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT PrezzoNetto FROM LinkMagazzinoFornitori WHERE IdClifor = ?"), {fornitore}).toDouble(), 2.5);
    m.carico = false;
    // The same movement turned into an unload of more than there is: 13 minus 20 leaves -7. It is
    // written all the same, and the result true is what tells the caller about it.
    m.Quantita = QStringLiteral("20");
    QCOMPARE(SalvaSenzaDomande([&](Scrittura& s) { sotto = modCaricoScarico::Registra(s, Contesto::Corrente(), m, Oggi, avvisi); }), 0);
    QVERIFY(sotto);
    QCOMPARE(Giacenza(QStringLiteral("L'ARTICOLO")).toDouble(), -7.0);
}

void TestMovimentiMagazzino::netto()
{
    // The discounts apply one after the other: 100 less 10% is 90, and 90 less 10% is 81. Adding
    // them up to 20% would give 80.
    QCOMPARE(modCaricoScarico::CalcolaNetto(Contesto::Corrente(), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("10"), QString()),
             QStringLiteral("81,00"));
    QCOMPARE(modCaricoScarico::CalcolaNetto(Contesto::Corrente(), QString(), QString(), QString(), QString()), QStringLiteral("0,00"));
}

// Half cents of a cascade of discounts: the binary product fell below them.
void TestMovimentiMagazzino::nettoEsatto_data()
{
    QTest::addColumn<QString>("listino");
    QTest::addColumn<QStringList>("sconti");
    QTest::addColumn<QString>("atteso");
    // 7,5% of 13308,6 is exactly 998,145, and the half cent goes up to 998,15. A binary product
    // can land just under the half and round down to 998,14.
    QTest::newRow("998,145") << "13308,6" << QStringList{"92,5", "", ""} << "998,15";
    QTest::newRow("9113,125") << "130187,5" << QStringList{"93", "", ""} << "9.113,13";
    // 7,5% of 241514,8 is 18113,61 and half of that is 9056,805, so the half cent appears only
    // after the second discount.
    QTest::newRow("9056,805 in cascata") << "241514,8" << QStringList{"92,5", "50", ""} << "9.056,81";
    // 99,99 times 0,9 three times is 72,89271: an ordinary rounding down, with all three discounts
    // in use.
    QTest::newRow("tre sconti") << "99,99" << QStringList{"10", "10", "10"} << "72,89";
}

void TestMovimentiMagazzino::nettoEsatto()
{
    QFETCH(QString, listino);
    QFETCH(QStringList, sconti);
    QTEST(modCaricoScarico::CalcolaNetto(Contesto::Corrente(), listino, sconti.at(0), sconti.at(1), sconti.at(2)), "atteso");
}

// A quantity changed by tenths corrects the stock by exactly the difference.
void TestMovimentiMagazzino::correzioneEsatta_data()
{
    QTest::addColumn<int>("causale");
    QTest::addColumn<double>("prima");
    QTest::addColumn<double>("letta");
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<QString>("giacenza");
    // A load adds the difference: 0,2 in stock plus 0,2 less 0,1 gives 0,3. In binary the same sum
    // gives 0.30000000000000004.
    QTest::addRow("carico da 0,1 a 0,2") << 1 << 0.2 << 0.1 << "0,2" << "0,3";
    QTest::addRow("carico da 0,2 a 0,3") << 1 << 0.1 << 0.2 << "0,3" << "0,2";
    QTest::addRow("carico da 0,6 a 0,7") << 1 << 0.3 << 0.6 << "0,7" << "0,4";
    // An unload works the other way round: taking out 0,1 less than before gives 0,1 back, so 0,2
    // becomes 0,3.
    QTest::addRow("scarico da 0,2 a 0,1") << 2 << 0.2 << 0.2 << "0,1" << "0,3";
}

void TestMovimentiMagazzino::correzioneEsatta()
{
    QFETCH(int, causale);
    QFETCH(double, prima);
    QFETCH(double, letta);
    QFETCH(QString, nuova);
    datiprova::Articolo(QStringLiteral("DECIMI"), {{QStringLiteral("Giacenza"), prima}});
    const qint32 id = Movimento(QStringLiteral("DECIMI"), letta, causale);
    // Leggi gives an optional; the row has just been inserted, so it is dereferenced without a
    // check.
    MovimentoGiornale m = *MovimentoGiornale::Leggi(Contesto::Corrente(), id);
    m.Quantita = nuova;
    DomandeScript d;
    d.risposte = {true};
    // Must come before Scrivi: this is where the question about the correction is asked, and the
    // Yes prepared above makes the write adjust the stock.
    QVERIFY(m.Valida(Contesto::Corrente(), d).Valido());
    QCOMPARE(SalvaSenzaDomande([&](Scrittura& s) { m.Scrivi(s, Contesto::Corrente()); }), 0);
    // Compared as exact decimal text. QCOMPARE on doubles accepts a small relative difference and
    // would let 0.30000000000000004 pass for 0.3.
    QTEST(Testo(decimale::DaDb(Giacenza(QStringLiteral("DECIMI")))), "giacenza");
}

// Changing the quantity of a load or an unload from 5 to 3, with and without the correction.
void TestMovimentiMagazzino::modificaConCorrezione_data()
{
    QTest::addColumn<int>("causale");
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<double>("giacenza");
    // An unload lowered from 5 to 3 puts 2 pieces back, 10 plus 2. A load lowered in the same way
    // takes 2 off, which gives 8.
    QTest::addRow("scarico, corretta") << 2 << true << 12.0;
    QTest::addRow("carico, corretta") << 1 << true << 8.0;
    // Answering No does not cancel the change: the journal still goes to 3, and only the stock
    // stays at 10.
    QTest::addRow("scarico, solo il giornale") << 2 << false << 10.0;
    // Reason 7 takes goods out as reason 2 does, so the difference goes back to the stock in the
    // same way.
    QTest::addRow("vendita, corretta") << 7 << true << 12.0;
}

void TestMovimentiMagazzino::modificaConCorrezione()
{
    QFETCH(int, causale);
    const qint32 id = Movimento(QStringLiteral("L'ARTICOLO"), 5, causale);
    MovimentoGiornale m = *MovimentoGiornale::Leggi(Contesto::Corrente(), id);
    QCOMPARE(m.Quantita, QStringLiteral("5"));
    QCOMPARE(m.DataMovimento, QStringLiteral("10/12/2026"));
    m.Quantita = QStringLiteral("3");
    // The inserted row has no supplier, so finding this one afterwards shows that the other fields
    // are written together with the quantity.
    m.IdClifor = qint32(fornitore);
    DomandeScript d;
    QFETCH(bool, risposta);
    d.risposte = {risposta};
    QVERIFY(m.Valida(Contesto::Corrente(), d).Valido());
    // Exactly one question, the one about the correction, and the next line checks that its
    // default is Yes.
    QCOMPARE(d.chieste, QStringList{modGiornaleMagazzino::DomandaCorrezione()});
    QCOMPARE(d.conSi, d.chieste);
    QCOMPARE(SalvaSenzaDomande([&](Scrittura& s) { m.Scrivi(s, Contesto::Corrente()); }), 0);
    QTEST(Giacenza(QStringLiteral("L'ARTICOLO")).toDouble(), "giacenza");
    QCOMPARE(Db().Valore(QStringLiteral("SELECT quantita FROM GiornaleMagazzino WHERE idGiornaleMagazzino = ?"), {id}).toDouble(), 3.0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT IdClifor FROM GiornaleMagazzino WHERE idGiornaleMagazzino = ?"), {id}).toLongLong(), fornitore);
    // The committed quantity is never touched here.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT QImpegnata FROM Magazzino")).toDouble(), 4.0);
}

// Only the number, the dates or the price: no question, and Nulls where the boxes are empty.
void TestMovimentiMagazzino::soloNumeroDocumento()
{
    const qint32 id = Movimento(QStringLiteral("L'ARTICOLO"), 5, 2);
    MovimentoGiornale m = *MovimentoGiornale::Leggi(Contesto::Corrente(), id);
    m.NDocumento = QStringLiteral("99");
    m.Prezzo = QString();
    m.DataDocumento = QString();
    DomandeScript d;
    // The quantity is still 5 as read, so there is nothing to correct: the result is false and no
    // question appears.
    QVERIFY(!m.ChiediCorrezione(d));
    QVERIFY(d.chieste.isEmpty());
    // Forced on by hand to show that, even with the correction requested, an unchanged quantity
    // gives a difference of zero and the stock stays at 10.
    m.CorreggiGiacenza = true;
    QCOMPARE(SalvaSenzaDomande([&](Scrittura& s) { m.Scrivi(s, Contesto::Corrente()); }), 0);
    // In SQL a NULL joined with || makes the whole text NULL, hence IFNULL on the two columns
    // expected to be empty. The price is not one of them: an empty box is stored as 0.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT NDocumento || '|' || PrezzoNetto || '|' || IFNULL(DataDocumento, 'null') || '|' || "
                                        "IFNULL(IdClifor, 'null') FROM GiornaleMagazzino")).toString(),
             QStringLiteral("99|0.0|null|null"));
    QCOMPARE(Giacenza(QStringLiteral("L'ARTICOLO")).toDouble(), 10.0);
}

void TestMovimentiMagazzino::controlliModifica_data()
{
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("dataDocumento");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("fuoco");
    QTest::addRow("data mancante") << "3" << "" << "" << QStringList{"Data movimento mancante"} << "txtDataMov";
    // The wrong movement date stops the checks, so the missing quantity is not reported.
    QTest::addRow("data errata e quantità mancante") << "" << "30/02/2026" << "" << QStringList{"Data movimento non corretta"} << "txtDataMov";
    QTest::addRow("quantità mancante") << "" << "01/12/2026" << "" << QStringList{"Quantità mancante"} << "txtQMov";
    QTest::addRow("quantità zero") << "0" << "01/12/2026" << ""
                                   << QStringList{"Quantità 0 non accettabile: se è il caso è possibile eliminare il movimento"} << "txtQMov";
    // A zero quantity does not stop the checks as a wrong movement date does: the document date is
    // examined too, both messages are kept in order and the focus goes to the last field in error.
    // "0,0" counts as zero, so the value matters and not the text.
    QTest::addRow("zero e data documento") << "0,0" << "01/12/2026" << "40/12/2026"
                                          << QStringList{"Quantità 0 non accettabile: se è il caso è possibile eliminare il movimento",
                                                         "Data documento non corretta"}
                                          << "txtDataDoc";
}

void TestMovimentiMagazzino::controlliModifica()
{
    MovimentoGiornale m = *MovimentoGiornale::Leggi(Contesto::Corrente(), Movimento(QStringLiteral("L'ARTICOLO"), 5, 2));
    QFETCH(QString, quantita);
    QFETCH(QString, data);
    QFETCH(QString, dataDocumento);
    m.Quantita = quantita;
    m.DataMovimento = data;
    m.DataDocumento = dataDocumento;
    // No answers are prepared, and none of these rows checks for questions; only the messages and
    // the focus count.
    DomandeScript d;
    const Esiti e = m.Valida(Contesto::Corrente(), d);
    QVERIFY(!e.Valido());
    QTEST(e.Messaggi(), "messaggi");
    QTEST(e.CampoFuoco(), "fuoco");
}

// Another user changed the row after it was read: refused, nothing written, stock untouched.
void TestMovimentiMagazzino::modificatoDaAltri()
{
    const qint32 id = Movimento(QStringLiteral("L'ARTICOLO"), 5, 2);
    MovimentoGiornale m = *MovimentoGiornale::Leggi(Contesto::Corrente(), id);
    {
        // A separate connection plays the other user. The block closes it before the write below,
        // and by then the stored row no longer matches what m read.
        db::Connessione altra(modDatabase::NomeFileDatabase());
        altra.Esegui(QStringLiteral("UPDATE GiornaleMagazzino SET NDocumento = 'X' WHERE idGiornaleMagazzino = ?"), {id});
    }
    m.Quantita = QStringLiteral("1");
    // Set directly because Valida is not called here. With the correction on, the stock would go
    // to 14 if the write were not refused as a whole.
    m.CorreggiGiacenza = true;
    QCOMPARE(SalvaSenzaDomande([&](Scrittura& s) { m.Scrivi(s, Contesto::Corrente()); }), int(db::ErrRecordModificato));
    QCOMPARE(Giacenza(QStringLiteral("L'ARTICOLO")).toDouble(), 10.0);
    QCOMPARE(Db().Valore(QStringLiteral("SELECT quantita FROM GiornaleMagazzino")).toDouble(), 5.0);
}

// Deleting an unload of 4 gives the stock back, a load takes it away; without the correction
// only the row goes. The committed quantity stays, even when it is managed.
void TestMovimentiMagazzino::eliminazione_data()
{
    QTest::addColumn<int>("causale");
    QTest::addColumn<bool>("correggi");
    QTest::addColumn<double>("giacenza");
    // 10 plus the 4 that had gone out. For a load the 4 that had come in are taken off, which
    // leaves 6.
    QTest::addRow("scarico, corretta") << 2 << true << 14.0;
    QTest::addRow("carico, corretta") << 1 << true << 6.0;
    QTest::addRow("carico, senza correzione") << 1 << false << 10.0;
}

void TestMovimentiMagazzino::eliminazione()
{
    // Switched on so that the check on QImpegnata means something: even with the committed
    // quantity managed, deleting a journal row must leave it at 4.
    OpzioniProgramma.GestireQuantitaImpegnata = true;
    QFETCH(int, causale);
    QFETCH(bool, correggi);
    const qint32 id = Movimento(QStringLiteral("L'ARTICOLO"), 4, causale);
    // A second movement of the same article and reason, which must survive. If it were deleted
    // too, the corrected stock would be off by 1.
    const qint32 altro = Movimento(QStringLiteral("L'ARTICOLO"), 1, causale);
    QCOMPARE(SalvaSenzaDomande([&](Scrittura& s) { modGiornaleMagazzino::EliminaMovimento(s, id, correggi); }), 0);
    QTEST(Giacenza(QStringLiteral("L'ARTICOLO")).toDouble(), "giacenza");
    QCOMPARE(Db().Valore(QStringLiteral("SELECT QImpegnata FROM Magazzino")).toDouble(), 4.0);
    // With one row left, group_concat gives just its id. Two ids would be joined by a comma and
    // toInt would give 0, so this checks both how many rows remain and which one.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT group_concat(idGiornaleMagazzino) FROM GiornaleMagazzino")).toInt(), altro);
    // A row another user deleted meanwhile.
    QCOMPARE(SalvaSenzaDomande([&](Scrittura& s) { modGiornaleMagazzino::EliminaMovimento(s, id, correggi); }),
             int(db::ErrRecordEliminato));
    // The second deletion fails with its own error before touching the stock, so the correction is
    // not applied twice: 14 stays 14 and does not become 18.
    QTEST(Giacenza(QStringLiteral("L'ARTICOLO")).toDouble(), "giacenza");
}

QTEST_GUILESS_MAIN(TestMovimentiMagazzino)
#include "tst_MovimentiMagazzino.moc"
