// Document numbers with the year, file-name templates, the carrier from its description and the
// six remembered values.
#include <QtTest>

#include "Fixture.h"
#include "core/modFileIni.h"
#include "core/modNumeriDocumento.h"
#include "platform/Database.h"

using namespace modNumeriDocumento;

// Checks the functions that turn a document number into text and into a file name, together with
// two small helpers for carriers and shared values. The number tests depend on a global flag, set
// directly or through the settings file, which decides whether the year is appended from 2013 on.
// Table-driven cases cover formatting and templates, while the carrier test works on a real
// database. Because the flag outlives a test, it is restored after each one.
class TestNumeriDocumento : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, so a row that turns the flag
    // off cannot affect the next.
    void cleanup() { UsaNumeroFatturaUnivoco = true; }
    void formattaNumero_data();
    void formattaNumero();
    void numeroDaFileIni();
    void componiNomeFile_data();
    void componiNomeFile();
    void verificaModello_data();
    void verificaModello();
    void idVettore();
    void salvaRipristina();
};

void TestNumeriDocumento::formattaNumero_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("anno");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<bool>("univoco");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("2012") << 15 << 2012 << 0 << true << QStringLiteral("15");
    QTest::newRow("2013") << 15 << 2013 << 0 << true << QStringLiteral("15/2013");
    QTest::newRow("2013 senza anno") << 15 << 2013 << 0 << false << QStringLiteral("15");
    // The width pads the number with spaces on the left: four spaces and 15 make six characters.
    QTest::newRow("larghezza 6") << 15 << 2012 << 6 << true << QStringLiteral("    15");
    // Only the number is padded. The year follows outside the width, so the result is eleven
    // characters long.
    QTest::newRow("larghezza 6, 2024") << 15 << 2024 << 6 << true << QStringLiteral("    15/2024");
    QTest::newRow("zero") << 0 << 2013 << 0 << true << QStringLiteral("0/2013");
}

void TestNumeriDocumento::formattaNumero()
{
    QFETCH(int, numero);
    QFETCH(int, anno);
    QFETCH(int, larghezza);
    QFETCH(bool, univoco);
    QFETCH(QString, atteso);
    UsaNumeroFatturaUnivoco = univoco;
    QCOMPARE(FormattaNumeroDocumento(Contesto::Corrente(), numero, QStringLiteral("B"), anno, larghezza), atteso);
    // NumeroConAnno has to agree with the formatted text: true only from 2013 on and with the flag
    // set.
    QCOMPARE(NumeroConAnno(Contesto::Corrente(), numero, QStringLiteral("B"), anno), anno >= 2013 && univoco);
}

// The flag of the settings file switches the year off.
void TestNumeriDocumento::numeroDaFileIni()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    {
        // The inner block destroys the QFile, which flushes and closes it before the settings are
        // read.
        QFile f(modFileIni::NomeFileIni());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NonUsareNumeroFatturaUnivoco\r\n");
    }
    modFileIni::LeggiFileIni(Contesto::Corrente());
    QCOMPARE(FormattaNumeroDocumento(Contesto::Corrente(), 15, QString(), 2013, 0), QStringLiteral("15"));
    // Reading again without the file must bring the year back, which shows that the flag is reset
    // on reading and not only switched off.
    QFile::remove(modFileIni::NomeFileIni());
    modFileIni::LeggiFileIni(Contesto::Corrente());
    QCOMPARE(FormattaNumeroDocumento(Contesto::Corrente(), 15, QString(), 2013, 0), QStringLiteral("15/2013"));
}

void TestNumeriDocumento::componiNomeFile_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("lettera");
    QTest::addColumn<QString>("atteso");
    // The number and the letter together replace $, giving 15B, and the date replaces %.
    QTest::newRow("numero e data") << QStringLiteral("Fatt_$_%") << QStringLiteral("20240315") << QStringLiteral("B")
                                   << QStringLiteral("Fatt_15B_20240315");
    // Repeated placeholders are replaced wherever they occur, although VerificaModelloNomeFile
    // refuses a template with two $.
    QTest::newRow("più volte") << QStringLiteral("$-$-%%") << QStringLiteral("D") << QString() << QStringLiteral("15-15-DD");
    QTest::newRow("senza segnaposto") << QStringLiteral("Fattura") << QStringLiteral("D") << QStringLiteral("A")
                                      << QStringLiteral("Fattura");
    QTest::newRow("data con barre") << QStringLiteral("F_%") << QStringLiteral("15/03/2024") << QString()
                                    << QStringLiteral("F_15-03-2024");
    // In inserted values ".." becomes "_" and a slash becomes "-", so "../../etc/passwd" turns
    // into "_-_-etc-passwd".
    QTest::newRow("risalita nella data") << QStringLiteral("F_%") << QStringLiteral("../../etc/passwd") << QString()
                                         << QStringLiteral("F__-_-etc-passwd");
    // Backslashes are treated like slashes. The dot of ".pdf" belongs to the template and is kept.
    QTest::newRow("risalita nella lettera") << QStringLiteral("F_$.pdf") << QString() << QStringLiteral("\\..\\x")
                                            << QStringLiteral("F_15-_-x.pdf");
}

void TestNumeriDocumento::componiNomeFile()
{
    QFETCH(QString, modello);
    QFETCH(QString, data);
    QFETCH(QString, lettera);
    QFETCH(QString, atteso);
    const QString nome = ComponiNomeFile(modello, 15, data, lettera);
    QCOMPARE(nome, atteso);
    // A slash may come only from the template, not from the date or the letter.
    QVERIFY(!nome.contains(QLatin1Char('/')) || modello.contains(QLatin1Char('/')));
}

void TestNumeriDocumento::verificaModello_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<bool>("valido");
    QTest::newRow("Fatt_$") << QStringLiteral("Fatt_$") << true;
    QTest::newRow("$_$") << QStringLiteral("$_$") << false;
    QTest::newRow("$_%_%") << QStringLiteral("$_%_%") << false;
    QTest::newRow("$_%") << QStringLiteral("$_%") << true;
    QTest::newRow("Fattura") << QStringLiteral("Fattura") << true;
    // Two % are accepted here, but refused in "$_%_%" where a $ is present as well.
    QTest::newRow("%_% senza $") << QStringLiteral("%_%") << true;
    QTest::newRow("vuoto") << QString() << false;
    QTest::newRow("spazi") << QStringLiteral("   ") << false;
}

void TestNumeriDocumento::verificaModello()
{
    QFETCH(QString, modello);
    QFETCH(bool, valido);
    QCOMPARE(VerificaModelloNomeFile(modello), valido);
}

void TestNumeriDocumento::idVettore()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    db::Connessione c(QStringLiteral("Brevix.mdb"));
    // The doubled quote is SQL's way of writing one apostrophe, so the stored name is O'NEIL.
    c.Esegui(QStringLiteral("INSERT INTO TabellaVettori (Descrizione) VALUES ('CORRIERE O''NEIL')"));
    // Read before the duplicate is inserted, while the highest id is still that of the first
    // carrier.
    const qint32 primo = c.Valore(QStringLiteral("SELECT max(idRecord) FROM TabellaVettori")).toInt();
    c.Esegui(QStringLiteral("INSERT INTO TabellaVettori (Descrizione) VALUES ('CORRIERE O''NEIL')"));
    // An id that is already known is returned as it is, without a carrier called X having to
    // exist.
    QCOMPARE(IdVettoreDaDescrizione(c, 77, QStringLiteral("X")), std::optional<qint32>(77));
    // With two carriers of the same name the first one wins, and the apostrophe in the name must
    // not break the search.
    QCOMPARE(IdVettoreDaDescrizione(c, std::nullopt, QStringLiteral("CORRIERE O'NEIL")), std::optional<qint32>(primo));
    QCOMPARE(IdVettoreDaDescrizione(c, std::nullopt, QStringLiteral("NESSUNO")), std::optional<qint32>());
    // A blank description yields no id, as does an unknown one.
    QCOMPARE(IdVettoreDaDescrizione(c, std::nullopt, QStringLiteral("  ")), std::optional<qint32>());
}

void TestNumeriDocumento::salvaRipristina()
{
    ValoriCondivisi valori = {QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    const ValoriCondivisi prima = valori;
    // False saves and true restores, so the save has to come before the values are overwritten.
    SalvaRipristinaValori(valori, false);
    valori.fill(QStringLiteral("altro"));
    SalvaRipristinaValori(valori, true);
    // The comparison covers the whole list, including the empty entry at index 0, which must not
    // come back as "altro".
    QCOMPARE(valori, prima);
}

QTEST_GUILESS_MAIN(TestNumeriDocumento)
#include "tst_modNumeriDocumento.moc"
