// The payment article of a due date: its checks in order, the currency it is typed in, the
// amounts and accounts its header takes, the rows a template makes.
#include <QtTest>

#include "Fixture.h"
#include "accounting/ArticoloPagamento.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "platform/Database.h"

using contabilita::Moneta;

namespace {

// The result of DaTesto is dereferenced unchecked, so t has to be an amount it can read, with a
// comma before the decimals as in "0,52".
Importo I(const char* t) { return *Importo::DaTesto(QString::fromUtf8(t)); }

// Years 2001 (lire) and 2024 (euro, the selected one); accounts and a cost centre.
struct Banco {
    // Built before the constructor's body runs, because the body goes through it to enter the firm
    // before a database can be opened.
    AmbienteTest amb;
    Banco()
    {
        // The order matters: the firm is entered first, then its database is opened, and only then
        // is the connection taken and the tables filled.
        amb.EntraInDitta(QStringLiteral("Pagamenti"));
        modDatabase::ApriDatabase();
        db::Connessione& c = modDatabase::Db();
        // There is a gap between the two years and nothing after 2024, so a date in 2030 belongs
        // to no registered year, while one in 2001 is registered without being the selected year.
        c.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES "
                                "(2001, '2001-01-01', '2001-12-31'), (2024, '2024-01-01', '2024-12-31')"));
        // The type follows the account's first group: 005.001.001 becomes "CE", the other two
        // "SP". The cost centre cases of controlli depend on this, because they move row 1 onto
        // the "CE" account.
        for (const char* conto : {"001.001.001", "003.001.001", "005.001.001"})
            c.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, Tipo) VALUES (?, 'x', ?)"),
                     {QString::fromLatin1(conto), QString::fromLatin1(conto).startsWith(QLatin1String("005")) ? "CE" : "SP"});
        // The clients' account.
        c.Esegui(QStringLiteral("UPDATE PianoConti SET ClienteFornitore = 'C' WHERE idConto = '001.001.001'"));
        // The one registered cost centre. "MAG" is therefore accepted by controlli and "XYZ"
        // refused as not registered.
        c.Esegui(QStringLiteral("INSERT INTO TabellaCDC (CDC, Descrizione) VALUES ('MAG', 'Magazzino')"));
        Anno(2024);
    }
    // Selects a year in the session without touching the table. The four fields have to change
    // together: Anno(2001) gives 1 January to 31 December 2001 and "L", Anno(2024) gives the 2024
    // bounds and "E". The currency changes at 2002.
    void Anno(int anno)
    {
        DatiSessione.AnnoContabile = anno;
        DatiSessione.DataIniContabile = QDate(anno, 1, 1);
        DatiSessione.DataFinContabile = QDate(anno, 12, 31);
        DatiSessione.MonetaEsercizio = anno < 2002 ? QStringLiteral("L") : QStringLiteral("E");
    }
};

// The amounts go through ImpostaDare and ImpostaAvere together with their currency, not straight
// into the fields, because a row holds a lire amount and a euro amount for each side. Both sides
// are set, so the unused one is given as "0".
RigaGiornale Riga(const QString& conto, const char* dare, const char* avere, Moneta moneta = Moneta::Euro)
{
    RigaGiornale r;
    r.idConto = conto;
    modGiornale::ImpostaDare(r, I(dare), moneta);
    modGiornale::ImpostaAvere(r, I(avere), moneta);
    return r;
}

// An article that passes its checks as it stands: same date twice, 80 against 80, two accounts of
// three levels. Each refused case can then spoil one thing and expect one message. The client's
// row carries no party, and the valid case passes like that.
ArticoloPagamento Pagamento(const QString& data = QStringLiteral("15/03/2024"))
{
    ArticoloPagamento a;
    a.Data = data;
    a.DataCompetenza = data;
    a.Righe = {Riga(QStringLiteral("003.001.001"), "80", "0"), Riga(QStringLiteral("001.001.001"), "0", "80")};
    return a;
}

// A euro invoice of 257,13 registered in 2001: the client's row 497.873 lire (257,1299 euro),
// revenue 408.093 and VAT 89.780 lire.
QList<RigaGiornale> ArticoloFattura()
{
    // The credits 408.093 + 89.780 make 497.873, so the article balances. Due dates of 85,70 +
    // 85,70 + 85,73 make 257,13, the euro value of the client's row, which is the condition for
    // giving the last one the remainder.
    return {Riga(QStringLiteral("001.001.001"), "497873", "0", Moneta::Lire), Riga(QStringLiteral("005.001.001"), "0", "408093", Moneta::Lire),
            Riga(QStringLiteral("003.001.001"), "0", "89780", Moneta::Lire)};
}

// Due dates of these amounts (the firm's currency), "S" in `pagate` for a paid one.
QList<Scadenza> Scadenze(const QStringList& importi, const QString& pagate)
{
    QList<Scadenza> l;
    for (int k = 0; k < importi.size(); ++k) {
        Scadenza s;
        // The due dates fall on 30 April, 30 May, 30 June and so on. Day 30 exists in those
        // months, and the list can grow to nine amounts before the month passes December.
        s.DataScadenza = QDate(2001, 4 + k, 30);
        s.Importo = *Importo::DaTesto(importi[k]);
        // Links count from 1. The payment article stored in restoDellaParte uses Link 1 to belong
        // to the first due date.
        s.Link = k + 1;
        // `pagate` needs at least one character per amount, since it is read by position. Any
        // character but "S", such as "-", leaves DataMovimento unset, and that is what makes the
        // due date open.
        if (pagate.at(k) == u'S')
            s.DataMovimento = s.DataScadenza;
        l << s;
    }
    return l;
}

// A sale's registration with these due dates and journal rows (VAT rows given or none).
Registrazione Vendita(const QList<Scadenza>& scadenze, const QList<RigaGiornale>& articolo, const QList<RigaIVA>& iva = {})
{
    // The registration's other fields keep their defaults. Its VAT type is not among those set
    // here: the tests hand it to DovutoScadenza as a separate argument.
    Registrazione r;
    r.ElencoScadenze = scadenze;
    r.RigheArticolo = articolo;
    r.RigheIVA = iva;
    return r;
}

// Gives the same answer to whatever is asked and keeps the questions, so a test can check both
// that a question was put, with its exact text, and that none was.
class DomandeContate : public Domande {
public:
    explicit DomandeContate(bool risposta) : m_risposta(risposta) {}
    bool Chiedi(const QString& d) override
    {
        chieste << d;
        return m_risposta;
    }
    QStringList chieste;

private:
    bool m_risposta;
};

}  // namespace

// Each test slot builds its own Banco, and giornaleStampato one per answer, so rows written by one
// case are not met by the next. Qt Test pairs a slot with the one of the same name ending in _data
// and runs it once per row.
class TestArticoloPagamento : public QObject {
    Q_OBJECT

private slots:
    void controlli_data();
    void controlli();
    void righeVuoteInFondoTolteComunque();
    void giornaleStampato();
    void lireDiArchiviInEuro_data();
    void lireDiArchiviInEuro();
    void monetaArticolo_data();
    void monetaArticolo();
    void testata_data();
    void testata();
    void righeDaModello();
    void importoProposto_data();
    void importoProposto();
    void incassateUnaAllaVolta();
    void restoDellaParte_data();
    void restoDellaParte();
};

void TestArticoloPagamento::controlli_data()
{
    // The key selects the change that controlli makes to the valid article. A key that matches no
    // branch, such as the empty one, leaves the article valid, so a new row needs its branch there
    // too.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");  // empty: valid
    QTest::newRow("valido") << "" << "";
    QTest::newRow("data vuota") << "data vuota" << "Data non corretta";
    QTest::newRow("data errata") << "data errata" << "Data non corretta";
    QTest::newRow("competenza errata") << "competenza errata" << "Data di competenza non corretta";
    QTest::newRow("sbilanciato") << "sbilanciato" << "Il totale Dare deve essere uguale al totale Avere";
    QTest::newRow("senza righe") << "senza righe" << "Non sono state memorizzate righe per questa registrazione";
    QTest::newRow("conto a due livelli")
        << "mastro" << "La riga numero 2 contiene un conto non accettabile. E' necessario specificare sempre dei sottoconti (xxx.xxx.xxx)";
    QTest::newRow("competenza fuori dagli esercizi")
        << "competenza 2030" << "La data di competenza non appartiene a nessuno degli esercizi registrati";
    QTest::newRow("data fuori dagli esercizi") << "data 2030" << "La data non appartiene a nessuno degli esercizi registrati";
    // The selected year is 2024, yet a date in 2001 is accepted: a payment's date needs a
    // registered year, not the selected one.
    QTest::newRow("data in un altro esercizio registrato") << "data 2001" << "";
    // The article is the valid one of 2024; what makes it unacceptable is the firm's currency,
    // still lire for a date in a euro year.
    QTest::newRow("archivi in lire, anno in euro")
        << "archivi in lire"
        << "Impossibile proseguire: prima di effettuare registrazioni per questa data è necessario aver effettuato la conversione in EURO";
    QTest::newRow("conto economico senza centro di costo")
        << "cdc mancante" << "La riga numero 1 è priva del centro di costo. E' necessario introdurre il centro di costo prima di proseguire";
    QTest::newRow("centro di costo non registrato") << "cdc errato" << "La riga numero 1 contiene un centro di costo non registrato.";
    QTest::newRow("centro di costo registrato") << "cdc" << "";
}

void TestArticoloPagamento::controlli()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    Banco b;
    ArticoloPagamento a = Pagamento();
    // The branches exclude one another, so an article has a single fault. The unbalanced case sets
    // the euro amount of the credit side directly, 79 against 80.
    if (caso == u"data vuota")
        a.Data.clear();
    else if (caso == u"data errata")
        a.Data = QStringLiteral("31/02/2024");
    else if (caso == u"competenza errata")
        a.DataCompetenza = QStringLiteral("x");
    else if (caso == u"sbilanciato")
        a.Righe[1].ImportoAvereEuro = I("79");
    else if (caso == u"senza righe")
        a.Righe.clear();
    else if (caso == u"mastro")
        a.Righe[1].idConto = QStringLiteral("001.001");
    else if (caso == u"competenza 2030")
        a.DataCompetenza = QStringLiteral("01/01/2030");
    else if (caso == u"data 2030")
        a.Data = QStringLiteral("01/01/2030");
    else if (caso == u"data 2001")
        a.Data = QStringLiteral("5/3/2001");
    else if (caso == u"archivi in lire")
        OpzioniProgramma.MonetaDefault = QStringLiteral("L");
    // With cost centres in use, row 1 goes onto the "CE" account. "cdc mancante" stops there and
    // leaves the centre empty. Row 2 stays on an "SP" account without a centre, and the "cdc" case
    // shows that such a row is accepted.
    if (caso.startsWith(QLatin1String("cdc"))) {
        OpzioniProgramma.CDC = true;
        a.Righe[0].idConto = QStringLiteral("005.001.001");
        if (caso == u"cdc errato")
            a.Righe[0].CDC = QStringLiteral("XYZ");
        else if (caso == u"cdc")
            a.Righe[0].CDC = QStringLiteral("MAG");
    }
    DomandeContate domande(true);
    const Esiti e = a.Valida(Contesto::Corrente(), domande);
    QCOMPARE(e.Valido(), messaggio.isEmpty());
    // The whole list is compared, so a second message after the expected one would fail the test
    // as well.
    QCOMPARE(e.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QVERIFY(domande.chieste.isEmpty());
    // Valida also rewrites the article: "5/3/2001" comes back with two-digit day and month.
    if (caso == u"data 2001")
        QCOMPARE(a.Data, QStringLiteral("05/03/2001"));
}

// Valida changes the article even when it refuses it. The empty date makes the checks fail, and
// still the two empty rows at the end are gone, leaving 2 of 4. A caller cannot count on getting
// its rows back as they were.
void TestArticoloPagamento::righeVuoteInFondoTolteComunque()
{
    Banco b;
    ArticoloPagamento a = Pagamento();
    a.Data.clear();
    a.Righe << RigaGiornale() << RigaGiornale();
    DomandeContate domande(true);
    QVERIFY(!a.Valida(Contesto::Corrente(), domande).Valido());
    QCOMPARE(a.Righe.size(), 2);
}

void TestArticoloPagamento::giornaleStampato()
{
    for (bool risposta : {false, true}) {
        Banco b;
        // The date of the last printing is put in the row of the year and not in DatiSessione, so
        // the question asked below has to come from the table.
        modDatabase::Db().Esegui(QStringLiteral("UPDATE EserciziContabili SET UltimaStampaGiornale = '2024-03-31' WHERE Anno = 2024"));
        ArticoloPagamento a = Pagamento();
        DomandeContate domande(risposta);
        const Esiti e = a.Valida(Contesto::Corrente(), domande);
        QCOMPARE(domande.chieste, QStringList{QStringLiteral("Il libro giornale è già stato stampato in via definitiva per la data "
                                                             "specificata. Sei sicuro di voler proseguire?")});
        // The answer alone decides: the same article is valid after a yes and refused after a no.
        QCOMPARE(e.Valido(), risposta);
        a = Pagamento(QStringLiteral("01/04/2024"));
        // The day after the last printed one. The answer is no on purpose: if a question were put,
        // the article would be refused.
        DomandeContate dopo(false);
        QVERIFY(a.Valida(Contesto::Corrente(), dopo).Valido());
        QVERIFY(dopo.chieste.isEmpty());
    }
}

void TestArticoloPagamento::lireDiArchiviInEuro_data()
{
    QTest::addColumn<bool>("treRighe");
    QTest::addColumn<bool>("valido");
    QTest::newRow("una riga per parte") << false << true;
    QTest::newRow("tre righe che in lire non tornano") << true << false;
}

// At 1936,27 lire per euro, 0,03 euro are 58,09 lire, kept as 58, and 0,01 euro are 19,36, kept as
// 19. One row per side gives 58 against 58; three credits of 0,01 balance in euro but give 57
// against 58.
void TestArticoloPagamento::lireDiArchiviInEuro()
{
    QFETCH(bool, treRighe);
    QFETCH(bool, valido);
    Banco b;
    b.Anno(2001);
    ArticoloPagamento a = Pagamento(QStringLiteral("15/03/2001"));
    a.Righe = {Riga(QStringLiteral("003.001.001"), "0,03", "0"), Riga(QStringLiteral("001.001.001"), "0", "0,03")};
    if (treRighe) {
        a.Righe[1] = Riga(QStringLiteral("001.001.001"), "0", "0,01");
        a.Righe << Riga(QStringLiteral("001.001.001"), "0", "0,01") << Riga(QStringLiteral("001.001.001"), "0", "0,01");
    }
    DomandeContate domande(true);
    const Esiti e = a.Valida(Contesto::Corrente(), domande);
    QCOMPARE(e.Valido(), valido);
    // The lire amounts are written into the rows before the comparison of the totals, so they are
    // there in the refused case too.
    QCOMPARE(a.Righe.at(0).ImportoDare, I("58"));  // 0,03 euro
    if (!valido)
        QCOMPARE(e.Messaggi(),
                 QStringList{QStringLiteral("Questi importi sono digitati in EURO ma andranno registrati contabilmente in LIRE.\r\n\r\n"
                                            "E' impossibile proseguire perché dopo la conversione in lire il totale dare è diverso "
                                            "dal totale avere.\r\n\r\nPer risolvere il problema si consiglia di scrivere solo una "
                                            "riga in dare e solo una in avere.")});
}

void TestArticoloPagamento::monetaArticolo_data()
{
    QTest::addColumn<QString>("archivi");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("competenza");
    QTest::addColumn<int>("moneta");
    QTest::addColumn<bool>("etichetta");
    QTest::newRow("archivi in lire") << "L" << "15/03/2024" << "" << int(Moneta::Lire) << false;
    QTest::newRow("euro") << "E" << "15/03/2024" << "15/03/2024" << int(Moneta::Euro) << false;
    // Without a competence date the year of the article's date decides. The lire label is wanted
    // here because the firm itself works in euro; in the first row, where the archives are in
    // lire, it is not.
    QTest::newRow("data in un anno in lire") << "E" << "15/03/2001" << "" << int(Moneta::Lire) << true;
    // The competence date wins over the article's date: January 2024 alone would give euro,
    // December 2001 gives lire.
    QTest::newRow("competenza in un anno in lire") << "E" << "15/01/2024" << "28/12/2001" << int(Moneta::Lire) << true;
    QTest::newRow("data vuota: l'anno scelto") << "E" << "" << "" << int(Moneta::Euro) << false;
}

void TestArticoloPagamento::monetaArticolo()
{
    QFETCH(QString, archivi);
    QFETCH(QString, data);
    QFETCH(QString, competenza);
    QFETCH(int, moneta);
    QFETCH(bool, etichetta);
    Banco b;
    OpzioniProgramma.MonetaDefault = archivi;
    const auto m = modArticoloPagamento::MonetaArticolo(Contesto::Corrente(), data, competenza);
    QCOMPARE(int(m.moneta), moneta);
    QCOMPARE(m.mostraLire, etichetta);
}

// What the header's two totals hold. A euro article of a euro year leaves the lire total at 0. The
// others fill both: 80 lire are 0,0413 euro, kept as 0,04, and 80 euro are 154.901,6 lire, kept as
// 154902.
void TestArticoloPagamento::testata_data()
{
    QTest::addColumn<int>("anno");
    QTest::addColumn<QString>("archivi");
    QTest::addColumn<int>("moneta");
    QTest::addColumn<QString>("lire");
    QTest::addColumn<QString>("euro");
    QTest::newRow("anno in euro, articolo in euro") << 2024 << "E" << int(Moneta::Euro) << "0" << "80";
    QTest::newRow("anno in euro, articolo in lire") << 2024 << "E" << int(Moneta::Lire) << "80" << "0,04";
    QTest::newRow("anno in lire, archivi in lire") << 2001 << "L" << int(Moneta::Lire) << "80" << "0,04";
    QTest::newRow("anno in lire, archivi e articolo in euro") << 2001 << "E" << int(Moneta::Euro) << "154902" << "80";
}

void TestArticoloPagamento::testata()
{
    QFETCH(int, anno);
    QFETCH(QString, archivi);
    QFETCH(int, moneta);
    QFETCH(QString, lire);
    QFETCH(QString, euro);
    Banco b;
    OpzioniProgramma.MonetaDefault = archivi;
    ArticoloPagamento a = Pagamento(QStringLiteral("15/03/%1").arg(anno));
    a.MonetaArticolo = Moneta(moneta);
    // One debit row against two credit rows, 80 = 30 + 50. The header can name the debit account,
    // while the credit side has two accounts and gets "DIVERSI".
    a.Righe = {Riga(QStringLiteral("003.001.001"), "80", "0", a.MonetaArticolo), Riga(QStringLiteral("001.001.001"), "0", "30", a.MonetaArticolo),
               Riga(QStringLiteral("005.001.001"), "0", "50", a.MonetaArticolo)};
    a.Descrizione = QStringLiteral("Pagamento");
    a.idModello = 7;
    TestataGiornale t;
    // Type and link are set before the call and compared after it: InTestata fills in the amounts,
    // date, accounts and template and has to leave these two alone.
    t.Tipo = QStringLiteral("M");
    t.Link = 3;
    // Valida has not been called on this article, so the 154902 lire of the last case do not
    // depend on it having run first.
    a.InTestata(Contesto::Corrente(), t);
    QCOMPARE(t.Importo, I(lire.toUtf8().constData()));
    QCOMPARE(t.ImportoEuro, I(euro.toUtf8().constData()));
    QCOMPARE(t.DataArticolo, QDate(anno, 3, 15));
    QCOMPARE(t.ContoDare, QStringLiteral("003.001.001"));
    QCOMPARE(t.ContoAvere, QStringLiteral("DIVERSI"));
    QCOMPARE(t.idModello.value_or(0), 7);
    QCOMPARE(t.Tipo, QStringLiteral("M"));
    QCOMPARE(t.Link, qint16(3));
}

void TestArticoloPagamento::righeDaModello()
{
    Banco b;
    db::Connessione& c = modDatabase::Db();
    c.Esegui(QStringLiteral("INSERT INTO ModelliTestata (idModello, Descrizione, TipoIVA, TipoIVARiferimento) "
                            "VALUES (5, 'Pagamento', 'N', 'A')"));
    // A "TOT" row takes the whole amount on the side given by DareAvere, "D" or "A". The "NO" row
    // is there to be filled in by hand: it must come out with its account and no amount.
    c.Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                            "(5, 1, '003.001.001', 'TOT', 'D'), (5, 2, '001.001.001', 'TOT', 'A'), (5, 3, '005.001.001', 'NO', 'D')"));
    const auto righe = modArticoloPagamento::RigheDaModello(c, 5, I("1000"), Moneta::Lire);
    QCOMPARE(righe.size(), 3);
    QCOMPARE(righe.at(0).ImportoDare, I("1000"));
    // Both currencies are filled from the lire amount: 1000 / 1936,27 = 0,516, kept as 0,52.
    QCOMPARE(righe.at(0).ImportoDareEuro, I("0,52"));
    QCOMPARE(righe.at(1).ImportoAvere, I("1000"));
    QVERIFY(righe.at(1).ImportoDare.Zero());
    // An account without amounts does not count as an empty row. Otherwise the row left for the
    // user to complete would look like the blank ones at the end of an article.
    QVERIFY(modGiornale::RigaGiornaleVuota(righe.at(2)) == false);
    QVERIFY(righe.at(2).ImportoDare.Zero() && righe.at(2).ImportoAvere.Zero());
    QCOMPARE(righe.at(2).idConto, QStringLiteral("005.001.001"));
}

// A due date proposes its amount in the article's currency; the last open one of a euro firm's
// registration kept in lire takes what the party's row leaves after the others, each converted,
// when the due dates add up to that row. 85,70 euro are 165.938 lire (165.938,339), 85,73 are
// 165.996 (165.996,427), 85,00 are 164.583 (164.582,95).
void TestArticoloPagamento::importoProposto_data()
{
    QTest::addColumn<QString>("archivi");
    QTest::addColumn<QStringList>("scadenze");
    QTest::addColumn<QString>("pagate");
    QTest::addColumn<int>("indice");
    QTest::addColumn<int>("moneta");
    QTest::addColumn<QString>("proposto");
    const QStringList tre{"85,7", "85,7", "85,73"};
    // 497.873 - 2 x 165.938.
    QTest::newRow("l'ultima aperta") << "E" << tre << "SS-" << 2 << int(Moneta::Lire) << "165997";
    // 497.873 - 165.938 - 165.996.
    QTest::newRow("aperta in mezzo alle pagate") << "E" << tre << "S-S" << 1 << int(Moneta::Lire) << "165939";
    // The third due date is still open, so this one is not the last and takes just its own
    // conversion. The lira of difference is left for whoever comes last.
    QTest::newRow("un'altra ancora aperta") << "E" << tre << "S--" << 1 << int(Moneta::Lire) << "165938";
    QTest::newRow("nessuna pagata") << "E" << tre << "---" << 2 << int(Moneta::Lire) << "165996";
    // 256,40 is not the client's row: each as converted.
    QTest::newRow("scadenze cambiate a mano") << "E" << QStringList{"85,7", "85,7", "85"} << "SS-" << 2 << int(Moneta::Lire) << "164583";
    // In euro there is nothing to convert, so the due date is proposed as it is, even as the last
    // open one.
    QTest::newRow("articolo in euro") << "E" << tre << "SS-" << 2 << int(Moneta::Euro) << "85,73";
    QTest::newRow("archivi in lire") << "L" << QStringList{"165938", "165938", "165997"} << "SS-" << 2 << int(Moneta::Lire) << "165997";
}

void TestArticoloPagamento::importoProposto()
{
    QFETCH(QString, archivi);
    QFETCH(QStringList, scadenze);
    QFETCH(QString, pagate);
    QFETCH(int, indice);
    QFETCH(int, moneta);
    QFETCH(QString, proposto);
    Banco b;
    b.Anno(2001);
    OpzioniProgramma.MonetaDefault = archivi;
    Contesto& ctx = Contesto::Corrente();
    const modArticoloPagamento::Dovuto d =
        modArticoloPagamento::DovutoScadenza(ctx, Vendita(Scadenze(scadenze, pagate), ArticoloFattura()), QStringLiteral("V"), indice);
    // Dovuto keeps the due date's own amount, in the firm's currency, next to what is needed for
    // the remainder. The remainder shows up in ImportoProposto alone.
    QCOMPARE(d.Scadenza, *Importo::DaTesto(scadenze[indice]));
    QCOMPARE(modArticoloPagamento::ImportoProposto(ctx, d, Moneta(moneta)), *Importo::DaTesto(proposto));
}

// The invoice's three due dates collected one by one as proposed, each paid due date keeping
// the article's euro amount: the client's row is settled to the lira.
void TestArticoloPagamento::incassateUnaAllaVolta()
{
    Banco b;
    b.Anno(2001);
    OpzioniProgramma.MonetaDefault = QStringLiteral("E");
    Contesto& ctx = Contesto::Corrente();
    QList<Scadenza> scadenze = Scadenze({QStringLiteral("85,7"), QStringLiteral("85,7"), QStringLiteral("85,73")}, QStringLiteral("---"));
    Importo incassato;
    QList<Importo> proposte;
    // The registration is rebuilt at each turn from the updated due dates, so each proposal sees
    // the earlier ones as paid. The third turn finds no other open due date and gets 497.873 - 2 x
    // 165.938 = 165.997.
    for (int k = 0; k < scadenze.size(); ++k) {
        const Importo lire =
            modArticoloPagamento::ImportoProposto(
                ctx, modArticoloPagamento::DovutoScadenza(ctx, Vendita(scadenze, ArticoloFattura()), QStringLiteral("V"), k), Moneta::Lire);
        proposte << lire;
        incassato += lire;
        scadenze[k].DataMovimento = scadenze[k].DataScadenza;
        // The due date takes the euro value of the lire collected. For the first two, 165.938 lire
        // give 85,70 again, so the three still add up to the client's row and the last can take
        // the remainder.
        scadenze[k].Importo = modTesto::LireInEuro(lire);
    }
    QCOMPARE(proposte, (QList<Importo>{I("165938"), I("165938"), I("165997")}));
    QCOMPARE(incassato, I("497873"));
    QCOMPARE(scadenze[2].Importo, I("85,73"));  // 85,7308
}

// A lire accompanying invoice of a euro firm, 278.021 lire: VAT rows 196.128 + 43.149 at 22 %
// and 34.871 exempt, stamp duty 3.873 outside them. The client's row holds the 278.021 lire
// (143,5859 euro, 143,59); its due dates are its lines converted one by one, 101,29 + 22,28 +
// 18,01 + 2,00 = 143,58, and converted back each due date falls short: 143,58 euro are 278.010
// lire (278.009,6). The last open due date takes what the client's row leaves: the whole row,
// or the row less what the other one took in lire, so that the row ends at 0. In two due dates
// 51,65 + 91,93: 51,65 euro are 100.008 lire (100.008,3); 90,00 are 174.264 (174.264,3);
// 123,58 are 239.284 (239.284,2).
// With the invoice's header stored (taxable and VAT 143,58) the due dates that add up to its
// base less its withholding leave the withholding in lire on the row: 20,00 euro are 38.725
// lire (38.725,4), 278.021 - 38.725 = 239.296; a lire invoice's 38.000 lire, kept as 19,6254
// euro, leave 123,95 (143,58 - 19,63) to the due dates and 240.021 lire to the last.
void TestArticoloPagamento::restoDellaParte_data()
{
    QTest::addColumn<QString>("tipo");         // VAT type
    QTest::addColumn<QStringList>("scadenze");
    QTest::addColumn<QString>("pagate");
    QTest::addColumn<QString>("lirePagate");   // of the paid one's payment article; "" none
    QTest::addColumn<QString>("proposto");     // of the last one, in lire
    QTest::addColumn<QString>("fattura");      // the header: its currency and withholding as kept; "" none
    QTest::newRow("una scadenza") << "V" << QStringList{"143,58"} << "-" << "" << "278021" << "";
    // 278.021 - 100.008.
    QTest::newRow("la prima incassata come proposta") << "V" << QStringList{"51,65", "91,93"} << "S-" << "100008" << "178013" << "";
    // 278.021 - 100.000: what the article took, not the due date converted.
    QTest::newRow("la prima incassata in cifra tonda") << "V" << QStringList{"51,65", "91,93"} << "S-" << "100000" << "178021" << "";
    // Marked paid without an article: the due date converted.
    QTest::newRow("la prima segnata pagata") << "V" << QStringList{"51,65", "91,93"} << "S-" << "" << "178013" << "";
    // 51,65 + 90,00 = 141,65, which is not the value of the client's row, so the last one is
    // converted on its own although the first is paid.
    QTest::newRow("scadenze cambiate a mano") << "V" << QStringList{"51,65", "90"} << "S-" << "100008" << "174264" << "";
    // 20,00 of withholding tax left to the client: the due dates do not settle the row.
    QTest::newRow("ritenuta d'acconto") << "V" << QStringList{"123,58"} << "-" << "" << "239284" << "";
    // The same due date as in the first row, 143,58, but with type "C" the client's row is not
    // used: the proposal is the plain conversion, 11 lire lower.
    QTest::newRow("corrispettivi") << "C" << QStringList{"143,58"} << "-" << "" << "278010" << "";
    QTest::newRow("ritenuta della fattura in euro") << "V" << QStringList{"123,58"} << "-" << "" << "239296" << "E/20";
    QTest::newRow("ritenuta della fattura in lire") << "V" << QStringList{"123,95"} << "-" << "" << "240021" << "L/19,6254";
    // Both deductions together: 278.021 - 38.725 of withholding - 100.008 already collected =
    // 139.288. The due dates add up to 123,58, the invoice's base less 20,00.
    QTest::newRow("ritenuta della fattura, la prima incassata")
        << "V" << QStringList{"51,65", "71,93"} << "S-" << "100008" << "139288" << "E/20";
    QTest::newRow("fattura con scadenze cambiate a mano") << "V" << QStringList{"51,65", "90"} << "S-" << "100008" << "174264"
                                                          << "E/0";
}

void TestArticoloPagamento::restoDellaParte()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, scadenze);
    QFETCH(QString, pagate);
    QFETCH(QString, lirePagate);
    QFETCH(QString, proposto);
    QFETCH(QString, fattura);
    Banco b;
    b.Anno(2001);
    OpzioniProgramma.MonetaDefault = QStringLiteral("E");
    Contesto& ctx = Contesto::Corrente();
    QList<RigaIVA> iva;
    for (const auto& [imponibile, imposta] : {std::pair{"196128", "43149"}, std::pair{"34871", "0"}}) {
        RigaIVA v = modRigheIVA::InizializzaRigaIVA();
        v.Imponibile = I(imponibile);
        v.ImportoIVA = I(imposta);
        iva << v;
    }
    // The revenue row holds the two taxable amounts and the stamp duty, 196.128 + 34.871 + 3.873 =
    // 234.872, and with the VAT of 43.149 it balances the client's 278.021. The VAT rows alone
    // would give 274.148.
    Registrazione r = Vendita(Scadenze(scadenze, pagate),
                              {Riga(QStringLiteral("001.001.001"), "278021", "0", Moneta::Lire),
                               Riga(QStringLiteral("005.001.001"), "0", "234872", Moneta::Lire),
                               Riga(QStringLiteral("003.001.001"), "0", "43149", Moneta::Lire)},
                              iva);
    // The payment article of the first due date, put in the registration's own list of journal
    // movements and not in the database. Its date comes from the first due date, so `pagate` must
    // begin with "S" whenever lirePagate is given.
    if (!lirePagate.isEmpty()) {
        TestataGiornale t;
        t.Link = 1;
        t.Tipo = QStringLiteral("M");
        t.DataArticolo = r.ElencoScadenze.at(0).DataMovimento;
        t.Importo = I(qPrintable(lirePagate));
        t.ImportoEuro = modTesto::LireInEuro(t.Importo);
        modMovimentiGiornale::MemorizzaMovimentoGiornale(
            r.CacheMovimentiGiornale, t,
            {Riga(QStringLiteral("003.001.001"), qPrintable(lirePagate), "0", Moneta::Lire),
             Riga(QStringLiteral("001.001.001"), "0", qPrintable(lirePagate), Moneta::Lire)});
    }
    const int ultima = int(scadenze.size()) - 1;
    std::optional<qint32> documento;
    if (!fattura.isEmpty()) {
        const Importo ritenuta = I(qPrintable(fattura.section(u'/', 1)));
        // 121,30 + 22,28 give the 143,58 of base. The withholding is flagged "S" when it is not
        // zero. Decimillesimi counts ten-thousandths, so 19,6254 is 196254 there and is divided by
        // 10000 for the column.
        ctx.Db().Esegui(QStringLiteral("INSERT INTO TestataFatture (Numero, Anno, Data, Moneta, ImportoTotale, ImportoIVA, "
                                       "UsaRitenutaAcconto, ImportoRitAcc) VALUES (1, 2001, '2001-03-15', ?, 121.3, 22.28, ?, ?)"),
                        {fattura.section(u'/', 0, 0), ritenuta.Zero() ? "N" : "S", ritenuta.Decimillesimi() / 10000.0});
        documento = qint32(ctx.Db().UltimoId());
    }
    // Without a stored header `documento` has no value, and the proposal then rests on the journal
    // and VAT rows of the registration alone.
    const modArticoloPagamento::Dovuto d = modArticoloPagamento::DovutoScadenza(
        ctx, r, tipo, ultima, modArticoloPagamento::BaseFatturaRegistrata(ctx, QStringLiteral("F_"), documento));
    QCOMPARE(d.Scadenza, *Importo::DaTesto(scadenze.last()));
    QCOMPARE(modArticoloPagamento::ImportoProposto(ctx, d, Moneta::Lire), I(qPrintable(proposto)));
}

QTEST_MAIN(TestArticoloPagamento)
#include "tst_ArticoloPagamento.moc"
