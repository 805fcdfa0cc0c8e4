#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

#include "DatiProva.h"
#include "FileMetel.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"
#include "platform/Decimale.h"
#include "warehouse/modMetel.h"

using modDatabase::Db;

namespace {

// Opens the company Alfa with its database and two VAT rows; a test that reads through Db()
// creates one first. The currency is a parameter because the import converts list prices into it:
// "E" stands for euro and "L" for lire, as the rows of prezzo_data show.
struct Ditta {
    AmbienteTest amb;
    Ditta(const QString& moneta = QStringLiteral("E"))
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
        amb.contesto.Opzioni.MonetaDefault = moneta;
        // Row 1 is the rate that Importa gives to new articles. Row 2 lets reimportazione tell a
        // rate that was kept from one that was overwritten.
        datiprova::IVA(1, QStringLiteral("Iva 22%"), 22);
        datiprova::IVA(2, QStringLiteral("Iva 10%"), 10);
    }
    // Imports the bytes as one write operation and returns the import's own result. The bytes are
    // taken by value because QBuffer works directly on an array that it does not own and that has
    // to outlive the reading.
    modMetel::Risultato Importa(QByteArray dati, bool aggiorna = false, bool conSigla = true)
    {
        QBuffer b(&dati);
        b.open(QIODevice::ReadOnly);
        modMetel::Opzioni o;
        o.idTabIVA = 1;
        o.aggiornaCostiFornitori = aggiorna;
        o.conSigla = conSigla;
        modMetel::Risultato r;
        // The lambda copies the result out through r, since EseguiSenzaDomande has a return value
        // of its own. That value is dropped here, so a test judges the import by r alone: its
        // errore, its importati and Riuscito().
        modErroriCondivisione::EseguiSenzaDomande(
            Db(), [&](modErroriCondivisione::Scrittura& s) { r = modMetel::Importa(s, amb.contesto, b, o); });
        return r;
    }
};

// The column name is pasted into the SQL because a placeholder can stand for a value but not for
// an identifier, while the code is bound normally. The result stays a QVariant so that the barcode
// test can tell NULL from text.
QVariant Campo(const QString& colonna, const QString& codice)
{
    return Db().Valore(QStringLiteral("SELECT \"%1\" FROM Magazzino WHERE Codice = ?").arg(colonna), {codice});
}

int Articoli() { return Db().Valore(QStringLiteral("SELECT count(*) FROM Magazzino")).toInt(); }

modMetel::Controllo Controlla(QByteArray dati)
{
    QBuffer b(&dati);
    b.open(QIODevice::ReadOnly);
    return modMetel::Controlla(b);
}

}  // namespace

// Qt Test runs the private slots one after the other and calls a slot once for each row added by
// the slot of the same name ending in _data. Row names such as "riga lunga" appear in the output
// of a failure.
class TestModMetel : public QObject {
    Q_OBJECT
private slots:
    void intestazione_data();
    void intestazione();
    void sigla_data();
    void sigla();
    void prezzo_data();
    void prezzo();
    void valutaSconosciuta();
    void barcode_data();
    void barcode();
    void reimportazione();
    void costiFornitori_data();
    void costiFornitori();
    void erroreARiga_data();
    void erroreARiga();
    void righeTroppoLunghe_data();
    void righeTroppoLunghe();
    void campiOltreLaRiga();
    void mutazioni();
};

void TestModMetel::intestazione_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("informazioni");
    // The informazioni text comes from the header alone. The trailing spaces of the description
    // are expected to be kept, so the padding in this literal is part of the test.
    QTest::newRow("020") << File({Articolo("A").Riga()}) << QString()
                         << QStringLiteral("Sigla del produttore: ABC\r\nNumero del listino prezzi: 000042\r\n"
                                           "Decorrenza del listino prezzi: 01/03/2024\r\n"
                                           "Data ultima variazione/immissione: 15/02/2024\r\n"
                                           "Descrizione del listino prezzi: Listino materiale elettrico   ");
    // An older version is recognised but refused: the error names it and no informazioni are
    // given, even though the rest of the header could be shown.
    QTest::newRow("019") << File({Articolo("A").Riga()}, Intestazione("019")) << modMetel::TestoVersione("019") << QString();
    QTest::newRow("non metel") << File({}, Intestazione("020", "LISTINO PREZZI")) << modMetel::TestoNonMetel() << QString();
    QTest::newRow("vuoto") << QByteArray() << modMetel::TestoErroreLettura() << QString();
    QTest::newRow("riga lunga") << File({Articolo("A").Riga(), QByteArray(5000, 'x')})
                                << modMetel::TestoErroreLettura() + QStringLiteral("\r\nRiga 3: riga più lunga di 4096 caratteri")
                                << QString();
    QTest::newRow("intestazione lunga") << File({Articolo("A").Riga()}, Intestazione() + QByteArray(5000, ' '))
                                        << modMetel::TestoErroreLettura() + QStringLiteral("\r\nRiga 1: riga più lunga di 4096 caratteri")
                                        << QString();
}

void TestModMetel::intestazione()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, errore);
    QFETCH(QString, informazioni);
    const modMetel::Controllo c = Controlla(file);
    QCOMPARE(c.errore, errore);
    QCOMPARE(c.informazioni, informazioni);
    QVERIFY(modMetel::TestoVersione("019").endsWith(QStringLiteral("versione 019")));
}

void TestModMetel::sigla_data()
{
    QTest::addColumn<QByteArray>("lungo");
    QTest::addColumn<bool>("conSigla");
    QTest::addColumn<QString>("codice");
    // With the three letters of ABC in front, a code of 13 characters makes 16 and one of 14 makes
    // 17. A single code of 14 turns the prefix off for the whole file, so the short INT01 is
    // stored without it too.
    QTest::newRow("13") << QByteArray("ABCDEFGHIJKLM") << true << QStringLiteral("ABCINT01");
    QTest::newRow("14") << QByteArray("ABCDEFGHIJKLMN") << false << QStringLiteral("INT01");
}

void TestModMetel::sigla()
{
    QFETCH(QByteArray, lungo);
    QFETCH(bool, conSigla);
    QFETCH(QString, codice);
    Ditta d;
    const QByteArray file = File({Articolo("INT01").Riga(), Articolo(lungo).Riga()});
    const modMetel::Controllo c = Controlla(file);
    QVERIFY(c.Valido());
    QCOMPARE(c.ConSigla(), conSigla);
    QCOMPARE(c.avviso, conSigla ? QString() : modMetel::TestoCodiciLunghi());
    // The answer of the check is passed on to the import, which is told whether to prefix and does
    // not get it from the check by itself. Passing a fixed value here would separate the stored
    // code from the warning tested above.
    QVERIFY(d.Importa(file, false, c.ConSigla()).Riuscito());
    QCOMPARE(Campo(QStringLiteral("Descrizione"), codice).toString(), QStringLiteral("Interruttore"));
    QCOMPARE(Articoli(), 2);
}

void TestModMetel::prezzo_data()
{
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QByteArray>("prezzo");
    QTest::addColumn<QByteArray>("unita");
    QTest::addColumn<QByteArray>("valuta");
    QTest::addColumn<double>("atteso");
    // The price field has two implied decimals and is the price of as many pieces as the unit
    // says: 00000012345 is 123.45, and for 10 pieces that gives 12.345 each.
    QTest::newRow("euro in euro") << "E" << QByteArray("00000012345") << QByteArray("000010") << QByteArray("EUR") << 12.345;
    QTest::newRow("lire in lire") << "L" << QByteArray("00000012345") << QByteArray("000001") << QByteArray("ITL") << 123.45;
    // One euro is 1936.27 lire, so 123.45 lire become about 0.0638 euro. The row below goes the
    // other way: 00000000100 is 1.00 euro and gives 1936.27 lire.
    QTest::newRow("lire in euro") << "E" << QByteArray("00000012345") << QByteArray("000001") << QByteArray("ITL")
                                  << 123.45 / 1936.27;
    QTest::newRow("euro in lire") << "L" << QByteArray("00000000100") << QByteArray("000001") << QByteArray("EUR") << 1936.27;
}

void TestModMetel::prezzo()
{
    QFETCH(QString, moneta);
    QFETCH(QByteArray, prezzo);
    QFETCH(QByteArray, unita);
    QFETCH(QByteArray, valuta);
    QFETCH(double, atteso);
    Ditta d(moneta);
    Rec r = Articolo("P1");
    r.prezzo = prezzo;
    r.unita = unita;
    r.valuta = valuta;
    QVERIFY(d.Importa(File({r.Riga()})).Riuscito());
    const double listino = Campo(QStringLiteral("PrezzoListino"), QStringLiteral("ABCP1")).toDouble();
    // The tolerance is relative, because the expected values run from about 0.06 to 1936. At 1e-14
    // it forgives the last bits of a double but not a price rounded to a few decimals.
    QVERIFY2(qAbs(listino - atteso) <= qAbs(atteso) * 1e-14, qPrintable(QString::number(listino, 'g', 17)));
    // Without links the net cost is the list price.
    QCOMPARE(Campo(QStringLiteral("PrezzoNetto"), QStringLiteral("ABCP1")).toDouble(), listino);
}

void TestModMetel::valutaSconosciuta()
{
    Ditta d;
    Rec usd = Articolo("U");
    usd.valuta = "USD";
    const modMetel::Risultato r = d.Importa(File({Articolo("A").Riga(), usd.Riga(), Articolo("B").Riga()}));
    QCOMPARE(r.errore, modMetel::TestoValuta(QStringLiteral("USD")) + QStringLiteral("\r\nRiga 3"));
    QCOMPARE(r.importati, 1);
    QCOMPARE(Articoli(), 1);
}

void TestModMetel::barcode_data()
{
    QTest::addColumn<QByteArray>("candidato");
    QTest::addColumn<QString>("presente");  // the article's barcode before, "-" when it is new
    QTest::addColumn<QVariant>("atteso");
    // Thirteen blanks and thirteen zeros both mean that there is no barcode, and the column must
    // then be NULL and not hold the filler.
    QTest::newRow("vuoto") << QByteArray("             ") << "-" << QVariant();
    QTest::newRow("zeri") << QByteArray("0000000000000") << "-" << QVariant();
    QTest::newRow("nuovo") << QByteArray("8000000000017") << "-" << QVariant(QStringLiteral("8000000000017"));
    // Spaces are removed inside the field as well as around it: of the 13 characters, the 11
    // digits 80000000001 are left and stored.
    QTest::newRow("spazi tolti") << QByteArray(" 80000 000001") << "-" << QVariant(QStringLiteral("80000000001"));
    // This barcode already belongs to ALTRO, which the test inserts first. The article is still
    // imported, only without a barcode, so a duplicate does not refuse the line.
    QTest::newRow("di un altro") << QByteArray("8000000000024") << "-" << QVariant();
    QTest::newRow("di un altro, esistente") << QByteArray("8000000000024") << "" << QVariant();
    QTest::newRow("esistente senza") << QByteArray("8000000000017") << "" << QVariant(QStringLiteral("8000000000017"));
    // A barcode already on the article wins over the one in the file, so a new list does not
    // replace it.
    QTest::newRow("tenuto") << QByteArray("8000000000017") << "1111111111116" << QVariant(QStringLiteral("1111111111116"));
}

void TestModMetel::barcode()
{
    QFETCH(QByteArray, candidato);
    QFETCH(QString, presente);
    QFETCH(QVariant, atteso);
    Ditta d;
    datiprova::Articolo(QStringLiteral("ALTRO"), {{QStringLiteral("Barcode"), QStringLiteral("8000000000024")}});
    // The "-" means that ABCB1 is not inserted beforehand and the import has to create it. An
    // empty text does insert it, with an empty barcode, which takes the import down its update
    // path.
    if (presente != u"-")
        datiprova::Articolo(QStringLiteral("ABCB1"), {{QStringLiteral("Barcode"), presente}});
    QVERIFY(d.Importa(File({Articolo("B1", candidato).Riga()})).Riuscito());
    const QVariant letto = Campo(QStringLiteral("Barcode"), QStringLiteral("ABCB1"));
    // A NULL read from the database may carry a type and then differ from the plain QVariant() of
    // the data rows, so both kinds of null are brought to the same value before the comparison.
    QCOMPARE(letto.isNull() ? QVariant() : letto, atteso);
}

void TestModMetel::reimportazione()
{
    Ditta d;
    // ABCR1 exists before the first import, with values that differ from what the file or the
    // options would give. That shows which columns an update leaves alone and which it rewrites.
    datiprova::Articolo(QStringLiteral("ABCR1"), {{QStringLiteral("idTabIVA"), 2}, {QStringLiteral("Famiglia"), QStringLiteral("FAM")},
                                                  {QStringLiteral("Note"), QStringLiteral("vecchie")}});
    Rec r = Articolo("R1");
    r.sconto = "  SC1 ";
    r.statistica = "ST9";
    QVERIFY(d.Importa(File({r.Riga(), Articolo("R2").Riga()})).Riuscito());
    r.descrizione = "Interruttore bipolare";
    r.prezzo = "00000020000";
    // The statistic code is dropped for the second import while the discount family stays. The
    // notes must then hold only the SC1 line, which proves that they are built anew from the
    // record and not added to.
    r.statistica.clear();
    QVERIFY(d.Importa(File({r.Riga(), Articolo("R2").Riga()})).Riuscito());
    QCOMPARE(Articoli(), 2);
    QCOMPARE(Campo(QStringLiteral("Descrizione"), QStringLiteral("ABCR1")).toString(), QStringLiteral("Interruttore bipolare"));
    // Neither "vecchie" nor a trace of ST9 is left, and the blanks around SC1 are trimmed. R2,
    // whose record has neither code set here, ends with empty notes.
    QCOMPARE(Campo(QStringLiteral("Note"), QStringLiteral("ABCR1")).toString(), QStringLiteral("Famiglia di sconto: SC1\r\n"));
    QCOMPARE(Campo(QStringLiteral("Note"), QStringLiteral("ABCR2")).toString(), QString());
    // The VAT rate of an existing article is kept at 2, while R2, created by the import, gets the
    // 1 set in Importa. Famiglia is kept in the same way.
    QCOMPARE(Campo(QStringLiteral("idTabIVA"), QStringLiteral("ABCR1")).toInt(), 2);
    QCOMPARE(Campo(QStringLiteral("idTabIVA"), QStringLiteral("ABCR2")).toInt(), 1);
    QCOMPARE(Campo(QStringLiteral("Famiglia"), QStringLiteral("ABCR1")).toString(), QStringLiteral("FAM"));
    // The second price counts: 00000020000 is 200.00, and for the 10 pieces of the default unit
    // that is 20.00 each.
    QCOMPARE(Campo(QStringLiteral("PrezzoListino"), QStringLiteral("ABCR1")).toDouble(), 20.0);
    QCOMPARE(Campo(QStringLiteral("Qconfezione"), QStringLiteral("ABCR1")).toDouble(), 10.0);
    QCOMPARE(Campo(QStringLiteral("QRiordino"), QStringLiteral("ABCR1")).toDouble(), 5.0);
    QCOMPARE(Campo(QStringLiteral("UM"), QStringLiteral("ABCR1")).toString(), QStringLiteral("PZ"));
}

void TestModMetel::costiFornitori_data()
{
    QTest::addColumn<bool>("aggiorna");
    QTest::addColumn<QByteArray>("unita");
    QTest::addColumn<double>("nettoArticolo");
    QTest::addColumn<double>("nettoPreferito");
    QTest::addColumn<double>("nettoAltro");
    // List 100; the preferred link has 10 + 5, the other 50.
    QTest::newRow("senza") << false << QByteArray("000001") << 100.0 << 1.0 << 2.0;
    // With the box set each link is recalculated from the list price: 100 less 10 % is 90, less 5
    // % is 85.5, and 100 less 50 % is 50. The article takes the cost of its preferred link. In the
    // row above the links keep 1 and 2 and the article takes the list price.
    QTest::newRow("con") << true << QByteArray("000001") << 85.5 << 85.5 << 50.0;
    // List 100 / 7: the costs are stored unrounded, with the box as without it.
    QTest::newRow("senza, non arrotondato") << false << QByteArray("000007") << 100.0 / 7 << 1.0 << 2.0;
    // 85.5 / 7 is 12.2142857..., so a cost cut to two decimals, 12.21, would fail the comparison.
    QTest::newRow("con, non arrotondato") << true << QByteArray("000007") << 85.5 / 7 << 85.5 / 7 << 50.0 / 7;
}

void TestModMetel::costiFornitori()
{
    QFETCH(bool, aggiorna);
    QFETCH(QByteArray, unita);
    QFETCH(double, nettoArticolo);
    QFETCH(double, nettoPreferito);
    QFETCH(double, nettoAltro);
    Ditta d;
    const qint64 rossi = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("F"));
    const qint64 verdi = datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("F"));
    // The starting cost of 3, like the 1 and 2 given to the links below, matches no expected
    // result of a recalculation, so a value that was not written cannot pass for a calculated one.
    datiprova::Articolo(QStringLiteral("ABCC1"), {{QStringLiteral("PrezzoNetto"), 3}});
    const auto legame = [](qint64 id, const char* pref, double sc1, double sc2, double netto) {
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QStringLiteral("ABCC1")}, {QStringLiteral("IdClifor"), id},
                              {QStringLiteral("Preferenziale"), QString::fromLatin1(pref)}, {QStringLiteral("Sc1"), sc1},
                              {QStringLiteral("Sc2"), sc2}, {QStringLiteral("Sc3"), 0}, {QStringLiteral("PrezzoNetto"), netto}});
    };
    legame(rossi, "S", 10, 5, 1);
    legame(verdi, "N", 50, 0, 2);
    Rec r = Articolo("C1");
    r.prezzo = "00000010000";
    r.unita = unita;
    QVERIFY(d.Importa(File({r.Riga()}), aggiorna).Riuscito());
    QCOMPARE(Campo(QStringLiteral("PrezzoNetto"), QStringLiteral("ABCC1")).toDouble(), nettoArticolo);
    const auto netto = [](qint64 id) {
        return Db().Valore(QStringLiteral("SELECT PrezzoNetto FROM LinkMagazzinoFornitori WHERE IdClifor = ?"), {id}).toDouble();
    };
    QCOMPARE(netto(rossi), nettoPreferito);
    QCOMPARE(netto(verdi), nettoAltro);
}

void TestModMetel::erroreARiga_data()
{
    QTest::addColumn<QByteArray>("quinta");
    QTest::addColumn<QString>("causa");
    QTest::addColumn<bool>("aggiorna");  // "Aggiorna costi fornitori"
    Rec zero = Articolo("E5");
    zero.unita = "000000";
    Rec prezzo = Articolo("E5");
    prezzo.prezzo = "0000001234X";
    Rec unita = Articolo("E5");
    unita.unita = "00001A";
    Rec negativo = Articolo("E5");
    negativo.prezzo = "-0000012345";
    Rec unitaNegativa = Articolo("E5");
    unitaNegativa.unita = "-00010";
    // A fraction of a unit would make 999,999,999.99 into 9.9·10^13.
    Rec frazione = Articolo("E5");
    frazione.prezzo = "99999999999";
    frazione.unita = ".00001";
    // Price and unit are both acceptable here, 999,999,999.99 for one piece. The refusal comes
    // from the link: each discount of -1,000,000 % multiplies by 10,001, and two of them make
    // about 10^17. The links are only recalculated with the box set, hence the true in its row.
    Rec massimo = Articolo("E5");
    massimo.prezzo = "99999999999";
    massimo.unita = "000001";
    QTest::newRow("unità zero") << zero.Riga() << QStringLiteral("unità di prezzo uguale a zero") << false;
    QTest::newRow("prezzo") << prezzo.Riga() << QStringLiteral("prezzo non numerico") << false;
    QTest::newRow("unità") << unita.Riga() << QStringLiteral("unità di prezzo non numerica") << false;
    QTest::newRow("prezzo negativo") << negativo.Riga() << QStringLiteral("prezzo negativo") << true;
    QTest::newRow("unità negativa") << unitaNegativa.Riga() << QStringLiteral("unità di prezzo negativa") << true;
    QTest::newRow("unità sotto 1") << frazione.Riga() << QStringLiteral("unità di prezzo inferiore a 1") << true;
    // The link of E5 has discounts of -1,000,000 %: its cost passes the money range.
    QTest::newRow("costo oltre i limiti") << massimo.Riga() << QStringLiteral("Importo troppo grande") << true;
    // A line of 115 characters is refused as too short, while campiOltreLaRiga shows that one of
    // 121 gets as far as the currency. An empty line counts as short too and is not skipped.
    QTest::newRow("corta") << Articolo("E5").Riga().left(115) << QStringLiteral("riga troppo corta") << false;
    QTest::newRow("vuota") << QByteArray() << QStringLiteral("riga troppo corta") << false;
    QTest::newRow("lunga") << QByteArray(4097, 'x') << QStringLiteral("riga più lunga di 4096 caratteri") << false;
    // A database error: the row is refused by the file itself.
    QTest::newRow("archivio") << Articolo("BLOCCO").Riga() << QStringLiteral("errore dell'archivio: ") << false;
    QTest::newRow("archivio, costi aggiornati") << Articolo("BLOCCO").Riga() << QStringLiteral("errore dell'archivio: ") << true;
}

void TestModMetel::erroreARiga()
{
    QFETCH(QByteArray, quinta);
    QFETCH(QString, causa);
    QFETCH(bool, aggiorna);
    Ditta d;
    // The trigger makes the database itself refuse one code, so the failure comes during the
    // write, after the record has been parsed without error. It must exist before the import runs.
    Db().Esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON Magazzino WHEN NEW.Codice = 'ABCBLOCCO' "
                               "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    // Two links of the refused article: the first one a hostile one, neither may change.
    for (const char* codice : {"ABCE5", "ABCBLOCCO"}) {
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QLatin1String(codice)}, {QStringLiteral("IdClifor"), 1},
                              {QStringLiteral("Preferenziale"), QStringLiteral("S")}, {QStringLiteral("Sc1"), -1000000},
                              {QStringLiteral("Sc2"), -1000000}, {QStringLiteral("Sc3"), 0}, {QStringLiteral("PrezzoNetto"), 7}});
        // The second link has no discounts, so on its own it could be recalculated. It must stay
        // at 7 as well, since a record is written whole or not at all.
        datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"),
                             {{QStringLiteral("CodiceArticolo"), QLatin1String(codice)}, {QStringLiteral("IdClifor"), 2},
                              {QStringLiteral("Preferenziale"), QStringLiteral("N")}, {QStringLiteral("Sc1"), 0},
                              {QStringLiteral("Sc2"), 0}, {QStringLiteral("Sc3"), 0}, {QStringLiteral("PrezzoNetto"), 7}});
    }
    QList<QByteArray> righe{Articolo("E2").Riga(), Articolo("E3").Riga(), Articolo("E4").Riga(), quinta};
    for (int i = 6; i <= 10; ++i)
        righe << Articolo("E" + QByteArray::number(i)).Riga();
    const modMetel::Risultato r = d.Importa(File(righe), aggiorna);
    // Only the start is compared, because the database rows end in a colon and the text of the
    // database error follows it.
    QVERIFY2(r.errore.startsWith(modMetel::TestoErroreLettura() + QStringLiteral("\r\nRiga 5: ") + causa), qPrintable(r.errore));
    QCOMPARE(r.importati, 3);
    // The inner SELECT sorts first so that the joined text has a fixed order. The three articles
    // before the error stay stored, in agreement with importati.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT group_concat(Codice, ',') FROM (SELECT Codice FROM Magazzino ORDER BY Codice)"))
                 .toString(),
             QStringLiteral("ABCE2,ABCE3,ABCE4"));
    // Nothing of the refused record is written.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT group_concat(PrezzoNetto, ',') FROM LinkMagazzinoFornitori")).toString(),
             QStringLiteral("7.0,7.0,7.0,7.0"));
}

void TestModMetel::righeTroppoLunghe_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<int>("righe");  // lines read before the refusal, -1 none refused
    // The limit of 4096 counts the characters without the line ending: this line is 4098 bytes
    // with its CR LF and still passes.
    QTest::newRow("4096") << QByteArray(4096, 'a') + "\r\nb" << -1;
    QTest::newRow("4097") << QByteArray("a\n") + QByteArray(4097, 'a') + "\r\n" << 1;
    QTest::newRow("senza fine riga") << QByteArray(1 << 20, 'a') << 0;
    QTest::newRow("solo LF") << QByteArray("a\nb\nc") << -1;
}

void TestModMetel::righeTroppoLunghe()
{
    QFETCH(QByteArray, dati);
    QFETCH(int, righe);
    QBuffer b(&dati);
    b.open(QIODevice::ReadOnly);
    modMetel::LettoreRighe l(b);
    QString riga;
    int lette = 0;
    for (;;) {
        const auto e = l.Leggi(riga);
        // The number reported is that of the refused line, one more than the lines already
        // returned. A row marked -1 fails here, because the count is never negative.
        if (e == modMetel::LettoreRighe::Esito::TroppoLunga) {
            QCOMPARE(lette, righe);
            QCOMPARE(l.Numero(), qint64(lette + 1));
            return;
        }
        if (e == modMetel::LettoreRighe::Esito::Fine)
            break;
        QVERIFY(!riga.contains(u'\r'));
        QVERIFY(riga.size() <= modMetel::LunghezzaMassimaRiga);
        ++lette;
    }
    // Reaching the end is right only for the rows that expect no refusal; the others must have
    // returned inside the loop.
    QCOMPARE(righe, -1);
}

void TestModMetel::campiOltreLaRiga()
{
    // Fields cut by the line's end are read as far as they go; those past it are empty.
    const QByteArray intera = Articolo("CORTO").Riga();
    // Cut at 128 characters, the record still has all that it needs. The unit of measure and the
    // discount family lie past the cut and come back empty without being an error.
    const auto l = modMetel::LeggiRecord(QString::fromLatin1(intera.left(128)));
    QCOMPARE(l.causa, modMetel::Causa::Nessuna);
    QCOMPARE(l.record.um, QString());
    QCOMPARE(l.record.famigliaSconto, QString());
    Rec unita = Articolo("CORTO");
    // With this unit the cut changes the value: after 121 characters only "10" of "100000" is
    // left, so 123.45 becomes 12.345. The price is filled in although the record is refused for
    // its currency.
    unita.unita = "100000";
    const auto t = modMetel::LeggiRecord(QString::fromLatin1(unita.Riga().left(121)));
    QCOMPARE(t.causa, modMetel::Causa::Valuta);  // the currency is missing, the unit "10" is read
    QCOMPARE(decimale::ToDouble(t.record.prezzo), 12.345);
    // Positions count from 1, so position 3 of "abc" is "c". Asking for more than there is gives
    // what is left, and starting past the end gives an empty text.
    QCOMPARE(modMetel::Campo(QStringLiteral("abc"), 3, 5), QStringLiteral("c"));
    QCOMPARE(modMetel::Campo(QStringLiteral("abc"), 4, 5), QString());
    // Windows-1252: one character per byte, the euro sign included.
    const auto e = modMetel::LeggiRecord(QString());
    QCOMPARE(e.causa, modMetel::Causa::RigaCorta);
    QByteArray dati = "\x80\xe0\x81x\r\n";
    QBuffer b(&dati);
    b.open(QIODevice::ReadOnly);
    modMetel::LettoreRighe r(b);
    QString riga;
    QCOMPARE(r.Leggi(riga), modMetel::LettoreRighe::Esito::Riga);
    // Fields are found by position, so each byte must become exactly one character. 0x81 has no
    // character in Windows-1252 and still has to take its place; dropping it would shift every
    // field after it.
    QCOMPARE(riga.size(), 4);
    QCOMPARE(riga.left(2), QStringLiteral("€à"));
}

void TestModMetel::mutazioni()
{
    // Seeded damage to good lines: cut, lengthened, bytes changed, bytes outside the code page.
    // Every line gives a record or a named cause, and a damaged file imports or names its line.
    QRandomGenerator caso(4049);
    // The third line is a header, which is fed to the article parser as a line of the wrong kind.
    const QList<QByteArray> buone{Articolo("M1", "8000000000017").Riga(), Articolo("M2").Riga(), Intestazione()};
    Ditta d;
    for (int prova = 0; prova < 400; ++prova) {
        QByteArray riga = buone.at(caso.bounded(buone.size()));
        switch (caso.bounded(4)) {
        case 0: riga.truncate(caso.bounded(riga.size() + 1)); break;
        // Up to 4999 digits are added, so some lines pass the 4096 limit and others are merely
        // longer than a record.
        case 1: riga.append(QByteArray(caso.bounded(5000), char('0' + caso.bounded(10)))); break;
        case 2:
            // The bound is drawn again at each turn, so between 1 and 8 bytes are replaced. The
            // line is still whole here, since one case runs per trial, and bounded() gets a size
            // above 0.
            for (int i = 0; i < 1 + caso.bounded(8); ++i)
                riga[caso.bounded(riga.size())] = char(caso.bounded(256));
            break;
        default:
            for (int i = 0; i < 1 + caso.bounded(8); ++i)
                riga[caso.bounded(riga.size())] = "\x81\x8d\x8f\x90\x9d"[caso.bounded(5)];
            break;
        }
        riga.replace('\n', ' ');
        const auto l = modMetel::LeggiRecord(QString::fromLatin1(riga));
        // An unknown currency is left out of the cause text check because its message comes from
        // TestoValuta, which needs the currency found.
        if (l.causa == modMetel::Causa::Nessuna)
            QVERIFY(!l.record.codice.endsWith(u' '));
        else
            QVERIFY(l.causa == modMetel::Causa::Valuta || !modMetel::TestoCausa(l.causa).isEmpty());
        const QByteArray file = File({Articolo("M0").Riga(), riga});
        QVERIFY(Controlla(file).Valido() || Controlla(file).errore.startsWith(modMetel::TestoErroreLettura()));
        const modMetel::Risultato r = d.Importa(file, true);
        QVERIFY2(r.Riuscito() || r.errore.contains(QStringLiteral("\r\nRiga 3")), qPrintable(r.errore));
        QVERIFY(r.importati >= 1);
    }
}

// The tests need no window, so the main function is the one without a GUI. The .moc is included
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestModMetel)
#include "tst_modMetel.moc"
