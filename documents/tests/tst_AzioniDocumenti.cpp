// Committing a customer order in stock and marking a delivery note as invoiced: what is added,
// what is skipped, and that a failure leaves nothing behind.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "documents/AzioniDocumenti.h"

using modErroriCondivisione::Scrittura;

namespace {

db::Connessione& Db() { return modDatabase::Db(); }

struct Riga {
    // A QVariant, so that a row can carry a Null code: the text row in impegna_data() is
    // {QVariant(), 0}.
    QVariant codice;
    double quantita;
};

// Inserts the head first, because each row needs its id in idDocumento, and writes straight to the
// tables without going through the document code. Numero is fixed at 1: a test calls this once on
// the database that init() has prepared.
qint64 Ordine(qint64 cliente, const QList<Riga>& righe)
{
    const qint64 id = datiprova::Inserisci(QStringLiteral("TestataOrdCli"), {{QStringLiteral("Anno"), 2024},
                                                                            {QStringLiteral("Numero"), 1},
                                                                            {QStringLiteral("IdClifor"), cliente},
                                                                            {QStringLiteral("Data"), QStringLiteral("2024-03-01")}});
    int n = 0;
    for (const Riga& r : righe)
        datiprova::Inserisci(QStringLiteral("RigheOrdCli"), {{QStringLiteral("idDocumento"), id},
                                                             {QStringLiteral("NumeroRiga"), ++n},
                                                             {QStringLiteral("Codice"), r.codice},
                                                             {QStringLiteral("Descrizione"), QStringLiteral("riga")},
                                                             {QStringLiteral("quantita"), r.quantita}});
    return id;
}

double Impegnata(const QString& codice)
{
    return Db().Valore(QStringLiteral("SELECT QImpegnata FROM Magazzino WHERE Codice = ?"), {codice}).toDouble();
}

// A Null mark becomes an empty string, which is what the failure test looks for.
QString Impegnato(qint64 id)
{
    return Db().Valore(QStringLiteral("SELECT Impegnato FROM TestataOrdCli WHERE IdDocumento = ?"), {id}).toString();
}

// Runs the commitment inside a write of its own and hands back the number of rows it counted. A
// database error leaves through here as an exception, and impegnoFallitoNonLasciaNulla() relies on
// that.
int Impegna(qint64 id)
{
    // Starts at -1 so that a body that never ran cannot pass for an order with no rows to commit.
    int n = -1;
    modErroriCondivisione::EseguiSenzaDomande(
        Db(), [&](Scrittura& s) { n = AzioniDocumenti::ImpegnaOrdine(s, Contesto::Corrente(), qint32(id)); });
    return n;
}

}  // namespace

// Lets QTest keep a list of rows in a data column. It stands outside the unnamed namespace because
// the macro specialises a Qt template.
Q_DECLARE_METATYPE(QList<Riga>)

class TestAzioniDocumenti : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { amb.reset(); }
    void impegna_data();
    void impegna();
    void impegnaDueVolte();
    void impegnoFallitoNonLasciaNulla();
    void segnaFatturato();

private:
    std::unique_ptr<AmbienteTest> amb;
    qint64 rossi = 0;
};

// QTest calls this before every data row, so quantities never add up from one case to the next.
// The environment and the company come before the database is opened, and the records after it.
void TestAzioniDocumenti::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Azioni"));
    modDatabase::ApriDatabase();
    rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
    // A1 starts at 3, not 0, so a commitment that overwrote the quantity instead of adding to it
    // would show.
    datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("QImpegnata"), 3.0}});
    datiprova::Articolo(QStringLiteral("B2"));
}

// a1 and b2 are the final stored quantities, starting value included; impegnate is the number of
// rows that count.
void TestAzioniDocumenti::impegna_data()
{
    QTest::addColumn<QList<Riga>>("righe");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("b2");
    QTest::addColumn<int>("impegnate");
    // 3 + 5 + 2 = 10 from two rows; the row without a code and the one with quantity 0 are not
    // counted.
    QTest::newRow("5 + 2, riga di testo, quantità 0")
        << QList<Riga>{{u"A1"_qs, 5}, {u"A1"_qs, 2}, {QVariant(), 0}, {u"A1"_qs, 0}} << 10.0 << 0.0 << 2;
    // A1 gets 3 + 1.25 + 2.125 = 6.375 from two separate rows and B2 gets 0.5, so three rows
    // count.
    QTest::newRow("decimali") << QList<Riga>{{u"A1"_qs, 1.25}, {u"B2"_qs, 0.5}, {u"A1"_qs, 2.125}} << 6.375 << 0.5 << 3;
    // Only the last row counts. Had the -1 been added too, B2 would end at 0 instead of 1.
    QTest::newRow("codice non articolo, spazi, negativa")
        << QList<Riga>{{u"ZZ"_qs, 4}, {u"  "_qs, 4}, {u"B2"_qs, -1}, {u"B2"_qs, 1}} << 3.0 << 1.0 << 1;
}

void TestAzioniDocumenti::impegna()
{
    QFETCH(QList<Riga>, righe);
    QFETCH(double, a1);
    QFETCH(double, b2);
    QFETCH(int, impegnate);
    const qint64 id = Ordine(rossi, righe);
    QVERIFY(!AzioniDocumenti::OrdineImpegnato(Db(), qint32(id)));
    QCOMPARE(Impegna(id), impegnate);
    // Sums of binary fractions: exact, not merely close.
    QCOMPARE(Impegnata(QStringLiteral("A1")), a1);
    QCOMPARE(Impegnata(QStringLiteral("B2")), b2);
    QCOMPARE(Impegnato(id), QStringLiteral("S"));
    QVERIFY(AzioniDocumenti::OrdineImpegnato(Db(), qint32(id)));
}

// ImpegnaOrdine does not refuse an order already marked: the second run adds the same 7 again,
// giving 17. OrdineImpegnato is the separate question to ask beforehand.
void TestAzioniDocumenti::impegnaDueVolte()
{
    const qint64 id = Ordine(rossi, {{u"A1"_qs, 5}, {u"A1"_qs, 2}});
    Impegna(id);
    Impegna(id);
    QCOMPARE(Impegnata(QStringLiteral("A1")), 3.0 + 7 + 7);
}

// ABORT undoes only the statement that fired the trigger, so the increases already made to A1 and
// B2 disappear only if the whole write is rolled back.
void TestAzioniDocumenti::impegnoFallitoNonLasciaNulla()
{
    const qint64 id = Ordine(rossi, {{u"A1"_qs, 5}, {u"B2"_qs, 2}});
    // The last write fails after the articles were increased.
    Db().Esegui(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE UPDATE OF Impegnato ON TestataOrdCli "
                               "BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    QVERIFY_THROWS_EXCEPTION(db::ErroreDb, Impegna(id));
    QCOMPARE(Impegnata(QStringLiteral("A1")), 3.0);
    QCOMPARE(Impegnata(QStringLiteral("B2")), 0.0);
    QVERIFY(Impegnato(id).isEmpty());
}

// The invoice and the delivery note belong to different clients, so a party read from the wrong
// head would not match.
void TestAzioniDocumenti::segnaFatturato()
{
    const qint64 bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"));
    const qint64 fattura = datiprova::Inserisci(QStringLiteral("TestataFatture"), {{QStringLiteral("Anno"), 2024},
                                                                                  {QStringLiteral("Numero"), 9},
                                                                                  {QStringLiteral("IdClifor"), bianchi}});
    const qint64 ddt = datiprova::Inserisci(QStringLiteral("TestataBolle"), {{QStringLiteral("Anno"), 2024},
                                                                            {QStringLiteral("Numero"), 4},
                                                                            {QStringLiteral("IdClifor"), rossi}});
    QCOMPARE(AzioniDocumenti::ParteFattura(Db(), qint32(fattura)).idCliFor, qint32(bianchi));
    QCOMPARE(AzioniDocumenti::ParteDdt(Db(), qint32(ddt)).idCliFor, qint32(rossi));
    QVERIFY(!AzioniDocumenti::ParteDdt(Db(), 999).trovata);
    // Each call is a complete write on the same delivery note; the result tells whether the link
    // was made.
    const auto segna = [&](qint64 f) {
        bool fatto = false;
        modErroriCondivisione::EseguiSenzaDomande(Db(), [&](Scrittura& s) {
            fatto = AzioniDocumenti::SegnaDdtFatturato(s, Contesto::Corrente(), qint32(ddt), qint32(f));
        });
        return fatto;
    };
    const QString tutta = QStringLiteral("SELECT * FROM TestataFatture");
    // A copy of the whole invoice table, taken before the first link, to compare every column
    // afterwards.
    const QList<QVariantList> prima = Db().Righe(tutta);
    QVERIFY(segna(fattura));
    // Linked meanwhile: a second link does not replace the first.
    QVERIFY(!segna(fattura + 1));
    QCOMPARE(Db().Valore(QStringLiteral("SELECT idFattura FROM TestataBolle WHERE IdDocumento = ?"), {ddt}).toLongLong(), fattura);
    // The invoice itself is not touched.
    QCOMPARE(Db().Righe(tutta), prima);
}

QTEST_MAIN(TestAzioniDocumenti)
#include "tst_AzioniDocumenti.moc"
