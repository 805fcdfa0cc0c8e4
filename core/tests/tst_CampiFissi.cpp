/*
 * Checks the conversion of text and numbers into fixed-width fields of single-byte characters.
 * Each `_data` function fills a table that the test of the same name runs through row by row. Two
 * encodings are compared with expected bytes: a tolerant one that folds or replaces what the code
 * page lacks, and an exact one that refuses it. Widths are counted on the encoded bytes, not on
 * the characters of the text, and several rows exist to tell the two apart. Where a refusal is
 * possible, "!" in the expected column stands for a result without a value.
 */
#include <QtTest>

#include "core/CampiFissi.h"

using namespace campifissi;

namespace {
// Stops at the first NUL, so the row with a NUL inside calls fromUtf8 itself and passes the
// length.
QString U(const char* s) { return QString::fromUtf8(s); }
}

class TestCampiFissi : public QObject {
    Q_OBJECT

private slots:
    void codifica_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QByteArray>("byte");
        QTest::newRow("ASCII") << U("ROSSI & C. s.r.l.") << QByteArray("ROSSI & C. s.r.l.");
        QTest::newRow("accento della code page") << U("FORLÌ") << QByteArray("FORL\xCC");
        QTest::newRow("euro e virgolette") << U("€ «x» ’") << QByteArray("\x80 \xABx\xBB \x92");
        // CR and LF become one space each, so the text keeps its length.
        QTest::newRow("a capo") << U("VIA\r\nROMA") << QByteArray("VIA  ROMA");
        QTest::newRow("NUL e TAB") << QString::fromUtf8("A\tB\0C\x7F", 6) << QByteArray("A B C ");
        QTest::newRow("controllo C1") << U("A\u0085B") << QByteArray("A B");
        QTest::newRow("separatore di riga") << U("A\u2028B") << QByteArray("A B");
        // Letters the code page has keep their byte (ó is F3, á is E1); the others fall back to
        // the base letter. The literal is split after \xF3 because the d that follows would be
        // read as another hex digit.
        QTest::newRow("lettere piegate") << U("Łódź Ştefan Dvořák") << QByteArray("L\xF3" "dz Stefan Dvor\xE1k");
        // These letters have no Unicode decomposition, so removing accents is not enough to reach
        // D, h and i.
        QTest::newRow("senza scomposizione") << U("Đ ħ ı") << QByteArray("D h i");
        // The E and the separate accent are joined before encoding; otherwise the result would not
        // be the single byte C9.
        QTest::newRow("accento staccato") << U("CAFE\u0301") << QByteArray("CAF\xC9");
        // One character gives two bytes: encoding can lengthen a text, which matters to the width
        // checks of `campo`.
        QTest::newRow("legatura") << U("ﬁne") << QByteArray("fine");
        QTest::newRow("larghezza piena") << U("ＡＢ") << QByteArray("AB");
        // The emoji takes two UTF-16 units but must give one question mark, not two.
        QTest::newRow("emoji") << U("A😀B") << QByteArray("A?B");
        QTest::newRow("emoji composta") << U("👍\uFE0F") << QByteArray("?");
        QTest::newRow("ideogrammi") << U("中文") << QByteArray("??");
        QTest::newRow("greco") << U("Ωμέγα") << QByteArray("?????");
        QTest::newRow("unione invisibile") << U("A\u200DB") << QByteArray("AB");
        // Built from a QChar because half a surrogate pair can't be written as valid UTF-8.
        QTest::newRow("surrogato isolato") << QString(QChar(0xD800)) + U("A") << QByteArray("?A");
        QTest::newRow("vuoto") << QString() << QByteArray();
    }
    void codifica()
    {
        QFETCH(QString, testo);
        QFETCH(QByteArray, byte);
        QCOMPARE(Codifica(testo), byte);
    }

    void campo_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<bool>("destra");
        QTest::addColumn<bool>("rifiuta");
        QTest::addColumn<QByteArray>("atteso");  // "!" for a refusal
        QTest::newRow("riempito a destra") << U("ABC") << 5 << false << false << QByteArray("ABC  ");
        QTest::newRow("tagliato") << U("ABCDEF") << 4 << false << false << QByteArray("ABCD");
        // The three emoji become three bytes, leaving room for the A. Cutting the text to 4 UTF-16
        // units first would keep only two emoji.
        QTest::newRow("tagliato dopo la codifica") << U("😀😀😀AB") << 4 << false << false << QByteArray("???A");
        QTest::newRow("a capo non allunga") << U("VIA\r\nROMA") << 10 << false << false << QByteArray("VIA  ROMA ");
        QTest::newRow("allineato a destra") << U("12") << 5 << true << false << QByteArray("00012");
        QTest::newRow("rifiutato") << U("ABCDEF") << 5 << false << true << QByteArray("!");
        QTest::newRow("giusto, non rifiutato") << U("ABCDE") << 5 << false << true << QByteArray("ABCDE");
        QTest::newRow("emoji contata in byte") << U("😀😀") << 2 << false << true << QByteArray("??");
        // Two characters, but four bytes once encoded: over the width of 3, so refused.
        QTest::newRow("legatura contata dopo") << U("ﬁﬁ") << 3 << false << true << QByteArray("!");
    }
    void campo()
    {
        QFETCH(QString, testo);
        QFETCH(int, larghezza);
        QFETCH(bool, destra);
        QFETCH(bool, rifiuta);
        QFETCH(QByteArray, atteso);
        // `destra` selects both the alignment and the filler: zeros on the left, or spaces on the
        // right.
        const auto c = Campo(testo, larghezza, destra ? Allinea::Destra : Allinea::Sinistra, destra ? '0' : ' ',
                             rifiuta ? Eccesso::Rifiuta : Eccesso::Taglia);
        QCOMPARE(c.has_value(), atteso != "!");
        if (c)
            QCOMPARE(*c, atteso);
        // Accoda takes no choice about excess, so the rows that ask for a refusal are left out.
        // The width covers the field alone: "ABC" in 5 after "XY" makes a record of 7 bytes.
        if (!rifiuta) {
            // Appended to a record begun: the same bytes after what was there.
            QByteArray record("XY");
            Accoda(record, testo, larghezza, destra ? Allinea::Destra : Allinea::Sinistra, destra ? '0' : ' ');
            QCOMPARE(record, QByteArray("XY") + atteso);
        }
    }

    void testoECodice()
    {
        QCOMPARE(Testo(U("CITTÀ\tNUOVA"), 8), QByteArray("CITT\xC0 NU"));
        QCOMPARE(Testo(QString(), 3), QByteArray("   "));
        // The blanks around the digits are dropped before filling; counted as they are, the 6
        // characters would not fit in 5.
        QCOMPARE(Codice(U(" 5216 "), 5), QByteArray("05216"));
        QCOMPARE(Codice(QString(), 5), QByteArray("00000"));
        // A code that is too long loses its last characters and is not refused, unlike a number in
        // `numero`.
        QCOMPARE(Codice(U("123456"), 5), QByteArray("12345"));
    }

    void numero_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<QByteArray>("atteso");  // "!" for a refusal
        QTest::newRow("riempito") << qint64(123456) << 13 << QByteArray("0000000123456");
        QTest::newRow("zero") << qint64(0) << 3 << QByteArray("000");
        QTest::newRow("pieno") << qint64(9999999999999) << 13 << QByteArray("9999999999999");
        // Fifteen digits in 13 places: refused, since a cut would give a different amount.
        QTest::newRow("troppe cifre") << qint64(100000000000000) << 13 << QByteArray("!");
        QTest::newRow("negativo") << qint64(-5) << 13 << QByteArray("!");
    }
    void numero()
    {
        QFETCH(qint64, n);
        QFETCH(int, larghezza);
        QFETCH(QByteArray, atteso);
        const auto c = Numero(n, larghezza);
        QCOMPARE(c.has_value(), atteso != "!");
        if (c)
            QCOMPARE(*c, atteso);
    }

    // Exact encoding: nothing folded or replaced; "!" for a text refused.
    void codificaEsatta_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QByteArray>("atteso");
        QTest::newRow("ASCII") << U("ROSSI & C.") << QByteArray("ROSSI & C.");
        QTest::newRow("euro e accenti") << U("€ FORLÌ") << QByteArray("\x80 FORL\xCC");
        // Joining a separate accent still counts as exact, because the letter stays the same; only
        // folding and replacing are ruled out.
        QTest::newRow("accento staccato") << U("CAFE\u0301") << QByteArray("CAF\xC9");
        QTest::newRow("lettera fuori code page") << U("Łódź") << QByteArray("!");
        QTest::newRow("greco") << U("Ω") << QByteArray("!");
        QTest::newRow("a capo") << U("VIA\r\nROMA") << QByteArray("!");
        QTest::newRow("tabulazione") << U("A\tB") << QByteArray("!");
        QTest::newRow("DEL") << U("A\x7F") << QByteArray("!");
        QTest::newRow("controllo C1") << U("A\u0085B") << QByteArray("!");
        // An empty text is accepted and gives no bytes, which is not the same as a refusal.
        QTest::newRow("vuoto") << QString() << QByteArray();
    }
    void codificaEsatta()
    {
        QFETCH(QString, testo);
        QFETCH(QByteArray, atteso);
        // Checked first, so that a missing code page fails here under its own name and not as a
        // mismatch in the rows below.
        QVERIFY(CodePageDisponibile());
        const auto b = CodificaEsatta(testo);
        QCOMPARE(b.has_value(), atteso != "!");
        if (b)
            QCOMPARE(*b, atteso);
    }
};

QTEST_GUILESS_MAIN(TestCampiFissi)
#include "tst_CampiFissi.moc"
