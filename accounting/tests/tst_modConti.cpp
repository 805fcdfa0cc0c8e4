// Account codes, account data, years, lire and euro, tax roundings and the registration checks.
#include <QtTest>

#include "Fixture.h"
#include "accounting/modConti.h"
#include "core/DatiSessione.h"
#include "core/Record.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"

using namespace modConti;

namespace {

// Expected warning when a search finds no account. It differs from TestoCodiceErrato(), which
// answers a text that is badly formed.
const QString NonRegistrato = QStringLiteral("Conto non registrato");

// A firm with a small chart and two recorded accounting years, 2001 in lire and 2002 in euro.
struct Ditta {
    // Test environment of the firm. Its messaggi member records the messages shown, which lets the
    // tests prove that a function gave its warning back instead of showing it.
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Conti"));
        modDatabase::ApriDatabase();
        // Columns follow the INSERT below, and -1 marks a level the account does not have.
        // 004.001.001 has no parents in the chart, for the level descriptions; 020 and 200
        // resemble 002 and would show a prefix search that matches too much.
        const QList<QVariantList> conti = {
            {"002", 2, -1, -1, "Attivo circolante", "A", "SP"},
            {"002.012", 2, 12, -1, "Disponibilità liquide", "A", "SP"},
            {"002.012.001", 2, 12, 1, "Cassa", "A", "SP"},
            {"002.012.123", 2, 12, 123, "Banca Popolare", "A", "SP"},
            {"002.013", 2, 13, -1, "Crediti", "C", "SP"},
            {"003", 3, -1, -1, "Costi", "F", "CE"},
            {"003.001", 3, 1, -1, "Acquisti", "F", "CE"},
            {"003.001.001", 3, 1, 1, "Merci c/acquisti", "F", "CE"},
            {"004.001.001", 4, 1, 1, "Sottoconto senza mastro", "A", "CE"},
            {"020.001.001", 20, 1, 1, "Prestiti BANCARI", "A", "SP"},
            {"200.001.001", 200, 1, 1, "Altro mastro", "A", "SP"},
        };
        for (const QVariantList& r : conti)
            Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Conto, SConto, SSConto, Descrizione, ClienteFornitore, Tipo) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        r);
        // 2003 is left out, so that the tests have a date between two recorded years. The only
        // recorded VAT year is 2004.
        Db().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
        Db().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2002, '2002-01-01', '2002-12-31')"));
        Db().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2004, '2004-01-01', '2004-12-31')"));
        Db().Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2004, '2004-01-01', '2004-12-31')"));
        // DatiSessione is shared by the whole process, so each new Ditta sets these fields again
        // and a test must make its own changes after building one. The session's VAT period stops
        // on 30 June while the recorded VAT year runs to December, which shows whether a function
        // reads the session or the table.
        DatiSessione.AnnoContabile = 2004;
        DatiSessione.DataIniContabile = QDate(2004, 1, 1);
        DatiSessione.DataFinContabile = QDate(2004, 12, 31);
        DatiSessione.AnnoIVA = 2004;
        DatiSessione.DataIniIVA = QDate(2004, 1, 1);
        DatiSessione.DataFinIVA = QDate(2004, 6, 30);
        DatiSessione.MonetaEsercizio = QStringLiteral("E");
        DatiSessione.DataDiLavoro = QDate(2004, 10, 15);
    }
    db::Connessione& Db() { return modDatabase::Db(); }
};

// Answers the account chooser: records what it was shown and picks a row (-1: cancel).
class SceltaFinta {
public:
    // Installs the fake chooser and keeps the one it replaces. The lambda holds this object's
    // address, so the object must stay where it is for as long as the chooser is installed. Rows
    // count from 0: row 2 is the third account shown.
    explicit SceltaFinta(int riga) : m_riga(riga)
    {
        m_prima = ImpostaSceltaConto([this](db::Recordset& rs) -> std::optional<QString> {
            ++aperture;
            // The list is emptied at each opening, so it holds what the last one showed, while
            // aperture goes on counting.
            mostrati.clear();
            // Read before the position is changed, because the tests check which record is current
            // when the chooser opens.
            correnteAllApertura = rs.Campo(QStringLiteral("idConto")).toString();
            for (int i = 0; i < rs.RecordCount(); ++i)
                mostrati << rs.Riga(i).at(rs.IndiceCampo(QStringLiteral("idConto"))).toString();
            if (m_riga < 0)
                return std::nullopt;
            // The choice is made by moving the recordset, then reading the code from its current
            // record.
            rs.SetAbsolutePosition(m_riga);
            return rs.Campo(QStringLiteral("idConto")).toString();
        });
    }
    // Puts the earlier chooser back. Otherwise a later search would call a lambda whose object is
    // gone.
    ~SceltaFinta() { ImpostaSceltaConto(m_prima); }
    int aperture = 0;
    QStringList mostrati;
    QString correnteAllApertura;

private:
    int m_riga;
    SceltaConto m_prima;
};

// Amount from a text with a decimal comma, such as "1234,5". The optional is dereferenced without
// a check, so the text must be a valid amount.
Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

}  // namespace

// QtTest runs a slot once for each row of the slot with the same name plus _data. The tests that
// need a firm build a new Ditta inside the slot, so one row's changes to the tables do not reach
// the next.
class TestModConti : public QObject {
    Q_OBJECT

private slots:
    void livelli_data();
    void livelli();
    void scomponi_data();
    void scomponi();
    void interpreta_data();
    void interpreta();
    void ricerche_data();
    void ricerche();
    void ricercaAnnullata();
    void ricercheSoloSottoconti_data();
    void ricercheSoloSottoconti();
    void datiConto();
    void dataInEsercizio_data();
    void dataInEsercizio();
    void anniEValuta();
    void monetaRegistrazione_data();
    void monetaRegistrazione();
    void esercizioPrecedente();
    void conversioni_data();
    void conversioni();
    void imposta_data();
    void imposta();
    void scorporo_data();
    void scorporo();
    void notaAccredito_data();
    void notaAccredito();
    void riduciScadenza();
    void progressivoIva_data();
    void progressivoIva();
    void movimentiOrfani();
    void saldoConto();
};

// A missing level is -1 and not 0, because 0 is a level that can be written: "0.0.0" is accepted.
// In the refused rows the three numbers are fillers that livelli() never reads.
void TestModConti::livelli_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("codice");  // empty: refused
    QTest::addColumn<int>("mastro");
    QTest::addColumn<int>("conto");
    QTest::addColumn<int>("sottoconto");
    QTest::newRow("tre livelli") << "2.12.123" << "002.012.123" << 2 << 12 << 123;
    QTest::newRow("zeri scritti") << "002.012.001" << "002.012.001" << 2 << 12 << 1;
    QTest::newRow("due livelli") << "1.2" << "001.002" << 1 << 2 << -1;
    QTest::newRow("un livello") << "1" << "001" << 1 << -1 << -1;
    QTest::newRow("zero") << "0.0.0" << "000.000.000" << 0 << 0 << 0;
    // A group has at most three digits, in the first place as in the last: 1234 and 1000 are both
    // refused, not cut.
    QTest::newRow("gruppo di quattro cifre") << "1234.1.1" << "" << 0 << 0 << 0;
    QTest::newRow("ultimo gruppo lungo") << "1.1.1000" << "" << 0 << 0 << 0;
    // Signs need rows of their own because a plain number conversion such as QString::toInt
    // accepts both "-1" and "+1".
    QTest::newRow("segno meno") << "-1.2.3" << "" << 0 << 0 << 0;
    QTest::newRow("segno piu") << "+1.2.3" << "" << 0 << 0 << 0;
    QTest::newRow("quattro gruppi") << "1.2.3.4" << "" << 0 << 0 << 0;
    QTest::newRow("punto iniziale") << ".1" << "" << 0 << 0 << 0;
    QTest::newRow("punto finale") << "1." << "" << 0 << 0 << 0;
    QTest::newRow("due punti di seguito") << "1..2" << "" << 0 << 0 << 0;
    QTest::newRow("vuoto") << "" << "" << 0 << 0 << 0;
    QTest::newRow("lettere") << "a.b.c" << "" << 0 << 0 << 0;
    QTest::newRow("spazio interno") << "1. 2.3" << "" << 0 << 0 << 0;
}

void TestModConti::livelli()
{
    QFETCH(QString, testo);
    QFETCH(QString, codice);
    const auto l = LeggiLivelli(testo);
    QCOMPARE(l.has_value(), !codice.isEmpty());
    // A refused text has no levels to read, so the test stops before dereferencing the empty
    // optional.
    if (!l)
        return;
    QCOMPARE(l->Codice, codice);
    QFETCH(int, mastro);
    QFETCH(int, conto);
    QFETCH(int, sottoconto);
    // The conversion to int gives QCOMPARE the same type on both sides, whatever integer type the
    // levels use.
    QCOMPARE(int(l->Mastro), mastro);
    QCOMPARE(int(l->Conto), conto);
    QCOMPARE(int(l->Sottoconto), sottoconto);
}

void TestModConti::scomponi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("soloSottoconto");
    QTest::addColumn<QString>("codice");  // empty: refused, the record keeps its old code
    QTest::newRow("conto") << "1.2" << false << "001.002";
    QTest::newRow("mastro") << "7" << false << "007";
    QTest::newRow("sottoconto") << "2.12.123" << true << "002.012.123";
    // The same text "1.2" is accepted as 001.002 in the first row. The only difference is the
    // function called, since ScomponiCodiceSottoconto demands three levels.
    QTest::newRow("sottoconto richiesto, due livelli") << "1.2" << true << "";
    QTest::newRow("sottoconto richiesto, un livello") << "1" << true << "";
    QTest::newRow("quattro cifre") << "1234.1.1" << false << "";
    QTest::newRow("negativo") << "-1.2.3" << true << "";
    // Blanks around the code are ignored, while livelli_data() has a blank inside a group refused.
    QTest::newRow("spazi attorno") << " 3.1.1 " << true << "003.001.001";
}

void TestModConti::scomponi()
{
    QFETCH(QString, testo);
    QFETCH(bool, soloSottoconto);
    QFETCH(QString, codice);
    const DatiCodiceConto conto = soloSottoconto ? ScomponiCodiceSottoconto(testo) : ScomponiCodiceConto(testo);
    QCOMPARE(conto.Valido, !codice.isEmpty());
    // On a refused text the expected code is empty, so Codice must hold nothing rather than part
    // of a code.
    QCOMPARE(conto.Codice, codice);
    // Testo keeps what was typed, accepted or not: for " 3.1.1 " the blanks are still there
    // although the code is 003.001.001.
    QCOMPARE(conto.Testo, testo);
}

void TestModConti::interpreta_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("codice");  // empty: refused with the code message
    QTest::newRow("completo") << "2.12.123" << "002.012.123";
    // 009.009.009 is not in the chart and is still valid: for a complete code only the form is
    // checked here, not whether the account exists.
    QTest::newRow("inesistente ma corretto") << "9.9.9" << "009.009.009";
    // Two levels with no final point are neither a complete code nor a prefix search, so they are
    // refused, although ScomponiCodiceConto accepts such a text.
    QTest::newRow("due livelli") << "2.12" << "";
    QTest::newRow("un livello") << "2" << "";
    QTest::newRow("tre punti") << "1.2.3.4" << "";
    // A final point asks for a prefix search only after one or two well-formed groups. After three
    // groups, after an empty group or after four digits the text is refused with the code message,
    // not with the one for an account not found.
    QTest::newRow("tre punti finali") << "1.2.3." << "";
    QTest::newRow("punto iniziale") << ".12.123" << "";
    QTest::newRow("punti di seguito") << "2..123" << "";
    QTest::newRow("prefisso vuoto") << "2.." << "";
    QTest::newRow("solo punto") << "." << "";
    QTest::newRow("quattro cifre") << "1234.1.1" << "";
    QTest::newRow("meno") << "-1.2.3" << "";
    QTest::newRow("prefisso lungo") << "1234." << "";
    QTest::newRow("vuoto") << "" << "";
}

void TestModConti::interpreta()
{
    QFETCH(QString, testo);
    QFETCH(QString, codice);
    Ditta d;
    const DatiCodiceConto conto = InterpretaCodiceConto(d.amb.contesto, testo);
    const bool ok = conto.Valido;
    QCOMPARE(ok, !codice.isEmpty());
    if (ok) {
        QCOMPARE(conto.Codice, codice);
        QVERIFY(conto.Avviso.isEmpty());
    } else {
        // The warning travels in the result. The last check of the test makes sure that no message
        // was shown as well.
        QCOMPARE(conto.Avviso, TestoCodiceErrato());
    }
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

void TestModConti::ricerche_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("riga");           // row the chooser picks
    QTest::addColumn<QStringList>("mostrati");  // empty: chooser not opened
    QTest::addColumn<QString>("codice");     // empty: nothing taken
    // A single match is taken without opening the chooser. 003.001 is not a match for its own
    // prefix, which leaves only 003.001.001.
    QTest::newRow("prefisso, uno") << "3.1." << 0 << QStringList() << "003.001.001";
    // The prefix finds accounts at the second and third level but not 002 itself. The chooser
    // picks row 2, the third of the four shown, which is 002.012.123.
    QTest::newRow("prefisso mastro, piu conti")
        << "2." << 2 << QStringList{"002.012", "002.012.001", "002.012.123", "002.013"} << "002.012.123";
    QTest::newRow("prefisso non esiste") << "9." << 0 << QStringList() << "";
    // 002. never finds mastro 020 or 200.
    QTest::newRow("prefisso non confonde mastri") << "20." << 0 << QStringList() << "020.001.001";
    // The text may stand anywhere in the description and its case does not count: "popolare" finds
    // "Banca Popolare".
    QTest::newRow("descrizione in mezzo, una") << "popolare" << 0 << QStringList() << "002.012.123";
    // "banca" also finds "Prestiti BANCARI", so there are two matches and the chooser opens. Row 1
    // is the second, 020.001.001.
    QTest::newRow("descrizione, piu, ordinate")
        << "banca" << 1 << QStringList{"002.012.123", "020.001.001"} << "020.001.001";
    // An apostrophe must be searched for as an ordinary character. No description contains this
    // text, so the answer is an account not found and not a database error.
    QTest::newRow("descrizione con apice") << "d'acqu" << 0 << QStringList() << "";
    // The percent sign must be taken literally. As a LIKE wildcard it would find Cassa, Crediti
    // and others, while no description contains "c%".
    QTest::newRow("descrizione con jolly") << "c%" << 0 << QStringList() << "";
    // SQLite's own LIKE ignores case only for ASCII letters, so À against à shows that the search
    // does more than that. The account found has two levels, which this search allows.
    QTest::newRow("lettera accentata, maiuscola") << "DISPONIBILITÀ" << 0 << QStringList() << "002.012";
}

void TestModConti::ricerche()
{
    QFETCH(QString, testo);
    QFETCH(int, riga);
    QFETCH(QStringList, mostrati);
    QFETCH(QString, codice);
    Ditta d;
    SceltaFinta scelta(riga);
    const DatiCodiceConto conto = InterpretaCodiceConto(d.amb.contesto, testo);
    const bool ok = conto.Valido;
    QCOMPARE(ok, !codice.isEmpty());
    // An empty list stands both for one match and for none. In either case the chooser must not
    // open; with several matches it opens exactly once.
    QCOMPARE(scelta.aperture, mostrati.isEmpty() ? 0 : 1);
    QCOMPARE(scelta.mostrati, mostrati);
    if (!mostrati.isEmpty())
        QCOMPARE(scelta.correnteAllApertura, mostrati.first());
    if (ok)
        QCOMPARE(conto.Codice, codice);
    // The refused rows here are well formed, so they expect the message for an account not found
    // and not the one for a wrong code.
    QCOMPARE(conto.Avviso, ok ? QString() : NonRegistrato);
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

void TestModConti::ricercaAnnullata()
{
    Ditta d;
    SceltaFinta scelta(-1);
    // 002. has four matches, so the chooser does open and the fake one cancels.
    const DatiCodiceConto conto = CercaConto(d.amb.contesto, QStringLiteral("002."));
    QVERIFY(!conto.Valido);
    QVERIFY(conto.Codice.isEmpty());
    QCOMPARE(scelta.aperture, 1);
    // Cancelling is the user's own choice and gives no warning, unlike a search that finds
    // nothing.
    QVERIFY(conto.Avviso.isEmpty());
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// The journal grids' search: three-level accounts with a description only.
void TestModConti::ricercheSoloSottoconti_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("mostrati");
    QTest::addColumn<QString>("codice");
    // The same prefix shows four accounts in ricerche_data(). Here 002.012 and 002.013 drop out
    // because they have only two levels.
    QTest::newRow("prefisso mastro") << "2." << QStringList{"002.012.001", "002.012.123"} << "002.012.001";
    QTest::newRow("prefisso di un conto a due livelli") << "2.13." << QStringList() << "";
    // "liquide" occurs only in the description of 002.012, which has two levels, so nothing is
    // left to take.
    QTest::newRow("descrizione di un conto a due livelli") << "liquide" << QStringList() << "";
    QTest::newRow("descrizione di un sottoconto") << "cassa" << QStringList() << "002.012.001";
}

void TestModConti::ricercheSoloSottoconti()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, mostrati);
    QFETCH(QString, codice);
    Ditta d;
    // A third subaccount under 002 with an empty description. It matches the prefix "2.", so it
    // would appear in the list if the search did not leave such accounts out.
    d.Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Conto, SConto, SSConto, Descrizione) VALUES ('002.012.200', 2, 12, 200, '')"));
    SceltaFinta scelta(0);
    // The last argument limits the search to subaccounts; the other tests leave it at its default.
    const DatiCodiceConto conto = InterpretaCodiceConto(d.amb.contesto, testo, true);
    QCOMPARE(scelta.mostrati, mostrati);
    QCOMPARE(conto.Valido, !codice.isEmpty());
    if (conto.Valido)
        QCOMPARE(conto.Codice, codice);
}

void TestModConti::datiConto()
{
    Ditta d;
    QCOMPARE(DescrizioneConto(d.Db(), QStringLiteral("002.012.001")), QStringLiteral("Cassa"));
    // A null code and a code that is not in the chart both give an empty text, so the caller needs
    // no check of its own before asking.
    QCOMPARE(DescrizioneConto(d.Db(), QVariant()), QString());
    QCOMPARE(DescrizioneConto(d.Db(), QStringLiteral("009.009.009")), QString());
    QCOMPARE(TipoConto(d.Db(), QStringLiteral("003.001.001")), QStringLiteral("CE"));
    QCOMPARE(TipoConto(d.Db(), QStringLiteral("009")), QString());
    QCOMPARE(ClienteFornitoreConto(d.Db(), QStringLiteral("002.013")), QStringLiteral("C"));
    QCOMPARE(ClienteFornitoreConto(d.Db(), QStringLiteral("003.001")), QStringLiteral("F"));
    // With no account to read, the answer is "A" and not an empty text: null and unknown codes
    // count as accounts of any use.
    QCOMPARE(ClienteFornitoreConto(d.Db(), QVariant()), QStringLiteral("A"));
    QCOMPARE(ClienteFornitoreConto(d.Db(), QStringLiteral("009")), QStringLiteral("A"));
    // A mark a damaged firm holds is an account of any use: the party search knows no other.
    d.Db().Esegui(QStringLiteral("UPDATE PianoConti SET ClienteFornitore = 'X' WHERE idConto = '002.013'"));
    QCOMPARE(ClienteFornitoreConto(d.Db(), QStringLiteral("002.013")), QStringLiteral("A"));
    QCOMPARE(DescrizioneLivelliConto(d.Db(), QStringLiteral("002.012.123")),
             QStringLiteral("Attivo circolante - Disponibilità liquide - Banca Popolare"));
    QCOMPARE(DescrizioneLivelliConto(d.Db(), QStringLiteral("002.012")), QStringLiteral("Attivo circolante - Disponibilità liquide"));
    QCOMPARE(DescrizioneLivelliConto(d.Db(), QStringLiteral("002")), QStringLiteral("Attivo circolante"));
    // Neither 004 nor 004.001 is in the chart. Missing levels are skipped together with their
    // separator, so the text does not begin with " - ".
    QCOMPARE(DescrizioneLivelliConto(d.Db(), QStringLiteral("004.001.001")), QStringLiteral("Sottoconto senza mastro"));
    QCOMPARE(DescrizioneLivelliConto(d.Db(), QVariant()), QString());
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

// Both ends of a period belong to it. The dates after 30 June are outside the VAT period because
// the session says so, even though the recorded VAT year reaches 31 December.
void TestModConti::dataInEsercizio_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("contabile");
    QTest::addColumn<bool>("iva");
    QTest::newRow("ultimo giorno") << QDate(2004, 12, 31) << true << false;
    QTest::newRow("giorno dopo") << QDate(2005, 1, 1) << false << false;
    QTest::newRow("primo giorno") << QDate(2004, 1, 1) << true << true;
    QTest::newRow("ultimo giorno iva") << QDate(2004, 6, 30) << true << true;
    // A null date belongs to neither period, so it gets the accounting year's warning.
    QTest::newRow("data nulla") << QDate() << false << false;
}

void TestModConti::dataInEsercizio()
{
    QFETCH(QDate, data);
    QFETCH(bool, contabile);
    QFETCH(bool, iva);
    Ditta d;
    QCOMPARE(DataInEsercizioContabile(Contesto::Corrente(), data), contabile);
    QCOMPARE(DataInEsercizioIVA(Contesto::Corrente(), data), iva);
    // The DataFuoriEsercizio functions give back a warning, or nothing when the date is inside.
    // The negation therefore has to agree with the DataInEsercizio functions called above.
    QCOMPARE(!DataFuoriEsercizioContabile(Contesto::Corrente(), data, QStringLiteral("data")), contabile);
    QCOMPARE(!DataFuoriEsercizioIVA(Contesto::Corrente(), data, QStringLiteral("data")), iva);
    QCOMPARE(DataInEsercizio(Contesto::Corrente(), data), contabile && iva);
    // One warning comes back even when both periods are missed, and the accounting year goes
    // first: 1 January 2005 is outside both and only the accounting year is named. The last
    // argument is the noun placed after "La".
    const std::optional<QString> avviso = DataFuoriEsercizio(Contesto::Corrente(), data, QStringLiteral("data di registrazione"));
    if (!contabile)
        QCOMPARE(avviso, QStringLiteral("La data di registrazione non fa parte dell'esercizio contabile selezionato (2004)"));
    else if (!iva)
        QCOMPARE(avviso, QStringLiteral("La data di registrazione non fa parte dell'esercizio I.V.A. selezionato (2004)"));
    else
        QVERIFY(!avviso);
    // The engine only gives the warnings back.
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

void TestModConti::anniEValuta()
{
    Ditta d;
    QCOMPARE(AnnoEsercizioContabile(Contesto::Corrente(), QDate(2004, 3, 1)), 2004);
    QCOMPARE(AnnoEsercizioContabile(Contesto::Corrente(), QDate(2001, 12, 31)), 2001);
    // 2003 has no recorded year, and the answer is -1 rather than the nearest one.
    QCOMPARE(AnnoEsercizioContabile(Contesto::Corrente(), QDate(2003, 6, 1)), -1);  // between two recorded years
    QCOMPARE(AnnoEsercizioContabile(Contesto::Corrente(), QDate()), -1);
    QCOMPARE(AnnoEsercizioIVA(Contesto::Corrente(), QDate(2004, 9, 1)), 2004);      // recorded, past the selected period
    QCOMPARE(AnnoEsercizioIVA(Contesto::Corrente(), QDate(2002, 9, 1)), -1);
    QCOMPARE(ValutaEsercizio(Contesto::Corrente(), QDate(2001, 7, 1)), QStringLiteral("L"));
    QCOMPARE(ValutaEsercizio(Contesto::Corrente(), QDate(2002, 7, 1)), QStringLiteral("E"));
    // With no recorded year there is no currency to give, so the text is empty.
    // MonetaRegistrazione differs here: it always settles on one.
    QCOMPARE(ValutaEsercizio(Contesto::Corrente(), QDate(2003, 7, 1)), QString());
    // 2004 would be in euro by the calendar, so a result of "L" can only come from the session.
    DatiSessione.MonetaEsercizio = QStringLiteral("L");  // the selected year's own currency wins
    QCOMPARE(ValutaEsercizio(Contesto::Corrente(), QDate(2004, 7, 1)), QStringLiteral("L"));
}

void TestModConti::monetaRegistrazione_data()
{
    // Recorded years 2001 (lire), 2002 (euro) and 2004, the selected one.
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("sessione");  // the selected year's currency
    QTest::addColumn<bool>("lire");
    QTest::newRow("anno scelto") << QDate(2004, 7, 1) << "E" << false;
    QTest::newRow("anno scelto in lire") << QDate(2004, 7, 1) << "L" << true;
    // The date lies in a recorded year that is not the selected one, so the session's currency
    // must not count. The next row tries the same the other way round.
    QTest::newRow("anno in lire, scelto in euro") << QDate(2001, 7, 1) << "E" << true;
    QTest::newRow("anno in euro, scelto in lire") << QDate(2002, 7, 1) << "L" << false;
    // No recorded year holds the date. 2000 gives lire and 2003 gives euro under either session
    // currency, which is why each date appears twice.
    QTest::newRow("nessun anno del 2000, scelto in euro") << QDate(2000, 5, 1) << "E" << true;
    QTest::newRow("nessun anno del 2000, scelto in lire") << QDate(2000, 5, 1) << "L" << true;
    QTest::newRow("nessun anno del 2003, scelto in lire") << QDate(2003, 6, 1) << "L" << false;
    QTest::newRow("nessun anno del 2003, scelto in euro") << QDate(2003, 6, 1) << "E" << false;
    QTest::newRow("senza data, scelto in euro") << QDate() << "E" << false;
    QTest::newRow("senza data, scelto in lire") << QDate() << "L" << true;
}

// A registration's amounts are in the currency of the recorded year holding its date, whichever
// is selected; with a date no year holds, in its calendar year's; without a date (not stored
// yet), in the selected year's.
void TestModConti::monetaRegistrazione()
{
    QFETCH(QDate, data);
    QFETCH(QString, sessione);
    QFETCH(bool, lire);
    Ditta d;
    // Set after the firm is built, because the constructor of Ditta sets the currency to "E".
    DatiSessione.MonetaEsercizio = sessione;
    QCOMPARE(MonetaRegistrazione(Contesto::Corrente(), data), lire ? Moneta::Lire : Moneta::Euro);
}

void TestModConti::esercizioPrecedente()
{
    Ditta d;
    QDate ini, fin;
    // The day before 01/01/2003 is 31/12/2002, which lies in the recorded year 2002. That year's
    // own dates are taken and no warning comes back.
    DatiSessione.DataIniContabile = QDate(2003, 1, 1);
    DatiSessione.DataFinContabile = QDate(2003, 12, 31);
    QVERIFY(!DateEsercizioPrecedente(Contesto::Corrente(), ini, fin));
    QCOMPARE(ini, QDate(2002, 1, 1));
    QCOMPARE(fin, QDate(2002, 12, 31));

    DatiSessione.DataIniContabile = QDate(2003, 3, 1);  // 28/02/2003 lies in no year
    DatiSessione.DataFinContabile = QDate(2004, 2, 29);
    const std::optional<QString> avviso = DateEsercizioPrecedente(Contesto::Corrente(), ini, fin);
    // With no recorded year to use, the dates are worked out from the selected year and a warning
    // goes with them. The start moves back one year; the end, 28/02/2003, is the day before the
    // selected start. Both dates are filled in even though there is a warning.
    QCOMPARE(ini, QDate(2002, 3, 1));
    QCOMPARE(fin, QDate(2003, 2, 28));
    QVERIFY(avviso);
    QVERIFY(avviso->startsWith(QStringLiteral("ATTENZIONE: non è stato possibile determinare")));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

void TestModConti::conversioni_data()
{
    QTest::addColumn<bool>("versoEuro");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    // At the fixed rate of 1.936,27 lire to the euro, 100.000 lire are 51,6457 euro, rounded to
    // cents as 51,65.
    QTest::newRow("100.000 lire") << true << "100000" << "51,65";
    QTest::newRow("1.936,27 lire") << true << "1936,27" << "1";
    QTest::newRow("lire negative") << true << "-100000" << "-51,65";
    // Lire have no decimals: 1.936,27 becomes 1936.
    QTest::newRow("1 euro") << false << "1" << "1936";
    QTest::newRow("0,50 euro") << false << "0,5" << "968";  // 968,135
    QTest::newRow("2,50 euro") << false << "2,5" << "4841";  // 4840,675: the half goes up
    // Rounding works on the size of the amount and ignores the sign: -4.840,675 becomes -4841, the
    // mirror of the row above.
    QTest::newRow("euro negativi") << false << "-2,5" << "-4841";
}

void TestModConti::conversioni()
{
    QFETCH(bool, versoEuro);
    QFETCH(QString, da);
    QFETCH(QString, a);
    const Importo x = *Importo::DaTesto(da);
    // The comparison is made on the text, so it also fixes the form: decimal comma, no thousands
    // separator and no closing zeros, as in "1" for one euro.
    QCOMPARE((versoEuro ? LireInEuro(x) : EuroInLire(x)).Testo(), a);
}

void TestModConti::imposta_data()
{
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<double>("aliquota");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QString>("imposta");
    // 10,25 at 22% is exactly 2,255, and the half cent goes up. A binary double cannot hold 2,255
    // exactly, so a careless calculation could end on 2,25.
    QTest::newRow("mezzo centesimo in su") << "10,25" << 22.0 << "E" << "2,26";   // 2,255
    QTest::newRow("sotto il mezzo") << "10,2" << 22.0 << "E" << "2,24";          // 2,244
    QTest::newRow("negativo") << "-10,25" << 22.0 << "E" << "-2,26";
    QTest::newRow("aliquota decimale") << "100" << 22.5 << "E" << "22,5";
    // In lire a fraction always goes up to the next whole lira, even a small one: 200,2 becomes
    // 201. In euro the nearest cent is taken, so 2,244 stays at 2,24.
    QTest::newRow("lire, frazione") << "1003" << 20.0 << "L" << "201";           // 200,6
    QTest::newRow("lire, frazione piccola") << "1001" << 20.0 << "L" << "201";   // 200,2
    // An exact result must stay as it is: rounding up adds nothing when there is no fraction.
    QTest::newRow("lire esatte") << "1000" << 20.0 << "L" << "200";
    QTest::newRow("aliquota zero") << "123,45" << 0.0 << "E" << "0";
}

void TestModConti::imposta()
{
    QFETCH(QString, imponibile);
    QFETCH(double, aliquota);
    QFETCH(QString, moneta);
    QFETCH(QString, imposta);
    QCOMPARE(ImpostaDaImponibile(*Importo::DaTesto(imponibile), aliquota, moneta).Testo(), imposta);
}

void TestModConti::scorporo_data()
{
    QTest::addColumn<QString>("lordo");
    QTest::addColumn<double>("aliquota");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("imposta");
    // 100 / 1,22 is 81,967 and the exact tax is 18,033. The expected pair is 81,96 and 18,04, so
    // the odd cent goes to the tax, where rounding to the nearest would give 81,97 and 18,03.
    QTest::newRow("100 al 22") << "100" << 22.0 << "E" << "81,96" << "18,04";
    QTest::newRow("11 al 10") << "11" << 10.0 << "E" << "10" << "1";
    QTest::newRow("negativo") << "-12,2" << 22.0 << "E" << "-10" << "-2,2";
    QTest::newRow("lire") << "1000" << 20.0 << "L" << "833" << "167";  // 166,6667 up to 167
    // At rate zero the whole gross amount is taxable and the tax is 0.
    QTest::newRow("aliquota zero") << "50" << 0.0 << "E" << "50" << "0";
}

void TestModConti::scorporo()
{
    QFETCH(QString, lordo);
    QFETCH(double, aliquota);
    QFETCH(QString, moneta);
    QFETCH(QString, imponibile);
    QFETCH(QString, imposta);
    const Importo g = *Importo::DaTesto(lordo);
    const Scorporo s = ScorporaLordo(g, aliquota, moneta);
    QCOMPARE(s.Imponibile.Testo(), imponibile);
    QCOMPARE(s.Imposta.Testo(), imposta);
    // The two parts must add up to the gross amount exactly. Rounding each of them on its own
    // could lose or gain a cent.
    QCOMPARE(s.Imponibile + s.Imposta, g);
}

void TestModConti::notaAccredito_data()
{
    QTest::addColumn<QStringList>("scadenze");  // "amount" or "amount paid"
    QTest::addColumn<QString>("dataPrecedente");
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<QString>("motivo");  // empty: the question is asked
    const QString p = QStringLiteral("La registrazione precedente a questa nota di accredito per lo stesso nominativo ");
    QTest::newRow("proposta accettata") << QStringList{"120"} << "2004-03-10" << true << "";
    QTest::newRow("proposta rifiutata") << QStringList{"120"} << "2004-03-10" << false << "";
    // The credit note is dated 02/05/2004. A document of 01/05/2003 is a year and a day older and
    // counts as not found.
    QTest::newRow("nessuna registrazione")
        << QStringList{"120"} << "2003-05-01" << true
        << "Non è stato possibile trovare una registrazione precedente a questa nota di accredito per lo stesso nominativo.";
    QTest::newRow("senza scadenze") << QStringList() << "2004-03-10" << true << p + "non ha scadenze di pagamento/incasso.";
    // With two due dates it is not clear which one the credit note should reduce, so no question
    // is asked even though together they cover it.
    QTest::newRow("due scadenze") << QStringList{"60", "60"} << "2004-03-10" << true
                                  << p + "ha più di una scadenza di pagamento/incasso.";
    // The second word only makes the test fill DataMovimento, which marks the due date as paid.
    QTest::newRow("saldata") << QStringList{"120 pagata"} << "2004-03-10" << true
                             << p + "ha una scadenza di pagamento/incasso che risulta già saldata.";
    // One cent less than the credit note of 50: reducing it would leave a negative amount.
    QTest::newRow("inferiore") << QStringList{"49,99"} << "2004-03-10" << true
                               << p + "ha una scadenza di importo inferiore a quello della nota di accredito che si sta registrando.";
}

void TestModConti::notaAccredito()
{
    QFETCH(QStringList, scadenze);
    QFETCH(QString, dataPrecedente);
    QFETCH(bool, risposta);
    QFETCH(QString, motivo);
    Ditta d;
    d.Db().Esegui(QStringLiteral("INSERT INTO CliFor (idCliFor, nomeAbituale, RagioneSociale1) VALUES (7, 'ROSSI', 'Rossi')"));
    d.Db().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (IdClifor, TipoIVA, NRegistroIVA, NotaAccredito, "
                                 "DataRegistrazione, DataDocumento, NDocumento, ImportoTotale) VALUES (7, 'A', 1, 'N', ?, ?, '15/A', ?)"),
                  {dataPrecedente, dataPrecedente, I("1234,5").PerDb()});
    // Taken before the next insertion, which would replace the last id with that of the credit
    // note.
    const QVariant id = d.Db().UltimoId();
    // A credit note of the same party is never the registration looked for.
    d.Db().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (IdClifor, TipoIVA, NRegistroIVA, NotaAccredito, DataRegistrazione) "
                                 "VALUES (7, 'A', 1, 'S', '2004-04-01')"));
    // Ends up as the id of the last due date inserted. It is compared only in the rows where the
    // question is asked, and those have a single one.
    int idScadenza = -1;
    for (const QString& s : scadenze) {
        const QStringList parti = s.split(QLatin1Char(' '));
        d.Db().Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, DataMovimento) "
                                     "VALUES (?, '2004-04-30', ?, ?)"),
                      {id, Importo::DaTesto(parti.first())->PerDb(), parti.size() > 1 ? QVariant(QStringLiteral("2004-04-30")) : QVariant()});
        idScadenza = int(d.Db().UltimoId());
    }
    // The answer waiting for the question. In the rows that stop at a warning it is never used.
    d.amb.messaggi.risposte = {risposta};
    DomandeUtente domande;
    Esiti esiti;
    const int r = ControllaNotaAccredito(d.Db(), domande, esiti, QStringLiteral("A"), 7, I("50"), QDate(2004, 5, 2), 1);
    // Each path leaves exactly one outcome, either the warning or the question.
    QCOMPARE(esiti.Elenco().size(), 1);
    if (!motivo.isEmpty()) {
        QCOMPARE(r, -1);
        QCOMPARE(esiti.Elenco().first().tipo, Esito::Tipo::Avviso);
        QVERIFY(d.amb.messaggi.mostrati.isEmpty());
        // The same advice follows whatever the reason, so the rows give only the first sentence.
        QCOMPARE(esiti.Messaggi().last(), motivo + QStringLiteral("\r\n\r\nSe questa nota di accredito modifica la scadenza di "
                                                                   "pagamento/incasso di un documento precedente sarà necessario "
                                                                   "modificarla manualmente."));
        return;
    }
    // The id of the due date comes back only if the user agrees; a refusal gives -1, as when no
    // due date is suitable.
    QCOMPARE(r, risposta ? idScadenza : -1);
    QCOMPARE(esiti.Elenco().first().tipo, Esito::Tipo::Domanda);
    QCOMPARE(d.amb.messaggi.mostrati.size(), 1);
    QCOMPARE(d.amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::ChiediConfermaNo);
    // The question shows the new amount, 120 - 50 = 70. Number, date and total come from the
    // document inserted above, and the amounts have two decimals and a thousands separator.
    QCOMPARE(d.amb.messaggi.Ultimo(),
             QStringLiteral("Si sta registrando una nota di accredito che potrebbe modificare la scadenza di un documento precedente "
                            "per lo stesso nominativo.\r\nHo trovato il documento n. 15/A del 10/03/2004 di euro 1.234,50\r\n\r\n"
                            "Vuoi modificare l'importo della scadenza del 30/04/2004\r\nda euro 120,00\r\na euro 70,00?"));
}

void TestModConti::riduciScadenza()
{
    Ditta d;
    d.Db().Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (Importo) VALUES (?)"), {I("120").PerDb()});
    const QVariant id = d.Db().UltimoId();
    QVERIFY(modErroriCondivisione::EseguiScrittura(d.Db(), [&](modErroriCondivisione::Scrittura& s) {
        // The reduction needs a Scrittura, so it runs inside EseguiScrittura. The amount given is
        // the one to take off, not the new one: 120 - 50,01 = 69,99.
        RiduciImportoScadenza(s, id.toInt(), I("50,01"));
    }));
    // No WHERE is needed, because the table holds only the row inserted above.
    QCOMPARE(Importo::DaDb(d.Db().Valore(QStringLiteral("SELECT Importo FROM PrimanotaMovimenti"))).Testo(), QStringLiteral("69,99"));
}

void TestModConti::progressivoIva_data()
{
    QTest::addColumn<int>("progressivo");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("coerente");
    // Numbers 5 and 6 are already recorded, both on 10/03/2004. Dates must not go backwards as
    // numbers grow: 7 may have the same day but not the 9th, and 4 may have the 9th but not the
    // 11th. Equal dates are always accepted.
    QTest::newRow("dopo, stessa data") << 7 << QDate(2004, 3, 10) << true;
    QTest::newRow("dopo, data precedente") << 7 << QDate(2004, 3, 9) << false;
    QTest::newRow("prima, data successiva") << 4 << QDate(2004, 3, 11) << false;
    QTest::newRow("prima, data precedente") << 4 << QDate(2004, 3, 9) << true;
    QTest::newRow("in mezzo, stessa data") << 6 << QDate(2004, 3, 10) << true;
}

void TestModConti::progressivoIva()
{
    QFETCH(int, progressivo);
    QFETCH(QDate, data);
    QFETCH(bool, coerente);
    Ditta d;
    const QString ins = QStringLiteral("INSERT INTO PrimanotaDocumenti (EsercizioIVA, TipoIVA, NRegistroIVA, progrIVA, "
                                       "DataRegistrazione) VALUES (?, ?, ?, ?, ?)");
    d.Db().Esegui(ins, {2004, "V", 1, 5, "2004-03-10"});
    d.Db().Esegui(ins, {2004, "V", 1, 6, "2004-03-10"});
    // Other registers, kinds and years never count.
    d.Db().Esegui(ins, {2004, "V", 2, 1, "2004-12-31"});
    // These rows have number 1 and the last day of 2004. If one of them counted, each number tried
    // here would follow a later date and the rows expected to be coherent would fail.
    d.Db().Esegui(ins, {2004, "A", 1, 1, "2004-12-31"});
    d.Db().Esegui(ins, {2003, "V", 1, 1, "2004-12-31"});
    QCOMPARE(ProgressivoIVACoerente(d.Db(), 2004, QStringLiteral("V"), 1, progressivo, data), coerente);
}

void TestModConti::movimentiOrfani()
{
    Ditta d;
    // An empty firm has no orphans.
    QVERIFY(!EsistonoMovimentiOrfani(Contesto::Corrente()));
    d.Db().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (idPrimanota) VALUES (1)"));
    // The movement carries link 10, which the first article below repeats in
    // LinkPrimanotaMovimenti. That pair is what keeps the article from being an orphan.
    d.Db().Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, LinkGiornaleTestata) VALUES (1, 10)"));
    const QString art = QStringLiteral("INSERT INTO GiornaleTestata (Tipo, DataCompetenza, idPrimanota, LinkPrimanotaMovimenti) "
                                       "VALUES (?, ?, 1, ?)");
    d.Db().Esegui(art, {"M", "2004-05-01", 10});
    d.Db().Esegui(art, {"M", "2003-05-01", 11});  // before the selected year
    d.Db().Esegui(art, {"R", "2004-05-01", 12});  // not a payment article
    QVERIFY(!EsistonoMovimentiOrfani(Contesto::Corrente()));
    // No movement carries link 13, so this article is an orphan. Its date is the last day of the
    // selected year, which shows that the end is included.
    d.Db().Esegui(art, {"M", "2004-12-31", 13});
    QVERIFY(EsistonoMovimentiOrfani(Contesto::Corrente()));
}

void TestModConti::saldoConto()
{
    Ditta d;
    // A blank code gives no text at all, while a code with no entries gives a sentence saying so.
    QVERIFY(!SaldoConto(Contesto::Corrente(), QStringLiteral("  "), QStringLiteral("niente")));
    QCOMPARE(SaldoConto(Contesto::Corrente(), QStringLiteral("002.012.001"), QStringLiteral("Cassa")),
             QStringLiteral("Non ci sono registrazioni su questo conto per questo esercizio"));

    // Adds an article with one row on the account. The two older amount columns are set to 0, so
    // the totals expected below can come only from the euro columns.
    const auto articolo = [&](const char* data, const char* dare, const char* avere) {
        d.Db().Esegui(QStringLiteral("INSERT INTO GiornaleTestata (DataCompetenza) VALUES (?)"), {QString::fromLatin1(data)});
        d.Db().Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, idConto, ImportoDareEuro, ImportoAvereEuro, ImportoDare, "
                                     "ImportoAvere) VALUES (?, '002.012.001', ?, ?, 0, 0)"),
                      {d.Db().UltimoId(), I(dare).PerDb(), I(avere).PerDb()});
    };
    articolo("2003-02-01", "1000", "0");      // the year before counts
    articolo("2004-10-15", "0,1", "250,55");  // the work date counts
    articolo("2004-10-16", "99", "0");        // after the work date
    articolo("2002-12-31", "99", "0");        // more than a year before
    // Debit is 1000 + 0,10 = 1.000,10 and credit 250,55, so the difference is 749,55. Either entry
    // of 99 would show in the total: one falls the day after the work date of 15/10/2004, the
    // other the day before 2003 begins.
    QCOMPARE(SaldoConto(Contesto::Corrente(), QStringLiteral("002.012.001"), QStringLiteral("Cassa")),
             QStringLiteral("Conto 002.012.001 - Cassa\r\n\r\nTotale dare: 1.000,10\r\nTotale avere: 250,55\r\n\r\n"
                            "Differenza: 749,55"));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

QTEST_GUILESS_MAIN(TestModConti)
#include "tst_modConti.moc"
