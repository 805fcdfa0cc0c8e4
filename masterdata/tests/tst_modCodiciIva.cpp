// VAT codes: the checks of a code and of its natures, a code booked documents use keeping its
// rate and flags, and the change of the articles' code.
#include <optional>
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "SalvaRecord.h"
#include "core/Record.h"
#include "core/TipiDocumento.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "masterdata/CodiceIva.h"
#include "masterdata/modCodiciIva.h"
#include "platform/Database.h"

using namespace modCodiciIva;

namespace {

// Tests the checks on a VAT code, the refusal to alter a code that stored rows use, and the move
// of articles from one code to another. The parsing and validation tests pass plain text to
// functions and need no database. The others build a Ditta first, which enters a test company and
// fills its tables. Usa then makes a code count as used, Cambia alters a record in memory, and the
// tests save it and read the column back. Each test or data row gets its own Ditta, so a change
// made in one does not show in the next.
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Iva"));
        modDatabase::ApriDatabase();
        // The key doubles as the rate, so code 22 is stored with Aliquota 22 and Descrizione "Iva
        // 22". The flags and PercDetr are not given here.
        for (int c : {4, 10, 22})
            Db().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota) VALUES (?, ?, ?)"),
                        {c, QStringLiteral("Iva %1").arg(c), c});
        // Two articles stand on 22, one on 10 and none on 4. The tests of the articles' change
        // rely on this: 22 to 4 touches two articles, 4 to 22 finds none.
        const QString art = QStringLiteral("INSERT INTO Magazzino (Codice, idTabIVA) VALUES (?, ?)");
        Db().Esegui(art, {"A1", 22});
        Db().Esegui(art, {"A2", 22});
        Db().Esegui(art, {"B1", 10});
    }
    db::Connessione& Db() { return modDatabase::Db(); }
    // Gives the whole article table as one string, such as "A1=22 A2=22 B1=10", so one comparison
    // also catches an article changed by mistake. The ORDER BY keeps the string stable.
    QString Codici()
    {
        QStringList t;
        for (const QVariantList& r : Db().Righe(QStringLiteral("SELECT Codice, idTabIVA FROM Magazzino ORDER BY Codice")))
            t << r.at(0).toString() + QLatin1Char('=') + r.at(1).toString();
        return t.join(QLatin1Char(' '));
    }
    // The column name goes into the SQL text because a placeholder can bind values only, so pass
    // names fixed in the tests.
    QVariant Colonna(const QString& colonna, int codice)
    {
        return Db().Valore(QStringLiteral("SELECT %1 FROM TabellaIVA WHERE idTabIVA = ?").arg(colonna), {codice});
    }
};

// A stored row of `tabella` (a document kind's rows or a registration's VAT rows) on `codice`.
void Usa(const QString& tabella, int codice)
{
    // A registration's VAT rows have their own key columns and amounts; any other table name is
    // taken as a document kind's rows. Both branches write 1 for the identifying columns, and each
    // test calls this at most once per table.
    if (tabella == u"PrimanotaIVA")
        datiprova::Inserisci(tabella, {{QStringLiteral("idPrimanota"), 1}, {QStringLiteral("nOrdine"), 1},
                                       {QStringLiteral("idTabIVA"), codice}, {QStringLiteral("Imponibile"), 100},
                                       {QStringLiteral("ImportoIVA"), 22}});
    else
        datiprova::Inserisci(tabella, {{QStringLiteral("idDocumento"), 1}, {QStringLiteral("NumeroRiga"), 1},
                                       {QStringLiteral("Codice"), QString()}, {QStringLiteral("Descrizione"), QStringLiteral("Riga")},
                                       {QStringLiteral("quantita"), 1}, {QStringLiteral("Prezzo"), 100},
                                       {QStringLiteral("idTabIVA"), codice}});
}

// Changes one column of a code as the window would; returns the value the column then stores.
QVariant Cambia(CodiceIva& i, const QString& colonna)
{
    // Pointers to members tie each column name to its flag, so a new flag needs one more entry
    // here and its name in codiceUsato_data.
    const std::pair<const char*, bool CodiceIva::*> caselle[] = {
        {"Esente", &CodiceIva::Esente},
        {"NonImponibile", &CodiceIva::NonImponibile},
        {"EsclusoFuoriCampo", &CodiceIva::EsclusoFuoriCampo},
        {"NonEsposta", &CodiceIva::NonEsposta},
        {"IgnoraInElencoCliFor", &CodiceIva::IgnoraInElencoCliFor},
        {"ReverseCharge", &CodiceIva::ReverseCharge}};
    for (const auto& [nome, casella] : caselle)
        if (colonna == QLatin1String(nome)) {
            // The flag is inverted but "S" is returned whatever the result, which holds only for a
            // flag that starts off, as on the codes Ditta inserts.
            i.*casella = !(i.*casella);
            return QStringLiteral("S");
        }
    // The record keeps the rate as typed text while the column is compared as a number, hence "23"
    // assigned and 23.0 returned.
    if (colonna == u"Aliquota") {
        i.Aliquota = QStringLiteral("23");
        return 23.0;
    }
    if (colonna == u"PercDetr") {
        i.PercDetr = QStringLiteral("50");
        return 50;
    }
    // Any name not matched above ends here, so a misspelt column would change the description
    // without notice.
    i.Descrizione = QStringLiteral("Ordinaria");
    return QStringLiteral("Ordinaria");
}

}  // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data is not a test: it
// fills the table whose rows are fed one by one to the slot of the same name.
class TestModCodiciIva : public QObject {
    Q_OBJECT

private slots:
    void codice_data();
    void codice();
    void aliquota_data();
    void aliquota();
    void validazione_data();
    void validazione();
    void codiceUsato_data();
    void codiceUsato();
    void usatoDopoIControlli();
    void aliquotaRiscrittaUguale();
    void modificaArticoli_data();
    void modificaArticoli();
    void modificaConBloccoAnnullata();
    void modificaArticoliDiCodiceUsato();
};

void TestModCodiciIva::codice_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("codice");  // -1: refused
    QTest::newRow("semplice") << "22" << 22;
    QTest::newRow("zero iniziale") << "05" << -1;
    QTest::newRow("zero") << "0" << -1;
    // The largest signed 32-bit integer is accepted, and the next row, one higher, must be refused
    // rather than wrap round to a negative key.
    QTest::newRow("massimo") << "2147483647" << 2147483647;
    QTest::newRow("oltre la chiave") << "2147483648" << -1;
    // Twenty digits overflow even a 64-bit integer, so converting to a wider type before the range
    // check would not be enough to read it.
    QTest::newRow("molto lungo") << "99999999999999999999" << -1;
    QTest::newRow("lettere") << "2a" << -1;
    QTest::newRow("segno") << "-4" << -1;
    QTest::newRow("vuoto") << "" << -1;
}

void TestModCodiciIva::codice()
{
    QFETCH(QString, testo);
    QFETCH(int, codice);
    const auto c = LeggiCodice(testo);
    // The -1 of the refused rows maps to an empty optional. The value is read only when present,
    // since dereferencing an empty optional is undefined.
    QCOMPARE(c.has_value(), codice >= 0);
    if (c)
        QCOMPARE(*c, codice);
}

void TestModCodiciIva::aliquota_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("mostrata");  // empty: refused
    QTest::newRow("intera") << "22" << "22";
    QTest::newRow("decimale") << "22,5" << "22,5";
    QTest::newRow("due decimali") << "4,75" << "4,75";
    // The rate is shown without useless zeros: "10,00" is read and written back as "10".
    QTest::newRow("zeri finali") << "10,00" << "10";
    // A blank rate is accepted and becomes zero, unlike a blank code, which is refused.
    QTest::newRow("vuota") << "" << "0";
    // Two digits before the comma are the limit, so 100 is refused; "1,255" below shows the same
    // limit of two after it.
    QTest::newRow("tre cifre") << "100" << "";
    QTest::newRow("tre decimali") << "1,255" << "";
    QTest::newRow("lettere") << "iva" << "";
    QTest::newRow("negativa") << "-4" << "";
}

void TestModCodiciIva::aliquota()
{
    QFETCH(QString, testo);
    QFETCH(QString, mostrata);
    const auto a = LeggiAliquota(testo);
    // An empty expected text can stand for refusal because even a zero rate is shown as "0".
    QCOMPARE(a.has_value(), !mostrata.isEmpty());
    if (a)
        QCOMPARE(TestoAliquota(*a), mostrata);
}

void TestModCodiciIva::validazione_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<int>("nature");  // bits: esente, non imponibile, escluso, non esposta, ignora
    QTest::addColumn<QStringList>("messaggi");
    QTest::newRow("valido") << "22" << "Iva 22" << "22" << 0 << QStringList();
    QTest::newRow("esente") << "1" << "Esente" << "" << 1 << QStringList();
    QTest::newRow("una sola natura, ognuna") << "1" << "x" << "" << 16 << QStringList();
    QTest::newRow("esente e non imponibile") << "1" << "x" << "" << 3 << QStringList{TestoNatureMultiple()};
    // 20 is 4 + 16, escluso with ignora. Together with 3 (1 + 2) and 31 (all five bits) it shows
    // that two natures clash even when they are not neighbours, while 16 alone passes.
    QTest::newRow("esclusa e ignora") << "1" << "x" << "" << 20 << QStringList{TestoNatureMultiple()};
    QTest::newRow("tutte") << "1" << "x" << "" << 31 << QStringList{TestoNatureMultiple()};
    // The natures here are 3, a clash, yet only the missing fields are reported: the message on
    // natures is left out when these errors are present.
    QTest::newRow("codice e descrizione mancanti") << "" << "" << "" << 3
                                                  << QStringList{"Codice mancante", "Descrizione mancante"};
    QTest::newRow("codice con zero") << "05" << "x" << "" << 0 << QStringList{"Codice non corretto"};
    // Errors of different fields are gathered in one pass, code first and description second,
    // rather than stopping at the first.
    QTest::newRow("codice troppo lungo") << "99999999999" << "" << "" << 0
                                         << QStringList{"Codice non corretto", "Descrizione mancante"};
    QTest::newRow("aliquota illeggibile") << "7" << "x" << "2,2,2" << 0 << QStringList{"Aliquota non corretta"};
}

void TestModCodiciIva::validazione()
{
    QFETCH(QString, codice);
    QFETCH(QString, descrizione);
    QFETCH(QString, aliquota);
    QFETCH(int, nature);
    QFETCH(QStringList, messaggi);
    Nature n;
    // Each mask leaves zero or its own bit, and the conversion to bool turns any nonzero result,
    // such as 16, into true.
    n.Esente = nature & 1;
    n.NonImponibile = nature & 2;
    n.EsclusoFuoriCampo = nature & 4;
    n.NonEsposta = nature & 8;
    n.IgnoraInElencoCliFor = nature & 16;
    const EsitoValidazione e = ValidaCodiceIva(codice, descrizione, aliquota, QString(), n);
    QCOMPARE(e.messaggi, messaggi);
    QCOMPARE(e.valido, messaggi.isEmpty());
    // A blank rate comes back as "0", while other text comes back as typed, even the unreadable
    // "2,2,2". The blank percentage passed above likewise returns as "0".
    QCOMPARE(e.aliquota, aliquota.isEmpty() ? QStringLiteral("0") : aliquota);
    QCOMPARE(e.percDetr, QStringLiteral("0"));
}

void TestModCodiciIva::codiceUsato_data()
{
    QTest::addColumn<QString>("tabella");  // the rows using code 22; empty: only code 10 is used
    QTest::addColumn<QString>("colonna");  // the column of code 22 changed
    QStringList tabelle;
    // The tables come from the program's own list of document kinds, so a kind added there is
    // tested here without further work. PrimanotaIVA is added by hand, and the empty name stands
    // for the unused case.
    for (const TipologiaDocumento& k : TipiDocumento::Elenco())
        tabelle << k.Righe();
    tabelle << QStringLiteral("PrimanotaIVA") << QString();
    // Every table is crossed with the nine columns, so the check must look in each table for each
    // locked column.
    for (const QString& t : tabelle)
        for (const char* c : {"Aliquota", "PercDetr", "Esente", "NonImponibile", "EsclusoFuoriCampo", "NonEsposta",
                              "IgnoraInElencoCliFor", "ReverseCharge", "Descrizione"})
            QTest::addRow("%s, %s", t.isEmpty() ? "non usato" : qPrintable(t), c) << t << QString::fromLatin1(c);
}

void TestModCodiciIva::codiceUsato()
{
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    Ditta d;
    Contesto& ctx = d.amb.contesto;
    // In the unused case both tables do hold rows, but on code 10. A check that only asked whether
    // the tables were empty would wrongly lock code 22.
    if (tabella.isEmpty()) {
        Usa(QStringLiteral("RigheFatture"), 10);
        Usa(QStringLiteral("PrimanotaIVA"), 10);
    } else {
        Usa(tabella, 22);
    }
    // Only the description may still change on a used code; the rate, the percentage and the six
    // flags are fixed.
    const bool fissa = !tabella.isEmpty() && colonna != u"Descrizione";
    // Read before the change, so a refused save can be compared with what was stored.
    const QVariant prima = d.Colonna(colonna, 22);
    auto codice = CodiceIva::Leggi(ctx, 22);
    QVERIFY(codice);
    const QVariant nuovo = Cambia(*codice, colonna);
    DomandePolitica no(false);
    const Esiti e = codice->Valida(ctx, no);
    if (fissa) {
        QCOMPARE(e.Messaggi(), QStringList{TestoCodiceUsato()});
        QCOMPARE(e.CampoFuoco(), colonna);
        // Where the command is, as the menus show it.
        QVERIFY(TestoCodiceUsato().endsWith(QStringLiteral("con il menu \"Azioni/Modifica codice I.V.A.\" della finestra \"Magazzino\" "
                                                           "(menu \"Archivi/Magazzino\" della finestra principale).")));
    } else {
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(u'|')));
    }
    // The write takes the check again by itself.
    QCOMPARE(SalvaRecordSenzaDomande(*codice, ctx), !fissa);
    // A refusal must leave the old value in the table, and an accepted save must store the one
    // Cambia announced.
    QCOMPARE(d.Colonna(colonna, 22), fissa ? prima : nuovo);
    // Neither outcome may leave a transaction open on the shared connection.
    QVERIFY(!d.Db().InTransazione());
}

// Another user books an invoice on the code between the checks and the write.
void TestModCodiciIva::usatoDopoIControlli()
{
    Ditta d;
    Contesto& ctx = d.amb.contesto;
    auto codice = CodiceIva::Leggi(ctx, 22);
    QVERIFY(codice);
    codice->Aliquota = QStringLiteral("23");
    DomandePolitica no(false);
    // The checks pass because no row uses code 22 yet; the row inserted next makes that answer out
    // of date.
    QVERIFY(codice->Valida(ctx, no).Valido());
    Usa(QStringLiteral("RigheFatture"), 22);
    QVERIFY(!SalvaRecordSenzaDomande(*codice, ctx));
    QCOMPARE(d.Colonna(QStringLiteral("Aliquota"), 22).toDouble(), 22.0);
    CodiceIva::Scritto scritto;
    // Calls the write directly to see its reason as well as its failure. The variable scritto
    // lives outside the lambda, so the reason outlasts the failed write.
    QVERIFY(!modErroriCondivisione::EseguiSenzaDomande(d.Db(), [&](modErroriCondivisione::Scrittura& s) { scritto = codice->Scrivi(s, ctx); }));
    QCOMPARE(scritto.rifiuto, TestoCodiceUsato());
}

// A used code saved with its rate typed another way ("22,00") and blank percentage changes nothing.
void TestModCodiciIva::aliquotaRiscrittaUguale()
{
    Ditta d;
    Contesto& ctx = d.amb.contesto;
    Usa(QStringLiteral("RigheFatture"), 22);
    auto codice = CodiceIva::Leggi(ctx, 22);
    QVERIFY(codice);
    // As text "22,00" differs from the stored 22, so the check has to compare numbers, or a mere
    // save would be refused on a used code. Completa comes first, so the check sees the completed
    // fields.
    codice->Aliquota = QStringLiteral("22,00");
    codice->Completa();
    DomandePolitica no(false);
    QVERIFY(codice->Valida(ctx, no).Valido());
    QVERIFY(SalvaRecordSenzaDomande(*codice, ctx));
}

void TestModCodiciIva::modificaArticoli_data()
{
    QTest::addColumn<QVariant>("vecchio");
    QTest::addColumn<QVariant>("nuovo");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("chiude");
    QTest::addColumn<QString>("articoli");
    // The 2 is the count of articles on code 22, A1 and A2.
    const QString domanda = QStringLiteral("Questo comando modificherà il codice I.V.A. di 2 articoli di magazzino: sei sicuro di voler proseguire?");
    const QString prima = QStringLiteral("A1=22 A2=22 B1=10");
    // The question is recorded among the messages too, ahead of the outcome. The function returns
    // true only in this row, where the articles were changed.
    QTest::newRow("confermata") << QVariant(22) << QVariant(4) << QList<bool>{true}
                                << QStringList{domanda, QStringLiteral("Il codice I.V.A. è stato modificato")} << true
                                << "A1=4 A2=4 B1=10";
    QTest::newRow("rifiutata") << QVariant(22) << QVariant(4) << QList<bool>{false} << QStringList{domanda} << false << prima;
    // The Yes supplied here goes unused: with no article on code 4 the command stops before
    // asking. The same holds for the two rows where a code is not chosen, passed as a null
    // QVariant.
    QTest::newRow("nessun articolo")
        << QVariant(4) << QVariant(22) << QList<bool>{true}
        << QStringList{"Impossibile proseguire: non ci sono articoli di magazzino con il vecchio codice I.V.A."} << false << prima;
    QTest::newRow("nuovo non scelto") << QVariant(22) << QVariant() << QList<bool>{true}
                                      << QStringList{"E' necessario selezionare entrambi i codici I.V.A."} << false << prima;
    QTest::newRow("vecchio non scelto") << QVariant() << QVariant(4) << QList<bool>{true}
                                        << QStringList{"E' necessario selezionare entrambi i codici I.V.A."} << false << prima;
}

void TestModCodiciIva::modificaArticoli()
{
    QFETCH(QVariant, vecchio);
    QFETCH(QVariant, nuovo);
    QFETCH(QList<bool>, risposte);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, chiude);
    QFETCH(QString, articoli);
    Ditta d;
    // The answers must be in place before the call, which asks its question while it runs.
    d.amb.messaggi.risposte = risposte;
    DomandeUtente domande;
    Esiti esiti;
    QCOMPARE(ModificaCodiceIvaArticoli(d.Db(), domande, esiti, vecchio, nuovo), chiude);
    QCOMPARE(esiti.Messaggi(), messaggi);
    QCOMPARE(d.Codici(), articoli);
    QVERIFY(!d.Db().InTransazione());
}

void TestModCodiciIva::modificaConBloccoAnnullata()
{
    Ditta d;
    db::Connessione altro(modDatabase::NomeFileDatabase());
    // Held in an optional so that reset can end the transaction at a chosen point, before the end
    // of the test.
    std::optional<db::Transazione> unitaAltro(std::in_place, altro);  // another user writing
    QList<int> pause;
    // Replaces the wait between attempts with one that only notes its length, so the test does not
    // sleep. The previous one is kept to be put back.
    const auto prima = modErroriCondivisione::ImpostaPausa([&](int ms) { pause << ms; });
    d.amb.messaggi.risposte = {true, false};  // Yes to the question, Cancel to Retry/Cancel
    DomandeUtente domande;
    Esiti esiti;
    QVERIFY(!ModificaCodiceIvaArticoli(d.Db(), domande, esiti, 22, 4));
    // Put back as soon as the call returns, since the replacement refers to the local list pause,
    // which ends with this test.
    modErroriCondivisione::ImpostaPausa(prima);
    // Two waits of one second are expected, and the last message shown must be the Retry/Cancel
    // one, which the second answer cancels.
    QCOMPARE(pause, (QList<int>{1000, 1000}));
    QCOMPARE(d.amb.messaggi.mostrati.last().tipo, Messaggi::Tipo::RiprovaAnnulla);
    // The other user's transaction ends first, so that reading the articles does not compete with
    // it.
    unitaAltro.reset();
    QCOMPARE(d.Codici(), QStringLiteral("A1=22 A2=22 B1=10"));
}

// The way to a new rate: the articles move to the new code, booked rows keep the old one.
void TestModCodiciIva::modificaArticoliDiCodiceUsato()
{
    Ditta d;
    // With code 22 used by both an invoice row and a registration, editing it would be refused,
    // but moving the articles off it must still work.
    Usa(QStringLiteral("RigheFatture"), 22);
    Usa(QStringLiteral("PrimanotaIVA"), 22);
    d.amb.messaggi.risposte = {true};
    DomandeUtente domande;
    Esiti esiti;
    QVERIFY(ModificaCodiceIvaArticoli(d.Db(), domande, esiti, 22, 4));
    QCOMPARE(esiti.Messaggi().last(), QStringLiteral("Il codice I.V.A. è stato modificato"));
    QCOMPARE(d.Codici(), QStringLiteral("A1=4 A2=4 B1=10"));
    // The table holds just the row inserted above, so no WHERE is needed. It must still say 22:
    // the move touches the articles alone.
    QCOMPARE(d.Db().Valore(QStringLiteral("SELECT idTabIVA FROM RigheFatture")).toInt(), 22);
    QCOMPARE(d.Db().Valore(QStringLiteral("SELECT idTabIVA FROM PrimanotaIVA")).toInt(), 22);
}

QTEST_GUILESS_MAIN(TestModCodiciIva)
#include "tst_modCodiciIva.moc"
