// What the browse of a document kind lists: order, derived cells, the selections with their
// bound values, and the order of numbers and dates a new document must keep.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "documents/ElencoDocumenti.h"
#include "documents/modDocumenti.h"

using documenti::TipoDocumento;

namespace {

db::Connessione& Db() { return modDatabase::Db(); }

// Inserts a document header of the given kind and returns its id. altri is a copy that carries the
// extra columns; the four fixed ones are put in afterwards, so they win over entries of the same
// name.
qint64 Testata(TipoDocumento tipo, int anno, int numero, qint64 cliente, const QString& data, QVariantMap altri = {})
{
    altri.insert(QStringLiteral("Anno"), anno);
    altri.insert(QStringLiteral("Numero"), numero);
    altri.insert(QStringLiteral("IdClifor"), cliente);
    altri.insert(QStringLiteral("Data"), data);
    return datiprova::Inserisci(documenti::TabellaTestata(tipo), altri);
}

// "anno/numero" of the rows the selection lists, in the browse's order.
QStringList Elenco(TipoDocumento tipo, const ElencoDocumenti::Selezione& s)
{
    // Sorgente() supplies what the SELECT reads from, and the column expressions of
    // ElencoDocumenti are written against it, so the two have to be used together.
    const QString sorgente = ElencoDocumenti::Sorgente(Db(), tipo);
    QStringList righe;
    // The condition enters the statement as text while its values are bound apart. WHERE is added
    // only when there is a condition, since an empty selection lists everything. Numero sorts as a
    // number, 15 before 2 before 1, and IdDocumento settles equal numbers.
    for (const QVariantList& r : Db().Righe(QStringLiteral("SELECT Anno, %1 FROM %2 %3 ORDER BY Anno DESC, Numero DESC, IdDocumento DESC")
                                                .arg(ElencoDocumenti::NumeroMostrato, sorgente,
                                                     s.condizione.isEmpty() ? QString() : QStringLiteral("WHERE ") + s.condizione),
                                            s.valori))
        righe << r.at(0).toString() + QLatin1Char('/') + r.at(1).toString();
    return righe;
}

}  // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so every case starts from
// the same six quotes and may add documents without affecting the next.
class TestElencoDocumenti : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { amb.reset(); }
    void selezione_data();
    void selezione();
    void celleDerivate();
    void chiaveNellaSelezione();
    void numeroDataCoerenti_data();
    void numeroDataCoerenti();

private:
    // Held by pointer so that init() can build a new environment and cleanup() can destroy it
    // while the test object itself lives on.
    std::unique_ptr<AmbienteTest> amb;
    qint64 rossi = 0, bianchi = 0;
};

// The company is entered before its database is opened, and the clients are inserted before the
// quotes that need their ids. Number 15 exists in both 2023 and 2024, and the rows go in out of
// list order, so neither the year nor the sorting can come out right by chance.
void TestElencoDocumenti::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Elenco"));
    modDatabase::ApriDatabase();
    rossi = datiprova::CliFor(QStringLiteral("ROSSI"));
    bianchi = datiprova::CliFor(QStringLiteral("BIANCHI"));
    const TipoDocumento p = TipoDocumento::Preventivo;
    Testata(p, 2023, 15, rossi, QStringLiteral("2023-05-01"));
    Testata(p, 2024, 2, bianchi, QStringLiteral("2024-01-20"));
    Testata(p, 2024, 15, rossi, QStringLiteral("2024-06-01"));
    Testata(p, 2024, 1, rossi, QStringLiteral("2024-01-10"));
    Testata(p, 2025, 3, bianchi, QStringLiteral("2025-02-01"));
    // A quote whose client row is gone is not listed.
    Testata(p, 2025, 4, 9999, QStringLiteral("2025-02-02"));
}

void TestElencoDocumenti::selezione_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<bool>("perNumero");
    QTest::addColumn<QString>("parte");
    QTest::addColumn<QStringList>("attesi");
    QTest::newRow("tutto") << "" << false << "" << QStringList{"2025/3", "2024/15", "2024/2", "2024/1", "2023/15"};
    QTest::newRow("anno") << "2024" << false << "" << QStringList{"2024/15", "2024/2", "2024/1"};
    QTest::newRow("anno e cliente") << "2024" << false << "ROSSI" << QStringList{"2024/15", "2024/1"};
    QTest::newRow("solo cliente") << "" << false << "BIANCHI" << QStringList{"2025/3", "2024/2"};
    // Searching by number ignores the year, so both quotes 15 are found, the later year first.
    QTest::newRow("numero in ogni anno") << "15" << true << "" << QStringList{"2024/15", "2023/15"};
    // Both conditions must hold: the only quote numbered 2 belongs to BIANCHI.
    QTest::newRow("numero e cliente") << "2" << true << "ROSSI" << QStringList{};
    // Pasted text keeps its digits only: nothing of it reaches the statement.
    QTest::newRow("incollato") << "20' OR '1'='1' --24" << false << "" << QStringList{};
    // The digits left over form 2024, so the result equals that of the plain year. In the row
    // before they form 201124, a year no quote has.
    QTest::newRow("incollato, cifre") << "2a0b2c4" << false << "" << QStringList{"2024/15", "2024/2", "2024/1"};
    // Only the 1 remains, and 2024/1 is the only quote with that number.
    QTest::newRow("istruzione") << "1; DROP TABLE CliFor" << true << "" << QStringList{"2024/1"};
    // A number too large for an integer lists nothing; it neither fails nor drops the filter,
    // which would list every quote.
    QTest::newRow("troppe cifre") << "99999999999999999999999" << false << "" << QStringList{};
}

// Runs the typed text through Seleziona() and then through a real query. A row with an empty parte
// leaves id unset, which means any client.
void TestElencoDocumenti::selezione()
{
    QFETCH(QString, anno);
    QFETCH(bool, perNumero);
    QFETCH(QString, parte);
    QFETCH(QStringList, attesi);
    std::optional<qint32> id;
    if (!parte.isEmpty())
        id = qint32(parte == u"ROSSI" ? rossi : bianchi);
    const ElencoDocumenti::Selezione s = ElencoDocumenti::Seleziona(anno, perNumero, id);
    // No quote mark in the condition shows that typed text is not written into it as a literal.
    QCOMPARE(s.condizione.contains(QLatin1Char('\'')), false);
    QCOMPARE(Elenco(TipoDocumento::Preventivo, s), attesi);
    // Both clients must still be there after each selection, whatever was typed.
    QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM CliFor")).toInt(), 2);
}

void TestElencoDocumenti::celleDerivate()
{
    Testata(TipoDocumento::Fattura, 2024, 7, rossi, QStringLiteral("2024-03-01"),
            {{QStringLiteral("LetteraDopoNumero"), QStringLiteral("B")}, {QStringLiteral("TipoDocumento"), QStringLiteral("N")},
             {QStringLiteral("ImportoTotale"), 100.0}, {QStringLiteral("ImportoIVA"), 22.0}});
    Testata(TipoDocumento::Fattura, 2024, 8, rossi, QStringLiteral("2024-03-02"), {{QStringLiteral("TipoDocumento"), QStringLiteral("F")}});
    const QString fatture = ElencoDocumenti::Sorgente(Db(), TipoDocumento::Fattura);
    // Ordering by Numero fixes the positions: f.at(0) is credit note 7B and f.at(1) is invoice 8.
    // For the first, CampoImporto(true) includes the tax, -(100 + 22) = -122, and
    // CampoImporto(false) leaves it out, -100.
    const QList<QVariantList> f = Db().Righe(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY Numero")
                                                 .arg(ElencoDocumenti::NumeroMostrato, ElencoDocumenti::NotaCredito,
                                                      ElencoDocumenti::CampoImporto(true), ElencoDocumenti::CampoImporto(false),
                                                      ElencoDocumenti::NomeAbituale, fatture));
    QCOMPARE(f.size(), 2);
    // A credit note is listed below zero.
    QCOMPARE(f.at(0), (QVariantList{"7B", "S", -122.0, -100.0, "ROSSI"}));
    QCOMPARE(f.at(1).at(0).toString(), QStringLiteral("8"));
    QCOMPARE(f.at(1).at(1).toString(), QStringLiteral("N"));
    // Invoice 8 was inserted without amounts, and its cell has to read as zero.
    QCOMPARE(f.at(1).at(2).toDouble(), 0.0);

    // Delivery notes: invoiced by an invoice or by an accompanying invoice only.
    Testata(TipoDocumento::Ddt, 2024, 1, rossi, QStringLiteral("2024-03-01"), {{QStringLiteral("idFattAcc"), 5}});
    // The stored link decides: no accompanying invoice is inserted in this test, yet the note
    // pointing to one counts as invoiced.
    Testata(TipoDocumento::Ddt, 2024, 2, rossi, QStringLiteral("2024-03-02"), {{QStringLiteral("idFattura"), 6}});
    Testata(TipoDocumento::Ddt, 2024, 3, rossi, QStringLiteral("2024-03-03"));
    const QString bolle = ElencoDocumenti::Sorgente(Db(), TipoDocumento::Ddt);
    QStringList fatturato;
    for (const QVariantList& r : Db().Righe(QStringLiteral("SELECT %1 FROM %2 ORDER BY Numero").arg(ElencoDocumenti::Fatturato, bolle)))
        fatturato << r.at(0).toString();
    QCOMPARE(fatturato, (QStringList{"S", "S", "N"}));
}

// The key of a document is its year, number and id, the same columns the browse sorts by. It is
// returned only if the document belongs to the selection: the quote of BIANCHI is found with no
// filter, but gives an empty result when the selection is limited to ROSSI.
void TestElencoDocumenti::chiaveNellaSelezione()
{
    const qint64 id = Testata(TipoDocumento::Preventivo, 2024, 9, bianchi, QStringLiteral("2024-09-01"));
    const auto tutti = ElencoDocumenti::ChiaveNellaSelezione(Db(), TipoDocumento::Preventivo, {}, qint32(id));
    QVERIFY(tutti);
    QCOMPARE(*tutti, (QVariantList{2024, 9, id}));
    const auto diRossi = ElencoDocumenti::ChiaveNellaSelezione(Db(), TipoDocumento::Preventivo,
                                                               ElencoDocumenti::Seleziona(QString(), false, qint32(rossi)), qint32(id));
    QVERIFY(!diRossi);
}

void TestElencoDocumenti::numeroDataCoerenti_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("coerenti");
    // Quotes of 2024: 1 on 10 January, 2 on 20 January, 15 on 1 June; 2023: 15 on 1 May.
    // 2023's quote 15 is later in number and earlier in date than each of these, but of another year.
    QTest::newRow("in ordine, altro anno ignorato") << 3 << QDate(2024, 2, 1) << true;
    // Quote 2 has a higher number but the earlier date of 20 January, so number 1 cannot be dated
    // 1 February.
    QTest::newRow("numero minore, data dopo") << 1 << QDate(2024, 2, 1) << false;
    // Number 16 would follow quote 15 in number but precede its date, 1 June, by one day.
    QTest::newRow("numero maggiore, data prima") << 16 << QDate(2024, 5, 31) << false;
    // Equal dates do not conflict: 14 and 15 may both be of 1 June.
    QTest::newRow("stesso giorno") << 14 << QDate(2024, 6, 1) << true;
    // A document with the same number and date is not held against itself, so checking an existing
    // quote again succeeds.
    QTest::newRow("il documento stesso") << 15 << QDate(2024, 6, 1) << true;
}

// Only the date and the number are passed, so the year to compare within comes from the date.
void TestElencoDocumenti::numeroDataCoerenti()
{
    QFETCH(int, numero);
    QFETCH(QDate, data);
    QFETCH(bool, coerenti);
    QCOMPARE(modDocumenti::NumeroDataCoerenti(Db(), TipoDocumento::Preventivo, data, numero), coerenti);
}

QTEST_GUILESS_MAIN(TestElencoDocumenti)
#include "tst_ElencoDocumenti.moc"
