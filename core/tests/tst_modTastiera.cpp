/*
 * Checks the keyboard filters of text boxes by feeding them single keys together with the state of
 * a box: its text, selection start and selection length. A filter that is given the state returns
 * the character to keep, or 0 to refuse it, and may move the cursor. FiltroDi gives the filters
 * one common signature and a name, so that data rows can choose them; Digita then plays the part
 * of the box, applying each kept character before the next key is filtered. Cursor moves, control
 * keys and wrong arguments are tested by direct calls.
 */
#include <QtTest>

#include <functional>

#include "Fixture.h"
#include "core/modTastiera.h"

using namespace modTastiera;

namespace {

using Filtro = std::function<char16_t(char16_t, StatoCasella&)>;

// The lambdas fix the extra arguments, such as 10 and 2 or the currency letter, and drop the box
// state where a filter does not take it. The map is built once, at the first call. An unknown name
// gives an empty std::function, and calling that throws std::bad_function_call.
Filtro FiltroDi(const QString& nome)
{
    static const QMap<QString, Filtro> filtri{
        {QStringLiteral("SoloCifre"), [](char16_t t, StatoCasella&) { return SoloCifre(t); }},
        {QStringLiteral("Decimale"), [](char16_t t, StatoCasella&) { return Decimale(t); }},
        {QStringLiteral("Lunghezza5"), [](char16_t t, StatoCasella& c) { return LunghezzaMassima(t, c, 5); }},
        {QStringLiteral("Cifre5"), [](char16_t t, StatoCasella& c) { return Cifre(t, c, 5); }},
        {QStringLiteral("CifreConSegno"), [](char16_t t, StatoCasella& c) { return CifreConSegno(t, c); }},
        {QStringLiteral("NDec10,2"), [](char16_t t, StatoCasella& c) { return NDecKeyPress(t, c, 10, 2); }},
        {QStringLiteral("DecimaleConSegno10,2"),
         [](char16_t t, StatoCasella& c) { return DecimaleConSegno(t, c, 10, 2); }},
        {QStringLiteral("Griglia"), [](char16_t t, StatoCasella& c) { return CifreEPiuGriglia(t, c); }},
        {QStringLiteral("ImportoE"), [](char16_t t, StatoCasella& c) { return ImportoKeyPress(t, c, QStringLiteral("E")); }},
        {QStringLiteral("ImportoL"), [](char16_t t, StatoCasella& c) { return ImportoKeyPress(t, c, QStringLiteral("L")); }},
        {QStringLiteral("ImportoNegE"),
         [](char16_t t, StatoCasella& c) { return ImportoNegKeyPress(t, c, QStringLiteral("E")); }},
        {QStringLiteral("ImportoNegL"),
         [](char16_t t, StatoCasella& c) { return ImportoNegKeyPress(t, c, QStringLiteral("L")); }},
    };
    return filtri.value(nome);
}

// Types the keys as a text box does: each kept character replaces the selection.
void Digita(const Filtro& filtro, StatoCasella& c, const QString& tasti)
{
    for (const QChar t : tasti) {
        // The filter gets the box by reference and may move its cursor, so the position is read
        // only after this call.
        const char16_t tenuto = filtro(t.unicode(), c);
        if (tenuto == 0)
            continue;
        c.testo.replace(c.inizioSelezione, c.lunghezzaSelezione, QChar(tenuto));
        c.inizioSelezione += 1;
        c.lunghezzaSelezione = 0;
    }
}

}  // namespace

class TestModTastiera : public QObject {
    Q_OBJECT

private slots:
    void digitazione_data();
    void digitazione();
    void tastiControllo_data();
    void tastiControllo();
    void filtriSemplici();
    void virgolaSpostaCursore();
    void erroriInterni();
};

// Each row gives a starting box and the keys typed into it. Limits apply to the text as it would
// be once the selection is replaced, not to the text before the key.
void TestModTastiera::digitazione_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("inizio");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("solo cifre") << "SoloCifre" << "" << 0 << 0 << "1a2-3,4 5" << "12345";
    // Decimale sees the key alone: the point becomes a comma, and a second comma passes because
    // the text is not examined.
    QTest::newRow("decimale") << "Decimale" << "" << 0 << 0 << "1.5a,-" << "1,5,";

    // Of 10 characters, 2 are decimals and 1 is the comma, which leaves 7 integer digits; the 8 is
    // refused.
    QTest::newRow("sette cifre intere") << "NDec10,2" << "" << 0 << 0 << "12345678" << "1234567";
    QTest::newRow("due decimali") << "NDec10,2" << "" << 0 << 0 << "1,234" << "1,23";
    QTest::newRow("punto diventa virgola") << "NDec10,2" << "" << 0 << 0 << "12.5" << "12,5";
    // The integer part is full, so the 8 is dropped, yet the comma is still accepted and makes
    // room for two decimals.
    QTest::newRow("virgola dopo sette cifre") << "NDec10,2" << "1234567" << 7 << 0 << "8,55" << "1234567,55";
    // The comma already there is not doubled: the cursor jumps behind it, and the 7 lands between
    // the comma and the 5.
    QTest::newRow("virgola gia presente") << "NDec10,2" << "12,5" << 1 << 0 << ",7" << "12,75";
    QTest::newRow("tutto selezionato") << "NDec10,2" << "1234567" << 0 << 7 << "9" << "9";
    QTest::newRow("selezione parziale sostituita") << "NDec10,2" << "1234567" << 0 << 3 << "9" << "94567";
    QTest::newRow("prezzo riscritto") << "ImportoE" << "25,00" << 0 << 5 << "39,90" << "39,90";
    QTest::newRow("tutto selezionato e 3") << "ImportoE" << "25,00" << 0 << 5 << "3" << "3";
    QTest::newRow("cursore in fondo e 3") << "ImportoE" << "25,00" << 5 << 0 << "3" << "25,00";
    QTest::newRow("parte intera riscritta") << "ImportoE" << "25,00" << 0 << 2 << "139" << "139,00";
    // The old comma is part of the selection and disappears with it, so a new one may be typed.
    QTest::newRow("virgola selezionata riscritta") << "ImportoE" << "25,00" << 2 << 3 << ",5" << "25,5";
    QTest::newRow("cifra prima della virgola") << "NDec10,2" << "123456,12" << 0 << 0 << "98" << "9123456,12";
    QTest::newRow("lettere e meno") << "NDec10,2" << "" << 0 << 0 << "1a-2" << "12";

    QTest::newRow("meno iniziale") << "CifreConSegno" << "" << 0 << 0 << "-12" << "-12";
    QTest::newRow("meno davanti a 12") << "CifreConSegno" << "12" << 0 << 0 << "-" << "-12";
    // A minus is accepted only at the start, and only when the text has none outside the
    // selection.
    QTest::newRow("meno in mezzo") << "CifreConSegno" << "12" << 1 << 0 << "-" << "12";
    QTest::newRow("secondo meno") << "CifreConSegno" << "" << 0 << 0 << "--1" << "-1";
    QTest::newRow("meno gia presente") << "CifreConSegno" << "-12" << 0 << 0 << "-" << "-12";
    QTest::newRow("virgola rifiutata") << "CifreConSegno" << "" << 0 << 0 << "1,5" << "15";

    QTest::newRow("decimale negativo") << "DecimaleConSegno10,2" << "" << 0 << 0 << "-12,345" << "-12,34";
    QTest::newRow("meno dopo cifra") << "DecimaleConSegno10,2" << "" << 0 << 0 << "1-2" << "12";

    // At most two digits may stand before the plus, so the 5 is refused. The rows below show that
    // one plus is allowed and that three digits may follow it.
    QTest::newRow("griglia due cifre") << "Griglia" << "" << 0 << 0 << "105" << "10";
    QTest::newRow("griglia catena") << "Griglia" << "" << 0 << 0 << "10+5" << "10+5";
    QTest::newRow("griglia secondo piu") << "Griglia" << "" << 0 << 0 << "1+2+3" << "1+23";
    QTest::newRow("griglia cifre dopo piu") << "Griglia" << "" << 0 << 0 << "10+555" << "10+555";
    QTest::newRow("griglia selezione") << "Griglia" << "10" << 0 << 2 << "5" << "5";
    QTest::newRow("griglia lettere") << "Griglia" << "" << 0 << 0 << "a1,2" << "12";

    QTest::newRow("lunghezza massima") << "Lunghezza5" << "" << 0 << 0 << "abcdefg" << "abcde";
    // A full box still takes a key when something is selected: x replaces "bc" and four characters
    // remain.
    QTest::newRow("lunghezza con selezione") << "Lunghezza5" << "abcde" << 1 << 2 << "x" << "axde";
    QTest::newRow("ABI oltre cinque cifre") << "Cifre5" << "05216" << 5 << 0 << "1" << "05216";
    QTest::newRow("ABI riscritto") << "Cifre5" << "05216" << 0 << 5 << "032689" << "03268";
    QTest::newRow("ABI lettere") << "Cifre5" << "" << 0 << 0 << "0a5-2" << "052";
    QTest::newRow("meno al posto del meno selezionato") << "CifreConSegno" << "-12" << 0 << 1 << "-" << "-12";

    // Thirteen integer digits are typed and twelve stay: the last 3 is dropped, while the comma
    // and both decimals still go in.
    QTest::newRow("euro 16 caratteri") << "ImportoE" << "" << 0 << 0 << "1234567890123,45" << "123456789012,45";
    QTest::newRow("euro terzo decimale") << "ImportoE" << "" << 0 << 0 << "1,234" << "1,23";
    QTest::newRow("lire niente virgola") << "ImportoL" << "" << 0 << 0 << "1,5" << "15";
    QTest::newRow("euro negativo") << "ImportoNegE" << "" << 0 << 0 << "-1,555" << "-1,55";
    QTest::newRow("lire negative") << "ImportoNegL" << "" << 0 << 0 << "-1-5,0" << "-150";
}

void TestModTastiera::digitazione()
{
    QFETCH(QString, filtro);
    QFETCH(QString, testo);
    QFETCH(int, inizio);
    QFETCH(int, lunghezza);
    QFETCH(QString, tasti);
    QFETCH(QString, atteso);
    StatoCasella c{testo, inizio, lunghezza};
    Digita(FiltroDi(filtro), c, tasti);
    QCOMPARE(c.testo, atteso);
}

// These names are the keys of the map in FiltroDi, so a filter added there needs its name here to
// be covered as well.
void TestModTastiera::tastiControllo_data()
{
    QTest::addColumn<QString>("filtro");
    for (const char* nome : {"SoloCifre", "Decimale", "Lunghezza5", "Cifre5", "CifreConSegno", "NDec10,2",
                             "DecimaleConSegno10,2", "Griglia", "ImportoE", "ImportoL", "ImportoNegE", "ImportoNegL"})
        QTest::newRow(nome) << QString::fromLatin1(nome);
}

void TestModTastiera::tastiControllo()
{
    QFETCH(QString, filtro);
    const Filtro f = FiltroDi(filtro);
    // Backspace, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z.
    for (const char16_t tasto : {char16_t(8), char16_t(1), char16_t(3), char16_t(22), char16_t(24), char16_t(26)}) {
        // A full box with everything selected: control keys neither refused nor emptying it.
        StatoCasella c{QStringLiteral("12345"), 0, 5};
        QCOMPARE(int(f(tasto, c)), int(tasto));
        QCOMPARE(c.testo, QStringLiteral("12345"));
    }
    // The box is full and nothing is selected, so Lunghezza5, which accepts letters too, has to
    // refuse the key like the digit filters.
    StatoCasella c{QStringLiteral("12345"), 5, 0};
    QCOMPARE(int(f(char16_t(2), c)), 0);  // Ctrl+B is not among them
}

void TestModTastiera::filtriSemplici()
{
    QVERIFY(TastoControllo(8));
    QVERIFY(TastoControllo(3));
    QVERIFY(TastoControllo(22));
    QVERIFY(TastoControllo(1));
    QVERIFY(TastoControllo(24));
    QVERIFY(TastoControllo(26));
    QVERIFY(!TastoControllo(2));
    QVERIFY(!TastoControllo(13));
    QCOMPARE(int(BloccaInvio(13)), 0);
    QCOMPARE(int(BloccaInvio(u'a')), int(u'a'));
    QCOMPARE(int(BloccaInvio(8)), 8);
    QCOMPARE(int(BloccaApice(u'\'')), 0);
    QCOMPARE(int(BloccaApice(u'"')), int(u'"'));
    QCOMPARE(int(BloccaApice(13)), 13);
    QCOMPARE(int(Decimale(u'.')), int(u','));
}

void TestModTastiera::virgolaSpostaCursore()
{
    // The comma stands at index 3, so the position behind it is 4. The key itself comes back as 0:
    // the cursor moves and the text stays as it is.
    StatoCasella c{QStringLiteral("123,4"), 1, 0};
    QCOMPARE(int(NDecKeyPress(u',', c, 10, 2)), 0);
    QCOMPARE(c.inizioSelezione, 4);
    QCOMPARE(c.testo, QStringLiteral("123,4"));
    // "." counts as the comma.
    c.inizioSelezione = 0;
    QCOMPARE(int(NDecKeyPress(u'.', c, 10, 2)), 0);
    QCOMPARE(c.inizioSelezione, 4);
}

void TestModTastiera::erroriInterni()
{
    AmbienteTest amb;
    StatoCasella c;
    QVERIFY_TERMINA(NDecKeyPress(u'1', c, 10, 0));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: NDecKeyPress va chiamata con decimali"));
    QVERIFY_TERMINA(ImportoKeyPress(u'1', c, QStringLiteral("X")));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Errore moneta in ImportoKeyPress"));
    // The next call is expected to give the same text as the one before, so without clearing, the
    // old message could satisfy the last check.
    amb.messaggi.Pulisci();
    QVERIFY_TERMINA(ImportoNegKeyPress(u'1', c, QStringLiteral("X")));
    QCOMPARE(amb.messaggi.Ultimo(), QStringLiteral("Errore interno: Errore moneta in ImportoKeyPress"));
}

QTEST_GUILESS_MAIN(TestModTastiera)
#include "tst_modTastiera.moc"
