/*
 * Checks the modTesto functions that turn database values, amounts and codes into Italian text and
 * back: blanks and nulls, report columns, free-width formats, lire and euro, numbers in words, and
 * tax code checks. Most tests are tables. A slot ending in _data fills named rows, and Qt Test
 * then runs the slot of the same base name once for each row, which fetches its columns and
 * compares the result with the expected text. The context with the decimal settings is built anew
 * before each row and destroyed after it, so a row may change the settings freely. Amount texts
 * use the decimal comma, while double columns hold plain C++ numbers.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/modTesto.h"

using namespace modTesto;

namespace {
// The parse result is dereferenced without a check, so the literal has to be a readable amount
// with a decimal comma, such as "1234,5679".
Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }
}

// A column value as a test row holds it: the kind and its text.
struct Valore {
    // The kind picks the ValoreNumero constructor in Numero(), so one table column can mix
    // amounts, doubles and raw text. The kind also fixes how the text is written: Amt("1234567,5")
    // with a comma, Dbl("1234567.5") with a point.
    enum Tipo { Amt, Dbl, Txt } tipo;
    QString testo;
    ValoreNumero Numero() const
    {
        switch (tipo) {
        case Amt:
            return ValoreNumero(*Importo::DaTesto(testo));
        case Dbl:
            return ValoreNumero(testo.toDouble());  // C-locale text in the table
        case Txt:
            // Raw text leaves the switch and is handed over unparsed below. That is how blanks and
            // words such as "abc" reach the function under test.
            break;
        }
        return ValoreNumero(testo);
    }
};
// Lets addColumn and QFETCH carry a Valore. The macro specialises a Qt template and has to stand
// at global scope after the full type, which is why the anonymous namespace is opened again only
// below it.
Q_DECLARE_METATYPE(Valore)

namespace {
// These shorten the table rows. They share their names with the enumerators, so the kind has to be
// written Valore::Amt here: plain Amt would mean the function itself.
Valore Amt(const char* t) { return {Valore::Amt, QString::fromUtf8(t)}; }
Valore Dbl(const char* t) { return {Valore::Dbl, QString::fromUtf8(t)}; }
Valore Txt(const char* t) { return {Valore::Txt, QString::fromUtf8(t)}; }
}

// Qt Test finds the tests through the meta-object and runs the private slots in the order declared
// here. init, cleanup and the _data slots are recognised by name and are not run as tests, so a
// misspelt _data name would leave its test without rows.
class TestModTesto : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stringaVuota_data();
    void stringaVuota();
    void nullEVuoti();
    void valoreDouble_data();
    void valoreDouble();
    void valoreCurrency();
    void sqlStringa_data();
    void sqlStringa();
    void traApici_data();
    void traApici();
    void allineamenti_data();
    void allineamenti();
    void fileECartelle();
    void separatoriDiversi();

    void importoInColonna_data();
    void importoInColonna();
    void importoInColonnaNoZero_data();
    void importoInColonnaNoZero();
    void numeroInColonna_data();
    void numeroInColonna();
    void decimaleInColonna_data();
    void decimaleInColonna();
    void numeroDecimaliInColonna_data();
    void numeroDecimaliInColonna();
    void imp2StrMoneta_data();
    void imp2StrMoneta();
    void monetaSconosciuta();

    void formattaCurrency_data();
    void formattaCurrency();
    void formattaDouble_data();
    void formattaDouble();
    void formattaImporto_data();
    void formattaImporto();
    void formattaPrezzo_data();
    void formattaPrezzo();
    void formattaEsatto_data();
    void formattaEsatto();
    void formattaValuta_data();
    void formattaValuta();
    void formattaCampoImporto_data();
    void formattaCampoImporto();
    void formattaQuantita_data();
    void formattaQuantita();
    void casellaDiTesto();

    void lireInEuro_data();
    void lireInEuro();
    void euroInLire_data();
    void euroInLire();

    void numeroInLettere_data();
    void numeroInLettere();
    void centinaiaInLettere_data();
    void centinaiaInLettere();
    void codiceFiscale_data();
    void codiceFiscale();
    void partitaIva_data();
    void partitaIva();

private:
    // Owned here and not as a local of each test, because it must outlive init() and last until
    // cleanup().
    std::unique_ptr<Contesto> m_contesto;
};

// Qt Test calls this before every row, not just once per test function, so decimals set by one row
// do not reach the next.
void TestModTesto::init() { m_contesto = std::make_unique<Contesto>(); }

// Destroys the context before the next init(). Without this, the assignment there would construct
// the new context while the old one was still alive.
void TestModTesto::cleanup() { m_contesto.reset(); }

// ---- texts, blanks and Null ----

void TestModTesto::stringaVuota_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("vuota");
    QTest::newRow("vuota") << "" << true;
    // White space alone counts as empty, tabs included, but the text "0" does not: the check looks
    // at characters and not at a numeric value.
    QTest::newRow("spazi") << "   " << true;
    QTest::newRow("tab") << "\t" << true;
    QTest::newRow("testo") << " a " << false;
    QTest::newRow("zero") << "0" << false;
}

void TestModTesto::stringaVuota()
{
    QFETCH(QString, testo);
    QFETCH(bool, vuota);
    QCOMPARE(StringaVuota(testo), vuota);
}

void TestModTesto::nullEVuoti()
{
    QCOMPARE(NullAStringa(QVariant()), QString());
    // A null that carries the QString type is a different QVariant from the invalid one above, and
    // both must give an empty text. QString comparison treats null and empty as equal, so these
    // lines do not tell the two apart.
    QCOMPARE(NullAStringa(QVariant(QMetaType::fromType<QString>())), QString());
    QCOMPARE(NullAStringa(QStringLiteral("abc")), QStringLiteral("abc"));
    QCOMPARE(NullAStringa(12.5), QStringLiteral("12,5"));
    QCOMPARE(NullAStringa(42), QStringLiteral("42"));
    QCOMPARE(NullAStringa(QDate(2012, 3, 5)), QStringLiteral("05/03/2012"));

    QVERIFY(StringaANull(QString()).isNull());
    QVERIFY(StringaANull(QStringLiteral("")).isNull());
    // Only a text of length zero becomes null. A single space is kept as it is, unlike in
    // StringaVuota, which counts it as empty.
    QCOMPARE(StringaANull(QStringLiteral(" ")).toString(), QStringLiteral(" "));

    QCOMPARE(VuotoAZero(QStringLiteral("")), QVariant(0));
    // A text that is not empty comes back as text, not as the number 7. A null also stays null and
    // is not turned into zero.
    QCOMPARE(VuotoAZero(QStringLiteral("7")), QVariant(QStringLiteral("7")));
    QVERIFY(VuotoAZero(QVariant()).isNull());

    QCOMPARE(ZeroAVuoto(0), QVariant(QString()));
    QCOMPARE(ZeroAVuoto(0.0), QVariant(QString()));
    // Text is read as a number before the test for zero, so "0,00" is blanked like 0 and 0.0. Text
    // that is no number, and null, pass through unchanged.
    QCOMPARE(ZeroAVuoto(QStringLiteral("0,00")), QVariant(QString()));
    QCOMPARE(ZeroAVuoto(5), QVariant(5));
    QCOMPARE(ZeroAVuoto(QStringLiteral("abc")), QVariant(QStringLiteral("abc")));
    QVERIFY(ZeroAVuoto(QVariant()).isNull());
}

void TestModTesto::valoreDouble_data()
{
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<double>("atteso");
    QTest::newRow("null") << QVariant() << true << 0.0;
    QTest::newRow("vuoto") << QVariant(QStringLiteral("  ")) << true << 0.0;
    QTest::newRow("testo italiano") << QVariant(QStringLiteral("1.234,5")) << true << 1234.5;
    QTest::newRow("negativo") << QVariant(QStringLiteral("-0,25")) << true << -0.25;
    QTest::newRow("double") << QVariant(3.75) << true << 3.75;
    QTest::newRow("intero") << QVariant(12) << true << 12.0;
    QTest::newRow("non numero") << QVariant(QStringLiteral("abc")) << false << 0.0;
    // The point is a thousands separator here, so "1.234,5" above reads as 1234.5 while "1.5" is
    // refused instead of being taken for one and a half or for 15.
    QTest::newRow("punto decimale") << QVariant(QStringLiteral("1.5")) << false << 0.0;
}

void TestModTesto::valoreDouble()
{
    QFETCH(QVariant, valore);
    QFETCH(bool, valido);
    QFETCH(double, atteso);
    // For these rows atteso is only a filler. Both conversions must throw ErroreValore, and the
    // return keeps the filler from being compared.
    if (!valido) {
        QVERIFY_THROWS_EXCEPTION(ErroreValore, ValoreDouble(valore));
        QVERIFY_THROWS_EXCEPTION(ErroreValore, ValoreCurrency(valore));
        return;
    }
    QCOMPARE(ValoreDouble(valore), atteso);
}

void TestModTesto::valoreCurrency()
{
    QCOMPARE(ValoreCurrency(QVariant()), Importo());
    QCOMPARE(ValoreCurrency(QStringLiteral("")), Importo());
    // An amount keeps four decimals, so the fifth digit rounds: 1234,56789 becomes 1234,5679.
    QCOMPARE(ValoreCurrency(QStringLiteral("1.234,56789")), I("1234,5679"));
    QCOMPARE(ValoreCurrency(12), Importo::DaUnita(12));
    // The double 0.1 has no exact binary form, yet it must give the very same amount as the text
    // "0,1".
    QCOMPARE(ValoreCurrency(0.1), I("0,1"));
    QCOMPARE(ValoreCurrency(QVariant::fromValue(I("-3,5"))), I("-3,5"));
}

void TestModTesto::sqlStringa_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("due apostrofi") << "l'albero dell'anno" << "l''albero dell''anno";
    QTest::newRow("nessuno") << "Rossi & C." << "Rossi & C.";
    // Every apostrophe is doubled, with no attempt to spot pairs that are doubled already, so two
    // become four. Applying the function twice would therefore change the text again. The outer
    // quotes are not added.
    QTest::newRow("solo apostrofi") << "''" << "''''";
    QTest::newRow("vuoto") << "" << "";
}

void TestModTesto::sqlStringa()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(SqlStringa(testo), atteso);
}

void TestModTesto::traApici_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("semplice") << "Rossi" << "'Rossi'";
    // An apostrophe inside the text switches the delimiter to double quotes and the text itself
    // stays as it is. This differs from SqlStringa, which doubles the apostrophe.
    QTest::newRow("con apostrofo") << "D'Amico" << "\"D'Amico\"";
    QTest::newRow("vuoto") << "" << "''";
}

void TestModTesto::traApici()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(TraApici(testo), atteso);
}

void TestModTesto::allineamenti_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QString>("zeri");
    QTest::addColumn<QString>("destra");
    QTest::addColumn<QString>("sinistra");
    // Zero filling trims the text first, so " 42 " in width 5 gives "00042". The two alignments
    // keep the blanks as part of the text: its four characters get one more space, on the left or
    // on the right.
    QTest::newRow("42 con spazi") << " 42 " << 5 << "00042" << "  42 " << " 42  ";
    // A text wider than the field comes back whole, neither cut nor replaced by asterisks as the
    // number columns do. Callers that need an exact width must check the length themselves.
    QTest::newRow("piu lungo") << "123456" << 5 << "123456" << "123456" << "123456";
    QTest::newRow("uguale") << "abc" << 3 << "abc" << "abc" << "abc";
    QTest::newRow("vuoto") << "" << 3 << "000" << "   " << "   ";
}

void TestModTesto::allineamenti()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    QFETCH(QString, zeri);
    QFETCH(QString, destra);
    QFETCH(QString, sinistra);
    QCOMPARE(ZeriIniziali(testo, larghezza), zeri);
    QCOMPARE(AllineaDestra(testo, larghezza), destra);
    QCOMPARE(AllineaSinistra(testo, larghezza), sinistra);
}

void TestModTesto::fileECartelle()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("Brevix.001")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QDir(dir.path()).mkdir(QStringLiteral("AZ_Alfa"));

    QVERIFY(FileEsiste(dir.filePath(QStringLiteral("Brevix.001"))));
    // The name may hold wildcards: "Brevix.0*" finds Brevix.001, while "Brevix.1*" finds nothing.
    QVERIFY(FileEsiste(dir.filePath(QStringLiteral("Brevix.0*"))));
    QVERIFY(!FileEsiste(dir.filePath(QStringLiteral("Brevix.1*"))));
    QVERIFY(!FileEsiste(dir.filePath(QStringLiteral("Manca.txt"))));
    QVERIFY(!FileEsiste(dir.filePath(QStringLiteral("AZ_Alfa"))));  // a folder is not a file
    QVERIFY(!FileEsiste(QString()));

    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end. The restore comes before dir is destroyed, since dir then deletes the folder the
    // process would still be standing in.
    const QString prima = QDir::currentPath();
    QVERIFY(CambiaCartella(dir.filePath(QStringLiteral("AZ_Alfa"))));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and then the plain paths could differ for the same folder.
    QCOMPARE(QDir::current().canonicalPath(), QDir(dir.filePath(QStringLiteral("AZ_Alfa"))).canonicalPath());
    QVERIFY(CambiaCartella(dir.filePath(QStringLiteral("AZ_Alfa"))));  // already there
    QVERIFY(!CambiaCartella(dir.filePath(QStringLiteral("Manca"))));
    // The failed change just above must leave the current folder where it was.
    QCOMPARE(QDir::current().canonicalPath(), QDir(dir.filePath(QStringLiteral("AZ_Alfa"))).canonicalPath());
    QDir::setCurrent(prima);
}

void TestModTesto::separatoriDiversi()
{
    const QLocale sistema = QLocale::system();
    // The expected value comes from the system locale itself, so the test does not depend on the
    // regional settings of the machine.
    QCOMPARE(SeparatoriDiversi(), sistema.decimalPoint() != sistema.groupSeparator());
}

// ---- numbers in report columns ----

void TestModTesto::importoInColonna_data()
{
    QTest::addColumn<Valore>("valore");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("atteso");
    // These three rows show the fallback order. The grouped form "1.234.567,50" has 12 characters
    // and fits in 12. In width 11 the separators are dropped, leaving 10 characters and one space
    // of padding. In width 8 even that does not fit, and the whole field becomes asterisks so that
    // no cut number is ever printed.
    QTest::newRow("entra con separatori") << Dbl("1234567.5") << 12 << 2 << "1.234.567,50";
    QTest::newRow("senza separatori") << Dbl("1234567.5") << 11 << 2 << " 1234567,50";
    QTest::newRow("asterischi") << Dbl("1234567.5") << 8 << 2 << "********";
    QTest::newRow("importo uguale") << Amt("1234567,5") << 12 << 2 << "1.234.567,50";
    QTest::newRow("allineato") << Amt("1500") << 10 << 0 << "     1.500";
    QTest::newRow("negativo") << Amt("-1234,5") << 10 << 2 << " -1.234,50";
    QTest::newRow("meta per eccesso") << Amt("2,345") << 6 << 2 << "  2,35";
    // Halves round away from zero on both sides: 2,345 gives 2,35 and -2,345 gives -2,35.
    QTest::newRow("meta negativo") << Amt("-2,345") << 6 << 2 << " -2,35";
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2,67. The expected 2,68 requires rounding the decimal digits.
    QTest::newRow("double binario") << Dbl("2.675") << 6 << 2 << "  2,68";
    QTest::newRow("lire arrotondate") << Amt("1499,5") << 6 << 0 << " 1.500";
    // An amount that rounds to zero loses its minus sign, so the column shows 0,00 and not -0,00.
    QTest::newRow("zero negativo") << Amt("-0,004") << 5 << 2 << " 0,00";
    QTest::newRow("testo vuoto") << Txt("  ") << 6 << 2 << "  0,00";
    QTest::newRow("testo numero") << Txt("1.234,5") << 9 << 2 << " 1.234,50";
    // Text that is not a number is right-aligned as it stands. If it is wider than the field it
    // turns into asterisks, like a number.
    QTest::newRow("testo non numero") << Txt("abc") << 5 << 2 << "  abc";
    QTest::newRow("testo lungo") << Txt("abcdef") << 5 << 2 << "*****";
    QTest::newRow("grande importo") << Amt("922337203685477") << 21 << 0 << "  922.337.203.685.477";
}

void TestModTesto::importoInColonna()
{
    QFETCH(Valore, valore);
    QFETCH(int, larghezza);
    QFETCH(int, decimali);
    QFETCH(QString, atteso);
    QCOMPARE(ImportoInColonna(valore.Numero(), larghezza, decimali), atteso);
}

void TestModTesto::importoInColonnaNoZero_data()
{
    QTest::addColumn<Valore>("valore");
    QTest::addColumn<QString>("atteso");
    // Zero leaves the field blank but still eight characters wide, so the columns after it stay in
    // line. Blank text and the text "0" count as zero too.
    QTest::newRow("zero") << Amt("0") << "        ";
    QTest::newRow("zero double") << Dbl("0") << "        ";
    QTest::newRow("testo vuoto") << Txt("") << "        ";
    QTest::newRow("testo zero") << Txt("0") << "        ";
    QTest::newRow("cinque") << Amt("5") << "    5,00";
    QTest::newRow("troppo largo") << Amt("123456789") << "********";
}

void TestModTesto::importoInColonnaNoZero()
{
    QFETCH(Valore, valore);
    QFETCH(QString, atteso);
    QCOMPARE(ImportoInColonnaNoZero(valore.Numero(), 8, 2), atteso);
}

void TestModTesto::numeroInColonna_data()
{
    QTest::addColumn<Valore>("valore");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QString>("atteso");
    // Blank text gives a blank field here, while ImportoInColonna prints it as zero.
    QTest::newRow("vuoto") << Txt(" ") << 4 << "    ";
    QTest::newRow("senza separatori") << Amt("12345") << 6 << " 12345";
    QTest::newRow("arrotondato") << Dbl("2.5") << 3 << "  3";
    // The half goes away from zero, so -2.5 becomes -3 and not -2.
    QTest::newRow("negativo") << Dbl("-2.5") << 3 << " -3";
    QTest::newRow("giusto") << Amt("1234") << 4 << "1234";
    QTest::newRow("asterischi") << Amt("12345") << 4 << "****";
    QTest::newRow("testo numero") << Txt("12,4") << 4 << "  12";
}

void TestModTesto::numeroInColonna()
{
    QFETCH(Valore, valore);
    QFETCH(int, larghezza);
    QFETCH(QString, atteso);
    QCOMPARE(NumeroInColonna(valore.Numero(), larghezza), atteso);
}

void TestModTesto::decimaleInColonna_data()
{
    QTest::addColumn<Valore>("valore");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("vuoto") << Txt("") << 5 << "     ";
    QTest::newRow("un decimale") << Dbl("12.5") << 6 << "  12,5";
    QTest::newRow("tre decimali") << Dbl("0.125") << 6 << " 0,125";
    QTest::newRow("intero") << Dbl("1500") << 6 << "  1500";
    // The decimals follow the value and trailing zeros are dropped: 1234,5600 prints as 1234,56
    // and 1500 has no comma at all.
    QTest::newRow("importo") << Amt("1234,5600") << 8 << " 1234,56";
    QTest::newRow("binario") << Dbl("0.1") << 4 << " 0,1";
    // "12,345" needs six characters. Decimals are not rounded off to make it fit in five, so the
    // field fills with asterisks.
    QTest::newRow("asterischi") << Dbl("12.345") << 5 << "*****";
}

void TestModTesto::decimaleInColonna()
{
    QFETCH(Valore, valore);
    QFETCH(int, larghezza);
    QFETCH(QString, atteso);
    QCOMPARE(DecimaleInColonna(valore.Numero(), larghezza), atteso);
}

void TestModTesto::numeroDecimaliInColonna_data()
{
    QTest::addColumn<Valore>("valore");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("vuoto") << Txt("") << 8 << 2 << "        ";
    QTest::newRow("aliquota") << Dbl("22") << 8 << 2 << "   22,00";
    QTest::newRow("senza separatori") << Dbl("1234.5") << 8 << 2 << " 1234,50";
    // The double 0.125 is exact, so this is a true half. It goes up to 0,13, where rounding to
    // even would give 0,12.
    QTest::newRow("meta") << Dbl("0.125") << 5 << 2 << " 0,13";
    QTest::newRow("zero decimali") << Dbl("12.5") << 4 << 0 << "  13";
    // "123456,50" takes nine characters, one more than the field. There are no separators to give
    // up here, so asterisks follow at once.
    QTest::newRow("asterischi") << Dbl("123456.5") << 8 << 2 << "********";
}

void TestModTesto::numeroDecimaliInColonna()
{
    QFETCH(Valore, valore);
    QFETCH(int, larghezza);
    QFETCH(int, decimali);
    QFETCH(QString, atteso);
    QCOMPARE(NumeroDecimaliInColonna(valore.Numero(), larghezza, decimali), atteso);
}

void TestModTesto::imp2StrMoneta_data()
{
    QTest::addColumn<Valore>("valore");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("noZero");
    // The currency code sets the decimals: "L" prints none and "E" prints two. Both functions
    // share the rows, and their results differ only where the value is zero.
    QTest::newRow("1500 lire") << Amt("1500") << "L" << "     1.500" << "     1.500";
    QTest::newRow("1500 euro") << Amt("1500") << "E" << "  1.500,00" << "  1.500,00";
    QTest::newRow("zero lire") << Amt("0") << "L" << "         0" << "          ";
    QTest::newRow("zero euro") << Txt("") << "E" << "      0,00" << "          ";
    QTest::newRow("lire con decimali") << Amt("1234,5") << "L" << "     1.235" << "     1.235";
    // Even without separators "12345678,90" has 11 characters for a width of 10, so both variants
    // give asterisks.
    QTest::newRow("euro stretti") << Amt("12345678,9") << "E" << "**********" << "**********";
}

void TestModTesto::imp2StrMoneta()
{
    QFETCH(Valore, valore);
    QFETCH(QString, moneta);
    QFETCH(QString, atteso);
    QFETCH(QString, noZero);
    QCOMPARE(Imp2StrMoneta(valore.Numero(), 10, moneta), atteso);
    QCOMPARE(Imp2StrNoZeroMoneta(valore.Numero(), 10, moneta), noZero);
}

void TestModTesto::monetaSconosciuta()
{
    AmbienteTest amb;
    QVERIFY_TERMINA(Imp2StrMoneta(Importo::DaUnita(1), 10, QStringLiteral("X")));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Errore moneta Imp2StrMoneta"));
    // An empty code is as unknown as "X" for the column functions, and the message names the
    // function that was called. FormattaImporto is more lenient and gives two decimals for an
    // empty code.
    QVERIFY_TERMINA(Imp2StrNoZeroMoneta(Importo::DaUnita(1), 10, QStringLiteral("")));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Errore moneta Imp2StrNoZeroMoneta"));
}

// ---- formats without a fixed width ----

void TestModTesto::formattaCurrency_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<int>("larghezzaMassima");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("gruppi") << "1234567,891" << 2 << 0 << "1.234.567,89";
    QTest::newRow("zero decimali") << "1234567,5" << 0 << 0 << "1.234.568";
    QTest::newRow("quattro decimali") << "0,1234" << 4 << 0 << "0,1234";
    QTest::newRow("entra") << "1234567,891" << 2 << 12 << "1.234.567,89";
    // A maximum width of 0 means no limit. The grouped form has 12 characters, so a limit of 11
    // drops the separators. The result is not padded to the limit.
    QTest::newRow("troppo largo") << "1234567,891" << 2 << 11 << "1234567,89";
    QTest::newRow("negativo") << "-0,005" << 2 << 0 << "-0,01";
    QTest::newRow("zero") << "0" << 2 << 0 << "0,00";
}

void TestModTesto::formattaCurrency()
{
    QFETCH(QString, importo);
    QFETCH(int, decimali);
    QFETCH(int, larghezzaMassima);
    QFETCH(QString, atteso);
    QCOMPARE(FormattaCurrency(*Importo::DaTesto(importo), decimali, larghezzaMassima), atteso);
}

void TestModTesto::formattaDouble_data()
{
    QTest::addColumn<double>("numero");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<int>("larghezzaMassima");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("sette decimali") << 0.51645689 << 7 << 0 << "0,5164569";
    QTest::newRow("gruppi") << 1234567.125 << 2 << 0 << "1.234.567,13";
    QTest::newRow("troppo largo") << 1234567.125 << 2 << 10 << "1234567,13";
    // The double nearest to 1.005 lies just below it. The expected 1,01 shows again that the
    // decimal digits are rounded and not the binary value.
    QTest::newRow("binario") << 1.005 << 2 << 0 << "1,01";
    QTest::newRow("negativo") << -1.005 << 2 << 0 << "-1,01";
}

void TestModTesto::formattaDouble()
{
    QFETCH(double, numero);
    QFETCH(int, decimali);
    QFETCH(int, larghezzaMassima);
    QFETCH(QString, atteso);
    QCOMPARE(FormattaDouble(numero, decimali, larghezzaMassima), atteso);
}

void TestModTesto::formattaImporto_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("lire") << "1234567,5" << "L" << "1.234.568";
    QTest::newRow("euro") << "1234,5" << "E" << "1.234,50";
    QTest::newRow("euro meta") << "10,005" << "E" << "10,01";
    QTest::newRow("euro meta negativa") << "-10,005" << "E" << "-10,01";
    // Only "L" drops the decimals. An empty code falls into the two-decimal case and raises no
    // error.
    QTest::newRow("altra moneta con due decimali") << "3" << "" << "3,00";
}

void TestModTesto::formattaImporto()
{
    QFETCH(QString, importo);
    QFETCH(QString, moneta);
    QFETCH(QString, atteso);
    QCOMPARE(FormattaImporto(*Importo::DaTesto(importo), moneta), atteso);
}

void TestModTesto::formattaPrezzo_data()
{
    QTest::addColumn<double>("prezzo");
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<int>("decimaliCosti");
    QTest::addColumn<int>("larghezzaMassima");
    QTest::addColumn<QString>("atteso");
    // Prices in lire take two decimals whatever the cost setting says, here 4, while amounts in
    // lire take none. For euro the setting decides: 0.12345 with 4 decimals gives 0,1235.
    QTest::newRow("lire due decimali") << 1500.456 << "L" << 4 << 0 << "1.500,46";
    QTest::newRow("euro quattro decimali") << 0.12345 << "E" << 4 << 0 << "0,1235";
    QTest::newRow("euro sette decimali") << 1000 / 1936.27 << "E" << 7 << 0 << "0,5164569";
    QTest::newRow("euro due decimali") << 1234.5 << "E" << 2 << 0 << "1.234,50";
    QTest::newRow("larghezza massima") << 1234.5 << "E" << 2 << 7 << "1234,50";
}

void TestModTesto::formattaPrezzo()
{
    QFETCH(double, prezzo);
    QFETCH(QString, moneta);
    QFETCH(int, decimaliCosti);
    QFETCH(int, larghezzaMassima);
    QFETCH(QString, atteso);
    // Has to be set before the calls, because FormattaPrezzo takes the number of euro decimals
    // from the context passed to it.
    Contesto::Corrente().Decimali.Costi = decimaliCosti;
    QCOMPARE(FormattaPrezzo(Contesto::Corrente(), prezzo, moneta, larghezzaMassima), atteso);
    // The exact price of the same value reads the same.
    QCOMPARE(FormattaPrezzo(Contesto::Corrente(), *decimale::DaDouble(prezzo), moneta, larghezzaMassima), atteso);
}

void TestModTesto::formattaEsatto_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("quantita");
    // Digits a double does not hold: the exact value is formatted as it is.
    QTest::newRow("oltre il double") << "90071992547409,93" << 2 << "90.071.992.547.409,93" << "90071992547409,93";
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold: going through a
    // double would print a last digit of 2.
    QTest::newRow("intero oltre 2^53") << "9007199254740993" << 0 << "9.007.199.254.740.993" << "9007199254740993";
    QTest::newRow("arrotondato") << "2,675" << 2 << "2,68" << "2,68";
    // A zero price is still printed, but a zero quantity gives an empty text.
    QTest::newRow("zero") << "0,000" << 2 << "0,00" << "";
}

void TestModTesto::formattaEsatto()
{
    QFETCH(QString, valore);
    QFETCH(int, decimali);
    Contesto& ctx = Contesto::Corrente();
    // Both settings get the same value, so a single decimals column can drive the price and the
    // quantity format.
    ctx.Decimali.Costi = decimali;
    ctx.Decimali.Quantita = decimali;
    const decimale::Numero n = *decimale::DaTesto(valore);
    // QTEST compares directly with the named column of the current row, so prezzo and quantita
    // need no QFETCH.
    QTEST(FormattaPrezzo(ctx, n, QStringLiteral("E")), "prezzo");
    QTEST(FormattaQuantita(ctx, n), "quantita");
}

void TestModTesto::formattaValuta_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("euro");
    QTest::addColumn<QString>("atteso");
    // This form has no thousands separators and no zero before the comma, so 0,5 becomes ",50".
    // Blank text gives an empty result, and text that is no number comes back unchanged.
    QTest::newRow("mezzo euro") << "0,5" << true << ",50";
    QTest::newRow("euro senza separatori") << "1.234,5" << true << "1234,50";
    QTest::newRow("lire") << "1.234,5" << false << "1235";
    QTest::newRow("lire zero") << "0" << false << "";
    QTest::newRow("vuoto") << "  " << true << "";
    QTest::newRow("non numero") << "abc" << true << "abc";
}

void TestModTesto::formattaValuta()
{
    QFETCH(QString, testo);
    QFETCH(bool, euro);
    QFETCH(QString, atteso);
    QCOMPARE(FormattaValuta(testo, euro), atteso);
}

void TestModTesto::formattaCampoImporto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("euro");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("euro") << "1234,5" << true << "1.234,50";
    // Input without a leading zero, the form FormattaValuta produces, is accepted, and the zero is
    // added back.
    QTest::newRow("euro sotto uno") << ",5" << true << "0,50";
    QTest::newRow("lire") << "1234567" << false << "1.234.567";
    // Formatting a text that is already formatted changes nothing, so the function may run
    // repeatedly on the same field.
    QTest::newRow("gia formattato") << "1.234,50" << true << "1.234,50";
    // Blank text is returned with its space, not emptied as FormattaValuta does.
    QTest::newRow("vuoto") << " " << true << " ";
}

void TestModTesto::formattaCampoImporto()
{
    QFETCH(QString, testo);
    QFETCH(bool, euro);
    QFETCH(QString, atteso);
    QCOMPARE(FormattaCampoImporto(testo, euro), atteso);
}

void TestModTesto::formattaQuantita_data()
{
    QTest::addColumn<double>("quantita");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("zero") << 0.0 << 2 << "";
    QTest::newRow("intera") << 1234.5 << 0 << "1235";
    QTest::newRow("due decimali") << 1234.5 << 2 << "1234,50";
    // 0.00005 is a half at the fourth decimal and goes up to 0,0001. The blank for zero depends on
    // the value: this tiny quantity is still shown.
    QTest::newRow("quattro decimali") << 0.00005 << 4 << "0,0001";
    QTest::newRow("negativa") << -3.0 << 1 << "-3,0";
}

void TestModTesto::formattaQuantita()
{
    QFETCH(double, quantita);
    QFETCH(int, decimali);
    QFETCH(QString, atteso);
    Contesto::Corrente().Decimali.Quantita = decimali;
    QCOMPARE(FormattaQuantita(Contesto::Corrente(), quantita), atteso);
    // The same quantity as an exact decimal must read the same as the double.
    QCOMPARE(FormattaQuantita(Contesto::Corrente(), *decimale::DaDouble(quantita)), atteso);
}

// What the box helpers use of a QLineEdit.
struct CasellaFinta {
    QString testo;
    // The -1 start values cannot come from a real selection, so a test can tell whether
    // setSelection was called.
    int inizio = -1;
    int lunghezza = -1;
    // Counts every setText, even one with an equal text, which comparing the text alone could not
    // reveal.
    int scritture = 0;
    QString text() const { return testo; }
    void setText(const QString& t) { testo = t; ++scritture; }
    void setSelection(int i, int l) { inizio = i; lunghezza = l; }
};

void TestModTesto::casellaDiTesto()
{
    CasellaFinta c{QStringLiteral("1234,5")};
    SelezionaTesto(&c);
    QCOMPARE(c.inizio, 0);
    // The selection covers the whole text: "1234,5" has six characters.
    QCOMPARE(c.lunghezza, 6);
    FormattaCampoImporto(&c, true);
    QCOMPARE(c.testo, QStringLiteral("1.234,50"));
    FormattaCampoImporto(&c, true);  // already formatted: not written again
    QCOMPARE(c.scritture, 1);
    CasellaFinta vuota{QString()};
    FormattaCampoImporto(&vuota);
    // An empty box must not be written to at all, not even with another empty text.
    QCOMPARE(vuota.scritture, 0);
}

// ---- lire and euro ----

void TestModTesto::lireInEuro_data()
{
    QTest::addColumn<QString>("lire");
    QTest::addColumn<QString>("euro");
    QTest::newRow("un euro") << "1936,27" << "1";
    QTest::newRow("mille lire") << "1000" << "0,52";
    QTest::newRow("centomila") << "100000" << "51,65";
    // 968 / 1936,27 is 0,49993, which rounds to 0,50. Testo() drops the trailing zero, hence
    // "0,5".
    QTest::newRow("968 lire") << "968" << "0,5";
    // 0,014977 euro: once rounded it is one cent (four decimals first would give 0,0150 and 2 cents).
    QTest::newRow("una sola arrotondatura") << "29" << "0,01";
    QTest::newRow("negativo") << "-29" << "-0,01";
    // The quotient is 0,12498. Rounded once to cents it gives 0,12, while a first step to four
    // decimals would make it 0,1250 and then 0,13.
    QTest::newRow("242 lire") << "242" << "0,12";
}

void TestModTesto::lireInEuro()
{
    QFETCH(QString, lire);
    QFETCH(QString, euro);
    QCOMPARE(LireInEuro(*Importo::DaTesto(lire)).Testo(), euro);
}

void TestModTesto::euroInLire_data()
{
    QTest::addColumn<QString>("euro");
    QTest::addColumn<QString>("lire");
    QTest::newRow("un euro") << "1" << "1936";
    QTest::newRow("mezzo euro") << "0,5" << "968";      // 968,135
    QTest::newRow("meta per eccesso") << "2,5" << "4841";  // 4840,675
    QTest::newRow("meta negativa") << "-2,5" << "-4841";
    QTest::newRow("un centesimo") << "0,01" << "19";
    // 12,34 x 1936,27 is 23893,5718, rounded to whole lire. The two conversions do not undo each
    // other: 1000 lire give 0,52 euro, which is worth 1006,86 lire.
    QTest::newRow("importo") << "12,34" << "23894";
}

void TestModTesto::euroInLire()
{
    QFETCH(QString, euro);
    QFETCH(QString, lire);
    QCOMPARE(EuroInLire(*Importo::DaTesto(euro)).Testo(), lire);
}

// ---- checks and words ----

void TestModTesto::numeroInLettere_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("parole");
    // Zero gives an empty text, not "zero", so a caller that needs the word has to supply it.
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("uno") << "1" << "uno";
    QTest::newRow("21") << "21" << "ventuno";
    // The tens lose their last vowel before uno and otto: venti + otto gives ventotto. Cento keeps
    // its vowel, as in centodiciotto.
    QTest::newRow("28") << "28" << "ventotto";
    QTest::newRow("100") << "100" << "cento";
    QTest::newRow("118") << "118" << "centodiciotto";
    QTest::newRow("1000") << "1000" << "mille";
    // One thousand is the special word mille, while larger counts use mila, as in duemila. Million
    // and billion likewise have a singular form with un.
    QTest::newRow("1001") << "1001" << "milleuno";
    QTest::newRow("2000") << "2000" << "duemila";
    QTest::newRow("1.000.000") << "1000000" << "unmilione";
    QTest::newRow("2.000.000") << "2000000" << "duemilioni";
    QTest::newRow("1.234.567") << "1234567" << "unmilioneduecentotrentaquattromilacinquecentosessantasette";
    QTest::newRow("un miliardo") << "1000000000" << "unmiliardo";
    // One more than the largest signed 32-bit integer, so the whole part must be held in a wider
    // type.
    QTest::newRow("oltre 32 bit")
        << "2147483648" << "duemiliardicentoquarantasettemilioniquattrocentoottantatremilaseicentoquarantotto";
    // The count of billions can itself reach one thousand, and it is then written mille.
    QTest::newRow("mille miliardi") << "1000000000000" << "millemiliardi";
    // Decimals are rounded to the nearest unit before the words are built: 1234,5 reads as 1235
    // and 20,49 as 20.
    QTest::newRow("decimali arrotondati") << "1234,5" << "milleduecentotrentacinque";
    QTest::newRow("decimali per difetto") << "20,49" << "venti";
    QTest::newRow("negativo") << "-21" << "menoventuno";
}

void TestModTesto::numeroInLettere()
{
    QFETCH(QString, importo);
    QFETCH(QString, parole);
    QCOMPARE(NumeroInLettere(*Importo::DaTesto(importo)), parole);
}

void TestModTesto::centinaiaInLettere_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("parole");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("7") << 7 << "sette";
    QTest::newRow("19") << 19 << "diciannove";
    QTest::newRow("20") << 20 << "venti";
    QTest::newRow("38") << 38 << "trentotto";
    QTest::newRow("91") << 91 << "novantuno";
    QTest::newRow("101") << 101 << "centouno";
    QTest::newRow("200") << 200 << "duecento";
    QTest::newRow("999") << 999 << "novecentonovantanove";
    // The valid range is 0 to 999. A value above it gives an empty text, the same answer as for 0,
    // so the result alone does not show the mistake.
    QTest::newRow("fuori campo") << 1000 << "";
}

void TestModTesto::centinaiaInLettere()
{
    QFETCH(int, n);
    QFETCH(QString, parole);
    QCOMPARE(CentinaiaInLettere(n), parole);
}

void TestModTesto::codiceFiscale_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("valido");
    // Invented codes; their check characters were computed by hand from the published tables.
    QTest::newRow("valido 1") << "BRVCNT70C12F205P" << true;
    QTest::newRow("valido 2") << "VRDLCU85T52L219A" << true;
    QTest::newRow("valido 3") << "NTNGPP01A41Z404D" << true;
    // Omocodia replaces digits with letters to tell apart people who would share a code. Here the
    // first L stands in a digit position and the last one is the check character, so a digits-only
    // test on those positions would wrongly refuse it.
    QTest::newRow("omocodia") << "BNCMRA99E15H50LL" << true;
    QTest::newRow("valido 5") << "ZZZXXX00A01A000Q" << true;
    QTest::newRow("spazi attorno") << "  BRVCNT70C12F205P " << true;
    QTest::newRow("controllo sbagliato") << "BRVCNT70C12F205Q" << false;
    QTest::newRow("controllo sbagliato 2") << "VRDLCU85T52L219B" << false;
    QTest::newRow("cifra cambiata") << "BRVCNT70C12F206P" << false;
    QTest::newRow("minuscolo") << "brvcnt70c12f205p" << false;
    QTest::newRow("controllo minuscolo") << "BRVCNT70C12F205p" << false;
    QTest::newRow("spazio interno") << "BRVCNT70 C12F205P" << false;
    // The space takes the place of a character, so the length is still 16 and only a check of the
    // characters can refuse it. In the row above the space is an extra, 17th character.
    QTest::newRow("spazio al posto") << "BRVCNT70 12F205P" << false;
    QTest::newRow("corto") << "BRVCNT70C12F205" << false;
    QTest::newRow("simbolo") << "BRVCNT70C12F2-5P" << false;
    QTest::newRow("vuoto") << "" << false;
}

void TestModTesto::codiceFiscale()
{
    QFETCH(QString, codice);
    QFETCH(bool, valido);
    QCOMPARE(CodiceFiscaleValido(codice), valido);
}

void TestModTesto::partitaIva_data()
{
    QTest::addColumn<QString>("partitaIva");
    QTest::addColumn<bool>("valida");
    QTest::newRow("valida 1") << "01234567897" << true;
    QTest::newRow("valida 2") << "10000000009" << true;
    QTest::newRow("valida 3") << "98765432103" << true;
    // The digits in odd places add up to 25. Each 5 in an even place doubles to 10 and counts as
    // 1, adding 5. The total of 30 leaves 10 - 0 = 10, which is written as the single digit 0.
    QTest::newRow("controllo 10 scritto 0") << "55555555550" << true;
    QTest::newRow("valida 5") << "12345678903" << true;
    QTest::newRow("controllo sbagliato") << "12345678904" << false;
    // Swapping the first two digits changes the sum from 47 to 46, so the check digit would have
    // to be 4 and not 3.
    QTest::newRow("cifre scambiate") << "21345678903" << false;
    QTest::newRow("spazio iniziale") << " 12345678903" << false;
    // A trailing space is ignored but a leading one is refused, unlike in CodiceFiscaleValido,
    // which accepts spaces on both sides.
    QTest::newRow("spazio finale") << "12345678903 " << true;
    QTest::newRow("spazio interno") << "12345 678903" << false;
    QTest::newRow("lettera") << "1234567890A" << false;
    QTest::newRow("lettera interna") << "12345A78903" << false;
    QTest::newRow("corta") << "1234567890" << false;
    QTest::newRow("lunga") << "123456789031" << false;
    QTest::newRow("vuota") << "" << false;
}

void TestModTesto::partitaIva()
{
    QFETCH(QString, partitaIva);
    QFETCH(bool, valida);
    QCOMPARE(PartitaIvaValida(partitaIva), valida);
}

// Supplies a main() with a QCoreApplication and no GUI, so no widget can be created here; the box
// helpers are tested on CasellaFinta instead. The moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestModTesto)
#include "tst_modTesto.moc"
