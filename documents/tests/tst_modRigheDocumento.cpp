/*
 * Checks how document rows are stored in the database, read back and tidied up. Each test runs in
 * a fresh environment with its own open database; NuovaTestata creates the document header that
 * the rows belong to, and Scrivi saves rows through ScriviVoci. Results are then seen from two
 * sides: Memorizzate queries the table directly and shows what is really stored, while LeggiVoci
 * and LettoreVoci give the rows as the program sees them, with prices converted, descriptions
 * wrapped and rows sorted on request. The remaining tests work in memory, on description
 * splitting, trailing empty rows and customer notes, or check that wrong arguments are refused.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "DatiProva.h"
#include "documents/modRigheDocumento.h"

using namespace modRigheDocumento;

namespace {

// The table used for writing and reading. Memorizzate names the same table inside its query, so
// the two have to change together.
const QString Righe = QStringLiteral("RigheFatture");

// The VAT code, the unit and the discount stay unset, so a test that needs them fills them in
// afterwards.
RigaDocumento Riga(const QString& codice, const QString& descrizione, const QString& quantita = QStringLiteral("1"),
                   const QString& prezzo = QStringLiteral("10"))
{
    RigaDocumento r;
    r.Codice = codice;
    r.Descrizione = descrizione;
    r.Quantita = modRigheDocumento::NumeroRiga(quantita);
    r.Prezzo = modRigheDocumento::NumeroRiga(prezzo);
    return r;
}

// Returns the id of a new header with a customer of its own. The counter is static and goes on
// across tests, so numbers and customer names do not repeat within a run. The name uses the value
// before the increment: the first header has number 1 and customer ROSSI0.
qint32 NuovaTestata()
{
    static int numero = 0;
    const qint64 cliente = datiprova::CliFor(QStringLiteral("ROSSI%1").arg(numero));
    return qint32(datiprova::Inserisci(QStringLiteral("TestataFatture"), {{QStringLiteral("Numero"), ++numero},
                                                                           {QStringLiteral("Anno"), 2026},
                                                                           {QStringLiteral("IdClifor"), cliente}}));
}

void Scrivi(qint32 id, const VociDocumento& voci, const QString& moneta = QStringLiteral("E"))
{
    // ScriviVoci works inside a write operation, which EseguiSenzaDomande supplies to the lambda.
    // The currency passed is the one the prices are expressed in, not the one they are stored in.
    modErroriCondivisione::EseguiSenzaDomande(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) { ScriviVoci(s, Contesto::Corrente(), Righe, id, voci, moneta); });
}

QList<QVariantList> Memorizzate(qint32 id)
{
    // The tests pick columns by position, so their order counts: 3 is the quantity, 4 the price, 5
    // the discount, 6 the unit, 7 the VAT code and 8 the compound discount text. Reading past
    // LeggiVoci keeps conversions and defaults out of the picture.
    return modDatabase::Db().Righe(
        QStringLiteral("SELECT NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, UM, idTabIVA, ScontoTxt FROM RigheFatture "
                       "WHERE idDocumento = ? ORDER BY NumeroRiga"),
        {id});
}

}  // namespace

class TestRigheDocumento : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test, and around each single row of a data table
    // too.
    void init();
    void cleanup();

    void spezza_data();
    void spezza();
    void scriviRiscriviAccorciaAllunga();
    void campiMemorizzati();
    void conversioneMonete_data();
    void conversioneMonete();
    void letturaEsatta_data();
    void letturaEsatta();
    void letturaACapo();
    void lettoreDiPiuDocumenti();
    void ordinePerCodice();
    void righeVuoteFinaliENote();
    void erroriInterni();

private:
    // Created in init and destroyed in cleanup. It also records the messages shown, which
    // erroriInterni examines.
    std::unique_ptr<AmbienteTest> amb;
};

void TestRigheDocumento::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    // Options and text settings go back to their defaults, so a currency or a sort order changed
    // by one test does not reach the next.
    OpzioniProgramma = OpzioniProgrammaT();
    ImpostazioniTesto = ImpostazioniTestoT();
    QVERIFY(modDatabase::ApriDatabase());
    // Tests take euro as the company's currency unless they set another one, so this value comes
    // after the database has been opened.
    OpzioniProgramma.MonetaDefault = QStringLiteral("E");
}

void TestRigheDocumento::cleanup() { amb.reset(); }

void TestRigheDocumento::spezza_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QStringList>("righe");
    const QString cento = QStringLiteral("Tubo in rame ricotto per impianti idraulici e di riscaldamento, "
                                         "diametro 18 mm, rotolo da 50 metri");
    // A line breaks after a space and keeps it, so joining the pieces gives back the original
    // text. The first piece has 34 characters, because the next word, idraulici, would run past
    // 40.
    QTest::newRow("cento caratteri") << cento << 40
                                     << QStringList{QStringLiteral("Tubo in rame ricotto per impianti "),
                                                    QStringLiteral("idraulici e di riscaldamento, diametro "),
                                                    QStringLiteral("18 mm, rotolo da 50 metri")};
    QTest::newRow("parola di 45") << QString(45, u'X') << 40 << QStringList{QString(40, u'X'), QString(5, u'X')};
    // One character over the width is enough for a second line: with no space to use, the cut
    // falls exactly at 40.
    QTest::newRow("41 senza spazi") << QString(41, u'Y') << 40 << QStringList{QString(40, u'Y'), QStringLiteral("Y")};
    // A space too near the start is not used: breaking at the sixth character of 15 would leave a
    // very short line, so the line is filled to 15 and the other 12 letters follow.
    QTest::newRow("spazio entro dieci") << QStringLiteral("ABCDE FGHIJKLMNOPQRSTUVWXYZ") << 15
                                        << QStringList{QStringLiteral("ABCDE FGHIJKLMN"), QStringLiteral("OPQRSTUVWXYZ")};
    QTest::newRow("corta") << QStringLiteral("breve") << 40 << QStringList{QStringLiteral("breve")};
    // An empty text gives one empty line, not an empty list.
    QTest::newRow("vuota") << QString() << 40 << QStringList{QString()};
    // A character beyond the first 65536 is two halves in the text: a line never ends between them.
    const QString chiave = QString::fromUcs4(U"\U0001F527");
    // 39 letters and the two halves make 41, so the line stops at 39 and the whole character moves
    // down. In the next case 38 and two make exactly 40, and it stays.
    QTest::newRow("carattere doppio sul taglio") << QString(39, u'X') + chiave + QStringLiteral("ABC") << 40
                                                 << QStringList{QString(39, u'X'), chiave + QStringLiteral("ABC")};
    QTest::newRow("carattere doppio entro la riga") << QString(38, u'X') + chiave + QStringLiteral("ABC") << 40
                                                    << QStringList{QString(38, u'X') + chiave, QStringLiteral("ABC")};
    // A double character does not fit in a width of 1. It gets a line of its own, two units long,
    // because otherwise the splitting could never move forward.
    QTest::newRow("caratteri doppi, larghezza 1") << chiave + chiave << 1 << QStringList{chiave, chiave};
    // Two units fit in 3 but four do not, so each line takes one character and stays one unit
    // short.
    QTest::newRow("caratteri doppi, larghezza 3") << chiave + chiave + chiave << 3 << QStringList{chiave, chiave, chiave};
}

void TestRigheDocumento::spezza()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    QFETCH(QStringList, righe);
    const QStringList linee = SpezzaDescrizione(testo, larghezza);
    QCOMPARE(linee, righe);
    // Checked apart from the expected lists, so the rule on halves holds for each table row,
    // including ones added later.
    for (const QString& l : linee)
        QVERIFY(l.isEmpty() || (!l.front().isLowSurrogate() && !l.back().isHighSurrogate()));
}

void TestRigheDocumento::scriviRiscriviAccorciaAllunga()
{
    const qint32 id = NuovaTestata();
    const qint32 altro = NuovaTestata();
    VociDocumento cinque;
    for (int i = 1; i <= 5; ++i)
        cinque << Riga(QStringLiteral("A%1").arg(i), QStringLiteral("riga %1").arg(i));
    Scrivi(id, cinque);
    // A second document in the same table, to show that rewriting or emptying the first leaves the
    // rows of others alone.
    Scrivi(altro, {Riga(QStringLiteral("Z"), QStringLiteral("di un altro documento"))});
    QCOMPARE(Memorizzate(id).size(), 5);
    QCOMPARE(LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, QStringLiteral("E"), QString()), cinque);

    // A3, A4 and A5 remain and must be stored as rows 1, 2 and 3: numbers follow the position in
    // the list, with no gap left by the rows removed.
    const VociDocumento tre = cinque.mid(2);
    Scrivi(id, tre);
    QList<QVariantList> m = Memorizzate(id);
    QCOMPARE(m.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m.at(i).at(0).toInt(), i + 1);
        QCOMPARE(m.at(i).at(1).toString(), tre.at(i).Codice);
    }

    VociDocumento sette = cinque;
    sette << Riga(QStringLiteral("B1"), QStringLiteral("sei")) << Riga(QStringLiteral("B2"), QStringLiteral("sette"));
    // Going from three rows to seven covers both cases at once: existing rows take new contents
    // and further ones are added.
    Scrivi(id, sette);
    QCOMPARE(LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, QStringLiteral("E"), QString()), sette);
    QCOMPARE(Memorizzate(id).last().at(0).toInt(), 7);

    // Writing an empty list removes all the rows of the document.
    Scrivi(id, {});
    QVERIFY(Memorizzate(id).isEmpty());
    QCOMPARE(Memorizzate(altro).size(), 1);
}

void TestRigheDocumento::campiMemorizzati()
{
    datiprova::IVA(22, QStringLiteral("Aliquota 22%"), 22);
    const qint32 id = NuovaTestata();
    RigaDocumento r = Riga(QStringLiteral("ART"), QStringLiteral("Articolo"), QStringLiteral("2,5"), QStringLiteral("1.234,5678"));
    r.Sconto = NumeroRiga(QStringLiteral("14,5"));
    // 10+5 leaves 85,5 out of 100, which is the 14,5 set above. The number and the text are stored
    // in separate columns, and neither replaces the other.
    r.ScontoTxt = QStringLiteral("10+5");
    r.UM = QStringLiteral("PZ");
    r.IdTabIVA = 22;
    // Riserva exists only in memory: it has no column, so it comes back empty and is cleared in
    // the expected row before the comparison.
    r.Riserva = QStringLiteral("mai memorizzata");
    RigaDocumento nota;
    nota.Descrizione = QStringLiteral("nota");
    // A compound discount made of spaces counts as missing and is stored as NULL.
    nota.ScontoTxt = QStringLiteral("  ");
    Scrivi(id, {r, nota});
    const QList<QVariantList> m = Memorizzate(id);
    QCOMPARE(m.at(0).at(3).toDouble(), 2.5);
    QCOMPARE(m.at(0).at(4).toDouble(), 1234.5678);
    QCOMPARE(m.at(0).at(5).toDouble(), 14.5);
    QCOMPARE(m.at(0).at(7).toInt(), 22);
    QCOMPARE(m.at(0).at(8).toString(), QStringLiteral("10+5"));
    // A free row: empty texts, no VAT code, no compound discount.
    QCOMPARE(m.at(1).at(1).toString(), QString(""));
    // Code and unit are stored as empty strings and not as NULL, while a missing VAT code and a
    // missing compound discount are NULL. A query on this table has to allow for both.
    QVERIFY(!m.at(1).at(1).isNull());
    QVERIFY(!m.at(1).at(6).isNull());
    QVERIFY(m.at(1).at(7).isNull());
    QVERIFY(m.at(1).at(8).isNull());
    const VociDocumento letti = LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, QStringLiteral("E"), QString());
    r.Riserva.clear();
    // The same number as 1.234,5678: the point only separates the thousands.
    r.Prezzo = NumeroRiga(QStringLiteral("1234,5678"));
    QCOMPARE(letti.at(0), r);
    QCOMPARE(letti.at(1).ScontoTxt, QString());
    // A quantity never set comes back as zero.
    QCOMPARE(TestoNumero(letti.at(1).Quantita), QStringLiteral("0"));
}

void TestRigheDocumento::conversioneMonete_data()
{
    QTest::addColumn<QString>("ditta");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<double>("memorizzato");
    // Prices are stored in the company's currency, whatever the document's: 1 euro in a company
    // that works in lire becomes 1936.27. Where the two currencies match, the price is stored as
    // it is.
    QTest::newRow("euro in lire") << "L" << "E" << "1" << 1936.27;
    QTest::newRow("lire in lire") << "L" << "L" << "1936,27" << 1936.27;
    QTest::newRow("lire in euro") << "E" << "L" << "1936,27" << 1.0;
    // The stored price is not rounded to the cent: 1000 lire are kept as 0.516456…, since 0.52
    // would come back as about 1006,86.
    QTest::newRow("lire in euro, piena precisione") << "E" << "L" << "1000" << 1000 / 1936.27;
    QTest::newRow("euro in euro") << "E" << "E" << "12,345678" << 12.345678;
}

void TestRigheDocumento::conversioneMonete()
{
    QFETCH(QString, ditta);
    QFETCH(QString, documento);
    QFETCH(QString, prezzo);
    QFETCH(double, memorizzato);
    OpzioniProgramma.MonetaDefault = ditta;
    const qint32 id = NuovaTestata();
    Scrivi(id, {Riga(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("1"), prezzo)}, documento);
    QCOMPARE(Memorizzate(id).at(0).at(4).toDouble(), memorizzato);
    const VociDocumento letti = LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, documento, QString());
    // Reading applies the opposite conversion, so the document shows again the price that was
    // typed.
    QCOMPARE(decimale::ToDouble(letti.at(0).Prezzo), DoubleRiga(prezzo));
    QCOMPARE(ConvertiInMonetaDocumento(ConvertiInMonetaApplicazione(7, documento, ditta), documento, ditta), 7.0);
}

// Quantities and prices come back from their REAL columns as they were written, to the last
// of their digits; a converted price comes back whole.
void TestRigheDocumento::letturaEsatta_data()
{
    QTest::addColumn<QString>("ditta");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("numero");
    // Fifteen digits would not be enough when reading: 1234567890,123456 would come back as
    // 1234567890,12346.
    QTest::newRow("quantità di 16 cifre") << "E" << "E" << "1234567890,123456";
    QTest::newRow("prezzo di 16 cifre") << "E" << "E" << "98765432,12345678";
    // 0,1 has no exact binary form, so the reading must not bring out the digits of its
    // approximation.
    QTest::newRow("un decimo") << "E" << "E" << "0,1";
    // The price goes through a division and a multiplication by 1936,27 and must still come back
    // as 1000, with no stray decimals.
    QTest::newRow("lire in euro") << "E" << "L" << "1000";
    QTest::newRow("lire in euro con decimali") << "E" << "L" << "12345,67";
    QTest::newRow("euro in lire") << "L" << "E" << "0,516457";
}

void TestRigheDocumento::letturaEsatta()
{
    QFETCH(QString, ditta);
    QFETCH(QString, documento);
    QFETCH(QString, numero);
    OpzioniProgramma.MonetaDefault = ditta;
    const qint32 id = NuovaTestata();
    RigaDocumento r = Riga(QStringLiteral("A"), QStringLiteral("a"), numero, numero);
    // Quantity and discount carry the same number as the price but are not converted, so a
    // conversion applied to the wrong column would show.
    r.Sconto = NumeroRiga(numero);
    Scrivi(id, {r}, documento);
    const VociDocumento letti = LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, documento, QString());
    QCOMPARE(TestoNumero(letti.at(0).Quantita), numero);
    QCOMPARE(TestoNumero(letti.at(0).Prezzo), numero);
    QCOMPARE(TestoNumero(letti.at(0).Sconto), numero);
}

void TestRigheDocumento::letturaACapo()
{
    const qint32 id = NuovaTestata();
    RigaDocumento r = Riga(QStringLiteral("TUBO"),
                           QStringLiteral("Tubo in rame ricotto per impianti idraulici e di riscaldamento, "
                                          "diametro 18 mm, rotolo da 50 metri"),
                           QStringLiteral("3"), QStringLiteral("12,5"));
    r.UM = QStringLiteral("RT");
    r.IdTabIVA.reset();
    Scrivi(id, {r, Riga(QStringLiteral("B"), QStringLiteral("corta"))});
    // With N the long description takes three rows and the short one keeps its own, four in all.
    // The code stays on the first piece, while quantity, price and unit go to the last; the middle
    // piece has no code.
    const VociDocumento n = LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, QStringLiteral("E"), QStringLiteral("N"));
    QCOMPARE(n.size(), 4);
    QCOMPARE(n.at(0).Codice, QStringLiteral("TUBO"));
    QCOMPARE(TestoNumero(n.at(0).Quantita), QStringLiteral("0"));
    QCOMPARE(n.at(0).UM, QString());
    QCOMPARE(n.at(1).Codice, QString());
    QCOMPARE(n.at(2).Codice, QString());
    QCOMPARE(n.at(2).Descrizione, QStringLiteral("18 mm, rotolo da 50 metri"));
    QCOMPARE(TestoNumero(n.at(2).Quantita), QStringLiteral("3"));
    QCOMPARE(TestoNumero(n.at(2).Prezzo), QStringLiteral("12,5"));
    QCOMPARE(n.at(2).UM, QStringLiteral("RT"));
    QCOMPARE(n.at(3).Codice, QStringLiteral("B"));
    // The same stored rows give three with E and two with no wrapping: the splitting happens on
    // reading and does not change the table.
    QCOMPARE(LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, QStringLiteral("E"), QStringLiteral("E")).size(), 3);
    QCOMPARE(LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, QStringLiteral("E"), QString()).size(), 2);
}

// One reader over several documents appends each one's rows as LeggiVoci reads them, long and
// accented texts included, whatever was read before.
void TestRigheDocumento::lettoreDiPiuDocumenti()
{
    const qint32 a = NuovaTestata(), vuoto = NuovaTestata(), b = NuovaTestata();
    // 120 accented letters and the 12 characters after them make 132, so with wrapping at 40 this
    // description takes four rows.
    RigaDocumento lunga = Riga(QStringLiteral("CAFF\u00c8"), QString(120, u'\u00e0') + QStringLiteral(" \u00abtostato\u00bb \u20ac"),
                               QStringLiteral("2,5"), QStringLiteral("7,125"));
    lunga.ScontoTxt = QStringLiteral("10+5");
    Scrivi(a, {Riga(QStringLiteral("A1"), QStringLiteral("prima")), lunga});
    Scrivi(b, {Riga(QStringLiteral("B1"), QStringLiteral("seconda"), QStringLiteral("3"), QStringLiteral("0,5"))});
    for (const QString& aCapo : {QString(), QStringLiteral("N")}) {
        LettoreVoci lettore(Contesto::Corrente(), modDatabase::Db(), Righe, QStringLiteral("E"), aCapo);
        // The list already holds a row, which must survive: Leggi appends and does not clear.
        VociDocumento voci{Riga(QStringLiteral("GIA"), QStringLiteral("letta prima"))};
        VociDocumento attese = voci;
        // An empty document in the middle must add nothing, and reading a again at the end shows
        // that the reader can go back to a document it has already read.
        for (const qint32 id : {a, vuoto, b, a}) {
            lettore.Leggi(id, voci);
            attese << LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, QStringLiteral("E"), aCapo);
        }
        QCOMPARE(voci, attese);
        // Without wrapping there are 1 + 2 + 0 + 1 + 2 = 6 rows. With it document a gives five,
        // one for the short text and four for the long, so 1 + 5 + 0 + 1 + 5 = 12.
        QCOMPARE(voci.size(), aCapo.isEmpty() ? 6 : 12);
    }
    const VociDocumento letti = LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, a, QStringLiteral("E"), QString());
    QCOMPARE(letti.at(1), lunga);
}

void TestRigheDocumento::ordinePerCodice()
{
    const qint32 id = NuovaTestata();
    Scrivi(id, {Riga(QStringLiteral("C"), QStringLiteral("c")), Riga(QString(), QStringLiteral("nota")),
                Riga(QStringLiteral("A"), QStringLiteral("a"))});
    // Reads from the database again at each call, so a changed setting takes effect on the next
    // one.
    auto codici = [&] {
        QStringList l;
        for (const RigaDocumento& r : LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, id, QStringLiteral("E"), QString()))
            l << r.Codice;
        return l;
    };
    QCOMPARE(codici(), (QStringList{QStringLiteral("C"), QString(), QStringLiteral("A")}));
    ImpostazioniTesto.OrdinaRigheDocumentiInLettura = true;
    // The sort is by code and puts the row without code first, so a note no longer stands next to
    // the article it followed.
    QCOMPARE(codici(), (QStringList{QString(), QStringLiteral("A"), QStringLiteral("C")}));
    // The context given decides, not the one current meanwhile.
    Contesto& dato = Contesto::Corrente();
    // The context and the connection are taken before altro exists: creating it changes which
    // context is current, as the check below confirms.
    db::Connessione& c = modDatabase::Db();
    const Contesto altro;
    QVERIFY(!Contesto::Corrente().Impostazioni.OrdinaRigheDocumentiInLettura);
    QStringList l;
    for (const RigaDocumento& r : LeggiVoci(dato, c, Righe, id, QStringLiteral("E"), QString()))
        l << r.Codice;
    QCOMPARE(l, (QStringList{QString(), QStringLiteral("A"), QStringLiteral("C")}));
}

void TestRigheDocumento::righeVuoteFinaliENote()
{
    VociDocumento v{Riga(QStringLiteral("A"), QStringLiteral("a"))};
    // This row has a discount but no code, description, quantity or price; the one after it has
    // only a unit and a VAT code. Neither is enough to keep a row at the end of a document.
    RigaDocumento sconto = Riga(QString(), QString(), QStringLiteral("0"), QStringLiteral(" "));
    sconto.Sconto = NumeroRiga(QStringLiteral("5"));
    sconto.ScontoTxt = QStringLiteral("5");
    RigaDocumento um = Riga(QStringLiteral("  "), QString(), QString(), QStringLiteral("0"));
    um.UM = QStringLiteral("PZ");
    um.IdTabIVA = 22;
    v << Riga(QString(), QStringLiteral("descrizione")) << sconto << um;
    // With quantity and price at zero, the description alone has to save this row.
    v[1].Quantita = v[1].Prezzo = NumeroRiga(QStringLiteral("0"));
    EliminaRigheVuoteFinali(v);
    QCOMPARE(v.size(), 2);
    QCOMPARE(v.last().Descrizione, QStringLiteral("descrizione"));

    AggiungiNoteCliente(v, {QStringLiteral("prima nota"), QStringLiteral("seconda nota")});
    // Two rows were left; the notes add an empty row as a separator and then one row each, 2 + 1 +
    // 2 = 5.
    QCOMPARE(v.size(), 5);
    QCOMPARE(v.at(2), RigaDocumento{});
    QCOMPARE(v.at(4).Descrizione, QStringLiteral("seconda nota"));
    QCOMPARE(TestoNumero(v.at(4).Prezzo), QStringLiteral("0"));

    RigaDocumento piena = Riga(QStringLiteral("A"), QStringLiteral("a"));
    piena.ScontoTxt = QStringLiteral("10+5");
    piena.Riserva = QStringLiteral("resta");
    // Emptying a row brings each field back to its default except Riserva, which keeps its
    // content.
    SvuotaRiga(piena);
    RigaDocumento attesa;
    attesa.Riserva = QStringLiteral("resta");
    QCOMPARE(piena, attesa);
}

void TestRigheDocumento::erroriInterni()
{
    // No rows are written in this test: a wrong currency, wrapping mode or table name must be
    // refused even when there is nothing to read.
    QVERIFY_TERMINA(LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, 1, QStringLiteral("X"), QString()));
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("Errore Moneta in LeggiVoci")));
    QVERIFY_TERMINA(LeggiVoci(Contesto::Corrente(), modDatabase::Db(), Righe, 1, QStringLiteral("E"), QStringLiteral("Z")));
    QVERIFY(amb->messaggi.Ultimo().contains(QStringLiteral("Errore WordWrapDescrizione in LeggiVoci")));
    // CliFor is a real table but does not hold document rows, so its name is refused as well.
    QVERIFY_TERMINA(LeggiVoci(Contesto::Corrente(), modDatabase::Db(), QStringLiteral("CliFor"), 1, QStringLiteral("E"), QString()));
    // A blank text counts as zero, while a malformed number raises an exception instead of passing
    // for zero.
    QCOMPARE(DoubleRiga(QStringLiteral(" ")), 0.0);
    QVERIFY_THROWS_EXCEPTION(modTesto::ErroreValore, DoubleRiga(QStringLiteral("1,2,3")));
}

QTEST_GUILESS_MAIN(TestRigheDocumento)
#include "tst_modRigheDocumento.moc"
